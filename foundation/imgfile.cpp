// Thin version: BMP files only through the BMP reader, other kinds reported as unreadable, until the imaging layer lands.
#include "foundation/img.h"
#include "foundation/bmp.h"
#include "foundation/dib.h"
#include "foundation/fldlg.h"
#include "foundation/msg.h"
#include <cstring>
#include <string>

namespace {

bool hasExtension(const char* path, const char* ext)
{
    const char* dot = path ? strrchr(path, '.') : nullptr;
    if (!dot || strchr(dot, '\\') || strchr(dot, '/')) return false;
    return lstrcmpiA(dot + 1, ext) == 0;
}

void report(HWND window, const char* firstLine, const char* path)
{
    std::string text = std::string(firstLine) + "\n" + (path ? path : "");
    msgMessage(window, text.c_str(), MB_ICONEXCLAMATION);
}

// The DIB of a BMP file, none when the file is not one this reader knows.
GmHandle readBmp(const char* path)
{
    if (!path || !hasExtension(path, "bmp")) return nullptr;
    if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) return nullptr;
    return bmpReadFile(path, 0);
}

bool dibSize(GmHandle dib, int32_t* width, int32_t* height)
{
    if (dibTotalSizeOf(dib) <= 0) return false;
    GmLock<unsigned char> p(dib);
    uint32_t headerSize;
    memcpy(&headerSize, p.get(), 4);
    if (headerSize == kDibCoreHeaderSize) {
        BITMAPCOREHEADER h;
        memcpy(&h, p.get(), sizeof h);
        *width = h.bcWidth;
        *height = h.bcHeight;
    } else {
        BITMAPINFOHEADER h;
        memcpy(&h, p.get(), sizeof h);
        *width = h.biWidth;
        *height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    }
    return *width > 0 && *height > 0;
}

} // namespace

int imgGetFileSize(HWND window, const char* path, int32_t* width, int32_t* height)
{
    int32_t w = 0, h = 0;
    GmHandle dib = readBmp(path);
    bool ok = dib && dibSize(dib, &w, &h);
    gmFree(dib);
    if (!ok) {
        w = h = 0;
        report(window, "Image File Error", path);
    }
    if (width) *width = w;
    if (height) *height = h;
    return ok ? 1 : 0;
}

int imgPaintFileEx(HDC dc, const char* path, const PageRect* rect, DWORD rop, int, int, int, COLORREF, bool reportIt)
{
    GmHandle dib = readBmp(path);
    int drawn = dib ? dibDrawBlockInRect(dc, dib, *rect, rop) : 0;
    gmFree(dib);
    if (!drawn && reportIt) report(nullptr, "Import Image File Error", path);
    return drawn ? 1 : 0;
}

int imgPaintFile(HDC dc, const char* path, const PageRect* rect, DWORD rop, int fit, int align, int transparent,
                 COLORREF transparentColour)
{
    return imgPaintFileEx(dc, path, rect, rop, fit, align, transparent, transparentColour, true);
}

bool imgIsDwgFile(const char* path) { return hasExtension(path, "dwg"); }

int imgDrawDwgFile(HWND, HDC, GmHandle, const char*, const PageRect*) { return 0; }

int imgFileLinkDlg(HWND workspace, const char* caption, char* name, const char*, int)
{
    return flOpenDialog(workspace, caption, name, nullptr, nullptr) ? 1 : 0;
}
