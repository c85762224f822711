/*
 * Turns command-line arguments into file paths. Relative arguments are joined to the given
 * directory and normalised; a folder expands into its non-folder entries from ListProtocolFolder;
 * a regular file passes through; anything else is dropped.
 */
#include "app/launch_files.h"

#include <filesystem>
#include <system_error>

#include "selection/browse_listing.h"

namespace scopra {

std::vector<std::string> LaunchFiles(const std::vector<std::string>& arguments,
                                     const std::string& currentDirectory) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    for (const std::string& argument : arguments) {
        if (argument.empty()) {
            continue;
        }
        fs::path path(argument);
        if (path.is_relative()) {
            path = fs::path(currentDirectory) / path;
        }
        path = path.lexically_normal();
        std::error_code error;
        // The error_code overload: a missing or unreadable path gives a status that is neither
        // directory nor regular file, so it is skipped instead of throwing.
        const fs::file_status status = fs::status(path, error);
        if (fs::is_directory(status)) {
            for (const BrowseEntry& entry : ListProtocolFolder(path.string())) {
                if (!entry.isFolder) {
                    files.push_back((path / entry.name).string());
                }
            }
        } else if (fs::is_regular_file(status)) {
            files.push_back(path.string());
        }
    }
    return files;
}

}  // namespace scopra
