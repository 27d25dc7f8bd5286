// Painting a picture file by reference: "path" or "path\nentry". Metafiles
// and library entries become temporary objects fitted into the rectangle;
// every other file goes through the imaging layer.
#include "graphics/imglayer.h"
#include "graphics/wmfobj.h"
#include "foundation/flfile.h"
#include "model/obdraw.h"
#include "model/objtree.h"
#include "model/obxform.h"
#include <cstring>

namespace {
ImgLibHooks g_lib = {nullptr, nullptr};

// The extension of the path without its dot; empty when there is none.
const char* extOfPath(const char* path)
{
    const char* dot = strrchr(path, '.');
    const char* slash = strrchr(path, '\\');
    if (!dot || (slash && slash > dot)) return "";
    return dot + 1;
}

GmHandle loadAsObject(const char* path, const char* entry)
{
    const char* ext = extOfPath(path);
    if (_stricmp(ext, "wmf") == 0) return wmfLoadQuiet(path);
    if (_stricmp(ext, "emf") == 0) return emfLoadQuiet(path);
    if (g_lib.isLibExt && g_lib.readEntry && g_lib.isLibExt(ext) && entry && entry[0] && flExists(path))
        return g_lib.readEntry(path, entry);
    return nullptr;
}
}  // namespace

void imgSetLibHooks(const ImgLibHooks* hooks) { g_lib = hooks ? *hooks : ImgLibHooks{nullptr, nullptr}; }

int imgPaintFile(HDC dc, const char* ref, const PageRect* rect, DWORD rop, uint16_t fit,
                 int16_t align, bool transparent, COLORREF colour)
{
    return imgPaintFileEx(dc, ref, rect, rop, fit, align, transparent, colour, true);
}

int imgPaintFileEx(HDC dc, const char* ref, const PageRect* rect, DWORD rop, uint16_t fit,
                   int16_t align, bool transparent, COLORREF colour, bool report)
{
    if (!ref || !rect) return 0;
    // The entry after a line feed is no part of the file's name or extension.
    char path[kImgMaxPath + 1];
    const char* entry = imgSplitRef(ref, path, sizeof path);
    if (strlen(ref) - (entry ? strlen(entry) + 1 : 0) >= kImgMaxPath) {
        if (report && imgFirstFailureOf(ref)) imgShowLdError(obGetDrawWnd(), kImgBadName, "Import Image File Error", ref);
        return 0;
    }
    GmHandle obj = loadAsObject(path, entry);
    if (obj) {
        PageRect own;
        obGetRect(obj, &own);
        rcFitInto(&own, rect, fit, align);
        obFitToRect(obj, &own);
        if (dc) obDraw(dc, obj);
        obFreeTree(obj);
        imgForgetFailure(path);
        return 1;
    }
    ImgBitmapDesc desc;
    int rc = imgLoadFile(path, &desc);
    if (rc == kImgOk) {
        if (imgPaintDescEx(dc, &desc, rect, rop, fit, align, transparent, colour, true)) {
            imgForgetFailure(path);
            return 1;
        }
        rc = 1;
    }
    imgDescFree(&desc);
    // Reported once per file, not at every paint of the page.
    if (report && imgFirstFailureOf(path))
        imgShowLdError(obGetDrawWnd(), rc, "Import Image File Error", path);
    return 0;
}
