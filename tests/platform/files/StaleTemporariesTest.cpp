// The temporary files that only a kill outright leaves behind are removed at the next start; a
// file of any other name, and a temporary that a running replace holds, are left alone.
#include <gtest/gtest.h>
#include <sys/file.h>

#include <string>

#include "platform/UniqueFd.h"
#include "platform/files/DirectoryFiles.h"
#include "platform/files/FileFixtures.h"
#include "platform/files/TemporaryFiles.h"
#include "platform/headless/Headless.h"
#include "support/GameHarness.h"

namespace tessix {
namespace {

using testing::entriesOf;
using testing::putBytes;
namespace fs = std::filesystem;
using Names = std::vector<std::string>;

TEST(StaleTemporaries, OnlyThoseOfTheFileThatNobodyHoldsAreRemoved) {
    TemporaryFolder work;
    const std::string f = work.path();
    fs::create_directory(f + "/data");
    putBytes(f + "/data/REAL.TSX", {});
    fs::create_symlink("data/REAL.TSX", f + "/ARCHIVE.TSX");
    struct Entry {
        std::string name;
        bool stays;
    };
    const Entry entries[] = {
        {".ARCHIVE.TSX.tessix-a1B2c3", false},
        {"data/.REAL.TSX.tessix-Zz9900", false},  // beside the file the link leads to
        {".ARCHIVE.TSX.tessix-held00", true},     // a replace is writing it
        {".ARCHIVE.TSX.tessix-a1B2c", true},      // five letters
        {".ARCHIVE.TSX.tessix-a1B2c3d", true},    // seven
        {".ARCHIVE.TSX.tessix-a1-2c3", true},
        {"ARCHIVE.TSX.tessix-a1B2c3", true},
        {".OTHER.TSX.tessix-a1B2c3", true},
        {"data/.ARCHIVE.TSX.tessix-a1B2c3", true},  // not of the file there
    };
    for (const Entry& e : entries) putBytes(f + "/" + e.name, {'x'});
    fs::create_directory(f + "/.ARCHIVE.TSX.tessix-folder");
    UniqueFd held(::open((f + "/.ARCHIVE.TSX.tessix-held00").c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_EQ(::flock(held.get(), LOCK_EX), 0);

    DirectoryFiles(f).removeStaleTemporaries("ARCHIVE.TSX");
    for (const Entry& e : entries) EXPECT_EQ(fs::exists(f + "/" + e.name), e.stays) << e.name;
    EXPECT_TRUE(fs::is_directory(f + "/.ARCHIVE.TSX.tessix-folder"));
}

TEST(StaleTemporaries, AVeryLongNameGetsATemporaryThatIsStillLegal) {
    TemporaryFolder work;
    std::string name(250, 'n');
    DirectoryFiles files(work.path());
    EXPECT_EQ(files.replace(name, {'x'}), 0);
    putBytes(work.path() + "/" + temporaryPrefix(name) + "abcdef", {});
    files.removeStaleTemporaries(name);
    EXPECT_EQ(entriesOf(work.path()), Names{name});
}

TEST(StaleTemporaries, AreGoneOnceTheGameHasStarted) {
    testing::GameHarness h;
    h.writeFreshArchive();
    putBytes(h.host.folder.path() + "/.ARCHIVE.TSX.tessix-k1ll3d", {'x'});
    h.run();  // up to the title page, where the script ends
    EXPECT_EQ(entriesOf(h.host.folder.path()), Names{"ARCHIVE.TSX"});
}

}  // namespace
}  // namespace tessix
