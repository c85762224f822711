// Watching: an update at the start, another one soon after protocols are added or rewritten
// in place (which changes no folder time), until told to stop.
#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "archive/index_watch.h"
#include "archive/sqlite_store.h"
#include "index_fixture.h"

namespace scopra {
namespace {

using IndexWatchTest = testing::IndexFixture;

// The kept state of a file, found by its folder's names.
std::optional<FileState> Kept(IndexStore& store, const std::string& component,
                              const std::string& name) {
    // Goes through every component folder with that name and returns the first file of that name,
    // or nullopt when none matches, so a test can assert that the file is kept.
    for (const ComponentFolderRow& folder : store.ComponentFolders()) {
        if (folder.name != component)
            continue;
        for (const FileState& file : store.Files(folder.id)) {
            if (file.name == name)
                return file;
        }
    }
    return std::nullopt;
}

// The first update comes at start; after a new file and an in-place rewrite of the old one, a
// second update must follow.
TEST_F(IndexWatchTest, NewAndRewrittenFilesAreTakenSoonAfter) {
    Write("2024/0301/Watched/A~1.txt", testing::ProtocolText(1400000000, 0));
    // Aging comes before the index is opened, because the index does not keep times from the last
    // seconds as fresh.
    Age();
    std::unique_ptr<IndexStore> store = OpenSqliteIndex(IndexFile(), IndexAccess::Write);
    std::atomic<int> updates{0};
    std::atomic<bool> stop{false};
    WatchOptions options;
    // The callback runs on the watcher thread, hence the atomic counter; each update must report
    // that it came from inotify.
    options.updated = [&](const UpdateReport&, const char* how) {
        EXPECT_STREQ(how, "inotify");
        ++updates;
    };
    options.stop = [&] { return stop.load(); };
    std::thread watcher([&] { WatchArchive(Root(), *store, {}, options); });
    // Polls up to 200 times at 50 ms, about ten seconds, and returns whether the count was
    // reached.
    const auto waitFor = [&](int count) {
        for (int i = 0; i < 200 && updates.load() < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return updates.load() >= count;
    };
    ASSERT_TRUE(waitFor(1));

    Write("2024/0301/Watched/B~2.txt", testing::ProtocolText(1400000100, 1));
    const std::string rewritten = testing::ProtocolText(1400000200, 3, "Rewritten in place");
    // Truncating and writing the same path changes no folder time, so only the watch can notice
    // this change.
    std::ofstream(Root() + "2024/0301/Watched/A~1.txt", std::ios::binary | std::ios::trunc)
        << rewritten;
    const bool updated = waitFor(2);
    // Stop is set and the thread joined before the assert, because an ASSERT returns early and a
    // still-joinable std::thread would terminate the program.
    stop = true;
    watcher.join();
    ASSERT_TRUE(updated);

    ASSERT_TRUE(Kept(*store, "Watched", "B~2.txt"));
    const std::optional<FileState> a = Kept(*store, "Watched", "A~1.txt");
    ASSERT_TRUE(a);
    // The size of the new text shows that the rewritten state was taken, not the old one.
    EXPECT_EQ(a->size, static_cast<int64_t>(rewritten.size()));
}

}  // namespace
}  // namespace scopra
