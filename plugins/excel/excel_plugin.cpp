// The Excel plug-in library: exports TarvexExport only and carries no marker, so the host
// accepts it as a library under the extension ".dcp" (capability flags 1).
#include <memory>

#include <scopra/plugin_contract.h>
#include "plugins/common/export_tools.h"
#include "plugins/common/library_identity.h"
#include "plugins/excel/csv_export.h"

namespace scopra::excel {
namespace {

// Everything the library keeps between its loading and its unloading.
struct ExcelModule {
    plugin::LibraryIdentity identity;
    ExcelSettings settings;
    UserTimeFormat timeFormat;
    plugin::ExportTools tools;
    CsvWorkspace workspace;
};

// Freed once, by the static's own destructor: when the host unloads the library and also when
// it ends with the library still loaded (a second reset from a destructor function freed it
// twice there).
std::unique_ptr<ExcelModule>& Module() {
    static std::unique_ptr<ExcelModule> module;
    return module;
}

// The settings are read once, while the library is being loaded.
__attribute__((constructor)) void LoadExcelModule() {
    try {
        auto module = std::make_unique<ExcelModule>();
        module->identity = plugin::IdentifyModule(reinterpret_cast<const void*>(&LoadExcelModule));
        ProtocolIni ini;
        if (const auto file = module->identity.SettingsFileToRead())
            ini.LoadFile(*file);
        module->settings = ReadExcelSettings(ini);
        Module() = std::move(module);
    } catch (...) {
        // Without memory for its settings the library exports nothing.
    }
}

}  // namespace
}  // namespace scopra::excel

void TarvexExport(const char* protocolPath) {
    auto& module = scopra::excel::Module();
    if (!module || protocolPath == nullptr)
        return;
    try {
        scopra::excel::ExportCsv(module->tools, protocolPath, module->settings, module->timeFormat,
                                 module->workspace);
    } catch (...) {
        // A plug-in reports nothing; the host carries on with the next protocol.
        module->tools.CloseProtocol();
    }
}
