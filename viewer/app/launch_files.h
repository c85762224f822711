// The files a start of the program was given (`Scopra FILE...`), as the viewer lists them:
// files as full paths in argument order, a folder as the protocols the browse page would
// list there (by name), nothing for what does not exist. Qt-free.
#pragma once

#include <string>
#include <vector>

namespace scopra {

std::vector<std::string> LaunchFiles(const std::vector<std::string>& arguments,
                                     const std::string& currentDirectory);

}  // namespace scopra
