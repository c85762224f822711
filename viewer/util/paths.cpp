/*
 * Keeps one process-wide Directories record, filled by InitDirectories from the program path, the
 * environment and the current directory, and converts settings paths between absolute form and a
 * form relative to its baseDir. InitDirectories has to run first: until then BaseDir is empty, and
 * both conversions only swap separators and drop the trailing "/". InitDirectories also makes the
 * program folder current, and RestoreStartDirectory switches back to the folder saved at start.
 * Folders are kept with a trailing "/" so that a prefix comparison matches whole folder names
 * only, and "/opt/app/" never matches "/opt/apple".
 */
#include "paths.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace scopra {
namespace {

namespace fs = std::filesystem;

// A function-local static, built on first use. Every getter and setter in this file reads or
// writes this one record.
Directories& Dirs() {
    static Directories dirs;
    return dirs;
}

// An empty text becomes "/", so an unknown folder turns into the root.
std::string WithSeparator(std::string dir) {
    if (dir.empty() || dir.back() != '/')
        dir += '/';
    return dir;
}

// Settings written on Windows use "\"; both separators are accepted.
std::string NativeSeparators(std::string_view path) {
    std::string native(path);
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

// No trailing separator, except for the root itself.
std::string WithoutSeparator(std::string path) {
    // Only trailing separators are removed, so "/a//" gives "/a" and "/" stays "/".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string CurrentDirectory() {
    std::error_code error;
    fs::path current = fs::current_path(error);
    // An unreadable current directory gives an empty text rather than an exception.
    return error ? std::string() : current.string();
}

// The folder above `dir` (both ending with "/"); the root stays the root.
std::string ParentFolder(const std::string& dir) {
    if (dir.size() <= 1)
        return dir;
    // The search starts before the trailing "/". For example, "/a/b/" finds the slash at index 2
    // and gives "/a/", and "/a/" gives "/". A relative folder with no earlier "/" gives an empty
    // text, which stops the walk in MakeRelativePath.
    size_t slash = dir.rfind('/', dir.size() - 2);
    return slash == std::string::npos ? std::string() : dir.substr(0, slash + 1);
}

// An absolute folder named by an environment variable, ending with "/"; empty otherwise.
std::string AbsoluteFolderFromEnv(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/')
        return {};
    return WithSeparator(value);
}

// The first absolute entry of the colon-separated list wins. Empty or relative entries are
// skipped, and "/etc/xdg/" is the fallback.
std::string CommonConfigFolder() {
    const char* value = std::getenv("XDG_CONFIG_DIRS");
    std::string_view list = value ? value : "";
    while (!list.empty()) {
        size_t colon = list.find(':');
        std::string_view entry = list.substr(0, colon);
        if (!entry.empty() && entry.front() == '/')
            return WithSeparator(std::string(entry));
        // Without a further colon the rest of the list is removed, which ends the loop.
        list.remove_prefix(colon == std::string_view::npos ? list.size() : colon + 1);
    }
    return "/etc/xdg/";
}

std::string ProgramFilePath(std::string_view programPath) {
    // A name without a folder was found through PATH: only the system knows where it lies.
    if (programPath.find('/') == std::string_view::npos) {
        std::error_code error;
        fs::path self = fs::read_symlink("/proc/self/exe", error);
        if (!error)
            return self.string();
    }
    return std::string(programPath);
}

}  // namespace

std::string UserConfigHome() {
    std::string dir = AbsoluteFolderFromEnv("XDG_CONFIG_HOME");
    if (!dir.empty())
        return dir;
    std::string home = AbsoluteFolderFromEnv("HOME");
    return home.empty() ? std::string() : home + ".config/";
}

void InitDirectories(std::string_view programPath) {
    Directories& dirs = Dirs();
    // The start folder must be read here, before the program folder is made current below.
    dirs.startDir = WithSeparator(CurrentDirectory());

    // Made absolute against the start folder, which is still current here.
    fs::path program(ShellPathForm(ProgramFilePath(programPath)));
    dirs.programDir = WithSeparator(program.parent_path().string());
    dirs.programName = program.stem().string();
    dirs.moduleDir = dirs.programDir;
    dirs.moduleName = dirs.programName;

    dirs.userDataDir = UserConfigHome();
    if (dirs.userDataDir.empty())
        dirs.userDataDir = dirs.programDir;
    dirs.commonDataDir = CommonConfigFolder();

    dirs.baseDir = dirs.programDir;
    std::error_code error;
    // A failure leaves the current directory unchanged, and no error is reported.
    fs::current_path(dirs.programDir, error);
}

void RestoreStartDirectory() {
    const std::string& start = Dirs().startDir;
    if (start.empty())
        return;
    std::error_code error;
    fs::current_path(start, error);
}

const Directories& ProgramDirectories() {
    return Dirs();
}

void SetBaseDir(std::string_view baseDir) {
    Dirs().baseDir = WithSeparator(NativeSeparators(baseDir));
}

const std::string& BaseDir() {
    return Dirs().baseDir;
}

std::string ShellPathForm(std::string_view path) {
    if (path.empty())
        return {};
    std::error_code error;
    fs::path full = fs::absolute(fs::path(path), error);
    if (error)
        return std::string(path);
    return full.lexically_normal().string();
}

std::string MakeRelativePath(std::string_view path) {
    std::string native = NativeSeparators(path);
    if (native.empty())
        return native;
    std::string p = WithSeparator(native);
    std::string folder = BaseDir();
    if (folder.empty())
        return WithoutSeparator(native);
    // Walk up from the base folder to the root; the first folder holding the path decides.
    // Comparison follows the platform: letter case counts.
    for (int levels = 0;; ++levels) {
        // With base "/opt/app/" and path "/opt/data/x", p is "/opt/data/x/". It fails at level 0,
        // matches "/opt/" at level 1 and gives "../data/x". The base itself gives "./", trimmed to
        // ".".
        if (p.compare(0, folder.size(), folder) == 0) {
            std::string rest = p.substr(folder.size());
            std::string prefix = "./";
            if (levels > 0) {
                prefix.clear();
                for (int i = 0; i < levels; ++i)
                    prefix += "../";
            }
            return WithoutSeparator(prefix + rest);
        }
        std::string parent = ParentFolder(folder);
        // ParentFolder keeps the root as "/", so the walk ends once the root has been tried.
        if (parent.empty() || parent == folder)
            break;
        folder = parent;
    }
    return WithoutSeparator(native);
}

std::string MakeAbsolutePath(std::string_view path) {
    std::string native = NativeSeparators(path);
    std::string p = WithSeparator(native);
    const std::string& base = BaseDir();
    if (native.empty() || base.empty())
        return WithoutSeparator(native);
    // "./x" resolves to the base plus "x", and "." alone resolves to the base itself.
    if (p.compare(0, 2, "./") == 0)
        return WithoutSeparator(base + p.substr(2));
    std::string folder = base;
    int levels = 0;
    // Each leading "../" climbs one folder, so with base "/opt/app/" the path "../../x" gives
    // "/x".
    while (p.compare(0, 3, "../") == 0) {
        p.erase(0, 3);
        folder = ParentFolder(folder);
        ++levels;
    }
    // Paths without a "./" or "../" prefix, absolute or not, are left unchanged.
    if (levels == 0)
        return WithoutSeparator(native);
    return WithoutSeparator(folder + p);
}

}  // namespace scopra
