// Making a report: the form copied to a temporary file, opened in a report
// window, its record copied in, its values frozen into objects, saved into
// the temporary file as a display-only copy and shown.
#include "runtime/rptwnd.h"
#include <cstdio>
#include <cstring>
#include "fillin/fiserror.h"
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/ibbuild.h"
#include "formlogic/fdo.h"
#include "foundation/flfile.h"
#include "foundation/gm.h"
#include "foundation/mru.h"
#include "foundation/msg.h"
#include "model/fopen.h"
#include "model/frm.h"
#include "model/nm.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/obj.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "rtdatabase/rcdstore.h"
#include "runtime/rptbspread.h"
#include "runtime/rws.h"
#include "runtime/rwsforms.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
// Builds a report window from a filled page window in a fixed order. rptMakeReport copies the form
// file to a temporary one, loads that copy into a new report window and carries the record over
// from the page window. rptFreezeValues then turns input boxes into plain objects, rptLayoutTables
// spreads the table rows over pages, and saveAndReopen writes the result to the temporary file and
// loads it again. The report window and that file are the state the steps share; a failed load or
// save removes both.
const char kNoTempFile[] = "Failed to create a temporary file for the report.";
const char kNotPlaced[] = "Some objects could not be placed in the report.";
// Same number as kCmdFit in rptwnd.cpp, whose command handler receives it; the two must stay
// equal.
const WPARAM kCmdReportZoomFit = 189;

// Step 4: the copy becomes a report: flag 0x8000, an empty data-options
// record with the saved-report bit in its option word, no recent-files
// entry, no open edit.
void prepareCopy(HWND report, const char* temp)
{
    GmHandle form = wsGetForm(report);
    frmSetStyleBit15(form, true);
    FormDataOptions rec;
    fdoNew(&rec);
    // The bit goes in after fdoNew has set the record up. The block is a byte copy of the record
    // and is freed here once fdoSet has returned.
    rec.options |= kFdoOptReportSaved;
    GmHandle block = gmFromBytes(&rec, sizeof rec);
    fdoSet(form, block);
    gmFree(block);
    char path[MAX_PATH];
    snprintf(path, sizeof path, "%s", temp);
    mruRemoveFile(path);
    ibCommitEdit(report);
}

// Step 8: the report written into the temporary file, display-only while
// writing, and read back.
bool saveAndReopen(HWND report, const char* temp)
{
    GmHandle form = wsGetForm(report);
    // The mark is on just around the write and comes off before the result is tested, so a failed
    // save does not leave it set. The form is asked for again after the save instead of reusing
    // the earlier handle.
    fdoSetDisplayCopy(form, true);
    const bool saved = qzfSaveForm(report, temp, form, false, true);
    fdoSetDisplayCopy(wsGetForm(report), false);
    if (!saved) return false;
    wsClearModified(report);
    return rwsLoadForm(report, temp, 0);
}

// Every report table of the boxes that holds rows carries them as a data
// object until the layout places them.
void attachTableData(GmHandle boxes, int16_t count)
{
    for (int16_t i = 0; i < count; ++i) {
        GmHandle table = nullptr, value = nullptr;
        {
            GmLock<InputBoxRec> b(boxes);
            // Guards against a count larger than the block: box i needs room for i + 1 records, so
            // a block of 3 records ends the loop at i = 3.
            if (!b || static_cast<uint32_t>(i + 1) * sizeof(InputBoxRec) > gmSize(boxes)) return;
            const InputBoxRec& x = b.get()[i];
            if (x.kind != kObtReport || !x.object || !x.value) continue;
            // The handles are copied out so that the lock on the boxes is released before the
            // calls below.
            table = x.object;
            value = x.value;
        }
        if (GmHandle data = rptbAttachData(table, value)) {
            // The new data is attached before the old tree is freed, so the table does not point
            // at freed data. When no data could be made, the earlier attachment stays.
            GmHandle old = obGetAttached(table);
            obSetAttached(table, data);
            if (old) obFreeTree(old);
        }
    }
}

void hideNoPrint(GmHandle page)
{
    obWalkPageObjects(pgGetFirstObj(page), [](GmHandle h) {
        if (obIsNoPrint(h)) obSetFlags(h, kObfHide, true);
        return false;
    });
}
}  // namespace

bool rptTempName(const char* formPath, char* out, size_t size)
{
    if (!out || size == 0) return false;
    out[0] = 0;
    if (!formPath || !*formPath) return false;
    char stem[MAX_PATH];
    snprintf(stem, sizeof stem, "%s", formPath);
    char* slash = strrchr(stem, '\\');
    char* dot = strrchr(stem, '.');
    // Cuts a dot in the last path part only: "C:\a.b\order" stays whole, while "C:\a.b\order.frm"
    // loses ".frm" and gives "C:\a.b\order_1.TMP".
    if (dot && (!slash || dot > slash)) *dot = 0;
    for (int n = 1; n <= kRptTempMost; ++n) {
        char name[MAX_PATH];
        const int w = snprintf(name, sizeof name, "%s_%d.TMP", stem, n);
        // A name that would be cut short is refused. w does not count the closing zero, so it must
        // be below both sizes; higher numbers are no shorter, so trying on would not help.
        if (w <= 0 || static_cast<size_t>(w) >= sizeof name || static_cast<size_t>(w) >= size) return false;
        if (GetFileAttributesA(name) == INVALID_FILE_ATTRIBUTES) {
            strcpy(out, name);
            return true;
        }
    }
    return false;
}

bool rptFreezeValues(HWND report)
{
    // An open edit has to end first so that its text counts as the box's value. On -1 no page has
    // been touched yet.
    if (ibCommitEdit(report) == -1) {
        fisShowLastError(report);
        return false;
    }
    const int16_t pages = wsGetPageCount(report);
    for (int16_t n = 0; n < pages; ++n) {
        GmHandle page = wsGetPage(report, n);
        if (!page) continue;
        // Runs before the frozen objects are appended, so the walk meets just the objects the page
        // already had.
        hideNoPrint(page);
        int16_t count = 0;
        GmHandle boxes = fisGetPageBoxes(report, n, &count);
        // The boxes of a page not shown are bound to its objects first.
        const bool other = n != wsGetCurPageIndex(report);
        // If rebinding fails, the page's boxes are not frozen, but the page is still stamped
        // below. The table data must be attached before ibMakeObjects runs, and the binding is
        // cleared only after it.
        if (boxes && count > 0 && (!other || ibRebindObjects(report, page, boxes, count))) {
            attachTableData(boxes, count);
            int16_t changed = 0;
            if (GmHandle made = ibMakeObjects(report, boxes, count, &changed)) pgAppendList(page, made);
            if (other) ibClearObjects(boxes, count);
        }
        wsStampPage(report, page, n);
    }
    return true;
}

HWND rptMakeReport(HWND frame, HWND page, const RECT* rect, bool show)
{
    char form[MAX_PATH] = "", temp[MAX_PATH] = "";
    // Each test needs the result of the one before it. No window exists yet, so there is nothing
    // to undo here.
    if (!wsGetFileName(page, form) || !rptTempName(form, temp, sizeof temp) || !CopyFileA(form, temp, FALSE)) {
        msgMessage(page, kNoTempFile, MB_OK | MB_ICONINFORMATION);
        return nullptr;
    }
    // CopyFileA carries the attributes over: the copy of a read-only form would be read-only too
    // and could be neither rewritten nor deleted.
    SetFileAttributesA(temp, FILE_ATTRIBUTE_NORMAL);
    HWND report = rptCreateWnd(frame, rect);
    auto fail = [&]() -> HWND {
        // The handle is null when creation failed. The window goes first, then the file it was
        // showing.
        if (IsWindow(report)) DestroyWindow(report);
        DeleteFileA(temp);
        return nullptr;
    };
    if (!report || !rwsLoadForm(report, temp, 0)) return fail();
    prepareCopy(report, temp);
    // The record comes from the page window, not from the copied file, and has to be in place
    // before the values are frozen. The image is freed here after use.
    if (GmHandle image = rcdMakeImage(page)) {
        rcdShowRecordFocus(report, image);
        gmFree(image);
    }
    rptFreezeValues(report);
    bool overflow = false, dropped = false;
    // Comes after freezing because it lays out the rows attached there. Dropped objects bring a
    // warning, but the report is still made.
    rptLayoutTables(report, &overflow, &dropped);
    if (dropped) msgMessage(page, kNotPlaced, MB_OK | MB_ICONWARNING);
    if (!saveAndReopen(report, temp)) return fail();
    SendMessageA(report, WM_COMMAND, kCmdReportZoomFit, 0);
    // Title and menu wait until the reload, because the layout may have added pages and both
    // depend on the page count.
    rptSetTitle(report);
    rptTrimMenu(report, wsGetPageCount(report));
    if (show) {
        ShowWindow(report, SW_SHOW);
        UpdateWindow(report);
    }
    return report;
}

HWND rptMakeReportShown(HWND frame, HWND page, const RECT* rect) { return rptMakeReport(frame, page, rect, true); }
