// The entries the browse page lists for one folder: its subfolders and its protocols.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace scopra {

struct BrowseEntry {
    bool isFolder = false;
    std::string name;     // folder name, or file name with its extension
    int32_t time = 0;     // BASIC Time of a protocol; 0 for a folder
    int32_t result = 0;   // BASIC Result (default 0)
    std::string caption;  // BASIC Caption (Windows-1252 bytes)
    std::string remark;   // BASIC Remark (Windows-1252 bytes)
};

// Subfolders whose names do not begin with ".", then the "*.txt" files (not folders, names
// not beginning with ".") whose BASIC Time is not 0. Files that cannot be read or hold no
// Time are left out silently. Folders and files each in byte order of their names.
std::vector<BrowseEntry> ListProtocolFolder(const std::string& folder);

}  // namespace scopra
