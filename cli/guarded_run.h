// How a command's failure reaches the user, the same in the program and in its drawing part:
// a usage error is "scopra-cli: MESSAGE" on stderr and exit 2, any other failure the same
// line and exit 1.
#pragma once

#include <cstdio>
#include <exception>

#include "command.h"
#include "options.h"

namespace scopra::cli {

template <typename Body>
int RunGuarded(Body&& body) {
    try {
        return body();
    } catch (const UsageError& error) {
        std::fprintf(stderr, "scopra-cli: %s\n", error.what());
        return kExitUsage;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "scopra-cli: %s\n", error.what());
        return kExitAttention;
    }
}

}  // namespace scopra::cli
