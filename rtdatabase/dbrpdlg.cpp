// The "dbrepair" dialog: the file chosen, its check shown, and the scan and
// recovery run from it with their questions.
#include <windows.h>
#include <commctrl.h>
#include <cstdio>
#include <cstring>
#include "foundation/fldlg.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/msg.h"
#include "foundation/prg.h"
#include "formlogic/fdb.h"
#include "rtdatabase/dbrepair.h"
#include "rtdatabase/rcddb.h"
#include "store/olb.h"

namespace {
// From these sizes on the scan and the recovery offer Cancel.
enum : int32_t { kLongScan = 512 * 1024, kLongRecovery = 50 };

// Runs the repair of a database from a modal dialog: choosing a file leads to the check by
// dbrpExamine and, only when that asks for recovery, to a scan, a question, a target file and the
// writing of the records. dbrpCheckFile carries this sequence and hands the report, the DbrpScan
// and the open handle from step to step, while the log control collects the text of each. LongStep
// shows progress for as long as a step runs. After a successful recovery the user may have the
// dialog close and its owner open the new file.
void appendLog(HWND dlg, const std::string& text)
{
    HWND log = GetDlgItem(dlg, kDbrpLog);
    if (!log || text.empty()) return;
    const int end = GetWindowTextLengthA(log);
    SendMessageA(log, EM_SETSEL, end, end);
    SendMessageA(log, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
}

// Values and labels switch together; a report shows them only when the database has an increment
// other than zero.
void showCounter(HWND dlg, bool on)
{
    for (int id : {kDbrpCounter, kDbrpIncrement, kDbrpCounterLabel, kDbrpIncrementLabel})
        if (HWND c = GetDlgItem(dlg, id)) ShowWindow(c, on ? SW_SHOW : SW_HIDE);
}

// Has to run before each check, because showReport adds to the log and the field list instead of
// replacing them.
void clearValues(HWND dlg)
{
    for (int id : {kDbrpSize, kDbrpVersion, kDbrpFormName, kDbrpCreated, kDbrpUpdated, kDbrpRecords, kDbrpCounter,
                   kDbrpIncrement, kDbrpLog})
        SetDlgItemTextA(dlg, id, "");
    SendDlgItemMessageA(dlg, kDbrpFields, LB_RESETCONTENT, 0, 0);
}

void showReport(HWND dlg, const DbrpReport& r)
{
    SetDlgItemTextA(dlg, kDbrpSize, r.size.c_str());
    SetDlgItemTextA(dlg, kDbrpVersion, r.version.c_str());
    SetDlgItemTextA(dlg, kDbrpFormName, r.formName.c_str());
    SetDlgItemTextA(dlg, kDbrpCreated, r.created.c_str());
    SetDlgItemTextA(dlg, kDbrpUpdated, r.updated.c_str());
    SetDlgItemTextA(dlg, kDbrpRecords, r.records.c_str());
    SetDlgItemTextA(dlg, kDbrpCounter, r.counter.c_str());
    SetDlgItemTextA(dlg, kDbrpIncrement, r.increment.c_str());
    showCounter(dlg, r.counterShown);
    for (const std::string& f : r.fields) SendDlgItemMessageA(dlg, kDbrpFields, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.c_str()));
    appendLog(dlg, r.log);
}

// The dialog's bar shown while a step runs, and for a long one (withCancel)
// the progress window with Cancel.
class LongStep {
public:
    // The bar shows for each step, the progress window only with withCancel. Its upper end is at
    // least 1, so a count of zero still gives a range.
    LongStep(HWND dlg, const char* caption, int32_t high, bool withCancel)
    {
        p_.bar = GetDlgItem(dlg, kDbrpBar);
        if (p_.bar) ShowWindow(p_.bar, SW_SHOW);
        if (withCancel) p_.window = prgOpen(dlg, caption, 0, high > 0 ? high : 1, true);
    }
    ~LongStep()
    {
        if (p_.window) prgClose(p_.window);
        if (p_.bar) ShowWindow(p_.bar, SW_HIDE);
    }
    LongStep(const LongStep&) = delete;
    LongStep& operator=(const LongStep&) = delete;
    // The reference holds only while this LongStep lives, so the step must run inside its scope.
    const DbrpProgress& progress() const { return p_; }
private:
    DbrpProgress p_;
};

std::string line(const char* f, int32_t v)
{
    char text[160];
    snprintf(text, sizeof text, f, static_cast<int>(v));
    return text;
}

bool askOk(HWND dlg, const std::string& found, const char* question)
{
    // The line ends of the log line are taken off so that the question follows directly below it
    // in the box.
    std::string text = found;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    text += "\r\n";
    text += question;
    return msgMessage(dlg, text.c_str(), MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

// The same file after both are made absolute, ignoring case.
bool samePath(const char* a, const char* b)
{
    char x[kFlPathMax] = "", y[kFlPathMax] = "";
    // A path that cannot be made absolute counts as a different file.
    if (!GetFullPathNameA(a, sizeof x, x, nullptr) || !GetFullPathNameA(b, sizeof y, y, nullptr)) return false;
    flNormalizePath(x);
    flNormalizePath(y);
    return lstrcmpiA(x, y) == 0;
}
}  // namespace

// Asks for a target until it is not damagedPath, then for the field that names the records, and
// leaves the writing to dbrpWriteRecovered. The answer is 0 when the scan holds no offsets, the
// file dialog is cancelled or the overwrite is declined. The unnamed parameter is not used.
int32_t dbrpRecoverTo(HWND dlg, HANDLE file, int32_t size, int32_t, GmHandle formId, DbrpScan* scan,
                      const DbrpProgress& progress, const char* damagedPath)
{
    if (!scan || scan->offsets.empty()) return 0;
    char target[kFlPathMax] = "";
    for (;;) {
        if (!flSaveDialog(dlg, "Recover DB to", target, kRcdDbExt, kRcdDbFilter)) return 0;
        // The damaged file is only read, never the target of its own recovery.
        if (damagedPath && samePath(target, damagedPath)) {
            msgError(dlg, "Can not recover a database into itself.  Please choose another file.");
            continue;
        }
        if (flConfirmOverwrite(dlg, target)) break;
        return 0;
    }
    // Without a FormID there are no fields to offer, and the name stays empty.
    char field[32] = "";
    if (formId) fdbSelectRecordNameField(dlg, formId, field);
    return dbrpWriteRecovered(file, size, formId, scan, target, field, olbNow(), progress);
}

void dbrpCheckFile(HWND dlg)
{
    char path[kFlPathMax] = "";
    GetDlgItemTextA(dlg, kDbrpPath, path, sizeof path);
    clearValues(dlg);
    DbrpReport report;
    const bool goOn = dbrpExamine(path, &report);
    showReport(dlg, report);
    if (!goOn || !report.recover) return;
    uint32_t size = 0;
    // dbrpExamine has closed its own handle, so the file is opened again; this handle serves both
    // the scan and the recovery.
    HANDLE file = flOpenReadEx(path, &size, false);
    if (!file || file == INVALID_HANDLE_VALUE) {
        appendLog(dlg, "Open file failed.\r\n");
        return;
    }
    // Declared only after the handle proved good, so each return below closes it once and flClose
    // is not given a failed one.
    struct Closer {
        HANDLE h;
        ~Closer() { flClose(h); }
    } closer{file};
    DbrpScan scan;
    int32_t found = 0;
    {
        // The range counts thousands of bytes: 600000 bytes to scan give 600, and as they exceed
        // kLongScan (524288) the window with Cancel appears.
        LongStep step(dlg, "Scanning the database...", (report.fileSize - report.start) / 1000,
                      report.fileSize - report.start > kLongScan);
        found = dbrpScanRecords(file, report.fileSize, report.start, &scan, step.progress());
    }
    appendLog(dlg, scan.log);
    // Emptied so that the second append of this log shows only what the recovery added.
    scan.log.clear();
    if (scan.cancelled) {
        appendLog(dlg, "End processing without recovering the DB.\r\n");
        return;
    }
    if (found == 0) {
        appendLog(dlg, "No record found to recover.\r\n");
        return;
    }
    const std::string foundLine = line("Found possible %d records to recover.\r\n", found);
    appendLog(dlg, foundLine);
    if (!askOk(dlg, foundLine, "Recover the database now?")) {
        appendLog(dlg, "End processing without recovering the DB.\r\n");
        return;
    }
    int32_t written = 0;
    {
        // 50 records still run with the bar alone; from 51 on the progress window with Cancel is
        // opened too.
        LongStep step(dlg, "Recovering records...", found, found > kLongRecovery);
        written = dbrpRecoverTo(dlg, file, report.fileSize, report.start, report.formId, &scan, step.progress(), path);
    }
    // The recovery shows dialogs of its own and can take long, so the window is tested before more
    // text is sent to it.
    if (!IsWindow(dlg)) return;
    appendLog(dlg, scan.log);
    const std::string doneLine = line("%d records recovered.\r\n", written);
    appendLog(dlg, doneLine);
    if (written <= 0 || scan.newPath.empty()) return;
    if (!askOk(dlg, doneLine, "Open the DB now?")) return;
    HWND owner = GetWindow(dlg, GW_OWNER);
    GmHandle text = gmFromStr(scan.newPath.c_str());
    // Posted, not sent, so this function can return before the dialog ends. It is queued ahead of
    // the owner's command, so the dialog is on its way out when the owner opens the database.
    PostMessageA(dlg, WM_COMMAND, IDOK, 0);
    // The text block goes to the owner with the message; it is freed here only when no message is
    // posted.
    if (owner && text) PostMessageA(owner, WM_COMMAND, kDbrpOpenDbCmd, reinterpret_cast<LPARAM>(text));
    else gmFree(text);
}

namespace {
void onOpen(HWND dlg)
{
    char path[kFlPathMax] = "";
    GetDlgItemTextA(dlg, kDbrpPath, path, sizeof path);
    if (!flOpenDialog(dlg, "Select a Database to Repair", path, kRcdDbExt, kRcdDbFilter)) return;
    SetDlgItemTextA(dlg, kDbrpPath, path);
    dbrpCheckFile(dlg);
}

INT_PTR CALLBACK repairProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        if (HWND bar = GetDlgItem(dlg, kDbrpBar)) ShowWindow(bar, SW_HIDE);
        showCounter(dlg, false);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kDbrpOpen: onOpen(dlg); return TRUE;
        case kDbrpHelp: hlpShowKeyword(dlg, "Repair Database"); return TRUE;
        case IDOK:
        case IDCANCEL: EndDialog(dlg, LOWORD(wp)); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}
}  // namespace

// Returns once repairProc ends the dialog, with IDOK or IDCANCEL as the answer, or with the
// failure value of DialogBoxParamA.
int dbrpShowDlg(HWND owner)
{
    return static_cast<int>(DialogBoxParamA(GetModuleHandleA(nullptr), "dbrepair", owner, repairProc, 0));
}
