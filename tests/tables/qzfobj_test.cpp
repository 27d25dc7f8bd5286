// Object records through the file layout: memory -> file -> memory for every
// type of the size table, the file sizes, and the head of a file record.
#include <gtest/gtest.h>
#include "model/obdata.h"
#include <cstring>
#include <string>
#include <utility>
#include <vector>
#include "model/qzfobj.h"
#include "model/objtree.h"
#include "tests/model/objtest_util.h"
#include "tests/support/msgrecorder.h"
#include "tests/tables/tbtesthelp.h"

namespace {
typedef std::vector<std::pair<int, int>> Ranges;   // {offset, bytes} in memory type data

// A font whose five leading values fit the 16 bits the file keeps.
void putFont(uint8_t* p, int seed)
{
    LOGFONTA lf;
    memset(&lf, 0, sizeof lf);
    lf.lfHeight = -200 - seed;
    lf.lfWidth = seed;
    lf.lfEscapement = 900;
    lf.lfOrientation = -900;
    lf.lfWeight = 700;
    lf.lfItalic = 1;
    lf.lfUnderline = 1;
    lf.lfCharSet = 2;
    lf.lfQuality = 3;
    lf.lfPitchAndFamily = 0x22;
    strcpy(lf.lfFaceName, "Times New Roman");
    memcpy(p, &lf, sizeof lf);
}

struct Shape {
    const char* name;
    std::vector<int16_t> types;
    int32_t memFixed;
    int32_t sizeDelta;        // file size - memory size
    std::vector<int> fonts;   // LOGFONT offsets in the memory type data
    Ranges unread;            // memory bytes the file does not keep
    void (*fix)(uint8_t* d, int32_t tail);   // counts and the values the record gives
};

const Shape kShapes[] = {
    {"field", {41, 42, 124, 51}, 100, 14, {16}, {{92, 2}},
     [](uint8_t* d, int32_t tail) {
         // One tagged entry filling the tail: the reader checks the list.
         store32(d + 80, 0x800);
         store16(d + 84, 1);
         store16(d + 86, tail);
         store32(d + 100, 0x800);
         store16(d + 104, tail - 6);
     }},
    {"3D text", {39}, 126, -20, {30}, {},
     [](uint8_t* d, int32_t tail) {
         // The size covers the entries; one text entry (length, tag 1, the
         // characters and their NUL) fills the tail: the reader checks them.
         store32(d, 126 + tail);
         store32(d + 114, 1);
         store32(d + 118, 1);
         store32(d + 122, tail);
         store32(d + 126, tail);
         store32(d + 130, 1);
         d[126 + tail - 1] = 0;
     }},
    {"button", {43}, 86, 0, {8}, {},
     [](uint8_t* d, int32_t tail) { store16(d + 84, tail); store32(d, tail + 86); store16(d + 68, 9); }},
    {"check", {44, 57, 58}, 80, -24, {4}, {{76, 4}},
     [](uint8_t* d, int32_t tail) {
         // A label with its NUL, then one tagged entry.
         store16(d + 2, 3);
         memcpy(d + 80, "ab", 3);
         store32(d + 66, 32);
         store16(d + 70, 1);
         store16(d + 72, tail - 3);
         store32(d + 83, 32);
         store16(d + 87, tail - 9);
     }},
    {"counter", {96}, 104, -24, {32}, {},
     [](uint8_t* d, int32_t tail) { store32(d, 104 + tail); store32(d + 100, tail); }},
    {"entry reference", {116}, 78, -24, {18}, {},
     [](uint8_t* d, int32_t tail) { store32(d, 78 + tail); d[78 + tail - 1] = 0; }},
    {"calendar", {52}, 308, 10, {24, 92, 156, 220}, {{299, 7}},
     [](uint8_t* d, int32_t tail) {
         store32(d, 308);
         store16(d + 4, 52);
         store16(d + 8, 5);   // a month the reader keeps: one outside 0-11 is clamped
         store16(d + 286, tail);
         store16(d + 306, 7);
     }},
    {"text", {40}, 130, -26, {8}, {{120, 10}},
     [](uint8_t* d, int32_t tail) {
         store32(d + 84, 2);
         store32(d + 92, tail - 8);
         // The text must be rich text ending with its NUL.
         memset(d + 138, 'a', tail - 9);
         d[130 + tail - 1] = 0;
         store32(d + 68, load32(d + 68) & ~0x800);
     }},
    {"note", {297}, 138, -26, {8}, {{120, 10}},
     [](uint8_t* d, int32_t tail) {
         store32(d + 92, tail);
         // The text must be rich text ending with its NUL.
         memset(d + 138, 'n', tail - 1);
         d[138 + tail - 1] = 0;
     }},
    {"page", {1000}, 408, -46, {138, 276}, {{46, 20}, {208, 4}, {226, 34}, {352, 2}, {384, 16}, {402, 4}},
     [](uint8_t* d, int32_t tail) {
         store32(d + 214, 200);      // kept as a byte
         store32(d + 218, -5);       // kept as int16, sign-extended
         store32(d + 222, 50000);    // kept as int16, widened
         store16(d + 382, tail);
     }},
};

const int kGenericTypes[] = {-13, -12, -11, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17,
                             18, 19, 24, 25, 26, 31, 32, 33, 34, 35, 36, 55, 59, 60, 61, 65, 77,
                             78, 79, 80, 81, 82, 84, 133, 134, 135, 136, 137, 138, 142, 146, 210,
                             293, 402, 491, 492, 500, 1006};

uint32_t g_seed = 12345;
uint8_t noise()
{
    g_seed = g_seed * 1103515245u + 12345u;
    return static_cast<uint8_t>(g_seed >> 16);
}

// A memory record of the type: a named header, then data bytes of noise.
GmHandle newRecord(int16_t type, const char* name, int32_t dataBytes)
{
    const int32_t nameLen = name ? static_cast<int32_t>(strlen(name)) + 1 : 0;
    const int32_t length = kObHeaderSize + nameLen + dataBytes;
    GmHandle h = gmNewCounted(length);
    GmLock<uint8_t> p(h);
    for (int32_t i = 6; i < length; ++i) p.get()[i] = noise();
    ObjRec* r = reinterpret_cast<ObjRec*>(p.get());
    r->type = type;
    r->layer = 3;
    r->nameLen = static_cast<uint8_t>(nameLen);
    r->width = 1440;
    r->height = 720;
    r->fillKind = kFillPattern;
    obClearLinks(r);
    if (name) memcpy(p.get() + kObHeaderSize, name, nameLen);
    return h;
}

uint8_t* dataOf(GmLock<uint8_t>& p) { return p.get() + kObHeaderSize + p.get()[7]; }

std::string recordString(GmHandle h)
{
    GmLock<char> p(h);
    return std::string(p.get(), load32(reinterpret_cast<uint8_t*>(p.get())));
}

// Converts to the file and back; answers the record read back.
GmHandle roundTrip(GmHandle mem, int32_t expectFileSize)
{
    EXPECT_EQ(qzfObjFileSize(mem), expectFileSize);
    GmHandle file = qzfObjToFile(mem);
    EXPECT_NE(file, nullptr);
    if (!file) return nullptr;
    {
        GmLock<uint8_t> f(file);
        EXPECT_EQ(load32(f.get()), expectFileSize);
    }
    GmHandle back = obFromFileRecord(file);
    gmFree(file);
    return back;
}
}  // namespace

TEST(QzfObj, ShapedTypesComeBackExceptWhatTheFileDoesNotKeep)
{
    LeakCheck leaks;
    MsgRecorder boxes;
    for (const Shape& s : kShapes) {
        for (int16_t type : s.types) {
            SCOPED_TRACE(std::string(s.name) + " " + std::to_string(type));
            const int32_t tail = 23;
            GmHandle mem = newRecord(type, "Obj", s.memFixed + tail);
            int32_t length;
            {
                GmLock<uint8_t> p(mem);
                uint8_t* d = dataOf(p);
                for (int f : s.fonts) putFont(d + f, f);
                for (auto& r : s.unread) memset(d + r.first, 0, r.second);
                s.fix(d, tail);
                length = load32(p.get());
            }
            GmHandle back = roundTrip(mem, length + s.sizeDelta);
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(recordString(back), recordString(mem));
            gmFree(back);
            gmFree(mem);
        }
    }
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(QzfObj, GenericTypesKeepTheirDataAndAreFourteenShorter)
{
    LeakCheck leaks;
    MsgRecorder boxes;
    for (int type : kGenericTypes) {
        SCOPED_TRACE(type);
        // Charts are read by their own rules: bytes of no chart are refused
        // (their round trip with chart data: tests/graphics/grfrec_test.cpp).
        if (type >= 134 && type <= 137) continue;
        // Brush lines, spans, placeholders and ratings hold exactly their
        // stated bytes.
        const int32_t bytes = type == 402 ? 137
                              : (type == 8 || type == 11 || type == 500) ? 60
                              : (type == 35 || type == 491 || type == 492) ? 44
                              : type == 26 ? 12 : type == 31 ? 32 : type == 55 ? 64 : type == 65 ? 34 : 37;
        GmHandle mem = newRecord(static_cast<int16_t>(type), type % 2 ? "Shape" : nullptr, bytes);
        {
            // Counts and sizes that fit the data: the reader refuses others.
            GmLock<ObjRec> r(mem);
            const int32_t data = r->length - kObHeaderSize - r->nameLen;
            if ((type >= 2 && type <= 5) || type == 14 || type == 15 || (type >= 17 && type <= 19) || type == 36)
                obDataSetI16(r.get(), 0, 1);
            if (type == 26 || type == 55 || type == 65 || type == 500 || type == 1006) obDataSetI32(r.get(), 0, data);
            if (type == 26) obDataSetI32(r.get(), 4, 0);    // no segments
            if (type == 31) obDataSetI16(r.get(), 0, 2);    // two points
            if (type == 55) obDataSetI16(r.get(), 62, 0);   // nothing after the fixed part
        }
        const int32_t length = header(mem).length;
        GmHandle back = roundTrip(mem, length - 14);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(recordString(back), recordString(mem));
        gmFree(back);
        gmFree(mem);
    }
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(QzfObj, CopiedWholeTypesAreTheSameBytes)
{
    LeakCheck leaks;
    MsgRecorder boxes;
    // (Report data, 140, is copied whole too, once its rows block is sound:
    // its own tests hold that.)
    for (int type : {83, 88, 91, 92, 93, 94, 95, 141, 300, 557, 600}) {
        SCOPED_TRACE(type);
        // A sound header and name, then bytes copied as they are.
        GmHandle mem = newRecord(static_cast<int16_t>(type), "Whole", 40);
        const int32_t length = kObHeaderSize + 6 + 40;
        GmHandle back = roundTrip(mem, length);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(recordString(back), recordString(mem));
        gmFree(back);
        gmFree(mem);
    }
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(QzfObj, WriteOnlyTypesAreRefusedOnReading)
{
    LeakCheck leaks;
    MsgRecorder boxes;
    for (int type : {-25, -24, 553, 554}) {
        SCOPED_TRACE(type);
        GmHandle mem = type < 0 ? newRecord(static_cast<int16_t>(type), nullptr, 8) : gmNewCounted(20);
        if (type > 0) {
            GmLock<uint8_t> p(mem);
            store16(p.get() + 4, type);
        }
        GmHandle file = qzfObjToFile(mem);
        ASSERT_NE(file, nullptr);
        boxes.clear();
        EXPECT_EQ(obFromFileRecord(file), nullptr);
        ASSERT_EQ(boxes.count(), 1u);
        EXPECT_EQ(boxes.last().text, "Unsupported object type");
        gmFree(file);
        gmFree(mem);
    }
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(QzfObj, TypesWithoutFileLayoutAreUnsupported)
{
    LeakCheck leaks;
    MsgRecorder boxes;
    for (int type : {16, 20, 90, 1002, 1020}) {
        SCOPED_TRACE(type);
        GmHandle mem = newRecord(static_cast<int16_t>(type), nullptr, 10);
        boxes.clear();
        EXPECT_EQ(qzfObjToFile(mem), nullptr);
        ASSERT_EQ(boxes.count(), 1u);
        EXPECT_EQ(boxes.last().text, "Unsupported object type");
        gmFree(mem);
    }
    // The form header has a file size (the form packet) but no record writer.
    GmHandle form = newRecord(1002, nullptr, 10);
    EXPECT_EQ(qzfObjFileSize(form), 86 + 10 - 14);
    GmHandle other = newRecord(16, nullptr, 10);
    boxes.clear();
    EXPECT_EQ(qzfObjFileSize(other), 0);
    EXPECT_EQ(boxes.count(), 1u);
    gmFree(form);
    gmFree(other);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(QzfObj, NamedRectangleHasItsNameAtSeventyTwo)
{
    LeakCheck leaks;
    GmHandle mem = newRecord(kObtRectangle, "Frame", 20);
    GmHandle file = qzfObjToFile(mem);
    ASSERT_NE(file, nullptr);
    {
        GmLock<uint8_t> f(file);
        EXPECT_EQ(load32(f.get()), header(mem).length - 14);
        EXPECT_EQ(load16(f.get() + 4), kObtRectangle);
        EXPECT_EQ(f.get()[7], 6);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(f.get()) + 72, 6), std::string("Frame\0", 6));
        GmLock<uint8_t> m(mem);
        EXPECT_EQ(memcmp(f.get() + 6, m.get() + 6, 52), 0) << "header bytes 6 to 57 unchanged";
        EXPECT_EQ(memcmp(f.get() + 78, m.get() + 92, 20), 0) << "type data follows the name";
    }
    gmFree(file);
    gmFree(mem);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(QzfObj, PresenceFlagsFollowTheLinks)
{
    LeakCheck leaks;
    GmHandle mem = newRecord(kObtGroup, nullptr, 0);
    GmHandle child = newRecord(kObtLine, nullptr, 0);
    GmHandle attached = newRecord(kObtLine, nullptr, 0);
    obSetFirstChild(mem, child);
    obSetAttached(mem, attached);
    GmHandle file = qzfObjToFile(mem);
    ASSERT_NE(file, nullptr);
    {
        GmLock<uint8_t> f(file);
        const int expect[7] = {0, 0, 0, 0, 1, 0, 1};   // extra, prev, next, parent, child, sibling, attached
        for (int i = 0; i < 7; ++i) EXPECT_EQ(load16(f.get() + 58 + 2 * i), expect[i]) << i;
        // Every flag set: only four of them come back as marks.
        for (int i = 0; i < 7; ++i) store16(f.get() + 58 + 2 * i, 1);
    }
    GmHandle back = obFromFileRecord(file);
    ASSERT_NE(back, nullptr);
    {
        GmLock<ObjRec> r(back);
        GmHandle one = reinterpret_cast<GmHandle>(1);
        EXPECT_EQ(r->extra, one);
        EXPECT_EQ(r->prev, nullptr);
        EXPECT_EQ(r->next, nullptr);
        EXPECT_EQ(r->parent, nullptr);
        EXPECT_EQ(r->firstChild, one);
        EXPECT_EQ(r->nextSibling, one);
        EXPECT_EQ(r->attached, one);
        obClearLinks(r.get());
    }
    gmFree(back);
    gmFree(file);
    obSetFirstChild(mem, nullptr);
    obSetAttached(mem, nullptr);
    gmFree(child);
    gmFree(attached);
    gmFree(mem);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(QzfObj, TextWithFlag0x800ComesBackWithReducedAlignment)
{
    const struct { int32_t flags; int16_t align; int16_t expect; } cases[] = {
        {0x800, 0x1F, 0x3},
        {0x800 | 0x1, 0x0108, 0x0102},
        {0x0, 0x1F, 0x1F},
    };
    LeakCheck leaks;
    for (const auto& c : cases) {
        GmHandle mem = newRecord(kObtText, nullptr, 130);
        {
            GmLock<uint8_t> p(mem);
            uint8_t* d = dataOf(p);
            memset(d, 0, 130);
            store32(d + 68, c.flags);
            store16(d + 72, c.align);
        }
        GmHandle file = qzfObjToFile(mem);
        ASSERT_NE(file, nullptr);
        {
            GmLock<uint8_t> f(file);
            EXPECT_EQ(load16(f.get() + 4), 90) << "texts are stored under type 90";
        }
        GmHandle back = obFromFileRecord(file);
        ASSERT_NE(back, nullptr);
        {
            GmLock<uint8_t> p(back);
            EXPECT_EQ(load16(p.get() + 4), kObtText);
            EXPECT_EQ(load16(dataOf(p) + 72), c.expect);
        }
        gmFree(back);
        gmFree(file);
        gmFree(mem);
    }
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(QzfObj, TableFileSizeLosesTenBytesPerCell)
{
    LeakCheck leaks;
    MsgRecorder boxes;
    const struct { int columns, rows; } cases[] = {{3, 4}, {1, 1}, {2, 1}, {5, 2}};
    for (const auto& c : cases) {
        for (int16_t type : {kObtTable, kObtReport}) {
            SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
            // An empty extension head, one zero extra block and a 3-byte pool.
            const int32_t area = 16, more1 = 16, more2 = 3;
            const int32_t cells = c.columns * c.rows;
            const int32_t data = 122 + area + 4 * (c.columns + c.rows) + 90 * cells + more1 + more2;
            GmHandle mem = newRecord(type, "T", data);
            {
                GmLock<uint8_t> p(mem);
                uint8_t* d = dataOf(p);
                store16(d + 6, c.columns);
                store16(d + 8, c.rows);
                store16(d + 30, area);
                store32(d + 32, 90 * cells);
                store32(d + 36, more1);
                store32(d + 40, more2);
                d[50] = 3;
                store16(d + 58, 537);
                putFont(d + 60, 1);
                d[121] = 0;
                // The rest is noise, kept where the reader checks nothing; what
                // it checks must be sound.
                memset(d + 122, 0, area);
                uint8_t* cell = d + 122 + area + 4 * (c.columns + c.rows);
                for (int i = 0; i < cells; ++i, cell += 90) {
                    putFont(cell + 22, i);
                    cell[20] = cell[21] = 0;
                    store32(cell + 82, i % 2 ? -1 : 0);
                    store32(cell + 86, i % 3 ? -1 : 0);
                }
                memset(cell, 0, more1);
                // Cell texts must be sound rich text ending in the pool.
                memcpy(cell + more1, "ab", more2);
            }
            const int32_t length = header(mem).length;
            GmHandle back = roundTrip(mem, length - 24 - 10 * cells);
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(recordString(back), recordString(mem));
            gmFree(back);
            gmFree(mem);
        }
    }
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(leaks.delta(), 0);
}
