// Scanning through a seam: the real scanner is the system's TWAIN source
// manager (graphics/imgtwain.*); tests put a fake in its place.
#include "graphics/imglayer.h"
#include "graphics/imgtwain.h"
#include "graphics/bmpmake.h"
#include "foundation/msg.h"
#include <cstring>

namespace {
const ImgScanner kReal = {twnAvailable, twnSelectSource, twnAcquire};
ImgScanner g_scanner = kReal;

// True means that scanning cannot go on and the user has been told, so callers just return.
bool noSource(HWND window)
{
    if (g_scanner.available(window)) return false;
    msgMessage(window, "No scan (Twain) source installed.", MB_ICONINFORMATION);
    return true;
}
}  // namespace

// The record is copied, so the caller's need not outlive the call; null brings the real scanner
// back.
void imgSetScanner(const ImgScanner* scanner) { g_scanner = scanner ? *scanner : kReal; }

int imgScanAvailable(HWND window) { return g_scanner.available(window); }

int imgScanSelectSource(HWND window)
{
    if (noSource(window)) return 0;
    int rc = g_scanner.selectSource(window);
    // Cancelling is the user's own choice and gets no message, though it returns 0 like a failure.
    if (rc != kImgOk && rc != kImgCancelled) imgShowLdError(window, rc, "Scanner setup error", "");
    return rc == kImgOk ? 1 : 0;
}

GmHandle imgScanAcquire(HWND window, int16_t sizeMode)
{
    if (!window || noSource(window)) return nullptr;
    ImgBitmapDesc desc;
    // Zeroed first, so that imgDescFree below meets defined fields even when the scanner stopped
    // before filling any.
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
        // The descriptor is released here only when the conversion failed; after a success the DIB
        // is the one thing left to free.
        imgDescFree(&desc);
        return nullptr;
    }
    GmHandle obj = bmpNewFromDibH(dib, PagePoint{0, 0}, sizeMode);
    gmFree(dib);
    return obj;
}
