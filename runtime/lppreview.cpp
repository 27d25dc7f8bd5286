// The label print entry and its preview in a report window.
#include "runtime/lppreview.h"
#include <cstdio>
#include <cstring>
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/map.h"
#include "foundation/mwrec.h"
#include "model/fopen.h"
#include "model/frm.h"
#include "model/objgeom.h"
#include "model/obj.h"
#include "model/objtree.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "model/pgs.h"
#include "richtext/txattr.h"
#include "richtext/txtext.h"
#include "rtcommands/lpprint.h"
#include "rtcommands/lpwizard.h"
#include "rtdatabase/rptblabelhook.h"
#include "runtime/rptwnd.h"
#include "runtime/rwsforms.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
const WPARAM kCmdZoomFit = 189;

// Only the result 1 counts as success for the report table's hook.
bool entry(HWND page, GmHandle data) { return lpPrintEntry(page, data) == 1; }

// A temporary name "~....qz" in the temporary folder.
bool tempFormName(char* out)
{
    char made[kFlPathMax] = "";
    if (!flMakeTempName(made, false, false)) return false;
    char* dot = strrchr(made, '.');
    // Cuts the extension only when the dot belongs to the file name: "C:\t\~ab.tmp" becomes
    // "C:\t\~ab", while in "C:\my.dir\~ab" a backslash follows the dot and the path stays whole.
    if (dot && !strchr(dot, '\\')) *dot = 0;
    // The four characters are ".qz" and the closing zero.
    if (strlen(made) + 4 >= kFlPathMax) return false;
    snprintf(out, kFlPathMax, "%s.qz", made);
    return true;
}
}  // namespace

// Returns the handle from txSetSimpleText, which is the one to use from then on. When the text
// cannot be set, the new object is freed and the answer is null.
GmHandle lpLabelObject(const LabelPrintParams* p, const RECT* cell, const char* text)
{
    GmHandle h = txNewSimpleText(nullptr, &p->font, p->align, p->borderStyle, p->borderValue);
    if (!h) return nullptr;
    {
        GmLock<ObjRec> r(h);
        r->layer = 1;
        r->lineWidth = 20;
        r->fillKind = 0;
        r->lineColor = RGB(0, 0, 0);
        r->fillColor = RGB(0, 0, 0);
        r->backColor = RGB(255, 255, 255);
        r->xScale = r->yScale = 0xFFFF;
    }
    const PageRect bounds = {cell->left, cell->top, cell->right, cell->bottom};
    obSetRect(h, &bounds);
    GmHandle done = txSetSimpleText(h, text ? text : "");
    if (!done) obFreeTree(h);
    return done;
}

GmHandle lpBuildForm(GmHandle data, const LabelPrintParams* p)
{
    LpWalk walk(data);
    int32_t pages = lpPageCount(walk.count(), &p->page);
    // Without records the form still gets one empty page.
    if (pages < 1) pages = 1;
    GmHandle form = frmNew();
    if (!form) return nullptr;
    for (int32_t n = 0; n < pages; ++n) {
        GmHandle pg = pgNewRecord(nullptr);
        if (!pg) {
            frmFree(form);
            return nullptr;
        }
        // Labels fill each row from left to right, then the next row. The walk is shared by all
        // pages, so a page starts where the last one stopped: with 3 columns and 8 rows, 50 labels
        // fill 24, 24 and 2 cells.
        for (int32_t i = 0; i < p->page.rows && !walk.done(); ++i) {
            for (int32_t j = 0; j < p->page.columns && !walk.done(); ++j) {
                std::string text;
                walk.next(&text);
                RECT cell;
                // The record has been read by now, so a label without a cell is left out and the
                // next cell takes the next record.
                if (!lpCellRect(p, j, i, &cell)) continue;
                if (GmHandle obj = lpLabelObject(p, &cell, text.c_str())) pgAppendObj(pg, obj);
            }
        }
        if (frmAddPage(form, pg) < 0) {
            // The form did not take the page, so the page is freed apart from it.
            pgFree(pg);
            frmFree(form);
            return nullptr;
        }
    }
    return form;
}

HWND lpPreview(HWND page, GmHandle data, const LabelPrintParams* p)
{
    if (!p) return nullptr;
    HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    dcPushMapping();
    GmHandle form = lpBuildForm(data, p);
    char temp[kFlPathMax] = "";
    bool saved = false;
    if (form && tempFormName(temp)) {
        saved = qzfSaveForm(page, temp, form, false, true);
    }
    // The form was needed only for writing the temporary file; the report window loads its own
    // from there.
    frmFree(form);
    dcPopMapping();
    HWND report = nullptr;
    if (saved) {
        RECT rect;
        rptReportRect(&rect);
        HWND frame = mwGetFrame();
        if (!frame && page) frame = GetAncestor(page, GA_ROOT);
        report = rptCreateWnd(frame, &rect);
        if (report && rwsLoadForm(report, temp, 0)) {
            // Zoom, title and menu are set while the window is still hidden, so it appears
            // finished.
            SendMessageA(report, WM_COMMAND, kCmdZoomFit, 0);
            rptSetTitle(report);
            rptTrimMenu(report, wsGetPageCount(report));
            ShowWindow(report, SW_SHOW);
            UpdateWindow(report);
        } else {
            // The window goes before the file is deleted, as it may have begun to load it. After a
            // successful preview the file stays on disk.
            if (report) DestroyWindow(report);
            report = nullptr;
            DeleteFileA(temp);
        }
    } else if (temp[0]) {
        // A name was made but saving failed, so whatever was written under it is removed.
        DeleteFileA(temp);
    }
    SetCursor(old);
    return report;
}

// 0 when the wizard is cancelled or no preview window came up. Otherwise a preview gives 1, and
// printing gives the result of lpPrintLabels.
int lpPrintEntry(HWND page, GmHandle data)
{
    LabelPrintParams p;
    lpDefaults(&p);
    if (!lpWizard(page, &p)) return 0;
    if (p.mode == kLpModePreview) return lpPreview(page, data, &p) ? 1 : 0;
    return lpPrintLabels(page, data, &p);
}

void lpInstall() { rptbSetLabelPrinter(entry); }
