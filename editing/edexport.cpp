// General Export and Export to JPEG: one object or one page written as a
// picture file.
#include "editing/edexport.h"
#include <cstring>
#include "editing/pictconv.h"
#include "foundation/fldlg.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/msg.h"
#include "graphics/imglayer.h"
#include "graphics/xptpath.h"
#include "model/pg.h"
#include "model/pgs.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
const char kFilter[] = "Bitmap (*.bmp)|*.bmp|JPG (*.jpg)|*.jpg|PCX (*.pcx)|*.pcx|TIFF (*.tif)|*.tif|";
const int kTitleId = 743;

// Whether the file may be written. A read-only file is refused with its
// own box even when the question is skipped, so that the library is never
// asked to write over it.
bool mayWrite(HWND owner, const char* path, bool ask)
{
    if (!flExists(path)) return true;
    if (ask || flIsReadOnly(path)) return flConfirmOverwrite(owner, path);
    return true;
}

// Whether the file-name part of the path has an extension.
bool hasExt(const char* path)
{
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/' || *p == ':') name = p + 1;
    return strchr(name, '.') != nullptr;
}

// Whether page n is in memory now, so that an export leaves it there.
bool isLoaded(HWND ws, int16_t n)
{
    GmHandle form = wsGetForm(ws);
    return form && n >= 0 && pgdGetPage(frmGetPgd(form), n) != nullptr;
}

class WaitCursor {
public:
    explicit WaitCursor(HWND ws) : ws_(ws) { wsBeginWait(ws_); }
    ~WaitCursor() { wsEndWait(ws_); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
private:
    HWND ws_;
};
}  // namespace

int xptAskFile(HWND owner, char* path, int16_t* format)
{
    if (!path || !format) return 0;
    char filter[sizeof kFilter];
    memcpy(filter, kFilter, sizeof kFilter);
    flFilterFromBars(filter);
    char title[256];
    if (!msgLoadString(owner, kTitleId, title)) strcpy(title, "Get Export File Name");
    char name[kFlPathMax] = "";
    FlDialogSetup s;
    flBuildSaveDialog(&s, owner, title, name, nullptr, filter);
    // No folder of our own and no overwrite prompt: the writers ask.
    s.ofn.lpstrInitialDir = nullptr;
    s.ofn.lpstrDefExt = nullptr;
    s.ofn.lpstrCustomFilter = nullptr;
    s.ofn.nMaxCustFilter = 0;
    s.ofn.nFilterIndex = *format >= kXptBmp && *format <= kXptTif ? static_cast<DWORD>(*format) : 0;
    s.ofn.Flags = OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    FlDialogRunFn run = flSetDialogRunner(nullptr);
    flSetDialogRunner(run);
    if (!run(true, &s.ofn) || !name[0]) return 0;
    // The format follows the filter entry, never the typed extension.
    const DWORD index = s.ofn.nFilterIndex;
    *format = index >= kXptBmp && index <= kXptTif ? static_cast<int16_t>(index) : static_cast<int16_t>(kXptBmp);
    // Only the name's own part counts: a dot in a folder name is no extension.
    const char* ext = xptExtOfFormat(*format);
    if (!hasExt(name) && strlen(name) + 1 + strlen(ext) < sizeof name) {
        strcat(name, ".");
        strcat(name, ext);
    }
    strcpy(path, name);
    return 1;
}

int xptSaveObj(HWND ws, GmHandle obj, const char* path, int16_t format, bool report)
{
    if (!obj || !path || !path[0]) return 0;
    if (!mayWrite(ws, path, true)) return 0;
    GmHandle dib = objToDibPlain(ws, obj);
    if (!dib) return 0;
    const int rc = imgSaveDibFile(ws, dib, path, format);
    gmFree(dib);
    if (rc == kImgCancelled) return kImgCancelled;
    if (rc != 1 && report) msgError(ws, "Export object failed");
    return rc == 1 ? 1 : 0;
}

int xptSavePage(HWND ws, int16_t index, const char* path, int16_t format, bool skipOverwrite, bool report)
{
    if (!path || !path[0]) return 0;
    const bool wasLoaded = isLoaded(ws, index);
    GmHandle page = wsGetPage(ws, index);
    if (!page) return 0;
    int rc = 0;
    if (!pgGetFirstObj(page)) {
        if (report) msgMessage(ws, "No object in the page to export", MB_OK);
    } else if (mayWrite(ws, path, !skipOverwrite)) {
        GmHandle dib = xptPageToDib(ws, page, index);
        rc = dib ? imgSaveDibFile(ws, dib, path, format) : 0;
        gmFree(dib);
        if (rc != 1 && rc != kImgCancelled) {
            rc = 0;
            if (report) msgError(ws, "Export page failed");
        }
    }
    // Only a page this export brought in goes out again.
    if (!wasLoaded && index != wsGetCurPageIndex(ws)) frmUnloadPage(wsGetState(ws), index);
    return rc;
}

int xptCmdGeneral(HWND ws, GmHandle sel)
{
    char path[kFlPathMax];
    xptGetLastPath(path);
    int16_t format = xptGetFormat();
    if (!xptAskFile(ws, path, &format)) return 0;
    xptSetFormat(format);
    int rc;
    {
        WaitCursor wait(ws);
        rc = sel ? xptSaveObj(ws, sel, path, format, true)
                 : xptSavePage(ws, wsGetCurPageIndex(ws), path, format, false, true);
    }
    if (rc != 1) return 0;
    xptSetLastPath(path);
    return 1;
}

int xptCmdJpeg(HWND ws, GmHandle sel)
{
    char name[kFlPathMax] = "";
    GmHandle dib = nullptr;
    if (sel) {
        dib = objToDibPlain(ws, sel);
    } else {
        const int16_t cur = wsGetCurPageIndex(ws);
        GmHandle page = wsGetCurPage(ws);
        if (page) dib = xptPageToDib(ws, page, cur);
    }
    if (!dib) {
        msgError(ws, "Export to JPEG file failed.");
        return 0;
    }
    const int rc = imgSaveJpegDlg(ws, dib, name);
    gmFree(dib);
    return rc;
}
