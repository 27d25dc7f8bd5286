// Scanning through a seam. The real scanner asks the system's TWAIN source
// manager (twain_32.dll) whether it is there; source selection and
// acquisition through it are not built yet and answer a scanner error.
#include "graphics/imglayer.h"
#include "editing/edbmp.h"
#include "foundation/msg.h"
#include <cstring>

namespace {
int realAvailable(HWND)
{
    HMODULE m = LoadLibraryA("twain_32.dll");
    if (!m) return 0;
    bool entry = GetProcAddress(m, "DSM_Entry") != nullptr;
    FreeLibrary(m);
    return entry ? 1 : 0;
}
int realSelect(HWND) { return kImgGeneralScan; }
int realAcquire(HWND, ImgBitmapDesc*) { return kImgGeneralScan; }

const ImgScanner kReal = {realAvailable, realSelect, realAcquire};
ImgScanner g_scanner = kReal;

bool noSource(HWND window)
{
    if (g_scanner.available(window)) return false;
    msgMessage(window, "No scan (Twain) source installed.", MB_ICONINFORMATION);
    return true;
}
}  // namespace

void imgSetScanner(const ImgScanner* scanner) { g_scanner = scanner ? *scanner : kReal; }

int imgScanAvailable(HWND window) { return g_scanner.available(window); }

int imgScanSelectSource(HWND window)
{
    if (noSource(window)) return 0;
    int rc = g_scanner.selectSource(window);
    if (rc != kImgOk && rc != kImgCancelled) imgShowLdError(window, rc, "Scanner setup error", "");
    return rc == kImgOk ? 1 : 0;
}

GmHandle imgScanAcquire(HWND window, int16_t sizeMode)
{
    if (!window || noSource(window)) return nullptr;
    ImgBitmapDesc desc;
    memset(&desc, 0, sizeof desc);
    desc.size = sizeof desc;
    int rc = g_scanner.acquire(window, &desc);
    if (rc == kImgCancelled) {
        imgDescFree(&desc);
        return nullptr;
    }
    if (rc != kImgOk) {
        imgDescFree(&desc);
        imgShowLdError(window, rc, "Scan Error", "");
        return nullptr;
    }
    GmHandle dib = imgDescToDibConsume(&desc);
    if (!dib) {
        imgDescFree(&desc);
        return nullptr;
    }
    GmHandle obj = bmpNewFromDibH(dib, PagePoint{0, 0}, sizeMode);
    gmFree(dib);
    return obj;
}
