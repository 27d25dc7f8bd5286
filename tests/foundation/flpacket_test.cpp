/*
 * Checks how length-prefixed packets are read from and written to a file, along with the counted
 * reads, copying and seeking beside them. The fixture writes chosen bytes to a scratch file, opens
 * it and sets a counter to its size; packet reads then move the file position and lower the
 * counter. A failure shows up in the null block and status, in the recorded message boxes, and in
 * the last error, which flGetPacketError reports without being given a handle. Blocks handed back
 * belong to the test, which frees them.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "foundation/flfile.h"
#include "foundation/msg.h"
#include "tests/foundation/fltestdir.h"
#include "tests/support/msgrecorder.h"

namespace {
// Fields are the raw bytes of the value in the machine's own order, so on Windows i32(4) gives 04
// 00 00 00.
std::string i32(int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
std::string i16(int16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); }

struct FlPacket : testing::Test {
    FlTestDir tmp;
    HANDLE h = INVALID_HANDLE_VALUE;
    // Bytes the reader may still take. Some tests overwrite it, so that the section ends before or
    // after the file does.
    int32_t left = 0;
    void SetUp() override { msgInit(nullptr, "Zolt"); }
    void TearDown() override
    {
        // The file is closed here, before tmp is destroyed, because the scratch folder cannot be
        // removed while a file in it is open.
        flClose(h);
        msgInit(nullptr, nullptr);
    }
    // Opens a file of these bytes with the counter set to its size.
    void open(const std::string& bytes)
    {
        flClose(h);
        std::string p = tmp.write("p.bin", bytes);
        uint32_t size = 0;
        h = flOpenReadEx(p.c_str(), &size, false);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        left = static_cast<int32_t>(size);
    }
};
}  // namespace

TEST_F(FlPacket, CountedReadLowersTheCounterOnlyWhenEverythingArrived)
{
    open("abcdef");
    MsgRecorder rec;
    char buf[8] = {0};
    EXPECT_TRUE(flReadCounted(h, &left, buf, 4));
    EXPECT_EQ(left, 2);
    EXPECT_EQ(std::string(buf, 4), "abcd");
    EXPECT_FALSE(flReadCountedEx(h, &left, buf, 4, false));
    EXPECT_EQ(left, 2);
    EXPECT_EQ(rec.count(), 0u);
    // The refused read may have moved the file position, so it is set back to just after the four
    // good bytes.
    flSeek(h, 4);
    EXPECT_FALSE(flReadCounted(h, &left, buf, 4));
    EXPECT_EQ(left, 2);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "Unexpected end of file");
    EXPECT_EQ(rec.last().caption, "Zolt Error");
}

TEST_F(FlPacket, PacketsAreReadIntoBlocksOfTheirLength)
{
    // A length counts its own four bytes: 4 is a packet with nothing after the length, and 4 + 2 +
    // 4 = 10 covers length, type and text. The counter runs 20, 16, 6, 0.
    open(i32(4) + i32(10) + i16(7) + "abcd" + i32(6) + i16(3));
    LeakCheck leaks;
    MsgRecorder rec;
    GmHandle a = flReadPacket(h, &left);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(gmPrefixSize(a), 4);
    EXPECT_EQ(left, 16);
    GmHandle b = flReadPacket(h, &left);
    ASSERT_NE(b, nullptr);
    {
        GmLock<char> p(b);
        EXPECT_EQ(std::string(p.get(), 10), i32(10) + i16(7) + "abcd");
    }
    EXPECT_EQ(left, 6);
    // Starts nonzero, so the 0 expected below has to be stored by the call.
    int16_t status = 5;
    GmHandle c = flReadPacketErr(h, &left, true, &status);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(left, 0);
    int32_t pos = -1;
    flGetPacketError(&pos, &status);
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(rec.count(), 0u);
    gmFree(a);
    gmFree(b);
    gmFree(c);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(FlPacket, BadLengthsGiveNoBlockTheBoxAndLowerTheCounterBy4Only)
{
    // A good 6-byte packet first, so the bad one starts at 6.
    const int32_t lengths[] = {0, -5, 1, 2, 3, 17, 0x7FFFFFFF, INT32_MIN};
    // 0 to 3 are shorter than the length field itself, the negative values cannot be sizes, and 17
    // is one more than the 16 bytes the counter still allows.
    for (int32_t len : lengths) {
        SCOPED_TRACE(len);
        open(i32(6) + i16(1) + i32(len) + i16(9) + "0123456789");
        LeakCheck leaks;
        MsgRecorder rec;
        GmHandle first = flReadPacket(h, &left);
        ASSERT_NE(first, nullptr);
        gmFree(first);
        ASSERT_EQ(left, 16);
        int16_t status = 0;
        EXPECT_EQ(flReadPacketErr(h, &left, true, &status), nullptr);
        EXPECT_EQ(status, kFlPacketBad);
        // Only the length field is charged, 16 - 4 = 12, although the type was read as well for
        // the message.
        EXPECT_EQ(left, 12);
        ASSERT_EQ(rec.count(), 1u);
        EXPECT_EQ(rec.last().text, "Read packet error at position= 6, lLeft= 16, packet len read= " +
                                       std::to_string(len) + ", iType read= 9");
        EXPECT_EQ(rec.last().caption, "Zolt Error");
        int32_t pos = 0;
        flGetPacketError(&pos, &status);
        EXPECT_EQ(pos, 6);
        EXPECT_EQ(status, kFlPacketBad);
        EXPECT_EQ(leaks.delta(), 0);
    }
}

TEST_F(FlPacket, ALengthOfExactlyTheBytesLeftIsReadAndOneMoreIsRefused)
{
    open(i32(10) + i16(2) + "abcd");
    MsgRecorder rec;
    GmHandle p = flReadPacketEx(h, &left, false);
    ASSERT_NE(p, nullptr);
    gmFree(p);
    EXPECT_EQ(left, 0);

    open(i32(11) + i16(2) + "abcde");
    left = 10;  // a section that ends one byte before the packet would
    int16_t status = 0;
    EXPECT_EQ(flReadPacketErr(h, &left, false, &status), nullptr);
    EXPECT_EQ(status, kFlPacketBad);
    EXPECT_EQ(left, 6);
    EXPECT_EQ(rec.count(), 0u);
}

TEST_F(FlPacket, BadLengthWithAMissingTypeShowsTheEndOfFileTextFirst)
{
    open(i32(0));
    MsgRecorder rec;
    // The length read succeeds and takes the counter from 4 to 0. The type read then meets the end
    // of the file and shows its own box before the one for the packet.
    EXPECT_EQ(flReadPacket(h, &left), nullptr);
    ASSERT_EQ(rec.count(), 2u);
    EXPECT_EQ(rec.boxes()[0].text, "Unexpected end of file");
    EXPECT_EQ(rec.boxes()[1].text,
              "Read packet error at position= 0, lLeft= 6, packet len read= 0, iType read= 0");
    EXPECT_EQ(left, 0);
}

TEST_F(FlPacket, AFileEndingInsideABodyGivesReadError)
{
    open(i32(20) + i16(4) + "abc");
    left = 100;  // the counter allows it; the file does not
    LeakCheck leaks;
    MsgRecorder rec;
    int16_t status = 0;
    EXPECT_EQ(flReadPacketErr(h, &left, true, &status), nullptr);
    EXPECT_EQ(status, kFlPacketShort);
    // 100 - 4: the body did not arrive whole, so nothing is taken off for it.
    EXPECT_EQ(left, 96);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "Read error");
    EXPECT_EQ(rec.last().caption, "Zolt Error");
    int32_t pos = 0;
    flGetPacketError(&pos, &status);
    // The file holds 4 + 2 + 3 = 9 bytes and the body read ran to its end. For a bad length the
    // reported position is the start of the packet instead.
    EXPECT_EQ(pos, 9);
    EXPECT_EQ(status, kFlPacketShort);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(FlPacket, AShortLengthFieldIsStatusMinusOne)
{
    open("ab");
    MsgRecorder rec;
    int16_t status = 0;
    EXPECT_EQ(flReadPacketErr(h, &left, false, &status), nullptr);
    EXPECT_EQ(status, kFlPacketBad);
    EXPECT_EQ(left, 2);
    EXPECT_EQ(rec.count(), 0u);
    // The first try used up both bytes, so the second has to begin at the front to meet the same
    // short field.
    flSeekStart(h);
    EXPECT_EQ(flReadPacket(h, &left), nullptr);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "Unexpected end of file");
    int32_t pos = 0;
    flGetPacketError(&pos, &status);
    EXPECT_EQ(pos, 2);
    EXPECT_EQ(status, kFlPacketBad);
}

TEST_F(FlPacket, NoMemoryForTheBlockIsStatusMinusThree)
{
    // Length and body are both good here, which leaves the allocation as the one step that can
    // fail.
    open(i32(8) + "abcd");
    MsgRecorder rec;
    gmFailAfter(1);
    int16_t status = 0;
    EXPECT_EQ(flReadPacketErr(h, &left, true, &status), nullptr);
    gmFailAfter(0);
    EXPECT_EQ(status, kFlPacketNoMemory);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "Memory allocation failed");
}

TEST_F(FlPacket, WriteBlockWritesItsOwnLengthAndRefusesOneItCannotBack)
{
    std::string path = tmp.path("w.bin");
    HANDLE w = flCreate(path.c_str(), false);
    ASSERT_NE(w, INVALID_HANDLE_VALUE);
    GmHandle block = gmPrefixFromStr("xyz");
    int32_t length = gmPrefixSize(block);
    EXPECT_EQ(flWriteBlock(w, block), static_cast<uint32_t>(length));
    EXPECT_EQ(flWriteBlock(w, nullptr), 0u);
    // 4000 claims more than the block holds, and 2 is less than the length field itself. Neither
    // call adds a byte, so the file ends up holding the first write alone.
    gmPrefixSetSize(block, 4000);
    EXPECT_EQ(flWriteBlock(w, block), 0u);
    gmPrefixSetSize(block, 2);
    EXPECT_EQ(flWriteBlock(w, block), 0u);
    gmFree(block);
    flClose(w);
    std::string bytes = FlTestDir::read(path);
    ASSERT_EQ(bytes.size(), static_cast<size_t>(length));
    EXPECT_EQ(bytes.substr(0, 4), i32(length));
}

TEST_F(FlPacket, CopyBytesMovesPiecesAndStopsAtTheEnd)
{
    std::string data;
    for (int i = 0; i < 1300; ++i) data += static_cast<char>('a' + i % 26);
    open(data);
    std::string path = tmp.path("copy.bin");
    HANDLE w = flCreate(path.c_str(), false);
    EXPECT_EQ(flCopyBytes(w, h, 0), 0u);
    flSeek(h, 100);
    EXPECT_EQ(flCopyBytes(w, h, 1100), 1100u);
    // 1200 of the 1300 bytes lie behind the position by now, so the result is the 100 copied, not
    // the 500 asked for.
    EXPECT_EQ(flCopyBytes(w, h, 500), 100u);
    flClose(w);
    EXPECT_EQ(FlTestDir::read(path), data.substr(100));
}

TEST_F(FlPacket, PositioningByHandle)
{
    open("0123456789");
    EXPECT_TRUE(flSeekEnd(h));
    EXPECT_EQ(flTell(h), 10u);
    EXPECT_TRUE(flSeek(h, 3));
    char c = 0;
    EXPECT_EQ(flRead(h, &c, 1), 1u);
    EXPECT_EQ(c, '3');
    EXPECT_TRUE(flSeekStart(h));
    EXPECT_EQ(flTell(h), 0u);
    EXPECT_EQ(flRead(INVALID_HANDLE_VALUE, &c, 1), 0u);
    EXPECT_EQ(flWrite(h, "x", 1), 0u);  // opened for reading only
}
