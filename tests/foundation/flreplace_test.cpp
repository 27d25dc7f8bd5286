// Renaming a finished file over its target while another program holds the
// target open: a reader that lets go within a moment no longer costs the
// save, and one that holds on leaves the old file whole.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <thread>
#include "foundation/flsafe.h"
#include "tests/foundation/fltestdir.h"

namespace {
// The target opened as the program's own readers open a file: for reading,
// shared for reading only.
HANDLE holdForReading(const std::string& path)
{
    return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
}

struct HeldCase {
    const char* what;
    DWORD heldMs;   // how long the reader holds the target; 0: not at all
    bool replaced;
};
}  // namespace

TEST(FlReplace, AReaderThatLetsGoInAMomentNoLongerFailsTheSave)
{
    const HeldCase cases[] = {
        {"nobody holds the target", 0, true},
        {"a reader lets go after 150 ms", 150, true},
        {"a reader holds on past the wait", kFlReplaceWaitMs + 1500, false},
    };
    for (const HeldCase& c : cases) {
        FlTestDir dir;
        const std::string target = dir.write("records.xdb", "old bytes");
        const std::string temp = dir.write("records.tmp", "new bytes");
        HANDLE reader = c.heldMs ? holdForReading(target) : INVALID_HANDLE_VALUE;
        if (c.heldMs) ASSERT_NE(INVALID_HANDLE_VALUE, reader) << c.what;
        std::thread letGo;
        if (reader != INVALID_HANDLE_VALUE) letGo = std::thread([reader, &c] {
            Sleep(c.heldMs);
            CloseHandle(reader);
        });
        const bool replaced = flReplaceWith(temp.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
        if (letGo.joinable()) letGo.join();
        EXPECT_EQ(c.replaced, replaced) << c.what;
        EXPECT_EQ(c.replaced ? "new bytes" : "old bytes", FlTestDir::read(target)) << c.what;
        // A refused rename leaves the finished file for the caller to remove.
        EXPECT_EQ(!c.replaced, FlTestDir::exists(temp)) << c.what;
    }
}

TEST(FlReplace, AMissingFileFailsWithItsOwnError)
{
    FlTestDir dir;
    const std::string target = dir.write("records.xdb", "old bytes");
    EXPECT_FALSE(flReplaceWith(dir.path("absent.tmp").c_str(), target.c_str()));
    EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), GetLastError());
    EXPECT_EQ("old bytes", FlTestDir::read(target));
}
