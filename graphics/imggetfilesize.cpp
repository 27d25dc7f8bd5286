// Pixel sizes of picture files and of pictures held in memory, and the
// image object's picture as a DIB.
#include "graphics/imglayer.h"
#include "graphics/imgobj.h"

// Answers pixel sizes by decoding the whole picture into a descriptor, which is freed again
// whether or not the load succeeded. The file form reports a failure to the user, the memory form
// stays silent, and both leave the sizes at 0 then.
int imgGetFileSize(HWND owner, const char* path, int32_t* width, int32_t* height)
{
    *width = *height = 0;
    ImgBitmapDesc desc;
    int rc = imgLoadFile(path, &desc);
    if (rc != kImgOk) {
        imgDescFree(&desc);
        imgShowLdError(owner, rc, "Image File Error", path);
        return 0;
    }
    *width = desc.width;
    *height = desc.height;
    imgDescFree(&desc);
    return 1;
}

int imgGetMemorySize(const void* bytes, uint32_t count, int32_t* width, int32_t* height)
{
    *width = *height = 0;
    ImgBitmapDesc desc;
    int rc = imgLoadMemory(bytes, count, &desc);
    if (rc == kImgOk) {
        *width = desc.width;
        *height = desc.height;
    }
    imgDescFree(&desc);
    return rc == kImgOk ? 1 : 0;
}

// The record stays locked throughout, since the decoder reads straight from its bytes. The DIB
// answered is the caller's.
GmHandle imgMemoryToDib(GmHandle imageObj)
{
    GmLock<ObjRec> r(imageObj);
    uint32_t n = 0;
    const unsigned char* p = r ? imgObjBytes(r.get(), &n) : nullptr;
    if (!p) return nullptr;
    ImgBitmapDesc desc;
    if (imgLoadMemory(p, n, &desc) != kImgOk) {
        imgDescFree(&desc);
        return nullptr;
    }
    return imgDescToDibConsume(&desc);
}
