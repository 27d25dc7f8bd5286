/*
 * Checks object records, blocks that begin with an 86-byte header, go on with an optional name and
 * its NUL, and then hold the data of their type, with a pattern fill after it where there is one.
 * The header's length covers all these parts, so tests that change a name or a fill compare the
 * length as well as the bytes that had to move. Marker bytes in the type data show whether it
 * moved whole. Other tests give headers that do not fit their bytes, or no record at all, and
 * expect a refusal or a neutral answer. A single record is freed with gmFree, a group with
 * obFreeTree, which takes its members along.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "model/obj.h"
#include "model/objtree.h"
#include "formlogic/fldquery.h"
#include "tests/model/objtest_util.h"
#include "tests/support/msgrecorder.h"

namespace {
const char kMarker[] = "DATA1234";   // 8 bytes of type data with the NUL

GmHandle newMarked(int16_t type)
{
    GmHandle h = newObj(type, 8);
    GmLock<unsigned char> p(h);
    // Copies the eight characters and no NUL, which is why typeDataAt reads by a fixed count.
    memcpy(p.get() + kObHeaderSize, kMarker, 8);
    return h;
}

// Returns the first seven marker characters at an offset from the start of the record. The caller
// works out that offset from the header and the name length it expects.
std::string typeDataAt(GmHandle h, int32_t offset)
{
    GmLock<char> p(h);
    return std::string(p.get() + offset, 7);
}
}  // namespace

TEST(ObjRec, NewCountedRecordHoldsItsSize)
{
    LeakCheck leaks;
    GmHandle h = gmNewCounted(kObHeaderSize);
    ASSERT_NE(h, nullptr);
    // A new record with no name and no type data is as long as its header.
    EXPECT_EQ(header(h).length, 86);
    EXPECT_TRUE(obIsWellFormed(h));
    EXPECT_EQ(obGetHdrLen(h), 86);
    gmFree(h);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(ObjRec, FieldsSitAtTheirFixedOffsets)
{
    GmHandle h = newObj(kObtRectangle);
    // The place and width of each field are part of the record's layout, so the table gives them
    // as plain numbers and not through the struct.
    struct Row { int code; int32_t value; int offset; int width; };
    const Row rows[] = {
        {kAttrLayer, 7, 6, 1},          {kAttrCx, -1234567, 8, 4},
        {kAttrCy, 7654321, 12, 4},      {kAttrWidth, 600, 16, 4},
        {kAttrHeight, 800, 20, 4},      {kAttrRotation, 3599, 24, 2},
        {kAttrLineStyle, 0x8300, 26, 2}, {kAttrLineWidth, 45, 28, 2},
        {kAttrFillKind, 4, 30, 1},      {kAttrHatch, 0x35, 31, 1},
        {kAttrLineColor, 0x112233, 32, 4}, {kAttrFillColor, 0x445566, 36, 4},
        {kAttrBackColor, 0x778899, 40, 4}, {kAttrXScale, 0x8000, 44, 4},
        {kAttrYScale, 0x10000, 48, 4},  {kAttrFlags, static_cast<int32_t>(0x80000008u), 52, 4},
    };
    for (const Row& row : rows) {
        unsigned char before[86];
        {
            GmLock<unsigned char> p(h);
            memcpy(before, p.get(), 86);
        }
        obSetAttr(h, row.code, &row.value);
        GmLock<unsigned char> p(h);
        // Comparing the first bytes of a 32 bit value works because the low byte comes first.
        // Rotation 3599 is 0x0E0F and must appear as 0F 0E at offset 24.
        EXPECT_EQ(memcmp(p.get() + row.offset, &row.value, row.width), 0) << "code " << row.code;
        // The expected field is put into the earlier copy, and then all 86 bytes must agree. A
        // write that is too wide or misplaced would show here.
        memcpy(before + row.offset, &row.value, row.width);
        EXPECT_EQ(memcmp(p.get(), before, 86), 0) << "code " << row.code << " touched other bytes";
    }
    gmFree(h);
}

TEST(ObjRec, AttributeCodeElevenStoresThreeColoursInOrder)
{
    GmHandle h = newObj(kObtRectangle);
    // Three different values, so that two colours stored in each other's place would be noticed.
    const int32_t colors[3] = {0x0000FF, 0x00FF00, 0xFF0000};
    obSetAttr(h, kAttrColors, colors);
    ObjRec r = header(h);
    EXPECT_EQ(r.lineColor, 0x0000FF);
    EXPECT_EQ(r.fillColor, 0x00FF00);
    EXPECT_EQ(r.backColor, 0xFF0000);
    gmFree(h);
}

TEST(ObjRec, UnknownAndInvalidAttributesChangeNothing)
{
    GmHandle h = newObj(kObtRectangle);
    struct Row { int code; int32_t value; };
    // The first four codes have no field. The others are known codes with values out of range: a
    // negative size, and fill kind 5 where 4 is the highest.
    const Row rows[] = {{18, 5}, {0, 5}, {-1, 5}, {999, 5},
                        {kAttrWidth, -1}, {kAttrHeight, -20}, {kAttrFillKind, 5}};
    for (const Row& row : rows) {
        ObjRec before = header(h);
        obSetAttr(h, row.code, &row.value);
        ObjRec after = header(h);
        EXPECT_EQ(memcmp(&before, &after, sizeof before), 0) << "code " << row.code;
    }
    // A null value and a null handle must both be passed over without a read or write.
    obSetAttr(h, kAttrCx, nullptr);
    obSetAttr(nullptr, kAttrCx, &rows[0].value);
    gmFree(h);
}

TEST(ObjName, LongNameIsCutToThirtyOneCharacters)
{
    LeakCheck leaks;
    GmHandle h = newMarked(kObtRectangle);
    char name[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";   // 40 characters
    ASSERT_EQ(obSetName(h, name), h);
    EXPECT_STREQ(name, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcde");   // the caller's text is cut too
    ObjRec r = header(h);
    // The stored length counts the NUL, so 31 characters give 32. The type data then starts at 86
    // + 32 = 118.
    EXPECT_EQ(r.nameLen, 32);
    EXPECT_EQ(r.length, 86 + 32 + 8);
    EXPECT_EQ(nameOf(h), "ABCDEFGHIJKLMNOPQRSTUVWXYZabcde");
    EXPECT_EQ(obGetHdrLen(h), 118);
    // The type data must have moved up behind the name without loss.
    EXPECT_EQ(typeDataAt(h, 118), "DATA123");
    EXPECT_TRUE(obIsWellFormed(h));
    gmFree(h);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(ObjName, EmptyNameRemovesTheNameBytes)
{
    GmHandle h = newMarked(kObtRectangle);
    char name[] = "Field1";
    obSetName(h, name);
    // Field1 takes 7 bytes with its NUL, so the marker has moved from 86 to 93.
    EXPECT_EQ(typeDataAt(h, 86 + 7), "DATA123");
    char empty[] = "";
    ASSERT_EQ(obSetName(h, empty), h);
    ObjRec r = header(h);
    // An empty name is stored as no bytes at all, not as a single NUL, and the type data goes back
    // to offset 86.
    EXPECT_EQ(r.nameLen, 0);
    EXPECT_EQ(r.length, 86 + 8);
    EXPECT_EQ(typeDataAt(h, 86), "DATA123");
    EXPECT_EQ(nameOf(h), "");
    // Without a name there is no block to free, and the answer is null.
    EXPECT_EQ(obGetNameDup(h), nullptr);
    gmFree(h);
}

TEST(ObjName, HeaderLengthFollowsTheName)
{
    GmHandle h = newObj(kObtText);
    EXPECT_EQ(obGetHdrLen(h), 86);
    char a[] = "A";
    obSetName(h, a);
    // 86 for the header, one letter and the NUL.
    EXPECT_EQ(obGetHdrLen(h), 88);
    // The copy is a block of its own that the caller must unlock and free apart from the record.
    GmHandle dup = obGetNameDup(h);
    ASSERT_NE(dup, nullptr);
    EXPECT_STREQ(static_cast<char*>(gmLock(dup)), "A");
    gmUnlock(dup);
    gmFree(dup);
    gmFree(h);
}

TEST(ObjName, FailedGrowthLeavesTheRecordAsItWas)
{
    MsgRecorder rec;
    GmHandle h = newMarked(kObtRectangle);
    ObjRec before = header(h);
    char name[] = "A name that needs growth";
    // Makes the allocation that obSetName needs fail. It is switched off again directly after the
    // call, so that the checks below run normally.
    gmFailAfter(1);
    EXPECT_EQ(obSetName(h, name), nullptr);
    gmFailAfter(0);
    EXPECT_EQ(rec.count(), 1u);
    // Null alone is not enough: header and type data must be unchanged, because the caller still
    // owns the old record and goes on using it.
    ObjRec after = header(h);
    EXPECT_EQ(memcmp(&before, &after, sizeof before), 0);
    EXPECT_EQ(typeDataAt(h, 86), "DATA123");
    gmFree(h);
}

// Records from outside: every way a header can lie about its bytes.
TEST(ObjWellFormed, RefusesHeadersThatDoNotFitTheirBytes)
{
    // A row may change the bytes and also the count said to be available. That way a length can be
    // wrong against the header, the name or the bytes given.
    struct Row { const char* what; void (*damage)(unsigned char* p, uint32_t* avail); bool ok; };
    const Row rows[] = {
        {"sound", [](unsigned char*, uint32_t*) {}, true},
        {"name of 33 bytes", [](unsigned char* p, uint32_t*) { p[7] = 33; int32_t n = 86 + 33; memcpy(p, &n, 4); p[86 + 32] = 0; }, false},
        {"name without NUL", [](unsigned char* p, uint32_t*) { p[86 + 2] = 'C'; }, false},
        {"length below header", [](unsigned char* p, uint32_t*) { int32_t n = 87; memcpy(p, &n, 4); }, false},
        {"length above bytes", [](unsigned char* p, uint32_t*) { int32_t n = 200; memcpy(p, &n, 4); }, false},
        {"fewer bytes than a header", [](unsigned char*, uint32_t* a) { *a = 85; }, false},
        {"negative width", [](unsigned char* p, uint32_t*) { p[19] = 0x80; }, false},
        {"negative height", [](unsigned char* p, uint32_t*) { p[23] = 0xFF; }, false},
        {"fill kind 5", [](unsigned char* p, uint32_t*) { p[30] = 5; }, false},
        {"length exactly the bytes", [](unsigned char* p, uint32_t* a) { int32_t n = 160; memcpy(p, &n, 4); *a = 160; }, true},
    };
    for (const Row& row : rows) {
        unsigned char bytes[160] = {};
        // The base record is sound: header, the name AB with its NUL, and 4 bytes of type data, 93
        // in all. A length of 87 is therefore too small for header and name. Bytes 19 and 23 are
        // the top bytes of width and height, so setting them makes the value negative.
        int32_t len = 86 + 3 + 4;
        memcpy(bytes, &len, 4);
        bytes[4] = kObtRectangle;
        bytes[7] = 3;
        memcpy(bytes + 86, "AB", 3);
        uint32_t avail = sizeof bytes;
        row.damage(bytes, &avail);
        EXPECT_EQ(obIsWellFormedBytes(bytes, avail), row.ok) << row.what;
        // The same bytes are judged again as a block, so that both forms of the check agree.
        GmHandle h = gmFromBytes(bytes, static_cast<int32_t>(avail));
        EXPECT_EQ(obIsWellFormed(h), row.ok) << row.what;
        gmFree(h);
    }
    EXPECT_FALSE(obIsWellFormedBytes(nullptr, 100));
    EXPECT_FALSE(obIsWellFormed(nullptr));
}

TEST(ObjWellFormed, DamagedRecordIsNeverCopiedOrRenamed)
{
    unsigned char bytes[120] = {};
    // The length agrees with header and name, so only the name itself is wrong: 33 bytes with no
    // NUL among them.
    int32_t len = 86 + 33;
    memcpy(bytes, &len, 4);
    bytes[4] = kObtRectangle;
    bytes[7] = 33;   // a name longer than any buffer for it
    memset(bytes + 86, 'x', 33);
    GmHandle bad = gmFromBytes(bytes, sizeof bytes);
    // Begins after the damaged block exists, so it counts only what the refused calls might leave
    // behind.
    LeakCheck leaks;
    EXPECT_EQ(obDupRecord(bad), nullptr);
    EXPECT_EQ(obCopyTree(bad, nullptr), nullptr);
    EXPECT_EQ(nameOf(bad), "");
    char name[] = "B";
    EXPECT_EQ(obSetName(bad, name), nullptr);
    // The second argument is a running total. A damaged record adds nothing to it, so 7 comes
    // back.
    EXPECT_EQ(obGetRecSize(bad, 7), 7);
    EXPECT_EQ(leaks.delta(), 0);
    // The refused rename must not have repaired or changed the header.
    EXPECT_EQ(header(bad).nameLen, 33);
    gmFree(bad);
}

TEST(ObjSize, TypesWithoutTheirOwnSizeKeepTheStoredLength)
{
    // Answering header and name only would cut the type data at every save.
    const int16_t types[] = {kObtText, kObtEntry, kObtBitmap, kObtGroup, kObtPage, kObtTag};
    for (int16_t type : types) {
        GmHandle h = newObj(type, 40);
        char name[] = "N";
        obSetName(h, name);
        // 86 for the header, 2 for the name N with its NUL and 40 of type data give 128. The next
        // line shows this being added to the 100 passed in.
        EXPECT_EQ(obGetRecSize(h, 0), 86 + 2 + 40) << type;
        EXPECT_EQ(obGetRecSize(h, 100), 100 + 128) << type;
        GmHandle dup = obDupRecord(h);
        EXPECT_EQ(gmSize(dup), 128u) << type;
        gmFree(dup);
        gmFree(h);
    }
}

TEST(ObjSize, TreeSizeAddsExtraDataMembersAndAttached)
{
    LeakCheck leaks;
    GmHandle a = newObj(kObtRectangle, 8);
    GmHandle b = newObj(kObtEllipse, 12);   // 8 bytes of shape data and 4 stray ones
    GmHandle g = obMakeGroup(kObtGroup, a, b, nullptr);
    GmHandle t = newObj(kObtText, 4);
    obSetAttached(g, t);
    obSetExtra(a, gmPrefixFromBytes("0123456789", 10));
    // The group adds 86. The rectangle adds 94, and 14 for its extra data, 10 bytes behind a
    // 4-byte size. The ellipse adds 94 and not 98, as its stray bytes are not counted, and the
    // attached text adds 90. Together that is 378.
    EXPECT_EQ(obTreeSize(g, 0), 86 + (94 + 14) + 94 + 90);
    EXPECT_EQ(obTreeSize(nullptr, 5), 5);
    // Frees the members, the attached text and the extra data with the group, as the leak count
    // confirms.
    obFreeTree(g);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(ObjRec, NoneHandleAnswersZeroFalseOrEmpty)
{
    // Holds text beforehand, since the call must write an empty name even when there is no record.
    char name[32] = "junk";
    obGetName(nullptr, name);
    EXPECT_STREQ(name, "");
    char newName[] = "X";
    EXPECT_EQ(obSetName(nullptr, newName), nullptr);
    EXPECT_EQ(obGetNameDup(nullptr), nullptr);
    EXPECT_EQ(obGetType(nullptr), 0);
    EXPECT_EQ(obGetFillKind(nullptr), 0);
    EXPECT_EQ(obGetHdrLen(nullptr), 0);
    EXPECT_EQ(obGetRecSize(nullptr, 9), 9);
    EXPECT_EQ(obGetEntryOptions(nullptr), 0);
    EXPECT_EQ(obEnsureFilled(nullptr), 0);
    EXPECT_EQ(obReAlloc(nullptr, 100), nullptr);
    const unsigned char pattern[24] = {1};
    EXPECT_EQ(obSetPatternFill(nullptr, pattern), 0);
    EXPECT_FALSE(obIsUnscaled(nullptr));
    EXPECT_FALSE(obCanRotate(nullptr));
    EXPECT_FALSE(obIsResizable(nullptr));
    // These two answer true for no record, so code that leaves out hidden or unprinted objects
    // leaves it out too. The flag questions below answer false.
    EXPECT_TRUE(obIsNoPrint(nullptr));
    EXPECT_TRUE(obIsHidden(nullptr));
    bool (*const falseForNone[])(GmHandle) = {obIsLocked, obIsEditOnClick, obIsUntouchedText,
                                              obIsTemporary};
    for (auto f : falseForNone) EXPECT_FALSE(f(nullptr));
    EXPECT_EQ(obGetFillRec(nullptr), nullptr);
    EXPECT_EQ(obGetPatternFill(nullptr), nullptr);
    EXPECT_EQ(obGetPenWidth(nullptr), 0);
    // Setters on none do nothing and do not fail.
    obSetFlags(nullptr, kObfLock, true);
    obToggleFlags(nullptr, kObfLock);
    obSetHidden(nullptr, true);
    obSetFillKind(nullptr, 1);
    obSetColorRole(nullptr, kRoleFill, 1);
    obSetDataHead(nullptr, 1, 2);
}

TEST(ObjFlags, GettersAndSettersMeetOnTheirBits)
{
    struct Row { uint32_t bit; bool (*get)(GmHandle); };
    const Row rows[] = {{kObfNoPrint, obIsNoPrint}, {kObfHide, obIsHidden},
                        {kObfLock, obIsLocked}, {kObfEditOnClick, obIsEditOnClick},
                        {kObfUntouchedText, obIsUntouchedText}, {kObfTemporary, obIsTemporary}};
    GmHandle h = newObj(kObtText);
    for (const Row& row : rows) {
        EXPECT_FALSE(row.get(h)) << row.bit;
        obSetFlags(h, row.bit, true);
        EXPECT_TRUE(row.get(h)) << row.bit;
        // Equality, not a bit test: setting one flag must leave the others clear, and the toggle
        // before it must have cleared its own.
        EXPECT_EQ(header(h).flags, row.bit);
        obToggleFlags(h, row.bit);
        EXPECT_FALSE(row.get(h)) << row.bit;
    }
    EXPECT_TRUE(obIsResizable(h));
    obSetFlags(h, kObfFixed, true);
    EXPECT_FALSE(obIsResizable(h));
    // The call takes the opposite sense of the stored flag: false sets kObfNoRotate and true
    // clears it.
    obSetRotatable(h, false);
    EXPECT_EQ(header(h).flags & kObfNoRotate, kObfNoRotate);
    obSetRotatable(h, true);
    obSetHidden(h, true);
    obSetTemporary(h, true);
    // The flag against rotation is gone, while the fixed flag set earlier is still there beside
    // the two new ones.
    EXPECT_EQ(header(h).flags, kObfFixed | kObfHide | kObfTemporary);
    gmFree(h);
}

TEST(ObjFlags, RotationIsRefusedForControlsChartsAndFlaggedShapes)
{
    struct Row { int16_t type; uint32_t flags; bool can; };
    // Controls, charts and the note are refused by type even with no flag set. The rectangle
    // appears twice to show that for it the flag decides.
    const Row rows[] = {{kObtCheckbox, 0, false}, {kObtPieChart, 0, false},
                        {kObtRectangle, kObfNoRotate, false}, {kObtBitmap, 0, true},
                        {kObtRectangle, 0, true}, {kObtEntry, 0, false},
                        {kObtXYPlot, 0, false}, {kObtNote, 0, false}, {kObtText, 0, true}};
    for (const Row& row : rows) {
        GmHandle h = newObj(row.type);
        obSetFlags(h, row.flags, true);
        EXPECT_EQ(obCanRotate(h), row.can) << row.type;
        gmFree(h);
    }
}

TEST(ObjFill, ExtraSizeByKind)
{
    // Only a pattern and a gradient keep a record of their own behind the type data. Solid and
    // hatched fills need no bytes beyond the header.
    EXPECT_EQ(obFillExtraSize(kFillPattern), 24);
    EXPECT_EQ(obFillExtraSize(kFillGradient), 40);
    EXPECT_EQ(obFillExtraSize(kFillSolid), 0);
    EXPECT_EQ(obFillExtraSize(kFillHatch), 0);
}

TEST(ObjFill, PatternFillOnAClosedShapeGrowsAndCompares)
{
    LeakCheck leaks;
    GmHandle h = newMarked(kObtRectangle);
    char name[] = "Box";
    obSetName(h, name);
    unsigned char pattern[24];
    for (int i = 0; i < 24; ++i) pattern[i] = static_cast<unsigned char>(i + 1);
    // Not zero means that the record changed. The same pattern given again further down answers 0.
    EXPECT_NE(obSetPatternFill(h, pattern), 0);
    ObjRec r = header(h);
    EXPECT_EQ(r.fillKind, kFillPattern);
    // Header 86, Box with its NUL 4, marker 8 and pattern 24 make 122.
    EXPECT_EQ(r.length, 86 + 4 + 8 + 24);
    {
        // The pointer from obGetPatternFill is good only while the record is locked, and the lock
        // ends before the next call that may resize it.
        GmLock<ObjRec> locked(h);
        unsigned char* fill = obGetPatternFill(locked.get());
        ASSERT_NE(fill, nullptr);
        EXPECT_EQ(fill - reinterpret_cast<unsigned char*>(locked.get()), 86 + 4 + 8);
        EXPECT_EQ(memcmp(fill, pattern, 24), 0);
    }
    EXPECT_EQ(obSetPatternFill(h, pattern), 0);   // the same pattern again
    EXPECT_EQ(typeDataAt(h, 90), "DATA123");
    gmFree(h);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(ObjFill, FillRecordPlaceByType)
{
    struct Row { int16_t type; int32_t dataBytes; int16_t points; int32_t at; };
    // The fill starts where the shape's own data ends: 86 + 8 for a square, 86 + 16 for a round
    // rectangle. A polygon has a 2-byte count and 8 bytes for each point, so two points put it at
    // 104.
    const Row rows[] = {{kObtSquare, 8, 0, 94}, {kObtRoundRect, 16, 0, 102},
                        {kObtPie, 20, 0, 106}, {kObtPolygon, 18, 2, 86 + 2 + 16},
                        {kObtCube, 2, 0, 88}, {kObtPlaceable803, 8, 0, 94}};
    const unsigned char pattern[24] = {9, 9, 9};
    for (const Row& row : rows) {
        GmHandle h = newObj(row.type, row.dataBytes);
        // The first two bytes of type data hold the point count that the polygon's size is worked
        // out from. For the other types the word is zero.
        gmWriteBytes(h, 86, &row.points, 2);
        EXPECT_NE(obSetPatternFill(h, pattern), 0) << row.type;
        {
            GmLock<ObjRec> r(h);
            unsigned char* fill = obGetFillRec(r.get());
            EXPECT_EQ(fill - reinterpret_cast<unsigned char*>(r.get()), row.at) << row.type;
            EXPECT_EQ(r->length, row.at + 24) << row.type;
        }
        gmFree(h);
    }
}

TEST(ObjFill, PatternFillIsRefusedWhereNoPlaceIsKnown)
{
    const unsigned char pattern[24] = {1, 2, 3};
    struct Row { int16_t type; int32_t dataBytes; int16_t points; };
    // A polyline is no closed shape; an arrow's place is its own; a polygon
    // whose point count runs past its record cannot be grown into.
    const Row rows[] = {{kObtPolyline, 18, 2}, {kObtArrow, 16, 0}, {kObtPolygon, 18, 10000},
                        {kObtPolygon, 18, -3}};
    for (const Row& row : rows) {
        GmHandle h = newObj(row.type, row.dataBytes);
        gmWriteBytes(h, 86, &row.points, 2);
        ObjRec before = header(h);
        uint32_t size = gmSize(h);
        EXPECT_EQ(obSetPatternFill(h, pattern), 0) << row.type;
        ObjRec after = header(h);
        EXPECT_EQ(memcmp(&before, &after, sizeof before), 0) << row.type;
        // The block must keep its size too, because growing it before noticing the bad count would
        // leave a changed record behind a refusal.
        EXPECT_EQ(gmSize(h), size) << row.type;
        gmFree(h);
    }
}

TEST(ObjFill, FillRecordBeyondTheLengthIsNotAnswered)
{
    GmHandle h = newObj(kObtRectangle, 8);
    uint8_t kind = kFillPattern;
    obSetAttr(h, kAttrFillKind, &kind);   // claims a pattern the record does not hold
    {
        GmLock<ObjRec> r(h);
        // The pattern would start at 94, which is where the record ends. The getters must compare
        // with the stored length, or the caller would read 24 bytes past it.
        EXPECT_EQ(obGetPatternFill(r.get()), nullptr);
        EXPECT_EQ(obGetFillRec(r.get()), nullptr);
    }
    gmFree(h);
}

TEST(ObjFill, FillKindOnlyForFillableTypes)
{
    struct Row { int16_t type; int kind; int expect; };
    // A refused kind leaves the record at kFillNone. That happens for a type that cannot be
    // filled, such as a polyline or a text, and for kind 5 on a type that can.
    const Row rows[] = {{kObtRectangle, kFillGradient, kFillGradient}, {kObtEntry, kFillSolid, kFillSolid},
                        {kObtPolyline, kFillSolid, kFillNone}, {kObtRectangle, 5, kFillNone},
                        {kObtBarChart, kFillHatch, kFillHatch}, {kObtText, kFillSolid, kFillNone}};
    for (const Row& row : rows) {
        GmHandle h = newObj(row.type);
        obSetFillKind(h, row.kind);
        EXPECT_EQ(obGetFillKind(h), row.expect) << row.type;
        gmFree(h);
    }
}

TEST(ObjColor, FillColourMakesAShapeSolidButBackgroundDoesNot)
{
    GmHandle fill = newObj(kObtRectangle, 8);
    GmHandle back = newObj(kObtRectangle, 8);
    // Setting a fill colour also turns the fill kind to solid, since the colour would not show
    // while the kind is none. Background and line colours store only themselves.
    obSetFillColor(fill, 0x0000FF);
    obSetBackColor(back, 0x00FF00);
    EXPECT_EQ(header(fill).fillKind, kFillSolid);
    EXPECT_EQ(header(fill).fillColor, 0x0000FF);
    EXPECT_EQ(header(back).fillKind, kFillNone);
    EXPECT_EQ(header(back).backColor, 0x00FF00);
    obSetFrameColor(back, 0x123456);
    EXPECT_EQ(header(back).lineColor, 0x123456);
    EXPECT_EQ(header(back).fillKind, kFillNone);
    gmFree(fill);
    gmFree(back);
}

TEST(ObjColor, FollowUpsByType)
{
    struct Row { int16_t type; int role; int kind; };
    // For entry and equation fields it is the background that makes the fill solid, and the fill
    // colour does not. Shapes such as the ellipse work the other way round, and for text, label
    // and table the fill colour leaves the kind alone.
    const Row rows[] = {{kObtEntry, kRoleBack, kFillSolid}, {kObtEquationField, kRoleBack, kFillSolid},
                        {kObtEntry, kRoleFill, kFillNone}, {kObtText, kRoleFill, kFillNone},
                        {kObtLabel, kRoleFill, kFillNone}, {kObtTable, kRoleFill, kFillNone},
                        {kObtEllipse, kRoleFill, kFillSolid}, {kObtEllipse, kRoleLine, kFillNone}};
    for (const Row& row : rows) {
        GmHandle h = newObj(row.type, 8);
        obSetColorRole(h, row.role, 0x20);
        EXPECT_EQ(header(h).fillKind, row.kind) << row.type << " role " << row.role;
        gmFree(h);
    }
}

TEST(ObjColor, GroupColourReachesEveryMember)
{
    LeakCheck leaks;
    GmHandle a = newObj(kObtRectangle, 8);
    GmHandle b = newObj(kObtCircle, 8);
    GmHandle g = obMakeGroup(kObtGroup, a, b, nullptr);
    // Only the group is named here; its members must be reached through it.
    obSetFillColor(g, 0x00AA00);
    // The colour reaches the whole tree; the type follow-up reaches the
    // group and the records one level below it.
    EXPECT_EQ(header(a).fillColor, 0x00AA00);
    EXPECT_EQ(header(b).fillColor, 0x00AA00);
    EXPECT_EQ(header(a).fillKind, kFillSolid);
    obFreeTree(g);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(ObjFields, EntryOptionsAndSingleLineFields)
{
    GmHandle entry = newObj(kObtEntry, 100);
    int16_t several = 1;
    // The option word lies 76 bytes into the type data, at 162 from the start of the record. Any
    // option other than 0 set here stops the entry from counting as single line.
    gmWriteBytes(entry, 86 + 76, &several, 2);
    EXPECT_EQ(obGetEntryOptions(entry), 1);
    EXPECT_FALSE(fldIsSingleLine(entry));
    GmHandle single = newObj(kObtListField, 100);
    EXPECT_TRUE(fldIsSingleLine(single));
    GmHandle short_ = newObj(kObtEntry, 20);   // too short to hold an option word
    EXPECT_EQ(obGetEntryOptions(short_), 0);
    // It has no type data at all and still counts as single line, so the answer for this type
    // cannot rest on an option word.
    GmHandle eq = newObj(kObtEquationField);
    EXPECT_TRUE(fldIsSingleLine(eq));
    GmHandle text = newObj(kObtText, 100);
    // The same word in a text record is ignored, because the type is looked at before the bytes.
    gmWriteBytes(text, 86 + 76, &several, 2);
    EXPECT_EQ(obGetEntryOptions(text), 0);
    EXPECT_FALSE(fldIsSingleLine(text));
    for (GmHandle h : {entry, single, short_, eq, text}) gmFree(h);
}

TEST(ObjFields, DataHeadStaysWithinTheRecord)
{
    GmHandle h = newObj(kObtText, 8);
    // The pair goes into the first 8 bytes of type data as two 32 bit values, so a record with
    // less room than that must be left alone.
    obSetDataHead(h, 11, 22);
    {
        GmLock<unsigned char> p(h);
        int32_t v[2];
        memcpy(v, p.get() + 86, 8);
        EXPECT_EQ(v[0], 11);
        EXPECT_EQ(v[1], 22);
    }
    GmHandle bare = newObj(kObtText, 4);
    obSetDataHead(bare, 1, 2);   // no room for the pair: nothing written
    EXPECT_EQ(header(bare).length, 90);
    gmFree(bare);
    gmFree(h);
}

TEST(ObjPen, WidthHonoursTheOnePixelBitOnlyForDrawnLines)
{
    // A header on the stack is enough, as the width is worked out from the two line fields alone.
    ObjRec r = {};
    r.lineWidth = 10000;
    // 0x8000 is the one-pixel bit. It leaves a wide line of 10000 as it is, and it must not turn a
    // width of 0, meaning no line, into a visible one.
    r.lineStyle = 0x8000;
    EXPECT_EQ(obGetPenWidth(&r), 10000);
    r.lineWidth = 0;
    EXPECT_EQ(obGetPenWidth(&r), 0);
    r.lineStyle = 0;
    r.lineWidth = 1;
    EXPECT_EQ(obGetPenWidth(&r), 1);
    r.lineStyle = 0x8000;
    // With the bit set, a width of 1 may be raised to that of a pixel, so only the lower limit is
    // checked.
    EXPECT_GE(obGetPenWidth(&r), 1);
}

TEST(ObjTypes, GroupsAgreeWithTheCodeTable)
{
    // Each row asks one type question about one code. Pairs with opposite answers mark the border
    // of a group, such as the pie as a closed shape and the arc as none.
    struct Row { bool (*pred)(int16_t); int16_t type; bool expect; };
    const Row rows[] = {
        {obIsOtherType, kObtGrid, true}, {obIsOtherType, kObtRectangle, false},
        {obIsOtherType, kObtPagePicture, true}, {obIsOtherType, kObtPlaceable801, true},
        {obIsPlaceableType, 56, false}, {obIsPlaceableType, kObtMarkRect, true},
        {obIsPlaceableType, kObtPage, false}, {obIsPlaceableType, 3, false},
        {obIsKnownType, kObtPage, true}, {obIsKnownType, kObtKnown303, true},
        {obIsKnownType, 1003, false}, {obIsClosedShape, kObtPie, true}, {obIsClosedShape, kObtArc, false},
        {obIsClosedShape, kObtPolyline, false}, {obIsClosedShape, kObtPlaceable803, true},
        {obCanFill, kObtPieChart, true}, {obCanFill, kObtText, false},
        {obIsLineType, kObtLineKind22, true}, {obIsLineType, kObtPolygon, false},
        {obIsPathType, kObtClosedCurve, true}, {obIsPathType, kObtLine, false},
        {obIsFieldType, kObtGroupBox, true}, {obIsFieldType, kObtSimpleField, false},
        {obHasFont, kObtNote, true}, {obHasFont, kObtCheckbox, true}, {obHasFont, kObtBitmap, false},
        {obHasPropsOther, kObtNeverDrawn, true}, {obHasPropsOther, kObtCalendar, false},
        {obIsDbBound, 93, true}, {obIsDbBound, 95, false},
        {obIsNotTextual, kObtLabel, false}, {obIsNotTextual, kObtCheckbox, true},
    };
    for (const Row& row : rows) EXPECT_EQ(row.pred(row.type), row.expect) << row.type;
    // Runs through all codes from 0 to 1099, named or not, for two rules between the groups: a
    // placeable type must be known, and a closed shape must be fillable. The first does not hold
    // in reverse, as the page is known but not placeable.
    for (int16_t t = 0; t < 1100; ++t) {
        if (obIsPlaceableType(t)) {
            EXPECT_TRUE(obIsKnownType(t)) << t;
        }
        if (obIsClosedShape(t)) {
            EXPECT_TRUE(obCanFill(t)) << t;
        }
    }
}
