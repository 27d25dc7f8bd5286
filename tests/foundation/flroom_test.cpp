// Writers that make their bytes in the write buffer, and the position a
// buffered file keeps instead of asking the system.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include "foundation/flfile.h"
#include "tests/foundation/fltestdir.h"

namespace {
// The size reported on opening sets the length of the string, and an empty file skips the read.
std::string roomFileText(const std::string& path)
{
    uint32_t size = 0;
    HANDLE h = flOpenReadEx(path.c_str(), &size, false);
    std::string s(size, '\0');
    if (size) flRead(h, &s[0], size);
    flClose(h);
    return s;
}

// The hooks in force before the test. They serve twice: the limited writer passes its bytes on
// through them, and the test puts them back at the end.
FlOsHooks g_roomReal;
int64_t g_roomBudget = 0;
// Stands in for WriteFile on a disk that fills up. With 1000 left, a request for 60000 writes 1000
// and returns FALSE; later requests write nothing and fail too. The inner max keeps a negative
// budget from turning into a huge unsigned count.
BOOL WINAPI roomLimitedWrite(HANDLE h, LPCVOID p, DWORD n, LPDWORD put, LPOVERLAPPED o)
{
    DWORD take = static_cast<DWORD>(std::min<int64_t>(n, std::max<int64_t>(g_roomBudget, 0)));
    DWORD done = 0;
    if (take) g_roomReal.writeFile(h, p, take, &done, o);
    g_roomBudget -= done;
    if (put) *put = done;
    return done == n;
}
}  // namespace

TEST(FlWriteRoom, BytesMadeInPlaceLandBetweenTheirNeighbours)
{
    FlTestDir tmp;
    const std::string path = tmp.dir() + "r.bin";
    HANDLE h = flCreate(path.c_str(), false);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(flWriteRoom(h, 10), nullptr) << "no guard, no room";
    EXPECT_EQ(flWriteCommit(h, 10), 0u);
    std::string expected;
    {
        FlBufferedWrites buffered(h);
        EXPECT_EQ(flWriteRoom(h, 0), nullptr);
        EXPECT_EQ(flWriteRoom(h, 64 * 1024), nullptr) << "more than a buffer holds";
        // 7000 pieces of 10 bytes: the buffer fills and is written out on
        // the way, each room coming after the bytes before it.
        for (int i = 0; i < 7000; ++i) {
            char piece[16];
            // Nine visible characters and the terminator make the 10 bytes, so every piece puts a
            // zero byte into the file.
            snprintf(piece, sizeof piece, "<%07d>", i);
            if (i % 2) {
                // Room is only lent: the bytes count once flWriteCommit has taken them, which must
                // happen before the next write.
                uint8_t* room = flWriteRoom(h, 10);
                ASSERT_NE(room, nullptr) << i;
                memcpy(room, piece, 10);
                ASSERT_EQ(flWriteCommit(h, 10), 10u);
            } else {
                ASSERT_EQ(flWrite(h, piece, 10), 10u);
            }
            expected += std::string(piece, 10);
        }
        // The position includes bytes still waiting in the buffer, as nothing has been flushed
        // explicitly yet.
        EXPECT_EQ(flTell(h), 70000u);
        EXPECT_TRUE(buffered.flush());
    }
    flClose(h);
    EXPECT_EQ(roomFileText(path), expected);
}

TEST(FlWriteRoom, NoRoomOnceAWriteFailed)
{
    FlTestDir tmp;
    const std::string path = tmp.dir() + "f.bin";
    HANDLE h = flCreate(path.c_str(), false);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    g_roomReal = flGetOsHooks();
    FlOsHooks hooks = g_roomReal;
    hooks.writeFile = roomLimitedWrite;
    g_roomBudget = 1000;
    flSetOsHooks(&hooks);
    {
        FlBufferedWrites buffered(h);
        std::string block(60000, 'x');
        // Reports success because the bytes only reach the buffer. The failure appears when they
        // have to go to the disk.
        ASSERT_EQ(flWrite(h, block.data(), 60000), 60000u);
        // The next room does not fit: the buffer is written out, short.
        EXPECT_EQ(flWriteRoom(h, 6000), nullptr);
        // Ten bytes would fit an emptied buffer, so this shows that the failure is remembered and
        // not tried again.
        EXPECT_EQ(flWriteRoom(h, 10), nullptr);
        EXPECT_EQ(flWriteCommit(h, 10), 0u);
        EXPECT_FALSE(buffered.flush());
    }
    // Restored after the guard has gone, so whatever it does on its way out still meets the
    // limited writer.
    flSetOsHooks(&g_roomReal);
    flClose(h);
    EXPECT_EQ(roomFileText(path).size(), 1000u);
}

TEST(FlBufferedPosition, TellFollowsSeeksAndLargeWrites)
{
    FlTestDir tmp;
    const std::string path = tmp.dir() + "p.bin";
    HANDLE h = flCreate(path.c_str(), false);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    std::string big(100000, 'b');
    {
        FlBufferedWrites buffered(h);
        EXPECT_EQ(flTell(h), 0u);
        ASSERT_EQ(flWrite(h, "0123456789", 10), 10u);
        EXPECT_EQ(flTell(h), 10u);
        ASSERT_EQ(flWrite(h, big.data(), 100000), 100000u);
        EXPECT_EQ(flTell(h), 100010u);
        // Seeking back must not lose or misplace waiting bytes: "ab" replaces offsets 4 and 5, and
        // "Z" replaces offset 9, which turns "0123456789" into "0123ab678Z".
        ASSERT_TRUE(flSeek(h, 4));
        EXPECT_EQ(flTell(h), 4u);
        ASSERT_EQ(flWrite(h, "ab", 2), 2u);
        EXPECT_EQ(flTell(h), 6u);
        ASSERT_TRUE(flSeek(h, 9));
        EXPECT_EQ(flTell(h), 9u);
        ASSERT_EQ(flWrite(h, "Z", 1), 1u);
        EXPECT_EQ(flTell(h), 10u);
        ASSERT_TRUE(flSeekEnd(h));
        EXPECT_EQ(flTell(h), 100010u);
        ASSERT_EQ(flWrite(h, "end", 3), 3u);
        EXPECT_EQ(flTell(h), 100013u);
        EXPECT_TRUE(buffered.flush());
    }
    flClose(h);
    EXPECT_EQ(roomFileText(path), "0123ab678Z" + big + "end");
}
