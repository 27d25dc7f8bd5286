// Loading picture files into DIBs and bitmap objects.
#include "graphics/imglayer.h"
#include "graphics/bmpobj.h"
#include "graphics/bmpmake.h"

// Decodes a picture file to a DIB the caller frees, and builds bitmap objects from it.
GmHandle imgLoadFileDib(HWND owner, const char* path)
{
    ImgBitmapDesc desc;
    int rc = imgLoadFile(path, &desc);
    if (rc != kImgOk) {
        imgDescFree(&desc);
        imgShowLdError(owner, rc, "Import Error", path);
        return nullptr;
    }
    GmHandle dib = imgDescToDibConsume(&desc);
    // A failed consume leaves the descriptor its block, so it is freed here.
    if (!dib) imgDescFree(&desc);
    return dib;
}

GmHandle imgImportFile(HWND owner, const char* path, int16_t sizeMode, bool setTransparent,
                       COLORREF transparent)
{
    GmHandle dib = imgLoadFileDib(owner, path);
    if (!dib) return nullptr;
    GmHandle obj = bmpNewFromDibH(dib, PagePoint{0, 0}, sizeMode);
    // The DIB is still ours after the object is made, so it goes in either case.
    gmFree(dib);
    if (obj && setTransparent) bmpSetTransparent(obj, transparent, true);
    return obj;
}
