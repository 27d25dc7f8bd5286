// The object library manager: its state, new views, placement, opening and
// creating libraries in a view.
#include "shell/olbmgr.h"
#include <cstring>
#include <vector>
#include "foundation/fldlg.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/msg.h"
#include "shell/ogw.h"
#include "shell/olbviewint.h"
#include "store/olb.h"
#include "store/olbchoose.h"
#include "store/olbmgrdata.h"

namespace {
struct Mgr {
    HWND owner = nullptr;
    // Owned here: a descriptor that new views copy. olbMgrSetLibrary and olbMgrOpenInNewView
    // replace it with a copy of the library they were given or chose, so a later view starts from
    // the latest one.
    GmHandle tmpl = nullptr;
    // In order of creation. A view enters in its WM_CREATE and leaves in its WM_DESTROY.
    std::vector<HWND> views;
    char logName[kFlPathMax] = "";
};
Mgr g_mgr;

// A null except lets any view count, as olbMgrNewLib needs.
HWND otherViewOf(const char* path, HWND except)
{
    HWND v = olbMgrFindView(path);
    return v && v != except ? v : nullptr;
}

void alreadyOpen(HWND owner, HWND other)
{
    msgMessageId(owner, kOlbMsgAlreadyOpen, MB_OK | MB_ICONINFORMATION);
    if (other) SetFocus(olbMgrGridOf(other) ? olbMgrGridOf(other) : other);
}
}  // namespace

// Runs inside CreateWindowExA, before the view's grid exists, so olbMgrGridOf can give null for a
// view already in the list.
void olbViewAdd(HWND view) { g_mgr.views.push_back(view); }
void olbViewRemove(HWND view)
{
    for (size_t i = 0; i < g_mgr.views.size(); ++i)
        if (g_mgr.views[i] == view) {
            g_mgr.views.erase(g_mgr.views.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}
const char* olbMgrLogName() { return g_mgr.logName; }
HWND olbMgrOwner() { return g_mgr.owner; }

// The log name and the template must be in place before olbMgrLoadLog, which builds the log's path
// from the one and its views' descriptors from the other. The result tells whether the template
// was made, not whether the log could be read.
bool olbMgrInit(HWND owner, int16_t kind, GmHandle idBlock, const char* type, const char* filter,
                const char* ext, const char* logName, const char* libPath)
{
    g_mgr.views.clear();
    g_mgr.owner = owner;
    // strncpy fills the rest of the range with zeros, and the last byte stays zero from the static
    // initialisation, so a long name is cut but still terminated.
    strncpy(g_mgr.logName, logName ? logName : "", kFlPathMax - 1);
    olbFreeLib(g_mgr.tmpl);
    g_mgr.tmpl = olbNewLib(owner, kind, idBlock, type, filter, ext, libPath);
    if (g_mgr.tmpl) olbNoIdCheck(g_mgr.tmpl);
    olbMgrLoadLog();
    return g_mgr.tmpl != nullptr;
}

void olbMgrEnd(HWND)
{
    // The log is written from the view list, so this must come before the list is cleared and
    // while the view windows still exist.
    olbMgrSaveLog();
    g_mgr.views.clear();
    olbFreeLib(g_mgr.tmpl);
    g_mgr.tmpl = nullptr;
}

int16_t olbMgrViewCount() { return static_cast<int16_t>(g_mgr.views.size()); }
HWND olbMgrViewAt(int16_t i)
{
    return i >= 0 && static_cast<size_t>(i) < g_mgr.views.size() ? g_mgr.views[static_cast<size_t>(i)] : nullptr;
}

// True means that a template exists. The path can still be empty, so callers that need one test
// its first byte too.
bool olbMgrGetPath(char* out)
{
    out[0] = 0;
    if (!g_mgr.tmpl) return false;
    olbCopyPath(g_mgr.tmpl, out);
    return true;
}

// The copy belongs to the caller. It keeps the template's path only when exactly one view is
// listed. During olbViewBuild the new view has already listed itself, so a count of 1 means it is
// the first; with an older view open the count is 2 and the path is emptied, which keeps one
// library from showing in two views.
GmHandle olbMgrNewDesc()
{
    GmHandle d = g_mgr.tmpl ? olbDupLib(g_mgr.tmpl) : nullptr;
    if (d && g_mgr.views.size() != 1) d = olbSetPath(d, "");
    return d;
}

HWND olbMgrFindView(const char* path)
{
    // An empty path matches nothing, so views without a file are not taken for one another.
    if (!path || !path[0]) return nullptr;
    for (HWND v : g_mgr.views) {
        char opened[kFlPathMax];
        if (ogwGetOpenedPath(olbMgrGridOf(v), opened) && lstrcmpiA(opened, path) == 0) return v;
    }
    return nullptr;
}

// Adjusts the rectangle in place, given the work area and the top left corners of the open views.
// A view whose rectangle cannot be read is left out.
void olbMgrCascade(RECT* r)
{
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    std::vector<POINT> corners;
    for (HWND v : g_mgr.views) {
        RECT w;
        if (!GetWindowRect(v, &w)) continue;
        corners.push_back(POINT{w.left, w.top});
    }
    olbMgrCascadeRect(r, work, corners.data(), static_cast<int>(corners.size()), GetSystemMetrics(SM_CXVSCROLL));
}

HWND olbMgrNewView(HWND owner, const char* title, DWORD style, int x, int y, HFONT font)
{
    // The 200 by 200 size serves the placement alone: just the left and top are passed on, and
    // olbMgrLayout sets the real size.
    RECT r = {x, y, x + 200, y + 200};
    olbMgrCascade(&r);
    return olbMgrBuildView(owner, title, style, r.left, r.top, font);
}

HWND olbMgrBuildView(HWND owner, const char* title, DWORD style, int x, int y, HFONT font)
{
    const OlbMgrGeom g = olbMgrGetGeom();
    OgwSettings s;
    ogwInitSettings(&s, g.cell, g.cols, g.rows);
    RECT r = {x, y, x + 100, y + 100};
    return olbViewBuild(owner, title, style, &r, &s, font, true);
}

// Builds a view from stored settings. Unlike the fresh path of olbViewBuild, it keeps the lib
// handle the caller has put into them.
HWND olbMgrBuildViewFrom(HWND owner, const char* title, DWORD style, const RECT* rect, const OgwSettings* settings,
                         HFONT font)
{
    if (!settings || !rect) return nullptr;
    OgwSettings s = *settings;
    // One value out of range discards all three: settings with 0 columns lose a valid cell width
    // as well.
    if (s.cols < 1 || s.cols > kOgwGridMax || s.rows < 1 || s.rows > kOgwGridMax || s.cellW < kOgwCellMin ||
        s.cellW > kOgwCellMax) {
        const OlbMgrGeom g = olbMgrGetGeom();
        s.cols = g.cols;
        s.rows = g.rows;
        s.cellW = g.cell;
    }
    s.size = kOgwSettingsSize;
    // Cells are square here, so the stored height and inset are derived again from the width.
    s.cellH = s.cellW;
    s.inset = ogwInsetFor(s.cellW);
    // Handles, counts and positions from an earlier run mean nothing now. A selection of -1 is
    // none.
    s.hdr = nullptr;
    s.opened = nullptr;
    s.count = 0;
    s.first = 0;
    s.sel = -1;
    // Makes this geometry the one that later new views inherit.
    olbMgrSetGeom(OlbMgrGeom{s.cellW, s.cols, s.rows});
    return olbViewBuild(owner, title, style, rect, &s, font, false);
}

// Takes over lib: it goes to the grid, or is freed here when attaching fails. The grid's old
// library is detached and freed first, so a failure leaves the grid without one. A null lib just
// empties the grid and returns 0.
int olbMgrSetLibrary(HWND grid, GmHandle lib)
{
    olbFreeLib(ogwDetachLibrary(grid));
    if (!lib) return 0;
    olbFreeLib(g_mgr.tmpl);
    g_mgr.tmpl = olbDupLib(lib);
    // The template gets an empty id block of its own, so later views do not inherit the id of this
    // library.
    if (g_mgr.tmpl) olbSetIdBlock(g_mgr.tmpl, olbNewEmptyId());
    if (!ogwAttachLibrary(grid, lib)) {
        olbFreeLib(lib);
        ogwReload(grid);
        return 0;
    }
    ogwReload(grid);
    return 1;
}

// Returns the view that shows the file, which may be another one that already had it open, or null
// when the descriptor or the file fails.
HWND olbMgrOpenInView(HWND view, const char* path)
{
    if (HWND other = otherViewOf(path, view)) {
        alreadyOpen(view, other);
        return other;
    }
    HWND grid = olbMgrGridOf(view);
    // The new descriptor is copied from the grid's library, or from the template when the grid has
    // none. olbAttachFile gets the address of the handle, so lib must be read again after the
    // call.
    GmHandle lib = olbDupLib(ogwGetLib(grid) ? ogwGetLib(grid) : g_mgr.tmpl);
    if (!lib) return nullptr;
    if (!olbAttachFile(view, &lib, path)) {
        olbFreeLib(lib);
        return nullptr;
    }
    olbMgrSetLibrary(grid, lib);
    return view;
}

namespace {
// Asks for a library until the choice is not shown in another view; the
// attached descriptor, or none.
GmHandle chooseLib(HWND grid, const char* caption, char* path)
{
    HWND view = GetParent(grid);
    GmHandle base = ogwGetLib(grid) ? ogwGetLib(grid) : g_mgr.tmpl;
    ogwGetOpenedPath(grid, path);
    for (;;) {
        if (!olbChooseOpenFile(view, caption, base, path) || !path[0]) return nullptr;
        // The view's own file passes this test, so it may be chosen again. A file open elsewhere
        // brings the dialog back, while a failure to attach ends the whole choice.
        if (HWND other = otherViewOf(path, view)) {
            alreadyOpen(view, other);
            continue;
        }
        GmHandle lib = olbDupLib(base);
        if (lib && olbAttachFile(view, &lib, path)) return lib;
        olbFreeLib(lib);
        return nullptr;
    }
}
}  // namespace

bool olbMgrOpenLib(HWND grid, const char* caption)
{
    char path[kFlPathMax];
    GmHandle lib = chooseLib(grid, caption, path);
    if (!lib) return false;
    return olbMgrSetLibrary(grid, lib) != 0;
}

bool olbMgrNewLib(HWND grid, const char* caption)
{
    HWND view = GetParent(grid);
    GmHandle base = ogwGetLib(grid) ? ogwGetLib(grid) : g_mgr.tmpl;
    if (!base) return false;
    char filter[72] = "", ext[8] = "";
    {
        GmLock<OlbLibRec> r(base);
        memcpy(filter, r->filter, sizeof r->filter);
        // The buffers are larger than the text they take. Zeros at 64 and 65 give the filter the
        // double NUL that ends a filter list even when the field is full, and ext is cut at 4
        // characters.
        filter[64] = filter[65] = 0;
        memcpy(ext, r->ext, sizeof r->ext);
        ext[4] = 0;
    }
    char path[kFlPathMax] = "";
    char opened[kFlPathMax];
    if (ogwGetOpenedPath(grid, opened)) {
        strcpy(path, opened);
        // The dialog starts in the folder of the file now open.
        flDirOf(path);
    }
    for (;;) {
        if (!flSaveDialogInDir(view, caption, path, ext, filter) || !path[0]) return false;
        // With null as the exception the view's own file is refused too, since creating a library
        // there would overwrite one that is open.
        if (HWND other = otherViewOf(path, nullptr)) {
            alreadyOpen(view, other);
            continue;
        }
        // Declining to overwrite leads back to the dialog rather than ending the command.
        if (!flConfirmOverwrite(view, path)) continue;
        break;
    }
    GmHandle lib = olbDupLib(base);
    if (!lib) return false;
    // The copy still carries the base library's id block, so it gets an empty one before the file
    // is created from it.
    olbSetIdBlock(lib, olbNewEmptyId());
    if (!olbCreateFile(view, lib, path)) {
        olbFreeLib(lib);
        return false;
    }
    lib = olbSetPath(lib, path);
    return olbMgrSetLibrary(grid, lib) != 0;
}

HWND olbMgrOpenInNewView(HWND grid, const char* caption)
{
    char path[kFlPathMax];
    GmHandle lib = chooseLib(grid, caption, path);
    if (!lib) return nullptr;
    // The chosen descriptor serves just to become the template. The new view makes its own, so
    // this one is freed.
    olbFreeLib(g_mgr.tmpl);
    g_mgr.tmpl = olbDupLib(lib);
    olbFreeLib(lib);
    HWND view = GetParent(grid);
    RECT w;
    GetWindowRect(view, &w);
    const HWND owner = GetWindow(view, GW_OWNER);
    // Offset 0 is kViewFont in shell/olbview.cpp; the two must change together.
    HFONT font = reinterpret_cast<HFONT>(GetWindowLongPtrA(view, 0));
    // A new view alone takes the template's path only when it is the only
    // view; here it opens the chosen library itself.
    HWND made = olbMgrNewView(owner, "Library", static_cast<DWORD>(GetWindowLongA(view, GWL_STYLE)), w.left, w.top, font);
    char shown[kFlPathMax];
    if (made && !ogwGetOpenedPath(olbMgrGridOf(made), shown)) olbMgrOpenInView(made, path);
    return made;
}

void olbMgrProtectView(HWND view) { ogwSetProtect(olbMgrGridOf(view), true); }

DWORD olbMgrViewStyle() { return WS_POPUPWINDOW | WS_CAPTION | WS_CLIPSIBLINGS | WS_CLIPCHILDREN; }
