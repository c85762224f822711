// TPlugin: one export plug-in file chosen by the user. It knows what kind of plug-in the file
// is and what it can do, shows its name and version, and passes protocols to it: a library is
// loaded at the first call and called through its entry points; a program or script is
// started as a new process for each call, with an argument list (never through a shell), and
// not waited for. Destroying the object unloads a loaded library.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <scopra/plugin_contract.h>
#include "export/plugin_classification.h"

namespace scopra {

// What became of one protocol passed to a plug-in.
struct ExportOutcome {
    // The plug-in was called or started for the protocol and, for a library that writes into
    // protocols, the protocol was written.
    bool done = false;
    // Why not (a short English phrase), empty when done.
    std::string reason;

    explicit operator bool() const { return done; }
};

class TPlugin {
  public:
    // Classifies the file; never fails (a file that is no plug-in gives kind None, flags 0).
    explicit TPlugin(std::string path);
    ~TPlugin();
    TPlugin(const TPlugin&) = delete;
    TPlugin& operator=(const TPlugin&) = delete;

    PluginKind Kind() const { return kind_; }
    uint16_t Flags() const { return flags_; }
    bool CanExport() const { return (flags_ & kCanExport) != 0; }
    bool HasSetup() const { return (flags_ & kHasSetup) != 0; }
    bool ChangesProtocols() const { return (flags_ & kChangesProtocols) != 0; }
    bool AcceptsOutputDirectory() const { return (flags_ & kAcceptsOutputDirectory) != 0; }

    // The path as given (used to reach the file) and in upper case (as shown).
    const std::string& Path() const { return path_; }
    const std::string& UpperPath() const { return upperPath_; }
    // The file name without folder, in upper case: EXCEL.DCP.
    std::string PluginFileName() const;
    // The file version as a.b.c.d; empty for a file without version information.
    std::string PluginVersion() const;

    // Loads the library (kind Library only) and looks up the three entry points; an entry
    // point the library does not export stays absent. Returns whether it is loaded.
    bool LoadPlugin();
    void UnloadPlugin();
    bool IsLoaded() const { return library_ != nullptr; }
    bool HasExportEntry() const { return export_ != nullptr; }
    bool HasExportExEntry() const { return exportEx_ != nullptr; }
    bool HasSetupEntry() const { return setup_ != nullptr; }

    // True when something was started or called. A library's setup entry is called and the
    // library unloaded again, so that the next call loads it anew and it reads the settings
    // its setup saved meanwhile; a program or script is started with the argument "/s".
    bool RunSetup();
    // Passes one protocol to the plug-in. Nothing happens when the protocol does not exist.
    // A library is called through TarvexExportEx when it exports it (the output directory as
    // null pointer when empty), else through TarvexExport; programs and scripts are started
    // with the protocol path as their one argument.
    //
    // A plug-in that declares that it writes into protocols is given only protocols that the
    // write-back rule allows (util/write_back_rule.h, the rule the plug-ins apply themselves);
    // the others are refused with that rule's reason. A library of that kind has done its
    // whole work when the call returns: the protocol counts as done only when it was written
    // (replaced or changed), since the plug-in reports nothing of a refusal of its own.
    ExportOutcome ExportProtocol(const std::string& protocolPath,
                                 const std::string& outputDirectory);

  private:
    // Starts the program or script with `argument`.
    bool Start(const std::string& argument) const;
    // Calls the loaded library's export entry; false when it has none.
    bool CallExport(const std::string& protocolPath, const std::string& outputDirectory);

    std::string path_;
    std::string upperPath_;
    PluginKind kind_ = PluginKind::None;
    uint16_t flags_ = 0;
    void* library_ = nullptr;
    TarvexSetupFunction setup_ = nullptr;
    TarvexExportFunction export_ = nullptr;
    TarvexExportExFunction exportEx_ = nullptr;
};

}  // namespace scopra
