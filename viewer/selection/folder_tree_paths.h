// How the folder tree finds the node of a path: which top branch holds it (the network, the
// home folder or one of the computer's volumes) and which folder names lead down from there.
// Paths are native ("/") and compared with their case. Qt-free.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scopra {

// `folder` and `name` joined by exactly one "/".
std::string JoinPath(std::string_view folder, std::string_view name);

// True when `path` is `folder` or lies below it ("/" holds every absolute path).
bool IsInsideFolder(std::string_view path, std::string_view folder);

// The path as the tree looks it up: one trailing "/" dropped (not from "/" itself); no value
// for an empty or relative path.
std::optional<std::string> LookupPath(std::string_view path);

// The names of `rest` between its "/"s, empty ones left out.
std::vector<std::string> PathNames(std::string_view rest);

// A network path "//server/share/folder/...": the names after the two slashes.
// No value when the path does not start with "//".
std::optional<std::vector<std::string>> NetworkPathNames(std::string_view path);

// Whether the share shown as `share` is the one a network path names with `name`
// (an exported path "/export" is named "export" there).
bool ShareMatches(std::string_view share, std::string_view name);

// A path inside the home folder: the names below it. No value when the path lies elsewhere or
// there is no home folder.
std::optional<std::vector<std::string>> HomePathNames(std::string_view path, std::string_view home);

struct VolumeRoute {
    std::size_t volume = 0;          // index into the mount points given
    std::vector<std::string> names;  // folders below the mount point
    bool operator==(const VolumeRoute&) const = default;
};
// The volume with the longest mount point that holds the path (the first of equal ones), and
// the names below it. No value when no volume holds it.
std::optional<VolumeRoute> RouteOnVolume(std::string_view path,
                                         const std::vector<std::string>& mountPoints);

// What the tree offers to start from.
struct TreeAnchors {
    std::string home;                  // the desktop's folder; empty for none
    std::vector<std::string> volumes;  // mount points of the computer's volumes, in tree order
    bool network = false;              // the network node is there
    struct Server {
        std::string name;
        std::vector<std::string> shares;  // the shares' names as shown
    };
    std::vector<Server> servers;  // below the network node, in tree order
};

enum class RouteStart { kNone, kNetwork, kServer, kShare, kDesktop, kVolume };

struct TreeRoute {
    RouteStart start = RouteStart::kNone;
    std::size_t server = 0;          // kServer, kShare
    std::size_t share = 0;           // kShare
    std::size_t volume = 0;          // kVolume
    std::vector<std::string> names;  // folders to walk down from the start
    bool operator==(const TreeRoute&) const = default;
};

// The start node and the folder names that lead to a path (already a LookupPath): a network
// path starts at the network node, its server and its share (as far as they are known); a path
// inside the home folder at the desktop; any other at the volume that holds it.
TreeRoute RouteToPath(std::string_view path, const TreeAnchors& anchors);

}  // namespace scopra
