// Helpers shared by the plug-in and host tests: a temporary folder, whole-file reading and
// writing, and a plug-in library copied from the program folder and loaded as the host does.
#pragma once

#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace scopra::test {

namespace fs = std::filesystem;

inline std::string PluginFolder() {
    return std::string(SCOPRA_PROGRAM_DIR) + "/Plug-In/";
}

class TempFolder {
  public:
    TempFolder() {
        static int counter = 0;
        path_ = fs::temp_directory_path() /
                ("scopra-plugins-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code error;
        fs::remove_all(path_, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    std::string Path() const { return path_.string(); }

  private:
    fs::path path_;
};

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Lines joined with CR LF, each line ended by it.
inline std::string CrLf(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// Waits up to five seconds for a file that a started process writes.
inline std::optional<std::string> WaitForFile(const std::string& path) {
    for (int i = 0; i < 500; ++i) {
        std::optional<std::string> bytes = ReadFile(path);
        if (bytes && !bytes->empty() && bytes->back() == '\n')
            return bytes;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return ReadFile(path);
}

// A copy of a plug-in library under `name` in `folder` (with `settings` as the settings file
// beside it when given), loaded with dlopen as the host loads it and unloaded at the end.
class LoadedPlugin {
  public:
    LoadedPlugin(const std::string& builtFile, const TempFolder& folder, const std::string& name,
                 const std::optional<std::string>& settings = std::nullopt) {
        path_ = folder / name;
        fs::copy_file(builtFile, path_, fs::copy_options::overwrite_existing);
        if (settings) {
            std::string ini = (fs::path(path_).parent_path() / fs::path(path_).stem()).string();
            WriteFile(ini + ".ini", *settings);
        }
        handle_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    ~LoadedPlugin() {
        if (handle_ != nullptr)
            dlclose(handle_);
    }
    LoadedPlugin(const LoadedPlugin&) = delete;
    LoadedPlugin& operator=(const LoadedPlugin&) = delete;

    bool Loaded() const { return handle_ != nullptr; }
    template <typename Function>
    Function Entry(const char* name) const {
        return reinterpret_cast<Function>(dlsym(handle_, name));
    }
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
    void* handle_ = nullptr;
};

}  // namespace scopra::test
