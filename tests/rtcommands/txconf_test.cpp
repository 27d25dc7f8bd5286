// Text-merge and text-import configurations: new records, strings set and
// removed, files written byte for byte and read back, refused files and
// seeded damaged files.
#include <gtest/gtest.h>
#include <string>
#include "foundation/gm.h"
#include "rtcommands/itxconf.h"
#include "rtcommands/mtxconf.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

namespace {
// Both kinds of block begin with their own length in 4 bytes, counting those 4. That length, not
// the size of the allocation, decides how much is copied, so it has to be right before this is
// called.
Bytes confBytes(GmHandle h)
{
    GmLock<uint8_t> p(h);
    int32_t n = 0;
    memcpy(&n, p.get(), 4);
    return Bytes(p.get(), p.get() + n);
}
int16_t confGet16(const Bytes& b, size_t at)
{
    int16_t v;
    memcpy(&v, &b[at], 2);
    return v;
}
// The result of creating the folder is ignored because it may exist already. The tests share it
// and leave their files there, so each one writes the files it reads.
std::string tempDir()
{
    char temp[MAX_PATH] = "";
    GetTempPathA(sizeof temp, temp);
    const std::string d = std::string(temp) + "txconf\\";
    CreateDirectoryA(d.c_str(), nullptr);
    return d;
}
}  // namespace

TEST(TextMergeConf, NewConfigurationIsCourierNewTenPoints)
{
    GmHandle c = mtxNewConf();
    const Bytes b = confBytes(c);
    ASSERT_EQ(128u, b.size());
    EXPECT_EQ(128, get32(b, 0));
    // 200 is 10 points at 20 units each. The minus sign asks Windows for a character height
    // instead of a cell height.
    EXPECT_EQ(-200, get32(b, 20));   // 10 points in page units
    // The font record starts at 20 and its face name lies 28 bytes into it, as in a LOGFONTA.
    EXPECT_EQ("Courier New", std::string(reinterpret_cast<const char*>(&b[20 + 28])));
    EXPECT_EQ(1, get32(b, 90));
    for (size_t at : {4u, 8u, 12u, 16u, 98u, 100u, 104u, 120u, 124u})
        EXPECT_EQ(0, get32(b, at)) << at;
    gmFree(c);
}

TEST(TextMergeConf, StringsKeepLastSetOrderAndEmptyRemoves)
{
    GmHandle c = mtxNewConf();
    // The block may be a different one after a string is set, so the handle returned replaces the
    // one passed in.
    c = mtxSetText(c, kMtxFormFile, "letter.qz");
    c = mtxSetText(c, kMtxDataFile, "letters.txt");
    c = mtxSetText(c, kMtxFormFile, "memo.qz");   // moves to the end
    Bytes b = confBytes(c);
    // {8, 12, "letters.txt"} then {4, 8, "memo.qz"}: 18 + 14 bytes.
    ASSERT_EQ(160u, b.size());
    // The list starts at 120 with the tags present, here 4 and 8 together. The count follows at
    // 124 and the bytes used by the entries at 126, 18 + 14 = 32.
    EXPECT_EQ(12, get32(b, 120));
    EXPECT_EQ(2, confGet16(b, 124));
    EXPECT_EQ(32, confGet16(b, 126));
    EXPECT_EQ(8, get32(b, 128));
    // An entry is a 4-byte tag, a 2-byte length and the text. The length counts the terminating
    // zero, so 11 letters give 12 and the entry takes 6 + 12 = 18 bytes; the next one begins at
    // 128 + 18 = 146.
    EXPECT_EQ(12, confGet16(b, 132));
    EXPECT_EQ("letters.txt", std::string(reinterpret_cast<const char*>(&b[134])));
    EXPECT_EQ(4, get32(b, 146));
    EXPECT_EQ(8, confGet16(b, 150));
    EXPECT_EQ("memo.qz", std::string(reinterpret_cast<const char*>(&b[152])));
    std::string s;
    EXPECT_TRUE(mtxGetStr(c, kMtxFormFile, &s));
    EXPECT_EQ("memo.qz", s);
    EXPECT_FALSE(mtxGetStr(c, kMtxBreakText, &s));
    // s still held "memo.qz", so a string that is not set must empty the result as well as return
    // false.
    EXPECT_EQ("", s);
    c = mtxSetText(c, kMtxDataFile, "");
    b = confBytes(c);
    // Removing the data file takes its whole entry out: 160 - 18 = 142. The form file's entry
    // moves up, and tags, count and size follow.
    ASSERT_EQ(142u, b.size());
    EXPECT_EQ(4, get32(b, 120));
    EXPECT_EQ(1, confGet16(b, 124));
    EXPECT_EQ(14, confGet16(b, 126));
    EXPECT_FALSE(mtxGetStr(c, kMtxDataFile, &s));
    gmFree(c);
}

TEST(TextMergeConf, FileIsHeaderThenBlockAndReadsBack)
{
    MsgRecorder boxes;
    const std::string path = tempDir() + "letters.mcf";
    GmHandle c = mtxNewConf();
    c = mtxSetText(c, kMtxFormFile, "letter.qz");
    c = mtxSetText(c, kMtxBreakText, "----");
    {
        GmLock<MtxConf> p(c);
        p->left = 1440;
        p->separatorTest = 77;   // never written, never read
        p->breakOption = kMtxBreakLineMatch;
    }
    ASSERT_EQ(1, mtxWriteConf(path.c_str(), c));
    const Bytes f = fileBytes(path);
    // A header of 40 bytes, the fixed block of 128, then the entries: "letter.qz" takes 6 + 10 =
    // 16 and "----" takes 6 + 5 = 11.
    ASSERT_EQ(40u + 128 + 16 + 11, f.size());
    EXPECT_EQ("Quvane", std::string(reinterpret_cast<const char*>(&f[0])));
    EXPECT_EQ("1.0", std::string(reinterpret_cast<const char*>(&f[8])));
    EXPECT_EQ("mtxconf", std::string(reinterpret_cast<const char*>(&f[16])));
    EXPECT_EQ(0, get32(f, 32));
    // The block's own length leads it in the file as well: 128 + 16 + 11 = 155, without the
    // header.
    EXPECT_EQ(155, get32(f, 40));
    // File offsets are block offsets plus 40, so this is block offset 100. It is 0 although the
    // record in memory held 77.
    EXPECT_EQ(0, get32(f, 140));   // the separator test
    EXPECT_EQ(1, confGet16(f, 138));
    GmHandle back = mtxReadConf(nullptr, path.c_str());
    ASSERT_NE(nullptr, back);
    Bytes expected(f.begin() + 40, f.end());
    // The whole block can be compared because the value at 100 is 0 in the file and in the block
    // read back.
    EXPECT_EQ(hexOf(expected), hexOf(confBytes(back)));
    // A value at 100 in the file is cleared on reading.
    Bytes g = f;
    put32(g, 140, 0x401000);
    putFile(path, g);
    GmHandle cleared = mtxReadConf(nullptr, path.c_str());
    ASSERT_NE(nullptr, cleared);
    EXPECT_EQ(0, get32(confBytes(cleared), 100));
    EXPECT_EQ(0u, boxes.count());
    gmFree(c);
    gmFree(back);
    gmFree(cleared);
}

TEST(TextMergeConf, RefusedFilesSayWhichFile)
{
    MsgRecorder boxes;
    const std::string dir = tempDir();
    GmHandle c = itxNewConf();
    ASSERT_EQ(1, itxWriteConfFile((dir + "people.icf").c_str(), c));
    gmFree(c);
    putFile(dir + "empty.mcf", Bytes());
    Bytes shortBlock = fileBytes(dir + "people.icf");
    shortBlock.resize(60);
    putFile(dir + "short.mcf", shortBlock);
    // Four refusals: a configuration of the other kind, a file of no bytes, one cut to 60 bytes,
    // and a file that does not exist.
    for (const char* name : {"people.icf", "empty.mcf", "short.mcf", "gone.mcf"}) {
        SCOPED_TRACE(name);
        boxes.clear();
        const std::string path = dir + name;
        EXPECT_EQ(nullptr, mtxReadConf(nullptr, path.c_str()));
        ASSERT_GE(boxes.count(), 1u);
        // Only the last box is compared, since a failure may show others before it.
        EXPECT_EQ("Failed reading the configuration file:\r\n " + path, boxes.last().text);
    }
}

TEST(TextMergeConf, FailedWriteKeepsTheOldFile)
{
    MsgRecorder boxes;
    const std::string path = tempDir() + "kept.mcf";
    GmHandle c = mtxNewConf();
    ASSERT_EQ(1, mtxWriteConf(path.c_str(), c));
    const Bytes before = fileBytes(path);
    // Changed after the first write, so that a replaced file would differ from the bytes kept in
    // before.
    c = mtxSetText(c, kMtxFormFile, "other.qz");
    // Held open without sharing, the file cannot be replaced.
    HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    EXPECT_EQ(0, mtxWriteConf(path.c_str(), c));
    // Has to come before the file is read again, because the handle shares nothing and would keep
    // fileBytes from opening it too.
    CloseHandle(held);
    EXPECT_EQ(hexOf(before), hexOf(fileBytes(path)));
    // A path whose folder does not exist fails with 0 as well.
    EXPECT_EQ(0, mtxWriteConf((tempDir() + "no such folder\\x.mcf").c_str(), c));
    gmFree(c);
}

TEST(TextMergeConf, ErrorTextsOfTheBatchCodes)
{
    const struct {
        int16_t code;
        const char* text;
    } cases[] = {
        {-1, ""}, {-2, "Load configuration file failed"}, {-3, "Unrecognized command"},
        {-4, "Data file not found"}, {-5, "Form file name not defined in the configuration file"},
        {-6, "Data file name not defined in the configuration file"}, {-7, "Load form failed"},
        {-8, "Memory allocation failed"}, {-9, "Command not processed"}, {0, ""}, {-10, ""},
    };
    for (const auto& c : cases) {
        // Filled beforehand, so codes without a text, such as 0 and -10, must be seen to write an
        // empty string.
        char buffer[80] = "x";
        mtxErrorText(c.code, buffer);
        EXPECT_EQ(c.text, std::string(buffer)) << c.code;
        // Of the codes listed, only the memory failure counts as fatal.
        EXPECT_EQ(c.code == -8, mtxIsFatal(c.code));
    }
}

TEST(TextImportConf, NewIsFortySixBytesAndFileIsItxconf)
{
    MsgRecorder boxes;
    GmHandle c = itxNewConf();
    // 46 is 2E in hexadecimal, stored low byte first. The 84 zeros are the other 42 bytes, so a
    // new block holds nothing but its length.
    EXPECT_EQ("2E000000" + std::string(84, '0'), hexOf(confBytes(c)));
    c = itxSetText(c, kItxStartText, "RECORD");
    c = itxSetText(c, kItxMapperFile, "people.map");
    {
        GmLock<ItxConf> p(c);
        p->startTest = kItxTestLineMatch;
        p->startOption = 1;
        p->endTest = kItxTestBlank;
        p->endOption = 3;
    }
    const std::string path = tempDir() + "people.icf";
    ASSERT_EQ(1, itxWriteConfFile(path.c_str(), c));
    const Bytes f = fileBytes(path);
    // "RECORD" takes 6 + 7 = 13 bytes and "people.map" 6 + 11 = 17, the same entry layout as in
    // the text-merge block. With the fixed 46 that makes the 76 checked below.
    ASSERT_EQ(40u + 46 + 13 + 17, f.size());
    EXPECT_EQ("itxconf", std::string(reinterpret_cast<const char*>(&f[16])));
    EXPECT_EQ("1.0", std::string(reinterpret_cast<const char*>(&f[8])));
    EXPECT_EQ(76, get32(f, 40));
    EXPECT_EQ(2, get32(f, 46));
    EXPECT_EQ(3, get32(f, 58));
    // File offset 78 is block offset 38, where the tags present are kept, 8 bytes before the first
    // entry just as at 120 in the other block. Two strings are set, with tags 1 and 4, giving 5.
    EXPECT_EQ(5, get32(f, 78));
    GmHandle back = itxReadConf(nullptr, path.c_str());
    ASSERT_NE(nullptr, back);
    EXPECT_EQ(hexOf(confBytes(c)), hexOf(confBytes(back)));
    std::string s;
    EXPECT_TRUE(itxGetStr(back, kItxMapperFile, &s));
    EXPECT_EQ("people.map", s);
    // A text-merge file is not a text-import file.
    GmHandle m = mtxNewConf();
    ASSERT_EQ(1, mtxWriteConf((tempDir() + "m.mcf").c_str(), m));
    EXPECT_EQ(nullptr, itxReadConf(nullptr, (tempDir() + "m.mcf").c_str()));
    // Reading back the sound file above must have shown no box, so the one counted here belongs to
    // this refusal.
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ("Failed reading the configuration file:\r\n " + tempDir() + "m.mcf", boxes.last().text);
    gmFree(m);
    gmFree(c);
    gmFree(back);
}

TEST(TextConfFuzz, SeededDamagedFilesAreTakenSoundOrRefused)
{
    MsgRecorder boxes;
    const std::string dir = tempDir();
    GmHandle m = mtxNewConf();
    m = mtxSetText(m, kMtxFormFile, "letter.qz");
    m = mtxSetText(m, kMtxDataFile, "letters.txt");
    m = mtxSetText(m, kMtxBreakText, "----");
    ASSERT_EQ(1, mtxWriteConf((dir + "f.mcf").c_str(), m));
    GmHandle i = itxNewConf();
    i = itxSetText(i, kItxStartText, "RECORD");
    i = itxSetText(i, kItxEndText, "END");
    ASSERT_EQ(1, itxWriteConfFile((dir + "f.icf").c_str(), i));
    gmFree(m);
    gmFree(i);
    for (int kind = 0; kind < 2; ++kind) {
        const std::string sound = dir + (kind ? "f.icf" : "f.mcf");
        const Bytes good = fileBytes(sound);
        const std::string damaged = dir + (kind ? "~d.icf" : "~d.mcf");
        // Fixed seeds give the same damage on every run, so a failing round can be repeated.
        Rng rng(kind ? 9127 : 5203);
        int taken = 0, refused = 0;
        for (int round = 0; round < 300; ++round) {
            Bytes b = good;
            const int hits = 1 + static_cast<int>(rng.below(3));
            for (int h = 0; h < hits; ++h) {
                // Mostly the block: its lengths and the string list.
                const size_t at = 40 + rng.below(static_cast<uint32_t>(b.size() - 40));
                const int32_t values[] = {0, -1, 0x7FFFFFFF, static_cast<int32_t>(b.size()), 6, 1};
                damagePlain(b, at, values[rng.below(6)], rng.below(4), rng);
            }
            // About one file in six is cut short as well, possibly inside the header or down to
            // nothing.
            if (rng.below(6) == 0) b.resize(rng.below(static_cast<uint32_t>(b.size())));
            putFile(damaged, b);
            boxes.clear();
            GmHandle c = kind ? itxReadConf(nullptr, damaged.c_str()) : mtxReadConf(nullptr, damaged.c_str());
            if (!c) {
                ++refused;
                // A refusal must never be silent: the boxes were cleared for this round, so the
                // message has to come from this read.
                ASSERT_GE(boxes.count(), 1u) << round;
                EXPECT_EQ("Failed reading the configuration file:\r\n " + damaged, boxes.last().text);
                continue;
            }
            ++taken;
            // A taken block is sound: every string reads and setting one works.
            std::string s;
            // The results are ignored, since damage may have removed or changed a string; what
            // counts is that looking up any tag gets through the list.
            for (uint32_t tag : {1u, 2u, 4u, 8u})
                kind ? itxGetStr(c, tag, &s) : mtxGetStr(c, tag, &s);
            // Setting a string makes the list be rebuilt from whatever was read, which goes wrong
            // if a damaged length or count was let through.
            c = kind ? itxSetText(c, 4, "x") : mtxSetText(c, 4, "x");
            EXPECT_TRUE(kind ? itxGetStr(c, 4, &s) : mtxGetStr(c, 4, &s));
            EXPECT_EQ("x", s);
            gmFree(c);
        }
        // Keeps the test meaningful: if nearly all of the 300 files were refused, or nearly all
        // taken, one of the two branches above would hardly be tried.
        EXPECT_GT(taken, 10) << kind;
        EXPECT_GT(refused, 100) << kind;
    }
}
