// One node of the folder tree as a plain record, and the rules that depend on a node alone:
// which kinds are special, what path a node stands for, which nodes are listed. Qt-free.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace scopra {

// What a node stands for.
enum class FolderKind : unsigned char {
    Folder = 0,      // a folder of the file system (also a volume, a share)
    Network = 1,     // the network
    RecycleBin = 2,  // the recycle bin
    Computer = 3,    // the computer, parent of the volumes
    Desktop = 4,     // the desktop (the home folder), the single top node
    Server = 5,      // a server below the network node
    None = 6,        // no node
};

// How node texts are shown: as the file system gives them, in upper or in lower case.
enum class NodeTextCase { AsIs, Upper, Lower };

struct FolderNode {
    FolderKind kind = FolderKind::Folder;
    // The folder's native path; the home folder for the desktop; empty for the computer and
    // the recycle bin; "//" for the network; "//" and the server's name for a server.
    std::string path;
    std::string displayName;       // the name shown, before the display mode's case
    bool fileSystem = true;        // false for the computer, network, recycle bin and servers
    bool isLink = false;           // a symbolic link to a folder
    bool placeholder = false;      // the "Wird gelesen ..." row of a first listing in progress
    bool loaded = false;           // its children have been listed
    bool expandButton = false;     // shows the expand button even while it has no children
    std::uint64_t id = 0;          // unique within its tree: finds the node again later
    int row = 0;                   // its place among its parent's children
    FolderNode* parent = nullptr;  // null for the top node
    std::vector<std::unique_ptr<FolderNode>> children;
};

// The network, the recycle bin and the computer: sorted before every other sibling.
bool IsSpecialKind(FolderKind kind);

// What a node's kind says about it; FolderKind::None for no node and for the placeholder row.
FolderKind KindOf(const FolderNode* node);

// The path a node stands for: its path for a folder and the desktop, empty for every other
// kind and for no node.
std::string PathOfNode(const FolderNode* node);

// Whether a node of this kind is listed from the file system (the others are filled from the
// mount table, or never have children).
bool IsListedKind(FolderKind kind);

}  // namespace scopra
