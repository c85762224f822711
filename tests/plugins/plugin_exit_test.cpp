// A host may end without unloading its plug-ins (exit() with the libraries still loaded, as a
// program that loads a plug-in once and keeps it does): the libraries' own clean-up must run
// exactly once then, as it does when the host unloads them.
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "plugin_test_support.h"

namespace scopra {
namespace {

// The exit status of a child that loads `library` and then either unloads it or ends with it
// still loaded.
int StatusOfHostThatEnds(const std::string& library, bool unloadFirst) {
    const pid_t child = fork();
    if (child == 0) {
        void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            _exit(3);
        if (unloadFirst && dlclose(handle) != 0)
            _exit(4);
        std::exit(0);  // runs the libraries' clean-up as a normal end does
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

TEST(PluginExit, AHostEndingWithOrWithoutUnloadingEndsCleanly) {
    for (const char* name : {"Excel.dcp", "Integral.so"}) {
        for (const bool unloadFirst : {true, false}) {
            const int status = StatusOfHostThatEnds(test::PluginFolder() + name, unloadFirst);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << name << (unloadFirst ? " unloaded" : " still loaded") << ": status " << status;
        }
    }
}

}  // namespace
}  // namespace scopra
