/*
 * Runs an external program through posix_spawnp, sends its standard output (and standard error
 * when asked) into a pipe, reads the pipe to its end and then reaps the child for its exit code.
 * PdfChecksClean builds on RunTool and turns qpdf's exit status into a gtest assertion result. The
 * pipe is drained before waitpid, so a child that writes more than the pipe holds cannot block
 * both processes.
 */
#include "pdf_tools.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <array>

extern char** environ;

namespace scopra::test {

ToolResult RunTool(const std::string& program, const std::vector<std::string>& args,
                   bool withErrors) {
    ToolResult result;
    std::array<int, 2> pipe{};
    // O_CLOEXEC keeps both ends out of the child except for the dup2 copies, so the read loop sees
    // end of file once the child closes its output.
    if (::pipe2(pipe.data(), O_CLOEXEC) != 0) {
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    if (withErrors) {
        posix_spawn_file_actions_adddup2(&actions, pipe[1], STDERR_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    // The copies give argv writable char pointers for posix_spawnp, with the program name as
    // argv[0].
    std::vector<std::string> copies{program};
    copies.insert(copies.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : copies) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int started =
        posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    std::array<char, 65536> buffer{};
    ssize_t got = 0;
    while ((got = ::read(pipe[0], buffer.data(), buffer.size())) > 0) {
        result.output.append(buffer.data(), static_cast<size_t>(got));
    }
    ::close(pipe[0]);
    // When spawning failed there is no child to wait for, and exitCode stays -1.
    if (started == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return result;
}

::testing::AssertionResult PdfChecksClean(const std::string& path) {
    // Standard error is included so that qpdf's warnings reach the failure message.
    const ToolResult check = RunTool("qpdf", {"--check", path}, true);
    // 0: no errors or warnings; 2: errors; 3: warnings only.
    if (check.exitCode == 0) {
        return ::testing::AssertionSuccess();
    }
    if (check.exitCode == -1) {
        return ::testing::AssertionFailure() << "qpdf cannot be run (scripts/setup.sh installs it)";
    }
    return ::testing::AssertionFailure() << "qpdf --check " << path << ":\n" << check.output;
}

}  // namespace scopra::test
