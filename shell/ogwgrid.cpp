// The object grid window: class, block, library attach/detach/reload,
// geometry, accessors and the name list.
#include "shell/ogw.h"
#include <cstring>
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "model/objtree.h"
#include "model/obpack.h"
#include "store/olb.h"

// Runs the object grid window. gridProc hands messages to the painting, input and command code,
// which reach the grid's state through the accessors here; that state is an OgwSettings block
// whose handle sits in the window data. ogwAttachLibrary points the block at a working file,
// ogwReload reads its directory and sets count and selection, and ogwDetachLibrary undoes both
// when the window is destroyed. Positions are ordinals among the valid directory entries, counted
// from 0, and olbNthValid turns them into slots. Creating a grid attaches its library but does not
// read the directory, so ogwReload must follow.
const char kOgwClass[] = "ogwgridclass";

namespace {
enum { kDataFont = 0, kDataBlock = 4, kDataBytes = 32 };

// Keeps the settings block locked for one scope. The s member is null for a missing window, a
// window with no block or a failed lock, so users test s and not h. It can't be copied because a
// copy would unlock twice.
struct Block {
    explicit Block(HWND grid)
        : h(grid && IsWindow(grid) ? reinterpret_cast<GmHandle>(GetWindowLongPtrA(grid, kDataBlock)) : nullptr),
          s(h ? static_cast<OgwSettings*>(gmLock(h)) : nullptr) {}
    ~Block() { if (s) gmUnlock(h); }
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    GmHandle h;
    OgwSettings* s;
};

LRESULT CALLBACK gridProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_PAINT: ogwPaint(w); return 0;
    case WM_VSCROLL: ogwScrollBar(w, LOWORD(wp), static_cast<int16_t>(HIWORD(wp))); return 0;
    case WM_LBUTTONDOWN:
        ogwLButtonDown(w, POINT{static_cast<int16_t>(LOWORD(lp)), static_cast<int16_t>(HIWORD(lp))},
                       (wp & MK_SHIFT) != 0);
        return 0;
    case WM_LBUTTONDBLCLK: {
        const int32_t sel = ogwGetSel(w);
        if (sel >= 0) PostMessageA(GetParent(w), WM_COMMAND, static_cast<WPARAM>(ogwGetDblCmd(w)), sel);
        return 0;
    }
    case WM_RBUTTONUP:
        ogwRButtonUp(w, POINT{static_cast<int16_t>(LOWORD(lp)), static_cast<int16_t>(HIWORD(lp))});
        return 0;
    case WM_KEYDOWN: ogwKeyDown(w, static_cast<int>(wp)); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_COMMAND:
        if (ogwCommand(w, LOWORD(wp), lp)) return 0;
        return SendMessageA(GetParent(w), WM_COMMAND, wp, lp);
    case WM_DESTROY: {
        // Detaching needs the block, so it comes first; the zeroed slot then makes later accessor
        // calls find no block.
        GmHandle lib = ogwDetachLibrary(w);
        olbFreeLib(lib);
        gmFree(reinterpret_cast<GmHandle>(GetWindowLongPtrA(w, kDataBlock)));
        SetWindowLongPtrA(w, kDataBlock, 0);
        return 0;
    }
    default: return DefWindowProcA(w, msg, wp, lp);
    }
}

HWND nameListOf(HWND grid) { return grid ? GetDlgItem(GetParent(grid), kOgwNameList) : nullptr; }
}  // namespace

bool ogwRegisterClass(HINSTANCE inst)
{
    WNDCLASSA c;
    if (GetClassInfoA(inst, kOgwClass, &c)) return true;
    memset(&c, 0, sizeof c);
    c.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    c.lpfnWndProc = gridProc;
    c.cbWndExtra = kDataBytes;
    c.hInstance = inst;
    c.hCursor = LoadCursor(nullptr, IDC_ARROW);
    c.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    c.lpszClassName = kOgwClass;
    return RegisterClassA(&c) != 0;
}

// Takes over the settings block only when a window is returned; on null it still belongs to the
// caller. The font is kept as a bare handle and is not deleted here.
HWND ogwCreate(HWND parent, const RECT* rect, HFONT font, GmHandle settings)
{
    if (!settings || !rect) return nullptr;
    HINSTANCE inst = GetModuleHandleA(nullptr);
    if (!ogwRegisterClass(inst)) return nullptr;
    HWND w = CreateWindowExA(0, kOgwClass, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, rect->left, rect->top,
                             rect->right - rect->left, rect->bottom - rect->top, parent, nullptr, inst, nullptr);
    if (!w) return nullptr;
    SetWindowLongPtrA(w, kDataFont, reinterpret_cast<LONG_PTR>(font));
    GmHandle lib = nullptr;
    {
        GmLock<OgwSettings> s(settings);
        // The library is lifted out so that ogwAttachLibrary can put it back with a working file;
        // left in place, a failed attach would leave a freed handle in the block.
        lib = s->lib;
        s->lib = nullptr;
    }
    SetWindowLongPtrA(w, kDataBlock, reinterpret_cast<LONG_PTR>(settings));
    if (lib && !ogwAttachLibrary(w, lib)) olbFreeLib(lib);
    ogwResetScroll(w);
    ShowWindow(w, SW_SHOW);
    UpdateWindow(w);
    return w;
}

// On true the grid owns lib; on false the caller still does. Nothing already attached is released
// here, so detach first.
bool ogwAttachLibrary(HWND grid, GmHandle lib)
{
    Block b(grid);
    if (!lib || !b.s) return false;
    char path[kFlPathMax];
    olbCopyPath(lib, path);
    // A library with no path has no file to copy, so it is taken as it is and has no opened path.
    if (!path[0]) {
        b.s->lib = lib;
        b.s->opened = nullptr;
        return true;
    }
    char work[kFlPathMax];
    if (!flTempNameBeside(work, path)) return false;
    if (!flCopy(work, path)) {
        flDelete(work);
        return false;
    }
    // A copy of a read-only file can inherit the attribute, and the directory is later written
    // into the working file.
    if (flIsReadOnly(work) && !flClearReadOnly(work)) {
        flDelete(work);
        return false;
    }
    // The opened path must be duplicated before olbSetPath gives the library the working path.
    b.s->opened = olbDupPath(lib);
    b.s->lib = olbSetPath(lib, work);
    return true;
}

// Hands the library back to the caller, who must free it, with its opened path restored. The block
// stays, emptied, and can take another attach.
GmHandle ogwDetachLibrary(HWND grid)
{
    Block b(grid);
    if (!b.s) return nullptr;
    GmHandle lib = b.s->lib;
    char opened[kFlPathMax] = "";
    if (b.s->opened) {
        GmLock<char> p(b.s->opened);
        strncpy(opened, p.get(), kFlPathMax - 1);
        opened[kFlPathMax - 1] = 0;
    }
    if (lib && opened[0]) {
        char work[kFlPathMax];
        olbCopyPath(lib, work);
        // The working file is deleted only while the opened file exists; otherwise it may be the
        // last copy and stays on disk.
        if (flExists(opened) && work[0] && flExists(work)) flDelete(work);
        lib = olbSetPath(lib, opened);
    }
    b.s->modified = 0;
    b.s->unused28 = 0;
    b.s->count = 0;
    b.s->first = 0;
    b.s->sel = -1;
    gmFree(b.s->hdr);
    b.s->hdr = nullptr;
    gmFree(b.s->opened);
    b.s->opened = nullptr;
    b.s->lib = nullptr;
    return lib;
}

// Drops the cached directory, reads it again from the library's file and returns to the first
// object. The modified mark isn't touched, so callers set it when needed.
void ogwReload(HWND grid)
{
    GmHandle lib = nullptr;
    {
        Block b(grid);
        if (!b.s || !b.s->lib) return;
        gmFree(b.s->hdr);
        b.s->hdr = nullptr;
        lib = b.s->lib;
    }
    HWND names = nameListOf(grid);
    if (names) SendMessageA(names, CB_RESETCONTENT, 0, 0);
    char type[13] = "", version[9] = "";
    olbGetTypeVersion(lib, type, version);
    type[12] = 0;
    if (lstrcmpiA(type, "OLB") != 0) return;
    GmHandle hdr = olbReadLibHdr(GetParent(grid), lib);
    if (hdr) {
        int32_t count = 0;
        {
            GmLock<unsigned char> p(hdr);
            count = olbCountValid(reinterpret_cast<const LibEntry*>(p.get() + kOlbHeadSize), olbHdrSlots(hdr));
        }
        Block b(grid);
        b.s->hdr = hdr;
        b.s->count = count;
        b.s->first = 0;
        b.s->sel = count > 0 ? 0 : -1;
    }
    if (hdr && names) {
        ogwFillNames(names, hdr);
        ogwShowName(grid, ogwGetSel(grid));
    }
    char opened[kFlPathMax];
    if (ogwGetOpenedPath(grid, opened)) SetWindowTextA(GetParent(grid), flStripDir(opened));
    ogwResetScroll(grid);
    InvalidateRect(grid, nullptr, TRUE);
}

void ogwSetGeometry(HWND grid, int32_t cellW, int32_t cellH, int32_t cols, int32_t rows)
{
    {
        Block b(grid);
        if (!b.s || cols <= 0) return;
        b.s->cellW = cellW;
        b.s->cellH = cellH;
        b.s->cols = cols;
        b.s->rows = rows;
        b.s->inset = ogwInsetFor(cellW);
        // First must be the start of a row: with first 7 and 3 columns, 7 % 3 is 1 and first
        // becomes 6. The check on cols above keeps this from dividing by zero.
        b.s->first -= b.s->first % cols;
    }
    ogwResetScroll(grid);
}

// The temporary unlocks at the end of the statement, so the handle comes back unlocked.
GmHandle ogwGetBlock(HWND grid) { return Block(grid).h; }
// Gives a snapshot: its numbers don't follow later changes, and its handles are still the block's,
// so freeing one means replacing it in the block too.
bool ogwGetSettings(HWND grid, OgwSettings* out)
{
    Block b(grid);
    if (!b.s) return false;
    *out = *b.s;
    return true;
}
GmHandle ogwGetLib(HWND grid) { Block b(grid); return b.s ? b.s->lib : nullptr; }
GmHandle ogwGetHdr(HWND grid) { Block b(grid); return b.s ? b.s->hdr : nullptr; }
bool ogwGetOpenedPath(HWND grid, char* out)
{
    out[0] = 0;
    Block b(grid);
    if (!b.s || !b.s->opened) return false;
    GmLock<char> p(b.s->opened);
    strncpy(out, p.get(), kFlPathMax - 1);
    out[kFlPathMax - 1] = 0;
    return out[0] != 0;
}
bool ogwGetWorkPath(HWND grid, char* out)
{
    out[0] = 0;
    GmHandle lib = ogwGetLib(grid);
    if (lib) olbCopyPath(lib, out);
    return out[0] != 0;
}
int32_t ogwGetCount(HWND grid) { Block b(grid); return b.s ? b.s->count : 0; }
int32_t ogwGetSel(HWND grid) { Block b(grid); return b.s ? b.s->sel : -1; }
// Only stores the number; ogwSelect adds the range check, scrolling, repaint and name.
void ogwSetSel(HWND grid, int32_t ordinal) { Block b(grid); if (b.s) b.s->sel = ordinal; }
int16_t ogwGetDblCmd(HWND grid) { Block b(grid); return b.s ? b.s->dblCmd : 0; }
void ogwSetDblCmd(HWND grid, int16_t id) { Block b(grid); if (b.s) b.s->dblCmd = id; }
void ogwSetModified(HWND grid, bool on) { Block b(grid); if (b.s) b.s->modified = on ? 1 : 0; }
bool ogwIsModified(HWND grid) { Block b(grid); return b.s && b.s->modified; }
void ogwSetProtect(HWND grid, bool on) { Block b(grid); if (b.s) b.s->protect = on ? 1 : 0; }
bool ogwIsProtected(HWND grid) { Block b(grid); return b.s && b.s->protect; }

bool ogwCellRect(GmHandle block, int32_t ordinal, RECT* out)
{
    if (!block) return false;
    GmLock<OgwSettings> s(block);
    return ogwCellRectOf(s.get(), ordinal, out);
}

int32_t ogwCellAt(HWND grid, POINT p)
{
    Block b(grid);
    return b.s ? ogwCellAtOf(b.s, p) : -1;
}

void ogwInvalidateCell(HWND grid, int32_t ordinal)
{
    RECT r;
    if (ogwCellRect(ogwGetBlock(grid), ordinal, &r)) InvalidateRect(grid, &r, TRUE);
}

void ogwInvalidateFrom(HWND grid, int32_t ordinal)
{
    RECT r, c;
    if (!ogwCellRect(ogwGetBlock(grid), ordinal, &r)) {
        OgwSettings s;
        // No rectangle means the cell is out of view. From first on, it lies below the window and
        // nothing shown has moved; before first, the visible cells may all have moved, so the
        // repaint starts at the top.
        if (!ogwGetSettings(grid, &s) || ordinal >= s.first) return;
        r.top = 0;
    }
    GetClientRect(grid, &c);
    c.top = r.top;
    InvalidateRect(grid, &c, TRUE);
}

void ogwResetScroll(HWND grid)
{
    OgwSettings s;
    if (!ogwGetSettings(grid, &s)) return;
    SetScrollRange(grid, SB_VERT, 0, ogwMaxTopRow(&s), FALSE);
    SetScrollPos(grid, SB_VERT, ogwTopRow(&s), TRUE);
}

namespace {
void scrollToRow(HWND grid, int32_t row)
{
    int32_t old = 0, cellH = 0;
    {
        Block b(grid);
        if (!b.s) return;
        old = ogwTopRow(b.s);
        if (row == old) return;
        b.s->first = row * b.s->cols;
        cellH = b.s->cellH;
    }
    // Going from row 2 to row 5 with 40-pixel cells shifts the picture by (2 - 5) * 40 = -120,
    // that is, up.
    ScrollWindowEx(grid, 0, (old - row) * cellH, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE | SW_ERASE);
    InvalidateRect(grid, nullptr, TRUE);
    SetScrollPos(grid, SB_VERT, row, TRUE);
}
}  // namespace

void ogwScrollBar(HWND grid, int code, int32_t pos)
{
    OgwSettings s;
    if (!ogwGetSettings(grid, &s)) return;
    scrollToRow(grid, ogwScrollRow(&s, code, pos));
}

void ogwScrollTo(HWND grid, int32_t ordinal)
{
    OgwSettings s;
    if (!ogwGetSettings(grid, &s) || s.cols <= 0 || ordinal < 0) return;
    const int32_t first = ogwFirstShowing(&s, ordinal);
    if (first != s.first) scrollToRow(grid, first / s.cols);
}

GmHandle ogwReadSelected(HWND grid)
{
    OgwSettings s;
    if (!ogwGetSettings(grid, &s) || s.sel < 0 || !s.lib || !s.hdr) return nullptr;
    LibEntry e;
    {
        GmLock<unsigned char> p(s.hdr);
        const LibEntry* entries = reinterpret_cast<const LibEntry*>(p.get() + kOlbHeadSize);
        // Sel counts valid entries only: with slots valid, invalid, valid, ordinal 1 is slot 2.
        const int32_t slot = olbNthValid(entries, olbHdrSlots(s.hdr), s.sel);
        if (slot < 0) return nullptr;
        // Copied so that the directory can be unlocked before the file is read.
        e = entries[slot];
    }
    return olbReadEntryObj(GetParent(grid), s.lib, &e);
}

// Borrows the selection to reuse ogwReadSelected, then restores it; ogwSetSel repaints nothing, so
// the screen doesn't change. The tree is the caller's, to free with obFreeTree.
GmHandle ogwReadTree(HWND grid, int32_t ordinal)
{
    const int32_t keep = ogwGetSel(grid);
    ogwSetSel(grid, ordinal);
    GmHandle rec = ogwReadSelected(grid);
    ogwSetSel(grid, keep);
    if (!rec) return nullptr;
    GmHandle tree = obUnpackTree(rec);
    gmFree(rec);
    return tree;
}

bool ogwDeleteSelected(HWND grid)
{
    OgwSettings s;
    if (!ogwGetSettings(grid, &s) || s.protect || s.sel < 0 || !s.hdr || !s.lib) return false;
    int32_t slot = -1;
    {
        GmLock<unsigned char> p(s.hdr);
        slot = olbNthValid(reinterpret_cast<const LibEntry*>(p.get() + kOlbHeadSize), olbHdrSlots(s.hdr), s.sel);
    }
    if (slot < 0 || !olbMarkDeleted(s.hdr, slot)) return false;
    // The deletion mark is taken back when the write fails, so the directory in memory doesn't
    // show a deletion that was not stored.
    if (!olbWriteLibHdr(GetParent(grid), s.lib, s.hdr)) {
        olbUnmarkDeleted(s.hdr, slot);
        return false;
    }
    int32_t sel = s.sel;
    {
        Block b(grid);
        GmLock<unsigned char> p(s.hdr);
        b.s->count = olbCountValid(reinterpret_cast<const LibEntry*>(p.get() + kOlbHeadSize), olbHdrSlots(s.hdr));
        // Deleting ordinal 4 of 5 leaves 4 objects and selects 3; deleting the only one gives -1.
        if (sel >= b.s->count) sel = b.s->count - 1;
        b.s->sel = sel;
        b.s->modified = 1;
        // With 3 columns, first 6 and 7 objects, deleting ordinal 6 leaves 6 objects, so first
        // would point past the end; it is worked out again to show ordinal 5.
        if (b.s->first > 0 && b.s->first >= b.s->count) b.s->first = ogwFirstShowing(b.s, b.s->count - 1 < 0 ? 0 : b.s->count - 1);
    }
    ogwResetScroll(grid);
    ogwInvalidateFrom(grid, sel < 0 ? 0 : sel);
    if (HWND names = nameListOf(grid)) ogwFillNames(names, s.hdr);
    ogwShowName(grid, sel);
    return true;
}

void ogwShowName(HWND grid, int32_t ordinal)
{
    HWND names = nameListOf(grid);
    GmHandle hdr = ogwGetHdr(grid);
    if (!names) return;
    if (ordinal < 0 || !hdr) {
        SendMessageA(names, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        return;
    }
    GmLock<unsigned char> p(hdr);
    const LibEntry* entries = reinterpret_cast<const LibEntry*>(p.get() + kOlbHeadSize);
    const int32_t slot = olbNthValid(entries, olbHdrSlots(hdr), ordinal);
    if (slot < 0) return;
    // A name may fill all 32 bytes with no zero, so one is added.
    char name[33];
    memcpy(name, entries[slot].name, 32);
    name[32] = 0;
    // CB_SELECTSTRING takes the first item that begins with the text; in a sorted list a full name
    // comes before longer names that start with it.
    SendMessageA(names, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name));
}

void ogwSelect(HWND grid, int32_t ordinal, bool redraw)
{
    const int32_t old = ogwGetSel(grid);
    if (ordinal < 0 || ordinal >= ogwGetCount(grid)) return;
    ogwSetSel(grid, ordinal);
    // Scrolls first, so the cell rectangles below are those of the new position.
    ogwScrollTo(grid, ordinal);
    if (redraw) {
        ogwInvalidateCell(grid, old);
        ogwInvalidateCell(grid, ordinal);
    }
    ogwShowName(grid, ordinal);
}

HWND ogwCreateNameList(HWND view, const RECT* rect, int id, HFONT font)
{
    // The height of 240 includes the dropped-down list, so the rectangle's bottom isn't used.
    HWND c = CreateWindowExA(0, "COMBOBOX", "",
                             WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT | CBS_AUTOHSCROLL,
                             rect->left, rect->top, rect->right - rect->left, 240, view,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
    if (c && font) SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return c;
}

void ogwFillNames(HWND combo, GmHandle hdr)
{
    if (!combo) return;
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    const int32_t slots = olbHdrSlots(hdr);
    if (slots <= 0) return;
    GmLock<unsigned char> p(hdr);
    const LibEntry* e = reinterpret_cast<const LibEntry*>(p.get() + kOlbHeadSize);
    for (int32_t i = 0; i < slots; ++i) {
        if (!olbEntryIsValid(&e[i])) continue;
        char name[33];
        memcpy(name, e[i].name, 32);
        name[32] = 0;
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    }
}

// The list is sorted by name, so its index isn't an ordinal; the entry is looked up by the chosen
// text. Returns -1 when nothing is chosen.
int32_t ogwNameListChoice(HWND combo, GmHandle hdr)
{
    const LRESULT at = combo ? SendMessageA(combo, CB_GETCURSEL, 0, 0) : CB_ERR;
    if (at < 0) return -1;
    char name[260] = "";
    if (SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(at), 0) >= 256) return -1;
    SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(name));
    return olbFindEntry(hdr, name);
}

uint32_t ogwWindowSize(int32_t cellW, int32_t cellH, int32_t cols, int32_t rows, DWORD style, bool menu,
                       DWORD exStyle)
{
    RECT r = {0, 0, cols * cellW, rows * cellH};
    AdjustWindowRectEx(&r, style, menu ? TRUE : FALSE, exStyle);
    // AdjustWindowRectEx doesn't count scroll bars, so the bar's width is added. 4 x 3 cells of 50
    // x 40 with no border and a 17-pixel bar give 217 x 120, packed as 0x007800D9.
    const int32_t w = r.right - r.left + GetSystemMetrics(SM_CXVSCROLL);
    const int32_t h = r.bottom - r.top;
    return static_cast<uint32_t>(w & 0xFFFF) | static_cast<uint32_t>(h & 0xFFFF) << 16;
}
