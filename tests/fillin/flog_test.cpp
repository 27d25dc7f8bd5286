// The form log: its block and tags, its file with the common header, the
// messages of damaged files, and a fixed sequence of damaged logs that each
// give their message or nothing and never a crash.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include "fillin/flog.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

namespace {
// Log blocks are built in memory, written to a file in the temporary folder, and read back whole
// or after their bytes were changed. A file is a 40-byte header, the block, then an optional
// second block, so a field of the block is found at 40 plus its offset. MsgRecorder collects the
// boxes that reading and writing raise, and LeakCheck shows that the handles made on the way are
// freed again.
std::string tempFile(const char* name)
{
    char dir[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    return std::string(dir) + name;
}

// Copies as many bytes as the length word at offset 0 says. That word is not compared with the
// allocation, so h must be a non-null block with a valid length.
Bytes bytesOfBlock(GmHandle h)
{
    GmLock<unsigned char> p(h);
    int32_t n = 0;
    memcpy(&n, p.get(), 4);
    return Bytes(p.get(), p.get() + n);
}

// A log block with a title and a counter, as a form keeps it.
GmHandle sampleBlock()
{
    // flogSetText hands back the block to go on with, so its result replaces b each time. The size
    // ends at 96: a head of 68, then 6 + 6 for "ab.qz" and 6 + 10 for "order.xdb", closing zeros
    // included.
    GmHandle b = flogNew(nullptr);
    b = flogSetText(b, "ab.qz", kFlogTagTitle);
    b = flogSetText(b, "order.xdb", kFlogTagDefaultDb);
    flogSetCounter(b, 99, 1);
    return b;
}
}  // namespace

TEST(FormLog, BlockHeadTagsAndLengths)
{
    LeakCheck leaks;
    GmHandle b = flogNew(nullptr);
    ASSERT_TRUE(flogHeadOk(b));
    Bytes head = bytesOfBlock(b);
    ASSERT_EQ(68u, head.size());
    // The 16-bit words are stored low byte first: 311 is 0x0137, so bytes 4 and 5 hold 0x37 and
    // 0x01.
    EXPECT_EQ(311, head[4] | head[5] << 8);
    EXPECT_EQ(10, head[6] | head[7] << 8);
    // A title of 5 characters: 68 + 6 + 6.
    b = flogSetText(b, "ab.qz", kFlogTagTitle);
    EXPECT_EQ(80, get32(bytesOfBlock(b), 0));
    EXPECT_EQ(16, get32(bytesOfBlock(b), kFlogMaskAt));
    EXPECT_TRUE(flogCheck(b));
    EXPECT_TRUE(flogTitleMatches(b, "AB.QZ"));
    EXPECT_FALSE(flogTitleMatches(b, "other.qz"));
    // An empty text removes the tag and its mask bit.
    b = flogSetText(b, "", kFlogTagTitle);
    EXPECT_EQ(68, get32(bytesOfBlock(b), 0));
    EXPECT_EQ(0, get32(bytesOfBlock(b), kFlogMaskAt));
    EXPECT_TRUE(flogTitleMatches(b, "anything"));
    // The counter is set once; advancing adds the step.
    flogSetCounter(b, 99, 1);
    // This second call must change neither count nor step: the count stays 99 and advancing gives
    // 100, not 104.
    flogSetCounter(b, 5, 5);
    EXPECT_EQ(99, flogGetCount(b));
    flogAdvanceCounter(b);
    EXPECT_EQ(100, flogGetCount(b));
    EXPECT_TRUE(flogShowsBase(b));
    flogSetPrint(b, 1);
    EXPECT_FALSE(flogShowsBase(b));
    EXPECT_TRUE(flogShowsBase(nullptr));
    flogFree(b);
    EXPECT_EQ(0, leaks.delta());
}

TEST(FormLog, FileHeaderSecondBlockAndHandleField)
{
    LeakCheck leaks;
    MsgRecorder boxes;
    const std::string path = tempFile("i64log.xlg");
    DeleteFileA(path.c_str());
    GmHandle b = sampleBlock();
    GmHandle second = gmReAlloc(nullptr, 12);
    {
        GmLock<unsigned char> s(second);
        const int32_t n = 12;
        memcpy(s.get(), &n, 4);
        memcpy(s.get() + 4, "strings!", 8);
    }
    // From here the log block owns second. The test never frees it itself, yet expects a leak
    // delta of 0.
    flogSetSecond(b, second);
    ASSERT_TRUE(fisWriteLog(nullptr, path.c_str(), b));
    Bytes file = fileBytes(path);
    // Header, the block of 68 + 12 + 16 bytes, the second block.
    ASSERT_EQ(40u + 96u + 12u, file.size());
    EXPECT_EQ(0, memcmp(&file[16], "KZFORMLOG", 9));
    EXPECT_EQ(0, memcmp(&file[8], "1.0", 3));
    // Flags with the second block; the handle field written as 0.
    EXPECT_EQ(static_cast<int32_t>(0xF0000000u), get32(file, 40 + kFlogFlagsAt));
    // A memory handle means nothing once written to a file. With 0 here, the second block read
    // back below can only come from the 12 bytes after the first.
    EXPECT_EQ(0, get32(file, 40 + kFlogSecondAt));
    GmHandle read = nullptr;
    ASSERT_TRUE(fisReadLog(nullptr, path.c_str(), &read));
    EXPECT_EQ(99, flogGetCount(read));
    char name[64];
    EXPECT_TRUE(flogGetText(read, kFlogTagDefaultDb, name, sizeof name));
    EXPECT_STREQ("order.xdb", name);
    ASSERT_NE(nullptr, flogGetSecond(read));
    EXPECT_EQ(12u, bytesOfBlock(flogGetSecond(read)).size());
    flogFree(read);
    // Written again without the second block: the bits are cleared.
    flogSetSecond(b, nullptr);
    ASSERT_TRUE(fisWriteLog(nullptr, path.c_str(), b));
    EXPECT_EQ(0, get32(fileBytes(path), 40 + kFlogFlagsAt));
    flogFree(b);
    EXPECT_EQ(0u, boxes.count());
    DeleteFileA(path.c_str());
    EXPECT_EQ(0, leaks.delta());
}

TEST(FormLog, DamagedFilesGiveTheirMessages)
{
    MsgRecorder boxes;
    const std::string path = tempFile("i64bad.xlg");
    GmHandle b = sampleBlock();
    ASSERT_TRUE(fisWriteLog(nullptr, path.c_str(), b));
    const Bytes good = fileBytes(path);
    struct Case {
        const char* name;
        void (*damage)(Bytes&);
        const char* message;   // empty: none
    };
    // Each case breaks one thing. A length of 5000 exceeds the 96 bytes after the header. A length
    // of 70 matches the shortened file, but leaves only 2 bytes after the 68-byte head, too few
    // for the tags. A count of 9 claims more than the two tags present. The empty file fails
    // without a message.
    const Case cases[] = {
        {"wrong header", [](Bytes& f) { memcpy(&f[16], "KZOTHER\0\0", 9); }, "Failed in reading the log file:\r\n %s"},
        {"length beyond the file", [](Bytes& f) { put32(f, 40, 5000); }, "Log file error.  Corrected by the program."},
        {"length short of the tags", [](Bytes& f) { put32(f, 40, 70); f.resize(40 + 70); },
         "Log file error.  Corrected by the program."},
        {"tag count too high", [](Bytes& f) { put16(f, 40 + kFlogCountAt, 9); },
         "Log file error.  Corrected by the program."},
        {"empty file", [](Bytes& f) { f.clear(); }, ""},
    };
    for (const Case& c : cases) {
        Bytes f = good;
        c.damage(f);
        putFile(path, f);
        boxes.clear();
        GmHandle read = nullptr;
        EXPECT_FALSE(fisReadLog(nullptr, path.c_str(), &read)) << c.name;
        EXPECT_EQ(nullptr, read) << c.name;
        std::string want = c.message;
        // Only the header message carries the path; the others have no "%s" and are compared as
        // they stand.
        const size_t at = want.find("%s");
        if (at != std::string::npos) want.replace(at, 2, path);
        if (want.empty()) EXPECT_EQ(0u, boxes.count()) << c.name;
        else {
            ASSERT_EQ(1u, boxes.count()) << c.name;
            EXPECT_EQ(want, boxes.last().text) << c.name;
        }
    }
    // A file of another kind is overwritten only when the user agrees.
    const Bytes other = {'h', 'e', 'l', 'l', 'o'};
    // Cancel comes first and must leave the 5 bytes untouched with the write reported as failed.
    // OK replaces them with a full log, the same size as the good file.
    for (int answer : {IDCANCEL, IDOK}) {
        putFile(path, other);
        boxes.clear();
        boxes.answer(answer);
        EXPECT_EQ(answer == IDOK, fisWriteLog(nullptr, path.c_str(), b));
        ASSERT_EQ(1u, boxes.count());
        EXPECT_EQ("i64bad.xlg is not a log file.  Select OK to overwrite", boxes.last().text);
        EXPECT_EQ(answer == IDOK ? good.size() : other.size(), fileBytes(path).size());
    }
    flogFree(b);
    DeleteFileA(path.c_str());
}

TEST(FormLogFuzz, DamagedLogsGiveAMessageOrABlockThatChecks)
{
    LeakCheck leaks;
    MsgRecorder boxes;
    const std::string path = tempFile("i64fuzz.xlg");
    GmHandle b = sampleBlock();
    GmHandle second = gmReAlloc(nullptr, 8);
    {
        GmLock<unsigned char> s(second);
        const int32_t n = 8;
        memcpy(s.get(), &n, 4);
    }
    flogSetSecond(b, second);
    ASSERT_TRUE(fisWriteLog(nullptr, path.c_str(), b));
    flogFree(b);
    const Bytes good = fileBytes(path);
    // Several values sit at limits of the format: 67 and 68 lie around the head size, and 80 is a
    // block with just the title. The largest 32-bit value would overflow if an offset were added
    // to it.
    static const int32_t kValues[] = {0, 1, 6, 67, 68, 80, 311, 0x7FFF, -1, 0x7FFFFFFF};
    // The fixed seed repeats the same damage in every run, so the round number in a failure
    // message leads back to its case.
    Rng rng(6401);
    for (int i = 0; i < 400; ++i) {
        Bytes f = good;
        const int n = 1 + static_cast<int>(rng.below(3));
        // A cut in an earlier step can leave no bytes, and then there is no position left to pick.
        for (int j = 0; j < n && !f.empty(); ++j) {
            const size_t at = rng.below(static_cast<uint32_t>(f.size()));
            if (!damagePlain(f, at, kValues[rng.below(sizeof kValues / sizeof kValues[0])], rng.below(5), rng))
                f.resize(rng.below(static_cast<uint32_t>(f.size())));
        }
        putFile(path, f);
        boxes.clear();
        GmHandle read = nullptr;
        const bool ok = fisReadLog(nullptr, path.c_str(), &read);
        // Random damage may happen to leave a valid log, so no outcome is fixed per round. An
        // accepted block must pass flogCheck without a message; a rejected one must leave read
        // null with at most one box.
        if (ok) {
            EXPECT_TRUE(flogCheck(read)) << i << " " << hexOf(f);
            EXPECT_EQ(0u, boxes.count()) << i;
        } else {
            EXPECT_EQ(nullptr, read) << i;
            EXPECT_LE(boxes.count(), 1u) << i;
        }
        flogFree(read);
    }
    DeleteFileA(path.c_str());
    EXPECT_EQ(0, leaks.delta());
}
