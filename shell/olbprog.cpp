/*
 * Connects the library manager to the configuration and opens its views for two kinds of program.
 * The design side reads its geometry and library path from the configuration and stores them at
 * the end, while the runtime side uses a fixed library name and stores no settings. An open
 * function must run before the view functions, because they rely on the manager's template and
 * geometry. The matching close function must run while the views still exist, since the log is
 * written from them.
 */
#include "shell/olbprog.h"
#include <cstring>
#include "foundation/appenv.h"
#include "foundation/cfg.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/mwrec.h"
#include "shell/ogw.h"
#include "shell/olbmgr.h"
#include "store/olb.h"
#include "store/olbmgrdata.h"

// The written NUL and the literal's own one together form the double NUL that ends a filter list.
const char kOlbObjFilter[] = "Quillvane Object Lib (*.olb)\0*.olb\0";

namespace {
HFONT viewFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

void keepInWorkArea(RECT* r)
{
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // Right and bottom are corrected first, so the top left corner wins when the window is too
    // large. In a work area of 0..800, a window at 200..1100 moves to -100..800 and then to
    // 0..900.
    if (r->right > work.right) OffsetRect(r, work.right - r->right, 0);
    if (r->bottom > work.bottom) OffsetRect(r, 0, work.bottom - r->bottom);
    if (r->left < work.left) OffsetRect(r, work.left - r->left, 0);
    if (r->top < work.top) OffsetRect(r, 0, work.top - r->top);
}
}  // namespace

int olbOpenManager(HWND frame)
{
    char text[kCfgMaxText] = "";
    // The geometry must be read before olbMgrInit, which already opens the views of the log.
    if (cfgGetStr("ObjLibManager", text) > 0) olbMgrParseSettings(text);
    char lib[kCfgMaxText] = "";
    cfgGetStr("ObjLib", lib);
    return olbMgrInit(frame, kOlbKind, nullptr, "OLB", kOlbObjFilter, "olb", "~qzolb.log", lib) ? 1 : 0;
}

void olbCloseManager(HWND frame)
{
    char text[kFlPathMax] = "";
    // The path is read before olbMgrEnd frees the template that holds it.
    if (olbMgrGetPath(text)) cfgSetStr("ObjLib", text);
    olbMgrFormatSettings(text);
    cfgSetStr("ObjLibManager", text);
    olbMgrEnd(frame);
}

int olbOpenRuntimeManager(HWND frame)
{
    char dir[kFlPathMax], path[kFlPathMax] = "shape2.olb";
    if (appGetExeDir(dir)) flJoinPath(path, dir, "shape2.olb");
    return olbMgrInit(frame, kOlbKind, nullptr, "OLB", kOlbObjFilter, "olb", "~kzolb.log", path) ? 1 : 0;
}

void olbCloseRuntimeManager(HWND frame) { olbMgrEnd(frame); }

HWND olbOpenDesignView(HWND frame)
{
    const DWORD style = olbMgrViewStyle();
    const SIZE size = olbMgrViewSize(style, viewFont());
    RECT area;
    HWND client = mwGetMDIClient(frame);
    GetWindowRect(client ? client : frame, &area);
    RECT r = {area.left, area.bottom - size.cy, area.left + size.cx, area.bottom};
    keepInWorkArea(&r);
    return olbMgrNewView(frame, "Library", style, r.left, r.top, viewFont());
}

HWND olbOpenRuntimeView(HWND frame)
{
    char path[kFlPathMax];
    // An empty path would match no view, so a new one is opened then.
    if (olbMgrGetPath(path) && path[0]) {
        if (HWND open = olbMgrFindView(path)) {
            SetFocus(open);
            return open;
        }
    }
    RECT fr;
    GetWindowRect(frame, &fr);
    HWND view = olbMgrNewView(frame, "Library", olbMgrViewStyle(), fr.left, fr.top + 120, viewFont());
    if (view) olbMgrProtectView(view);
    return view;
}
