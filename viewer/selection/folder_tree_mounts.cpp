/*
 * Turns the kernel's mount list into the folder tree's drives and network servers.
 * ReadSystemMountTable returns the raw text, and ParseMounts splits it into source, mount point
 * and type, with escapes decoded. ClassifyMounts keeps only the last mount on each point. It then
 * sorts each mount into the volume list, which always starts with "/", or under a server taken
 * from the remote source. The helpers in the unnamed namespace decide what counts as a system
 * folder, a block device or a remote source.
 */
#include "selection/folder_tree_mounts.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

namespace scopra {
namespace {

// /proc/self/mounts writes blanks, tabs, newlines and backslashes as "\ooo".
std::string DecodeOctalEscapes(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        // A backslash starts an escape only when three octal digits follow it; anything else, such
        // as "\x", is copied byte by byte.
        if (field[i] == '\\' && i + 3 < field.size()) {
            std::string_view digits = field.substr(i + 1, 3);
            if (digits.size() == 3 && std::all_of(digits.begin(), digits.end(),
                                                  [](char c) { return c >= '0' && c <= '7'; })) {
                // This is the base-eight value of the three digits: "\040" gives 0*64 + 4*8 + 0 =
                // 32.
                out += static_cast<char>((digits[0] - '0') * 64 + (digits[1] - '0') * 8 +
                                         (digits[2] - '0'));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

bool StartsWithFolder(std::string_view path, std::string_view folder) {
    // The match must cover whole path components: "/runner" is not inside "/run", but "/run" and
    // "/run/x" are.
    return path == folder ||
           (path.size() > folder.size() && path.substr(0, folder.size()) == folder &&
            path[folder.size()] == '/');
}

// Mount points that belong to the system rather than to the user's data.
bool IsSystemMountPoint(std::string_view point) {
    // This is checked before the list, because "/run" would otherwise also catch removable media
    // under "/run/media".
    if (StartsWithFolder(point, "/run/media")) {
        return false;
    }
    // Any mount point equal to or below one of these is a system mount, such as "/run/user/1000"
    // or "/var/lib/docker/overlay2/x".
    static constexpr std::array<std::string_view, 7> kSystem = {
        "/proc", "/sys", "/dev", "/run", "/boot", "/snap", "/var/lib/docker"};
    return std::any_of(kSystem.begin(), kSystem.end(),
                       [&](std::string_view folder) { return StartsWithFolder(point, folder); });
}

bool IsLocalVolume(const MountEntry& mount) {
    // The root counts as a volume whatever its source is.
    if (mount.mountPoint == "/") {
        return true;
    }
    if (IsSystemMountPoint(mount.mountPoint)) {
        return false;
    }
    // Block devices (disks, partitions, removable media, device-mapper volumes).
    return mount.source.rfind("/dev/", 0) == 0;
}

// "//server/share" (SMB), "server:/export" (NFS, sshfs "user@server:/path").
void SplitRemote(std::string_view source, std::string& server, std::string& share) {
    // SMB form, with either kind of slash: "//nas/data/sub" gives server "nas" and share
    // "data/sub". With no further slash, the share is empty.
    if (source.rfind("//", 0) == 0 || source.rfind("\\\\", 0) == 0) {
        std::string_view rest = source.substr(2);
        std::size_t slash = rest.find_first_of("/\\");
        server = std::string(rest.substr(0, slash));
        share =
            slash == std::string_view::npos ? std::string() : std::string(rest.substr(slash + 1));
        return;
    }
    // Colon form: the host is what lies before the first colon, minus any "name@" prefix, so
    // "me@nas:/export" gives server "nas" and share "/export".
    std::size_t colon = source.find(':');
    if (colon != std::string_view::npos) {
        std::string_view host = source.substr(0, colon);
        std::size_t at = host.rfind('@');
        if (at != std::string_view::npos) {
            host.remove_prefix(at + 1);
        }
        server = std::string(host);
        share = std::string(source.substr(colon + 1));
        return;
    }
    // When the source has neither form, the whole source becomes the server name and the share
    // stays empty.
    server = std::string(source);
    share.clear();
}

}  // namespace

bool IsNetworkFileSystem(std::string_view type) {
    // The type must match exactly, with case: "fuse.sshfs" counts as network, but a plain "fuse"
    // does not.
    static constexpr std::array<std::string_view, 14> kNetwork = {
        "nfs",  "nfs4",      "cifs",       "smb3",  "smbfs",      "ncpfs", "afs",
        "ceph", "glusterfs", "fuse.sshfs", "sshfs", "fuse.davfs", "davfs", "9p"};
    return std::find(kNetwork.begin(), kNetwork.end(), type) != kNetwork.end();
}

std::vector<MountEntry> ParseMounts(std::string_view text) {
    std::vector<MountEntry> mounts;
    // Each line holds one mount; the last line needs no trailing newline.
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        std::array<std::string_view, 3> fields;
        std::size_t count = 0;
        // Only the first three fields, split on blanks or tabs, are collected; the options and the
        // numbers after them are never read.
        while (count < fields.size()) {
            std::size_t start = line.find_first_not_of(" \t");
            if (start == std::string_view::npos) {
                break;
            }
            line.remove_prefix(start);
            std::size_t stop = line.find_first_of(" \t");
            fields[count++] = line.substr(0, stop);
            line.remove_prefix(stop == std::string_view::npos ? line.size() : stop);
        }
        // A line with fewer than three fields, or with a mount point not starting with "/", is
        // dropped. Only source and mount point are unescaped, so "/mnt/my\040disk" gets a blank,
        // while the type is kept verbatim.
        if (count == fields.size() && !fields[1].empty() && fields[1].front() == '/') {
            mounts.push_back({DecodeOctalEscapes(fields[0]), DecodeOctalEscapes(fields[1]),
                              std::string(fields[2])});
        }
    }
    return mounts;
}

MountTable ClassifyMounts(const std::vector<MountEntry>& mounts) {
    // A later mount on the same point hides the earlier one.
    std::vector<MountEntry> effective;
    for (const MountEntry& mount : mounts) {
        // Erasing the earlier entry before appending moves the hiding mount to its later position,
        // so the loop below sees the mounts in the order of their last occurrence.
        std::erase_if(effective,
                      [&](const MountEntry& e) { return e.mountPoint == mount.mountPoint; });
        effective.push_back(mount);
    }
    MountTable table;
    // This placeholder keeps "/" first even when no mount covers the root; a real root mount
    // overwrites it in place.
    table.volumes.push_back({"", "/", ""});
    for (const MountEntry& mount : effective) {
        // Network types are tested before the root case, so a root on a network file system
        // becomes a share and the placeholder stays.
        if (IsNetworkFileSystem(mount.type)) {
            std::string server;
            std::string share;
            SplitRemote(mount.source, server, share);
            // Servers are matched by exact name and kept in the order of their first effective
            // mount.
            auto it = std::find_if(table.servers.begin(), table.servers.end(),
                                   [&](const NetworkServer& s) { return s.name == server; });
            if (it == table.servers.end()) {
                table.servers.push_back({server, {}});
                it = std::prev(table.servers.end());
            }
            // A share with no name, as from a source with neither "//" nor ":", is shown by its
            // mount point.
            it->shares.push_back({share.empty() ? mount.mountPoint : share, mount.mountPoint});
        } else if (mount.mountPoint == "/") {
            table.volumes.front() = mount;
        } else if (IsLocalVolume(mount)) {
            table.volumes.push_back(mount);
        }
    }
    return table;
}

std::string ReadSystemMountTable() {
    // If the file cannot be opened, nothing is copied and the result is empty, which ParseMounts
    // turns into no entries.
    std::ifstream in("/proc/self/mounts");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace scopra
