#include "selection/folder_node.h"

namespace scopra {

bool IsSpecialKind(TFolderKind kind) {
    return kind == fkNetwork || kind == fkRecycleBin || kind == fkComputer;
}

TFolderKind KindOf(const FolderNode* node) {
    return node == nullptr || node->placeholder ? fkNone : node->kind;
}

std::string PathOfNode(const FolderNode* node) {
    TFolderKind kind = KindOf(node);
    return kind == fkFolder || kind == fkDesktop ? node->path : std::string();
}

bool IsListedKind(TFolderKind kind) {
    return kind == fkFolder || kind == fkDesktop;
}

}  // namespace scopra
