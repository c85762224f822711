// A replaced file keeps what it carried: its ACL (so that the group gets no more than before
// through the ACL mask), its extended attributes and its permission bits, whichever writer
// replaces it.
#include "util/file_attributes.h"

#include <sys/stat.h>
#include <sys/xattr.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>

#include "scratch_folder_test.h"
#include "util/atomic_file.h"
#include "util/file_lock.h"
#include "util/process.h"

namespace scopra {
namespace {

class FileAttributesTest : public ScratchFolderTest {
  protected:
    static bool Tool(const std::string& program, const std::vector<std::string>& arguments) {
        return RunProgram("/usr/bin/" + program, arguments, /*waitForEnd=*/true) == 0;
    }
    // The file's ACL as getfacl writes it.
    static std::string Acl(const std::string& path) {
        const std::string command =
            "/usr/bin/getfacl --omit-header --absolute-names '" + path + "'";
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
        std::string text;
        char buffer[256];
        while (pipe && fgets(buffer, sizeof buffer, pipe.get()) != nullptr)
            text += buffer;
        return text;
    }
    static std::string Attribute(const std::string& path, const char* name) {
        char value[64] = {};
        const ssize_t n = getxattr(path.c_str(), name, value, sizeof value);
        return n < 0 ? std::string("<none>") : std::string(value, static_cast<size_t>(n));
    }
};

TEST_F(FileAttributesTest, AReplacedFileKeepsItsAclAttributesAndMode) {
    const struct {
        const char* writer;
        std::function<bool(const std::string& path, std::string* error)> replace;
    } writers[] = {
        {"locked write-back",
         [](const std::string& path, std::string* error) {
             std::optional<LockedFile> file = LockedFile::Open(path, error);
             return file && file->Replace("new", error);
         }},
        {"atomic save", [](const std::string& path,
                           std::string* error) { return SaveFileAtomically(path, "new", error); }},
    };
    for (const auto& w : writers) {
        const std::string path = Path("protocol.txt");
        Write(path, "old");
        ASSERT_EQ(chmod(path.c_str(), 0640), 0);
        // The group may read; one more user may write, which widens the ACL mask (and so the
        // group bits of the mode) to write.
        if (!Tool("setfacl", {"-m", "u:nobody:rw-", path}) ||
            !Tool("setfattr", {"-n", "user.origin", "-v", "line 3", path}))
            GTEST_SKIP() << "the file system of " << path
                         << " takes no ACLs or user attributes (or setfacl/setfattr are missing)";
        const std::string acl = Acl(path);
        ASSERT_NE(acl.find("user:nobody:rw-"), std::string::npos) << acl;
        ASSERT_NE(acl.find("group::r--"), std::string::npos) << acl;
        struct stat before {};
        ASSERT_EQ(stat(path.c_str(), &before), 0);

        std::string error;
        ASSERT_TRUE(w.replace(path, &error)) << w.writer << ": " << error;
        EXPECT_EQ(Read(path), "new") << w.writer;
        EXPECT_EQ(Acl(path), acl) << w.writer;
        EXPECT_EQ(Attribute(path, "user.origin"), "line 3") << w.writer;
        struct stat after {};
        ASSERT_EQ(stat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777) << w.writer;
        EXPECT_NE(after.st_ino, before.st_ino) << w.writer << ": replaced, not written in place";
        EXPECT_EQ(Names(), std::vector<std::string>{"protocol.txt"}) << w.writer;
        std::filesystem::remove(path);
    }
}

TEST_F(FileAttributesTest, AFileWithoutAclStaysWithoutOneInAFolderWithADefaultAcl) {
    // A new file in the folder takes the folder's default ACL; the replacement of a file that
    // has none must not give it one.
    const std::string path = Path("protocol.txt");
    Write(path, "old");
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    if (!Tool("setfacl", {"-d", "-m", "u:nobody:rwx", folder_.string()}))
        GTEST_SKIP() << "the file system of " << folder_ << " takes no ACLs";
    const std::string acl = Acl(path);
    ASSERT_EQ(acl.find("nobody"), std::string::npos) << acl;
    std::string error;
    ASSERT_TRUE(SaveFileAtomically(path, "new", &error)) << error;
    EXPECT_EQ(Acl(path), acl);
}

}  // namespace
}  // namespace scopra
