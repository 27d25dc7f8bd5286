// Hand-built file records, one per converter, laid out byte by byte at the
// offsets of the file layout: reading each must put every value at its
// fixed memory offset, and writing the result must give the same bytes.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "model/qzfobj.h"
#include "tests/support/msgrecorder.h"

namespace {
// Also the true size of a font in the file. In memory it is a 60-byte LOGFONTA, so offsets behind
// a font move up by 10: in the entry field the font is at 16 on both sides, and file offset 66
// becomes memory offset 76.
const int kFont = 50;   // a width that marks a font pin
// build() skips a pin without a file place and checkGolden() one without a memory place, so a pin
// can stand for a value that exists on one side only.
const int kNone = -1;   // no place on that side

// fileAt/memAt: offsets in the type data; widths in bytes (kFont for a font).
struct Pin {
    int fileAt, memAt, fileWidth, memWidth;
    // The two differ where reading converts the value, such as a stored size that has to count the
    // longer memory layout.
    int32_t fileValue, memValue;
};
Pin same(int fileAt, int memAt, int width, int32_t v) { return {fileAt, memAt, width, width, v, v}; }
// The values stay 0 because putFileFont() and expectMemFont() hold the one font used by every font
// pin.
Pin font(int fileAt, int memAt) { return {fileAt, memAt, kFont, kFont, 0, 0}; }

struct Golden {
    const char* name;
    int16_t fileType, memType;
    // Sizes of the type data before the tail. The tail has the same length and bytes on both
    // sides; only its starting offset differs.
    int32_t fileFixed, memFixed, tail;
    // False where reading changes a value or the layout, so that writing cannot give the old bytes
    // back.
    bool rewrites;   // written back to the same bytes
    std::vector<Pin> pins;
    std::vector<uint8_t> tailData = {};   // the tail when it must hold sound counts; else 'a', 'b', ...
};
// Used both to build the file and to check memory. When tailData is given it needs at least tail
// bytes, since the index is not checked.
uint8_t tailByte(const Golden& g, int i)
{
    return g.tailData.empty() ? static_cast<uint8_t>('a' + i) : g.tailData[i];
}

// Stores the low bytes of v, lowest first, so width may be 1, 2 or 4 and a negative value keeps
// its sign in 2 bytes.
void putN(uint8_t* p, int width, int32_t v) { memcpy(p, &v, width); }
// One byte is read unsigned and two bytes signed, so expected values must be written that way: 250
// for a byte, -2 for a 16-bit value.
int32_t getN(const uint8_t* p, int width)
{
    if (width == 1) return *p;
    if (width == 2) { int16_t v; memcpy(&v, p, 2); return v; }
    int32_t v;
    memcpy(&v, p, 4);
    return v;
}

// The 50-byte file font: height -240, weight 700, italic, character set 2, "Arial".
void putFileFont(uint8_t* p)
{
    // The five leading values take 16 bits each here and 32 in LOGFONTA, which accounts for the 10
    // bytes of difference. The byte-sized members follow from offset 10 and the face name from 18.
    putN(p + 0, 2, -240);
    putN(p + 8, 2, 700);
    p[10] = 1;
    p[13] = 2;
    strcpy(reinterpret_cast<char*>(p + 18), "Arial");
}

void expectMemFont(const uint8_t* p)
{
    // Copied out first, because a font's offset in the type data need not be aligned for LOGFONTA.
    // The height of -240 also shows that the 16-bit value was sign-extended.
    LOGFONTA lf;
    memcpy(&lf, p, sizeof lf);
    EXPECT_EQ(lf.lfHeight, -240);
    EXPECT_EQ(lf.lfWidth, 0);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfCharSet, 2);
    EXPECT_STREQ(lf.lfFaceName, "Arial");
}

std::vector<uint8_t> build(const Golden& g, const char* name)
{
    const int nameLen = static_cast<int>(strlen(name)) + 1;
    // Head of 72 bytes, name with its NUL, fixed part, tail. Everything starts as zero, so bytes
    // without a pin are zero in the file. The rectangle named "Obj" takes 72 + 4 + 12 = 88 bytes.
    std::vector<uint8_t> b(72 + nameLen + g.fileFixed + g.tail, 0);
    putN(&b[0], 4, static_cast<int32_t>(b.size()));
    putN(&b[4], 2, g.fileType);
    b[6] = 2;                    // layer
    b[7] = static_cast<uint8_t>(nameLen);
    putN(&b[16], 4, 300);        // width
    putN(&b[20], 4, 200);        // height
    memcpy(&b[72], name, nameLen);
    uint8_t* d = &b[72 + nameLen];
    for (const Pin& p : g.pins) {
        if (p.fileAt == kNone) continue;
        if (p.fileWidth == kFont)
            putFileFont(d + p.fileAt);
        else
            putN(d + p.fileAt, p.fileWidth, p.fileValue);
    }
    for (int i = 0; i < g.tail; ++i) d[g.fileFixed + i] = tailByte(g, i);
    return b;
}

// Builds the file record, reads it, checks head, name, pins and tail in memory, then writes it
// back if the case allows. Memory bytes without a pin are not checked directly, though a wrong one
// may still show in the rewritten file.
void checkGolden(const Golden& g)
{
    SCOPED_TRACE(g.name);
    LeakCheck leaks;
    MsgRecorder boxes;
    const std::vector<uint8_t> file = build(g, "Obj");
    GmHandle mem = qzfObjFromFile(file.data(), static_cast<uint32_t>(file.size()));
    ASSERT_NE(mem, nullptr);
    {
        GmLock<uint8_t> m(mem);
        ObjRec r;
        memcpy(&r, m.get(), sizeof r);
        // The memory head is 86 bytes against 72 in the file, and "Obj" with its NUL adds 4, so
        // the type data starts at 90. The rectangle becomes 86 + 4 + 12 = 102 bytes.
        EXPECT_EQ(r.length, 86 + 4 + g.memFixed + g.tail);
        EXPECT_EQ(r.type, g.memType);
        EXPECT_EQ(r.layer, 2);
        EXPECT_EQ(r.width, 300);
        EXPECT_STREQ(reinterpret_cast<char*>(m.get() + 86), "Obj");
        const uint8_t* d = m.get() + 90;
        for (const Pin& p : g.pins) {
            if (p.memAt == kNone) continue;
            SCOPED_TRACE("memory +" + std::to_string(p.memAt));
            if (p.memWidth == kFont)
                expectMemFont(d + p.memAt);
            else
                EXPECT_EQ(getN(d + p.memAt, p.memWidth), p.memValue);
        }
        for (int i = 0; i < g.tail; ++i) EXPECT_EQ(d[g.memFixed + i], tailByte(g, i)) << "tail byte " << i;
    }
    if (g.rewrites) {
        GmHandle again = qzfObjToFile(mem);
        ASSERT_NE(again, nullptr);
        GmLock<uint8_t> a(again);
        // The block may be larger than the record, so only a lower bound is asked for. The
        // record's exact length is its first four bytes, which the loop compares.
        ASSERT_EQ(gmSize(again) >= file.size(), true);
        for (size_t i = 0; i < file.size(); ++i) EXPECT_EQ(a.get()[i], file[i]) << "file byte " << i;
        gmFree(again);
    }
    gmFree(mem);
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(leaks.delta(), 0);
}
}  // namespace

TEST(QzfGolden, GenericRecordKeepsHeadAndData)
{
    // Values in order: name, file type, memory type, file and memory fixed sizes, tail length,
    // rewrites, pins. Equal offsets on both sides show that this type's data is copied without
    // moving.
    checkGolden({"rectangle", 7, 7, 12, 12, 0, true,
                 {same(0, 0, 4, 0x12345678), same(4, 4, 2, -2), same(8, 8, 4, 77)}});
}

TEST(QzfGolden, Field)
{
    // The pin at file offset 0 has no memory place, so the writer must produce its 1 itself. The
    // value at file offset 70 moves to the front of the memory data. The tail is one tagged entry:
    // tag 0x800 in four bytes, length 1 in two, then 'x', 7 bytes in all, as the pin at 90 says.
    checkGolden({"entry field", 41, 41, 128, 100, 7, true,
                 {{0, kNone, 2, 0, 1, 0}, same(2, 2, 2, 0x1111), same(10, 10, 2, 0x2222),
                  same(12, 12, 4, 0x01020304), font(16, 16), same(66, 76, 4, 537), same(70, 0, 2, 5),
                  same(84, 80, 4, 0x800), same(88, 84, 2, 1), same(90, 86, 2, 7), same(92, 88, 4, 99),
                  same(100, 96, 4, 1234), same(104, 94, 2, -3)},
                 {0x00, 0x08, 0, 0, 1, 0, 'x'}});
}

// The data begins with its own size, which the reader must change from 120 to 126. The shift is
// not constant: 10 right behind the font, but 6 from file offset 96 on.
TEST(QzfGolden, ThreeDText)
{
    // No entries: the size is the fixed part's (the reader checks it).
    checkGolden({"3D text", 39, 39, 120, 126, 0, true,
                 {{0, 0, 4, 4, 120, 126}, same(4, 4, 2, 9), same(6, 6, 4, 11), same(26, 26, 4, 12),
                  font(30, 30), same(80, 90, 4, 13), same(84, 94, 4, 14), same(88, 98, 4, 15),
                  same(96, 102, 4, 16), same(116, 122, 4, 0)}});
}

TEST(QzfGolden, Button)
{
    // Memory starts with a size that the file does not hold; the reader computes it as 86 + 3 =
    // 89. The other values change order around it, file offset 82 going to 6 and file offset 0 to
    // 4.
    checkGolden({"button", 43, 43, 100, 86, 3, true,
                 {same(0, 4, 2, 17), same(82, 6, 2, 18), font(6, 8), same(84, 68, 2, 9),
                  same(74, 70, 2, 19), same(76, 72, 2, 20), same(78, 74, 4, 21), same(92, 78, 4, 22),
                  same(96, 82, 2, 23), same(98, 84, 2, 3), {kNone, 0, 4, 4, 0, 3 + 86}}});
}

TEST(QzfGolden, ButtonStyleIsAlwaysNineInMemory)
{
    // The file holds 4 and memory must hold 9, so writing back could not restore the 4. The button
    // case above stores 9 and can therefore be rewritten.
    checkGolden({"button style", 43, 43, 100, 86, 0, false,
                 {same(98, 84, 2, 0), {84, 68, 2, 2, 4, 9}, {kNone, 0, 4, 4, 0, 86}}});
}

TEST(QzfGolden, CheckBox)
{
    // The three types share one layout. The tail is the label 'q' with its NUL, 2 bytes as the pin
    // at offset 2 says, then a tagged entry of 7 bytes: tag 0x20, length 1, 'z'.
    for (int16_t type : {44, 57, 58}) {
        checkGolden({"check", type, type, 70, 80, 9, true,
                     {same(0, 0, 2, 31), same(2, 2, 2, 2), font(4, 4), same(54, 64, 2, 32),
                      same(56, 66, 4, 0x20), same(60, 70, 2, 1), same(62, 72, 2, 7), same(64, 74, 2, 35)},
                     {'q', 0, 0x20, 0, 0, 0, 1, 0, 'z'}});
    }
}

TEST(QzfGolden, Counter)
{
    // Both sizes count the tail: 94 + 6 = 100 and 104 + 6 = 110. The values at file offsets 16, 20
    // and 24 land at 24, 16 and 20, and being distinct they reveal a wrong order.
    checkGolden({"counter", 96, 96, 94, 104, 6, true,
                 {{0, 0, 4, 4, 100, 110}, same(4, 4, 2, 41), same(10, 10, 2, 42), same(12, 12, 4, 43),
                  same(16, 24, 4, 44), same(20, 16, 4, 45), same(24, 20, 4, 46), same(28, 28, 4, 47),
                  font(32, 32), same(82, 92, 4, 48), same(86, 96, 4, 49), same(90, 100, 4, 6)}});
}

TEST(QzfGolden, EntryReference)
{
    // The stored size of 70 covers the 68 fixed bytes and 'P' with its NUL, and becomes 80 in
    // memory. The last three tail bytes lie beyond that size and must still be carried over.
    checkGolden({"entry reference", 116, 116, 68, 78, 5, true,
                 {{0, 0, 4, 4, 70, 80}, same(4, 4, 2, 51), same(6, 6, 2, 52), same(8, 8, 2, 53),
                  same(10, 10, 4, 54), same(14, 14, 4, 55), font(18, 18)},
                 {'P', 0, 'c', 'd', 'e'}});
}

TEST(QzfGolden, Calendar)
{
    // Each of the four fonts adds 10 to the shift: 74 to 84, 132 to 152, 186 to 216, 240 to 280.
    // Memory is shorter all the same, 308 against 332. The size at the front leaves out the tail,
    // whose length of 4 is at file offset 246.
    checkGolden({"calendar", 52, 52, 332, 308, 4, true,
                 {{0, 0, 4, 4, 332, 308}, same(4, 4, 2, 52), same(6, 6, 2, 61), same(14, 14, 2, 62),
                  same(16, 16, 1, 63), same(17, 17, 1, 64), same(18, 18, 2, 65), same(20, 20, 4, 66),
                  font(24, 24), same(74, 84, 2, 67), same(76, 86, 2, 0x20), same(78, 88, 4, 68),
                  font(82, 92), same(132, 152, 2, 69), same(134, 154, 1, 70), same(135, 155, 1, 71),
                  font(136, 156), same(186, 216, 2, 72), same(188, 218, 2, 73), font(190, 220),
                  same(240, 280, 4, 74), same(244, 284, 2, 75), same(246, 286, 2, 4), same(248, 288, 4, 76),
                  same(252, 292, 4, 77), same(256, 296, 2, 78), same(258, 298, 1, 79), same(260, 306, 2, 1)}});
}

TEST(QzfGolden, TextStoredAsType90)
{
    // Type 90 in the file becomes 40 in memory, and the rewrite must turn it back into 90.
    checkGolden({"text", 90, 40, 118, 130, 14, true,
                 {same(0, 0, 4, 1000), same(4, 4, 4, 2000), font(8, 8), same(58, 68, 4, 0x1),
                  same(62, 72, 2, 0x101), same(64, 74, 1, 81), same(65, 75, 1, 82), same(66, 76, 2, 83),
                  same(68, 78, 4, 84), same(72, 82, 1, 85), same(73, 83, 1, 86), same(74, 84, 4, 2),
                  same(78, 88, 4, 87), same(82, 92, 4, 0), same(86, 96, 2, 88), same(88, 98, 2, 89),
                  same(90, 100, 2, 90), same(92, 102, 2, 91), same(94, 104, 4, 92), same(98, 108, 4, 93),
                  same(102, 112, 2, 94), same(104, 114, 2, 97), same(106, 116, 2, 95),
                  same(108, 118, 2, 96)}});
}

TEST(QzfGolden, OldTextLayout)
{
    // Here the file type is 40 itself, with a shorter fixed part. Since texts are written as type
    // 90, the old bytes cannot come back. With flag 0x800 set, alignment 0x1F is read as 0x3, and
    // several small values widen to 32 bits with their sign kept, such as -2.
    checkGolden({"old text", 40, 40, 76, 130, 14, false,
                 {same(0, 0, 4, 1000), same(4, 4, 4, 2000), font(8, 8), same(58, 68, 4, 0x800),
                  {62, 72, 2, 2, 0x1F, 0x3}, same(64, 74, 1, 81), same(72, 75, 1, 82), same(74, 82, 1, 83),
                  same(75, 83, 1, 84), {65, 84, 1, 4, 2, 2}, {66, 88, 2, 4, -2, -2}, same(68, 76, 2, 85),
                  {70, 92, 2, 4, 0, 0}}});
}

TEST(QzfGolden, Page)
{
    // The pins with unequal widths cover each conversion: 200 narrows to a byte, byte 250 widens
    // unsigned, 16-bit -7 keeps its sign, and 16-bit -15536 is read unsigned as 65536 - 15536 =
    // 50000. The pin at file offset 188 has no memory place, so the writer must supply its 1.
    checkGolden({"page", 1000, 1000, 376, 408, 6, true,
                 {same(0, 0, 2, 1), same(2, 2, 1, 2), same(3, 3, 1, 3), same(6, 4, 2, 4), same(8, 6, 4, 5),
                  same(28, 26, 4, 6), same(32, 30, 2, 7), same(34, 32, 4, 8), same(38, 36, 2, 9),
                  same(44, 42, 2, 10), {46, 44, 2, 1, 200, 200}, same(48, 66, 4, 11), same(68, 86, 4, 12),
                  same(72, 90, 2, 13), same(108, 126, 4, 14), same(112, 130, 4, 15), same(116, 134, 4, 16),
                  font(120, 138), same(170, 198, 4, 17), same(174, 202, 2, 18), same(176, 204, 1, 19),
                  {177, 214, 1, 4, 250, 250}, {178, 218, 2, 4, -7, -7}, same(180, 206, 2, 20),
                  {182, 222, 2, 4, -15536, 50000}, same(184, 205, 1, 21), same(186, 212, 1, 22),
                  same(187, 213, 1, 23), {188, kNone, 2, 0, 1, 0}, same(190, 262, 2, 24), same(198, 270, 2, 25),
                  same(200, 272, 4, 26), font(204, 276), same(254, 336, 4, 27), same(258, 260, 2, 28),
                  same(272, 340, 4, 29), same(276, 344, 2, 30), same(278, 346, 2, 31), same(280, 348, 4, 32),
                  same(288, 356, 4, 33), same(292, 354, 2, 34), same(316, 360, 2, 35), same(318, 362, 4, 36),
                  same(324, 45, 1, 37), same(330, 366, 4, 38), same(334, 370, 2, 39), same(336, 372, 4, 40),
                  same(340, 376, 4, 41), same(344, 380, 2, 42), same(346, 382, 2, 6), same(370, 400, 2, 43),
                  same(374, 406, 2, 44)}});
}

TEST(QzfGolden, Table)
{
    // 2 columns, 1 row, a 16-byte extension head, a 16-byte extra block and
    // a 2-byte text pool; cell 0 joins both columns and covers cell 1. File:
    // head 112, extension at 112, widths and heights at 128, cells at 140
    // and 220, extras at 300, texts at 316. Memory: 122, 138, 150 and 240,
    // 330, 346.
    std::vector<Pin> pins = {
        same(0, 0, 2, 45), same(6, 6, 2, 2), same(8, 8, 2, 1), same(10, 10, 4, 0x11), same(30, 30, 2, 16),
        {32, 32, 4, 4, 160, 180}, same(36, 36, 4, 16), same(40, 40, 4, 2), same(50, 50, 1, 3),
        same(58, 58, 2, 537), font(60, 60), same(110, 120, 1, 7),
        same(112, 122, 2, 14), same(114, 124, 2, 6), same(128, 138, 4, 1440), same(132, 142, 4, 720),
        same(136, 146, 4, 300),
    };
    // A cell takes 80 bytes in the file and 90 in memory, as each holds a font. Cell 1 is
    // therefore at 220 and 240.
    for (int i = 0; i < 2; ++i) {
        const int f = 140 + 80 * i, m = 150 + 90 * i;
        for (const Pin& p : {same(f + 2, m + 2, 2, 4), same(f + 6, m + 6, 2, 5), same(f + 8, m + 8, 4, 6),
                             same(f + 16, m + 16, 4, 7), font(f + 22, m + 22)})
            pins.push_back(p);
    }
    // Cell 0 spans 2 columns by 1 row and has 0 in its last two values, where the covered cell 1
    // has -2 and -1. The final pin is the 'a' of the text pool; its NUL is the zero byte left by
    // build().
    for (const Pin& p : {same(140 + 20, 150 + 20, 1, 2), same(140 + 21, 150 + 21, 1, 1), same(140 + 72, 150 + 82, 4, 0),
                         same(140 + 76, 150 + 86, 4, 0), same(220 + 72, 240 + 82, 4, -2), same(220 + 76, 240 + 86, 4, -1),
                         same(300 + 14, 330 + 14, 2, 0), same(316, 346, 1, 0x61)})
        pins.push_back(p);
    for (int16_t type : {45, 54}) {
        // The type also stands at the start of the type data, so the first pin has to follow the
        // loop and must stay first in the list. The tail is 0 because 318 and 348 already count
        // every block.
        pins[0] = same(0, 0, 2, type);
        checkGolden({"table", type, type, 318, 348, 0, true, pins});
    }
}
