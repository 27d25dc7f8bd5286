// Button records: sizes, properties, the legacy actions and their commands,
// the repeat test, the label wrap, the page-file layout and damaged records.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include "formlogic/btnobj.h"
#include "formlogic/fldobj.h"
#include "model/obdisp.h"
#include "model/objtree.h"
#include "model/qzfobj.h"
#include "tests/formlogic/btnmake.h"
#include "tests/formlogic/fldpix.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

namespace {
// Checks button records from creation to the page file and back. A record is an object header, the
// name, a fixed part of 86 bytes and then the properties such as label and commands. Most tests
// make one with makeButton(), change the fixed part through btnData() and compare what the button
// functions answer. Setting a property returns the handle to use from then on, so callers always
// assign it back. The file tests turn a record into bytes, inspect or damage these, and read them
// in again.
const PageRect kRect = {1000, 1000, 3000, 1600};

std::string take(GmHandle h)
{
    if (!h) return "<none>";
    std::string s;
    {
        GmLock<char> p(h);
        s = p.get();
    }
    gmFree(h);
    return s;
}

// The file form starts with its own length in four bytes, and that many bytes are copied. A failed
// conversion gives an empty result, which callers must test before they index into it.
Bytes fileOf(GmHandle h)
{
    GmHandle f = qzfObjToFile(h);
    if (!f) return Bytes();
    Bytes b;
    {
        GmLock<uint8_t> p(f);
        int32_t n;
        memcpy(&n, p.get(), 4);
        b.assign(p.get(), p.get() + n);
    }
    gmFree(f);
    return b;
}

// Offset of the fixed part in the file form. Byte 7 holds the size of what lies between the head
// and that part, so the offset varies with the record.
size_t dataAt(const Bytes& file) { return kQzfHeadSize + file[7]; }
}  // namespace

TEST(Button, NewRecordDefaults)
{
    const LOGFONTA lf = btnTestFont();
    GmHandle h = btnNew("OK", &lf, &kRect, 0xFFFFFF);
    ASSERT_NE(h, nullptr);
    const ButtonData* d = btnData(h);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->ownLength, 86);
    EXPECT_EQ(d->align, 9);
    EXPECT_EQ(d->border, 1);
    // 86 for the object header, 3 for "OK" with its NUL, 86 for the fixed part.
    EXPECT_EQ(btnCalcSizeOf(h), 86 + 3 + 86);
    {
        GmLock<ObjRec> r(h);
        // White is replaced by button grey, while the blue passed below is kept.
        EXPECT_EQ(r->backColor, 0xC0C0C0);
    }
    GmHandle blue = btnNew("B", &lf, &kRect, 0xFF0000);
    {
        GmLock<ObjRec> r(blue);
        EXPECT_EQ(r->backColor, 0xFF0000);
    }
    gmFree(blue);
    h = btnSetProp(h, kBtnLabelTag, "Go", 3);
    // A property costs a 6-byte head besides its data: 6 + 3 for "Go" with its NUL. The pointer is
    // fetched again because setting a property can move the record.
    EXPECT_EQ(btnData(h)->ownLength, 86 + 9);
    EXPECT_EQ(btnCalcSizeOf(h), 86 + 3 + 95);
    EXPECT_EQ(take(btnGetLabelDup(h)), "Go");
    // A label that is found comes back with the record still locked, and the caller must unlock
    // it. Without a label the answer is null and no lock is held, so there must be no unlock.
    const char* locked = btnLockLabel(h);
    ASSERT_NE(locked, nullptr);
    EXPECT_STREQ(locked, "Go");
    EXPECT_EQ(gmLockCount(h), 1);
    gmUnlock(h);
    // Null data removes the property together with its head, and the size returns to the starting
    // value.
    h = btnSetProp(h, kBtnLabelTag, nullptr, 0);
    EXPECT_EQ(btnLockLabel(h), nullptr);
    EXPECT_EQ(gmLockCount(h), 0);
    EXPECT_EQ(btnCalcSizeOf(h), 86 + 3 + 86);
    EXPECT_FALSE(btnIsDefault(h));
    btnData(h)->options = kBtnDefault;
    EXPECT_TRUE(btnIsDefault(h));
    gmFree(h);
    EXPECT_EQ(btnGetCommands(nullptr), nullptr);
    EXPECT_FALSE(btnCanRepeat(nullptr));
    EXPECT_EQ(btnCalcSizeOf(nullptr), 0);
}

// Turns the old action numbers into command text. Some use the property as argument (20, "x" gives
// "openfile x"), others ignore its content (21 gives "exit"), and 22 passes it on unchanged.
// Without a property there is no command at all, even for 21, but an empty one is enough for 64.
TEST(Button, ActionCommands)
{
    struct Case {
        int16_t action;
        const char* prop;
        const char* expected;
    } cases[] = {
        {21, "x", "exit"},          {63, "x", "nextpage"},        {20, "x", "openfile x"},
        {73, "a.qz", "openfile a.qz"}, {71, "b", "gofile b"},     {46, "f", "close f"},
        {61, "3", "gopagenum 3"},   {62, "P", "gopagename P"},    {64, "", "prevpage"},
        {65, "", "firstpage"},      {66, "", "lastpage"},         {100, "calc", "sys calc"},
        {101, "a.wav", "play a.wav"}, {102, "s", "slideshow s"},  {0, "x", "<none>"},
        {55, "x", "<none>"},        {22, "move 1 1\rnextpage", "move 1 1\rnextpage"},
        {21, nullptr, "<none>"},    {22, nullptr, "<none>"},       {63, nullptr, "<none>"},
    };
    for (const Case& c : cases) {
        GmHandle h = makeButton("B", kRect, c.action, c.prop);
        EXPECT_EQ(take(btnGetCommands(h)), c.expected) << c.action;
        gmFree(h);
    }
    EXPECT_STREQ(btnActionName(74), "Open File, Page Number");
    EXPECT_STREQ(btnActionName(101), "Play Sound File (.wav)");
    EXPECT_EQ(btnActionName(22), nullptr);
    // Unlike btnGetCommands(), this accepts a missing argument and leaves the place after the
    // blank empty.
    EXPECT_EQ(take(btnActionText(20, nullptr)), "openfile ");
}

// The repeat field must be set, and for action 22 every command line must also be one that moves,
// turns or scales. One other line spoils it: "sizex" does not pass as "size". Blanks around a line
// and empty lines do no harm. Actions 2005 and 2006 need no commands.
TEST(Button, RepeatTest)
{
    struct Case {
        int16_t action, repeat;
        const char* prop;
        bool repeats;
    } cases[] = {
        {22, 1, "move 10 0\r rotate 45 \r\n\r", true},
        {22, 1, "move 10 0\rrotate 45\rnextpage", false},
        {22, 1, "size 1 1\rscale 2\rxyscale 1 2\rrot 5\rmoverot 1\rmoveto 1 1\rsizex 1", false},
        {22, 1, "size 1 1\rscale 2\rxyscale 1 2\rrot 5\rmoverot 1\rmoveto 1 1", true},
        {22, 0, "move 10 0", false},
        {22, 1, nullptr, false},
        {2005, 1, nullptr, true},
        {2006, 1, "x", true},
        {2006, 0, "x", false},
        {63, 1, "x", false},
    };
    for (const Case& c : cases) {
        GmHandle h = makeButton("B", kRect, c.action, c.prop);
        btnData(h)->repeat = c.repeat;
        // A null property is printed as "-", since a null char pointer must not be streamed.
        EXPECT_EQ(btnCanRepeat(h), c.repeats) << c.action << " " << (c.prop ? c.prop : "-");
        gmFree(h);
    }
}

TEST(Button, SetterFailureKeepsRecord)
{
    GmHandle h = makeButton("B", kRect, 22, "nextpage");
    const int32_t before = btnCalcSizeOf(h);
    // Counting starts after the button exists, so the button itself has to be freed after the
    // delta is read.
    LeakCheck leaks;
    MsgRecorder boxes;
    gmFailAfter(1);
    GmHandle r = btnSetProp(h, kBtnLabelTag, "a much longer label text", 25);
    gmFailAfter(0);
    // On failure the same handle comes back, so the usual h = btnSetProp(h, ...) does not lose the
    // record.
    EXPECT_EQ(r, h);
    EXPECT_EQ(btnCalcSizeOf(h), before);
    EXPECT_EQ(btnLockLabel(h), nullptr);
    EXPECT_EQ(take(btnGetCommands(h)), "nextpage");
    EXPECT_EQ(leaks.delta(), 0);
    gmFree(h);
}

TEST(Button, LabelWrap)
{
    // A label without blanks is never broken, however narrow the face.
    GmHandle narrow = makeButton("N", PageRect{0, 0, 300, 600}, 0, nullptr, "Supercalifragilistic");
    // Starts true so that the false below must have been written by the call.
    bool changed = true;
    narrow = btnWrapLabel(narrow, &changed);
    EXPECT_FALSE(changed);
    EXPECT_EQ(take(btnGetLabelDup(narrow)), "Supercalifragilistic");
    gmFree(narrow);
    // With blanks it breaks at them with soft line ends; a wide face keeps it.
    GmHandle wide = makeButton("W", PageRect{0, 0, 20000, 600}, 0, nullptr, "Go to the next page");
    wide = btnWrapLabel(wide, &changed);
    EXPECT_FALSE(changed);
    EXPECT_EQ(take(btnGetLabelDup(wide)), "Go to the next page");
    const PageRect thin = {0, 0, 1400, 2000};
    // Setting the rectangle wraps the label again by itself; no call to btnWrapLabel() follows.
    wide = btnSetRect(wide, &thin);
    const std::string wrapped = take(btnGetLabelDup(wide));
    EXPECT_NE(wrapped.find('\n'), std::string::npos) << wrapped;
    EXPECT_EQ(wrapped.find('\r'), std::string::npos);
    std::string joined;
    // Where the lines break depends on the font's widths, so breaks are turned back into blanks
    // and only the start of the text is compared.
    for (char c : wrapped) joined += c == '\n' ? ' ' : c;
    while (joined.find("  ") != std::string::npos) joined.erase(joined.find("  "), 1);
    EXPECT_EQ(joined.substr(0, 5), "Go to");
    gmFree(wide);
}

// Styles 0, 1, 3, 4 and 6 take 40 units off each side, so 1000 to 3000 becomes 1040 to 2960.
// Styles 2, 5 and 7 leave the rectangle whole.
TEST(Button, InnerRect)
{
    GmHandle h = makeButton("B", kRect, 0, nullptr);
    struct Case {
        int16_t style;
        PageRect face;
    } cases[] = {
        {0, {1040, 1040, 2960, 1560}}, {1, {1040, 1040, 2960, 1560}}, {3, {1040, 1040, 2960, 1560}},
        {4, {1040, 1040, 2960, 1560}}, {6, {1040, 1040, 2960, 1560}}, {2, {1000, 1000, 3000, 1600}},
        {5, {1000, 1000, 3000, 1600}}, {7, {1000, 1000, 3000, 1600}},
    };
    for (const Case& c : cases) {
        btnData(h)->border = c.style;
        PageRect face = {};
        btnGetInnerRect(h, &face);
        EXPECT_EQ(face.left, c.face.left) << c.style;
        EXPECT_EQ(face.top, c.face.top) << c.style;
        EXPECT_EQ(face.right, c.face.right) << c.style;
        EXPECT_EQ(face.bottom, c.face.bottom) << c.style;
    }
    gmFree(h);
}

// The fixed part in the file: fields at their offsets, the gaps zero, and
// the alignment 9 after reading whatever the file held.
TEST(ButtonFile, RoundTripWithZeroGaps)
{
    GmHandle h = makeButton("OK", kRect, 22, "move 1 1", "Press");
    ButtonData* d = btnData(h);
    d->repeat = 1;
    d->options = kBtnDefault;
    d->border = kBtnBorderRound;
    d->corner = (60u << 16) | 80u;
    d->align = 4;
    Bytes b = fileOf(h);
    ASSERT_FALSE(b.empty());
    const size_t at = dataAt(b);
    // Offsets count from the start of the fixed part. The bytes are copied out because that start
    // need not be aligned.
    auto g16 = [&](size_t o) { int16_t v; memcpy(&v, &b[at + o], 2); return static_cast<int>(v); };
    auto g32 = [&](size_t o) { uint32_t v; memcpy(&v, &b[at + o], 4); return v; };
    EXPECT_EQ(g16(0), 22);
    EXPECT_EQ(g16(74), kBtnDefault);
    EXPECT_EQ(g16(76), kBtnBorderRound);
    EXPECT_EQ(g32(78), (60u << 16) | 80u);
    EXPECT_EQ(g16(82), 1);
    EXPECT_EQ(g16(84), 4);
    EXPECT_EQ(g32(92), kBtnLabelTag | kBtnCommandTag);
    EXPECT_EQ(g16(96), 2);
    // "move 1 1" takes 9 bytes and "Press" 6, each with a 6-byte head: 27 in all.
    EXPECT_EQ(g16(98), 9 + 6 + 6 + 6);
    // Pairs of offset and size: bytes 2 to 5, 56 to 73 and 86 to 91.
    const std::pair<size_t, size_t> gaps[] = {{2, 4}, {56, 18}, {86, 6}};
    for (auto gap : gaps)
        for (size_t i = 0; i < gap.second; ++i) EXPECT_EQ(b[at + gap.first + i], 0) << gap.first + i;
    // 33 is put into the file so that the 9 read back cannot have come from there.
    put16(b, at + 84, 33);
    GmHandle m = qzfObjFromFile(b.data(), static_cast<uint32_t>(b.size()));
    ASSERT_NE(m, nullptr);
    {
        GmLock<ObjRec> r(m);
        obClearLinks(r.get());
    }
    const ButtonData* e = btnData(m);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->align, 9);
    EXPECT_EQ(e->action, 22);
    EXPECT_EQ(e->repeat, 1);
    EXPECT_EQ(e->options, kBtnDefault);
    EXPECT_EQ(e->border, kBtnBorderRound);
    EXPECT_EQ(e->corner, (60u << 16) | 80u);
    EXPECT_EQ(e->ownLength, 86 + e->propBytes);
    EXPECT_STREQ(e->font.lfFaceName, "Arial");
    EXPECT_EQ(take(btnGetCommands(m)), "move 1 1");
    EXPECT_EQ(take(btnGetLabelDup(m)), "Press");
    EXPECT_EQ(btnCalcSizeOf(m), btnCalcSizeOf(h));
    gmFree(m);
    gmFree(h);
}

// Seeded damage in a button's file record: refused with the message, or read
// into a record whose accessors, size, drawing and conversion stay in bounds.
TEST(ButtonFile, SeededDamage)
{
    GmHandle h = makeButton("OK", kRect, 22, "move 1 1\rrotate 5", "Press me");
    btnData(h)->repeat = 1;
    const Bytes base = fileOf(h);
    gmFree(h);
    ASSERT_FALSE(base.empty());
    const int32_t values[] = {0, 1, -1, 2, 6, 7, 22, 86, 100, 0x7FFF, 0x8000, 0xFFFF, 0x7FFFFFFF, 0x100000};
    PageCanvas canvas(40, 40);
    GuardedBytes guard;
    // The fixed seed repeats the same damage on each run, so the round number in a failure message
    // is enough to find the case.
    Rng rng(4507);
    int refused = 0, read = 0;
    for (int i = 0; i < 500; ++i) {
        Bytes d = base;
        // Taken before any damage, so the hits fall on the fixed part and the properties, not on
        // the head or name.
        const size_t data = dataAt(d);
        for (int n = 1 + static_cast<int>(rng.below(2)); n > 0; --n) {
            const size_t at = data + rng.below(static_cast<uint32_t>(d.size() - data));
            // 14 is the number of entries in values; both must change together.
            const int32_t v = values[rng.below(14)];
            switch (rng.below(4)) {
            case 0: d[at] = static_cast<uint8_t>(rng.next()); break;
            case 1: if (at + 2 <= d.size()) put16(d, at, v); break;
            case 2: if (at + 4 <= d.size()) put32(d, at, v); break;
            // Cutting the record also corrects the length at its start, so the reader meets a
            // record that really ends early and not just two lengths that disagree.
            default: d.resize(at); put32(d, 0, static_cast<int32_t>(d.size())); break;
            }
        }
        MsgRecorder boxes;
        LeakCheck leaks;
        GmHandle m = qzfObjFromFile(guard.place(d), static_cast<uint32_t>(d.size()));
        if (!m) {
            ++refused;
        } else {
            ++read;
            {
                GmLock<ObjRec> r(m);
                obClearLinks(r.get());
                // The size worked out from the contents must not exceed the length the record
                // claims.
                EXPECT_LE(obSizeByType(r.get(), 0), r->length) << i;
                // Every second record that was read is drawn, starting with the first.
                if (read % 2 == 1) obDrawByType(canvas.dc(), r.get());
            }
            gmFree(btnGetCommands(m));
            gmFree(btnGetLabelDup(m));
            btnCanRepeat(m);
            GmHandle back = qzfObjToFile(m);
            gmFree(back);
            gmFree(m);
        }
        EXPECT_EQ(leaks.delta(), 0) << i;
    }
    // Both counts must pass 20 of the 500 rounds; otherwise the damage would test only one of the
    // two outcomes.
    EXPECT_GT(refused, 20);
    EXPECT_GT(read, 20);
}
