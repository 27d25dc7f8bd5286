// The record database load test (dbtest_save).
#include "rtcommands/rcmddbtest.h"
#include "rtcommands/rcmdexec.h"
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include "fillin/ibaccess.h"
#include "fillin/ibstamp.h"
#include "fillin/ibvalue.h"
#include "fillin/fisstate.h"
#include "formlogic/fdo.h"
#include "formlogic/fldvaluetype.h"
#include "foundation/msg.h"
#include "foundation/prg.h"
#include "foundation/wnd.h"
#include "rtdatabase/rcddb.h"
#include "store/olb.h"
#include "workspace/wsview.h"

namespace {
// Loads a record database with generated records by filling the boxes of the current page and
// having the page window save the filling, round after round. dbtSaveTestRecords drives the loop:
// fillPage sets the boxes, dbtTestName makes the record name, and a WM_COMMAND message carries
// that name to the page. Two scoped helpers surround the loop, one holding the form's save option
// off, the other showing progress on long runs. The clock and the random seed are started once,
// before the first round.
enum : WPARAM { kCmdSaveTestRecord = 9105 };
enum { kTestProgressFrom = 50, kTextDefault = 24, kTextMost = 64, kNumberMost = 100 };

bool isTextType(int16_t type) { return type == 3 || type == 14; }

// Fills every box of the current page; false when nothing could be set.
bool fillPage(HWND page)
{
    const int16_t count = ibCount(page);
    for (int16_t i = 0; i < count; ++i) {
        // Type and length are copied out while the list is locked, and the lock is released before
        // a value is set, so the set calls below do not run under it.
        const InputBoxRec* b = ibLockBox(page, i);
        if (!b) continue;
        const int16_t type = b->dataType;
        const int16_t maxChars = b->maxChars;
        ibUnlockList(page);
        if (fldIsNumericType(type)) {
            char text[16];
            snprintf(text, sizeof text, "%d", 1 + rand() % kNumberMost);
            if (ibSetValueTextAt(page, i, text, static_cast<int32_t>(strlen(text)) + 1) < 0) return false;
        } else if (isTextType(type)) {
            const std::string text = dbtTestText(maxChars);
            if (ibSetValueTextAt(page, i, text.c_str(), static_cast<int32_t>(text.size()) + 1) < 0) return false;
        } else if (fldIsDateType(type)) {
            ibStampValue(page, i);
        }
    }
    return true;
}

// Keeps the form's save option off for the run and puts it back after.
class SaveOptionOff {
public:
    // was_ is read before set(false) runs, so the destructor can put back what the form had at the
    // start.
    explicit SaveOptionOff(HWND page) : page_(page), was_(fdoSaveOption(wsGetForm(page))) { set(false); }
    ~SaveOptionOff() { set(was_); }
    SaveOptionOff(const SaveOptionOff&) = delete;
    SaveOptionOff& operator=(const SaveOptionOff&) = delete;
private:
    void set(bool on)
    {
        GmHandle form = wsGetForm(page_);
        GmHandle changed = form ? fdoSetSaveOption(form, on) : nullptr;
        // The setter may answer another handle than the one it was given; the page must then be
        // switched to it, or it would go on with the old form.
        if (changed && changed != form) wsSetForm(page_, changed);
    }
    HWND page_;
    bool was_;
};

class Progress {
public:
    Progress(HWND page, int32_t count)
        : w_(count > kTestProgressFrom ? prgOpen(page, "Saving test records...", 0, count) : nullptr) {}
    ~Progress() { if (w_) prgClose(w_); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    void at(int32_t n) { if (w_) prgSetPos(w_, n); }
private:
    PrgWindow w_;
};
}  // namespace

std::string dbtTestText(int16_t maxChars)
{
    // For example -1 gives 24 characters, 0 an empty text, 63 gives 63 and 200 gives 64.
    int n = maxChars < 0 ? kTextDefault : maxChars > kTextMost - 1 ? kTextMost : maxChars;
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>(32 + rand() % 96);
    return s;
}

std::string dbtTestName(int32_t n)
{
    char name[32];
    snprintf(name, sizeof name, "Test_%06ld", static_cast<long>(n));
    return name;
}

int dbtSaveTestRecords(HWND page, int32_t count)
{
    GmHandle lib = fisGetDatabase(page);
    if (!page || !lib) {
        msgError(page, "Can not do DB test because no DB is currently selected.");
        return 0;
    }
    // A line taken from field data asks before it writes the database.
    if (!rcmdDataMayAct(page)) return 0;
    clkStart();
    srand(static_cast<unsigned>(time(nullptr)));
    // Numbering starts at the library's present object count: with 120 objects the first name is
    // Test_000120. A round whose filling fails uses up no number.
    int32_t number = olbGetObjCount(page, lib);
    int32_t saved = 0;
    {
        SaveOptionOff option(page);
        Progress progress(page, count);
        // The window is tested again before each round, because the save command sent below runs
        // the page's own code.
        for (int32_t round = 0; round < count && IsWindow(page); ++round) {
            progress.at(round);
            if (!fillPage(page)) continue;
            GmHandle name = gmFromStr(dbtTestName(number).c_str());
            ++number;
            if (!name) break;
            // The page window takes the name block over.
            SendMessageA(page, WM_COMMAND, kCmdSaveTestRecord, reinterpret_cast<LPARAM>(name));
            ++saved;
        }
    }
    char text[96];
    snprintf(text, sizeof text, "%ld records saved, Elapse time = %lu", static_cast<long>(saved),
             static_cast<unsigned long>(clkElapsed()));
    msgMessage(page, text, MB_OK);
    return saved > 0 ? 1 : 0;
}
