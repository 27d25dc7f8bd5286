// List boxes: items as blocks, searches and selection, editing the selected
// item, filling from delimited lists and text files, joining items.
#include "foundation/dlg.h"
#include <cstdio>
#include <cstring>
#include <string>
#include "foundation/dlist.h"
#include "foundation/fltext.h"
#include "foundation/msg.h"
#include "foundation/str.h"

namespace {
// The two kinds of box answer to different selection messages, so the functions below ask this
// before reading or setting a selection.
bool isMultiple(HWND list)
{
    return (GetWindowLongA(list, GWL_STYLE) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}

// Selects a found item; a failed search (-1) clears a single selection and
// leaves a multiple selection alone.
int32_t selectFound(HWND list, int32_t index)
{
    if (isMultiple(list)) {
        // The test is needed because LB_SETSEL with index -1 would select every item. A found item
        // is added to what is already selected.
        if (index >= 0) SendMessageA(list, LB_SETSEL, TRUE, index);
    } else {
        // An index of -1 is the documented way to clear a single selection.
        SendMessageA(list, LB_SETCURSEL, index, 0);
    }
    return index;
}

// New block with the text of item i; none when empty, absent or no memory.
GmHandle itemBlock(HWND list, int32_t i, UINT lenMsg, UINT textMsg)
{
    LRESULT n = SendMessageA(list, lenMsg, i, 0);
    if (n <= 0) return nullptr;
    GmHandle h = gmReAlloc(nullptr, static_cast<int32_t>(n) + 1);
    if (!h) return nullptr;
    LRESULT got;
    {
        // The inner block ends the lock before the handle is freed or handed out.
        GmLock<char> p(h);
        got = SendMessageA(list, textMsg, i, reinterpret_cast<LPARAM>(p.get()));
        // The text is closed at the length really copied, or at 0 when the copy failed.
        p.get()[got > 0 && got <= n ? got : 0] = '\0';
    }
    if (got <= 0) {
        gmFree(h);
        return nullptr;
    }
    return h;
}

std::string itemString(HWND list, int32_t i)
{
    LRESULT n = SendMessageA(list, LB_GETTEXTLEN, i, 0);
    if (n <= 0) return std::string();
    // One character more than the text, for the NUL that LB_GETTEXT writes; the resize below cuts
    // it off again.
    std::string s(static_cast<size_t>(n) + 1, '\0');
    LRESULT got = SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(&s[0]));
    s.resize(got > 0 && got <= n ? static_cast<size_t>(got) : 0);
    return s;
}
}  // namespace

void lbReset(HWND list) { SendMessageA(list, LB_RESETCONTENT, 0, 0); }

// Returns the new item's index, or a negative value if the box refused it. In a sorted box the
// index follows the sort order, not the order of the calls.
int32_t lbAddString(HWND list, const char* text)
{
    return static_cast<int32_t>(SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text ? text : "")));
}

int32_t lbGetCount(HWND list)
{
    return list ? static_cast<int32_t>(SendMessageA(list, LB_GETCOUNT, 0, 0)) : 0;
}

void lbSelectAll(HWND list)
{
    int32_t n = lbGetCount(list);
    // LB_SELITEMRANGE works on multiple-selection boxes only. An empty list is skipped because its
    // last index would be -1.
    if (n > 0) SendMessageA(list, LB_SELITEMRANGE, TRUE, MAKELPARAM(0, n - 1));
}

void lbDeselectAll(HWND list)
{
    int32_t n = lbGetCount(list);
    if (n > 0) SendMessageA(list, LB_SELITEMRANGE, FALSE, MAKELPARAM(0, n - 1));
}

// The caller frees the block. Null stands for an index out of range and also for an item without
// text.
GmHandle lbGetItemTextAt(HWND list, int32_t index)
{
    if (!list || index < 0 || index >= lbGetCount(list)) return nullptr;
    return itemBlock(list, index, LB_GETTEXTLEN, LB_GETTEXT);
}

GmHandle lbGetItemText(HWND dlg, int16_t id, int32_t index)
{
    return lbGetItemTextAt(GetDlgItem(dlg, id), index);
}

int32_t lbGetSelIndex(HWND list)
{
    if (!list) return -1;
    if (!isMultiple(list)) return static_cast<int32_t>(SendMessageA(list, LB_GETCURSEL, 0, 0));
    // In a multiple-selection box only the first selected item is asked for, and the functions
    // built on this act on that one.
    int sel = -1;
    if (SendMessageA(list, LB_GETSELITEMS, 1, reinterpret_cast<LPARAM>(&sel)) != 1) return -1;
    return sel;
}

GmHandle lbGetSelText(HWND list)
{
    int32_t sel = lbGetSelIndex(list);
    return sel < 0 ? nullptr : lbGetItemTextAt(list, sel);
}

GmHandle lbGetSelTextItem(HWND dlg, int16_t id) { return lbGetSelText(GetDlgItem(dlg, id)); }

// Returns 0 only when nothing is selected; a selected item without text still counts as 1.
int lbSelToEdit(HWND dlg, int16_t listId, int16_t editId)
{
    HWND list = GetDlgItem(dlg, listId);
    int32_t sel = lbGetSelIndex(list);
    if (sel < 0) return 0;
    GmHandle h = lbGetItemTextAt(list, sel);
    dlgSetTextBlock(dlg, editId, h);
    gmFree(h);
    return 1;
}

int32_t lbSelectExact(HWND list, const char* text)
{
    if (!list || !text) return -1;
    // Starting at item 0 makes the search begin after it and wrap to it.
    LRESULT i = SendMessageA(list, LB_FINDSTRINGEXACT, 0, reinterpret_cast<LPARAM>(text));
    return selectFound(list, i == LB_ERR ? -1 : static_cast<int32_t>(i));
}

int32_t lbSelectPrefix(HWND list, const char* text)
{
    if (!list || !text) return -1;
    LRESULT i = SendMessageA(list, LB_FINDSTRING, 0, reinterpret_cast<LPARAM>(text));
    return selectFound(list, i == LB_ERR ? -1 : static_cast<int32_t>(i));
}

int32_t lbSelectIndex(HWND list, int32_t index)
{
    if (!list) return -1;
    // An index out of range becomes -1, which clears a single selection and leaves a multiple one
    // alone.
    if (index < 0 || index >= lbGetCount(list)) index = -1;
    return selectFound(list, index);
}

bool lbHasString(HWND dlg, int16_t listId, const char* text)
{
    HWND list = GetDlgItem(dlg, listId);
    if (!list || !text) return false;
    LRESULT i = SendMessageA(list, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    if (i == LB_ERR) return false;
    // LB_FINDSTRING matches prefixes, so the found item is compared in full, ignoring case.
    return _stricmp(itemString(list, static_cast<int32_t>(i)).c_str(), text) == 0;
}

void lbDeleteSel(HWND list)
{
    lbDeleteSelEx(list, false);
}

void lbDeleteSelEx(HWND list, bool keepSelection)
{
    int32_t sel = lbGetSelIndex(list);
    if (sel < 0) return;
    SendMessageA(list, LB_DELETESTRING, sel, 0);
    int32_t n = lbGetCount(list);
    if (!keepSelection || n <= 0) {
        // LB_SETCURSEL does not apply to multiple-selection boxes, so their remaining selections
        // are cleared as a range.
        if (isMultiple(list)) lbDeselectAll(list);
        else SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        return;
    }
    // The item that moved into the gap is selected, or the last one when the end was deleted: of
    // five items, deleting index 1 selects 1 and deleting index 4 selects 3.
    selectFound(list, sel < n ? sel : n - 1);
}

int lbReplaceSel(HWND list, const char* text)
{
    int32_t sel = lbGetSelIndex(list);
    if (sel < 0) return 0;
    // The new item goes in behind the old one, so deleting the old one moves it to exactly sel.
    // LB_INSERTSTRING does not sort, so the place holds in a sorted box too.
    SendMessageA(list, LB_INSERTSTRING, sel + 1, reinterpret_cast<LPARAM>(text ? text : ""));
    SendMessageA(list, LB_DELETESTRING, sel, 0);
    selectFound(list, sel);
    return 1;
}

int lbReplaceFromEdit(HWND dlg, int16_t listId, int16_t editId)
{
    GmHandle h = dlgGetTextHandle(dlg, editId, nullptr);
    if (!h) {
        msgMessage(dlg, "Please enter a string before replacing.", MB_OK);
        return 0;
    }
    int answer;
    {
        // The lock must end before gmFree below, hence the inner block.
        GmLock<char> p(h);
        if (lbHasString(dlg, listId, p.get())) {
            msgMessage(dlg, "The new item is already in the list.", MB_OK);
            answer = 0;
        } else {
            answer = lbReplaceSel(GetDlgItem(dlg, listId), p.get());
        }
    }
    gmFree(h);
    return answer;
}

static int moveSel(HWND list, int delta)
{
    int32_t sel = lbGetSelIndex(list);
    int32_t n = lbGetCount(list);
    // Nothing moves without a selection or past either end of the list.
    if (sel < 0 || sel + delta < 0 || sel + delta >= n) return 0;
    std::string text = itemString(list, sel);
    // itemString also returns an empty string when reading fails, so stopping before the delete
    // avoids losing the item.
    if (text.empty()) return 0;
    // After the delete, sel + delta is right in both directions. With A B C and B selected, moving
    // down leaves A C and inserts at 2 for A C B; moving up inserts at 0 for B A C.
    SendMessageA(list, LB_DELETESTRING, sel, 0);
    // Inserted by position even in a sorted box: the user orders the items.
    LRESULT at = SendMessageA(list, LB_INSERTSTRING, sel + delta, reinterpret_cast<LPARAM>(text.c_str()));
    if (at < 0) return 0;
    // Other selections are dropped so that lbGetSelIndex, which takes the first one, finds the
    // moved item on the next call.
    if (isMultiple(list)) lbDeselectAll(list);
    selectFound(list, static_cast<int32_t>(at));
    return 1;
}

int lbMoveSelUp(HWND list) { return moveSel(list, -1); }
int lbMoveSelDown(HWND list) { return moveSel(list, 1); }

// Joins the items into one text, sorts that and fills the box again. Only texts survive this, not
// item data or the selection.
int lbSortItems(HWND list, bool ascending)
{
    GmHandle dl = lbJoinItems(list, '\n');
    if (!dl) return 0;
    int sorted = dlSort(dl, '\n', ascending);
    // The box is emptied only once the sort has succeeded, so a failure leaves it as it was.
    if (sorted) {
        lbReset(list);
        lbFill(list, dl, '\n');
    }
    gmFree(dl);
    return sorted;
}

namespace {
// Calls add(start, length) for every item of the text: empty items between
// delimiters count, a trailing delimiter adds none, and with a line-feed
// delimiter a CR just before it (not the text's first character) is no part
// of the item.
template <typename Fn>
void forEachItem(const char* text, char delim, Fn add)
{
    const char* p = text;
    while (*p) {
        const char* end = strchr(p, delim);
        // strchr finds the closing NUL when delim is 0; dropping that result makes the whole text
        // one item.
        if (!delim) end = nullptr;
        size_t len = end ? static_cast<size_t>(end - p) : strlen(p);
        // With '\n' the text "a\r\n\r\nb" gives "a", an empty item and "b".
        if (delim == '\n' && end && end > text && end[-1] == '\r' && end - 1 != text && len > 0) --len;
        add(p, len);
        if (!end) break;
        p = end + 1;
    }
}
}  // namespace

// Adds to what the box already holds, so callers that want a fresh list reset it first. Returns 0
// only when the block cannot be locked.
int lbFill(HWND list, GmHandle dl, char delim)
{
    GmLock<char> p(dl);
    if (!p) return 0;
    size_t longest = 0;
    std::string item;
    // The block is only read: items are copied out, so the list never changes.
    forEachItem(p.get(), delim, [&](const char* s, size_t n) {
        // Items in the block end at a delimiter, not at a NUL, so each needs a terminated copy for
        // the message.
        item.assign(s, n);
        lbAddString(list, item.c_str());
        if (n > longest) longest = n;
    });
    lbFitExtent(list, static_cast<int32_t>(longest));
    return 1;
}

int lbFillFromList(HWND dlg, int16_t id, GmHandle dl, char delim)
{
    HWND list = GetDlgItem(dlg, id);
    if (!list || !dl) return 0;
    return lbFill(list, dl, delim);
}

void lbRemoveListed(HWND list, GmHandle dl, char delim)
{
    GmLock<char> p(dl);
    if (!p || !list) return;
    std::string item;
    forEachItem(p.get(), delim, [&](const char* s, size_t n) {
        if (!n) return;
        item.assign(s, n);
        // The match ignores case, and each listed name removes one item at most.
        LRESULT i = SendMessageA(list, LB_FINDSTRINGEXACT, 0, reinterpret_cast<LPARAM>(item.c_str()));
        if (i != LB_ERR) SendMessageA(list, LB_DELETESTRING, i, 0);
    });
}

// Counts the bytes of the text that lbJoinItems builds, with its NUL: "ab", "" and "c" give 3 + 2
// + 1 = 6.
int32_t lbJoinedSize(HWND list)
{
    int32_t n = lbGetCount(list);
    int32_t sum = 0;
    for (int32_t i = 0; i < n; ++i) {
        LRESULT len = SendMessageA(list, LB_GETTEXTLEN, i, 0);
        if (len > 0) sum += static_cast<int32_t>(len) + 1;
    }
    return sum ? sum + 1 : 0;
}

// Every item, the last included, is followed by delim, which lbFill reads back without adding an
// empty item. Items without text are left out, and null is returned when nothing remains.
static GmHandle joinWhere(HWND list, char delim, bool selectedOnly)
{
    int32_t n = lbGetCount(list);
    std::string joined;
    for (int32_t i = 0; i < n; ++i) {
        // LB_GETSEL gives a positive value for a selected item, 0 for others and -1 on error.
        if (selectedOnly && SendMessageA(list, LB_GETSEL, i, 0) <= 0) continue;
        std::string s = itemString(list, i);
        if (s.empty()) continue;
        joined += s;
        joined += delim;
    }
    return joined.empty() ? nullptr : gmFromStr(joined.c_str());
}

GmHandle lbJoinItems(HWND list, char delim) { return joinWhere(list, delim, false); }

GmHandle lbGetAllItems(HWND dlg, int16_t id, char delim)
{
    HWND list = GetDlgItem(dlg, id);
    return list ? lbJoinItems(list, delim) : nullptr;
}

GmHandle lbJoinSelected(HWND list, char delim) { return joinWhere(list, delim, true); }

// length is in characters; the width is estimated from the average character, so 40 characters at
// 6 pixels with a 1-pixel border need 243.
void lbFitExtent(HWND list, int32_t length)
{
    if (!list || length <= 0) return;
    HDC dc = GetDC(list);
    if (!dc) return;
    TEXTMETRICA tm;
    BOOL ok = GetTextMetricsA(dc, &tm);
    ReleaseDC(list, dc);
    if (!ok) return;
    int32_t needed = length * tm.tmAveCharWidth + 3 * GetSystemMetrics(SM_CXBORDER);
    RECT r;
    GetWindowRect(list, &r);
    // The extent only grows: a shorter later fill keeps the room of a longer one.
    LRESULT current = SendMessageA(list, LB_GETHORIZONTALEXTENT, 0, 0);
    // A scroll range is set only when the text is wider than the box itself.
    if (r.right - r.left < needed && needed > current)
        SendMessageA(list, LB_SETHORIZONTALEXTENT, needed, 0);
}

// Adds the lines behind the existing items. False means bad arguments, a file that could not be
// opened or no line added.
bool lbFillFromFile(HWND list, const char* path)
{
    if (!list || !path) return false;
    FlTextLines file(path);
    if (!file.ok()) return false;
    char line[512];
    bool added = false;
    size_t longest = 0;
    while (file.next(line, sizeof line)) {
        if (!line[0]) continue;
        strTrimCRLF(line);
        lbAddString(list, line);
        added = true;
        size_t n = strlen(line);
        if (n > longest) longest = n;
    }
    // Called once with the longest line, which saves measuring the font for every item.
    lbFitExtent(list, static_cast<int32_t>(longest));
    return added;
}
