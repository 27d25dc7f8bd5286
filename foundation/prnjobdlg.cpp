// The print and fax job dialog.
#include <cstdio>
#include <cstring>
#include <string>
#include "foundation/dlg.h"
#include "foundation/fldlg.h"
#include "foundation/msg.h"
#include "foundation/prn.h"
#include "foundation/prnjob.h"
#include "foundation/str.h"

namespace {
enum {
    kIdCopies = 100, kIdCopiesSpin = 101, kIdCurrent = 110, kIdAll = 111, kIdFromTo = 112,
    kIdSelected = 113, kIdFrom = 114, kIdFromSpin = 115, kIdTo = 116, kIdToSpin = 117,
    kIdAttach = 120, kIdAttachPath = 121, kIdOptions = 161, kIdToFile = 170, kIdPause = 180,
    kIdPairs = 181, kIdPages = 190, kIdPagesText = 191,
};

struct JobDlg {
    PrintJobRec* job;
    bool copiesOffered;
    LabelLayoutRec labels;
};

HINSTANCE jobInstanceOf(HWND owner)
{
    HINSTANCE inst = owner ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(owner, GWLP_HINSTANCE)) : nullptr;
    return inst ? inst : GetModuleHandleA(nullptr);
}

bool checked(HWND dlg, int id) { return IsDlgButtonChecked(dlg, id) == BST_CHECKED; }

int rangeOf(HWND dlg)
{
    if (checked(dlg, kIdCurrent)) return kPrnRangeCurrent;
    if (checked(dlg, kIdAll)) return kPrnRangeAll;
    // In "faxsel2" the third radio button is 113 and reads "From:".
    if (checked(dlg, kIdFromTo) || (!GetDlgItem(dlg, kIdFromTo) && checked(dlg, kIdSelected)))
        return kPrnRangeFromTo;
    return kPrnRangeList;
}

void enable(HWND dlg, JobDlg* st)
{
    int n = st->job->pageCount;
    int range = rangeOf(dlg);
    st->job->range = static_cast<int16_t>(range);
    if (n <= 1) {
        dlgEnableItem(dlg, kIdFromTo, false);
        dlgEnableItem(dlg, kIdSelected, false);
    }
    bool fromTo = range == kPrnRangeFromTo && n > 1;
    for (int id : {kIdFrom, kIdFromSpin, kIdTo, kIdToSpin}) dlgEnableItem(dlg, static_cast<int16_t>(id), fromTo);
    bool list = range == kPrnRangeList && n > 1 && st->job->selectPages;
    dlgEnableItem(dlg, kIdPages, list);
    dlgEnableItem(dlg, kIdPagesText, list);
    if (GetDlgItem(dlg, kIdPagesText)) SetDlgItemTextA(dlg, kIdPagesText, "");
}

void init(HWND dlg, JobDlg* st)
{
    SetWindowLongPtrA(dlg, DWLP_USER, reinterpret_cast<LONG_PTR>(st));
    PrintJobRec* job = st->job;
    char text[256];
    snprintf(text, sizeof text, "All %d %s", job->pageCount, job->pageCount == 1 ? "page" : "pages");
    SetDlgItemTextA(dlg, kIdAll, text);
    SetDlgItemInt(dlg, kIdCopies, 1, FALSE);
    if (st->copiesOffered && prnGetCaps(DC_COPIES, nullptr) == 0) st->copiesOffered = false;
    if (!st->copiesOffered) {
        dlgEnableItem(dlg, kIdCopies, false);
        dlgEnableItem(dlg, kIdCopiesSpin, false);
    }
    SetDlgItemInt(dlg, kIdFrom, static_cast<UINT>(job->curPage + 1), FALSE);
    SetDlgItemInt(dlg, kIdTo, static_cast<UINT>(job->curPage + 1), FALSE);
    CheckDlgButton(dlg, kIdCurrent, BST_CHECKED);
    if (!job->selectPages) {
        dlgEnableItem(dlg, kIdPages, false);
        dlgEnableItem(dlg, kIdPagesText, false);
    }
    if (job->pageCount == 1) {
        dlgEnableItem(dlg, kIdPairs, false);
        dlgEnableItem(dlg, kIdPause, false);
    }
    if (job->kind == kPrnJobPrint) {
        char device[223] = "";
        if (prnCurDeviceName(device, sizeof device) > 0) {
            std::string caption = std::string("Print - ") + device;
            SetWindowTextA(dlg, caption.c_str());
        }
    }
    enable(dlg, st);
}

// A page number of the range edits; false when it is no number in 1 .. n.
bool pageNumber(HWND dlg, int id, int n, int* out)
{
    BOOL ok = FALSE;
    int v = static_cast<int>(GetDlgItemInt(dlg, id, &ok, TRUE));
    if (!ok || v < 1 || v > n) return false;
    *out = v;
    return true;
}

void refuse(HWND dlg, const char* text, int id)
{
    msgError(dlg, text);
    dlgFocusItem(dlg, static_cast<int16_t>(id));
}

bool onOk(HWND dlg, JobDlg* st)
{
    PrintJobRec* job = st->job;
    int copies = 1;
    if (st->copiesOffered) {
        BOOL ok = FALSE;
        copies = static_cast<int>(GetDlgItemInt(dlg, kIdCopies, &ok, TRUE));
        if (!ok) {
            msgErrorId(dlg, 653);
            dlgFocusItem(dlg, kIdCopies);
            return false;
        }
    }
    int range = rangeOf(dlg);
    int first = 0, last = 0;
    switch (range) {
    case kPrnRangeCurrent: first = last = job->curPage; break;
    case kPrnRangeAll: first = 0; last = job->pageCount - 1; break;
    case kPrnRangeFromTo: {
        char text[96];
        snprintf(text, sizeof text, "Page number must be between 1 and %d", job->pageCount);
        int from = 0, to = 0;
        if (!pageNumber(dlg, kIdFrom, job->pageCount, &from)) {
            refuse(dlg, text, kIdFrom);
            return false;
        }
        if (!pageNumber(dlg, kIdTo, job->pageCount, &to)) {
            refuse(dlg, text, kIdTo);
            return false;
        }
        if (to < from) {
            msgErrorId(dlg, 654);
            dlgFocusItem(dlg, kIdTo);
            return false;
        }
        first = from - 1;
        last = to - 1;
        break;
    }
    default: break;
    }
    job->range = static_cast<int16_t>(range);
    job->first = static_cast<int16_t>(first);
    job->last = static_cast<int16_t>(last);
    job->copies = static_cast<int16_t>(st->copiesOffered ? copies : 1);
    job->outFlags &= ~kPrnToFile;
    if (GetDlgItem(dlg, kIdToFile) && checked(dlg, kIdToFile)) job->outFlags |= kPrnToFile;
    if (GetDlgItem(dlg, kIdAttachPath)) {
        char path[MAX_PATH] = "";
        GetDlgItemTextA(dlg, kIdAttachPath, path, sizeof path);
        strTrimBlanks(path);
        gmFree(job->attached);
        job->attached = path[0] ? gmFromStr(path) : nullptr;
    }
    if (GetDlgItem(dlg, kIdPairs)) {
        if (checked(dlg, kIdPairs)) job->options |= kPrnOptPairs;
        else job->options &= ~kPrnOptPairs;
    }
    if (GetDlgItem(dlg, kIdPause)) {
        if (checked(dlg, kIdPause)) job->options |= kPrnOptPause;
        else job->options &= ~kPrnOptPause;
    }
    return true;
}

void onPageOptions(HWND dlg, JobDlg* st)
{
    PrintJobRec* job = st->job;
    if (st->labels.unit == 0 && job->pageLabel) {
        int index = -1;
        switch (rangeOf(dlg)) {
        case kPrnRangeCurrent: index = job->curPage; break;
        case kPrnRangeAll: index = 0; break;
        case kPrnRangeFromTo: {
            BOOL ok = FALSE;
            index = static_cast<int>(GetDlgItemInt(dlg, kIdFrom, &ok, TRUE)) - 1;
            if (!ok) index = -1;
            break;
        }
        default: index = prnJobPageAt(job, 0); break;
        }
        if (index >= 0) job->pageLabel(job, job->doc, index, &st->labels, &job->labels);
    }
    int32_t options = job->options;
    if (pgoDialog(dlg, job->chooseLabel, &st->labels, &job->labels, &options))
        job->options = static_cast<int16_t>(options);
}

INT_PTR CALLBACK jobProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    JobDlg* st = reinterpret_cast<JobDlg*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        init(dlg, reinterpret_cast<JobDlg*>(lp));
        return TRUE;
    case WM_VSCROLL:
        if (!st) return FALSE;
        dlgSpinShort(dlg, LOWORD(wp), reinterpret_cast<HWND>(lp), kIdCopiesSpin, kIdCopies, 1, 1, 64);
        dlgSpinShort(dlg, LOWORD(wp), reinterpret_cast<HWND>(lp), kIdFromSpin, kIdFrom, 1, 1, st->job->pageCount);
        dlgSpinShort(dlg, LOWORD(wp), reinterpret_cast<HWND>(lp), kIdToSpin, kIdTo, 1, 1, st->job->pageCount);
        return TRUE;
    case WM_COMMAND:
        if (!st) return FALSE;
        switch (LOWORD(wp)) {
        case kIdCurrent: case kIdAll: case kIdFromTo: case kIdSelected:
            enable(dlg, st);
            return TRUE;
        case kIdAttach: {
            char path[MAX_PATH] = "";
            GetDlgItemTextA(dlg, kIdAttachPath, path, sizeof path);
            if (!flOpenDialog(dlg, "Attach File", path, "qz", "Quillvane Files (*.qz)\0*.qz\0")) path[0] = 0;
            SetDlgItemTextA(dlg, kIdAttachPath, path);
            return TRUE;
        }
        case kIdPages:
            if (st->job->selectPages) st->job->selectPages(st->job->doc, st->job->doc, &st->job->pageList, &st->job->listCount);
            return TRUE;
        case kIdOptions: onPageOptions(dlg, st); return TRUE;
        case IDOK:
            if (onOk(dlg, st)) EndDialog(dlg, IDOK);
            return TRUE;
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}
}  // namespace

bool prnJobDialog(HWND doc, PrintJobRec* job)
{
    if (!job) return false;
    job->range = kPrnRangeNone;
    JobDlg st = {};
    st.job = job;
    st.copiesOffered = job->kind == kPrnJobPrint;
    st.labels.length = kLblRecSize;
    const char* name = job->kind == kPrnJobFax ? "faxsel2" : "prtsel2";
    bool ok = DialogBoxParamA(jobInstanceOf(doc), name, doc, jobProc, reinterpret_cast<LPARAM>(&st)) == IDOK;
    if (!ok) job->range = kPrnRangeNone;
    if (ok && !st.copiesOffered) job->copies = 1;
    return ok;
}
