// Pages as pictures: one page rendered off screen, and the pages of a form
// written as numbered picture files.
#include "editing/edexport.h"
#include <cstdio>
#include <cstring>
#include "editing/pictconv.h"
#include "editing/pictint.h"
#include "foundation/app.h"
#include "foundation/dib.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/map.h"
#include "foundation/msg.h"
#include "foundation/prg.h"
#include "graphics/xptpath.h"
#include "model/pg.h"
#include "model/pgdraw.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
// Makes the folder and any missing folder above it; false when one cannot
// be made.
bool makeFolder(const char* folder)
{
    char path[kFlPathMax];
    const size_t n = strlen(folder);
    if (!n || n >= sizeof path) return false;
    memcpy(path, folder, n + 1);
    while (n > 1 && (path[strlen(path) - 1] == '\\' || path[strlen(path) - 1] == '/')) path[strlen(path) - 1] = 0;
    if (flIsDir(path)) return true;
    for (char* p = path; *p; ++p) {
        if ((*p != '\\' && *p != '/') || p == path || p[-1] == ':') continue;
        const char keep = *p;
        *p = 0;
        if (!flIsDir(path)) CreateDirectoryA(path, nullptr);
        *p = keep;
    }
    if (!flIsDir(path)) CreateDirectoryA(path, nullptr);
    return flIsDir(path);
}

// The extension and format of a multi-page export; false when neither the
// extension nor the format names one.
bool resolveFormat(const char* ext, int16_t* format, char* outExt)
{
    if (ext && *ext == '.') ++ext;
    if (ext && (!*ext || strlen(ext) > 3)) ext = nullptr;
    if (*format == kXptNone) *format = ext ? xptFormatOfExt(ext) : static_cast<int16_t>(kXptNone);
    if (!ext) ext = xptExtOfFormat(*format);
    if (!ext || *format == kXptNone) return false;
    strcpy(outExt, ext);
    return true;
}

// The page index at a position: from the list, or the position itself.
int16_t xptPagesPageAt(const int16_t* list, int16_t i) { return list ? list[i] : i; }
}  // namespace

HBITMAP xptPageToBitmap(HWND ws, GmHandle page, int16_t index)
{
    if (!page || !pgGetFirstObj(page)) return nullptr;
    PageRect sheet;
    pgGetPageRect(page, &sheet);
    PictKeepMapping keep;
    dcSetZoom(ws, 100);
    const int cx = dcPageToDevCX(sheet.right - sheet.left);
    const int cy = dcPageToDevCY(sheet.bottom - sheet.top);
    HDC dc = dcMakeFilledBitmap(ws, cx, cy, RGB(255, 255, 255));
    if (!dc) return nullptr;
    dcSetScrollOrg(0, 0);
    dcPreparePage(dc);
    pgDrawPage(ws, dc, wsGetForm(ws), page, index, nullptr, false, false, appIsRuntime() != 0, false);
    return dcTakeFilledBitmap(dc);
}

GmHandle xptPageToDib(HWND ws, GmHandle page, int16_t index)
{
    return dibFromBitmapFree(xptPageToBitmap(ws, page, index));
}

void xptMakePageName(char* out, const char* folder, const char* name, const char* ext, int16_t index,
                     uint16_t flags)
{
    char file[kFlPathMax] = "";
    size_t n = 0;
    auto add = [&](const char* text) {
        const size_t k = strlen(text);
        if (n + k >= sizeof file) return;
        memcpy(file + n, text, k + 1);
        n += k;
    };
    char number[16];
    if ((flags & kXptNameForm) && name) add(name);
    if (flags & kXptNameSep) add("_");
    if (flags & kXptNameP) add("p");
    if (flags & kXptNameIndex0) {
        snprintf(number, sizeof number, "%d", index);
        add(number);
    }
    if (flags & kXptNameIndex1) {
        snprintf(number, sizeof number, "%d", index + 1);
        add(number);
    }
    add(".");
    add(ext ? ext : "");
    flJoinPath(out, folder ? folder : "", file);
}

int xptSavePages(HWND ws, GmHandle list, int16_t count, const char* folder, uint16_t flags, const char* ext,
                 int16_t format, bool report)
{
    char useExt[8];
    if (!resolveFormat(ext, &format, useExt)) return 0;
    const int16_t pages = wsGetPageCount(ws);
    int16_t n = pages;
    if (list) n = static_cast<int16_t>(gmSize(list) / sizeof(int16_t)) < count
                      ? static_cast<int16_t>(gmSize(list) / sizeof(int16_t)) : count;
    if (n <= 0) return 0;
    // A missing target folder is made first; when that fails, one report
    // and nothing written, instead of a failure box for every page.
    if (!makeFolder(folder ? folder : "")) {
        if (report) {
            char text[kFlPathMax + 64];
            snprintf(text, sizeof text, "Can not create the folder:\r\n%s", folder ? folder : "");
            msgError(ws, text);
        }
        return 0;
    }
    char title[kFlPathMax] = "";
    wsGetFileTitle(ws, title);
    GmLock<int16_t> indexes(list);
    if (list && !indexes) return 0;
    PrgWindow progress = prgOpen(ws, "Exporting...", 1, n);
    int written = 0;
    for (int16_t i = 0; i < n; ++i) {
        const int16_t index = xptPagesPageAt(indexes.get(), i);
        char path[kFlPathMax];
        xptMakePageName(path, folder, title, useExt, index, flags);
        const int rc = index >= 0 && index < pages ? xptSavePage(ws, index, path, format, false, report) : 0;
        if (rc == 1) ++written;
        // A page whose JPEG options were cancelled is not written and not a
        // failure: the export goes on without asking.
        if (rc == 0 && i < n - 1 &&
            msgMessage(ws, "There are more pages to export.  OK to continue?", MB_OKCANCEL | MB_ICONQUESTION) ==
                IDCANCEL)
            break;
        prgSetPos(progress, i + 1);
    }
    prgClose(progress);
    return written;
}
