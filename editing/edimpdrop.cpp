// Files dropped on the page view, and pictures from the scanner.
#include <cstring>
#include "editing/eddraw.h"
#include "editing/edimpint.h"
#include "editing/edimport.h"
#include "editing/selcur.h"
#include "editing/udstep.h"
#include "foundation/flfile.h"
#include "foundation/map.h"
#include "graphics/imgfile.h"
#include "graphics/imglayer.h"
#include "model/envsetup.h"
#include "model/frmpath.h"
#include "model/obdraw.h"
#include "model/obgeo.h"
#include "model/pg.h"
#include "workspace/wsmode.h"
#include "workspace/wsobj.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
const int32_t kOneInch = 1440;

// The frame a linked picture is fitted in: the window, narrowed to the
// page's inner rectangle where that is narrower, but never under an inch.
PageRect linkFrame(HWND ws)
{
    PageRect r, inner;
    wndGetClientPage(ws, &r);
    pgGetInnerRect(wsGetCurPage(ws), &inner);
    const int32_t iw = inner.right - inner.left, ih = inner.bottom - inner.top;
    if (iw < r.right - r.left) r.right = r.left + (iw > kOneInch ? iw : kOneInch);
    if (ih < r.bottom - r.top) r.bottom = r.top + (ih > kOneInch ? ih : kOneInch);
    return r;
}

// The name to store: relative to the form's folder when the file lies in
// that folder or below it, else the full path.
void storedName(HWND ws, const char* path, char* out)
{
    strncpy(out, path, kFlPathMax - 1);
    out[kFlPathMax - 1] = 0;
    char rel[kFlPathMax];
    memcpy(rel, out, kFlPathMax);
    if (frmRelPathIn(ws, rel) && strncmp(rel, "..", 2) != 0) memcpy(out, rel, kFlPathMax);
}
}  // namespace

GmHandle impLinkDroppedFile(HWND ws, const char* path, int16_t mapping, PagePoint point)
{
    if (!path || !path[0] || strlen(path) >= kFlPathMax) return nullptr;
    const PageRect frame = linkFrame(ws);
    wsEndMode(ws, 0);
    char name[kFlPathMax];
    storedName(ws, path, name);
    GmHandle obj = imgNewFileObjFit(ws, &frame, name, mapping);
    if (obj) {
        const PageRect at = {point.x, point.y, point.x, point.y};
        obMoveTo(obj, &at);
        wsAppendObj(ws, obj);
        obInvalidateEx(ws, obj, true);
        selSetCurrent(ws, wsGetLastObj(ws));
        wsSetModified(ws);
    }
    SendMessageA(ws, WM_COMMAND, kImpCmdSelectTool, 0);
    if (obj) udRecord(ws, obj, nullptr, kUdImport, 0);
    return obj;
}

GmHandle impDropFile(HWND ws, const ImpDrop* drop)
{
    if (!drop || !drop->path || !drop->path[0]) return nullptr;
    // Every name reaches the readers through buffers of kFlPathMax bytes:
    // a longer one is refused here so that none of them is overrun.
    if (strlen(drop->path) >= kImgMaxPath) {
        imgShowLdError(ws, kImgBadName, "Import Error", drop->path);
        return nullptr;
    }
    const int16_t mapping = impPageMapping(ws);
    if (envGetImageFrameDrop() || imgIsDwgFile(drop->path))
        return impLinkDroppedFile(ws, drop->path, mapping, drop->at);
    return impAddFileToPage(ws, drop->path, kImpByContent, mapping, &drop->at);
}

GmHandle impScanNow(HWND ws)
{
    GmHandle obj = imgScanAcquire(ws, impPageMapping(ws));
    if (!obj) return nullptr;
    wsEndMode(ws, 0);
    impPlace(ws, obj, nullptr);
    edAddNewObj(ws, obj, 0);
    return obj;
}
