// Saving DIBs as picture files: the export type chooses the format code and
// the quality; the last choice is kept for the program's life.
#include "graphics/imglayer.h"
#include "graphics/jpgopt.h"
#include "graphics/jpgsave.h"

namespace {
int16_t g_lastFormat = 0;
int16_t g_lastQuality = 1;
}  // namespace

// Scales 0..100 to 0..255 and cuts the fraction: 50 gives 127, 100 gives 255.
int32_t imgQualityFactor(int16_t percent) { return percent * 255 / 100; }

void imgGetLastFormat(int16_t* format, int16_t* quality)
{
    if (format) *format = g_lastFormat;
    if (quality) *quality = g_lastQuality;
}

void imgResetLastFormat()
{
    g_lastFormat = 0;
    g_lastQuality = 1;
}

// Returns 0 only when the JPEG options are cancelled; the kept choice and the outputs are then
// untouched. An unlisted export type reuses the last format, and only the JPEG case changes the
// quality.
int imgSaveFormat(HWND owner, int16_t exportType, int16_t* format, int16_t* quality)
{
    switch (exportType) {
    case kImgExportBmp: g_lastFormat = kImgFmtBmp; break;
    case kImgExportPcx: g_lastFormat = kImgFmtPcx; break;
    case kImgExportTif: g_lastFormat = kImgFmtTif; break;
    case kImgExportJpg: {
        int16_t f = kImgFmtJpeg444, q = 50;
        if (!jpgOptionsDlg(owner, &f, &q)) return 0;
        g_lastFormat = f;
        g_lastQuality = q;
        break;
    }
    default: break;
    }
    if (format) *format = g_lastFormat;
    if (quality) *quality = g_lastQuality;
    return 1;
}

// Returns 1 when saved, 0 on failure and kImgCancelled when the options dialog was left. The work
// is done on a duplicate, so the caller keeps its own block.
int imgSaveDibFile(HWND owner, GmHandle dib, const char* path, int16_t exportType)
{
    if (!dib) return 0;
    // The descriptor borrows the caller's block for the call only.
    GmHandle copy = gmDup(dib);
    if (!copy) return 0;
    ImgBitmapDesc desc;
    // Until this conversion succeeds the duplicate is freed directly; afterwards it goes with the
    // descriptor through imgDescFree.
    if (imgDibToDesc(&desc, copy) != kImgOk) {
        gmFree(copy);
        return 0;
    }
    int16_t format = 0, quality = 1;
    if (!imgSaveFormat(owner, exportType, &format, &quality)) {
        imgDescFree(&desc);
        return kImgCancelled;
    }
    int rc = imgSaveFile(path, &desc, format, imgQualityFactor(quality));
    imgDescFree(&desc);
    return rc == kImgOk ? 1 : 0;
}

int imgSaveJpegDlg(HWND owner, GmHandle dib, char* fileName)
{
    if (!dib) return 0;
    GmHandle copy = gmDup(dib);
    if (!copy) return 0;
    ImgBitmapDesc desc;
    if (imgDibToDesc(&desc, copy) != kImgOk) {
        gmFree(copy);
        return 0;
    }
    // The dialog's result is passed on unchanged, unlike in imgSaveDibFile, which maps it to 1 or
    // 0.
    int rc = jpgSaveDlg(owner, &desc, fileName);
    imgDescFree(&desc);
    return rc;
}
