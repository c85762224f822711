#include "export/plugin.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "util/errno_text.h"
#include "util/process.h"
#include "util/version_info.h"
#include "util/write_back_rule.h"

namespace scopra {
namespace {

// Scripts are run by the system shell as a program with the script as its first argument,
// so nothing of their name or of the protocol path is ever parsed as a command line.
constexpr const char* kScriptInterpreter = "/bin/sh";
constexpr const char* kSetupArgument = "/s";

// Why the protocol at `path` cannot be passed to any plug-in; no value when it can.
std::optional<std::string> MissingProtocol(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return ErrnoText(errno);
    if (!S_ISREG(info.st_mode))
        return "not a regular file";
    return std::nullopt;
}

// What tells a written protocol from one left alone: a plug-in that writes back replaces the
// file (a new inode) or at least changes its content (size or modification time), and any
// write changes its status time.
struct FileState {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
};

std::optional<FileState> StateOf(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return std::nullopt;
    return FileState{info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

bool SameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool Written(const FileState& before, const FileState& after) {
    return before.device != after.device || before.inode != after.inode ||
           before.size != after.size || !SameTime(before.modified, after.modified) ||
           !SameTime(before.changed, after.changed);
}

// Why a protocol that a write-back plug-in was called for is still as it was. The plug-in
// does not say; what can be told from outside is named.
std::string NotWrittenReason(const std::string& path, off_t size) {
    if (std::optional<std::string> refusal = WriteBackRefusal(path))
        return *refusal;
    struct statvfs room {};
    if (::statvfs(path.c_str(), &room) == 0 &&
        static_cast<unsigned long long>(room.f_bavail) * room.f_frsize <
            static_cast<unsigned long long>(size))
        return "left unchanged by the plug-in (" + ErrnoText(ENOSPC) + ")";
    return "left unchanged by the plug-in (not judged, or it could not be written)";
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
        case PluginKind::Library: {
            LoadPlugin();
            const bool called = setup_ != nullptr;
            if (called)
                setup_();
            // A library reads its settings while it is loaded: unloaded now, it reads at the
            // next call what its setup has saved by then.
            UnloadPlugin();
            return called;
        }
        case PluginKind::BatchFile:
        case PluginKind::Program:
            return Start(kSetupArgument);
        case PluginKind::None:
            break;
    }
    return false;
}

bool TPlugin::CallExport(const std::string& protocolPath, const std::string& outputDirectory) {
    if (exportEx_ != nullptr) {
        exportEx_(protocolPath.c_str(), outputDirectory.empty() ? nullptr : outputDirectory.c_str(),
                  0);
        return true;
    }
    if (export_ != nullptr) {
        export_(protocolPath.c_str());
        return true;
    }
    return false;
}

ExportOutcome TPlugin::ExportProtocol(const std::string& protocolPath,
                                      const std::string& outputDirectory) {
    if (std::optional<std::string> missing = MissingProtocol(protocolPath))
        return {false, *missing};
    if (kind_ == PluginKind::None)
        return {false, "not an export plug-in"};
    // The rule the plug-in applies itself: a protocol it would leave alone is named here.
    if (ChangesProtocols()) {
        if (std::optional<std::string> refusal = WriteBackRefusal(protocolPath))
            return {false, *refusal};
    }
    if (kind_ != PluginKind::Library) {
        // The output directory is not passed to programs and scripts. Whether the process
        // really ran is not examined: the start counts as done.
        Start(protocolPath);
        return {true, {}};
    }
    if (!LoadPlugin())
        return {false, "the plug-in library could not be loaded"};
    const std::optional<FileState> before = StateOf(protocolPath);
    if (!CallExport(protocolPath, outputDirectory))
        return {false, "the plug-in library has no export entry"};
    if (!ChangesProtocols() || !before)
        return {true, {}};
    const std::optional<FileState> after = StateOf(protocolPath);
    if (!after)
        return {false, std::string("gone after the export (") + ErrnoText(errno) + ")"};
    if (!Written(*before, *after))
        return {false, NotWrittenReason(protocolPath, before->size)};
    return {true, {}};
}

}  // namespace scopra
