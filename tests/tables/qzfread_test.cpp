// Records from outside: damaged file records are refused before anything is
// converted, quiet drops, and the conversions that also upgrade.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "model/qzfobj.h"
#include "tests/support/msgrecorder.h"
#include "tests/tables/tbtesthelp.h"

namespace {

// A file record of the type with a 3-character name and data bytes of zero.
std::vector<uint8_t> fileRec(int16_t type, int32_t dataBytes)
{
    // The file layout here is a 72-byte head, the 4 name bytes and then the type data, so the type
    // data starts at offset 76. Everything not set below stays zero.
    std::vector<uint8_t> b(72 + 4 + dataBytes, 0);
    store32(&b[0], static_cast<int32_t>(b.size()));
    store16(&b[4], type);
    b[6] = 1;
    // The name length counts the NUL: three characters and the terminator give 4.
    b[7] = 4;
    memcpy(&b[72], "Abc", 4);
    return b;
}
// Holds only for records with a 4-byte name, as fileRec builds them. The pointer goes stale once
// the vector is replaced.
uint8_t* data(std::vector<uint8_t>& b) { return &b[76]; }

struct Outcome {
    bool record;
    std::string text;   // the one box shown, "" for none
};

// Reads the first n bytes as one record and frees whatever comes back, so the leak count must end
// at zero whether the record was accepted or refused. Passing n below b.size() stands for a record
// whose stored length is greater than the bytes held. More than one box fails the calling test.
Outcome read(const std::vector<uint8_t>& b, uint32_t n)
{
    MsgRecorder boxes;
    LeakCheck leaks;
    GmHandle h = qzfObjFromFile(b.data(), n);
    Outcome o{h != nullptr, boxes.count() ? boxes.last().text : ""};
    EXPECT_LE(boxes.count(), 1u);
    gmFree(h);
    EXPECT_EQ(leaks.delta(), 0);
    return o;
}
Outcome read(const std::vector<uint8_t>& b) { return read(b, static_cast<uint32_t>(b.size())); }
}  // namespace

// Each case spoils one property of a zero-filled record and expects no handle, no leak and exactly
// the general failure text.
TEST(QzfRead, DamagedRecordsAreRefused)
{
    const std::string failed = "Reading object failed";
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        uint32_t held;   // 0: all of them
    };
    std::vector<Case> cases;
    // The record is taken by value, so the blocks below can go on altering the same b after adding
    // it; each later case then builds on the values left by the one before.
    auto add = [&](const char* name, std::vector<uint8_t> b, uint32_t held = 0) { cases.push_back({name, b, held}); };
    {
        auto b = fileRec(7, 8);
        b[7] = 33;
        add("name longer than 32", b);
        b = fileRec(7, 8);
        // Four letters fill all four name bytes and leave no room for the terminator.
        memcpy(&b[72], "Abcd", 4);
        add("name without its NUL", b);
        b = fileRec(7, 8);
        // The length word says 84 bytes, but only 83 are handed over.
        add("length beyond the bytes held", b, static_cast<uint32_t>(b.size() - 1));
        b = fileRec(7, 0);
        store32(&b[0], 60);
        add("length shorter than the head", b);
        b = fileRec(7, 8);
        store32(&b[16], -1);
        add("negative width", b);
        b = fileRec(7, 8);
        b[30] = 9;
        add("unknown fill kind", b);
    }
    {
        auto b = fileRec(41, 128 + 4);
        store16(data(b) + 90, -1);
        add("field with a negative data count", b);
        // Replaces the -1 with a count one greater than the 4 bytes that follow the 128-byte fixed
        // part.
        store16(data(b) + 90, 5);
        add("field data beyond the record", b);
        b = fileRec(41, 100);
        add("field shorter than its fixed part", b);
    }
    {
        auto b = fileRec(90, 118);
        // 4 x 0x40000001 is 0x100000004, which leaves just 4 in 32 bits, so a size worked out in
        // that width would seem to fit.
        store32(data(b) + 74, 0x40000001);   // 4 x count wraps in 32 bits
        add("text with a huge tab count", b);
        store32(data(b) + 74, -1);
        add("text with a negative tab count", b);
        // The tab count goes back to 0 so that the text length at +82 is the value under test.
        store32(data(b) + 74, 0);
        store32(data(b) + 82, 0x7FFFFFFF);
        add("text with rich text beyond the record", b);
    }
    {
        auto b = fileRec(45, 112 + 80);
        data(b)[50] = 3;
        // 32767 x 32767 cells of 80 bytes come to 85,894,103,120 bytes, far more than 32 bits can
        // hold.
        store16(data(b) + 6, 32767);
        store16(data(b) + 8, 32767);
        add("table whose cells overrun the record", b);
        // The product of the two counts is 1, so a check on the number of cells alone would not
        // notice the signs.
        store16(data(b) + 6, -1);
        store16(data(b) + 8, -1);
        add("table with negative counts", b);
        store16(data(b) + 6, 1);
        store16(data(b) + 8, 1);
        store16(data(b) + 30, -4);
        add("table with a negative area", b);
        store16(data(b) + 30, 0);
        store32(data(b) + 36, 0x7FFFFFFF);
        add("table with a further area beyond the record", b);
    }
    {
        auto b = fileRec(1000, 376);
        store16(data(b) + 346, 10);
        add("page resources beyond the record", b);
        b = fileRec(43, 100);
        // The count is the last word of the 100 data bytes, so even one byte of button data lies
        // outside.
        store16(data(b) + 98, 1);
        add("button data beyond the record", b);
        b = fileRec(44, 70 + 2);
        store16(data(b) + 2, 1);
        store16(data(b) + 62, 2);
        add("check box data beyond the record", b);
        b = fileRec(52, 332);
        store16(data(b) + 246, -2);
        add("calendar with a negative data count", b);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome o = read(c.bytes, c.held ? c.held : static_cast<uint32_t>(c.bytes.size()));
        EXPECT_FALSE(o.record);
        EXPECT_EQ(o.text, failed);
    }
}

// A bare 6-byte record of type 0 and a record of type 211 give neither a handle nor a box. Types
// that are merely unknown also give no handle, but they do show a message.
TEST(QzfRead, EmptyAndSkippedRecordsAreDroppedQuietly)
{
    std::vector<uint8_t> empty(6, 0);
    store32(&empty[0], 6);
    Outcome o = read(empty);
    EXPECT_FALSE(o.record);
    EXPECT_EQ(o.text, "");
    o = read(fileRec(211, 10));
    EXPECT_FALSE(o.record);
    EXPECT_EQ(o.text, "");
    // The last value is type 40 with the high bit set; it must not be taken for the readable type
    // 40.
    for (int type : {16, 20, 1002, 0x8000 | 40}) {
        o = read(fileRec(static_cast<int16_t>(type), 10));
        EXPECT_FALSE(o.record);
        EXPECT_EQ(o.text, "Unsupported object type") << type;
    }
}

TEST(QzfRead, OldCompositeBecomesCompositeWithItsOldBytesCleared)
{
    LeakCheck leaks;
    auto b = fileRec(85, 70);
    // Every byte gets a nonzero value, 0x80 up to 0xC5, so a cleared byte can be told from one
    // that was kept.
    for (int i = 0; i < 70; ++i) data(b)[i] = static_cast<uint8_t>(0x80 + i);
    // The size word leads the type data and names all of it.
    store32(data(b), 70);
    GmHandle h = qzfObjFromFile(b.data(), static_cast<uint32_t>(b.size()));
    ASSERT_NE(h, nullptr);
    {
        GmLock<uint8_t> m(h);
        EXPECT_EQ(load16(m.get() + 4), 500);
        // The head in memory is 14 bytes longer than in the file, 86 instead of 72: the 146-byte
        // record becomes 160, and its type data starts at 86 + 4 = 90.
        EXPECT_EQ(load32(m.get()), static_cast<int32_t>(b.size()) + 14);
        const uint8_t* d = m.get() + 90;
        EXPECT_EQ(load32(d), 70);
        for (int i = 4; i < 70; ++i) {
            // Bytes 48 to 51 and 56 to 61 must be zero after the conversion to type 500; the rest
            // of the data must come through unchanged. The loop starts at 4 because the size word
            // is checked above.
            bool cleared = (i >= 48 && i < 52) || (i >= 56 && i < 62);
            EXPECT_EQ(d[i], cleared ? 0 : 0x80 + i) << i;
        }
    }
    gmFree(h);
    EXPECT_EQ(leaks.delta(), 0);
}

// Bit 0x10 of the old style decides the fill and is then removed: 0x0031 gives fill 0 and style
// 0x0021, while 0x0020 lacks the bit, gives fill 1 and stays as it is.
TEST(QzfRead, CalendarWithoutItsStyleWordTakesTheFillFromTheOldBit)
{
    const struct { int16_t style; int fill; int16_t styleAfter; } cases[] = {
        {0x0010, 0, 0x0000}, {0x0031, 0, 0x0021}, {0x0020, 1, 0x0020},
    };
    for (const auto& c : cases) {
        auto b = fileRec(52, 332);
        // Starts from a fill that no case expects, so both 0 and 1 must have been written by the
        // reader.
        b[30] = 3;
        store16(data(b) + 76, c.style);
        GmHandle h = qzfObjFromFile(b.data(), static_cast<uint32_t>(b.size()));
        ASSERT_NE(h, nullptr);
        {
            GmLock<uint8_t> m(h);
            EXPECT_EQ(m.get()[30], c.fill);
            // The style word set at +76 of the file's type data is found at +86 in memory.
            EXPECT_EQ(load16(m.get() + 90 + 86), c.styleAfter);
        }
        gmFree(h);
    }
}

// Only format 2 is raised to 3 and has its fill changed from 4 to 1; formats 3 and 5 keep both
// values. The option word is filled in separately, whenever it is 0.
TEST(QzfRead, TableOfFormatTwoIsUpgraded)
{
    // A 1 x 1 table: the head, an empty 16-byte extension head, one width,
    // one height and one cell without text or extra block. A default
    // edit-option word that was set stays; 0 reads as 537.
    const struct { uint8_t format, formatAfter; int fill; int16_t opts, optsAfter; } cases[] = {
        {2, 3, 1, 12, 12}, {3, 3, 4, 0, 537}, {5, 5, 4, 537, 537}};
    for (const auto& c : cases) {
        // 112 + 16 + 4 + 4 + 80 = 216 data bytes, which puts the width at +128, the height at +132
        // and the cell at +136.
        auto b = fileRec(45, 112 + 16 + 8 + 80);
        b[30] = 4;
        store16(data(b) + 6, 1);
        store16(data(b) + 8, 1);
        store16(data(b) + 30, 16);
        store32(data(b) + 32, 80);
        store32(data(b) + 128, 1440);
        store32(data(b) + 132, 720);
        store32(data(b) + 136 + 72, -1);
        store32(data(b) + 136 + 76, -1);
        data(b)[50] = c.format;
        store16(data(b) + 58, c.opts);
        GmHandle h = qzfObjFromFile(b.data(), static_cast<uint32_t>(b.size()));
        ASSERT_NE(h, nullptr);
        {
            GmLock<uint8_t> m(h);
            EXPECT_EQ(m.get()[90 + 50], c.formatAfter);
            EXPECT_EQ(m.get()[30], c.fill);
            EXPECT_EQ(load16(m.get() + 90 + 58), c.optsAfter);
        }
        gmFree(h);
    }
}

// The text is located by stepping over the tab stops, 4 bytes each, after the fixed part.
TEST(QzfRead, RichTextOfStoredTextRecords)
{
    auto b = fileRec(90, 118 + 8 + 6);
    store32(data(b) + 8 + 66, 2);
    memcpy(data(b) + 118 + 8, "Hello", 6);
    EXPECT_STREQ(qzfTextOfFileRecord(b.data(), static_cast<uint32_t>(b.size())), "Hello");
    // Four tab stops would put the text at 118 + 16 = 134, past the 132 data bytes.
    store32(data(b) + 8 + 66, 4);
    EXPECT_EQ(qzfTextOfFileRecord(b.data(), static_cast<uint32_t>(b.size())), nullptr) << "beyond the record";
    store32(data(b) + 8 + 66, -1);
    EXPECT_EQ(qzfTextOfFileRecord(b.data(), static_cast<uint32_t>(b.size())), nullptr);

    auto old = fileRec(40, 76 + 4 + 3);
    // Type 40 keeps its tab count in a single byte and has a fixed part of 76 bytes, so one tab
    // puts the text at +80.
    data(old)[8 + 57] = 1;
    memcpy(data(old) + 80, "Hi", 3);
    EXPECT_STREQ(qzfTextOfFileRecord(old.data(), static_cast<uint32_t>(old.size())), "Hi");
    // A type that is not text yields null.
    auto rect = fileRec(7, 40);
    EXPECT_EQ(qzfTextOfFileRecord(rect.data(), static_cast<uint32_t>(rect.size())), nullptr);
}
