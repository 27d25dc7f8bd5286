// Single selection over a list, an id/text table or a file's lines, and
// the multiple-selection dialog.
#include "foundation/sel.h"
#include <cstring>
#include <string>
#include "foundation/dlist.h"
#include "foundation/flfile.h"
#include "foundation/wnd.h"

namespace {
// Runs modal list box dialogs and hands the user's pick back to the caller. A launcher loads the
// static state, starts the dialog and waits; the dialog procedure fills the list from that state
// on WM_INITDIALOG and writes the choice into it on OK. The launcher then takes the result out and
// resets the state. Since the single and the multiple form have one static state apiece, only one
// dialog of a kind can be open at a time.
enum { kList = 1000, kMultiList = 100, kAll = 104, kReset = 106 };

// The inputs of the dialog that runs; cleared by each launcher afterwards.
struct LbxState {
    // The title, list, table and path are borrowed from the caller and must stay valid until the
    // modal call returns.
    const char* title = nullptr;
    GmHandle list = nullptr;
    char delim = '\n';
    // Kept apart from start: a start text that was given but is empty still overrides index and
    // selects nothing.
    bool hasStart = false;
    std::string start;
    int32_t index = -1;
    const IdTextItem* table = nullptr;
    int16_t count = 0;
    int32_t id = 0;
    const char* path = nullptr;
    GmHandle result = nullptr;
};
LbxState g_lbx;

// The module whose resources hold the dialog template: the owner's, or the program's own when
// there is no owner or it yields no instance.
HINSTANCE listInstanceOf(HWND owner)
{
    HINSTANCE inst = owner ? wndGetInstance(owner) : nullptr;
    return inst ? inst : GetModuleHandleA(nullptr);
}

void setTitle(HWND dlg, const char* title)
{
    // A null or empty title leaves the caption of the template.
    if (title && *title) SetWindowTextA(dlg, title);
}

void lbxInit(HWND dlg)
{
    setTitle(dlg, g_lbx.title);
    HWND list = GetDlgItem(dlg, kList);
    // A table wins over a path, and a path over a list. The table form hands its start id to the
    // fill, so it skips the start text and index below.
    if (g_lbx.table) {
        lbFillFromTable(list, g_lbx.table, g_lbx.count, g_lbx.id);
        return;
    }
    if (g_lbx.path) lbFillFromFile(list, g_lbx.path);
    else lbFillFromList(dlg, kList, g_lbx.list, g_lbx.delim);
    if (g_lbx.hasStart) {
        if (!g_lbx.start.empty()) lbSelectPrefix(list, g_lbx.start.c_str());
    } else if (g_lbx.index >= 0) {
        // The default index of -1 means no preselection; 0 is the first entry.
        lbSelectIndex(list, g_lbx.index);
    }
}

void lbxOk(HWND dlg)
{
    // The id form puts its answer in id and makes no block; the other forms leave a block in
    // result for runLbx to hand on.
    if (g_lbx.table) g_lbx.id = lbGetSelId(dlg, kList, g_lbx.table, g_lbx.count);
    else g_lbx.result = lbGetSelTextItem(dlg, kList);
    EndDialog(dlg, 1);
}

INT_PTR CALLBACK lbxDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        lbxInit(dlg);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDOK:
            lbxOk(dlg);
            return TRUE;
        case IDCANCEL:
            EndDialog(dlg, 0);
            return TRUE;
        case kList:
            // The id form is not ended by a double click.
            if (HIWORD(wp) == LBN_DBLCLK && !g_lbx.table) lbxOk(dlg);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

GmHandle runLbx(HWND owner, const char* templateName)
{
    INT_PTR r = DialogBoxParamA(listInstanceOf(owner), templateName, owner, lbxDlgProc, 0);
    GmHandle result = g_lbx.result;
    // Only lbxOk ends the dialog with 1. Cancel gives 0 and a dialog that could not be created
    // gives -1; both return none.
    if (r != 1) {
        gmFree(result);
        result = nullptr;
    }
    // Resetting drops the handle values without freeing them: the list stays the caller's and the
    // result has already been taken out.
    g_lbx = LbxState();
    return result;
}

void start(const char* title, GmHandle list, char delim)
{
    g_lbx = LbxState();
    g_lbx.title = title;
    g_lbx.list = list;
    g_lbx.delim = delim;
}
}  // namespace

GmHandle lbxSelectTemplate(HWND owner, const char* title, const char* templateName, GmHandle list,
                           char delim)
{
    start(title, list, delim);
    return runLbx(owner, templateName);
}

GmHandle lbxSelect(HWND owner, const char* title, GmHandle list, char delim)
{
    return lbxSelectTemplate(owner, title, "lbxsel", list, delim);
}

GmHandle lbxSelectInit(HWND owner, const char* title, GmHandle list, char delim, const char* startText)
{
    // This must come first, because start() replaces the whole state and would wipe a start text
    // set before it.
    start(title, list, delim);
    g_lbx.hasStart = startText != nullptr;
    g_lbx.start = startText ? startText : "";
    return runLbx(owner, "lbxsel");
}

GmHandle lbxSelectText(HWND owner, const char* title, const char* text, char delim)
{
    // The list form needs a handle, so the text is wrapped in a temporary block that lives until
    // the dialog has closed. Null or empty text gives an empty list.
    GmHandle copy = text && *text ? gmFromStr(text) : nullptr;
    GmHandle r = lbxSelect(owner, title, copy, delim);
    gmFree(copy);
    return r;
}

GmHandle lbxSelectNoSort(HWND owner, const char* title, GmHandle list, char delim)
{
    return lbxSelectTemplate(owner, title, "lbxselnosort", list, delim);
}

GmHandle lbxSelectNoSortInit(HWND owner, const char* title, GmHandle list, char delim, GmHandle startBlock)
{
    start(title, list, delim);
    if (startBlock) {
        GmLock<char> p(startBlock);
        g_lbx.hasStart = true;
        // The block's size bounds the scan, so a start text without a terminator is not read past
        // its end.
        g_lbx.start = p ? std::string(p.get(), strnlen(p.get(), gmSize(startBlock))) : "";
    }
    return runLbx(owner, "lbxselnosort");
}

GmHandle lbxSelectNoSortAt(HWND owner, const char* title, GmHandle list, char delim, int32_t index)
{
    start(title, list, delim);
    g_lbx.index = index;
    return runLbx(owner, "lbxselnosort");
}

GmHandle lbxSelectNoSortText(HWND owner, const char* title, const char* text, char delim)
{
    GmHandle copy = text && *text ? gmFromStr(text) : nullptr;
    GmHandle r = lbxSelectNoSort(owner, title, copy, delim);
    gmFree(copy);
    return r;
}

int lbxSelectId(HWND owner, const char* title, const IdTextItem* table, int16_t count, int32_t* id)
{
    if (!id) return 0;
    start(title, nullptr, '\n');
    g_lbx.table = table;
    g_lbx.count = count;
    // *id goes in as the start value and comes out as the choice; it is left untouched unless OK
    // ended the dialog.
    g_lbx.id = *id;
    INT_PTR r = DialogBoxParamA(listInstanceOf(owner), "lbxsel", owner, lbxDlgProc, 0);
    if (r == 1) *id = g_lbx.id;
    g_lbx = LbxState();
    return r == 1 ? 1 : 0;
}

GmHandle lbxSelectFromFile(HWND owner, const char* title, const char* path, bool sorted)
{
    // A missing file returns none without showing a dialog.
    if (!path || !*path || !flExists(path)) return nullptr;
    const char* name = sorted ? "lbxsel" : "lbxselnosort";
    start(title, nullptr, '\n');
    g_lbx.path = path;
    return runLbx(owner, name);
}

namespace {
struct SlmState {
    const char* title = nullptr;
    GmHandle list = nullptr;
    char delim = '\n';
    GmHandle result = nullptr;
};
SlmState g_slm;

INT_PTR CALLBACK slmDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    HWND list = GetDlgItem(dlg, kMultiList);
    switch (msg) {
    case WM_INITDIALOG:
        setTitle(dlg, g_slm.title);
        lbFillFromList(dlg, kMultiList, g_slm.list, g_slm.delim);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kAll:
            lbSelectAll(list);
            return TRUE;
        case kReset:
            lbDeselectAll(list);
            return TRUE;
        case kMultiList:
            // Other notifications, such as a selection change, stop here; only a double click goes
            // on to the OK case.
            if (HIWORD(wp) != LBN_DBLCLK) return TRUE;
            // A double click acts as OK.
            [[fallthrough]];
        case IDOK:
            // The choice is joined with the same delimiter that split the input list. It has to be
            // read before the dialog ends, while the list box still exists.
            g_slm.result = lbJoinSelected(list, g_slm.delim);
            EndDialog(dlg, 1);
            return TRUE;
        case IDCANCEL:
            EndDialog(dlg, 0);
            return TRUE;
        }
        break;
    }
    return FALSE;
}
}  // namespace

GmHandle slmPick(HWND owner, const char* title, GmHandle list, char delim, bool sorted)
{
    g_slm = SlmState();
    g_slm.title = title;
    g_slm.list = list;
    g_slm.delim = delim;
    INT_PTR r = DialogBoxParamA(listInstanceOf(owner), sorted ? "slmultiselsort" : "slmultisel", owner,
                                slmDlgProc, 0);
    GmHandle result = g_slm.result;
    if (r != 1) {
        gmFree(result);
        result = nullptr;
    }
    g_slm = SlmState();
    return result;
}
