/*
 * Rules that need one node alone: which kinds count as special or listed, and the path a node
 * stands for. A null node or a placeholder row reads as FolderKind::None, so its path is empty.
 */
#include "selection/folder_node.h"

namespace scopra {

bool IsSpecialKind(FolderKind kind) {
    return kind == FolderKind::Network || kind == FolderKind::RecycleBin ||
           kind == FolderKind::Computer;
}

FolderKind KindOf(const FolderNode* node) {
    return node == nullptr || node->placeholder ? FolderKind::None : node->kind;
}

std::string PathOfNode(const FolderNode* node) {
    FolderKind kind = KindOf(node);
    return kind == FolderKind::Folder || kind == FolderKind::Desktop ? node->path : std::string();
}

bool IsListedKind(FolderKind kind) {
    return kind == FolderKind::Folder || kind == FolderKind::Desktop;
}

}  // namespace scopra
