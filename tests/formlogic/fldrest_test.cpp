// Field leftovers: the graphic display option in its combo box and its
// chooser, the field drawn by a click, the normalised list-source section,
// the temporary text object a field lays its text out in, and the growth
// that uses it.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include "formlogic/flddispopt.h"
#include "formlogic/fldrec.h"
#include "model/obdisp.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "richtext/txformat.h"
#include "richtext/txmeasure.h"
#include "richtext/txtext.h"
#include "tests/formlogic/fldmake.h"
#include "tests/formlogic/fldpix.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

namespace {
// A hidden popup parent with one drop-down list under control id 100. The functions under test
// take the parent and an id rather than the combo's own handle, so a bare window is enough to
// stand in for a dialog.
struct ComboHost {
    HWND parent = nullptr;
    HWND combo = nullptr;
    ComboHost()
    {
        parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 300, 300, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        // For a child window the menu argument carries the control id, so the 100 here must match
        // the 100 passed to the fill and read calls.
        combo = CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST | WS_VSCROLL, 0, 0, 200, 200,
                                parent, reinterpret_cast<HMENU>(100), GetModuleHandleA(nullptr), nullptr);
    }
    // Destroying the parent also destroys its child, so the combo needs no call of its own.
    ~ComboHost() { DestroyWindow(parent); }
    int selected() const { return static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0)); }
    std::string item(int i) const
    {
        // CB_GETLBTEXT is not told the buffer's size, so 80 bytes must hold the longest row with
        // its NUL. The empty start makes a row that can't be read come back as "".
        char buf[80] = "";
        SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(buf));
        return buf;
    }
};

std::string fieldTextOf(GmHandle h)
{
    if (!h) return "<none>";
    GmLock<char> p(h);
    return std::string(p.get(), strnlen(p.get(), gmSize(h)));
}

// Height in page units, taken from the object's stored rectangle.
int32_t rectHeightOf(GmHandle h)
{
    PageRect r;
    obGetRect(h, &r);
    return r.bottom - r.top;
}

// A negative height asks GDI for that character height rather than cell height. The tests pass
// -240, which is 12 points at 20 units to the point.
LOGFONTA arialOf(int32_t height)
{
    LOGFONTA lf = {};
    lf.lfHeight = height;
    lf.lfWeight = 400;
    strcpy(lf.lfFaceName, "Arial");
    return lf;
}
}  // namespace

TEST(FieldDisplayOptions, ComboRowsAndReadBack)
{
    // The rows stand in the order 1, 8, 2, 4, so a row number can't be worked out from the option.
    // Only the low word picks the row: 0x00070002 selects row 2 and reads back as plain 2. The
    // values 3 and 0 match no row, which gives -1 from the fill and 0 from the read.
    const struct {
        int32_t option;
        int row;
        int32_t back;
    } cases[] = {{1, 0, 1}, {8, 1, 8}, {2, 2, 2}, {4, 3, 4}, {0x00070002, 2, 2}, {3, -1, 0}, {0, -1, 0}};
    for (const auto& c : cases) {
        // A new combo for each case, so the count of four below can't include rows from an earlier
        // fill.
        ComboHost h;
        ASSERT_TRUE(h.combo);
        EXPECT_EQ(fldFillDisplayOptCombo(h.parent, 100, c.option), c.row) << c.option;
        ASSERT_EQ(SendMessageA(h.combo, CB_GETCOUNT, 0, 0), 4);
        EXPECT_EQ(h.item(0), "Original");
        EXPECT_EQ(h.item(1), "Original/Fit");
        EXPECT_EQ(h.item(2), "Fit (Preserve aspect ratio)");
        EXPECT_EQ(h.item(3), "Stretch");
        EXPECT_EQ(h.selected(), c.row);
        EXPECT_EQ(fldGetDisplayOptCombo(h.parent, 100), c.back);
    }
    ComboHost h;
    // An id with no control behind it answers just like an option without a row: -1 from the fill,
    // 0 from the read.
    EXPECT_EQ(fldFillDisplayOptCombo(h.parent, 999, 1), -1);
    EXPECT_EQ(fldGetDisplayOptCombo(h.parent, 999), 0);
    int16_t n = 0;
    EXPECT_EQ(fldDisplayOptTable(&n)[1].id, 8);
    EXPECT_EQ(n, 4);
}

TEST(FieldDisplayOptions, ChooserKeepsTheHighWord)
{
    MsgRecorder boxes;
    // The chooser's list is sorted: Fit, Original, Original/Fit, Stretch.
    int32_t option = 0x00050002;
    // The driver has to exist before the call, because the modal dialog does not return until one
    // of the queued steps has closed it.
    DialogDriver d({DlgStep().selectText(1000, "Stretch").press(IDOK)});
    EXPECT_EQ(fldSelDisplayOpt(nullptr, "Graphic Display Option", &option), 1);
    ASSERT_EQ(d.seen().size(), 1u);
    EXPECT_EQ(d.seen(0).before.caption, "Graphic Display Option");
    EXPECT_EQ(d.seen(0).before.items(1000),
              (std::vector<std::string>{"Fit (Preserve aspect ratio)", "Original", "Original/Fit", "Stretch"}));
    // Only the low word is replaced: 0x00050002 with Stretch (4) chosen becomes 0x00050004, and
    // the 5 above it stays.
    EXPECT_EQ(option, 0x00050004);

    // It starts on the current option.
    option = static_cast<int32_t>(0xFFFF0008u);
    DialogDriver d2({dlgPress(IDOK)});
    EXPECT_EQ(fldSelDisplayOpt(nullptr, "Graphic Display Option", &option), 1);
    // Low word 8 is Original/Fit, which is index 2 in the sorted list although it is row 1 of the
    // table. The high word 0xFFFF makes the whole value negative and must not disturb the lookup.
    EXPECT_EQ(d2.seen(0).before.at(1000).selected, std::vector<int>{2});
    EXPECT_EQ(option, static_cast<int32_t>(0xFFFF0008u));

    // Cancel, and OK with no row chosen, leave the word.
    option = 0x00050001;
    DialogDriver d3({DlgStep().selectText(1000, "Stretch").press(IDCANCEL)});
    EXPECT_EQ(fldSelDisplayOpt(nullptr, "Graphic Display Option", &option), 0);
    EXPECT_EQ(option, 0x00050001);
    // LB_SETCURSEL with -1 clears the list's selection, so OK finds no row to read and the call
    // answers 0, as it does for Cancel.
    DialogDriver d4({DlgStep()
                         .run([](HWND dlg) { SendDlgItemMessageA(dlg, 1000, LB_SETCURSEL, static_cast<WPARAM>(-1), 0); })
                         .press(IDOK)});
    EXPECT_EQ(fldSelDisplayOpt(nullptr, "Graphic Display Option", &option), 0);
    EXPECT_EQ(option, 0x00050001);
    EXPECT_EQ(fldSelDisplayOpt(nullptr, "Graphic Display Option", nullptr), 0);
    EXPECT_EQ(boxes.count(), 0u);
}

TEST(EntryFields, DefaultRectangleOfAClick)
{
    // No printer here: the screen measures.
    ASSERT_EQ(txGetRefDC(), nullptr);
    const LOGFONTA lf = arialOf(-240);
    // The expected height comes from a line height measured here, not from a constant, so the test
    // follows the fonts of the machine. The release must pass the same window and the same flag as
    // the get.
    HDC dc = txGetMeasureDC(nullptr, txUseRefDC());
    const int32_t line = txGetLineHeight(dc, &lf);
    txReleaseMeasureDC(nullptr, dc, txUseRefDC());
    ASSERT_GT(line, 0);
    // One character makes the rectangle exactly one average character wide, which yields the unit
    // for the widths below. The incoming right and bottom of 1 are overwritten.
    PageRect one = {1000, 2000, 1, 1};
    fldDefaultRect(&lf, 1, &one);
    const int32_t avg = one.right - one.left;
    // Arial at 12 points averages about half its height in width.
    EXPECT_GE(avg, 90);
    EXPECT_LE(avg, 150);
    // Only left and top of the input count. With no characters the width is zero, so the second
    // case ends with right at -300 in place of 9000.
    const struct {
        int32_t chars;
        PageRect in;
    } cases[] = {{10, {1000, 2000, 5, 5}}, {0, {-300, 40, 9000, 9000}}, {25, {0, 0, 0, 0}}};
    for (const auto& c : cases) {
        PageRect r = c.in;
        fldDefaultRect(&lf, c.chars, &r);
        EXPECT_EQ(r.left, c.in.left);
        EXPECT_EQ(r.top, c.in.top);
        EXPECT_EQ(r.right, c.in.left + c.chars * avg) << c.chars;
        // One line plus 160 units, the 80-unit pad above and below, whatever the number of
        // characters.
        EXPECT_EQ(r.bottom, c.in.top + line + 160);
    }
    // Without a font the rectangle keeps its right edge of 3, and a null rectangle must simply be
    // tolerated.
    PageRect r = {1, 2, 3, 4};
    fldDefaultRect(nullptr, 10, &r);
    EXPECT_EQ(r.right, 3);
    fldDefaultRect(&lf, 10, nullptr);
}

TEST(EntryFields, ListSourceSectionIsNormalised)
{
    // Blanks, CR and LF are trimmed from the ends of the second part, then its brackets go, even
    // when the closing one is missing. If nothing remains, the newline is left out too, so "[]"
    // gives just "a.lst". Text without brackets, such as the "where" row, is only trimmed.
    const struct {
        const char* second;
        const char* joined;
    } cases[] = {
        {"Sizes", "a.lst\nSizes"},
        {"  [Sizes] \r\n", "a.lst\nSizes"},
        {"[Sizes", "a.lst\nSizes"},
        {"where a, b ", "a.lst\nwhere a, b"},
        {"[]", "a.lst"},
        {" \r\n", "a.lst"},
        {"", "a.lst"},
        {nullptr, "a.lst"},
    };
    for (const auto& c : cases) {
        GmHandle j = fldJoinSource("a.lst", c.second);
        EXPECT_EQ(fieldTextOf(j), c.joined) << (c.second ? c.second : "(null)");
        // Each join makes a new block that belongs to the caller.
        gmFree(j);
    }
    EXPECT_EQ(fldJoinSource(nullptr, "x"), nullptr);
    // What the join makes, the split takes apart again.
    GmHandle j = fldJoinSource("C:\\f\\a.lst", " [Sizes]");
    // The split takes a writable char pointer, so it works on this string's own buffer. That copy
    // is also why the joined block can be freed before the split runs.
    std::string s = fieldTextOf(j);
    gmFree(j);
    // The split fills both handles with blocks the caller must free. The section comes back as
    // "Sizes", without the brackets and the blank it was given with.
    GmHandle file = nullptr, second = nullptr;
    ASSERT_TRUE(fldSplitSource(nullptr, &s[0], &file, &second));
    EXPECT_EQ(fieldTextOf(file), "C:\\f\\a.lst");
    EXPECT_EQ(fieldTextOf(second), "Sizes");
    gmFree(file);
    gmFree(second);
}

TEST(EntryFields, TemporaryTextObject)
{
    // The canvas must stay in scope for the whole test: its destructor pops the mapping that turns
    // the list button's 18 pixels into 180 page units.
    PageCanvas c(10, 10);   // 10 page units to the device pixel
    ASSERT_TRUE(c.mapped());
    const PageRect rect = {1000, 2000, 4000, 3000};
    GmHandle h = makeField(kObtEntry, 0x0101, 0, -240, rect);
    // This pointer reaches into the field's record, so it is used up before fldSetProp, whose
    // returned handle replaces h.
    EntryFieldData* d = dataIn<EntryFieldData>(h);
    d->textFlags = kFtfMultiline | kFtfMultiline2 | kFtfRuled;
    d->extraSpacing = 30;
    d->linkOptions = kFloListButton;
    {
        // The inner scope ends the lock before the record is changed through its handle again.
        GmLock<ObjRec> r(h);
        r->lineColor = 0x000080;
        r->fillColor = 0x008000;
        r->backColor = 0xE0E0E0;
        r->fillKind = 1;
    }
    // The length counts the NUL: five letters and one more byte.
    h = fldSetProp(h, kFpDisplayText, "shown", 6);
    GmHandle t = fldMakeTempText(h);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(obGetType(t), kObtText);
    PageRect tr;
    obGetRect(t, &tr);
    // Frame width 15 is below the 80-unit pad; the list button keeps 18
    // device pixels (180 units) at the right.
    EXPECT_EQ(tr.left, 1080);
    EXPECT_EQ(tr.top, 2080);
    EXPECT_EQ(tr.bottom, 2920);
    // This comes to 3740. Without the list button the right edge would lose only the pad and stand
    // at 3920.
    EXPECT_EQ(tr.right, 4000 - 180 - 80);
    {
        GmLock<ObjRec> r(t);
        EXPECT_EQ(r->lineColor, 0x000080);
        EXPECT_EQ(r->fillColor, 0x008000);
        EXPECT_EQ(r->backColor, 0xE0E0E0);
        EXPECT_NE(r->flags & kObfTemporary, 0u);
        TxFormat* f = txFormatOf(r.get());
        ASSERT_NE(f, nullptr);
        // A filled field gives background 2 and an unfilled one gives 1, as the second object
        // below shows.
        EXPECT_EQ(f->background, 2);
        EXPECT_EQ(f->font.lfHeight, -240);
        EXPECT_STREQ(f->font.lfFaceName, "Arial");
        EXPECT_EQ(f->flags, kFtfMultiline | kFtfMultiline2 | kFtfRuled);
        EXPECT_EQ(f->align, 4);
        EXPECT_EQ(f->ruledExtra, 30);
        EXPECT_STREQ(txTextOf(r.get()), "shown");
    }
    obFreeRecord(t);
    // Unfilled: transparent; over a given rectangle.
    {
        GmLock<ObjRec> r(h);
        r->fillKind = 0;
    }
    // A rectangle passed in is used as it stands: right stays 500 and bottom 700, with neither the
    // pad nor the list button taken off.
    const PageRect over = {0, 0, 500, 700};
    t = fldMakeTempText(h, &over);
    ASSERT_NE(t, nullptr);
    obGetRect(t, &tr);
    EXPECT_EQ(tr.right, 500);
    EXPECT_EQ(tr.bottom, 700);
    {
        GmLock<ObjRec> r(t);
        EXPECT_EQ(txFormatOf(r.get())->background, 1);
    }
    obFreeRecord(t);
    // No display text: an empty text object.
    h = fldSetProp(h, kFpDisplayText, nullptr, 0);
    t = fldMakeTempText(h);
    ASSERT_NE(t, nullptr);
    {
        GmLock<ObjRec> r(t);
        // The object is still made, but its text pointer is null rather than an empty string, so
        // code that uses it has to allow for null.
        EXPECT_EQ(txTextOf(r.get()), nullptr);
    }
    obFreeRecord(t);
    EXPECT_EQ(fldMakeTempText(nullptr), nullptr);
    // A check box has no such text object; it is refused with null, as a null handle is.
    GmHandle box = makeControl(kObtCheckbox, 0, -240, "x", rect);
    EXPECT_EQ(fldMakeTempText(box), nullptr);
    gmFree(box);
    gmFree(h);
}

TEST(EntryFields, GrowsByTheLaidOutTextObject)
{
    const LOGFONTA lf = arialOf(-240);
    HDC dc = txGetMeasureDC(nullptr, txUseRefDC());
    const int32_t line = txGetLineHeight(dc, &lf);
    txReleaseMeasureDC(nullptr, dc, txUseRefDC());
    // The heights in the table are worked out from this line height, so another font metric stops
    // the test here instead of failing each case.
    ASSERT_EQ(line, 270);
    const std::string text = "one two three four five six seven eight nine ten eleven twelve";
    const struct {
        PageRect rect;
        int32_t height;   // after laying the text out
    } cases[] = {
        {{0, 0, 1200, 500}, 2320},      // eight lines of 270, 80 above and below
        {{0, 0, 1200, 3000}, 3000},     // room enough: unchanged
        {{100, 40, 3100, 300}, 970},    // three lines
    };
    for (const auto& c : cases) {
        GmHandle h = makeField(kObtEntry, 0x0001, 0, -240, c.rect);
        dataIn<EntryFieldData>(h)->textFlags |= kFtfMultiline | kFtfMultiline2;
        h = fldSetProp(h, kFpDisplayText, text.c_str(), static_cast<int32_t>(text.size() + 1));
        // Counting starts after the field and its text exist, so the delta covers the layout call
        // alone.
        LeakCheck leaks;
        h = fldLayoutText(nullptr, h);
        EXPECT_EQ(leaks.delta(), 0);   // the temporary text object is gone
        EXPECT_EQ(rectHeightOf(h), c.height) << c.rect.right;
        PageRect r;
        obGetRect(h, &r);
        // Growth moves only the bottom edge. The third field starts 260 high at top 40 and ends
        // with its bottom at 1010.
        EXPECT_EQ(r.top, c.rect.top);
        EXPECT_EQ(r.left, c.rect.left);
        EXPECT_EQ(r.right, c.rect.right);
        gmFree(h);
    }
}

TEST(EntryFields, TemporaryTextWithoutMemory)
{
    const PageRect rect = {0, 0, 1200, 500};
    GmHandle h = makeField(kObtEntry, 0x0001, 0, -240, rect);
    dataIn<EntryFieldData>(h)->textFlags |= kFtfMultiline | kFtfMultiline2;
    const std::string text = "one two three four five six seven eight nine ten eleven twelve";
    h = fldSetProp(h, kFpDisplayText, text.c_str(), static_cast<int32_t>(text.size() + 1));
    MsgRecorder boxes;
    // Each round lets a different allocation fail, and both must end in a null handle with
    // everything made so far released. The failure is switched off with 0 before the expectations
    // run.
    for (int n = 1; n <= 2; ++n) {
        LeakCheck leaks;
        gmFailAfter(n);
        GmHandle t = fldMakeTempText(h);
        gmFailAfter(0);
        EXPECT_EQ(t, nullptr) << n;
        EXPECT_EQ(leaks.delta(), 0) << n;
    }
    // Laid out once, then set back to its first height.
    h = fldLayoutText(nullptr, h);
    EXPECT_EQ(rectHeightOf(h), 2320);
    obSetRect(h, &rect);
    // Without memory for the text's copy the field keeps its height; without
    // memory for the text object the fit alone decides. Nothing is left behind.
    for (int n = 1; n <= 4; ++n) {
        // The field goes back to 500 before each round; a height of 2320 left from the round
        // before would hide whether this one grew it.
        obSetRect(h, &rect);
        LeakCheck leaks;
        gmFailAfter(n);
        GmHandle out = fldGrowToText(h);
        gmFailAfter(0);
        // The same handle comes back even when memory runs out, so a caller can assign the result
        // without losing its field.
        EXPECT_EQ(out, h) << n;
        EXPECT_EQ(rectHeightOf(h), n == 1 ? 500 : 2320) << n;
        EXPECT_EQ(leaks.delta(), 0) << n;
    }
    obSetRect(h, &rect);
    EXPECT_EQ(fldGrowToText(h), h);
    EXPECT_EQ(rectHeightOf(h), 2320);

    gmFree(h);
}
