// Record printing: whole databases, chosen records and label sheets.
#include "runtime/prtrecords.h"
#include <cstdio>
#include <cstring>
#include "fillin/fisstate.h"
#include "formlogic/tkn.h"
#include "foundation/appenv.h"
#include "foundation/flfile.h"
#include "foundation/flsafe.h"
#include "foundation/lbl.h"
#include "foundation/map.h"
#include "foundation/msg.h"
#include "foundation/prnabort.h"
#include "foundation/prnjob.h"
#include "model/pg.h"
#include "runtime/rwsforms.h"
#include "runtime/vmode.h"
#include "rtdatabase/dbsrhwiz.h"
#include "rtdatabase/rcdcursor.h"
#include "rtdatabase/rcddb.h"
#include "rtdatabase/rcdimport.h"
#include "workspace/prnrun.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
enum : int16_t { kModeRecordPrint = 52 };
enum : int { kTextNoneSelected = 6092 };

// A null handle, or a block that cannot be locked, gives an empty string. The length is bounded by
// the block's size, so text that fills its block without a NUL is not read past its end.
std::string recordTextOf(GmHandle h)
{
    std::string s;
    if (h) {
        GmLock<char> t(h);
        if (t) s.assign(t.get(), strnlen(t.get(), gmSize(h)));
    }
    return s;
}

void info(HWND w, const char* text) { msgMessage(w, text, MB_OK | MB_ICONINFORMATION); }

// The page window runs in the record-printing mode for the time of a run.
class PrintMode {
public:
    // The constructor keeps the window's current mode twice: in this object, for the destructor,
    // and in the fill-in state as the saved mode.
    explicit PrintMode(HWND w) : w_(w), mode_(wsGetMode(w))
    {
        fisSetSavedMode(w, mode_);
        wsSetModeWord(w, kModeRecordPrint);
    }
    ~PrintMode()
    {
        // Printing handles messages, so the window can be destroyed while the guard lives; then
        // there is no mode left to restore.
        if (!IsWindow(w_)) return;
        wsSetModeWord(w_, mode_);
        fisSetSavedMode(w_, 0);
    }
    // A copy would restore the mode a second time, perhaps while the first guard's run is still
    // going.
    PrintMode(const PrintMode&) = delete;
    PrintMode& operator=(const PrintMode&) = delete;

private:
    HWND w_;
    int16_t mode_;
};

// Prepares one job record that is reused for every record of a run. toPrint is what is left to
// print, count - first: 10 records from position 4 give a jobCount of 6. The loops raise jobIndex
// after each printed record and set lastJob just before printing the final position.
void initRecordJob(PrintJobRec* job, HWND w, int32_t toPrint)
{
    prnInitJob(job, w, kPrnJobPrint, wsGetPageCount(w), wsGetCurPageIndex(w), nullptr, nullptr, nullptr);
    job->range = kPrnRangeAll;
    job->multi = 1;
    job->jobIndex = 0;
    job->jobCount = toPrint;
    job->lastJob = 0;
}

// Ends the run's document: its kept abort window goes and the frame is
// usable again.
void endRun(HWND w, PrintJobRec* job)
{
    prnCloseJobAbort(job);
    // The frame is looked up from the page window, so a window destroyed during the run leaves no
    // frame to enable here.
    HWND frame = IsWindow(w) ? GetAncestor(w, GA_ROOT) : nullptr;
    if (frame) EnableWindow(frame, TRUE);
}

// Between two records: the messages already waiting are handled (the
// abort window's Cancel among them); nothing waits for one to arrive.
void handlePending()
{
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) {
            // PM_REMOVE has taken the quit message out of the queue, so it is posted again for the
            // outer message loop. The break is needed too: without it this loop would fetch the
            // reposted message over and over.
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

// Loads one record into the form and prints it as the next job of the run. On failure *error gets
// -2 (record not imported, or the window is gone), -5 (job aborted) or -3 (other print failure);
// on success it is left alone. The image stays the caller's to free.
bool printOne(HWND w, PrintJobRec* job, GmHandle image, GmHandle formId, const char* name, int* error)
{
    if (!rcdImportImage(w, image, formId, name, false, false) || !IsWindow(w)) {
        *error = -2;
        return false;
    }
    fisSetRecordName(w, name);
    if (!prnRunDocJob(w, job)) {
        *error = job->aborted ? -5 : -3;
        return false;
    }
    // Counts printed records only, since both failure paths return earlier.
    ++job->jobIndex;
    return true;
}

// The run's end as its caller reports it, from the loop's error.
int loopCode(int error)
{
    // Codes -1 (no image from the cursor), -2 (import failed) and -4 (negative list entry) all
    // mean a record that could not be read. -3 has no case of its own and falls to the default.
    switch (error) {
    case 0: return kPrtLoopDone;
    case -1:
    case -2:
    case -4: return kPrtLoopUnreadable;
    case -5: return kPrtLoopCancelled;
    case -6: return kPrtLoopNoCursor;
    default: return kPrtLoopPrintFailed;
    }
}

void writeStopNote(HWND w, const char* path, int32_t count, int32_t position)
{
    char note[MAX_PATH];
    if (!prtStopNotePath(note)) return;
    // An existing note is replaced only when the user agrees; a refusal leaves the old note as it
    // was.
    if (flExists(note) && !flConfirmOverwrite(w, note)) return;
    const std::string text = prtStopNoteText(path, count, position);
    flWriteBytesSafe(w, note, text.data(), static_cast<uint32_t>(text.size()));
}

// ---- label record steps (one label run at a time) ----
struct StepState {
    std::vector<int32_t> list;
    int32_t position = -1, failure = 0, failedAt = -1;
};
// Global because the hook's signature carries no context pointer, which is why only one label run
// can use it at a time.
StepState g_step;

int stepHook(HWND doc, int code, int a, int b) { return prtRecordStep(doc, code, a, b); }

enum : int { kIdPicture = 120 };

// The picture of a dialog that has one, loaded with the system's face
// colours in place of the grey it is drawn on; the dialog deletes it.
void showPicture(HWND dlg)
{
    HWND pic = GetDlgItem(dlg, kIdPicture);
    if (!pic) return;
    HANDLE bmp = LoadImageA(GetModuleHandleA(nullptr), "BATCHPRT", IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS);
    if (bmp) SendMessageA(pic, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bmp));
}

void dropPicture(HWND dlg)
{
    HWND pic = GetDlgItem(dlg, kIdPicture);
    if (!pic) return;
    // Setting a null image makes the static control hand back the bitmap it held, which can then
    // be deleted without the control still using it.
    HANDLE bmp = reinterpret_cast<HANDLE>(SendMessageA(pic, STM_SETIMAGE, IMAGE_BITMAP, 0));
    if (bmp) DeleteObject(bmp);
}

// Shared by the three dialogs of this module. The result is 0 for Cancel, 1 for OK with button 100
// checked and 2 for OK with button 101. A dialog without these buttons answers 1 on OK, since a
// missing button does not read as checked.
INT_PTR CALLBACK okCancelProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    if (msg == WM_INITDIALOG) {
        CheckRadioButton(dlg, 100, 101, 100);
        showPicture(dlg);
        return TRUE;
    }
    if (msg == WM_DESTROY) {
        dropPicture(dlg);
        return FALSE;
    }
    if (msg != WM_COMMAND) return FALSE;
    switch (LOWORD(wp)) {
    case IDOK: EndDialog(dlg, IsDlgButtonChecked(dlg, 101) == BST_CHECKED ? 2 : 1); return TRUE;
    case IDCANCEL: EndDialog(dlg, 0); return TRUE;
    default: return FALSE;
    }
}

int runDialog(HWND w, const char* name)
{
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), name, w, okCancelProc, 0);
    // DialogBoxParamA answers -1 when the dialog cannot be created; callers see that as a cancel.
    return r < 0 ? 0 : static_cast<int>(r);
}
}  // namespace

std::string prtStopNoteText(const char* path, int32_t count, int32_t position)
{
    // Large enough for two 32-bit numbers of up to 11 characters each, two line ends and the NUL,
    // 25 bytes in all.
    char numbers[32];
    snprintf(numbers, sizeof numbers, "%d\n%d\n", static_cast<int>(count), static_cast<int>(position));
    return std::string(path ? path : "") + "\n" + numbers;
}

bool prtStopNotePath(char* out) { return appHomePath(out, "~kzprt.txt"); }

// Both lists are split into lines, with trailing CR and NUL characters and empty lines dropped.
// The result follows the order of the chosen names and has one entry for each. With all names
// "A\nB\nC" and chosen "c\nX" it is {2, -1}: the comparison ignores case, and the first match
// wins.
std::vector<int32_t> prtNamesToPositions(const std::string& allNames, const std::string& chosen)
{
    auto split = [](const std::string& s) {
        std::vector<std::string> v;
        size_t at = 0;
        while (at < s.size()) {
            size_t end = s.find('\n', at);
            if (end == std::string::npos) end = s.size();
            std::string item = s.substr(at, end - at);
            while (!item.empty() && (item.back() == '\r' || item.back() == '\0')) item.pop_back();
            if (!item.empty()) v.push_back(item);
            at = end + 1;
        }
        return v;
    };
    const std::vector<std::string> all = split(allNames), picked = split(chosen);
    std::vector<int32_t> out;
    for (const std::string& p : picked) {
        int32_t found = -1;
        for (size_t i = 0; i < all.size() && found < 0; ++i)
            if (lstrcmpiA(all[i].c_str(), p.c_str()) == 0) found = static_cast<int32_t>(i);
        out.push_back(found);
    }
    return out;
}

// Works in two ways. With a list, each entry is a database position fetched directly with
// rcdCursorAt, and count and first refer to the list. Without one, the records are walked in
// cursor order from first up to count, and a count of 0 means the whole database. An empty path
// returns 0 before the window's mode is touched.
int prtRecordLoop(HWND w, const char* path, const int32_t* list, int32_t count, int32_t first, int32_t* stop,
                  int* code)
{
    *stop = -1;
    if (code) *code = kPrtLoopDone;
    if (!path || !path[0]) return 0;
    PrintMode mode(w);
    PrintJobRec job;
    int printed = 0, error = 0;
    int32_t at = first;
    GmHandle cursor = rcdOpenCursor(w, path);
    if (cursor) {
        GmHandle formId = rcdCursorFormId(cursor);
        if (!list && count == 0) {
            // The cursor supplies the total, and the start goes back to 0 whatever first was
            // passed.
            count = rcdCursorCount(cursor);
            first = at = 0;
        }
        if (count > 0) {
            initRecordJob(&job, w, count - first);
            // Clears the abort flag before the first record, so that a cancel from an earlier run
            // does not end this one.
            prnSetAborted(false);
            if (list) {
                for (; at < count; ++at) {
                    char name[64] = "";
                    // prtNamesToPositions gives -1 for a name it did not find; such an entry stops
                    // this loop, whereas prtRecordsByList skips it.
                    if (list[at] < 0) {
                        error = -4;
                        break;
                    }
                    GmHandle image = rcdCursorAt(cursor, list[at], name);
                    if (!image) {
                        error = -1;
                        break;
                    }
                    if (at == count - 1) job.lastJob = 1;
                    const bool ok = printOne(w, &job, image, formId, name, &error);
                    gmFree(image);
                    if (!ok) break;
                    ++printed;
                }
            } else {
                char name[64] = "";
                bool atEnd = false;
                GmHandle image = rcdCursorFirst(w, cursor, name);
                // The cursor only steps forward, so earlier records are read and freed. With first
                // = 2 the image of record 0 is replaced twice and record 2 is the one left. A
                // database that ends sooner leaves no image, which counts as an error below.
                for (int32_t skip = 0; image && skip < first; ++skip) {
                    gmFree(image);
                    image = rcdCursorNext(w, cursor, name, &atEnd);
                }
                // A record the cursor cannot read ends the run as an error,
                // not as the end of the database.
                if (!image) error = -1;
                while (image) {
                    if (at == count - 1) job.lastJob = 1;
                    const bool ok = printOne(w, &job, image, formId, name, &error);
                    gmFree(image);
                    image = nullptr;
                    if (!ok) break;
                    ++printed;
                    // Advanced before the cancel check, so a cancel noticed here reports the next
                    // record still to print: after records 0 to 2 have printed, at is 3.
                    ++at;
                    handlePending();
                    if (!IsWindow(w)) return printed;
                    if (prnIsAborted() || job.aborted) {
                        error = -5;
                        break;
                    }
                    if (at >= count) break;
                    image = rcdCursorNext(w, cursor, name, &atEnd);
                    // No image with atEnd set is the ordinary end of the database, even when fewer
                    // than count records came; without atEnd it is a read failure.
                    if (!image && !atEnd) error = -1;
                }
            }
            // at still names the record that failed, because it moves on only after a successful
            // print.
            if (error) *stop = at;
            endRun(w, &job);
        }
        rcdCloseCursor(w, cursor);
        if (error) writeStopNote(w, path, count, at);
    } else {
        *stop = first;
        error = -6;
    }
    if (code) *code = loopCode(error);
    return printed;
}

// Takes over the block in refArg and frees it on every path, even when no database path results.
// The answer is 1 only when the loop ended as done, and 0 otherwise.
int prtPrintDbRecords(HWND w, LPARAM refArg)
{
    GmHandle ref = reinterpret_cast<GmHandle>(refArg);
    const char kNoDb[] = "No DB file specified for print.";
    GmHandle full = ref ? dbuGetDbPath(w, recordTextOf(ref).c_str()) : nullptr;
    gmFree(ref);
    const std::string path = recordTextOf(full);
    gmFree(full);
    if (path.empty()) {
        msgError(w, kNoDb);
        return 0;
    }
    const int32_t count = rcdDbRecordCount(path.c_str());
    int32_t stop = -1;
    int code = kPrtLoopDone;
    // A database whose head cannot be read counts no records: the cursor
    // tells an empty database from one that cannot be opened.
    const int printed = count > 0 ? prtRecordLoop(w, path.c_str(), nullptr, 0, 0, &stop, &code) : 0;
    if (!IsWindow(w)) return 0;
    char text[400];
    if (count <= 0) {
        GmHandle cursor = rcdOpenCursor(w, path.c_str());
        if (cursor) rcdCloseCursor(w, cursor);
        if (!IsWindow(w)) return 0;
        // A cursor that opens means an empty database, reported just below; one that does not open
        // goes on to the switch as kPrtLoopNoCursor.
        code = cursor ? kPrtLoopDone : kPrtLoopNoCursor;
        if (cursor) {
            snprintf(text, sizeof text, "No records in database \r\n  %s\r\nfor printing.", path.c_str());
            msgError(w, text);
            return 0;
        }
    }
    switch (code) {
    case kPrtLoopDone:
        snprintf(text, sizeof text, "A total of %d records were printed successfully.", printed);
        info(w, text);
        return 1;
    case kPrtLoopUnreadable:
        // stop counts from 0 and the message from 1, so a stop at 3 is shown as record 4.
        snprintf(text, sizeof text, "Record %d of the database \r\n  %s\r\ncould not be read.  %d of %d records were printed.",
                 static_cast<int>(stop + 1), path.c_str(), printed, static_cast<int>(count));
        msgError(w, text);
        return 0;
    case kPrtLoopNoCursor:
        snprintf(text, sizeof text, "Could not open the database \r\n  %s\r\nfor printing.", path.c_str());
        msgError(w, text);
        return 0;
    default:
        // A cancelled run says nothing; a failed print run has reported itself.
        return 0;
    }
}

int prtSpecialPrint(HWND w, LPARAM)
{
    if (runDialog(w, "sprt_query") != 1) return 0;
    if (!vmEnter(w, 0) || !IsWindow(w)) return 0;
    // SendMessageA returns only after the command has been handled, so View Mode is left after the
    // selection and printing, not during them.
    SendMessageA(w, WM_COMMAND, 9134, 0);
    if (IsWindow(w)) SendMessageA(w, kVmMsgLeave, 0, 0);
    return 1;
}

// Collects database positions, either from picked names (first choice) or from the search wizard
// (second), then prints them as full pages or as labels. Names that were not found stay in the
// list as -1, so they reach the print routines as unreadable entries.
bool prtSelectAndPrint(HWND w)
{
    const int how = runDialog(w, "sprt_SELRCDOPTN");
    if (how == 0) return false;
    std::vector<int32_t> list;
    if (how == 1) {
        GmHandle chosen = rcdPickNames(w, "Select Records to Print", '\n');
        if (!chosen || !IsWindow(w)) {
            gmFree(chosen);
            return false;
        }
        GmHandle all = rcdListNames(w, '\n');
        list = prtNamesToPositions(recordTextOf(all), recordTextOf(chosen));
        gmFree(all);
        gmFree(chosen);
    } else {
        GmHandle found = nullptr;
        int32_t n = 0;
        if (!dbsrhWizard(w, fisGetDatabase(w), nullptr, 0, &found, &n) || !IsWindow(w)) {
            gmFree(found);
            return false;
        }
        {
            // The inner block releases the lock before the handle is freed.
            GmLock<int32_t> f(found);
            if (f) list.assign(f.get(), f.get() + n);
        }
        gmFree(found);
    }
    if (list.empty()) {
        msgMessageId(w, kTextNoneSelected, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    // Printing shows one record after another in this window, so the view index is kept to bring
    // the user back to the record seen before.
    const int32_t back = fisGetViewIndex(w);
    bool labels = false;
    // Labels are offered for one-page forms only; a form with more pages goes straight to record
    // printing.
    if (wsGetPageCount(w) == 1) {
        const int kind = runDialog(w, "sprt_optn");
        if (kind == 0) {
            info(w, "Print job cancenlled.");
            if (IsWindow(w)) {
                vmGoTo(w, back);
                InvalidateRect(w, nullptr, TRUE);
            }
            return false;
        }
        labels = kind == 2;
    }
    const int32_t n = static_cast<int32_t>(list.size());
    int32_t stop = -1, skipped = 0;
    const bool ok = labels ? prtRecordLabels(w, list.data(), n, 0, &stop)
                           : prtRecordsByList(w, list.data(), n, 0, &stop, &skipped);
    if (!IsWindow(w)) return ok;
    // With 5 entries of which 2 could not be read, this reports 3 of 5 passed over and 2
    // unreadable.
    if (ok && skipped > 0) {
        char text[128];
        snprintf(text, sizeof text, "%d of %d records were passed over to the printer; %d could not be read.",
                 static_cast<int>(n - skipped), static_cast<int>(n), static_cast<int>(skipped));
        info(w, text);
    } else if (ok) {
        info(w, "Print job passed over to printer successfully.");
    } else if (stop < 0) {
        // A failure that left stop at -1 has no record to blame, as when the label layout dialog
        // is cancelled.
        info(w, "Print cancelled");
    } else {
        msgError(w, "Print error.");
    }
    if (IsWindow(w)) {
        vmGoTo(w, back);
        InvalidateRect(w, nullptr, TRUE);
    }
    return ok;
}

// Prints each listed record as its own job of one run. An unreadable entry does not end the run; a
// failed print job does, and *stop then holds its index in the list. An empty or null list returns
// false with *stop at -1.
bool prtRecordsByList(HWND w, const int32_t* list, int32_t count, int32_t first, int32_t* stop, int32_t* skipped)
{
    *stop = -1;
    if (skipped) *skipped = 0;
    if (!list || count <= 0) return false;
    PrintMode mode(w);
    PrintJobRec job;
    initRecordJob(&job, w, count - first);
    prnSetAborted(false);
    bool ok = true;
    for (int32_t i = first; i < count; ++i) {
        char name[64] = "";
        // A negative entry is never looked up; it goes the same way as a record that cannot be
        // read.
        GmHandle image = list[i] >= 0 ? rcdReadNth(w, list[i], name) : nullptr;
        const bool shown = image && rcdShowRecord(w, image, false);
        gmFree(image);
        if (!IsWindow(w)) return false;
        if (!shown) {
            if (skipped) ++*skipped;
            continue;
        }
        rcdSetRecordName(w, name);
        if (i == count - 1) job.lastJob = 1;
        if (!prnRunDocJob(w, &job)) {
            *stop = i;
            ok = false;
            break;
        }
        ++job.jobIndex;
    }
    endRun(w, &job);
    return ok;
}

// Prints the records onto label sheets in a single job. The job prints the current page once for
// each sheet, and records are brought in through the step hook, which reads g_step. The list must
// therefore be in place before prnRunDocJob starts.
bool prtRecordLabels(HWND w, const int32_t* list, int32_t count, int32_t first, int32_t* stop)
{
    *stop = -1;
    GmHandle page = wsGetCurPage(w);
    LabelLayoutRec rec;
    // Starts the layout zeroed, so the label dialog gets defined values even when there is no
    // current page to read them from.
    memset(&rec, 0, sizeof rec);
    if (page) pgGetLabelSpec(page, &rec);
    if (!prnChooseLabelCb(w, &rec) || !IsWindow(w)) return false;
    const int perSheet = rec.rows * rec.columns;
    // Also keeps the division below from a zero divisor.
    if (perSheet <= 0 || count - first <= 0) return false;
    // Rounds up to whole sheets: with 30 labels to a sheet, 30 records need (30 + 29) / 30 = 1
    // sheet and 31 records need 2.
    const int sheets = (count - first + perSheet - 1) / perSheet;
    PrintJobRec job;
    prnInitJob(&job, w, kPrnJobPrint, 1, wsGetCurPageIndex(w), nullptr, nullptr, nullptr);
    job.recordHook = stepHook;
    job.options = kPrnOptEntireSheet;
    lblLayoutToPage(&job.labels, &rec);
    // One sheet per entry of the page list, each the current page.
    std::vector<int32_t> pages(static_cast<size_t>(sheets), wsGetCurPageIndex(w));
    job.pageList = gmFromBytes(pages.data(), static_cast<int32_t>(pages.size() * sizeof(int32_t)));
    job.listCount = static_cast<int16_t>(sheets);
    job.range = kPrnRangeList;
    // Step 1 empties the list and sets the position to 0, so it has to come before the list is
    // filled and before step 10 sets the starting position.
    prtRecordStep(w, 1, 0, 0);
    g_step.list.assign(list, list + count);
    prtRecordStep(w, 10, first, 0);
    bool ok;
    {
        PrintMode mode(w);
        prnSetAborted(false);
        ok = prnRunDocJob(w, &job);
    }
    // Only a record that could not be shown gives a stop position; any other failed run leaves
    // *stop at -1.
    if (!ok && g_step.failure) *stop = prtRecordStep(w, 12, 0, 0);
    prtRecordStep(w, 4, 0, 0);
    if (IsWindow(w) && prnPaintNoted(w)) InvalidateRect(w, nullptr, TRUE);
    return ok;
}

// The label run's small command set: 1 resets, 2 shows the current record, 3 moves to the next, 4
// drops the list, 5 tells whether the position is still below the count, 10 sets the position, and
// 11 to 13 read back failure, failedAt and position. Unknown codes answer 0.
int prtRecordStep(HWND w, int code, int value, int)
{
    StepState& s = g_step;
    const int32_t count = static_cast<int32_t>(s.list.size());
    switch (code) {
    case 1:
        s.list.clear();
        s.position = 0;
        s.failure = 0;
        s.failedAt = -1;
        return 1;
    case 2: {
        // Running past the end of the list answers 0 without noting a failure, so sheet places
        // left over after the last record are not taken for an error.
        if (s.position < 0 || s.position >= count) return 0;
        char name[64] = "";
        GmHandle image = s.list[s.position] >= 0 ? rcdReadNth(w, s.list[s.position], name) : nullptr;
        const bool shown = image && rcdShowRecord(w, image, false);
        gmFree(image);
        if (!shown) {
            // Remembers the list index for prtRecordLabels, which fetches it with step 12 once the
            // job has failed.
            s.failedAt = s.position;
            s.failure = -1;
            return 0;
        }
        rcdSetRecordName(w, name);
        return 1;
    }
    case 3: ++s.position; return 1;
    case 4:
        s.list.clear();
        s.position = -1;
        return 0;
    case 5: return s.position < count ? 1 : 0;
    case 10: s.position = value; return 1;
    case 11: return s.failure;
    case 12: return s.failedAt;
    case 13: return s.position;
    default: return 0;
    }
}
