// Buffered writes and reads from memory: the same bytes and counts as the
// direct calls, and every failed write seen.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include "foundation/flfile.h"
#include "foundation/msg.h"
#include "tests/foundation/fltestdir.h"
#include "tests/support/msgrecorder.h"

namespace {
// Reads the whole file back. An empty one skips the read and gives an empty string.
std::string fileText(const std::string& path)
{
    uint32_t size = 0;
    HANDLE h = flOpenReadEx(path.c_str(), &size, false);
    std::string s(size, '\0');
    if (size) flRead(h, &s[0], size);
    flClose(h);
    return s;
}

// Writes stop after a budget of bytes, as on a full disk; calls are counted.
FlOsHooks g_real;
int64_t g_budget = 0;
int g_writeCalls = 0;
// Writes as much as the budget still allows and reports failure when that is less than asked. With
// 1000 left, a write of 65536 puts 1000 bytes and fails, and the next one puts none. Calls that
// write nothing are counted too.
BOOL WINAPI limitedWrite(HANDLE h, LPCVOID p, DWORD n, LPDWORD put, LPOVERLAPPED o)
{
    ++g_writeCalls;
    DWORD take = static_cast<DWORD>(std::min<int64_t>(n, std::max<int64_t>(g_budget, 0)));
    DWORD done = 0;
    if (take) g_real.writeFile(h, p, take, &done, o);
    g_budget -= done;
    if (put) *put = done;
    return done == n;
}

// Installs the limited write for its own lifetime and resets the counters. It is declared before
// the buffer guard, which is therefore destroyed first, while the hook is still in place.
class Hooked {
public:
    explicit Hooked(int64_t budget)
    {
        g_budget = budget;
        g_writeCalls = 0;
        g_real = flGetOsHooks();
        FlOsHooks h = g_real;
        h.writeFile = limitedWrite;
        flSetOsHooks(&h);
    }
    ~Hooked() { flSetOsHooks(&g_real); }
};
}  // namespace

TEST(FlBuffered, ManySmallWritesBecomeFewAndPositionsCountTheBuffer)
{
    FlTestDir tmp;
    const std::string path = tmp.dir() + "b.bin";
    HANDLE h = flCreate(path.c_str(), false);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // Far more than the test writes, so nothing fails and only the number of calls matters.
    Hooked hooks(1 << 30);
    std::string expected;
    {
        FlBufferedWrites buffered(h);
        for (int i = 0; i < 20000; ++i) {
            char piece[8];
            snprintf(piece, sizeof piece, "%05d;", i % 100000);
            ASSERT_EQ(flWrite(h, piece, 6), 6u);
            expected += std::string(piece, 6);
        }
        // 20000 pieces of 6 bytes. Only the first 65536 bytes have been written; the other 54464
        // are still in the buffer, yet the position includes them.
        EXPECT_EQ(flTell(h), 120000u);
        EXPECT_EQ(g_writeCalls, 1) << "one 64 KB piece written so far";
        // A seek writes out what is buffered first.
        ASSERT_TRUE(flSeek(h, 6));
        EXPECT_EQ(g_writeCalls, 2);
        // Overwrites the second piece, bytes 6 to 11, so the position becomes 12 while the size
        // stays at 120000.
        ASSERT_EQ(flWrite(h, "ABCDEF", 6), 6u);
        EXPECT_EQ(flTell(h), 12u);
        EXPECT_EQ(flGetSize(h), 120000u);
        EXPECT_TRUE(buffered.flush());
    }
    flClose(h);
    expected.replace(6, 6, "ABCDEF");
    EXPECT_EQ(fileText(path), expected);
}

TEST(FlBuffered, AFailedWriteFailsThatCallTheLaterOnesAndTheFlush)
{
    // Ten blocks make 65530 bytes, so the 11th fills the 65536-byte buffer and causes the first
    // real write, which needs a budget of 65536. The second comes at 131072 bytes, within the 21st
    // block, and a budget of 70000 has only 4464 left for it.
    struct Case { int64_t budget; int failsAt; } cases[] = {{0, 11}, {1000, 11}, {65536, 21}, {70000, 21}};
    for (const Case& c : cases) {
        FlTestDir tmp;
        const std::string path = tmp.dir() + "f.bin";
        HANDLE h = flCreate(path.c_str(), false);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        Hooked hooks(c.budget);
        std::string block(6553, 'x');   // ten of them fill all but 6 bytes of the buffer
        int firstFailure = 0;
        FlBufferedWrites buffered(h);
        // The loop goes on after the first failure but keeps only that number.
        for (int i = 1; i <= 30; ++i)
            if (flWrite(h, block.data(), 6553) != 6553 && !firstFailure) firstFailure = i;
        EXPECT_EQ(firstFailure, c.failsAt) << c.budget;
        // One byte would fit in the buffer, so the 0 shows that the earlier failure is remembered.
        EXPECT_EQ(flWrite(h, "y", 1), 0u) << "later writes fail too";
        EXPECT_FALSE(buffered.flush()) << c.budget;
        flClose(h);
    }
}

TEST(FlBuffered, LargeWritesGoStraightThroughInOrder)
{
    FlTestDir tmp;
    const std::string path = tmp.dir() + "l.bin";
    HANDLE h = flCreate(path.c_str(), false);
    std::string big(200000, 'b');
    {
        FlBufferedWrites buffered(h);
        ASSERT_EQ(flWrite(h, "head", 4), 4u);
        // Larger than the buffer. The 4 bytes waiting there must go out first, or "head" would
        // land after the big block.
        ASSERT_EQ(flWrite(h, big.data(), 200000), 200000u);
        ASSERT_EQ(flWrite(h, "tail", 4), 4u);
        EXPECT_EQ(flTell(h), 200008u);
    }
    // Without a guard the handle is written directly again.
    ASSERT_EQ(flWrite(h, "!", 1), 1u);
    flClose(h);
    EXPECT_EQ(fileText(path), "head" + big + "tail!");
}

TEST(FlMemSource, PacketsFromMemoryMatchTheChecksOnAFile)
{
    MsgRecorder boxes;
    std::string bytes;
    // The length at the front of a packet counts its own 4 bytes: 4 + 6 = 10.
    int32_t n = 10;
    bytes.append(reinterpret_cast<char*>(&n), 4);
    bytes += "abcdef";
    n = 40;   // claims more than is there
    bytes.append(reinterpret_cast<char*>(&n), 4);
    bytes += "xy";
    // The 100 is the position reported for the first byte, so the second packet starts at 110, as
    // the message below says.
    FlSource s = flMemSource(&bytes[0], static_cast<uint32_t>(bytes.size()), 100);
    int32_t left = static_cast<int32_t>(bytes.size());
    GmHandle block = nullptr;
    int32_t length = 0;
    uint8_t* p = flSrcPacketBytes(&s, &left, &block, &length);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(block, nullptr) << "taken in place";
    EXPECT_EQ(length, 10);
    // The pointer is to the start of the packet, so the text begins after the 4 length bytes.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(p) + 4, 6), "abcdef");
    EXPECT_EQ(left, 6);
    EXPECT_EQ(flSrcTell(&s), 110u);
    // The packet claims 40 bytes where 6 are left. Its length has been read by then, which leaves
    // 2. The 31096 in the message is "xy" read as a little-endian number: 121 * 256 + 120.
    EXPECT_EQ(flSrcReadPacket(&s, &left), nullptr);
    EXPECT_EQ(left, 2);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text,
              "Read packet error at position= 110, lLeft= 6, packet len read= 40, iType read= 31096");
    // A counter that allows more than the memory holds: the read runs out.
    FlSource t = flMemSource(&bytes[0], 12, 0);
    left = 1000;
    GmHandle h = flSrcReadPacket(&t, &left);
    ASSERT_NE(h, nullptr);
    gmFree(h);
    int32_t more = 0;
    EXPECT_FALSE(flSrcReadCounted(&t, &left, &more, 4));
    EXPECT_EQ(left, 990);
}
