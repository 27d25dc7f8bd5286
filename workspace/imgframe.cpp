// The image frame's file choice.
#include "workspace/imgframe.h"
#include "graphics/imglinkdlg.h"
#include "workspace/wspage.h"
#include "graphics/imgfile.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/img.h"
#include "foundation/map.h"
#include "foundation/msg.h"
#include "model/frmpath.h"
#include "model/obdraw.h"
#include <cstring>

namespace {
// The window's client area in page units.
PageRect clientPageRect(HWND window)
{
    // An empty rectangle is the answer when there is no window, no client area or no context.
    PageRect out = {0, 0, 0, 0};
    RECT rc;
    if (!window || !GetClientRect(window, &rc)) return out;
    HDC dc = dcGetPage(window);
    if (!dc) return out;
    POINT pts[2] = {{rc.left, rc.top}, {rc.right, rc.bottom}};
    // Both corners are converted while the context still carries the page mapping, so this has to
    // come before ReleaseDC.
    DPtoLP(dc, pts, 2);
    ReleaseDC(window, dc);
    out.left = pts[0].x;
    out.top = pts[0].y;
    out.right = pts[1].x;
    out.bottom = pts[1].y;
    return out;
}
} // namespace

int imgFramePrepare(HWND window, GmHandle obj, char* name)
{
    // Cleared first, so that without an object the caller gets an empty string and the dialog
    // starts with no name.
    name[0] = 0;
    int relative = 1;
    if (obj) {
        imgGetFileName(obj, name);
        if (name[0] && flIsAbsolutePath(name)) relative = 0;
    }
    if (name[0] && relative) frmResolvePathIn(window, name);
    return relative;
}

int imgFrameApply(HWND window, GmHandle* obj, const char* name, int16_t sizeMode)
{
    if (!obj || !name || !name[0]) return 0;
    if (!*obj) {
        PageRect area = clientPageRect(window);
        *obj = imgNewFileObjFit(window, &area, name, sizeMode);
        return *obj ? 1 : 0;
    }
    char old[kFlPathMax];
    imgGetFileName(*obj, old);
    // The comparison ignores case, as Windows file names do: PIC.BMP over pic.bmp counts as no
    // change and gives 0.
    if (_stricmp(old, name) == 0) return 0;
    // Asked for while the object still holds the old name, because imgSetFileName replaces the
    // file the mode belongs to.
    int16_t mode = static_cast<int16_t>(imgGetFileSizeMode(window, *obj));
    // The returned handle takes the place of the old one; on failure *obj stays as it was passed
    // in.
    GmHandle moved = imgSetFileName(*obj, name);
    if (!moved) return 0;
    *obj = moved;
    // Invalidated before the refit for the area covered until now, and again after it for the new
    // area.
    obInvalidate(window, *obj);
    imgFitToFile(window, *obj, mode ? mode : sizeMode);
    obInvalidate(window, *obj);
    return 1;
}

int imgFrameSetFile(HWND window, GmHandle* obj, const char* startFolder, int16_t sizeMode)
{
    // The hint does not stop the operation: whatever the answer, the dialog follows.
    if (!wsHasFileName(window)) {
        const char* ask = "To use relative expression for the image file name, you must name the file. Want help?";
        if (msgMessage(window, ask, MB_ICONQUESTION | MB_YESNO) == IDYES) hlpShowKeyword(window, "Image Frame Object");
    }
    char name[kFlPathMax];
    int relative = imgFramePrepare(window, obj ? *obj : nullptr, name);
    if (!imgFileLinkDlgEx(window, nullptr, name, startFolder, nullptr, nullptr, relative)) return 0;
    return imgFrameApply(window, obj, name, sizeMode);
}
