// Field data-type rules and the attribute setters: default formats, text
// flags by type, computed fields, type and flags with and without an
// equation, fill mode, the edit word, select-all, alignment codes and the
// tree getters and setters.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>
#include "formlogic/fldattr.h"
#include "formlogic/fldrec.h"
#include "formlogic/fldvaluetype.h"
#include "formlogic/propattr.h"
#include "foundation/app.h"
#include "model/objtree.h"
#include "richtext/txcode.h"
#include "tests/formlogic/fldmake.h"

namespace {
const PageRect kFieldRect = {0, 0, 2000, 400};

// Gives a pointer into the record itself. The tests call it again for each access and keep no
// pointer across a setter.
EntryFieldData* fieldOf(GmHandle h) { return dataIn<EntryFieldData>(h); }

// The length 4 counts the terminating NUL. The setters care that an equation is present: it forces
// data type 7 and fill mode 2.
GmHandle withEquation(GmHandle h)
{
    return fldSetProp(h, kFpEquation, "a+b", 4);
}

// The two marker strings keep a missing property and a malformed text apart from a text that is
// really empty. The inner block releases the lock before the duplicate is freed.
std::string displayText(GmHandle h)
{
    GmHandle t = fldGetPropDup(h, kFpDisplayText);
    if (!t) return "<none>";
    std::string s;
    {
        GmLock<char> p(t);
        const int32_t n = txCheckText(p.get(), static_cast<int32_t>(gmSize(t)));
        s = n >= 0 ? std::string(p.get(), static_cast<size_t>(n)) : "<bad>";
    }
    gmFree(t);
    return s;
}

// Copies as many bytes as the record's own length field states, not the size of its memory block,
// so two copies can be compared before and after a call.
std::vector<unsigned char> objBytesOf(GmHandle h)
{
    GmLock<ObjRec> r(h);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(r.get());
    return std::vector<unsigned char>(p, p + r->length);
}

// The runtime switch outlives a test. The destructor sets it back to 0 even when a fatal check
// returns early, so a test that turns it on can't affect the next one. It doesn't restore an
// earlier value.
struct RuntimeOff {
    RuntimeOff() { appSetRuntime(0); }
    ~RuntimeOff() { appSetRuntime(0); }
};
}  // namespace

TEST(FieldAttributes, DefaultFormatByType)
{
    RuntimeOff design;
    // Only types 4 to 7, 10 to 12 and 60 have a default format in this table; the rest, including
    // 0 and -1, answer 0. With the runtime switch on, the same types all answer 0.
    const struct { int16_t type; int16_t format; } cases[] = {
        {4, 1}, {5, 1}, {6, 515}, {7, 515}, {10, 8}, {11, 8}, {12, 8}, {60, 25},
        {3, 0}, {9, 0}, {13, 0}, {14, 0}, {31, 0}, {59, 0}, {61, 0}, {0, 0}, {-1, 0}};
    for (const auto& c : cases) EXPECT_EQ(fldDefaultFormat(c.type), c.format) << c.type;
    appSetRuntime(1);
    for (const auto& c : cases) EXPECT_EQ(fldDefaultFormat(c.type), 0) << c.type;
}

TEST(FieldAttributes, FlagsForType)
{
    RuntimeOff design;
    // Types 3 and 31 may be multiline: bit 0x1 brings 0x8 with it, and 0x30 is added, so 0x1
    // becomes 0x39. Type 14 loses 0x30 and keeps 0x8 only together with 0x1. The other types lose
    // 0x1 and 0x8 and gain 0x30. Bits outside these stay, as 0x41 to 0x70 and the high bit of
    // 0x10000001 show.
    const struct { int32_t flags; int16_t type; int32_t out; } cases[] = {
        {0x0, 3, 0x30},          {0x1, 3, 0x39},          {0x1, 31, 0x39},    {0x39, 14, 0x09},
        {0x8, 14, 0x0},          {0x9, 5, 0x30},          {0x41, 7, 0x70},    {0x10000001, 4, 0x10000030},
        {0x9, 14, 0x9},          {0x30, 14, 0x0},         {0x0, 8, 0x30},     {0x1, 0, 0x30}};
    for (const auto& c : cases) EXPECT_EQ(fldFlagsForType(c.flags, c.type), c.out) << c.flags << " " << c.type;
    appSetRuntime(1);
    // With the runtime switch on, the flags come back as they were given.
    EXPECT_EQ(fldFlagsForType(0x9, 5), 0x9);
    EXPECT_EQ(fldFlagsForType(0x1, 3), 0x1);
}

TEST(FieldAttributes, TypeFiveMakesAMultiLineFieldSingleLine)
{
    RuntimeOff design;
    GmHandle f = makeField(kObtEntry, 1, 0, -240, kFieldRect);
    fieldOf(f)->textFlags = 0x9;
    // The flags are worked out first, 0x9 for type 5 giving 0x30, and then stored with the type.
    // The type change also brings in its default format, 1.
    fldSetTypeFlags(f, 5, fldFlagsForType(fieldOf(f)->textFlags, 5));
    EXPECT_EQ(fieldOf(f)->textFlags & 0x9, 0);
    EXPECT_EQ(fieldOf(f)->dataType, 5);
    EXPECT_EQ(fieldOf(f)->displayFormat, 1);
    obFreeRecord(f);
}

TEST(FieldAttributes, InitComputed)
{
    RuntimeOff design;
    EntryFieldData d;
    memset(&d, 0, sizeof d);
    d.dataType = 3;
    d.fillMode = 1;
    d.textFlags = 0x9;
    // No type has 44 as its default format, so finding it later proves that the format was left
    // alone.
    d.displayFormat = 44;
    // Turning a field into a computed one makes it type 7 with fill mode 2, and its flags follow
    // the rule for that type, 0x9 to 0x30.
    fldInitComputed(&d, true);
    EXPECT_EQ(d.dataType, 7);
    EXPECT_EQ(d.fillMode, 2);
    EXPECT_EQ(d.textFlags, 0x30);
    EXPECT_EQ(d.displayFormat, 44);
    d.fillMode = 2;
    d.textFlags = 0x9;
    // Switching back only resets the fill mode to 1. The type stays 7 and the flags aren't
    // recalculated, so 0x9 remains.
    fldInitComputed(&d, false);
    EXPECT_EQ(d.fillMode, 1);
    EXPECT_EQ(d.dataType, 7);
    EXPECT_EQ(d.textFlags, 0x9);
    fldInitComputed(nullptr, true);
}

TEST(FieldAttributes, TypeChangeResetsFormatUnlessEquationForcesRealNumber)
{
    RuntimeOff design;
    GmHandle f = makeField(kObtEntry, 1, 0, -240, kFieldRect);
    fieldOf(f)->dataType = 4;
    fieldOf(f)->displayFormat = 1;
    // Changing from type 4 to 7 replaces the format by the new type's default, 515.
    fldSetTypeFlags(f, 7, 0x30);
    EXPECT_EQ(fieldOf(f)->dataType, 7);
    EXPECT_EQ(fieldOf(f)->displayFormat, 515);
    EXPECT_EQ(fieldOf(f)->textFlags, 0x30);
    fieldOf(f)->displayFormat = 777;
    // Without an equation the flags are stored as given: 0x31 stays although the flag rule for
    // type 7 would drop bit 0x1.
    fldSetTypeFlags(f, 7, 0x31);   // same type: the format stays
    EXPECT_EQ(fieldOf(f)->displayFormat, 777);
    EXPECT_EQ(fieldOf(f)->textFlags, 0x31);

    GmHandle e = withEquation(makeField(kObtEntry, 1, 0, -240, kFieldRect));
    fieldOf(e)->dataType = 3;
    fieldOf(e)->displayFormat = 12;
    fieldOf(e)->textFlags = 0x9;
    // The equation overrides the request for type 6: the field becomes type 7, its flags follow
    // that type's rule (0x1 to 0x30), and the format 12 stays even though the type changes from 3.
    fldSetTypeFlags(e, 6, 0x1);
    EXPECT_EQ(fieldOf(e)->dataType, 7);
    EXPECT_EQ(fieldOf(e)->displayFormat, 12);
    EXPECT_EQ(fieldOf(e)->textFlags, 0x30);
    int16_t type = 0;
    int32_t flags = 0;
    EXPECT_TRUE(fldGetTypeFlags(e, &type, &flags));
    EXPECT_EQ(type, 7);
    EXPECT_EQ(flags, 0x30);
    GmHandle box = makeControl(kObtCheckbox, 0, -240, "x", kFieldRect);
    EXPECT_FALSE(fldGetTypeFlags(box, &type, &flags));
    fldSetTypeFlags(box, 4, 0);   // ignored
    obFreeRecord(box);
    obFreeRecord(f);
    obFreeRecord(e);
}

TEST(FieldAttributes, FillModeAndFormat)
{
    GmHandle f = makeField(kObtEntry, 1, 0, -240, kFieldRect);
    fldSetFillMode(f, 2);
    EXPECT_EQ(fldGetFillMode(f), 2);
    fldSetFillMode(f, 1);
    EXPECT_EQ(fldGetFillMode(f), 1);
    GmHandle e = withEquation(makeField(kObtEntry, 1, 0, -240, kFieldRect));
    // A field with an equation doesn't accept fill mode 1; it reads back 2.
    fldSetFillMode(e, 1);
    EXPECT_EQ(fldGetFillMode(e), 2);
    fldSetFormat(f, 0x203);
    EXPECT_EQ(fldGetFormat(f), 0x203);
    EXPECT_EQ(fldGetFormat(nullptr), 0);
    EXPECT_EQ(fldGetFillMode(nullptr), 0);
    obFreeRecord(f);
    obFreeRecord(e);
}

TEST(FieldAttributes, EditWordAndSelectAll)
{
    RuntimeOff design;
    // The word replaces the low half of the flags and the high half stays. Type 3 ties 0x8 to 0x1,
    // so word 0x0808 leaves only 0x0800. Type 14 gets 0x9 even from word 0. Type 4 drops 0x1 from
    // 0x0041 and adds 0x30, which makes 0x70.
    const struct { int16_t kind, type; int32_t before; uint16_t word; int32_t after; } cases[] = {
        {kObtEntry, 3, 0x10000000, 0x0001, 0x10000009},
        {kObtEntry, 3, 0x00000009, 0x0000, 0x00000000},
        {kObtEntry, 14, 0x00000000, 0x0000, 0x00000009},
        {kObtListField, 4, 0x00000000, 0x0041, 0x00000070},
        {kObtEntry, 3, 0x7FFF0000, 0x0808, 0x7FFF0800},
        {kObtEquationField, 3, 0x00000000, 0x0001, 0x00000000},   // not an entry or list field
    };
    for (const auto& c : cases) {
        GmHandle f = makeField(c.kind, 1, 0, -240, kFieldRect);
        fieldOf(f)->dataType = c.type;
        fieldOf(f)->textFlags = c.before;
        fldSetEditWord(f, c.word);
        EXPECT_EQ(fieldOf(f)->textFlags, c.after) << c.type << " " << c.word;
        obFreeRecord(f);
    }
    GmHandle f = makeField(kObtEntry, 1, 0, -240, kFieldRect);
    fieldOf(f)->textFlags = 0x9;
    // Select-all touches bit 0x40 alone: 0x9 becomes 0x49 and then 0x9 again.
    fldSetSelectAll(f, true);
    EXPECT_EQ(fieldOf(f)->textFlags, 0x49);
    fldSetSelectAll(f, false);
    EXPECT_EQ(fieldOf(f)->textFlags, 0x9);
    obFreeRecord(f);
}

TEST(FieldAttributes, AlignmentTakesAlignmentCodesOutOfTheText)
{
    GmHandle f = makeField(kObtEntry, 1, 0, -240, kFieldRect);
    char text[64];
    int32_t n = 0;
    text[n++] = 'A';
    n += txPutShortCode(text + n, kTxAlign, 2);
    text[n++] = 'B';
    text[n] = 0;
    fldSetProp(f, kFpDisplayText, text, n + 1);
    // Makes sure the alignment code really is in the stored text before the setter is asked to
    // remove it.
    ASSERT_EQ(displayText(f).size(), static_cast<size_t>(n));
    propSetAlign(f, 6);
    EXPECT_EQ(fieldOf(f)->align, 6);
    EXPECT_EQ(displayText(f), "AB");
    EXPECT_EQ(fldCalcSizeOf(f), 86 + 3 + 100 + 6 + 3);
    EXPECT_EQ(propGetAlign(f), 6);
    obFreeRecord(f);
}

TEST(FieldAttributes, TreeGettersAnswerTheFirstNonZero)
{
    GmHandle a = makeField(kObtEntry, 0, 0, -240, kFieldRect, "A");
    GmHandle b = makeField(kObtEntry, 3, 0x00500050, -240, kFieldRect, "B");
    fieldOf(a)->align = 0;
    fieldOf(b)->align = 2;
    fieldOf(a)->displayFormat = 0;
    fieldOf(b)->displayFormat = 25;
    fieldOf(a)->fillMode = 0;
    fieldOf(b)->fillMode = 2;
    fieldOf(a)->textFlags = 0;
    // The bit above the low half is there to show that the tree getter returns only the low 16
    // bits, 0x9.
    fieldOf(b)->textFlags = 0x10009;
    // The first member has zero in each value and the second doesn't, so a getter that stopped at
    // the first member would answer 0.
    GmHandle g = obMakeGroup(kObtGroup, a, b, nullptr);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(propGetAlignTree(g), 2);
    EXPECT_EQ(fldGetFormatTree(g), 25);
    EXPECT_EQ(fldGetFillModeTree(g), 2);
    EXPECT_EQ(obGetTextFlagsTree(g), 0x9);
    int16_t style = 0;
    uint32_t corner = 0;
    EXPECT_TRUE(propGetFrameTree(g, &style, &corner));
    EXPECT_EQ(style, 3);
    EXPECT_EQ(corner, 0x00500050u);
    // The plain getter doesn't go down into a group, which has no alignment of its own.
    EXPECT_EQ(propGetAlign(g), 0);

    propSetAlignTree(g, 9);
    fldSetFormatTree(g, 8);
    fldSetFillModeTree(g, 1);
    fldSetSelectAllTree(g, true);
    EXPECT_EQ(fieldOf(a)->align, 9);
    EXPECT_EQ(fieldOf(b)->align, 9);
    EXPECT_EQ(fieldOf(a)->displayFormat, 8);
    EXPECT_EQ(fieldOf(b)->displayFormat, 8);
    EXPECT_EQ(fieldOf(a)->fillMode, 1);
    EXPECT_EQ(fieldOf(a)->textFlags & 0x40, 0x40);
    EXPECT_EQ(fieldOf(b)->textFlags & 0x40, 0x40);
    propSetFrameTree(g, 1, 0);
    EXPECT_EQ(fieldOf(a)->frameStyle, 1);
    EXPECT_EQ(fieldOf(b)->frameStyle, 1);
    EXPECT_EQ(fieldOf(b)->corner, 0u);
    // Frees the members along with the group, so a and b must not be freed separately.
    obFreeTree(g);
}

TEST(FieldAttributes, FrameKeepsTheCornerForTheSameRoundedStyle)
{
    GmHandle f = makeField(kObtEntry, 3, 0x00500050, -240, kFieldRect);
    // An entry field keeps its corner when the same rounded style is set again. Any change of the
    // whole style value clears it, even 3 to 0x103, and the corner argument isn't stored in either
    // case.
    propSetFrame(f, 3, 7);
    EXPECT_EQ(fieldOf(f)->frameStyle, 3);
    EXPECT_EQ(fieldOf(f)->corner, 0x00500050u);   // the argument is not stored
    propSetFrame(f, 0x103, 7);                    // another line style: changed
    EXPECT_EQ(fieldOf(f)->corner, 0u);
    fieldOf(f)->frameStyle = 8;
    fieldOf(f)->corner = 0x00030100;
    propSetFrame(f, 8, 0x00030100);               // kind 8 always clears it
    EXPECT_EQ(fieldOf(f)->corner, 0u);
    fieldOf(f)->frameStyle = 9;
    fieldOf(f)->corner = 0x00030100;
    propSetFrame(f, 9, 0);                        // the same cell kind 9 keeps it
    EXPECT_EQ(fieldOf(f)->corner, 0x00030100u);

    GmHandle n = makeCounter(1, 0, kFieldRect);
    // Counters follow another rule: the argument is stored as given, but reading the frame reports
    // corner 0. The variable starts at 1 so that this 0 must have been written.
    propSetFrame(n, 3, 99);
    EXPECT_EQ(dataIn<CounterData>(n)->frameStyle, 3);
    EXPECT_EQ(dataIn<CounterData>(n)->corner, 99u);
    int16_t style = 0;
    uint32_t corner = 1;
    EXPECT_TRUE(propGetFrame(n, &style, &corner));
    EXPECT_EQ(style, 3);
    EXPECT_EQ(corner, 0u);   // a counter's corner reads 0
    propSetAlign(n, 6);
    EXPECT_EQ(propGetAlign(n), 6);

    GmHandle r = makeEntryRef(1, 0, "F1", kFieldRect);
    // An entry reference both stores the corner argument and reports it.
    propSetFrame(r, 3, 0x00200020);
    EXPECT_TRUE(propGetFrame(r, &style, &corner));
    EXPECT_EQ(style, 3);
    EXPECT_EQ(corner, 0x00200020u);
    propSetAlign(r, 2);
    EXPECT_EQ(propGetAlign(r), 2);

    GmHandle box = makeControl(kObtCheckbox, 0, -240, "x", kFieldRect);
    // A checkbox has no frame: the getter answers false and also resets the style, which still
    // held 3 from the call above.
    EXPECT_FALSE(propGetFrame(box, &style, &corner));
    EXPECT_EQ(style, 0);
    propSetAlign(box, 2);
    EXPECT_EQ(propGetAlign(box), 0);
    obFreeRecord(f);
    obFreeRecord(n);
    obFreeRecord(r);
    obFreeRecord(box);
}

TEST(FieldAttributes, AlignmentUnderFailingMemoryLeavesTheFieldWhole)
{
    char text[64];
    int32_t n = 0;
    text[n++] = 'A';
    n += txPutShortCode(text + n, kTxAlign, 2);
    text[n++] = 'B';
    text[n] = 0;
    bool sawFailure = false, sawSuccess = false;
    // Moves the point of failure further along the allocations with each round, on a fresh field
    // each time, so that early rounds fail and later ones get through.
    for (int k = 1; k <= 6; ++k) {
        GmHandle f = makeField(kObtEntry, 1, 0, -240, kFieldRect);
        fldSetProp(f, kFpDisplayText, text, n + 1);
        const std::vector<unsigned char> before = objBytesOf(f);
        gmFailAfter(k);
        fldSetAlign(f, 6);
        // Switched off before the checks, because reading the text back makes a duplicate that
        // needs memory itself.
        gmFailAfter(0);
        // Alignment and text must change together or not at all. The new alignment beside the old
        // text, or the reverse, fails one of the two branches.
        if (fieldOf(f)->align == 6) {
            sawSuccess = true;
            EXPECT_EQ(displayText(f), "AB") << k;
        } else {
            sawFailure = true;
            EXPECT_EQ(objBytesOf(f), before) << k;
        }
        EXPECT_TRUE(obIsWellFormed(f));
        EXPECT_EQ(static_cast<size_t>(fldCalcSizeOf(f)), objBytesOf(f).size());
        obFreeRecord(f);
    }
    // If either outcome never occurred, the range of k would no longer cover the allocations and
    // the loop would prove only half.
    EXPECT_TRUE(sawFailure);
    EXPECT_TRUE(sawSuccess);
}

TEST(FieldAttributes, SettersWithoutAllocationLeaveTheRecordWholeUnderFailingMemory)
{
    RuntimeOff design;
    GmHandle f = makeField(kObtEntry, 3, 0x00500050, -240, kFieldRect);
    const int32_t length = static_cast<int32_t>(objBytesOf(f).size());
    gmFailAfter(1);
    // These setters write fields in place, so each must succeed even with memory failing. The
    // order matters: the type change resets the format, so the 9 has to be set after it, and the
    // edit word is judged by the new type 4.
    fldSetTypeFlags(f, 4, 0x30);
    fldSetFillMode(f, 2);
    fldSetFormat(f, 9);
    fldSetEditWord(f, 1);
    fldSetSelectAll(f, true);
    propSetFrame(f, 3, 0);
    gmFailAfter(0);
    EXPECT_EQ(static_cast<int32_t>(objBytesOf(f).size()), length);
    EXPECT_EQ(fldCalcSizeOf(f), length);
    EXPECT_EQ(fieldOf(f)->dataType, 4);
    EXPECT_EQ(fieldOf(f)->fillMode, 2);
    EXPECT_EQ(fieldOf(f)->displayFormat, 9);
    // Type 4 drops the multiline bit asked for by the edit word and leaves 0x30; select-all then
    // adds 0x40.
    EXPECT_EQ(fieldOf(f)->textFlags, 0x70);
    EXPECT_EQ(fieldOf(f)->corner, 0x00500050u);
    obFreeRecord(f);
}
