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

}  // namespace scopra::test
