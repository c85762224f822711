// The Integral plug-in library: the marker with the capability flags 7 (export, setup,
// changes protocols) and the three entry points.
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include <scopra/plugin_contract.h>
#include "plugins/common/export_tools.h"
#include "plugins/common/library_identity.h"
#include "plugins/integral/integral_judge.h"
#include "plugins/integral/integral_settings.h"
#include "util/process.h"

namespace scopra::integral {
namespace {

SCOPRA_PLUGIN_MARKER(kCanExport | kHasSetup | kChangesProtocols);
static_assert(sizeof(scopra_plugin_marker) == 42);

// The setup program lies beside the library and always edits Integral.ini, whatever the
// library's own file is called.
constexpr const char* kSetupProgram = "Setup";

struct IntegralModule {
    plugin::LibraryIdentity identity;
    IntegralSettings settings;
    plugin::ExportTools tools;
};

// Freed once, by the static's own destructor: when the host unloads the library and also when
// it ends with the library still loaded (a second reset from a destructor function freed it
// twice there).
std::unique_ptr<IntegralModule>& Module() {
    static std::unique_ptr<IntegralModule> module;
    return module;
}

// The settings are read once, while the library is being loaded; changes reach the library
// the next time it is loaded.
__attribute__((constructor)) void LoadIntegralModule() {
    try {
        auto module = std::make_unique<IntegralModule>();
        module->identity =
            plugin::IdentifyModule(reinterpret_cast<const void*>(&LoadIntegralModule));
        ProtocolIni ini;
        if (const auto file = module->identity.SettingsFileToRead())
            ini.LoadFile(*file);
        module->settings = ReadIntegralSettings(ini, UserDecimalPoint());
        Module() = std::move(module);
    } catch (...) {
        // Without memory for its settings the library judges nothing.
    }
}

void Judge(const char* protocolPath) {
    auto& module = Module();
    if (!module || protocolPath == nullptr)
        return;
    try {
        JudgeProtocol(module->tools, protocolPath, module->settings, kMakerWebAddress);
    } catch (...) {
        // A plug-in reports nothing; the protocol stays as it was.
        module->tools = plugin::ExportTools();
    }
}

}  // namespace
}  // namespace scopra::integral

void TarvexExport(const char* protocolPath) {
    scopra::integral::Judge(protocolPath);
}

int32_t TarvexExportEx(const char* protocolPath, const char* /*outputDirectory*/,
                       int32_t /*reserved*/) {
    // The output directory is of no use to a plug-in that writes into the protocol.
    scopra::integral::Judge(protocolPath);
    return 0;
}

int32_t TarvexSetup() {
    try {
        auto& module = scopra::integral::Module();
        if (!module || module->identity.folder.empty())
            return 0;
        std::string setup = module->identity.folder + scopra::integral::kSetupProgram;
        std::error_code error;
        if (std::filesystem::is_regular_file(setup, error))
            scopra::RunProgram(setup, {});
    } catch (...) {
    }
    return 0;
}
