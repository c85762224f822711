// The system's text for an error number, safe on any thread (strerror may share one buffer
// between threads).
#pragma once

#include <string>

namespace scopra {

std::string ErrnoText(int error);

}  // namespace scopra
