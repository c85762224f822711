/*
 * Finds where a path sits in the folder tree. RouteToPath tries the network form
 * "//server/share/..." first, then the home folder, then the volume with the longest mount point.
 * It answers with a start node and the folder names to walk down from it. The other functions are
 * the path tests and splitters it builds on. Paths compare byte for byte, and any trailing "/" is
 * expected to be gone already, as LookupPath leaves them.
 */
#include "selection/folder_tree_paths.h"

namespace scopra {

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string joined(folder);
    // A separator is added only when the folder lacks one: "/" + "home" gives "/home", and "/a/" +
    // "b" gives "/a/b". A leading "/" on the name is kept.
    if (joined.empty() || joined.back() != '/') {
        joined += '/';
    }
    joined += name;
    return joined;
}

bool IsInsideFolder(std::string_view path, std::string_view folder) {
    if (folder == "/") {
        return path.starts_with('/');
    }
    // The character after the prefix must end the folder name, so "/home/ab" is not inside
    // "/home/a".
    return path.starts_with(folder) && (path.size() == folder.size() || path[folder.size()] == '/');
}

std::optional<std::string> LookupPath(std::string_view path) {
    if (!path.starts_with('/')) {
        return std::nullopt;
    }
    // Only one slash is dropped: "/a/b/" becomes "/a/b", and "/a//" becomes "/a/".
    if (path.size() > 1 && path.ends_with('/')) {
        path.remove_suffix(1);
    }
    return std::string(path);
}

std::vector<std::string> PathNames(std::string_view rest) {
    std::vector<std::string> names;
    while (!rest.empty()) {
        std::size_t slash = rest.find('/');
        std::string_view name = rest.substr(0, slash);
        // Doubled, leading and trailing slashes give empty pieces, which are skipped: "/a//b/"
        // gives {"a", "b"}.
        if (!name.empty()) {
            names.emplace_back(name);
        }
        rest.remove_prefix(slash == std::string_view::npos ? rest.size() : slash + 1);
    }
    return names;
}

std::optional<std::vector<std::string>> NetworkPathNames(std::string_view path) {
    if (!path.starts_with("//")) {
        return std::nullopt;
    }
    // For example, "//nas/data/x" gives {"nas", "data", "x"}.
    return PathNames(path.substr(2));
}

bool ShareMatches(std::string_view share, std::string_view name) {
    return share == name ||
           (share.size() == name.size() + 1 && share.front() == '/' && share.substr(1) == name);
}

std::optional<std::vector<std::string>> HomePathNames(std::string_view path,
                                                      std::string_view home) {
    if (home.empty() || !IsInsideFolder(path, home)) {
        return std::nullopt;
    }
    // The rest starts at the separator after the home folder. It is empty when the path is the
    // home folder itself, which gives no names.
    return PathNames(path.substr(home.size()));
}

std::optional<VolumeRoute> RouteOnVolume(std::string_view path,
                                         const std::vector<std::string>& mountPoints) {
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < mountPoints.size(); ++i) {
        // The strict ">" keeps the first of equal-length mount points. With {"/", "/mnt/data"},
        // the path "/mnt/data/x" picks 1, and "/mnt/database" picks 0.
        if (IsInsideFolder(path, mountPoints[i]) &&
            (!best || mountPoints[i].size() > mountPoints[*best].size())) {
            best = i;
        }
    }
    if (!best) {
        return std::nullopt;
    }
    const std::string& point = mountPoints[*best];
    // Below the root, the names are taken from the whole path; for any other mount point the
    // prefix is cut off, so "/mnt/data/x/y" on "/mnt/data" gives {"x", "y"}.
    return VolumeRoute{*best, PathNames(point == "/" ? path : path.substr(point.size()))};
}

namespace {

// The last of equal names wins, as a later entry hides an earlier one.
template <class Range, class Match>
std::optional<std::size_t> LastMatch(const Range& range, Match match) {
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < range.size(); ++i) {
        if (match(range[i])) {
            found = i;
        }
    }
    return found;
}

TreeRoute RouteOnNetwork(std::vector<std::string> names, const TreeAnchors& anchors) {
    TreeRoute route;
    route.start = RouteStart::kNetwork;
    // The route goes only as deep as the names are known: the network node, then the server, then
    // the share with the remaining names. An unknown server or share drops every name after it.
    if (names.empty()) {
        return route;
    }
    std::optional<std::size_t> server = LastMatch(
        anchors.servers, [&](const TreeAnchors::Server& s) { return s.name == names.front(); });
    if (!server) {
        return route;
    }
    route.start = RouteStart::kServer;
    route.server = *server;
    if (names.size() == 1) {
        return route;
    }
    std::optional<std::size_t> share =
        LastMatch(anchors.servers[*server].shares,
                  [&](const std::string& shown) { return ShareMatches(shown, names[1]); });
    if (!share) {
        return route;
    }
    route.start = RouteStart::kShare;
    route.share = *share;
    // Names from the third one on are folders below the share.
    route.names.assign(names.begin() + 2, names.end());
    return route;
}

}  // namespace

TreeRoute RouteToPath(std::string_view path, const TreeAnchors& anchors) {
    if (std::optional<std::vector<std::string>> names = NetworkPathNames(path)) {
        // A network path never falls through to the other branches; without a network node it gets
        // no route at all.
        return anchors.network ? RouteOnNetwork(std::move(*names), anchors) : TreeRoute{};
    }
    // Home is tried before the volumes, so a path inside it starts at the desktop even though a
    // volume also holds it.
    if (std::optional<std::vector<std::string>> names = HomePathNames(path, anchors.home)) {
        return TreeRoute{RouteStart::kDesktop, 0, 0, 0, std::move(*names)};
    }
    if (std::optional<VolumeRoute> volume = RouteOnVolume(path, anchors.volumes)) {
        return TreeRoute{RouteStart::kVolume, 0, 0, volume->volume, std::move(volume->names)};
    }
    return {};
}

}  // namespace scopra
