/*
 * Splits a path into a root, its folders and the file name, then drops leading folders one at a
 * time, writing ".../" after the root, until the caller's measure says the text fits. The root
 * ("/" or "//server/share/") and the file name are never dropped.
 */
#include "shorten_path.h"

#include <filesystem>
#include <system_error>

namespace scopra {
namespace {

struct PathParts {
    std::string root;  // "/" or "//server/share/"; empty for a relative directory
    std::string rest;  // the folders after the root, each ending with "/"
    std::string file;
};

std::string CurrentDirectory() {
    std::error_code error;
    std::string current = std::filesystem::current_path(error).string();
    if (error || current.empty())
        return {};
    // The trailing "/" makes this directory end with a slash, as a directory cut from a slashed
    // path does.
    if (current.back() != '/')
        current += '/';
    return current;
}

PathParts Split(std::string_view path) {
    PathParts parts;
    size_t slash = path.rfind('/');
    std::string dir;
    if (slash == std::string_view::npos) {
        // When the current directory is unknown, the directory stays empty, so root and rest are
        // empty and only the file name remains.
        dir = CurrentDirectory();
        parts.file = std::string(path);
    } else {
        dir = std::string(path.substr(0, slash + 1));
        parts.file = std::string(path.substr(slash + 1));
    }
    if (dir.compare(0, 2, "//") == 0) {
        // A network path: the server and the share together form the root.
        size_t serverEnd = dir.find('/', 2);
        // With no slash after the server, shareEnd stays npos and the whole directory becomes the
        // root. For example, "//srv/share/a/b/x" gives the root "//srv/share/", the rest "a/b/"
        // and the file "x".
        size_t shareEnd = serverEnd == std::string::npos ? serverEnd : dir.find('/', serverEnd + 1);
        if (shareEnd == std::string::npos) {
            parts.root = dir;
        } else {
            parts.root = dir.substr(0, shareEnd + 1);
            parts.rest = dir.substr(shareEnd + 1);
        }
    } else if (!dir.empty() && dir.front() == '/') {
        parts.root.assign(1, '/');
        parts.rest = dir.substr(1);
    } else {
        parts.rest = dir;
    }
    return parts;
}

}  // namespace

std::string ShortenPath(std::string_view path, const TextMeasure& measure, double maxWidth) {
    PathParts parts = Split(path);
    std::string result = parts.root + parts.rest + parts.file;
    if (!measure)
        return result;
    std::string_view rest = parts.rest;
    // With rest "a/b/", the first pass gives "//srv/share/.../b/x" and the second gives
    // "//srv/share/.../x". The loop stops once rest is empty, even if the text is still too wide.
    while (!rest.empty() && measure(result) > maxWidth) {
        size_t slash = rest.find('/');
        rest.remove_prefix(slash == std::string_view::npos ? rest.size() : slash + 1);
        result = parts.root + ".../";
        result += rest;
        result += parts.file;
    }
    return result;
}

}  // namespace scopra
