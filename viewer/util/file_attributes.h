// What a file carries besides its bytes, owner and mode: its POSIX ACL and its extended
// attributes. A file that replaces another one takes them over, so that a replacement gives
// nobody more (or less) access than the old file did.
#pragma once

#include <string>

namespace scopra {

// Copies the access ACL and the extended attributes of the open file `from` to the open file
// `to` (any descriptors of them). On a file system without ACLs there is none to copy. Fails,
// with the reason in `error`, when the ACL cannot be set or an attribute of the user namespace
// cannot be copied; attributes of other namespaces that the caller may not set (security,
// trusted) are left out.
bool CopyAclAndAttributes(int from, int to, std::string* error = nullptr);

}  // namespace scopra
