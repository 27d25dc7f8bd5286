// The dialog control helpers on a real dialog with edits, radio buttons,
// list and combo boxes and a spin bar.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>
#include "foundation/dlg.h"
#include "foundation/fnt.h"
#include "tests/foundation/fltestdir.h"
#include "tests/support/msgrecorder.h"

namespace {
// The values must match the control ids in the "dlgtest" dialog template. The tests write the
// radio buttons as plain numbers from 100 to 103, and use 999 where the control is expected to be
// missing.
enum { kEdit = 110, kSpinEdit = 111, kSpin = 112, kMulti = 113, kList = 200, kSorted = 201,
       kMultiList = 202, kCombo = 300, kSortedCombo = 301 };

// TRUE for WM_INITDIALOG lets the dialog manager set the default focus; FALSE for other messages
// leaves them to its own handling.
INT_PTR CALLBACK plainProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

// Gives each test a new modeless dialog, so text, items and selections left by one test cannot
// reach the next. No message loop runs: the helpers send messages straight to controls on the same
// thread. State is read back with plain Win32 calls, so a check does not lean on the helper being
// tested.
class DlgHelpers : public ::testing::Test {
protected:
    void SetUp() override
    {
        dlg = CreateDialogParamA(GetModuleHandleA(nullptr), "dlgtest", nullptr, plainProc, 0);
        // A fatal failure in SetUp makes gtest skip the test body, which would otherwise run
        // against a null dialog.
        ASSERT_NE(dlg, nullptr);
    }
    void TearDown() override { DestroyWindow(dlg); }
    HWND item(int id) const { return GetDlgItem(dlg, id); }
    std::string text(int id) const
    {
        // Text is cut at 511 characters here, so a test that expects a cut must look for a shorter
        // one, as the 255 characters in SetNumbersWriteNoBlanks are.
        char buf[512];
        GetDlgItemTextA(dlg, id, buf, sizeof buf);
        return buf;
    }
    // Reads the items back in box order from either a list box or a combo box. The window class
    // decides, because the two kinds answer different message numbers.
    std::vector<std::string> items(int id) const
    {
        std::vector<std::string> out;
        HWND c = item(id);
        char cls[16];
        GetClassNameA(c, cls, sizeof cls);
        bool combo = _stricmp(cls, "ComboBox") == 0;
        LRESULT n = SendMessageA(c, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
        for (int i = 0; i < n; ++i) {
            LRESULT len = SendMessageA(c, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, i, 0);
            // The reported length leaves out the terminating NUL, hence the extra byte; an error
            // result of -1 counts as length 0.
            std::string buf(static_cast<size_t>(len > 0 ? len : 0) + 1, '\0');
            SendMessageA(c, combo ? CB_GETLBTEXT : LB_GETTEXT, i, reinterpret_cast<LPARAM>(&buf[0]));
            // Going through c_str() drops that extra byte. For "abc" the buffer holds four
            // characters, and pushed as it is it would not compare equal to "abc".
            out.push_back(buf.c_str());
        }
        return out;
    }
    void fill(int id, std::initializer_list<const char*> texts)
    {
        for (const char* t : texts) lbAddString(item(id), t);
    }
    // Gives -1 (LB_ERR) when a single-selection box has nothing selected.
    int cur(int id) const { return static_cast<int>(SendMessageA(item(id), LB_GETCURSEL, 0, 0)); }
    HWND dlg = nullptr;
};

std::string takeBlockText(GmHandle h)
{
    GmLock<char> p(h);
    std::string s = p ? p.get() : "<none>";
    gmFree(h);
    return s;
}
}  // namespace

// An empty field reads as 0 and counts as success. Blanks around a number are accepted, but a
// second number or letters make the call fail.
TEST_F(DlgHelpers, GetDoubleTable)
{
    struct Case {
        const char* text;
        int answer;
        double value;
    } cases[] = {
        {"", 1, 0.0}, {"1 2", 0, -7.0}, {"abc", 0, -7.0}, {" 2.5e3 ", 1, 2500.0}, {"-0.25", 1, -0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SetDlgItemTextA(dlg, kEdit, c.text);
        // No row expects -7 from a successful read, so finding it afterwards shows that a failed
        // call left the output alone.
        double out = -7.0;
        EXPECT_EQ(dlgGetDouble(dlg, kEdit, &out), c.answer);
        EXPECT_DOUBLE_EQ(out, c.value);
    }
}

TEST_F(DlgHelpers, SetNumbersWriteNoBlanks)
{
    // With two decimals the value is "3.14", four characters for a width of 6; the field must get
    // it without padding blanks.
    dlgSetDouble(dlg, kEdit, 3.14159, 6, 2);
    EXPECT_EQ(text(kEdit), "3.14");
    dlgSetLong(dlg, kEdit, -12);
    EXPECT_EQ(text(kEdit), "-12");
    // A value wider than the buffer is cut, not written past it.
    EXPECT_EQ(dlgSetDouble(dlg, kEdit, 1e300, 6, 2), 1);
    // 1e300 with two decimals needs 301 digits, a point and two more digits, 304 characters in
    // all, of which 255 remain.
    EXPECT_EQ(text(kEdit).size(), 255u);
}

TEST_F(DlgHelpers, TrimmedTextIsCutAtN)
{
    SetDlgItemTextA(dlg, kEdit, "  abcdef  ");
    char buf[5];
    // The fill gives the check of buf[4] its meaning. The untrimmed read puts four characters and
    // a NUL at index 4, while the trimmed "ab" already ends at index 2.
    memset(buf, 'x', sizeof buf);
    EXPECT_EQ(dlgGetTrimmedText(dlg, kEdit, buf, 5), 2);   // "  ab" read, then trimmed
    EXPECT_STREQ(buf, "ab");
    EXPECT_EQ(buf[4], '\0');
    SetDlgItemTextA(dlg, kEdit, "  ab  ");
    char big[32];
    EXPECT_EQ(dlgGetTrimmedText(dlg, kEdit, big, sizeof big), 2);
    EXPECT_STREQ(big, "ab");
    SetDlgItemTextA(dlg, kEdit, "");
    EXPECT_EQ(dlgGetTrimmedText(dlg, kEdit, big, sizeof big), 0);
    EXPECT_STREQ(big, "");
}

// Steps by 1 in the range 1 to 10. A result past one limit becomes the other limit: 10 up gives 1,
// and 1 down gives 10. SB_ENDSCROLL does not step but still applies the range, so a typed 15
// becomes 1 and a typed 0 becomes 10. Text that is no number stays, and the call still returns 1.
TEST_F(DlgHelpers, SpinIntWrapsAtTheLimits)
{
    struct Case {
        const char* start;
        int code;
        const char* result;
    } cases[] = {
        {"10", SB_LINEUP, "1"}, {"1", SB_LINEDOWN, "10"}, {"5", SB_ENDSCROLL, "5"},
        {"15", SB_ENDSCROLL, "1"}, {"0", SB_ENDSCROLL, "10"}, {"4", SB_PAGEUP, "5"},
        {"4", SB_PAGEDOWN, "3"}, {"x", SB_LINEUP, "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " code " + std::to_string(c.code));
        SetDlgItemTextA(dlg, kSpinEdit, c.start);
        EXPECT_EQ(dlgSpinInt(dlg, kSpinEdit, c.code, 1, 1, 10), 1);
        EXPECT_EQ(text(kSpinEdit), c.result);
    }
}

TEST_F(DlgHelpers, SpinRealAndTheNotifyingControl)
{
    SetDlgItemTextA(dlg, kSpinEdit, "2");
    // 2 + 0.5 passes the upper limit of 2, so the value restarts at exactly 0; the excess is not
    // carried over. The next step then gives 0.50.
    EXPECT_EQ(dlgSpinReal(dlg, SB_LINEUP, item(kSpin), kSpin, kSpinEdit, 0.5, 0, 2), 1);
    EXPECT_EQ(text(kSpinEdit), "0.00");
    EXPECT_EQ(dlgSpinReal(dlg, SB_LINEUP, item(kSpin), kSpin, kSpinEdit, 0.5, 0, 2), 1);
    EXPECT_EQ(text(kSpinEdit), "0.50");
    SetDlgItemTextA(dlg, kSpinEdit, "abc");
    dlgSpinReal(dlg, SB_LINEUP, item(kSpin), kSpin, kSpinEdit, 0.5, 0, 2);
    EXPECT_EQ(text(kSpinEdit), "abc");
    // Another control's scroll message steps nothing.
    SetDlgItemTextA(dlg, kSpinEdit, "3");
    EXPECT_EQ(dlgSpinShort(dlg, SB_LINEUP, item(kEdit), kSpin, kSpinEdit, 1, 0, 9), 0);
    EXPECT_EQ(text(kSpinEdit), "3");
    EXPECT_EQ(dlgSpinShort(dlg, SB_LINEUP, item(kSpin), kSpin, kSpinEdit, 1, 0, 9), 1);
    EXPECT_EQ(text(kSpinEdit), "4");
    // 4 - 100000 lies below -5, so the value wraps to the upper limit. 70000 does not fit in 16
    // bits, which shows that the long variant keeps the full value.
    EXPECT_EQ(dlgSpinLong(dlg, SB_LINEDOWN, item(kSpin), kSpin, kSpinEdit, 100000, -5, 70000), 1);
    EXPECT_EQ(text(kSpinEdit), "70000");
    // Step and limits are passed by address with kSpinFloat naming their type, so the variables
    // must be floats. 1 - 0.25 is written with three decimals as 0.750.
    float step = 0.25f, lo = 0, hi = 1;
    SetDlgItemTextA(dlg, kSpinEdit, "1");
    dlgSpinNumber(dlg, kSpinEdit, SB_LINEDOWN, kSpinFloat, &step, &lo, &hi, 5, 3);
    EXPECT_EQ(text(kSpinEdit), "0.750");
}

// The result is the id of the checked button within the given span, or 0 for none. Button 102 is
// found in 100 to 103 but not in 100 to 101.
TEST_F(DlgHelpers, CheckedRadio)
{
    EXPECT_EQ(dlgGetCheckedRadio(dlg, 100, 103), 0);
    CheckDlgButton(dlg, 102, BST_CHECKED);
    EXPECT_EQ(dlgGetCheckedRadio(dlg, 100, 103), 102);
    EXPECT_EQ(dlgGetCheckedRadio(dlg, 100, 101), 0);
}

TEST_F(DlgHelpers, FillFromDelimitedLists)
{
    // A delimiter ends an item, so one at the very end adds no empty item after it: "p|q||" gives
    // p, q and one empty item. Text after the last delimiter still counts, and a CR before the LF
    // is dropped.
    struct Case {
        const char* text;
        char delim;
        std::vector<std::string> items;
    } cases[] = {
        {"a\r\nb\r\n", '\n', {"a", "b"}},
        {"a\n\nb", '\n', {"a", "", "b"}},
        {"a\nb", '\n', {"a", "b"}},
        {"\r\nx\r\n", '\n', {"\r", "x"}},   // a CR at the very start stays
        {"p|q||", '|', {"p", "q", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        lbReset(item(kList));
        GmHandle dl = gmFromStr(c.text);
        EXPECT_EQ(lbFill(item(kList), dl, c.delim), 1);
        EXPECT_EQ(items(kList), c.items);
        {
            GmLock<char> p(dl);
            EXPECT_STREQ(p.get(), c.text);   // the list is left as it was
        }
        cbReset(item(kCombo));
        EXPECT_EQ(cbFillFromList(item(kCombo), dl, c.delim), 1);
        EXPECT_EQ(items(kCombo), c.items);
        gmFree(dl);
    }
    EXPECT_EQ(lbFill(item(kList), nullptr, '\n'), 0);
    EXPECT_EQ(lbFillFromList(dlg, 999, nullptr, '\n'), 0);
    EXPECT_EQ(cbFillFromListItem(dlg, 999, nullptr, '\n'), 0);
}

// Filling sets the horizontal extent to suit the widest text, and later calls may raise it but not
// lower it.
TEST_F(DlgHelpers, ExtentOnlyGrows)
{
    GmHandle wide = gmFromStr("a very long item that is much wider than the list box itself\n");
    lbFill(item(kList), wide, '\n');
    LRESULT extent = SendMessageA(item(kList), LB_GETHORIZONTALEXTENT, 0, 0);
    RECT r;
    GetWindowRect(item(kList), &r);
    // The extent is compared with the outer width of the box, borders included, so exceeding it
    // must come from the text.
    EXPECT_GT(extent, r.right - r.left);
    lbFitExtent(item(kList), 2);
    EXPECT_EQ(SendMessageA(item(kList), LB_GETHORIZONTALEXTENT, 0, 0), extent);
    gmFree(wide);
}

// Joining puts the delimiter after each item, the last one too, and skips empty items, so x, ""
// and y give "x|y|". The joined size counts the NUL as well: 4 + 1 = 5. With no items the block is
// null and the size 0.
TEST_F(DlgHelpers, JoinItems)
{
    fill(kList, {"x", "", "y"});
    EXPECT_EQ(takeBlockText(lbJoinItems(item(kList), '|')), "x|y|");
    EXPECT_EQ(lbJoinedSize(item(kList)), 5);
    EXPECT_EQ(takeBlockText(lbGetAllItems(dlg, kList, '|')), "x|y|");
    EXPECT_EQ(lbGetAllItems(dlg, 999, '|'), nullptr);
    lbReset(item(kList));
    EXPECT_EQ(lbJoinItems(item(kList), '|'), nullptr);
    EXPECT_EQ(lbJoinedSize(item(kList)), 0);
    fill(kMultiList, {"a", "b", "c"});
    EXPECT_EQ(lbJoinSelected(item(kMultiList), ','), nullptr);
    // Item 2 is selected before item 0, yet the result is "a,c,": the order is that of the list,
    // not of the selecting.
    SendMessageA(item(kMultiList), LB_SETSEL, TRUE, 2);
    SendMessageA(item(kMultiList), LB_SETSEL, TRUE, 0);
    EXPECT_EQ(takeBlockText(lbJoinSelected(item(kMultiList), ',')), "a,c,");
    // A joined list that cannot be allocated is none after the report.
    MsgRecorder rec;
    // The countdown makes the next block allocation fail. It is set back to 0 afterwards so that
    // later allocations work again.
    gmFailAfter(1);
    EXPECT_EQ(lbJoinSelected(item(kMultiList), ','), nullptr);
    gmFailAfter(0);
    EXPECT_EQ(rec.count(), 1u);
}

// With the flag set, the selection stays at the same index, on the item that moved up into it.
// When the last item goes, the one before is selected: removing index 2 of three selects 1.
TEST_F(DlgHelpers, DeleteKeepingTheSelection)
{
    struct Case {
        int remove;
        std::vector<std::string> left;
        int selected;
    } cases[] = {{1, {"a", "c"}, 1}, {2, {"a", "b"}, 1}, {0, {"b", "c"}, 0}};
    for (const Case& c : cases) {
        lbReset(item(kList));
        fill(kList, {"a", "b", "c"});
        SendMessageA(item(kList), LB_SETCURSEL, c.remove, 0);
        lbDeleteSelEx(item(kList), true);
        EXPECT_EQ(items(kList), c.left);
        EXPECT_EQ(cur(kList), c.selected);
        GmHandle sel = lbGetSelText(item(kList));
        EXPECT_EQ(takeBlockText(sel), c.left[c.selected]);
    }
    lbReset(item(kList));
    fill(kList, {"only"});
    SendMessageA(item(kList), LB_SETCURSEL, 0, 0);
    lbDeleteSelEx(item(kList), true);
    EXPECT_EQ(cur(kList), -1);
    fill(kList, {"a", "b"});
    SendMessageA(item(kList), LB_SETCURSEL, 0, 0);
    // Without that flag, deleting leaves nothing selected even though an item remains.
    lbDeleteSel(item(kList));
    EXPECT_EQ(cur(kList), -1);
    EXPECT_EQ(items(kList), std::vector<std::string>{"b"});
}

// Moving swaps the selected item with its neighbour and takes the selection along. It returns 0
// and changes nothing at either end of the list, and also when the selected item is empty.
TEST_F(DlgHelpers, MoveSelectedItem)
{
    fill(kList, {"a", "b", "", "c"});
    SendMessageA(item(kList), LB_SETCURSEL, 0, 0);
    EXPECT_EQ(lbMoveSelUp(item(kList)), 0);
    EXPECT_EQ(lbMoveSelDown(item(kList)), 1);
    EXPECT_EQ(items(kList), (std::vector<std::string>{"b", "a", "", "c"}));
    EXPECT_EQ(cur(kList), 1);
    SendMessageA(item(kList), LB_SETCURSEL, 3, 0);
    EXPECT_EQ(lbMoveSelDown(item(kList)), 0);
    SendMessageA(item(kList), LB_SETCURSEL, 2, 0);   // the empty item
    EXPECT_EQ(lbMoveSelUp(item(kList)), 0);
    EXPECT_EQ(items(kList), (std::vector<std::string>{"b", "a", "", "c"}));
    // Moving goes by position even in a sorted box.
    fill(kSorted, {"a", "b", "c"});
    SendMessageA(item(kSorted), LB_SETCURSEL, 2, 0);
    EXPECT_EQ(lbMoveSelUp(item(kSorted)), 1);
    // By sort order c would go back to the end; its place before b shows that the text is inserted
    // at a given index.
    EXPECT_EQ(items(kSorted), (std::vector<std::string>{"a", "c", "b"}));
    EXPECT_EQ(cur(kSorted), 1);
}

// Searches ignore case and begin at index 1, so "APPLE" finds "apple" there before "Apple" at 0.
// On no match a single-selection box loses its selection, while a multiple-selection box keeps
// what it has.
TEST_F(DlgHelpers, SearchesStartAfterTheFirstItem)
{
    fill(kList, {"Apple", "apple", "Banana"});
    EXPECT_EQ(lbSelectExact(item(kList), "APPLE"), 1);   // the first item is looked at last
    EXPECT_EQ(lbSelectPrefix(item(kList), "ban"), 2);
    EXPECT_EQ(cur(kList), 2);
    EXPECT_EQ(lbSelectExact(item(kList), "cherry"), -1);
    EXPECT_EQ(cur(kList), -1);                             // single selection cleared
    EXPECT_EQ(lbSelectExact(item(kList), nullptr), -1);
    EXPECT_EQ(lbSelectIndex(item(kList), 1), 1);
    EXPECT_EQ(lbSelectIndex(item(kList), 5), -1);
    EXPECT_EQ(cur(kList), -1);

    fill(kMultiList, {"a", "b", "c"});
    lbSelectIndex(item(kMultiList), 0);
    // In a multiple-selection box this adds to the selection, so "a" and "c" are both selected.
    lbSelectExact(item(kMultiList), "c");
    EXPECT_EQ(SendMessageA(item(kMultiList), LB_GETSELCOUNT, 0, 0), 2);
    EXPECT_EQ(lbSelectIndex(item(kMultiList), 9), -1);   // multiple selection unchanged
    EXPECT_EQ(SendMessageA(item(kMultiList), LB_GETSELCOUNT, 0, 0), 2);
    lbDeselectAll(item(kMultiList));
    EXPECT_EQ(SendMessageA(item(kMultiList), LB_GETSELCOUNT, 0, 0), 0);
    lbSelectAll(item(kMultiList));
    EXPECT_EQ(SendMessageA(item(kMultiList), LB_GETSELCOUNT, 0, 0), 3);
}

// The test compares just the first item that begins with the text, ignoring case. With "Apple pie"
// ahead of "Apple" the answer for "apple" is false although the item exists; the sorted box puts
// "Apple" first and answers true.
TEST_F(DlgHelpers, HasStringLooksAtTheFirstPrefixMatch)
{
    fill(kList, {"Apple pie", "Apple"});
    fill(kSorted, {"Apple pie", "Apple"});
    EXPECT_FALSE(lbHasString(dlg, kList, "apple"));
    EXPECT_TRUE(lbHasString(dlg, kSorted, "apple"));
    EXPECT_FALSE(lbHasString(dlg, 999, "apple"));
    cbAddString(item(kCombo), "Apple pie");
    cbAddString(item(kCombo), "Apple");
    EXPECT_FALSE(cbHasString(item(kCombo), "apple"));
    EXPECT_TRUE(cbHasString(item(kCombo), "APPLE PIE"));
    // The count stays at two although cbHasString misses this text above, so adding does not rely
    // on that first-prefix check.
    EXPECT_EQ(cbAddUnique(item(kCombo), "Apple"), 1);
    EXPECT_EQ(items(kCombo).size(), 2u);
    cbAddUnique(item(kCombo), "Pear");
    EXPECT_EQ(items(kCombo).size(), 3u);
}

// An empty field and a text already in the list are each refused with one message and a 0 result.
// The comparison ignores case, so "TWO" clashes with "two". A successful replacement stays
// selected at its old index and reports nothing.
TEST_F(DlgHelpers, ReplaceFromTheEditField)
{
    MsgRecorder rec;
    fill(kList, {"one", "two"});
    SendMessageA(item(kList), LB_SETCURSEL, 0, 0);
    SetDlgItemTextA(dlg, kEdit, "");
    EXPECT_EQ(lbReplaceFromEdit(dlg, kList, kEdit), 0);
    // This has to be a fatal check, since last() on the next line needs a recorded message.
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "Please enter a string before replacing.");
    SetDlgItemTextA(dlg, kEdit, "TWO");
    EXPECT_EQ(lbReplaceFromEdit(dlg, kList, kEdit), 0);
    ASSERT_EQ(rec.count(), 2u);
    EXPECT_EQ(rec.last().text, "The new item is already in the list.");
    SetDlgItemTextA(dlg, kEdit, "three");
    EXPECT_EQ(lbReplaceFromEdit(dlg, kList, kEdit), 1);
    EXPECT_EQ(items(kList), (std::vector<std::string>{"three", "two"}));
    EXPECT_EQ(cur(kList), 0);
    EXPECT_EQ(rec.count(), 2u);
    EXPECT_EQ(lbSelToEdit(dlg, kList, kSpinEdit), 1);
    EXPECT_EQ(text(kSpinEdit), "three");
    // Selecting index -1 clears the selection; both helpers then return 0.
    SendMessageA(item(kList), LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    EXPECT_EQ(lbReplaceSel(item(kList), "x"), 0);
    EXPECT_EQ(lbSelToEdit(dlg, kList, kSpinEdit), 0);
}

TEST_F(DlgHelpers, SortAndRemoveListed)
{
    fill(kList, {"pear", "Apple", "fig"});
    EXPECT_EQ(lbSortItems(item(kList), true), 1);
    EXPECT_EQ(items(kList), (std::vector<std::string>{"Apple", "fig", "pear"}));
    EXPECT_EQ(lbSortItems(item(kList), false), 1);
    EXPECT_EQ(items(kList), (std::vector<std::string>{"pear", "fig", "Apple"}));
    // "FIG" removes "fig", so case is ignored, and the blank line between the names removes
    // nothing.
    GmHandle gone = gmFromStr("FIG\r\n\r\npear\r\n");
    lbRemoveListed(item(kList), gone, '\n');
    EXPECT_EQ(items(kList), std::vector<std::string>{"Apple"});
    gmFree(gone);
}

TEST_F(DlgHelpers, TextBlocks)
{
    // Taken before the first block exists, so the closing check of the difference covers each
    // block this test creates, the ones on failure paths included.
    LeakCheck leaks;
    SetDlgItemTextA(dlg, kEdit, "hello");
    GmHandle h = dlgGetTextHandle(dlg, kEdit, nullptr);
    // A copy goes to takeBlockText because that frees what it gets, and h itself is still needed
    // for the next call.
    EXPECT_EQ(takeBlockText(gmDup(h)), "hello");
    SetDlgItemTextA(dlg, kEdit, "");
    EXPECT_EQ(dlgGetTextHandle(dlg, kEdit, h), nullptr);   // the given block is freed
    EXPECT_EQ(dlgGetTextHandle(dlg, 999, nullptr), nullptr);
    GmHandle t = gmFromStr("set");
    // Setting the text does not take over the block; the caller still frees it.
    dlgSetTextBlock(dlg, kEdit, t);
    gmFree(t);
    EXPECT_EQ(text(kEdit), "set");
    dlgSetTextBlock(dlg, kEdit, nullptr);
    EXPECT_EQ(text(kEdit), "");
    SetDlgItemTextA(dlg, kMulti, "a");
    EXPECT_EQ(dlgAppendText(dlg, kMulti, "bc"), 1);
    EXPECT_EQ(text(kMulti), "abc");
    fill(kList, {"", "x"});
    // An empty item and an index past the end both give null, so null alone does not tell a caller
    // which it was.
    EXPECT_EQ(lbGetItemTextAt(item(kList), 0), nullptr);
    EXPECT_EQ(lbGetItemTextAt(item(kList), 7), nullptr);
    EXPECT_EQ(takeBlockText(lbGetItemText(dlg, kList, 1)), "x");
    EXPECT_EQ(lbGetSelTextItem(dlg, kList), nullptr);
    {
        MsgRecorder rec;
        SetDlgItemTextA(dlg, kEdit, "text");
        gmFailAfter(1);
        EXPECT_EQ(dlgGetTextHandle(dlg, kEdit, nullptr), nullptr);
        gmFailAfter(0);
        EXPECT_EQ(rec.count(), 1u);
    }
    EXPECT_EQ(leaks.delta(), 0);
}

// With id 999 the void calls must simply return, and the others give their "nothing" value: null
// for text, -1 for an index, 0 for an id.
TEST_F(DlgHelpers, MissingControlsDoNothing)
{
    dlgEnableItem(dlg, 999, false);
    dlgFocusItem(dlg, 999);
    dlgShowItem(dlg, kEdit, false);
    EXPECT_FALSE(IsWindowVisible(item(kEdit)));
    dlgEnableItem(dlg, kEdit, false);
    EXPECT_FALSE(IsWindowEnabled(item(kEdit)));
    EXPECT_EQ(lbGetSelTextItem(dlg, 999), nullptr);
    EXPECT_EQ(cbGetSelTextItem(dlg, 999), nullptr);
    EXPECT_EQ(cbFillSelect(dlg, 999, kHAlignTable, 3, 1), -1);
    EXPECT_EQ(lbGetSelId(dlg, 999, kHAlignTable, 3), 0);
    dlgLimitText(dlg, kEdit, 7);
    EXPECT_EQ(SendMessageA(item(kEdit), EM_GETLIMITTEXT, 0, 0), 7);
}

TEST_F(DlgHelpers, IdTextTables)
{
    // Text is matched without regard to case. Unknown text gives 0, which is also the id of
    // "Left", so a 0 result does not prove a match.
    EXPECT_EQ(idFromText("center", kHAlignTable, 3), 1);
    EXPECT_EQ(idFromText("Middle", kHAlignTable, 3), 0);
    EXPECT_EQ(idFromText("Left", kHAlignTable, 3), 0);
    EXPECT_EQ(idIndexOf(kVAlignTable, 3, 16), 2);
    EXPECT_EQ(idIndexOf(kVAlignTable, 3, 3), -1);

    EXPECT_EQ(cbFillSelect(dlg, kCombo, kHAlignTable, 3, 7), -1);
    EXPECT_EQ(SendMessageA(item(kCombo), CB_GETCURSEL, 0, 0), -1);
    cbReset(item(kCombo));
    EXPECT_EQ(dlgFillVAlign(dlg, kCombo, 16), 2);
    EXPECT_EQ(dlgGetVAlign(dlg, kCombo), 16);
    dlgSelectVAlign(dlg, kCombo, 8);
    EXPECT_EQ(dlgGetVAlign(dlg, kCombo), 8);
    // No entry has id 5, so the selection is cleared, and reading the id back then gives 0.
    dlgSelectVAlign(dlg, kCombo, 5);
    EXPECT_EQ(SendMessageA(item(kCombo), CB_GETCURSEL, 0, 0), -1);
    EXPECT_EQ(dlgGetVAlign(dlg, kCombo), 0);
    cbReset(item(kCombo));
    EXPECT_EQ(dlgFillHAlign(dlg, kCombo, 2), 2);
    EXPECT_EQ(dlgGetHAlign(dlg, kCombo), 2);
    dlgSelectHAlign(dlg, kCombo, 0);
    EXPECT_EQ(takeBlockText(cbGetSelText(item(kCombo))), "Left");

    cbReset(item(kCombo));
    // The last argument is a set of bits: an entry is added when its id shares a bit with it. 4 |
    // 16 takes in ids 4 and 16 and leaves out 8.
    cbFillFromTable(item(kCombo), kVAlignTable, 3, 4 | 16);
    EXPECT_EQ(items(kCombo), (std::vector<std::string>{"Top", "Bottom"}));
    // Here the last argument is the id to select instead, and the whole table is added. An id not
    // in the table, like 9 below, leaves nothing selected.
    lbFillFromTable(item(kList), kHAlignTable, 3, 2);
    EXPECT_EQ(cur(kList), 2);
    EXPECT_EQ(lbGetSelId(dlg, kList, kHAlignTable, 3), 2);
    lbReset(item(kList));
    lbFillFromTable(item(kList), kHAlignTable, 3, 9);
    EXPECT_EQ(cur(kList), -1);
}

TEST_F(DlgHelpers, ComboSearchesClearOnNoMatch)
{
    for (const char* t : {"red", "green", "Red"}) cbAddString(item(kCombo), t);
    EXPECT_EQ(cbSelectExact(item(kCombo), "RED"), 2);   // after the first, wrapping
    EXPECT_EQ(cbSelectPrefix(item(kCombo), "gr"), 1);
    EXPECT_EQ(cbSelectExact(item(kCombo), "blue"), -1);
    EXPECT_EQ(SendMessageA(item(kCombo), CB_GETCURSEL, 0, 0), -1);
    cbSelectPrefix(item(kCombo), "g");
    cbClearSel(item(kCombo));
    EXPECT_EQ(cbGetSelText(item(kCombo)), nullptr);
    EXPECT_EQ(takeBlockText(cbGetItemTextAt(item(kCombo), 1)), "green");
    EXPECT_EQ(cbGetItemTextAt(item(kCombo), 9), nullptr);
}

TEST_F(DlgHelpers, FillFromATextFile)
{
    FlTestDir dir;
    std::string path = dir.path("lines.txt");
    std::string longLine(600, 'z');
    // Binary mode keeps the line ends as written; text mode would turn each LF into CR LF, and
    // "\r\n" into "\r\r\n".
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs(("one\r\n\r\n" + longLine + "\nlast").c_str(), f);
    fclose(f);
    EXPECT_TRUE(lbFillFromFile(item(kList), path.c_str()));
    std::vector<std::string> got = items(kList);
    // Fatal, because the lines below index into the vector. The 600 characters come back as 511 +
    // 89, which makes five items out of four lines.
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0], "one");
    EXPECT_EQ(got[1], "");
    EXPECT_EQ(got[2], std::string(511, 'z'));   // a long line goes on as the next item
    EXPECT_EQ(got[3], std::string(89, 'z'));
    EXPECT_EQ(got[4], "last");
    EXPECT_FALSE(lbFillFromFile(item(kList), dir.path("missing.txt").c_str()));
}

TEST_F(DlgHelpers, PropertyPageRecord)
{
    PropPageRec page;
    // The fill pattern shows which bytes the call leaves unwritten. The offsets 16 and 44 below
    // fit the 48-byte record with four-byte pointers.
    memset(&page, 0x5A, sizeof page);
    dlgInitPropPage(&page, PSP_USETITLE, GetModuleHandleA(nullptr), "dlgtest", "Title", plainProc, 42, nullptr);
    EXPECT_EQ(page.dwSize, 48u);
    EXPECT_EQ(page.dwFlags, static_cast<DWORD>(PSP_USETITLE));
    EXPECT_STREQ(page.pszTitle, "Title");
    EXPECT_EQ(page.lParam, 42);
    const unsigned char* raw = reinterpret_cast<const unsigned char*>(&page);
    EXPECT_EQ(raw[16], 0x5A);   // the icon is left alone
    EXPECT_EQ(raw[44], 0x5A);   // and so is the header subtitle
    int first = 1;
    // The flag is cleared by the call, so a caller that keeps it does the first-time work once.
    dlgPropSheetFirstInit(item(kEdit), &first, nullptr);
    EXPECT_EQ(first, 0);
}

TEST(DlgFont, BoldDialogFont)
{
    HFONT f = fntCreateDlgFont();
    ASSERT_NE(f, nullptr);
    LOGFONTA lf;
    GetObjectA(f, sizeof lf, &lf);
    EXPECT_STREQ(lf.lfFaceName, "MS Sans Serif");
    EXPECT_EQ(lf.lfWeight, 700);
    // A negative lfHeight asks for character height rather than cell height. The variant below
    // takes a positive 20 and stores -20. The caller owns each font and deletes it.
    EXPECT_EQ(lf.lfHeight, -13);
    DeleteObject(f);
    f = fntCreateDlgFontH(20);
    GetObjectA(f, sizeof lf, &lf);
    EXPECT_EQ(lf.lfHeight, -20);
    DeleteObject(f);
}
