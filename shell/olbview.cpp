// The library view window ("olbview"): a name list over an object grid,
// its menu commands and menu state, and its layout.
#include <cstring>
#include "foundation/msg.h"
#include "foundation/valdlg.h"
#include "shell/ogw.h"
#include "shell/olbmgr.h"
#include "shell/olbviewint.h"
#include "store/olb.h"
#include "store/olbmgrdata.h"
#include "workspace/docframe.h"

const char kOlbViewClass[] = "olbview";

namespace {
// Byte offsets into the window's extra memory. olbMgrOpenInNewView reads the font by the plain
// number 0.
enum { kViewFont = 0, kViewGrid = 4, kViewBytes = 16 };

HWND nameList(HWND view) { return GetDlgItem(view, kOgwNameList); }

int comboHeight(HWND view)
{
    RECT r;
    HWND c = nameList(view);
    return c && GetWindowRect(c, &r) ? r.bottom - r.top : 0;
}

void insertSelected(HWND view)
{
    HWND grid = olbMgrGridOf(view);
    if (ogwGetSel(grid) < 0) {
        msgMessage(view, "You must select an object from the library.", MB_OK | MB_ICONINFORMATION);
        return;
    }
    GmHandle rec = ogwReadSelected(grid);
    HWND page = ogwPageView();
    if (!rec) return;
    // The page view builds its own objects from the packed block.
    if (page) SendMessageA(page, WM_COMMAND, kOgwCmdInsert, reinterpret_cast<LPARAM>(rec));
    // SendMessageA has returned by now, so the page view is done with the block. A posted message
    // would find it freed.
    gmFree(rec);
}

void gridSize(HWND view)
{
    HWND grid = olbMgrGridOf(view);
    OgwSettings s;
    if (!ogwGetSettings(grid, &s)) return;
    int32_t value = s.cellW, step = 1, lo = kOgwCellMin, hi = kOgwCellMax;
    if (!dlgValue(view, "Grid Size", "In pixels", kValLong, &step, &lo, &hi, &value, 0, 0)) return;
    if (value < kOgwCellMin || value > kOgwCellMax) {
        msgWarning(view, "Grid size must be within 16 and 255");
        return;
    }
    // An unchanged value leaves the inherited geometry alone too, even if another view has changed
    // it since.
    if (value == s.cellW) return;
    // Width and height get the same value, which keeps the cells square. Other open views keep
    // their size; the new one is inherited by views opened later.
    olbMgrLayout(view, value, value, s.cols, s.rows);
    OlbMgrGeom g = olbMgrGetGeom();
    g.cell = value;
    olbMgrSetGeom(g);
}

void colsRows(HWND view)
{
    HWND grid = olbMgrGridOf(view);
    OgwSettings s;
    if (!ogwGetSettings(grid, &s)) return;
    int32_t cols = s.cols, rows = s.rows;
    if (!dlgColRowInt(view, "Columns/Rows", kOgwGridMax, &cols, kOgwGridMax, &rows)) return;
    if (cols < 1 || cols > kOgwGridMax || rows < 1 || rows > kOgwGridMax) {
        msgWarning(view, "Number of columns or rows must be between 1 and 64");
        return;
    }
    if (cols == s.cols && rows == s.rows) return;
    // The cell size stays, so the window grows or shrinks with the grid.
    olbMgrLayout(view, s.cellW, s.cellH, cols, rows);
    OlbMgrGeom g = olbMgrGetGeom();
    g.cols = cols;
    g.rows = rows;
    olbMgrSetGeom(g);
}

// The list choice yields a directory slot, but the grid selects by ordinal among the valid
// entries. If slot 1 of 0..3 is free, slot 3 has two valid entries before it and becomes ordinal
// 2.
void nameChosen(HWND view)
{
    HWND grid = olbMgrGridOf(view);
    GmHandle hdr = ogwGetHdr(grid);
    const int32_t slot = ogwNameListChoice(nameList(view), hdr);
    if (slot < 0) return;
    int32_t ordinal = 0;
    {
        GmLock<unsigned char> p(hdr);
        ordinal = olbCountValid(reinterpret_cast<const LibEntry*>(p.get() + kOlbHeadSize), slot);
    }
    // Posted, so the grid acts after the list's own notification has been handled.
    PostMessageA(grid, WM_COMMAND, kOgwCmdSelect, ordinal);
}

// True means handled; other ids go on to DefWindowProcA. The first group belongs to the grid and
// is forwarded with its id and lp unchanged.
bool command(HWND view, int id, int code, LPARAM lp)
{
    HWND grid = olbMgrGridOf(view);
    switch (id) {
    case 158: case 116: case 161: case 500: case 501: case 165: case 119: case 154: case 151:
    case 520: case 521: case 522:
        SendMessageA(grid, WM_COMMAND, static_cast<WPARAM>(id), lp);
        return true;
    // Goes through WM_CLOSE, so the question about unsaved changes is asked here too.
    case 163: SendMessageA(view, WM_CLOSE, 0, 0); return true;
    case kOlbViewCmdAdd:
        // The owner does the adding and learns from lp which view asked.
        PostMessageA(GetWindow(view, GW_OWNER), WM_COMMAND, kOlbViewCmdAdd, reinterpret_cast<LPARAM>(view));
        return true;
    case 221: gridSize(view); return true;
    case 222: colsRows(view); return true;
    case 938: hlpShowKeyword(view, "Library Manager"); return true;
    case 310: InvalidateRect(grid, nullptr, TRUE); return true;
    case kOlbViewCmdInsert: insertSelected(view); return true;
    case kOgwNameList:
        if (code == CBN_SELCHANGE) nameChosen(view);
        return true;
    default: return false;
    }
}

void menuState(HWND view, HMENU popup)
{
    if (!popup || GetMenuItemCount(popup) <= 0) return;
    HWND grid = olbMgrGridOf(view);
    // A popup is recognised by the id of its first item, so a new first item in the menu would
    // stop its state from being updated.
    const UINT first = GetMenuItemID(popup, 0);
    if (first == 158) {
        char opened[260];
        const bool hasFile = ogwGetOpenedPath(grid, opened);
        const UINT ids[] = {158, 116, 161, 500, 501, 520, 310, 163};
        for (UINT id : ids) EnableMenuItem(popup, id, MF_BYCOMMAND | MF_ENABLED);
        // Commands 500 and 501 need an open file.
        if (!hasFile) {
            EnableMenuItem(popup, 500, MF_BYCOMMAND | MF_GRAYED);
            EnableMenuItem(popup, 501, MF_BYCOMMAND | MF_GRAYED);
        }
    } else if (first == 165) {
        const UINT all[] = {165, 118, 119, 154, 151};
        for (UINT id : all) EnableMenuItem(popup, id, MF_BYCOMMAND | MF_ENABLED);
        // Without a header this whole group is grayed. With one, a missing selection grays just
        // 165 and 119.
        if (ogwGetHdr(grid)) {
            if (ogwGetSel(grid) < 0) {
                EnableMenuItem(popup, 165, MF_BYCOMMAND | MF_GRAYED);
                EnableMenuItem(popup, 119, MF_BYCOMMAND | MF_GRAYED);
            }
        } else {
            for (UINT id : all) EnableMenuItem(popup, id, MF_BYCOMMAND | MF_GRAYED);
        }
    }
}

LRESULT CALLBACK viewProc(HWND view, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    // Listing the view this early matters: olbMgrNewDesc counts it when olbViewBuild asks for a
    // descriptor.
    case WM_CREATE: olbViewAdd(view); return 0;
    case WM_DESTROY: olbViewRemove(view); return 0;
    case WM_ACTIVATE:
        // There is no grid yet while the view is being built. Later, activation passes the focus
        // on to it.
        if (HWND grid = olbMgrGridOf(view)) {
            SendMessageA(grid, WM_ACTIVATE, wp, lp);
            if (LOWORD(wp) != WA_INACTIVE) SetFocus(grid);
        }
        return 0;
    case WM_CLOSE:
        // If the question is not answered to go on, the window stays open.
        if (ogwIsModified(olbMgrGridOf(view)) && !ogwAskSave(olbMgrGridOf(view))) return 0;
        DestroyWindow(view);
        return 0;
    case WM_INITMENUPOPUP: menuState(view, reinterpret_cast<HMENU>(wp)); return 0;
    case WM_COMMAND:
        if (command(view, LOWORD(wp), HIWORD(wp), lp)) return 0;
        break;
    default: break;
    }
    return DefWindowProcA(view, msg, wp, lp);
}

bool registerView(HINSTANCE inst)
{
    WNDCLASSA c;
    // Registering a class name twice fails, so a class that is already there counts as success.
    if (GetClassInfoA(inst, kOlbViewClass, &c)) return true;
    memset(&c, 0, sizeof c);
    c.style = CS_HREDRAW | CS_VREDRAW;
    c.lpfnWndProc = viewProc;
    c.cbWndExtra = kViewBytes;
    c.hInstance = inst;
    c.hIcon = LoadIconA(inst, "xlibmngr");
    c.hCursor = LoadCursor(nullptr, IDC_ARROW);
    c.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    c.lpszMenuName = "olbview";
    c.lpszClassName = kOlbViewClass;
    return RegisterClassA(&c) != 0;
}

int fontLineHeight(HWND window, HFONT font)
{
    HDC dc = GetDC(window);
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    TEXTMETRICA tm;
    memset(&tm, 0, sizeof tm);
    GetTextMetricsA(dc, &tm);
    if (old) SelectObject(dc, old);
    ReleaseDC(window, dc);
    // The descent is added on top of the text height as spacing: 13 plus 3 gives 16.
    return tm.tmHeight + tm.tmDescent;
}
}  // namespace

// The class is checked before the extra memory is read, because another window may have none or
// keep something else there. The result is also null while a view is still being built.
HWND olbMgrGridOf(HWND view)
{
    if (!view || !IsWindow(view)) return nullptr;
    char cls[16] = "";
    GetClassNameA(view, cls, sizeof cls);
    if (lstrcmpiA(cls, kOlbViewClass) != 0) return nullptr;
    return reinterpret_cast<HWND>(GetWindowLongPtrA(view, kViewGrid));
}

HWND olbViewBuild(HWND owner, const char* title, DWORD style, const RECT* rect, const OgwSettings* settings,
                  HFONT font, bool fresh)
{
    HINSTANCE inst = GetModuleHandleA(nullptr);
    if (!registerView(inst) || !ogwRegisterClass(inst)) return nullptr;
    // Both sizes are provisional, since olbMgrLayout computes the final one from the cells.
    const int w = fresh ? 100 : rect->right - rect->left, h = fresh ? 100 : rect->bottom - rect->top;
    // The window is created hidden and shown once it is filled and sized, so the intermediate
    // states do not appear.
    HWND view = CreateWindowExA(0, kOlbViewClass, title ? title : "", style & ~WS_VISIBLE, rect->left, rect->top,
                                w, h, owner, nullptr, inst, nullptr);
    if (!view) return nullptr;
    SetWindowLongPtrA(view, kViewFont, reinterpret_cast<LONG_PTR>(font));
    RECT c;
    GetClientRect(view, &c);
    HWND combo = ogwCreateNameList(view, &c, kOgwNameList, font);
    // The grid gets its own block with a copy of the settings, so the caller's structure may go
    // out of scope.
    GmHandle block = gmFromBytes(settings, sizeof *settings);
    if (block && fresh) {
        GmLock<OgwSettings> s(block);
        // The view is already in the list at this point, so the first view gets the template's
        // library and later ones an empty path.
        s->lib = olbMgrNewDesc();
        s->dblCmd = kOgwDblCmd;
    }
    HWND grid = combo && block ? ogwCreate(view, &c, font, block) : nullptr;
    if (!grid) {
        if (block) {
            GmLock<OgwSettings> s(block);
            // Without a grid nothing else owns the library, so it is freed through the block
            // before the block itself goes.
            olbFreeLib(s->lib);
        }
        gmFree(block);
        DestroyWindow(view);
        return nullptr;
    }
    // Must come before olbMgrLayout, which finds the grid through olbMgrGridOf and does nothing
    // without it.
    SetWindowLongPtrA(view, kViewGrid, reinterpret_cast<LONG_PTR>(grid));
    ogwReload(grid);
    OgwSettings s;
    ogwGetSettings(grid, &s);
    olbMgrLayout(view, s.cellW, s.cellH, s.cols, s.rows);
    ShowWindow(view, SW_SHOWNORMAL);
    UpdateWindow(view);
    return view;
}

int olbMgrLayout(HWND view, int32_t cellW, int32_t cellH, int32_t cols, int32_t rows)
{
    HWND grid = olbMgrGridOf(view);
    HWND combo = nameList(view);
    if (!grid) return 0;
    HFONT font = reinterpret_cast<HFONT>(GetWindowLongPtrA(view, kViewFont));
    // For a combo box the height covers the opened list: a line of 16 gives 160. The closed height
    // is measured by comboHeight after the move.
    const int listH = fontLineHeight(view, font) * 10;
    ogwSetGeometry(grid, cellW, cellH, cols, rows);
    const uint32_t packed = ogwWindowSize(cellW, cellH, cols, rows, WS_CHILD | WS_VSCROLL, false, 0);
    // The width is in the low 16 bits and the height in the high ones: 0x00C80140 is 320 wide and
    // 200 high.
    const int gw = static_cast<int>(packed & 0xFFFF), gh = static_cast<int>(packed >> 16);
    // Starting at -1 and one pixel wider than the grid, the list has its left and top border cut
    // off by the view's edge.
    if (combo) MoveWindow(combo, -1, -1, gw + 1, listH, TRUE);
    const int ch = comboHeight(view);
    // The list's lowest pixel row is ch - 2, so the grid starts on that row and their borders
    // share it.
    MoveWindow(grid, -1, ch - 2, gw, gh, TRUE);
    // The client area ends exactly where the grid does: a grid of 320 by 200 under a list of 21
    // gives 319 by 219.
    RECT r = {0, 0, gw - 1, ch + gh - 2};
    AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongA(view, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(view, GWL_EXSTYLE)));
    RECT w;
    GetWindowRect(view, &w);
    // AdjustWindowRectEx was told to count no menu, and one more caption height is added here.
    // SWP_NOMOVE makes the position passed in irrelevant.
    SetWindowPos(view, nullptr, w.left, w.top, r.right - r.left, r.bottom - r.top + GetSystemMetrics(SM_CYCAPTION),
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    InvalidateRect(grid, nullptr, TRUE);
    return 1;
}

// Predicts the size that olbMgrLayout will give a new view before any window exists, so the view
// can be placed first. The two formulas must stay in step.
SIZE olbMgrViewSize(DWORD style, HFONT font)
{
    const OlbMgrGeom g = olbMgrGetGeom();
    const uint32_t packed = ogwWindowSize(g.cell, g.cell, g.cols, g.rows, WS_CHILD | WS_VSCROLL, false, 0);
    const int gw = static_cast<int>(packed & 0xFFFF), gh = static_cast<int>(packed >> 16);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    TEXTMETRICA tm;
    memset(&tm, 0, sizeof tm);
    GetTextMetricsA(dc, &tm);
    if (old) SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // There is no list to measure yet, so its height is estimated: text of 13 with edges of 2
    // gives 13 + 4 + 4 = 21.
    const int ch = tm.tmHeight + 2 * GetSystemMetrics(SM_CYEDGE) + 4;
    RECT r = {0, 0, gw - 1, ch + gh - 2};
    AdjustWindowRectEx(&r, style, FALSE, 0);
    return SIZE{r.right - r.left, r.bottom - r.top + GetSystemMetrics(SM_CYCAPTION)};
}
