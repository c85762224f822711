// The program's directories and the conversion of settings paths between absolute and
// relative form. Directories end with the separator "/".
#pragma once

#include <string>
#include <string_view>

namespace scopra {

struct Directories {
    std::string startDir;     // current directory at start
    std::string programDir;   // folder of the program file
    std::string programName;  // base name of the program file, no extension
    std::string moduleDir;    // folder of the running module (the program itself here)
    std::string moduleName;
    std::string userDataDir;    // XDG config home, else programDir
    std::string commonDataDir;  // first XDG config dir, else programDir
    std::string baseDir;        // programDir: relative settings paths resolve against it
};

// Determines the directories from the program path (argv[0]; a bare name found along PATH,
// or an empty text, takes the running file from /proc/self/exe) and makes the program
// directory current.
void InitDirectories(std::string_view programPath);
// The user's configuration folder: $XDG_CONFIG_HOME when it is absolute, else ~/.config/;
// empty when neither is known.
std::string UserConfigHome();
// Sets the current directory back to the start directory.
void RestoreStartDirectory();
const Directories& ProgramDirectories();
// For tests and tools: sets the base directory against which relative paths resolve.
void SetBaseDir(std::string_view baseDir);
const std::string& BaseDir();

// The path expanded to a full path with "." and ".." resolved by name (links are not
// followed); on any error the path as given.
std::string ShellPathForm(std::string_view path);

// "./Data" when the path lies below BaseDir, "../Other/Data" when it lies below one of its
// parents (up to the root), else unchanged. Letter case counts. Both accept "\" as
// separator, return "/" separators and no trailing separator (the root stays "/").
std::string MakeRelativePath(std::string_view path);
std::string MakeAbsolutePath(std::string_view path);

}  // namespace scopra
