/*
 * Exercises the page record and the list of entries that makes it grow: commands, title, tab
 * order, effect and margins. The fixture builds a default page for each test; the setters for
 * entries return the page handle, which the tests store back before they go on. Results are
 * checked through the header length, the lock count, and copies that the test must free. Further
 * tests chain drawing objects to the page to work out bounds, and fill the unit and paper combos
 * in real windows.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "model/envdefaults.h"
#include "foundation/prn.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/pg.h"
#include "tests/model/objtest_util.h"
#include "tests/support/msgrecorder.h"

namespace {
// Gives each test its own default page. gtest runs TearDown even when an ASSERT in SetUp fails, so
// page_ has to start as null and not as an undefined handle.
class PageRes : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(envGetDefPage(), nullptr);
        // With no old block this is a fresh allocation. It must have the full fixed size before
        // pgInitDefault fills it in place.
        page_ = gmReAlloc(nullptr, kPgFixedSize);
        ASSERT_EQ(pgInitDefault(page_), 1);
    }
    void TearDown() override { pgFree(page_); }
    GmHandle page_ = nullptr;
};

std::string text(GmHandle h)
{
    // The lock is held until the function returns, so the characters are copied into s while the
    // block is still locked.
    GmLock<char> p(h);
    std::string s = p ? p.get() : "(none)";
    return s;
}

// For getters that hand a new block to the caller: the text is copied out before the block is
// freed.
std::string takeText(GmHandle h)
{
    std::string s = text(h);
    gmFree(h);
    return s;
}

// The header length must follow every edit exactly. An entry costs 6 bytes plus its data, so "GoTo
// 2" with its NUL gives 494 + 6 + 7 = 507. The longer text gives 508, which shows that the old
// entry was replaced and not kept beside the new one.
TEST_F(PageRes, SetReplaceAndRemoveKeepTheLengthInStep)
{
    const char cmds[] = "GoTo 2";
    page_ = pgSetRes(page_, kPgResEntryCmds, cmds, sizeof cmds);
    EXPECT_EQ(header(page_).length, 494 + 6 + 7);
    EXPECT_EQ(takeText(pgGetEntryCmds(page_)), "GoTo 2");
    const char longer[] = "GoTo 12";
    page_ = pgSetRes(page_, kPgResEntryCmds, longer, sizeof longer);
    EXPECT_EQ(header(page_).length, 494 + 6 + 8);
    // A hit returns a pointer into the page and leaves it locked once, so the caller must unlock
    // it. A miss returns null and takes no lock, as the end of this test checks.
    unsigned char* p = pgGetRes(page_, kPgResEntryCmds);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(reinterpret_cast<char*>(p), "GoTo 12");
    EXPECT_EQ(gmLockCount(page_), 1);
    gmUnlock(page_);
    {
        // pgFindRes searches a record that is already locked, so found must not be used once r
        // goes out of scope.
        GmLock<ObjRec> r(page_);
        const unsigned char* found = pgFindRes(r.get(), kPgResEntryCmds);
        ASSERT_NE(found, nullptr);
        EXPECT_STREQ(reinterpret_cast<const char*>(found), "GoTo 12");
        EXPECT_EQ(pgFindRes(r.get(), kPgResExitCmds), nullptr);
    }
    // Null data with size 0 removes the entry together with its 6 bytes of overhead.
    page_ = pgSetRes(page_, kPgResEntryCmds, nullptr, 0);
    EXPECT_EQ(header(page_).length, 494);
    EXPECT_EQ(pgGetRes(page_, kPgResEntryCmds), nullptr);
    EXPECT_EQ(gmLockCount(page_), 0);
    EXPECT_TRUE(pgIsValid(page_));
}

TEST_F(PageRes, ADamagedListFindsNothingAndIsNotEdited)
{
    const char cmds[] = "x";
    page_ = pgSetRes(page_, kPgResEntryCmds, cmds, sizeof cmds);
    // The byte length the record gives runs past the block.
    int16_t bytes = 2000;
    // These two bytes hold the size of the whole entry list. The correct value here is 8: 6 bytes
    // of overhead plus "x" and its NUL.
    gmWriteBytes(page_, kObHeaderSize + 382, &bytes, 2);
    EXPECT_EQ(pgGetRes(page_, kPgResEntryCmds), nullptr);
    EXPECT_EQ(gmLockCount(page_), 0);
    EXPECT_EQ(pgGetResDup(page_, kPgResEntryCmds), nullptr);
    // A refused edit returns the same handle, so callers that assign the result back to their page
    // do not lose it.
    EXPECT_EQ(pgSetRes(page_, kPgResExitCmds, cmds, sizeof cmds), page_);
    EXPECT_EQ(pgGetResLen(page_, kPgResExitCmds), 0);
    EXPECT_FALSE(pgIsValid(page_));
    bytes = 8;
    gmWriteBytes(page_, kObHeaderSize + 382, &bytes, 2);
    EXPECT_TRUE(pgIsValid(page_));
    // With the size put back, the first entry reads as before, so the refused edit wrote nothing
    // into the list.
    EXPECT_EQ(pgGetResLen(page_, kPgResEntryCmds), 2);
}

// A title can come from the object's name or from a title entry. Setting the entry clears the
// name, so only one source remains. The title line is the page number, a dot and a space, followed
// by the title if there is one.
TEST_F(PageRes, TitleNameAndTitleLine)
{
    EXPECT_EQ(pgGetTitleDup(page_), nullptr);
    EXPECT_EQ(takeText(pgTitleLine(page_, 3)), "3. ");
    EXPECT_EQ(pgLockTitle(page_), nullptr);
    EXPECT_EQ(gmLockCount(page_), 0);

    char name[] = "Sheet";
    ASSERT_NE(obSetName(page_, name), nullptr);
    EXPECT_EQ(takeText(pgTitleLine(page_, 12)), "12. Sheet");
    char buf[8];
    // The limit counts characters without the NUL: a limit of 3 writes 4 bytes, so a buffer must
    // be one byte larger than the limit passed.
    EXPECT_EQ(pgGetTitleBuf(page_, buf, 3), 3);
    EXPECT_STREQ(buf, "She");

    page_ = pgSetTitle(page_, "Cover page");
    EXPECT_EQ(header(page_).nameLen, 0);
    EXPECT_TRUE(pgIsValid(page_));
    EXPECT_EQ(takeText(pgGetTitleDup(page_)), "Cover page");
    const char* t = pgLockTitle(page_);
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t, "Cover page");
    gmUnlock(page_);
    EXPECT_EQ(takeText(pgTitleLine(page_, 1)), "1. Cover page");

    // An empty title removes the entry instead of storing a lone NUL, which brings the length back
    // to 494.
    page_ = pgSetTitle(page_, "");
    EXPECT_EQ(pgGetResLen(page_, kPgResTitle), 0);
    EXPECT_EQ(header(page_).length, 494);
}

TEST_F(PageRes, TitleWithoutItsNulIsNotHandedOut)
{
    // Size 3 leaves out the NUL. Reading such an entry as a string would run past its end, so the
    // getters treat it as no title.
    page_ = pgSetRes(page_, kPgResTitle, "abc", 3);
    EXPECT_EQ(pgGetTitleDup(page_), nullptr);
    EXPECT_EQ(takeText(pgTitleLine(page_, 2)), "2. ");
}

TEST_F(PageRes, TabOrderAndEffect)
{
    GmHandle order = gmFromStr("F001,F002");
    page_ = pgSetTabOrder(page_, order);
    gmFree(order);
    EXPECT_EQ(takeText(pgGetTabOrder(page_)), "F001,F002");
    page_ = pgSetTabOrder(page_, nullptr);
    EXPECT_EQ(pgGetTabOrder(page_), nullptr);

    GmHandle effect = gmPrefixFromStr("wipe");
    page_ = pgSetEffect(page_, effect);
    // The effect is stored as a whole prefixed block, length field included, so the entry is as
    // long as gmPrefixSize and not just the four letters.
    EXPECT_EQ(pgGetResLen(page_, kPgResEffect), gmPrefixSize(effect));
    GmHandle copy = pgGetEffect(page_);
    EXPECT_EQ(gmPrefixCompare(copy, effect), 0);
    gmFree(copy);
    gmFree(effect);
    // A stored length beyond the entry is a damaged record.
    unsigned char bad[8] = {40, 0, 0, 0, 'x'};
    // The prefix claims 40 bytes while the entry has only 8, so the getter must return null
    // instead of copying beyond it.
    page_ = pgSetRes(page_, kPgResEffect, bad, sizeof bad);
    EXPECT_EQ(pgGetEffect(page_), nullptr);
}

// The inner rectangle is stored as distances from the page edges. On a page of 12240 x 15840 the
// right edge 11880 becomes a margin of 360, and the bottom edge 14760 becomes 1080. At 1440 units
// an inch, 360 reads as 0.25.
TEST_F(PageRes, InnerRectAndMargins)
{
    PageRect inner = {720, 1440, 12240 - 360, 15840 - 1080};
    page_ = pgSetInnerRect(page_, &inner);
    PageRect m, got;
    EXPECT_EQ(pgGetMargins(page_, &m), 1);
    EXPECT_EQ(m.left, 720);
    EXPECT_EQ(m.top, 1440);
    EXPECT_EQ(m.right, 360);
    EXPECT_EQ(m.bottom, 1080);
    EXPECT_EQ(pgGetInnerRect(page_, &got), 1);
    EXPECT_TRUE(rcEqual(&got, &inner));
    EXPECT_TRUE(pgFitsMargins(page_));
    double l, r, t, b;
    pgGetMarginsInch(page_, &l, &r, &t, &b);
    EXPECT_DOUBLE_EQ(l, 0.5);
    EXPECT_DOUBLE_EQ(r, 0.25);
    EXPECT_DOUBLE_EQ(t, 1.0);
    EXPECT_DOUBLE_EQ(b, 0.75);
    pgGetRectInch(page_, &l, &r, &t, &b);
    EXPECT_DOUBLE_EQ(r, 8.5);
    EXPECT_DOUBLE_EQ(b, 11.0);

    // Empty rectangles, flat or turned inside out, change nothing.
    const PageRect empties[] = {{100, 100, 100, 900}, {100, 100, 900, 100}, {900, 100, 100, 900}};
    for (const PageRect& e : empties) {
        page_ = pgSetInnerRect(page_, &e);
        pgGetMargins(page_, &m);
        EXPECT_EQ(m.left, 720);
        EXPECT_EQ(m.bottom, 1080);
    }
    PageRect wide = {7000, 0, 7000, 0};
    // Written directly as margins: 7000 + 7000 = 14000 is more than the page width of 12240, so no
    // inner area is left.
    page_ = pgSetRes(page_, kPgResMargins, &wide, sizeof wide);
    EXPECT_FALSE(pgFitsMargins(page_));
}

// Margins that are all zero count as absent. The output is still cleared when there are none, and
// pgGetMarginRect succeeds even without an entry.
TEST_F(PageRes, MarginsAbsentOrZero)
{
    PageRect m = {1, 1, 1, 1};
    EXPECT_EQ(pgGetMargins(page_, &m), 0);
    EXPECT_EQ(m.left, 0);
    EXPECT_EQ(pgGetMarginRect(page_, &m), 1);
    PageRect zero = {0, 0, 0, 0};
    page_ = pgSetRes(page_, kPgResMargins, &zero, sizeof zero);
    EXPECT_EQ(pgGetMargins(page_, nullptr), 0);
}

TEST_F(PageRes, PrintableRectLeavesThePrinterOffsets)
{
    PageRect r;
    EXPECT_EQ(pgGetPrintableRect(page_, &r), 1);
    RECT off;
    prnGetOffsetRect(&off);
    EXPECT_EQ(r.left, off.left);
    EXPECT_EQ(r.right, 12240 - off.right);
    EXPECT_EQ(r.bottom, 15840 - off.bottom);
}

TEST_F(PageRes, ObjectListAndBoundsWithinTheInnerRect)
{
    GmHandle a = newObj(kObtRectangle), b = newObj(kObtRectangle), c = newObj(kObtRectangle);
    PageRect ra = {2000, 2000, 3000, 2500}, rb = {4000, 1000, 5000, 6000}, rc = {100, 100, 200, 200};
    obSetRect(a, &ra);
    obSetRect(b, &rb);
    obSetRect(c, &rc);
    obSetPrev(a, c);   // stale link from elsewhere
    // Making an object the first one must cut its back link, or walking backwards would leave this
    // page's list.
    pgSetFirstObj(page_, a);
    EXPECT_EQ(obGetPrev(a), nullptr);
    pgAppendObj(page_, b);
    GmHandle chainHead = c;
    pgAppendList(page_, chainHead);
    EXPECT_EQ(pgGetLastObj(page_), c);
    EXPECT_EQ(obCountList(pgGetFirstObj(page_)), 3);

    PageRect inner = {1440, 1440, 12240 - 1440, 15840 - 1440};
    page_ = pgSetInnerRect(page_, &inner);
    PageRect bounds;
    // An object counts with its whole rectangle once it meets the inner one: b starts at 1000,
    // above the inner top of 1440, and still sets the top. c lies wholly in the margin and is left
    // out.
    EXPECT_EQ(pgGetObjBoundsIn(page_, &bounds), 1);
    PageRect expect = {2000, 1000, 5000, 6000};
    EXPECT_TRUE(rcEqual(&bounds, &expect));

    PageRect none = {20000, 20000, 20000, 20000};
    obSetRect(a, &none);
    obSetRect(b, &none);
    EXPECT_EQ(pgGetObjBoundsIn(page_, &bounds), 0);
    EXPECT_TRUE(rcIsEmpty(&bounds));
}

TEST_F(PageRes, ALineWithoutHeightWithinTheInnerRectMeetsIt)
{
    // A horizontal rule has no height, a vertical one no width; lying inside
    // the margins they still meet the inner rectangle.
    PageRect inner = {1440, 1440, 12240 - 1440, 15840 - 1440};
    page_ = pgSetInnerRect(page_, &inner);
    struct Row { int16_t type; PageRect rect; int want; };
    const Row rows[] = {
        {kObtHLine, {2000, 3000, 6000, 3000}, 1},
        {kObtVLine, {2000, 3000, 2000, 9000}, 1},
        {kObtHLine, {2000, 500, 6000, 500}, 0},      // above the top margin
        {kObtVLine, {12000, 3000, 12000, 9000}, 0},  // right of the right margin
    };
    for (const Row& r : rows) {
        GmHandle line = newObj(r.type);
        obSetRect(line, &r.rect);
        pgSetFirstObj(page_, line);
        PageRect bounds;
        EXPECT_EQ(pgGetObjBoundsIn(page_, &bounds), r.want) << r.rect.left << "," << r.rect.top;
        PageRect empty = {0, 0, 0, 0};
        EXPECT_TRUE(rcEqual(&bounds, r.want ? &r.rect : &empty));
        // Detached before it is freed, so that neither the next row nor TearDown finds a dead
        // handle in the page.
        pgSetFirstObj(page_, nullptr);
        obFreeTree(line);
    }
}

TEST_F(PageRes, ObjectBoundsUniteThePaintedExtents)
{
    PageRect bounds = {1, 2, 3, 4};
    EXPECT_EQ(pgGetObjBounds(page_, &bounds), 0) << "an empty page";
    EXPECT_TRUE(rcIsEmpty(&bounds));
    EXPECT_EQ(pgGetObjBounds(nullptr, &bounds), 0);

    GmHandle a = newObj(kObtRectangle), b = newObj(kObtRectangle);
    PageRect ra = {2000, 2000, 3000, 2500}, rb = {4000, 1000, 5000, 6000};
    obSetRect(a, &ra);
    obSetRect(b, &rb);
    {
        GmLock<ObjRec> r(a);
        // Half of the line width, rounded up, lies outside: 7 gives 4, so the left edge 2000
        // becomes 1996.
        r->lineWidth = 7;   // paints 4 units beyond its rectangle
    }
    pgAppendObj(page_, a);
    pgAppendObj(page_, b);
    EXPECT_EQ(pgGetObjBounds(page_, &bounds), 1);
    PageRect expect = {1996, 1000, 5000, 6000};
    EXPECT_TRUE(rcEqual(&bounds, &expect))
        << bounds.left << "," << bounds.top << "," << bounds.right << "," << bounds.bottom;

    // Objects outside the page count as well: the bounds are of all objects.
    PageRect away = {20000, 20000, 21000, 21000};
    // With b moved away, the top comes from a alone: 2000 - 4 = 1996.
    obSetRect(b, &away);
    EXPECT_EQ(pgGetObjBounds(page_, &bounds), 1);
    PageRect expect2 = {1996, 1996, 21000, 21000};
    EXPECT_TRUE(rcEqual(&bounds, &expect2));
}

TEST(PageCombos, UnitAndPaperPresets)
{
    HWND parent = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(parent, nullptr);
    // For a child window the menu argument carries the control id, by which the fill and query
    // functions find the combo in its parent.
    HWND combo = CreateWindowA("COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 100, 200, parent,
                               reinterpret_cast<HMENU>(301), GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(combo, nullptr);
    char buf[64];

    pgFillUnitCombo(parent, 301, 6);
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 3);
    SendMessageA(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(buf));
    EXPECT_STREQ(buf, "Inch");
    SendMessageA(combo, CB_GETLBTEXT, SendMessageA(combo, CB_GETCURSEL, 0, 0),
                 reinterpret_cast<LPARAM>(buf));
    EXPECT_STREQ(buf, "cm");
    EXPECT_EQ(pgGetSelUnit(parent, 301), 6);

    pgFillPaperCombo(parent, 301, 9);
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 22);
    SendMessageA(combo, CB_GETLBTEXT, SendMessageA(combo, CB_GETCURSEL, 0, 0),
                 reinterpret_cast<LPARAM>(buf));
    EXPECT_STREQ(buf, "A4 210 x 297 mm");
    EXPECT_EQ(pgGetSelPaper(parent, 301), 9);
    SendMessageA(combo, CB_GETLBTEXT, 21, reinterpret_cast<LPARAM>(buf));
    EXPECT_STREQ(buf, "11 x 17 in");
    // Index -1 clears the selection, and the query reports that as -1 instead of a paper code.
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    EXPECT_EQ(pgGetSelPaper(parent, 301), -1);
    DestroyWindow(parent);
}
}  // namespace
