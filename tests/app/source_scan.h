// Reading the project's own sources in tests that check them against other files (the
// dictionary, the help pages).
#pragma once

#include <filesystem>
#include <string>

namespace scopra::test {

// The whole file; empty when it cannot be read.
std::string ReadAll(const std::filesystem::path& path);

// The source with its comments blanked out (string and character literals kept as they are,
// line breaks kept so positions stay on their lines).
std::string WithoutComments(const std::string& source);

}  // namespace scopra::test
