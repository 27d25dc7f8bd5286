// Thin version: the DataView window of a database as a list of its records' names, until the DataView lands.
#include "runtime/dvthin.h"
#include <cstdio>
#include <cstring>
#include <vector>
#include "fillin/fisstate.h"
#include "foundation/flfile.h"
#include "foundation/wnd.h"
#include "runtime/rwsforms.h"
#include "store/olb.h"
#include "workspace/docframe.h"
#include "workspace/wsview.h"

namespace {
// Shows a database's records as a list of names in a popup window and loads the double-clicked one
// into a form page. A request first looks for a window already showing the same path and otherwise
// creates one, which takes a private copy of path and page. Rows come from the file's directory,
// either all slots or a given selection, and each row remembers its slot number. A double-click
// uses that number to read the directory and the record from the file again, so no file or image
// is held open between actions.
const char kClass[] = "kz_dataview";
const int kWidth = 500, kHeight = 260;
const int kListId = 100;

// Each window owns one heap copy, stored in its user data from WM_NCCREATE to WM_NCDESTROY. The
// page may be gone before the window is, so it is checked before use.
struct DvThin {
    char path[kFlPathMax];
    HWND page;
};

DvThin* stateOf(HWND w) { return reinterpret_cast<DvThin*>(GetWindowLongPtrA(w, GWLP_USERDATA)); }
HWND listOf(HWND w) { return GetDlgItem(w, kListId); }

// The directory entry of the slot; false for a slot the directory lacks.
bool entryAt(GmHandle hdr, int32_t slot, LibEntry* out)
{
    // The slot may come from a caller's list or an old row, so it is held against the directory's
    // slot count before it becomes an offset.
    if (slot < 0 || slot >= olbHdrSlots(hdr)) return false;
    GmLock<uint8_t> p(hdr);
    if (!p) return false;
    memcpy(out, p.get() + kOlbHeadSize + slot * kOlbEntrySize, sizeof *out);
    return true;
}

// The rows: the valid entries among the slots, their names in that order.
void fillRows(HWND w, const std::vector<int32_t>& slots, bool allSlots)
{
    HWND list = listOf(w);
    DvThin* s = stateOf(w);
    if (!list || !s) return;
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    int code = 0;
    GmHandle hdr = s->path[0] ? olbReadHdrFile(w, s->path, &code) : nullptr;
    const int32_t n = allSlots ? olbHdrSlots(hdr) : static_cast<int32_t>(slots.size());
    for (int32_t i = 0; i < n; ++i) {
        const int32_t slot = allSlots ? i : slots[static_cast<size_t>(i)];
        LibEntry e;
        // Skipped slots make row and slot numbers differ: with slot 1 invalid, slots 0, 1, 2
        // become rows 0 and 1, and row 1 stands for slot 2. The item data therefore keeps the
        // slot.
        if (!entryAt(hdr, slot, &e) || !olbEntryIsValid(&e)) continue;
        char name[32];
        // At most 31 bytes are taken and a NUL is set behind them, so the list gets a closed text
        // even if the stored name fills its field.
        memcpy(name, e.name, 31);
        name[31] = 0;
        const LRESULT at = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
        if (at >= 0) SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(at), slot);
    }
    gmFree(hdr);
}

// A new block: the record image of the slot; none when it cannot be read.
GmHandle readSlot(const char* path, int32_t slot)
{
    int code = 0;
    // The directory is read anew because the file may have changed since the list was filled; a
    // slot that is no longer valid yields null.
    GmHandle hdr = olbReadHdrFile(nullptr, path, &code);
    LibEntry e;
    const bool ok = entryAt(hdr, slot, &e) && olbEntryIsValid(&e);
    gmFree(hdr);
    if (!ok) return nullptr;
    uint32_t size = 0;
    HANDLE file = flOpenReadEx(path, &size, true);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    GmHandle image = olbReadRecordAt(file, static_cast<int32_t>(size), &e, true, nullptr);
    flClose(file);
    return image;
}

// The double-clicked record goes into the page window, once its own record
// may be left.
void importRow(HWND w)
{
    HWND list = listOf(w);
    DvThin* s = stateOf(w);
    const LRESULT at = list ? SendMessageA(list, LB_GETCURSEL, 0, 0) : LB_ERR;
    if (!s || at == LB_ERR) return;
    const int32_t slot = static_cast<int32_t>(SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(at), 0));
    // If the page the window was opened for is gone, the active one takes the record.
    HWND page = wsIsPageView(s->page) ? s->page : mwGetActiveWs();
    if (!page) return;
    // Path and slot are copied out first because rcdQuerySave may let messages run, during which
    // this window and its state can be destroyed. After that call s is not used again, and the
    // page is tested once more.
    char path[kFlPathMax];
    snprintf(path, sizeof path, "%s", s->path);
    if (!rcdQuerySave(page, 0) || !IsWindow(page)) return;
    GmHandle image = readSlot(path, slot);
    if (image) rcdShowRecordFocus(page, image);
    // The image stays owned here and is freed after the page was given it.
    gmFree(image);
}

// The window keeps its own copy of what it was made with.
bool onNcCreate(HWND w, const CREATESTRUCTA* cs)
{
    // The creation parameter points to a local variable of dvShowDb, which is gone after that call
    // returns, hence the heap copy. Without a parameter the window is refused.
    const DvThin* given = static_cast<const DvThin*>(cs->lpCreateParams);
    DvThin* s = given ? new DvThin(*given) : nullptr;
    SetWindowLongPtrA(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(s));
    return s != nullptr;
}

void onCreate(HWND w, const CREATESTRUCTA* cs)
{
    HWND list = CreateWindowExA(WS_EX_CLIENTEDGE, "LISTBOX", "",
                                WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 0, 0,
                                cs->cx, cs->cy, w, reinterpret_cast<HMENU>(kListId), cs->hInstance, nullptr);
    if (list) SendMessageA(list, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
}

void onSize(HWND w, int cx, int cy)
{
    // The list always fills the client area, which also corrects the size given at creation, where
    // cx and cy still include the frame.
    if (HWND list = listOf(w)) MoveWindow(list, 0, 0, cx, cy, TRUE);
}

void onDestroy(HWND w)
{
    // WM_NCDESTROY is the window's last message, so nothing needs the state any more; the cleared
    // pointer makes stateOf return null.
    delete stateOf(w);
    SetWindowLongPtrA(w, GWLP_USERDATA, 0);
}

LRESULT CALLBACK dvProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_NCCREATE:
        if (!onNcCreate(w, reinterpret_cast<const CREATESTRUCTA*>(lp))) return FALSE;
        break;
    case WM_CREATE: onCreate(w, reinterpret_cast<const CREATESTRUCTA*>(lp)); return 0;
    case WM_SIZE: onSize(w, LOWORD(lp), HIWORD(lp)); return 0;
    case WM_SETFOCUS:
        if (HWND list = listOf(w)) SetFocus(list);
        return 0;
    case WM_COMMAND:
        if (LOWORD(wp) == kListId && HIWORD(wp) == LBN_DBLCLK) importRow(w);
        return 0;
    case WM_NCDESTROY: onDestroy(w); break;
    default: break;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

bool registerClass(HINSTANCE inst)
{
    WNDCLASSA wc = {};
    // Registering the same class twice would fail, so a class found from an earlier window counts
    // as success.
    if (GetClassInfoA(inst, kClass, &wc)) return true;
    wc.lpfnWndProc = dvProc;
    wc.hInstance = inst;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kClass;
    return RegisterClassA(&wc) != 0;
}

struct Lookup {
    const char* path;
    HWND found;
};

BOOL CALLBACK matchPath(HWND w, LPARAM lp)
{
    Lookup* l = reinterpret_cast<Lookup*>(lp);
    char cls[32] = "";
    GetClassNameA(w, cls, sizeof cls);
    // The class is checked before stateOf, as the user data of other windows is not a DvThin.
    // Returning FALSE at the first match ends the enumeration.
    DvThin* s = lstrcmpiA(cls, kClass) == 0 ? stateOf(w) : nullptr;
    if (s && lstrcmpiA(s->path, l->path) == 0) {
        l->found = w;
        return FALSE;
    }
    return TRUE;
}

// This thread's DataView window of the path; none when none shows it.
HWND findByPath(const char* path)
{
    Lookup l = {path, nullptr};
    // An empty path is not searched for, so windows without a database are never taken for one
    // another.
    if (path[0]) EnumThreadWindows(GetCurrentThreadId(), matchPath, reinterpret_cast<LPARAM>(&l));
    return l.found;
}
}  // namespace

HWND dvShowDb(HWND parent, HWND page, const char* path)
{
    char db[kFlPathMax] = "";
    // A given path wins; only without one is the page asked for its database. With neither, the
    // window opens with an empty list.
    if (path && path[0]) snprintf(db, sizeof db, "%s", path);
    else if (page) fisGetDatabasePath(page, db);
    // A window already showing the path is only brought up; its rows and its page stay as they
    // were.
    if (HWND shown = findByPath(db)) {
        ShowWindow(shown, SW_SHOWNORMAL);
        return shown;
    }
    HINSTANCE inst = GetModuleHandleA(nullptr);
    if (!registerClass(inst)) return nullptr;
    DvThin s = {};
    snprintf(s.path, sizeof s.path, "%s", db);
    s.page = page;
    RECT area;
    wndGetWorkArea(&area);
    HWND w = CreateWindowExA(0, kClass, "DataView", WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_OVERLAPPEDWINDOW,
                             area.right - kWidth, area.bottom - kHeight, kWidth, kHeight, parent, nullptr, inst, &s);
    if (!w) return nullptr;
    // Rows can be filled only now, because the list box is created during WM_CREATE inside the
    // call above.
    if (s.path[0] && flExists(s.path)) fillRows(w, {}, true);
    ShowWindow(w, SW_SHOW);
    return w;
}

void dvSetRows(HWND dv, GmHandle entries, int32_t count)
{
    std::vector<int32_t> slots;
    {
        // The inner scope releases the lock before the block is freed. This function takes over
        // entries and frees it even when the window is gone.
        GmLock<int32_t> p(entries);
        const int32_t held = static_cast<int32_t>(gmSize(entries) / sizeof(int32_t));
        if (p)
            for (int32_t i = 0; i < count && i < held; ++i) slots.push_back(p.get()[i]);
    }
    gmFree(entries);
    if (dv && IsWindow(dv) && stateOf(dv)) fillRows(dv, slots, false);
}
