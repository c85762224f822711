// Starting programs without a shell: a program path and an argument list.
#pragma once

#include <string>
#include <vector>

namespace scopra {

// Starts `program` (used as given, never searched along PATH) with `arguments` (argv[1..]) as
// a new process in the current directory and environment, with the standard streams as the
// only inherited descriptors. Waits for its end only when `waitForEnd` is set (then returns
// its exit code, or 128 + the signal that ended it); otherwise returns 0 once started.
// Returns -1 when the process cannot be started. A process not waited for is reaped by the
// system, never left as a zombie.
int RunProgram(const std::string& program, const std::vector<std::string>& arguments,
               bool waitForEnd = false);

// A write beyond the process's file size limit (ulimit -f) then fails with EFBIG, as on a
// full disk, instead of ending the program by SIGXFSZ without a word and leaving temporary
// files: the writers report it and clean up. Called once at the start of every program.
void IgnoreFileSizeSignal();

}  // namespace scopra
