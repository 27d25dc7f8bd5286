// A button sized to its picture.
#include "formlogic/btnfit.h"
#include <cstring>
#include <string>
#include "formlogic/btnobj.h"
#include "foundation/flfile.h"
#include "foundation/map.h"
#include "graphics/imglayer.h"
#include "model/frmpath.h"
#include "model/objgeom.h"
#include "model/objtypes.h"

namespace {
// The picture file name as stored, or "" without one.
std::string pictureOf(GmHandle button)
{
    GmHandle name = btnGetPropDup(button, kBtnPictureTag);
    if (!name) return std::string();
    std::string s;
    {
        GmLock<char> p(name);
        const uint32_t n = gmSize(name);
        // The block's size bounds the search, so a name stored without a NUL ends with the block.
        if (p && n > 0) s.assign(p.get(), strnlen(p.get(), n));
    }
    gmFree(name);
    return s;
}
}  // namespace

bool btnFitPicture(HWND ws, GmHandle button)
{
    if (obGetType(button) != kObtButton) return false;
    const std::string name = pictureOf(button);
    if (name.empty()) return false;
    GmHandle resolved = frmResolvePath(ws, name.c_str());
    if (!resolved) return false;
    std::string path;
    {
        GmLock<char> p(resolved);
        if (p) path = p.get();
    }
    gmFree(resolved);
    int32_t w = 0, h = 0;
    if (path.empty() || !flExists(path.c_str()) || !imgGetFileSize(ws, path.c_str(), &w, &h) || w <= 0 || h <= 0) return false;
    PagePoint pts[2] = {{0, 0}, {w, h}};
    // Both corners are converted and then subtracted, so any shift of the origin cancels out and
    // only the size remains.
    dcDevToPagePtsAt100(pts, 2);
    const int32_t pw = pts[1].x - pts[0].x, ph = pts[1].y - pts[0].y;
    PageRect r;
    obGetRect(button, &r);
    // A button that already has the picture's size is left alone and answers false.
    if (pw <= 0 || ph <= 0 || (r.right - r.left == pw && r.bottom - r.top == ph)) return false;
    const int32_t cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    // Right and bottom are the left and top plus the full size, so an odd size loses nothing to
    // the halving: width 101 around centre 200 runs from 150 to 251.
    const PageRect fitted = {cx - pw / 2, cy - ph / 2, cx - pw / 2 + pw, cy - ph / 2 + ph};
    btnSetRect(button, &fitted);
    return true;
}
