// The mount table as the folder tree sees it: which mounts are the computer's "drives"
// (local volumes, in mount order, "/" first) and which are network shares, grouped by server.
// Qt-free.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace scopra {

struct MountEntry {
    std::string source;      // device or remote ("//server/share", "server:/export")
    std::string mountPoint;  // absolute path
    std::string type;        // file-system type
};

struct NetworkShare {
    std::string share;       // the share's name as shown ("share", "/export")
    std::string mountPoint;  // where it is mounted
};

struct NetworkServer {
    std::string name;  // server name
    std::vector<NetworkShare> shares;
};

struct MountTable {
    std::vector<MountEntry> volumes;     // "/" first, then the local volumes in mount order
    std::vector<NetworkServer> servers;  // in the order of their first mount
    bool operator==(const MountTable&) const = default;
};

inline bool operator==(const MountEntry& a, const MountEntry& b) {
    return a.source == b.source && a.mountPoint == b.mountPoint && a.type == b.type;
}
inline bool operator==(const NetworkShare& a, const NetworkShare& b) {
    return a.share == b.share && a.mountPoint == b.mountPoint;
}
inline bool operator==(const NetworkServer& a, const NetworkServer& b) {
    return a.name == b.name && a.shares == b.shares;
}

// The lines of /proc/self/mounts (octal escapes such as "\040" decoded).
std::vector<MountEntry> ParseMounts(std::string_view text);
// Keeps the mounts a user would call a drive or a network share: "/", block devices and
// removable media outside the system folders (/proc, /sys, /dev, /run except /run/media,
// /boot, /snap), and network file systems. Later mounts on the same point replace earlier
// ones.
MountTable ClassifyMounts(const std::vector<MountEntry>& mounts);
bool IsNetworkFileSystem(std::string_view type);

// The text of /proc/self/mounts (never blocks on a dead mount: the kernel writes it).
std::string ReadSystemMountTable();

}  // namespace scopra
