// The export tools every plug-in library compiles in: the one protocol the current export
// call works on, the readers for its header, windows and curve, and the writers that append
// a PLUGIN<n> result section. A library keeps one ExportTools for its whole life; the host
// calls it one export at a time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "plugins/common/plugin_text.h"
#include "plugins/common/plugin_tokens.h"
#include "plugins/common/protocol_records.h"
#include "protocol/protocol_ini.h"
#include "util/file_lock.h"

namespace scopra::plugin {

class ExportTools {
  public:
    // Loads the protocol file into the document for reading (a missing or unreadable file
    // gives an empty document on which every reader answers false), sets the result counter
    // to 0. Results written into a protocol opened this way are not saved. Returns whether
    // the file was read.
    bool OpenProtocol(const std::string& path);
    // Like OpenProtocol, for a protocol that results will be written back into: the file is
    // locked before it is read and stays locked until CloseProtocol has replaced it, so that
    // two exports at once both land. A protocol the caller may not change (not writable,
    // write-protected, a symlink, not a regular file) opens as an empty document, as a
    // missing one does, and stays untouched.
    bool OpenProtocolForUpdate(const std::string& path);
    // Writes the document back when the protocol was opened for update and a result was
    // written in this call, then discards it and releases the lock. The file is replaced
    // through a temporary file in its folder with its owner, group and permissions; when
    // that fails, or the protocol was deleted or replaced meanwhile, the file stays as it
    // was. Returns false when a result was written but not saved.
    bool CloseProtocol();

    bool IsOpen() const { return open_; }
    const ProtocolIni& Document() const { return document_; }
    int32_t ResultCounter() const { return resultCounter_; }

    // The token buffer the readers take values apart in.
    PluginTokenBuffer& Tokens() { return tokens_; }

    // Section BASIC; false when it is missing (or no protocol is open).
    bool ReadBasicData(BasicDataRec& rec, const BasicReadRules& rules = {});
    // WINDOW "Window<n>" and "Result<n>" (n = 1 to 10); false when the section is missing or
    // the value is empty.
    bool ReadWindowDefinition(int n, WindowDefinitionRec& rec);
    bool ReadWindowResult(int n, WindowResultRec& rec);
    // Section CHART; false when it is missing.
    bool ReadChartData(ChartDataRec& rec, ChartMode mode);

    // Appends section PLUGIN<counter> with Result "<verdict> <name>[ <link>]", sets BASIC
    // "Plugins" to the counter and, for a verdict above 0, bit 1 of BASIC "Result".
    void WritePluginResult(std::string_view name, int32_t verdict, std::string_view link);
    // Writes "Value<index>" into the section written last in this call. A real without a
    // number form (infinite or not a number) is not written: it could not be read back as
    // the value it stands for, and its slot stays empty.
    void WritePluginValue(int index, int32_t typeCode, const PluginValueData& value,
                          std::string_view unit, std::string_view label);

  private:
    std::string ReadText(std::string_view key, size_t limit, const BasicReadRules& rules,
                         std::string_view fallback = "") const;

    ProtocolIni document_;
    std::string path_;
    std::optional<LockedFile> lock_;  // held while a protocol is open for update
    bool open_ = false;
    bool resultWritten_ = false;
    int32_t resultCounter_ = 0;
    PluginTokenBuffer tokens_;
};

}  // namespace scopra::plugin
