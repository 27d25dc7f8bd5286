// Objects drawn into Windows metafiles and enhanced metafiles.
#include "editing/pictconv.h"
#include "editing/pictint.h"
#include "foundation/map.h"
#include "graphics/wmfobj.h"
#include "model/obdraw.h"
#include "model/obgeo.h"
#include "model/obj.h"
#include "model/objtree.h"

namespace {
// HIMETRIC units (0.01 mm) of a length in page units (1440 an inch).
LONG himetric(int32_t page) { return MulDiv(page, 2540, 1440); }
}  // namespace

GmHandle objToMetafilePict(GmHandle obj)
{
    if (!obj) return nullptr;
    if (obGetType(obj) == kObtMetaPict) return wmfPictFromObj(obj);
    GmHandle block = gmReAlloc(nullptr, sizeof(METAFILEPICT));
    if (!block) return nullptr;
    PictKeepMapping keep;
    dcSetScrollOrg(0, 0);
    dcSetZoom(nullptr, 100);
    PageRect frame;
    obGetExtents(obj, &frame);
    const int32_t w = frame.right - frame.left, h = frame.bottom - frame.top;
    HDC dc = w > 0 && h > 0 && w <= 32767 && h <= 32767 ? CreateMetaFileA(nullptr) : nullptr;
    if (!dc) {
        gmFree(block);
        return nullptr;
    }
    // The player maps the window onto the picture's extents.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, w, h, nullptr);
    const int32_t before = dcIsMetafileOutput();
    dcSetMetafileOutput(1);
    pictDrawAtOrigin(dc, obj, frame);
    dcSetMetafileOutput(before);
    HMETAFILE mf = CloseMetaFile(dc);
    if (!mf) {
        gmFree(block);
        return nullptr;
    }
    GmLock<METAFILEPICT> p(block);
    p->mm = MM_ANISOTROPIC;
    p->xExt = himetric(w);
    p->yExt = himetric(h);
    p->hMF = mf;
    return block;
}

HENHMETAFILE objToEnhMetafile(GmHandle obj)
{
    if (!obj) return nullptr;
    if (obGetType(obj) == kObtEnhancedMF) return emfFromObj(obj);
    PictKeepMapping keep;
    dcSetScrollOrg(0, 0);
    dcSetZoom(nullptr, 100);
    PageRect frame;
    obGetExtents(obj, &frame);
    // No frame given: the system takes the bounds from the drawing.
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    if (!dc) return nullptr;
    dcPreparePage(dc);
    pictDrawAtOrigin(dc, obj, frame);
    return CloseEnhMetaFile(dc);
}
