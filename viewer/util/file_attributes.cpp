#include "util/file_attributes.h"
#include "util/errno_text.h"

#include <acl/libacl.h>
#include <sys/acl.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

namespace scopra {
namespace {

// The access ACL is an extended attribute of its own, copied through the ACL library.
constexpr std::string_view kAclAttribute = "system.posix_acl_access";
constexpr std::string_view kUserNamespace = "user.";

bool Fail(std::string* error, const std::string& what, int code) {
    if (error != nullptr)
        *error = what + ": " + ErrnoText(code);
    return false;
}

bool Unsupported(int code) {
    return code == ENOTSUP || code == ENOSYS;
}

bool CopyAcl(int from, int to, std::string* error) {
    acl_t acl = ::acl_get_fd(from);
    if (acl == nullptr)
        return Unsupported(errno) || Fail(error, "cannot read the ACL", errno);
    const int result = ::acl_set_fd(to, acl);
    const int code = errno;
    // An ACL of the owner, group and others only is what the permission bits say already.
    const bool onlyTheMode = ::acl_equiv_mode(acl, nullptr) == 0;
    ::acl_free(acl);
    return result == 0 || (Unsupported(code) && onlyTheMode) ||
           Fail(error, "cannot keep the ACL", code);
}

// The names of the extended attributes of `fd`, each ended by a zero byte.
bool ListAttributes(int fd, std::vector<char>& names, std::string* error) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0) {
            names.clear();
            return Unsupported(errno) || Fail(error, "cannot list the extended attributes", errno);
        }
        names.resize(static_cast<size_t>(size));
        const ssize_t got = ::flistxattr(fd, names.data(), names.size());
        if (got >= 0) {
            names.resize(static_cast<size_t>(got));
            return true;
        }
        if (errno != ERANGE)  // ERANGE: an attribute was added meanwhile
            return Fail(error, "cannot list the extended attributes", errno);
    }
    return Fail(error, "cannot list the extended attributes", ERANGE);
}

// One attribute's value; false with errno set when it cannot be read.
bool ReadAttribute(int fd, const char* name, std::vector<char>& value) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t size = ::fgetxattr(fd, name, nullptr, 0);
        if (size < 0)
            return false;
        value.resize(static_cast<size_t>(size));
        const ssize_t got = ::fgetxattr(fd, name, value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<size_t>(got));
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
    errno = ERANGE;
    return false;
}

bool CopyAttributes(int from, int to, std::string* error) {
    std::vector<char> names;
    if (!ListAttributes(from, names, error))
        return false;
    std::vector<char> value;
    for (size_t at = 0; at < names.size();) {
        const char* name = names.data() + at;
        const std::string_view view(name);
        at += view.size() + 1;
        if (view.empty() || view == kAclAttribute)
            continue;
        // Attributes of the user namespace belong to the file's owner, who is the caller
        // here; the others are the system's (a security label the new file has of its own,
        // trusted ones only the superuser may set).
        const bool required = view.starts_with(kUserNamespace);
        if (!ReadAttribute(from, name, value)) {
            if (errno == ENODATA)
                continue;  // removed meanwhile
            if (required)
                return Fail(error, "cannot read the extended attribute " + std::string(view),
                            errno);
            continue;
        }
        if (::fsetxattr(to, name, value.data(), value.size(), 0) != 0 && required)
            return Fail(error, "cannot keep the extended attribute " + std::string(view), errno);
    }
    return true;
}

}  // namespace

bool CopyAclAndAttributes(int from, int to, std::string* error) {
    return CopyAcl(from, to, error) && CopyAttributes(from, to, error);
}

}  // namespace scopra
