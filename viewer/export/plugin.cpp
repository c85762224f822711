#include "export/plugin.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <optional>
#include <utility>
#include <vector>

#include "util/process.h"
#include "util/version_info.h"

namespace scopra {
namespace {

// Scripts are run by the system shell as a program with the script as its first argument,
// so nothing of their name or of the protocol path is ever parsed as a command line.
constexpr const char* kScriptInterpreter = "/bin/sh";
constexpr const char* kSetupArgument = "/s";

bool IsExistingFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

template <typename Function>
Function LookUp(void* library, const char* name) {
    return reinterpret_cast<Function>(dlsym(library, name));
}

}  // namespace

TPlugin::TPlugin(std::string path) : path_(std::move(path)), upperPath_(UpperCasePath(path_)) {
    PluginClass found = ClassifyPluginFile(path_);
    kind_ = found.kind;
    flags_ = found.flags;
}

TPlugin::~TPlugin() {
    if (library_ != nullptr)
        UnloadPlugin();
}

std::string TPlugin::PluginFileName() const {
    size_t slash = upperPath_.rfind('/');
    return slash == std::string::npos ? upperPath_ : upperPath_.substr(slash + 1);
}

std::string TPlugin::PluginVersion() const {
    std::optional<VersionRecord> version = ReadVersionInfo(path_);
    return version ? VersionString(*version) : std::string();
}

bool TPlugin::LoadPlugin() {
    if (library_ != nullptr)
        return true;
    if (kind_ != PluginKind::Library)
        return false;
    // A path without "/" would be searched for along the library path instead of taken as
    // the file it names.
    std::string file = path_.find('/') == std::string::npos ? "./" + path_ : path_;
    library_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library_ == nullptr)
        return false;
    setup_ = LookUp<TarvexSetupFunction>(library_, kTarvexSetupName);
    export_ = LookUp<TarvexExportFunction>(library_, kTarvexExportName);
    exportEx_ = LookUp<TarvexExportExFunction>(library_, kTarvexExportExName);
    return true;
}

void TPlugin::UnloadPlugin() {
    if (library_ != nullptr)
        dlclose(library_);
    library_ = nullptr;
    setup_ = nullptr;
    export_ = nullptr;
    exportEx_ = nullptr;
}

bool TPlugin::Start(const std::string& argument) const {
    if (kind_ == PluginKind::BatchFile) {
        RunProgram(kScriptInterpreter, {path_, argument});
    } else {
        RunProgram(path_, {argument});
    }
    // Whether the process really ran is not examined: the start counts as done.
    return true;
}

bool TPlugin::RunSetup() {
    switch (kind_) {
        case PluginKind::Library:
            LoadPlugin();
            if (setup_ == nullptr)
                return false;
            setup_();
            return true;
        case PluginKind::BatchFile:
        case PluginKind::Program:
            return Start(kSetupArgument);
        case PluginKind::None:
            break;
    }
    return false;
}

bool TPlugin::ExportProtocol(const std::string& protocolPath, const std::string& outputDirectory) {
    if (!IsExistingFile(protocolPath))
        return false;
    switch (kind_) {
        case PluginKind::BatchFile:
        case PluginKind::Program:
            // The output directory is not passed to programs and scripts.
            return Start(protocolPath);
        case PluginKind::Library:
            LoadPlugin();
            if (exportEx_ != nullptr) {
                exportEx_(protocolPath.c_str(),
                          outputDirectory.empty() ? nullptr : outputDirectory.c_str(), 0);
                return true;
            }
            if (export_ != nullptr) {
                export_(protocolPath.c_str());
                return true;
            }
            return false;
        case PluginKind::None:
            break;
    }
    return false;
}

}  // namespace scopra
