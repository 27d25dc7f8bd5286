// The document window's title in the runtime: file, page, record and the
// modified mark.
#include "runtime/rwsforms.h"
#include <cstdio>
#include <cstring>
#include "fillin/fisstate.h"
#include "foundation/flfile.h"
#include "model/pg.h"
#include "workspace/doc.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
void appendText(char* out, size_t size, const char* text)
{
    const size_t have = strlen(out);
    // A full buffer takes no more; otherwise snprintf cuts the text to the room left and closes
    // it.
    if (have + 1 >= size) return;
    snprintf(out + have, size - have, "%s", text);
}
}  // namespace

// Builds for example \"a.frm - Page 2 of 3 Totals [Rec=A1] *\" from page index 1. A form of one
// page has just a blank before the page's name, and a negative curPage leaves the page part out.
void rwsTitleText(char* out, size_t size, bool displayOnly, const char* path, int curPage,
                  int pageCount, const char* pageName, const char* recName, bool modified)
{
    if (!out || !size) return;
    out[0] = 0;
    if (displayOnly) appendText(out, size, "Report File: ");
    appendText(out, size, path && *path ? path : "Untitled");
    if (curPage >= 0) {
        char part[64];
        if (pageCount <= 1) snprintf(part, sizeof part, " ");
        else snprintf(part, sizeof part, " - Page %d of %d ", curPage + 1, pageCount);
        appendText(out, size, part);
        char name[257] = {0};
        if (pageName) strncpy(name, pageName, 256);
        appendText(out, size, name);
    }
    if (recName && *recName) {
        appendText(out, size, " [Rec=");
        appendText(out, size, recName);
        appendText(out, size, "]");
    }
    if (modified) appendText(out, size, " *");
}

// Reads everything anew from the page window, so it must be called after a change of name, page or
// modified flag for the title to show it.
BOOL rwsSetTitle(HWND doc)
{
    HWND page = doc ? docGetView(doc) : nullptr;
    if (!page) return FALSE;
    char path[kFlPathMax] = {0};
    wsGetFileName(page, path);
    const int16_t cur = wsGetCurPageIndex(page);
    GmHandle pg = cur >= 0 ? wsGetCurPage(page) : nullptr;
    char pageName[260] = {0};
    if (pg) pgGetTitleBuf(pg, pageName, 256);
    char rec[32] = {0};
    fisGetRecordName(page, rec);
    char title[kFlPathMax + 400];
    // Without a page record the index is passed as -1, which drops number and name together.
    rwsTitleText(title, sizeof title, fisIsDisplayOnly(page), path, pg ? cur : -1, wsGetPageCount(page),
                 pageName, rec, wsIsModified(page));
    return SetWindowTextA(doc, title);
}

void rcdSetRecordName(HWND page, const char* name)
{
    fisSetRecordName(page, name);
    if (HWND doc = wsGetDocWnd(page)) rwsSetTitle(doc);
}
