// Runs the built scopra-cli with arguments (no shell) and captures its output.
#pragma once

#include <string>
#include <vector>

namespace scopra::test {

struct CliResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs SCOPRA_PROGRAM_DIR/scopra-cli in `workDir` (empty: the current directory). With
// `stdoutPath` the output goes to that file (for example /dev/full) instead of `out`.
CliResult RunCli(const std::vector<std::string>& args, const std::string& workDir = {},
                 const std::string& stdoutPath = {});

// Runs `program` (a copy of scopra-cli elsewhere, say) as RunCli does, with `environment`
// (NAME=VALUE each) added to the test's own.
CliResult RunCliProgram(const std::string& program, const std::vector<std::string>& args,
                        const std::vector<std::string>& environment);

}  // namespace scopra::test
