// The column sum of a DataView: the numbers of the selected column over a
// range of rows, in the "sumcol" dialog.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "formlogic/fldvaluetype.h"
#include "formlogic/numfmt.h"
#include "foundation/flfile.h"
#include "foundation/msg.h"
#include "foundation/prg.h"
#include "rtdatabase/dvops.h"
#include "rtdatabase/dvint.h"
#include "rtdatabase/rcdimage.h"
#include "store/olb.h"

namespace {
// Reads the selected column into memory once, then lets the user sum any range of it without
// touching the file again. dvColumnSum copies what it needs from the view, fills a SumRun with one
// number per row and points g_sum at it for the life of the dialog. Update, reset and the spin
// arrows all end in showSum, which checks the range through dvSumCheckRange and adds the numbers
// up. g_sum must be set before the dialog starts, since its first message already shows a sum.
enum { kFrom = 100, kFromSpin = 101, kTo = 102, kToSpin = 103, kResult = 110, kRange = 111, kReset = 120,
       kUpdate = 121, kSumProgressFrom = 200 };

// values[i] belongs to row i + 1, and high is both the number of values and the highest row the
// user may enter.
struct SumRun {
    std::vector<double> values;
    int32_t format = 0;
    int32_t high = 0;
};
SumRun* g_sum = nullptr;

// Spaces around the number are allowed, but nothing else may follow it: " 12 " gives 12, while
// "12x" and "1 2" are refused. Range is left to the caller.
bool wholeNumber(const char* text, int32_t* out)
{
    while (*text == ' ') ++text;
    if (!*text) return false;
    char* end = nullptr;
    const long v = strtol(text, &end, 10);
    while (end && *end == ' ') ++end;
    if (!end || *end) return false;
    *out = static_cast<int32_t>(v);
    return true;
}

void showSum(HWND dlg)
{
    char from[32] = "", to[32] = "";
    GetDlgItemTextA(dlg, kFrom, from, sizeof from);
    GetDlgItemTextA(dlg, kTo, to, sizeof to);
    int32_t low = 0, top = 0;
    const int bad = dvSumCheckRange(from, to, g_sum->high, &low, &top);
    if (bad) {
        // The old result is cleared first so that it does not stand beside a range it was not
        // computed for.
        SetDlgItemTextA(dlg, kResult, "");
        char text[128];
        if (bad == 3) snprintf(text, sizeof text, "Your Low number is higher than the High number.");
        else snprintf(text, sizeof text, "Must enter integer number that is between %d and %d", 1, g_sum->high);
        msgMessage(dlg, text, MB_OK | MB_ICONINFORMATION);
        // A bad low number (1) sends the user to the first edit; a bad high number (2) or a
        // reversed range (3) to the second.
        SetFocus(GetDlgItem(dlg, bad == 1 ? kFrom : kTo));
        return;
    }
    double sum = 0;
    // Rows count from 1 and values from 0: the range 2 to 4 adds values[1], values[2] and
    // values[3].
    for (int32_t i = low; i <= top; ++i) sum += g_sum->values[static_cast<size_t>(i - 1)];
    char text[kFmtTextMax] = "";
    fmtFormatNumber(text, sum, g_sum->format);
    SetDlgItemTextA(dlg, kResult, text);
}

void resetRange(HWND dlg)
{
    SetDlgItemInt(dlg, kFrom, 1, TRUE);
    SetDlgItemInt(dlg, kTo, static_cast<UINT>(g_sum->high), TRUE);
    showSum(dlg);
}

// One spin step of an edit, wrapping within 1 ... high.
void spin(HWND dlg, int edit, int delta)
{
    BOOL ok = FALSE;
    int32_t v = static_cast<int32_t>(GetDlgItemInt(dlg, edit, &ok, TRUE));
    // An unreadable edit counts as 1 before the step, so up gives 2 and down wraps to the last
    // row.
    if (!ok) v = 1;
    v += delta;
    // With high 50, a step up from 50 gives 1 and a step down from 1 gives 50. A typed 500 goes to
    // 1 with either arrow.
    if (v > g_sum->high) v = 1;
    if (v < 1) v = g_sum->high;
    SetDlgItemInt(dlg, edit, static_cast<UINT>(v), TRUE);
    showSum(dlg);
}

INT_PTR CALLBACK sumProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        char text[96];
        snprintf(text, sizeof text, "Enter row range between %d and %d.", 1, g_sum->high);
        SetDlgItemTextA(dlg, kRange, text);
        resetRange(dlg);
        return TRUE;
    }
    case WM_VSCROLL: {
        const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lp));
        const int code = LOWORD(wp);
        // Other scroll codes, such as the SB_ENDSCROLL that closes a click, give 0 and change
        // nothing.
        const int delta = code == SB_LINEUP ? 1 : code == SB_LINEDOWN ? -1 : 0;
        if (delta && (id == kFromSpin || id == kToSpin)) spin(dlg, id == kFromSpin ? kFrom : kTo, delta);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kUpdate: showSum(dlg); return TRUE;
        case kReset: resetRange(dlg); return TRUE;
        case IDOK:
        case IDCANCEL: EndDialog(dlg, LOWORD(wp)); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}
}  // namespace

// Returns 0 for a good range, or the first problem found. With high 50, "0" to "5" gives 1, "1" to
// "51" gives 2 and "9" to "3" gives 3. low and top are meant for use only after a 0.
int dvSumCheckRange(const char* from, const char* to, int32_t high, int32_t* low, int32_t* top)
{
    if (!wholeNumber(from, low) || *low < 1 || *low > high) return 1;
    if (!wholeNumber(to, top) || *top < 1 || *top > high) return 2;
    if (*top < *low) return 3;
    return 0;
}

int dvColumnSum(HWND view)
{
    int32_t column, rows;
    std::vector<int32_t> slots;
    GmHandle dir = nullptr;
    char path[MAX_PATH] = "";
    {
        DvRef d(view);
        if (!d || !d->dir) return 0;
        column = d->selColumn;
        rows = d->rowCount;
        // A column or row block that does not fit leaves slots empty, which ends in the return of
        // 0 before the dialog.
        if (column >= 0 && column < d->columnCount && rows > 0 && gmSize(d->rows) >= static_cast<uint32_t>(rows) * 4) {
            GmLock<int32_t> r(d->rows);
            slots.assign(r.get(), r.get() + rows);
        }
        olbCopyPath(d->db, path);
        // Works on a copy of the directory, so the entries can be read after the DvRef has ended.
        dir = gmDup(d->dir);
    }
    OlbBlock keepDir(dir);
    if (column < 0) {
        msgMessageId(view, 501, MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    if (!fldIsNumericType(dvColumnType(view, column))) {
        msgMessage(view, "The selected column is not a numeric type", MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    SumRun run;
    run.format = dvColumnFormat(view, column);
    run.high = static_cast<int32_t>(slots.size());
    run.values.assign(slots.size(), 0.0);
    const int32_t field = dvColumnField(view, column);
    {
        uint32_t size = 0;
        OlbFile file(path[0] ? flOpenReadEx(path, &size, false) : INVALID_HANDLE_VALUE);
        // Shorter columns, up to 199 rows, are read without a progress window.
        PrgWindow progress = run.high >= kSumProgressFrom ? prgOpen(view, "Reading records...", 0, run.high, true) : nullptr;
        for (int32_t i = 0; file.ok() && i < run.high; ++i) {
            LibEntry e;
            {
                GmLock<uint8_t> h(dir);
                memcpy(&e, h.get() + kOlbHeadSize + slots[static_cast<size_t>(i)] * kOlbEntrySize, sizeof e);
            }
            GmHandle image = olbReadRecordAt(file.get(), static_cast<int32_t>(size), &e, false, nullptr);
            if (!image) break;   // the rest stay 0
            run.values[static_cast<size_t>(i)] = rcdFieldNumber(image, field);
            gmFree(image);
            if (progress) {
                prgSetPos(progress, i + 1);
                // The image is already freed here, so only the progress window needs closing. A
                // cancelled read shows no sum at all.
                if (prgCancelled(progress)) {
                    prgClose(progress);
                    return 0;
                }
            }
        }
        if (progress) prgClose(progress);
    }
    if (run.high < 1) return 0;
    SumRun* outer = g_sum;
    g_sum = &run;
    DialogBoxParamA(GetModuleHandleA(nullptr), "sumcol", view, sumProc, 0);
    g_sum = outer;
    return 1;
}
