// The upgrade of old layouts and the scrambled bodies of protected forms.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "model/qzfobj.h"
#include "model/objtree.h"
#include "foundation/flfile.h"
#include "foundation/scr.h"
#include "tests/foundation/fltestdir.h"
#include "tests/model/objtest_util.h"
#include "tests/support/msgrecorder.h"

namespace {
// memcpy is used because record fields need not be aligned: the 32-bit field at type data +66, for
// example, lies at 138 in the block, which is not a multiple of 4.
void poke16(uint8_t* p, int v) { int16_t w = static_cast<int16_t>(v); memcpy(p, &w, 2); }
void poke32(uint8_t* p, int32_t v) { memcpy(p, &v, 4); }
int16_t peek16(const uint8_t* p) { int16_t v; memcpy(&v, p, 2); return v; }
int32_t peek32(const uint8_t* p) { int32_t v; memcpy(&v, p, 4); return v; }

// A file record in a block, unnamed, with zeroed type data.
GmHandle fileBlock(int16_t type, int32_t dataBytes)
{
    // 72 bytes of record header come before the type data. The block starts with its own total
    // length, so 140 data bytes give 212 in the first four bytes; the type word is at 4 and the
    // name length at 7 stays zero.
    GmHandle h = gmNewCounted(72 + dataBytes);
    GmLock<uint8_t> p(h);
    poke16(p.get() + 4, type);
    p.get()[6] = 1;
    return h;
}

std::string bytes(GmHandle h)
{
    GmLock<char> p(h);
    return std::string(p.get(), gmSize(h));
}
}  // namespace

TEST(QzfUpgrade, EntryFieldsBecomeTheFieldTheirFlagsName)
{
    // The flags word at type data +84 picks the new type: 0x4 gives 124 and wins over 0x800, so
    // 0x804 is 124 too; 0x800 or 0x40 gives 42; with neither, the type stays. Separately, a first
    // word of 0 is set to 1, the fill kind goes from 4 to 1 and the word at +4 from 7 to -1; with
    // a first word of 1 those two are kept.
    const struct {
        int16_t type;
        int32_t flags;
        int16_t first;     // the word at type data +0
        int16_t expect;
        int fill;          // fill kind after; the record starts with 4
        int16_t word4;     // type data +4 after; starts at 7
    } cases[] = {
        {41, 0x4, 1, 124, 4, 7},     {41, 0x800, 1, 42, 4, 7}, {41, 0x804, 1, 124, 4, 7},
        {41, 0x40, 1, 42, 4, 7},     {41, 0x1, 1, 41, 4, 7},   {41, 0x0, 0, 41, 1, -1},
        {51, 0x0, 1, 51, 4, 7},      {51, 0x4, 0, 124, 1, -1}, {51, 0x800, 1, 42, 4, 7},
    };
    LeakCheck leaks;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " flags " + std::to_string(c.flags));
        GmHandle h = fileBlock(c.type, 128);
        {
            GmLock<uint8_t> p(h);
            p.get()[30] = 4;
            poke16(p.get() + 72, c.first);
            poke16(p.get() + 72 + 4, 7);
            poke32(p.get() + 72 + 84, c.flags);
        }
        ASSERT_EQ(qzfUpgradeRec(h), h);
        {
            GmLock<uint8_t> p(h);
            EXPECT_EQ(peek16(p.get() + 4), c.expect);
            EXPECT_EQ(p.get()[30], c.fill);
            EXPECT_EQ(peek16(p.get() + 72), 1);
            EXPECT_EQ(peek16(p.get() + 72 + 4), c.word4);
            // This depends on the type before the upgrade: a 51 that turns into 124 or 42 still
            // gets 537.
            EXPECT_EQ(peek32(p.get() + 72 + 66), c.type == 51 ? 537 : 0);
        }
        gmFree(h);
    }
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(QzfUpgrade, OldCompositeBecomesCompositeInPlace)
{
    GmHandle h = fileBlock(85, 64);
    {
        GmLock<uint8_t> p(h);
        // A pattern other than zero makes each cleared byte visible: bytes 48 to 51 and 56 to 57
        // become zero, and the other 58 must come through unchanged.
        memset(p.get() + 72, 0xAB, 64);
    }
    ASSERT_EQ(qzfUpgradeRec(h), h);
    {
        GmLock<uint8_t> p(h);
        EXPECT_EQ(peek16(p.get() + 4), 500);
        const uint8_t* d = p.get() + 72;
        for (int i = 0; i < 64; ++i) {
            bool cleared = (i >= 48 && i < 52) || i == 56 || i == 57;
            EXPECT_EQ(d[i], cleared ? 0 : 0xAB) << i;
        }
    }
    gmFree(h);
}

TEST(QzfUpgrade, TablesOfTheOldestFormatsAreRefused)
{
    // The format byte at type data +50 counts for type 45 only, where 2 is the lowest accepted;
    // type 54 is kept even with 0.
    const struct { int16_t type; uint8_t format; bool kept; } cases[] = {
        {45, 0, false}, {45, 1, false}, {45, 2, true}, {45, 3, true}, {54, 0, true}, {54, 1, true},
    };
    LeakCheck leaks;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " format " + std::to_string(c.format));
        MsgRecorder boxes;
        GmHandle h = fileBlock(c.type, 112);
        {
            GmLock<uint8_t> p(h);
            p.get()[72 + 50] = c.format;
        }
        std::string before = bytes(h);
        // The upgrade takes over the handle. When it answers null the record is already gone, so
        // only the kept branch frees it; freeing in both would release it twice.
        GmHandle out = qzfUpgradeRec(h);
        if (c.kept) {
            ASSERT_EQ(out, h);
            EXPECT_EQ(bytes(h), before);
            EXPECT_EQ(boxes.count(), 0u);
            gmFree(h);
        } else {
            EXPECT_EQ(out, nullptr);
            ASSERT_EQ(boxes.count(), 1u);
            EXPECT_EQ(boxes.last().text, "Table data format too old, not supported.");
        }
    }
    EXPECT_EQ(leaks.delta(), 0) << "a refused record is freed";
}

TEST(QzfUpgrade, OnlyKnownTypesAreKept)
{
    const int known[] = {2, 4, 9, 15, 17, 19, 26, 31, 35, 36, 39, 40, 42, 43, 44, 52, 54, 55, 57, 61,
                         65, 78, 82, 84, 88, 90, 96, 116, 124, 134, 138, 140, 142, 146, 199, 210, 293,
                         297, 303, 402, 411, 412, 414, 491, 492, 500, 800, 803, 1000, 1001, 1006};
    // The last entry is type 40, which is known, with the scramble bit still set. It is refused,
    // so a record has to be unscrambled before it is upgraded.
    const int unknown[] = {0, 1, 3, 16, 20, 25, 37, 83, 91, 141, 211, 300, 553, 1002, 0x8000 | 40};
    LeakCheck leaks;
    MsgRecorder boxes;
    for (int t : known) {
        GmHandle h = fileBlock(static_cast<int16_t>(t), 140);
        std::string before = bytes(h);
        ASSERT_EQ(qzfUpgradeRec(h), h) << t;
        EXPECT_EQ(bytes(h), before) << t;
        gmFree(h);
    }
    // The new block can be passed on without keeping its handle, because a refused record is freed
    // by the upgrade; the leak check at the end confirms it.
    for (int t : unknown) EXPECT_EQ(qzfUpgradeRec(fileBlock(static_cast<int16_t>(t), 140)), nullptr) << t;
    EXPECT_EQ(boxes.count(), 0u) << "the reader reports dropped records";
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(QzfUpgrade, DamagedRecordsAreDropped)
{
    LeakCheck leaks;
    // The flags word would take type data bytes 84 to 87, but there are only 60, so the upgrade
    // must look at the length before reading it.
    GmHandle shortEntry = fileBlock(41, 60);   // the flags word lies beyond it
    EXPECT_EQ(qzfUpgradeRec(shortEntry), nullptr);
    GmHandle longName = fileBlock(7, 40);
    {
        GmLock<uint8_t> p(longName);
        p.get()[7] = 40;
    }
    EXPECT_EQ(qzfUpgradeRec(longName), nullptr);
    GmHandle overlong = fileBlock(7, 10);
    {
        GmLock<uint8_t> p(overlong);
        // The length prefix now says 4000 while the block holds 72 + 10 = 82 bytes; trusting the
        // prefix would mean reading beyond the block.
        poke32(p.get(), 4000);
    }
    EXPECT_EQ(qzfUpgradeRec(overlong), nullptr);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(QzfScramble, ScrambledTypes)
{
    // Sweeps negative numbers and the gaps between types as well, so a type added to the scrambled
    // set by mistake shows up here.
    for (int t = -30; t < 1100; ++t) {
        bool expect = t == 39 || t == 40 || t == 41 || t == 43 || t == 44 || t == 45 || t == 51 ||
                      t == 54 || t == 58 || t == 90;
        EXPECT_EQ(qzfIsScrambledType(static_cast<int16_t>(t)), expect) << t;
    }
}

TEST(QzfScramble, ScramblingKeepsLengthAndTypeReadableAndUndoes)
{
    char key[kScrMaxKey + 1];
    const int k = scrGetBodyKey(key);
    GmHandle h = fileBlock(41, 140);
    {
        GmLock<uint8_t> p(h);
        for (int i = 6; i < 212; ++i) p.get()[i] = static_cast<uint8_t>(i);
    }
    const std::string plain = bytes(h);
    qzfScrambleRec(h);
    {
        GmLock<uint8_t> p(h);
        EXPECT_EQ(peek32(p.get()), 212);
        // The top bit of the type word records that the body is scrambled. Length and type stay
        // readable, so a reader can step over the record and see that it needs unscrambling.
        EXPECT_EQ(static_cast<uint16_t>(peek16(p.get() + 4)), 0x8000 | 41);
        // Each byte from 6 on is XORed with the complement of a key character, and the key starts
        // over after k bytes: byte 6 uses key[0], byte 6 + k uses key[0] again. XOR undoes itself,
        // so the same step restores the body.
        for (int i = 6; i < 212; ++i)
            ASSERT_EQ(p.get()[i], static_cast<uint8_t>(i ^ ~static_cast<uint8_t>(key[(i - 6) % k]))) << i;
    }
    // Without the test of the bit, this second pass would turn the body back into plain text while
    // the type word still called it scrambled.
    qzfScrambleRec(h);   // already scrambled: left alone
    qzfUnscrambleRec(h);
    EXPECT_EQ(bytes(h), plain);
    qzfUnscrambleRec(h);   // plain: left alone
    EXPECT_EQ(bytes(h), plain);

    // The bit on a type that is never scrambled stays, and the upgrade drops it.
    GmHandle rect = fileBlock(static_cast<int16_t>(0x8000 | 7), 20);
    const std::string marked = bytes(rect);
    qzfUnscrambleRec(rect);
    EXPECT_EQ(bytes(rect), marked);
    EXPECT_EQ(qzfUpgradeRec(rect), nullptr);
    gmFree(h);
}

namespace {
// Every packet of the file, in order.
std::vector<std::string> packets(const std::string& file)
{
    std::vector<std::string> out;
    size_t at = 0;
    while (at + 4 <= file.size()) {
        int32_t n = peek32(reinterpret_cast<const uint8_t*>(file.data() + at));
        // The length counts its own four bytes, so anything below 4 is invalid, and 0 would keep
        // the loop in place for ever. A packet reaching past the end of the file ends the list
        // too.
        if (n < 4 || at + n > file.size()) break;
        out.push_back(file.substr(at, n));
        at += n;
    }
    return out;
}

GmHandle textObj(const char* name)
{
    // The text length is set before the name: naming sizes the record by
    // its type, which counts the text.
    GmHandle h = newObj(kObtText, 130 + 5);
    {
        GmLock<uint8_t> p(h);
        uint8_t* d = p.get() + kObHeaderSize;
        // The count at +92 includes the NUL, so "Text" is 5; the characters start at +130, which
        // is why the record is made with 130 + 5 bytes.
        poke32(d + 92, 5);
        memcpy(d + 130, "Text", 5);
    }
    obSetName(h, const_cast<char*>(name));
    return h;
}
}  // namespace

TEST(QzfScramble, ProtectedListIsWrittenScrambledAndReadsBack)
{
    LeakCheck leaks;
    MsgRecorder boxes;
    // A text with extra data, then a group (a list field and a rectangle as
    // members) with an attached text.
    GmHandle text = textObj("Title");
    obSetExtra(text, gmPrefixFromStr("extra"));
    GmHandle list = newObj(kObtListField, 100);
    GmHandle rect = newObj(kObtRectangle, 8);
    GmHandle group = obMakeGroup(kObtGroup, list, rect, nullptr);
    obSetAttached(group, textObj("Note"));
    obLink(text, group);

    FlTestDir dir;
    std::string path = dir.path("p.bin");
    HANDLE f = flCreate(path.c_str(), false);
    ASSERT_TRUE(qzfWriteObjListScrambled(f, text));
    flClose(f);

    const std::vector<std::string> ps = packets(FlTestDir::read(path));
    // text, its extra data, group, list field, rectangle, attached text.
    ASSERT_EQ(ps.size(), 6u);
    // Only the two texts carry the scramble bit; the group and its members go out with plain
    // types. The 0 is a filler, since the extra data packet is a length and its bytes, with no
    // type word.
    const int16_t expectTypes[] = {static_cast<int16_t>(0x8000 | 90), 0, kObtGroup, kObtListField,
                                   kObtRectangle, static_cast<int16_t>(0x8000 | 90)};
    for (int i = 0; i < 6; ++i) {
        if (i == 1) {
            EXPECT_EQ(ps[1].substr(4), std::string("extra\0", 6));
            continue;
        }
        EXPECT_EQ(peek16(reinterpret_cast<const uint8_t*>(ps[i].data() + 4)), expectTypes[i]) << i;
    }
    EXPECT_EQ(ps[0].find("Title"), std::string::npos) << "no plain text in a scrambled body";
    EXPECT_EQ(ps[0].find("Text"), std::string::npos);

    for (int i : {0, 5}) {
        GmHandle rec = gmFromBytes(ps[i].data(), static_cast<int32_t>(ps[i].size()));
        // The order matters: the upgrade refuses a type that still has the scramble bit. The
        // conversion makes a new object, so the file record is freed on its own afterwards.
        qzfUnscrambleRec(rec);
        rec = qzfUpgradeRec(rec);
        ASSERT_NE(rec, nullptr);
        GmHandle back = obFromFileRecord(rec);
        gmFree(rec);
        ASSERT_NE(back, nullptr);
        GmHandle orig = i == 0 ? text : obGetAttached(group);
        {
            GmLock<ObjRec> b(back);
            GmLock<ObjRec> o(orig);
            obClearLinks(b.get());
            EXPECT_EQ(b->length, o->length);
            // Compares bytes 6 to 57 and then from 86 to the end, leaving out 58 to 85. As the
            // original is the object that was written, this also shows that writing did not leave
            // it scrambled in memory.
            EXPECT_EQ(memcmp(reinterpret_cast<uint8_t*>(b.get()) + 6, reinterpret_cast<uint8_t*>(o.get()) + 6, 52), 0);
            EXPECT_EQ(memcmp(reinterpret_cast<uint8_t*>(b.get()) + 86, reinterpret_cast<uint8_t*>(o.get()) + 86,
                             o->length - 86), 0);
        }
        gmFree(back);
    }
    EXPECT_EQ(boxes.count(), 0u);
    // Frees everything reached from the first object: its extra data, the linked group, the
    // group's members and the attached text. None of them may be freed separately.
    obFreeListTrees(text);
    EXPECT_EQ(leaks.delta(), 0);
}
