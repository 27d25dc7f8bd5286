// Combo boxes, id/text tables, the alignment tables and property-sheet pages.
#include "foundation/dlg.h"
#include <cstring>
#include <string>
#include "foundation/wnd.h"

// Fills, searches and reads combo boxes by window messages, and translates between the text a
// control shows and the id a table gives it. The control holds only text, so reading takes the
// selected text as a block, looks it up in a table and frees the block. The table used for reading
// must therefore be the one used for filling, and its texts must differ from each other. The
// alignment helpers tie this round trip to the two tables here. The property-sheet functions stand
// apart and share no state with the rest.
const IdTextItem kHAlignTable[3] = {{0, "Left"}, {1, "Center"}, {2, "Right"}};
const IdTextItem kVAlignTable[3] = {{4, "Top"}, {8, "Center"}, {16, "Bottom"}};

namespace {
// CB_GETLBTEXT takes no buffer size, so the length is asked first and one byte added for the NUL:
// "Left" gives n = 4 and a buffer of 5. A bad index (CB_ERR, -1) and an empty row both come back
// as an empty string.
std::string comboItem(HWND combo, int32_t i)
{
    LRESULT n = SendMessageA(combo, CB_GETLBTEXTLEN, i, 0);
    if (n <= 0) return std::string();
    std::string s(static_cast<size_t>(n) + 1, '\0');
    LRESULT got = SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(&s[0]));
    s.resize(got > 0 && got <= n ? static_cast<size_t>(got) : 0);
    return s;
}
}  // namespace

void cbReset(HWND combo) { SendMessageA(combo, CB_RESETCONTENT, 0, 0); }

int32_t cbAddString(HWND combo, const char* text)
{
    // The answer is the row the control chose, which in a sorted combo need not be the last; it is
    // negative on failure.
    return static_cast<int32_t>(SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text ? text : "")));
}

int32_t cbAddUnique(HWND combo, const char* text)
{
    if (!combo || !text) return -1;
    // Starting at -1 searches from the first row. The match ignores case, so adding "LEFT" where
    // "Left" exists answers the existing row.
    LRESULT i = SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    if (i != CB_ERR) return static_cast<int32_t>(i);
    return cbAddString(combo, text);
}

bool cbHasString(HWND combo, const char* text)
{
    if (!combo || !text) return false;
    LRESULT i = SendMessageA(combo, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    if (i == CB_ERR) return false;
    return SendMessageA(combo, CB_GETLBTEXTLEN, i, 0) == static_cast<LRESULT>(strlen(text));
}

// Appends to the rows already there. "A;;B" with ';' adds "A", an empty row and "B", while a
// delimiter at the very end adds no row after it. With delim 0 the whole text becomes one row.
int cbFillFromList(HWND combo, GmHandle dl, char delim)
{
    GmLock<char> p(dl);
    if (!p) return 0;
    const char* text = p.get();
    const char* s = text;
    std::string item;
    while (*s) {
        const char* end = delim ? strchr(s, delim) : nullptr;
        size_t len = end ? static_cast<size_t>(end - s) : strlen(s);
        // With '\n' as delimiter the '\r' of a CR LF pair is dropped too, so "A\r\nB" gives "A"
        // and "B".
        if (delim == '\n' && end && len > 0 && end[-1] == '\r' && end - 1 != text) --len;
        item.assign(s, len);
        cbAddString(combo, item.c_str());
        if (!end) break;
        s = end + 1;
    }
    return 1;
}

int cbFillFromListItem(HWND dlg, int16_t id, GmHandle dl, char delim)
{
    HWND combo = GetDlgItem(dlg, id);
    if (!combo || !dl) return 0;
    return cbFillFromList(combo, dl, delim);
}

GmHandle cbGetItemTextAt(HWND combo, int32_t index)
{
    if (!combo || index < 0) return nullptr;
    std::string s = comboItem(combo, index);
    // An empty row answers none, just as a bad index does; otherwise the caller owns the block.
    return s.empty() ? nullptr : gmFromStr(s.c_str());
}

GmHandle cbGetSelText(HWND combo)
{
    if (!combo) return nullptr;
    LRESULT sel = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    return sel < 0 ? nullptr : cbGetItemTextAt(combo, static_cast<int32_t>(sel));
}

GmHandle cbGetSelTextItem(HWND dlg, int16_t id) { return cbGetSelText(GetDlgItem(dlg, id)); }

int32_t cbSelectExact(HWND combo, const char* text)
{
    if (!combo) return -1;
    // The search starts after row 0 and wraps round, so row 0 is tried last; this decides which of
    // several equal texts is selected.
    LRESULT i = text ? SendMessageA(combo, CB_FINDSTRINGEXACT, 0, reinterpret_cast<LPARAM>(text)) : CB_ERR;
    int32_t index = i == CB_ERR ? -1 : static_cast<int32_t>(i);
    // An index of -1 clears the selection, so a text that is not found never leaves the old choice
    // showing.
    SendMessageA(combo, CB_SETCURSEL, index, 0);
    return index;
}

int32_t cbSelectPrefix(HWND combo, const char* text)
{
    if (!combo) return -1;
    LRESULT i = text ? SendMessageA(combo, CB_FINDSTRING, 0, reinterpret_cast<LPARAM>(text)) : CB_ERR;
    int32_t index = i == CB_ERR ? -1 : static_cast<int32_t>(i);
    SendMessageA(combo, CB_SETCURSEL, index, 0);
    return index;
}

void cbClearSel(HWND combo) { SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0); }

// A mask of 0 lets every entry through; otherwise one shared bit is enough. Mask 12 on
// kVAlignTable passes ids 4 and 8 but not 16.
static bool passes(const IdTextItem& e, int32_t mask) { return mask == 0 || (e.id & mask) != 0; }

void lbFillFromTable(HWND list, const IdTextItem* table, int16_t count, int32_t id)
{
    if (!list || !table) return;
    // The text is kept rather than i, because a sorted list box need not hold the entry at row i.
    // If the id occurs twice, the later entry wins.
    const char* pick = nullptr;
    for (int16_t i = 0; i < count; ++i) {
        lbAddString(list, table[i].text);
        if (table[i].id == id) pick = table[i].text;
    }
    if (pick) SendMessageA(list, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(pick));
    else SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
}

void cbFillFromTable(HWND combo, const IdTextItem* table, int16_t count, int32_t mask)
{
    if (!combo || !table) return;
    for (int16_t i = 0; i < count; ++i)
        if (passes(table[i], mask)) cbAddString(combo, table[i].text);
}

// Answers the combo's row, not the id or the table index. Rows are appended, so a combo that is
// filled again needs cbReset first.
int32_t cbFillSelect(HWND dlg, int16_t id, const IdTextItem* table, int16_t count, int32_t entryId)
{
    HWND combo = GetDlgItem(dlg, id);
    if (!combo || !table) return -1;
    for (int16_t i = 0; i < count; ++i) cbAddString(combo, table[i].text);
    int16_t at = idIndexOf(table, count, entryId);
    if (at < 0 || !table[at].text) {
        cbClearSel(combo);
        return -1;
    }
    // Exactly its own row: a prefix search would stop at a longer text that
    // begins with it ("Original" before "Original/Fit").
    return cbSelectExact(combo, table[at].text);
}

int16_t idIndexOf(const IdTextItem* table, int16_t count, int32_t id)
{
    if (!table) return -1;
    for (int16_t i = 0; i < count; ++i)
        if (table[i].id == id) return i;
    return -1;
}

// The exact pass over the whole table comes first, so a row that differs only in case cannot win
// over an exact one further down. The 0 for "not found" can also be a real id, as "Left" has in
// kHAlignTable.
int32_t idFromText(const char* text, const IdTextItem* table, int16_t count)
{
    if (!text || !table) return 0;
    for (int16_t i = 0; i < count; ++i)
        if (table[i].text && strcmp(table[i].text, text) == 0) return table[i].id;
    for (int16_t i = 0; i < count; ++i)
        if (table[i].text && _stricmp(table[i].text, text) == 0) return table[i].id;
    return 0;
}

static int32_t idOfBlock(GmHandle h, const IdTextItem* table, int16_t count)
{
    int32_t id = 0;
    {
        // The inner scope ends the lock before gmFree releases the block.
        GmLock<char> p(h);
        if (p && p.get()[0]) id = idFromText(p.get(), table, count);
    }
    gmFree(h);
    return id;
}

int32_t lbGetSelId(HWND dlg, int16_t id, const IdTextItem* table, int16_t count)
{
    return idOfBlock(lbGetSelTextItem(dlg, id), table, count);
}

int32_t cbGetSelId(HWND dlg, int16_t id, const IdTextItem* table, int16_t count)
{
    return idOfBlock(cbGetSelTextItem(dlg, id), table, count);
}

void cbSelectId(HWND combo, const IdTextItem* table, int16_t count, int32_t id)
{
    int16_t at = idIndexOf(table, count, id);
    if (at < 0 || !table[at].text) {
        cbClearSel(combo);
        return;
    }
    cbSelectExact(combo, table[at].text);
}

int32_t dlgFillHAlign(HWND dlg, int16_t id, int32_t align) { return cbFillSelect(dlg, id, kHAlignTable, 3, align); }
int32_t dlgFillVAlign(HWND dlg, int16_t id, int32_t align) { return cbFillSelect(dlg, id, kVAlignTable, 3, align); }
// 0 means Left, but also that nothing is selected.
int32_t dlgGetHAlign(HWND dlg, int16_t id) { return cbGetSelId(dlg, id, kHAlignTable, 3); }
// No entry of kVAlignTable has id 0, so here 0 can only mean that no known text is selected.
int32_t dlgGetVAlign(HWND dlg, int16_t id) { return cbGetSelId(dlg, id, kVAlignTable, 3); }
void dlgSelectHAlign(HWND dlg, int16_t id, int32_t align) { cbSelectId(GetDlgItem(dlg, id), kHAlignTable, 3, align); }
void dlgSelectVAlign(HWND dlg, int16_t id, int32_t align) { cbSelectId(GetDlgItem(dlg, id), kVAlignTable, 3, align); }

void dlgInitPropPage(PropPageRec* page, DWORD flags, HINSTANCE inst, const char* templateName,
                     const char* title, DLGPROC proc, LPARAM appValue, LPFNPSPCALLBACKA callback)
{
    if (!page) return;
    // Icon, reference count and the header texts stay as the caller had them.
    page->dwSize = sizeof(PropPageRec);
    // The flags decide which later fields count: the platform uses pszTitle only with PSP_USETITLE
    // and pfnCallback only with PSP_USECALLBACK.
    page->dwFlags = flags;
    page->hInstance = inst;
    page->pszTemplate = templateName;
    page->pszTitle = title;
    page->pfnDlgProc = proc;
    page->lParam = appValue;
    page->pfnCallback = callback;
}

// Meant to be called by each page with the same flag: the first call finds it nonzero, centres the
// sheet and clears it, and later calls do nothing.
void dlgPropSheetFirstInit(HWND page, int* firstFlag, HFONT font)
{
    if (!firstFlag) return;
    if (*firstFlag) {
        HWND sheet = GetParent(page);
        wndCenterOnScreen(sheet);
        if (font) {
            HWND tab = reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETTABCONTROL, 0, 0));
            // WM_SETFONT does not hand over the font, so the caller must keep it alive as long as
            // the tab control uses it.
            if (tab) SendMessageA(tab, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        }
    }
    *firstFlag = 0;
}

void dlgPropSheetGoPage(HWND page, int index)
{
    SendMessageA(GetParent(page), PSM_SETCURSEL, index, 0);
    // The -1 is the page's answer to the notification being handled, for instance to stop
    // PSN_WIZNEXT from moving on by itself. It counts only if the dialog procedure then returns
    // TRUE.
    SetWindowLongPtrA(page, DWLP_MSGRESULT, -1);
}
