// Small control helpers: keyed record lists, list views, the tool bar's tips,
// tree-view items, edit helpers and the drop edit, freehand tracking and the
// one-line text dialog.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>
#include <cstring>
#include <string>
#include <vector>
#include "foundation/arrminmax.h"
#include "foundation/dctrack.h"
#include "foundation/edctl.h"
#include "foundation/gm.h"
#include "foundation/kl.h"
#include "foundation/lv.h"
#include "foundation/str.h"
#include "foundation/tbar.h"
#include "foundation/textdlg.h"
#include "foundation/tv.h"
#include "tests/foundation/fltestdir.h"
#include "tests/support/damage.h"
#include "tests/support/dlgdriver.h"

namespace {
// An owner block: total length, a header at 4, the run from 16.
const int32_t kHeader = 4, kRun = 16;

// An owner with an empty run: 16 bytes, the first number being its own length. The header at 4 is
// not filled here, so the tests count on gmReAlloc handing out zeroed bytes. The caller frees the
// block.
GmHandle ownerBlock()
{
    GmHandle b = gmReAlloc(nullptr, kRun);
    GmLock<int32_t> p(b);
    p.get()[0] = kRun;
    return b;
}

// The header is copied out under the lock, so the result stays good after the block is unlocked,
// changed or freed.
KlOwnerHeader headerOf(GmHandle b)
{
    KlOwnerHeader h;
    GmLock<unsigned char> p(b);
    memcpy(&h, p.get() + kHeader, sizeof h);
    return h;
}

int32_t totalOf(GmHandle b)
{
    GmLock<int32_t> p(b);
    return p.get()[0];
}

// An entry's length counts its 8-byte head as well as its data, hence the 8 taken off: "abc" is
// stored with length 11 and gives back 3 characters. An absent key reads as "(none)".
std::string dataOf(GmHandle b, int32_t key)
{
    KlOwnerHeader h = headerOf(b);
    GmLock<unsigned char> p(b);
    const char* d = static_cast<const char*>(klFindData(p.get() + kRun, h.count, key));
    if (!d) return "(none)";
    const KlHead* e = klFind(p.get() + kRun, h.count, key);
    return std::string(d, static_cast<size_t>(e->length - 8));
}

// Without a parent it makes a visible popup. Child windows go with their parent, so the tests
// destroy only the topmost one.
HWND newWindow(const char* cls = "STATIC", DWORD style = WS_POPUP | WS_VISIBLE, HWND parent = nullptr)
{
    return CreateWindowExA(0, cls, "", style, 10, 10, 400, 300, parent, nullptr, GetModuleHandleA(nullptr),
                           nullptr);
}

// GetWindowTextLengthA may answer more than the real length, so the string is cut at the first NUL
// after the copy.
std::string textOf(HWND w)
{
    std::string s(static_cast<size_t>(GetWindowTextLengthA(w)) + 1, '\0');
    GetWindowTextA(w, &s[0], static_cast<int>(s.size()));
    s.resize(strlen(s.c_str()));
    return s;
}

// The search for the NUL stops at the block's size, since a block need not end in one. A lock that
// yields no pointer reads as "(none)".
std::string blockText(GmHandle h)
{
    GmLock<char> p(h);
    return p ? std::string(p.get(), strnlen(p.get(), gmSize(h))) : "(none)";
}

// The wParam of each WM_COMMAND in order of arrival. It outlives a test, so the user clears it
// first.
std::vector<WPARAM> g_commands;
WNDPROC g_staticProc = nullptr;
// Notes commands and hands every message on to the former procedure, which g_staticProc must hold
// before messages arrive.
LRESULT CALLBACK recordCommands(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND) g_commands.push_back(wp);
    return CallWindowProcA(g_staticProc, w, msg, wp, lp);
}

// Registers the list view, bar and tree view classes; a test has to make one before it creates
// such a control.
struct CommonControls {
    CommonControls()
    {
        INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES | ICC_TREEVIEW_CLASSES};
        InitCommonControlsEx(&icc);
    }
};
}  // namespace

TEST(KeyedList, PutKeepsMaskCountLengthAndTotal)
{
    GmHandle b = ownerBlock();
    ASSERT_EQ(klPutInOwner(b, true, kHeader, kRun, "abc", 3, 0x4), b);
    ASSERT_EQ(klPutInOwner(b, true, kHeader, kRun, "hello", 5, 0x1), b);
    KlOwnerHeader h = headerOf(b);
    EXPECT_EQ(h.mask, 0x5);
    EXPECT_EQ(h.count, 2);
    // Each entry is an 8-byte head and its data: 8 + 3 for "abc" and 8 + 5 for "hello". The total
    // in front of the block follows because the flag is true: 16 + 24 = 40.
    EXPECT_EQ(h.length, 11 + 13);
    EXPECT_EQ(totalOf(b), kRun + 24);
    EXPECT_EQ(dataOf(b, 0x4), "abc");
    EXPECT_EQ(dataOf(b, 0x1), "hello");
    // The same key again: the old entry goes, the new one comes last.
    ASSERT_EQ(klPutInOwner(b, true, kHeader, kRun, "xy", 2, 0x4), b);
    h = headerOf(b);
    EXPECT_EQ(h.count, 2);
    // "hello" keeps its 13 bytes and "xy" takes 8 + 2, so the run shrinks from 24 to 23 and the
    // total to 39.
    EXPECT_EQ(h.length, 13 + 10);
    EXPECT_EQ(totalOf(b), kRun + 23);
    {
        GmLock<unsigned char> p(b);
        KlHead first;
        // With the old first entry gone, "hello" must have moved down to the start of the run,
        // leaving no gap.
        memcpy(&first, p.get() + kRun, sizeof first);
        EXPECT_EQ(first.key, 0x1);
        EXPECT_EQ(first.length, 13);
    }
    EXPECT_EQ(dataOf(b, 0x4), "xy");
    // Length 0: removed, the bit cleared.
    ASSERT_EQ(klPutInOwner(b, true, kHeader, kRun, nullptr, 0, 0x1), b);
    h = headerOf(b);
    EXPECT_EQ(h.mask, 0x4);
    EXPECT_EQ(h.count, 1);
    EXPECT_EQ(h.length, 10);
    EXPECT_EQ(totalOf(b), kRun + 10);
    EXPECT_EQ(dataOf(b, 0x1), "(none)");
    {
        GmLock<unsigned char> p(b);
        // The copy is a block of its own that the caller frees. Its size is only checked to be at
        // least the 2 bytes of data; an absent key gives null.
        GmHandle copy = klCopyData(p.get() + kRun, 1, 0x4);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(gmSize(copy) >= 2, true);
        EXPECT_EQ(memcmp(GmLock<char>(copy).get(), "xy", 2), 0);
        gmFree(copy);
        EXPECT_EQ(klCopyData(p.get() + kRun, 1, 0x8), nullptr);
    }
    gmFree(b);
}

TEST(KeyedList, AbsentKeyLengthZeroAndFailedGrowthChangeNothing)
{
    GmHandle b = ownerBlock();
    ASSERT_EQ(klPutInOwner(b, false, kHeader, kRun, "abcd", 4, 0x2), b);
    // The whole block is kept, header included, so the comparison below catches a half-done change
    // anywhere in it.
    Bytes before(gmSize(b));
    memcpy(before.data(), GmLock<char>(b).get(), before.size());
    // One entry of 8 + 4 bytes, matching what was just put in.
    int32_t count = 1, length = 12;
    // Removing a key that is not there counts as success: the block comes back and both numbers
    // stay.
    EXPECT_EQ(klPut(b, kRun, &count, &length, nullptr, 0, 0x10), b);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(length, 12);
    // Makes the allocation inside the next put fail; gmFailAfter(0) lifts this again. The new
    // entry needs 8 + 22 bytes where the old one had 12, so the block has to grow. The null result
    // does not free the block, which still belongs to the caller.
    gmFailAfter(1);
    EXPECT_EQ(klPutInOwner(b, false, kHeader, kRun, "a long text that grows", 22, 0x2), nullptr);
    gmFailAfter(0);
    ASSERT_EQ(gmSize(b), before.size());
    EXPECT_EQ(memcmp(GmLock<char>(b).get(), before.data(), before.size()), 0);
    EXPECT_EQ(totalOf(b), kRun);   // without the flag the total stays
    // A run that does not lie inside the block is refused.
    count = 1;
    // The block holds nowhere near 1000 bytes after kRun, so the numbers passed in contradict its
    // size.
    length = 1000;
    EXPECT_EQ(klPut(b, kRun, &count, &length, "z", 1, 0x2), nullptr);
    // Here it is the header's own offset that lies outside the block.
    EXPECT_EQ(klPutInOwner(b, false, 100000, kRun, "z", 1, 0x2), nullptr);
    gmFree(b);
}

TEST(KeyedList, DamagedRunsNeverReachOutside)
{
    // A fixed seed, so a failing round comes up again on the next run.
    Rng rng(35);
    for (int round = 0; round < 600; ++round) {
        // From 16 to 79 bytes: the smallest block ends just where the run would start.
        int32_t size = 16 + static_cast<int32_t>(rng.below(64));
        GmHandle b = gmReAlloc(nullptr, size);
        {
            GmLock<unsigned char> p(b);
            for (int32_t i = 0; i < size; ++i) p.get()[i] = static_cast<unsigned char>(rng.next());
            // Sometimes plausible numbers, so the walk gets going.
            if (rng.below(2)) {
                // Mask 0, up to 3 entries and a length below the block's size. As the run starts
                // at 16, a length above size - 16 still reaches past the end and has to be caught.
                int32_t head[3] = {0, static_cast<int32_t>(rng.below(4)), static_cast<int32_t>(rng.below(size))};
                memcpy(p.get() + kHeader, head, sizeof head);
            }
        }
        int32_t key = 1 << rng.below(8);
        // Data lengths run from 0 to 4, so some rounds remove a key instead of storing one.
        GmHandle r = klPutInOwner(b, rng.below(2) != 0, kHeader, kRun, "data", static_cast<int32_t>(rng.below(5)), key);
        // A refusal is a fair answer to noise; only an accepted put must leave a run that lies
        // inside the block. The block is freed in both cases.
        if (r) {
            KlOwnerHeader h = headerOf(b);
            EXPECT_LE(static_cast<uint32_t>(kRun + h.length), gmSize(b));
            EXPECT_GE(h.length, 0);
        }
        gmFree(b);
    }
}

// The capacity counts the NUL: 5 + 2 + 1 fills 8 exactly, while 5 + 3 + 1 = 9 is refused and the
// text stays as it was. A position may equal the length, which appends; beyond it, or below 0,
// nothing is inserted.
TEST(StrInsertAt, CapacityAndPositions)
{
    struct Case {
        const char* text;
        const char* insert;
        int32_t position;
        int32_t capacity;
        const char* want;
    } cases[] = {
        {"12345", ",", 2, 16, "12,345"},
        {"12345", "!", 5, 16, "12345!"},
        {"12345", "?", 6, 16, "12345"},
        {"12345", "?", -1, 16, "12345"},
        {"12345", "ab", 0, 8, "ab12345"},
        {"12345", "abc", 0, 8, "12345"},   // would not fit with its NUL
    };
    for (const Case& c : cases) {
        char buf[32] = {};
        strcpy(buf, c.text);
        EXPECT_STREQ(strInsertAt(buf, c.insert, c.position, c.capacity), c.want) << c.insert << c.position;
    }
}

TEST(ArrMinMax, SmallestAndLargest)
{
    double v[] = {3.5, -2, 7, 0};
    double lo = 99, hi = 99;
    arrMinMax(v, 4, &lo, &hi);
    EXPECT_EQ(lo, -2);
    EXPECT_EQ(hi, 7);
    // With no values there is no smallest or largest, so the outputs must keep what they held.
    lo = hi = 99;
    arrMinMax(v, 0, &lo, &hi);
    EXPECT_EQ(lo, 99);
}

TEST(ListView, ColumnsGridLinesAndSelection)
{
    CommonControls cc;
    HWND host = newWindow();
    HWND lv = CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 300, 200, host,
                              nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(lv, nullptr);
    int widths[] = {50, 70};
    // The empty name between the commas makes no column and uses up no width: "Date" becomes
    // column 1 and takes 70, the second width.
    EXPECT_EQ(lvAddColumns(lv, "Name,,Date", ',', widths), 2);
    EXPECT_EQ(lvColumnCount(lv), 2);
    EXPECT_EQ(SendMessageA(lv, LVM_GETCOLUMNWIDTH, 1, 0), 70);
    char name[16] = {};
    LVCOLUMNA c = {};
    c.mask = LVCF_TEXT;
    c.pszText = name;
    c.cchTextMax = sizeof name;
    SendMessageA(lv, LVM_GETCOLUMNA, 1, reinterpret_cast<LPARAM>(&c));
    EXPECT_STREQ(name, "Date");
    lvSetGridLines(lv);
    EXPECT_TRUE(SendMessageA(lv, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_GRIDLINES);
    lvSetGridLines(host);   // not a list view: nothing
    EXPECT_EQ(lvInsertItem(lv, 0), 0);
    EXPECT_EQ(lvInsertItem(lv, 1), 1);
    EXPECT_EQ(lvGetSelected(lv), -1);
    LVITEMA it = {};
    // stateMask says which bits the message may change and state gives their new values, so both
    // need the bit.
    it.stateMask = it.state = LVIS_SELECTED;
    SendMessageA(lv, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&it));
    EXPECT_EQ(lvGetSelected(lv), 1);
    RECT client;
    GetClientRect(lv, &client);
    // The width is shared out after setting aside room for a vertical scroll bar. No columns must
    // answer 0 and not divide by it.
    EXPECT_EQ(lvColumnWidth(lv, 3), (client.right - GetSystemMetrics(SM_CXVSCROLL)) / 3);
    EXPECT_EQ(lvColumnWidth(lv, 0), 0);
    lvClear(lv);
    EXPECT_EQ(lvColumnCount(lv), 0);
    EXPECT_EQ(SendMessageA(lv, LVM_GETITEMCOUNT, 0, 0), 0);
    EXPECT_EQ(lvAddEqualColumns(lv, 4), 4);
    EXPECT_EQ(SendMessageA(lv, LVM_GETCOLUMNWIDTH, 3, 0), lvColumnWidth(lv, 4));
    // Measuring: only for the wanted control.
    MEASUREITEMSTRUCT mis = {};
    // The id asked about (5) is not the wanted one (6), so the item is left alone.
    EXPECT_EQ(lvMeasureFromCtl(host, 5, &mis, 6, nullptr), 0);
    EXPECT_EQ(lvMeasureFromCtl(host, 6, &mis, 6, nullptr), 1);
    // 21 is the height used when no control is given; with the list view passed, its own height of
    // 200 is taken.
    EXPECT_EQ(mis.itemHeight, 21u);
    EXPECT_EQ(lvMeasureFromCtl(host, 6, &mis, 6, lv), 1);
    EXPECT_EQ(mis.itemHeight, 200u);
    DestroyWindow(host);
}

TEST(ListView, EditCellMovesTheEditorAndLoadsTheText)
{
    CommonControls cc;
    HWND host = newWindow();
    HWND lv = CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 300, 200, host,
                              nullptr, GetModuleHandleA(nullptr), nullptr);
    // Without widths the columns come out 90 wide, which the editor's position below rests on.
    lvAddColumns(lv, "A,B", ',', nullptr);
    lvInsertItem(lv, 0);
    LVITEMA it = {};
    it.iSubItem = 1;
    it.pszText = const_cast<char*>("cell text");
    SendMessageA(lv, LVM_SETITEMTEXTA, 0, reinterpret_cast<LPARAM>(&it));
    HWND edit = CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 10, 10, host, nullptr, GetModuleHandleA(nullptr), nullptr);
    // The limit of 4 cuts "cell text" to "cell" on its way into the edit.
    EXPECT_EQ(lvEditCell(lv, 0, 1, edit, 4), 1);
    EXPECT_EQ(textOf(edit), "cell");
    RECT e;
    GetWindowRect(edit, &e);
    // GetWindowRect answers in screen coordinates. The list view sits at the host's corner, so in
    // host coordinates the columns start at 0 and 90.
    MapWindowPoints(nullptr, host, reinterpret_cast<POINT*>(&e), 2);
    EXPECT_EQ(e.left, 90);   // the second column of 90
    EXPECT_EQ(e.right, 180);
    HWND combo = CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 10, 100, host, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("other"));
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("cell text"));
    // A drop-down list cannot take free text; the entry equal to the cell's text is selected
    // instead, here the second.
    EXPECT_EQ(lvEditCell(lv, 0, 1, combo, 50), 1);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(lvEditCell(lv, 5, 1, edit, 50), 0);   // no such row: no rectangle
    DestroyWindow(host);
}

TEST(ToolBar, TipTextAnswersOnlyItsNotification)
{
    TbarTip tips[] = {{101, "Open"}, {102, "Save the form"}};
    TOOLTIPTEXTA t = {};
    // A mark that shows whether the text was written at all.
    strcpy(t.szText, "untouched");
    t.hdr.idFrom = 102;
    t.hdr.code = TTN_GETDISPINFOW;   // another code
    EXPECT_EQ(tbarTipText(&t.hdr, tips, 2), 0);
    EXPECT_STREQ(t.szText, "untouched");
    t.hdr.code = TTN_NEEDTEXTA;
    ASSERT_EQ(static_cast<int>(t.hdr.code), -520);
    EXPECT_EQ(tbarTipText(&t.hdr, tips, 2), 1);
    EXPECT_STREQ(t.szText, "Save the form");
    // The right notification for an unknown button: the answer is 0, but the text is emptied,
    // unlike for a foreign code.
    t.hdr.idFrom = 7;
    EXPECT_EQ(tbarTipText(&t.hdr, tips, 2), 0);
    EXPECT_STREQ(t.szText, "");
}

TEST(ToolBar, EnableShowAndEnableAll)
{
    CommonControls cc;
    HWND host = newWindow();
    TBBUTTON b[3] = {};
    for (int i = 0; i < 3; ++i) {
        b[i].iBitmap = i;
        b[i].idCommand = 201 + i;
        b[i].fsState = TBSTATE_ENABLED;
        b[i].fsStyle = TBSTYLE_BUTTON;
    }
    // A bitmap that cannot be found must not keep the bar from being made.
    HWND bar = tbarCreate(host, 77, b, 3, "nosuchbitmap");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(GetDlgCtrlID(bar), 77);
    EXPECT_TRUE(GetWindowLongA(bar, GWL_STYLE) & TBSTYLE_FLAT);
    EXPECT_TRUE(IsWindowVisible(bar));
    // The ids form an open list closed by -1; leaving it out would let the call read on past its
    // arguments. 202 is not named and must stay enabled.
    tbarEnableBtns(bar, false, 201, 203, -1);
    EXPECT_FALSE(SendMessageA(bar, TB_ISBUTTONENABLED, 201, 0));
    EXPECT_TRUE(SendMessageA(bar, TB_ISBUTTONENABLED, 202, 0));
    EXPECT_FALSE(SendMessageA(bar, TB_ISBUTTONENABLED, 203, 0));
    tbarEnableAll(bar, true);
    EXPECT_TRUE(SendMessageA(bar, TB_ISBUTTONENABLED, 201, 0));
    tbarShowBtns(bar, false, 202, -1);
    EXPECT_TRUE(SendMessageA(bar, TB_ISBUTTONHIDDEN, 202, 0));
    tbarShowBtns(bar, true, 202, -1);
    EXPECT_FALSE(SendMessageA(bar, TB_ISBUTTONHIDDEN, 202, 0));
    DestroyWindow(host);
}

TEST(TreeView, FillItemOverwritesAllTenFields)
{
    TVITEMA it;
    // Filled with a non-zero pattern, so a field left unwritten shows, even where the wanted value
    // is 0.
    memset(&it, 0xAB, sizeof it);
    char name[] = "Node";
    TVITEMA* r = tvFillItem(&it, 55, reinterpret_cast<HTREEITEM>(0x1234), 0, 0, name, 4, 3, 5, 0, 0x777);
    EXPECT_EQ(r, &it);
    EXPECT_EQ(it.mask, 55u);
    EXPECT_EQ(it.hItem, reinterpret_cast<HTREEITEM>(0x1234));
    EXPECT_EQ(it.state, 0u);
    EXPECT_EQ(it.stateMask, 0u);
    EXPECT_EQ(it.pszText, name);
    EXPECT_EQ(it.cchTextMax, 4);
    EXPECT_EQ(it.iImage, 3);
    EXPECT_EQ(it.iSelectedImage, 5);
    EXPECT_EQ(it.cChildren, 0);
    EXPECT_EQ(it.lParam, 0x777);
}

TEST(EditHelpers, LinesTextAndFiles)
{
    HWND host = newWindow();
    HWND edit = CreateWindowExA(0, "EDIT", "", WS_CHILD | ES_MULTILINE | ES_AUTOVSCROLL, 0, 0, 200, 100, host,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
    edEnsureNewLine(edit);   // empty: nothing
    EXPECT_EQ(textOf(edit), "");
    edAppendText(edit, "first");
    // Room for 3 characters and the NUL, so "first" comes back cut to "fir".
    char buf[4];
    EXPECT_EQ(edGetLine(edit, buf, sizeof buf), 3);
    EXPECT_STREQ(buf, "fir");
    FlTestDir dir;
    std::string path = dir.dir() + "lines.txt";
    std::string longLine(600, 'x');
    putFile(path, Bytes{'a', 'b', '\r', '\n', 'c', '\n'});
    EXPECT_EQ(edAppendFile(edit, path.c_str()), 1);
    // "first" had no line end and gets one before the file's text. The lone line feed after "c"
    // comes out as a full CR LF pair.
    EXPECT_EQ(textOf(edit), "first\r\nab\r\nc\r\n");
    edEnsureNewLine(edit);   // the last line is empty now
    EXPECT_EQ(textOf(edit), "first\r\nab\r\nc\r\n");
    SetWindowTextA(edit, "");
    putFile(path, Bytes(longLine.begin(), longLine.end()));
    EXPECT_EQ(edAppendFile(edit, path.c_str()), 1);
    // A line of 600 is broken after 511 characters, and the remaining 89 form a line of their own.
    EXPECT_EQ(textOf(edit), std::string(511, 'x') + "\r\n" + std::string(89, 'x') + "\r\n");
    EXPECT_EQ(edAppendFile(edit, (dir.dir() + "missing.txt").c_str()), 0);
    DestroyWindow(host);
}

TEST(EditHelpers, DamagedFilesAppendWithoutHarm)
{
    HWND host = newWindow();
    HWND edit = CreateWindowExA(0, "EDIT", "", WS_CHILD | ES_MULTILINE | ES_AUTOVSCROLL, 0, 0, 200, 100, host,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
    // Zero asks for the control's largest limit, so that no text is cut short by the edit itself.
    SendMessageA(edit, EM_SETLIMITTEXT, 0, 0);
    FlTestDir dir;
    std::string path = dir.dir() + "noise.txt";
    Rng rng(520);
    for (int round = 0; round < 200; ++round) {
        Bytes b(rng.below(1500));
        // About a quarter of the bytes are CR, LF, 0x1A or NUL, the ones most likely to upset
        // reading by lines; the rest are random.
        for (uint8_t& c : b) c = static_cast<uint8_t>(rng.below(4) ? rng.next() : "\r\n\x1a\0"[rng.below(4)]);
        putFile(path, b);
        SetWindowTextA(edit, "");
        // Some rounds may draw an empty file; that too counts as appended, and the edit then stays
        // empty.
        EXPECT_EQ(edAppendFile(edit, path.c_str()), 1);
        std::string t = textOf(edit);
        EXPECT_TRUE(t.empty() || t.size() >= 2) << round;
        if (!t.empty()) {
            EXPECT_EQ(t.substr(t.size() - 2), "\r\n") << round;
        }
    }
    DestroyWindow(host);
}

TEST(EditHelpers, DropEditTakesTabsEscapeAndFiles)
{
    // Three parents up from the edit: grand, then mid (the owner's parent).
    HWND grand = newWindow();
    HWND mid = newWindow("STATIC", WS_CHILD | WS_VISIBLE, grand);
    HWND owner = newWindow("STATIC", WS_CHILD | WS_VISIBLE, mid);
    // The topmost window's procedure is replaced, because that is where the edit's Cancel should
    // arrive.
    g_staticProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(grand, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(recordCommands)));
    g_commands.clear();
    HWND edit = edCreateDropEdit(owner, owner, 300);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(GetDlgCtrlID(edit), 300);
    EXPECT_TRUE(GetWindowLongA(edit, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    RECT a, b;
    GetClientRect(owner, &a);
    GetWindowRect(edit, &b);
    EXPECT_EQ(b.right - b.left, a.right);
    SendMessageA(edit, WM_CHAR, 'a', 0);
    SendMessageA(edit, WM_CHAR, '\t', 0);
    EXPECT_EQ(textOf(edit), "a\t");
    // Commands reaching the edit are swallowed; Cancel and Esc go three
    // parents up.
    SendMessageA(edit, WM_COMMAND, 5, 0);
    SendMessageA(edit, WM_COMMAND, IDCANCEL, 0);
    SendMessageA(edit, WM_CHAR, VK_ESCAPE, 0);
    EXPECT_EQ(textOf(edit), "a\t");
    // Command 5 is missing from the list, and Esc arrives as the same IDCANCEL as the command
    // itself.
    EXPECT_EQ(g_commands, (std::vector<WPARAM>{IDCANCEL, IDCANCEL}));
    // A dropped file is appended, a path of 520 characters is skipped.
    FlTestDir dir;
    std::string path = dir.dir() + "drop.txt";
    putFile(path, Bytes{'o', 'k'});
    std::string longPath = dir.dir() + std::string(520, 'p');
    // The overlong path comes first, so the test also shows that skipping it does not end the loop
    // over the files.
    std::vector<std::string> paths = {longPath, path};
    // A drop is a DROPFILES header, each path with its NUL, and one more NUL that ends the list;
    // the 1 is for that last one.
    size_t bytes = sizeof(DROPFILES) + 1;
    for (const std::string& p : paths) bytes += p.size() + 1;
    // The zeroed memory supplies the closing NUL and leaves fWide at 0, which marks the paths as
    // single-byte text.
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    DROPFILES* df = static_cast<DROPFILES*>(GlobalLock(g));
    df->pFiles = sizeof(DROPFILES);
    char* at = reinterpret_cast<char*>(df + 1);
    for (const std::string& p : paths) {
        memcpy(at, p.c_str(), p.size() + 1);
        at += p.size() + 1;
    }
    GlobalUnlock(g);
    SendMessageA(edit, WM_DROPFILES, reinterpret_cast<WPARAM>(g), 0);
    // The text ended in a tab and not in a line end, so a line end comes before "ok" as well as
    // after it.
    EXPECT_EQ(textOf(edit), "a\t\r\nok\r\n");
    DestroyWindow(grand);
}

TEST(Freehand, PointsUntilReleaseAndNoneUnmoved)
{
    HWND w = newWindow();
    int32_t count = 99;
    // The messages are posted before the call, since tracking only returns once the button is
    // released. A release at the starting point gives no block and sets the count to 0.
    PostMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(dcTrackFreehand(w, POINT{10, 10}, &count, 1, RGB(0, 0, 0)), nullptr);
    EXPECT_EQ(count, 0);
    PostMessageA(w, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, 15));
    PostMessageA(w, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, 15));   // not new
    PostMessageA(w, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(30, 40));
    PostMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(30, 40));
    GmHandle pts = dcTrackFreehand(w, POINT{10, 10}, &count, 2, RGB(255, 0, 0));
    ASSERT_NE(pts, nullptr);
    // The start (10,10) counts as a point, the repeated (20,15) is taken once, and the release at
    // (30,40) adds nothing to the last move: 3 points.
    ASSERT_EQ(count, 3);
    {
        // The block holds x and y in turn as 32-bit numbers, and the caller frees it.
        GmLock<int32_t> p(pts);
        const int32_t want[] = {10, 10, 20, 15, 30, 40};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(p.get()[i], want[i]) << i;
    }
    gmFree(pts);
    EXPECT_EQ(GetCapture(), nullptr);
    DestroyWindow(w);
}

TEST(Freehand, FeedbackShapesOnADC)
{
    BITMAPINFO bi = {};
    // The negative height puts the top row first, and 32-bit pixels need no padding, so pixel (x,
    // y) is at y * 40 + x.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 40, -40, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bmp);
    PatBlt(dc, 0, 0, 40, 40, WHITENESS);
    auto px = [&](int x, int y) {
        // GDI may hold drawing back in a batch; without the flush the bits could be read too
        // early. The mask drops the unused top byte.
        GdiFlush();
        return static_cast<uint32_t*>(bits)[y * 40 + x] & 0xFFFFFF;
    };
    dcDrawFeedback(dc, POINT{5, 5}, POINT{30, 30}, kDcFeedbackRect);
    EXPECT_EQ(px(5, 20), 0u);
    EXPECT_EQ(px(17, 17), 0xFFFFFFu);   // hollow
    PatBlt(dc, 0, 0, 40, 40, WHITENESS);
    dcDrawFeedback(dc, POINT{0, 20}, POINT{39, 20}, kDcFeedbackLine);
    EXPECT_EQ(px(10, 20), 0u);
    PatBlt(dc, 0, 0, 40, 40, WHITENESS);
    dcDrawFeedback(dc, POINT{0, 0}, POINT{39, 20}, 3);   // no such kind
    EXPECT_EQ(px(10, 20), 0xFFFFFFu);
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
}

TEST(TextDialog, OkCancelEmptyAndMissingTemplate)
{
    GmHandle text = gmFromStr("Top");
    // The driver answers the dialog that the next call opens, so it has to exist before that call.
    DialogDriver ok({dlgSetPress(200, "Chapter 1", IDOK)});
    EXPECT_EQ(textShowDialog(nullptr, "anchor", &text), 1);
    EXPECT_EQ(ok.seen(0).before.caption, "Anchor");
    EXPECT_EQ(blockText(text), "Chapter 1");

    // After Cancel the handle itself must be the same one, not merely a block with equal text.
    GmHandle kept = text;
    DialogDriver cancel({DlgStep().set(200, "changed").press(IDCANCEL)});
    EXPECT_EQ(textShowDialog(nullptr, "anchor", &text), 0);
    EXPECT_EQ(text, kept);
    EXPECT_EQ(blockText(text), "Chapter 1");

    // OK on an empty field must free the block and null the handle; the count of live blocks
    // falling by one shows it did not leak.
    int32_t live = gmLiveBlocks();
    DialogDriver empty({dlgSetPress(200, "", IDOK)});
    EXPECT_EQ(textShowDialog(nullptr, "anchor", &text), 1);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(gmLiveBlocks(), live - 1);   // the block was freed

    // The handle is null from the step before, and the field then starts out empty.
    DialogDriver none({dlgPress(IDCANCEL)});
    EXPECT_EQ(textShowDialog(nullptr, "anchor", &text), 0);
    EXPECT_EQ(none.seen(0).before.text(200), "");

    GmHandle other = gmFromStr("x");
    // A missing template answers -1, apart from the 0 of Cancel, and the caller's block is kept as
    // it was.
    EXPECT_EQ(textShowDialog(nullptr, "nosuchtemplate", &other), -1);
    EXPECT_EQ(blockText(other), "x");
    gmFree(other);
}
