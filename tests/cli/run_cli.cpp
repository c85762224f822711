/*
 * Runs a program through posix_spawn, with no shell, and collects its exit code, standard output
 * and standard error for the CLI tests. Run makes a fresh temporary directory and sends the
 * child's stdout there unless a path is given, with stderr always going there. It then polls until
 * the child ends or a 60 s deadline kills it, reads both files back and removes the directory.
 * RunCli points Run at the built scopra-cli; RunCliProgram runs any program with extra environment
 * variables.
 */
#include "run_cli.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

// posix_spawn gets the environment as an explicit array, so the test's own is read through
// environ.
extern char** environ;

namespace scopra::test {
namespace {

std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs `program` with `args` in `workDir`, its output into `stdoutPath` (empty: captured)
// and `environment` added to the test's own.
CliResult Run(std::string program, const std::vector<std::string>& args, const std::string& workDir,
              const std::string& stdoutPath, const std::vector<std::string>& environment) {
    namespace fs = std::filesystem;
    // mkdtemp fills in the XXXXXX in place, so it needs this writable buffer; each run gets its
    // own directory.
    std::string templ = (fs::temp_directory_path() / "scopra-cli-test-XXXXXX").string();
    fs::path capture = ::mkdtemp(templ.data());
    const fs::path outPath = capture / "out";
    const fs::path errPath = capture / "err";

    // The copies keep the strings behind the char pointers alive until posix_spawn has used them.
    // The added variables come before the inherited ones.
    std::vector<std::string> variables(environment);
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    for (char** entry = environ; *entry != nullptr; ++entry)
        envp.push_back(*entry);
    envp.push_back(nullptr);

    std::vector<char*> argv;
    argv.push_back(program.data());
    std::vector<std::string> copies(args);
    for (std::string& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // File actions run in order before the chdir below, so a relative stdoutPath is opened from
    // the test's directory, not workDir.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO,
                                     stdoutPath.empty() ? outPath.c_str() : stdoutPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (!workDir.empty())
        posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());

    // The program starts with the signals' default actions, as from a shell, even where the
    // test ignores one (a file size limit's SIGXFSZ): it must handle them itself.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGXFSZ);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // The default set only takes effect with the POSIX_SPAWN_SETSIGDEF flag.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    CliResult result;
    bool timedOut = false;
    pid_t pid = 0;
    // If spawning fails, exitCode stays -1 and both outputs read as empty, since no file was
    // created.
    if (posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data()) == 0) {
        // A run that hangs (a pipe read by mistake, say) fails the test after a deadline
        // instead of holding it until ctest's time-out.
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // With WNOHANG, waitpid returns 0 while the child still runs; the loop checks again every
        // 2 ms.
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                timedOut = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // A child ended by a signal, including the time-out kill, reports -1.
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // With stdoutPath set, the out file never exists, and Slurp of a missing file returns an empty
    // string.
    result.out = Slurp(outPath);
    result.err = Slurp(errPath);
    if (timedOut)
        result.err += "(killed: scopra-cli did not end within 60 s)\n";
    fs::remove_all(capture);
    return result;
}

}  // namespace

CliResult RunCli(const std::vector<std::string>& args, const std::string& workDir,
                 const std::string& stdoutPath) {
    // SCOPRA_PROGRAM_DIR is pasted in as a string literal.
    return Run(std::string(SCOPRA_PROGRAM_DIR) + "/scopra-cli", args, workDir, stdoutPath, {});
}

CliResult RunCliProgram(const std::string& program, const std::vector<std::string>& args,
                        const std::vector<std::string>& environment) {
    return Run(program, args, {}, {}, environment);
}

}  // namespace scopra::test
