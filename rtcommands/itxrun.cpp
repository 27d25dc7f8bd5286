// The run dialog of the text import.
#include "rtcommands/itxrun.h"
#include <sys/stat.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "foundation/cfg.h"
#include "foundation/fldlg.h"
#include "foundation/flpath.h"
#include "foundation/msg.h"
#include "foundation/nv.h"
#include "foundation/prg.h"
#include "foundation/wnd.h"
#include "rtcommands/itxconf.h"
#include "rtcommands/itxmap.h"
#include "rtdatabase/fldmap.h"
#include "rtdatabase/rcddb.h"
#include "rtdatabase/rcdimport.h"

namespace {
const char kSavedRect[] = "Extend_Tx_Import";
const char kLastConf[] = "ITX_LastConfPath";
const char kLastData[] = "ITX_LastDataPath";
const char kConfFilter[] = "Text File Import Configuration (*.icf)|*.icf|";
const char kTextFilter[] = "Text (*.txt)|*.txt|";

// The state of the one run dialog. It owns the configuration, the mapper list and the open file.
// The index holds byte positions that are valid only for that file as read with that
// configuration.
struct RunState {
    HWND dlg = nullptr;
    HWND page = nullptr;
    GmHandle conf = nullptr;
    GmHandle mapper = nullptr;
    int32_t mapperCount = 0;
    FILE* data = nullptr;
    std::string dataPath;
    // Size and time of the file as last indexed, kept to notice a change on disk; -1 before that.
    int64_t dataSize = -1;
    int64_t dataTime = -1;
    std::vector<int64_t> index;
    // Zero-based record on show, -1 for none; the dialog displays it plus one.
    int32_t current = -1;
};
RunState g_run;

std::string itemText(HWND dlg, int id)
{
    char text[kFlPathMax] = "";
    GetDlgItemTextA(dlg, id, text, sizeof text);
    return text;
}

// A path without a separator gives an empty folder; "jobs\a.icf" gives "jobs".
std::string folderOf(const std::string& path)
{
    const size_t at = path.find_last_of("\\/");
    return at == std::string::npos ? std::string() : path.substr(0, at);
}

// On failure the outputs are not touched, so callers preset them.
bool statOf(const std::string& path, int64_t* size, int64_t* time)
{
    struct _stati64 st;
    if (_stati64(path.c_str(), &st) != 0) return false;
    *size = st.st_size;
    *time = st.st_mtime;
    return true;
}

// The index goes together with the file, because its positions mean nothing for another one. The
// path is kept.
void dropData()
{
    if (g_run.data) fclose(g_run.data);
    g_run.data = nullptr;
    g_run.index.clear();
    g_run.current = -1;
    g_run.dataSize = g_run.dataTime = -1;
    if (g_run.dlg) {
        SetDlgItemTextA(g_run.dlg, kItxIdCount, "");
        SetDlgItemTextA(g_run.dlg, kItxIdIndex, "");
    }
}

void dropAll()
{
    dropData();
    gmFree(g_run.conf);
    g_run.conf = nullptr;
    // The count is needed to free the list, so it is cleared afterwards.
    mapFreeList(g_run.mapper, g_run.mapperCount);
    g_run.mapper = nullptr;
    g_run.mapperCount = 0;
}

struct ImportProgress {
    PrgWindow window = nullptr;
    int64_t size = 0;
};
bool tick(void* context, int64_t position)
{
    ImportProgress* p = static_cast<ImportProgress*>(context);
    // Small files have no progress window and are indexed to the end.
    if (!p->window) return true;
    // Position 3000000 in a file of 4000000 bytes gives 75. The product is formed in 64 bits, and
    // a size of 0 is replaced by 1 to avoid dividing by zero.
    prgSetPos(p->window, static_cast<int32_t>(position * 100 / (p->size ? p->size : 1)));
    return !prgCancelled(p->window);
}

// Indexes the open data file; a file over 1 MB shows the progress window.
void indexData()
{
    ImportProgress p;
    // Size and time are taken before the reading, so a change made during the indexing shows up as
    // a difference at the next check.
    statOf(g_run.dataPath, &g_run.dataSize, &g_run.dataTime);
    p.size = g_run.dataSize;
    if (p.size > kItxProgressBytes) p.window = prgOpen(g_run.dlg, "Indexing records...", 0, 100, true);
    g_run.index = itxIndexRecords(g_run.conf, g_run.data, tick, &p);
    if (p.window) prgClose(p.window);
    // After a cancel this is the number of records found up to then.
    if (g_run.dlg) SetDlgItemInt(g_run.dlg, kItxIdCount, static_cast<UINT>(g_run.index.size()), FALSE);
}

// A data file changed on disk since it was indexed is opened and indexed
// again before a record is read from it.
void reindexWhenChanged()
{
    int64_t size = -1, time = -1;
    // When the file can no longer be queried, the open file and its index stay in use.
    if (!statOf(g_run.dataPath, &size, &time) || (size == g_run.dataSize && time == g_run.dataTime)) return;
    if (g_run.data) fclose(g_run.data);
    g_run.data = fopen(g_run.dataPath.c_str(), "rb");
    // The old positions are dropped even if the file cannot be reopened; itxShowRecord then finds
    // no file and fails.
    g_run.index.clear();
    if (g_run.data) indexData();
}

// Selects the entered index after the message, so that typing replaces it.
void refuse(HWND dlg, const char* text)
{
    msgError(dlg, text);
    if (!dlg) return;
    HWND edit = GetDlgItem(dlg, kItxIdIndex);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    SetFocus(edit);
}

void step(HWND dlg, int dir)
{
    const int32_t count = static_cast<int32_t>(g_run.index.size());
    // With nothing shown yet, current is -1, so a step forward goes to record 0 if there is one.
    if (dir > 0 && (count == 0 || g_run.current >= count - 1)) {
        msgError(dlg, "You are currently at the last record.");
        return;
    }
    if (dir < 0 && g_run.current <= 0) {
        msgError(dlg, "You are currently at the first record.");
        return;
    }
    const int32_t to = g_run.current + dir;
    if (!itxShowRecord(to)) {
        char text[80];
        snprintf(text, sizeof text, "Failed to import the %d-th record", to + 1);
        msgError(dlg, text);
    }
}

void goTo(HWND dlg)
{
    const std::string text = itemText(dlg, kItxIdIndex);
    char* end = nullptr;
    const long n = strtol(text.c_str(), &end, 10);
    // The number may be followed by a blank but not by other characters: "12 " passes and "12x" is
    // refused. A text of blanks parses as 0 and fails the range test below.
    if (text.empty() || (end && *end && *end != ' ')) {
        refuse(dlg, "Must enter the index to go to.");
        return;
    }
    const int32_t count = static_cast<int32_t>(g_run.index.size());
    if (n < 1 || n > count) {
        char msg[80];
        snprintf(msg, sizeof msg, "The record index must be between 1 and %d.", count);
        refuse(dlg, msg);
        return;
    }
    // The user counts from 1 and the index from 0, so an entry of 3 shows record 2.
    if (!itxShowRecord(static_cast<int32_t>(n - 1))) {
        char msg[80];
        snprintf(msg, sizeof msg, "Failed to import the %ld-th record.", n);
        refuse(dlg, msg);
    }
}

void chooseConf(HWND dlg)
{
    char path[kFlPathMax] = "";
    if (cfgGetStr(kLastConf, path) <= 0 || !path[0])
        snprintf(path, sizeof path, "%s", folderOf(itemText(dlg, kItxIdConfPath)).c_str());
    char filter[sizeof kConfFilter];
    // The filter is converted in its buffer, so a writable copy of the constant is needed.
    memcpy(filter, kConfFilter, sizeof filter);
    flFilterFromBars(filter);
    if (!flOpenDialog(dlg, "Open Configuration File", path, "icf", filter)) return;
    SetDlgItemTextA(dlg, kItxIdConfPath, path);
    itxRunLoadConf(path);
    // The path is remembered whether or not the configuration could be loaded.
    cfgSetStr(kLastConf, path);
}

void chooseData(HWND dlg)
{
    // The configuration decides where records begin, so a data file cannot be indexed without one.
    if (!g_run.conf) {
        msgError(dlg, "You must open a configuration file first before opening a data file.");
        return;
    }
    char path[kFlPathMax] = "";
    // The dialog starts from the last data folder, then the last configuration path, then the
    // folder of the configuration shown.
    if (cfgGetStr(kLastData, path) <= 0 || !path[0])
        if (cfgGetStr(kLastConf, path) <= 0 || !path[0])
            snprintf(path, sizeof path, "%s", folderOf(itemText(dlg, kItxIdConfPath)).c_str());
    char filter[sizeof kTextFilter];
    memcpy(filter, kTextFilter, sizeof filter);
    flFilterFromBars(filter);
    if (!flOpenDialog(dlg, "Select a Data File", path, "txt", filter)) return;
    itxRunOpenData(path);
    // Only the folder is stored here, while chooseConf stores the whole path.
    cfgSetStr(kLastData, folderOf(path).c_str());
}

// The dialog's last screen rectangle, kept for the program's run: read from
// the setting when the program starts, written back when it ends.
RECT g_savedRect = {0, 0, 0, 0};

void keepRect(HWND dlg)
{
    RECT r;
    // A failed query or an empty rectangle leaves the earlier one in place.
    if (GetWindowRect(dlg, &r) && !IsRectEmpty(&r)) g_savedRect = r;
}

void placeAtSavedRect(HWND dlg)
{
    if (IsRectEmpty(&g_savedRect)) return;
    // Only the position is restored; the dialog keeps the size of its template.
    SetWindowPos(dlg, nullptr, g_savedRect.left, g_savedRect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK runProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: return TRUE;
    case WM_COMMAND:
        if (HIWORD(wp) != BN_CLICKED) return FALSE;
        switch (LOWORD(wp)) {
        case kItxIdConf: chooseConf(dlg); return TRUE;
        case kItxIdData: chooseData(dlg); return TRUE;
        case kItxIdGoTo: goTo(dlg); return TRUE;
        case kItxIdNext: step(dlg, 1); return TRUE;
        case kItxIdPrevious: step(dlg, -1); return TRUE;
        case kItxIdHelp: hlpShowKeyword(dlg, "Import, from Multi-Line, Multi-Record Text File"); return TRUE;
        case IDOK:
        // The dialog is modeless, so it is destroyed rather than ended with EndDialog.
        case IDCANCEL: DestroyWindow(dlg); return TRUE;
        default: return FALSE;
        }
    case WM_DESTROY:
        // The order matters: the rectangle is read while the window exists, and dropAll closes the
        // file and frees the blocks before the state that refers to them is reset.
        keepRect(dlg);
        dropAll();
        g_run = RunState();
        return FALSE;
    default: return FALSE;
    }
}
}  // namespace

HWND itxShowRunDlg(HWND page, const char* confPath)
{
    // While a dialog is open it is returned as it is, and the page and path passed in are ignored.
    if (g_run.dlg && IsWindow(g_run.dlg)) return g_run.dlg;
    g_run = RunState();
    HWND dlg = CreateDialogParamA(GetModuleHandleA(nullptr), "itx_exec", page, runProc, 0);
    if (!dlg) return nullptr;
    // The handle must be stored before a configuration is loaded, since the loading clears and
    // fills controls through it.
    g_run.dlg = dlg;
    g_run.page = page;
    placeAtSavedRect(dlg);
    if (confPath && confPath[0]) {
        SetDlgItemTextA(dlg, kItxIdConfPath, confPath);
        itxRunLoadConf(confPath);
    }
    ShowWindow(dlg, SW_SHOW);
    return dlg;
}

// Blanks around the commas are optional. "10, 20, 410, 320" gives a rectangle 400 wide and 300
// high; one without width or height is refused, and the output is then untouched.
bool itxParseSavedRect(const char* text, RECT* out)
{
    long l = 0, t = 0, r = 0, b = 0;
    if (!text || !out || sscanf(text, "%ld , %ld , %ld , %ld", &l, &t, &r, &b) != 4 || r <= l || b <= t) return false;
    *out = RECT{l, t, r, b};
    return true;
}

void itxLoadSavedRect()
{
    // Cleared first, so a missing or unreadable setting leaves no saved position.
    g_savedRect = RECT{0, 0, 0, 0};
    char text[kCfgMaxText] = "";
    RECT r;
    if (cfgGetStr(kSavedRect, text) <= 0 || !itxParseSavedRect(text, &r)) return;
    // The work area may differ from the one the rectangle was saved on.
    wndFitToWorkArea(&r);
    if (!IsRectEmpty(&r)) g_savedRect = r;
}

void itxStoreSavedRect()
{
    // Without a rectangle nothing is written, and an earlier setting stays.
    if (IsRectEmpty(&g_savedRect)) return;
    char text[64];
    snprintf(text, sizeof text, "%ld, %ld, %ld, %ld", g_savedRect.left, g_savedRect.top, g_savedRect.right,
             g_savedRect.bottom);
    cfgSetStr(kSavedRect, text);
}

bool itxGetSavedRect(RECT* out)
{
    if (out) *out = g_savedRect;
    return !IsRectEmpty(&g_savedRect);
}

HWND itxGetRunDlg() { return g_run.dlg && IsWindow(g_run.dlg) ? g_run.dlg : nullptr; }

// The cleanup happens in the WM_DESTROY case of runProc, so destroying the window is enough.
void itxCloseRunDlg()
{
    if (HWND dlg = itxGetRunDlg()) DestroyWindow(dlg);
}

void itxPageClosing(HWND page)
{
    // Records are shown on the page the dialog was opened for, so the dialog must not outlast it;
    // other pages closing have no effect.
    if (page && g_run.page == page) itxCloseRunDlg();
}

bool itxRunLoadConf(const char* path)
{
    // The old configuration, mapper and data are gone from here on, even when the new file cannot
    // be read.
    dropAll();
    if (g_run.dlg) SetDlgItemTextA(g_run.dlg, kItxIdDataPath, "");
    g_run.conf = itxReadConf(g_run.dlg, path);
    if (!g_run.conf) return false;
    std::string mapper;
    if (itxGetStr(g_run.conf, kItxMapperFile, &mapper)) {
        if (!flIsAbsolutePath(mapper.c_str())) {
            const std::string folder = folderOf(path ? path : "");
            // A relative mapper path is taken from the configuration's folder: "m.map" named in
            // "jobs\a.icf" becomes "jobs\m.map".
            if (!folder.empty()) mapper = folder + "\\" + mapper;
        }
        bool expr = false;
        // A mapper that yields no entries does not fail the load; itxMapFields then matches by
        // field name.
        g_run.mapper = mapReadFile(g_run.page, mapper.c_str(), &g_run.mapperCount, true, &expr);
    }
    return true;
}

bool itxRunOpenData(const char* path)
{
    if (!g_run.conf) return false;
    if (g_run.dlg) SetDlgItemTextA(g_run.dlg, kItxIdDataPath, path);
    dropData();
    g_run.dataPath = path ? path : "";
    g_run.data = fopen(g_run.dataPath.c_str(), "rb");
    if (!g_run.data) return false;
    indexData();
    // The answer stays true when the first record cannot be shown, since the file is open and
    // indexed.
    if (!g_run.index.empty()) itxShowRecord(0);
    return true;
}

bool itxShowRecord(int32_t i)
{
    if (!g_run.data) return false;
    // This may reopen the file and rebuild the index, so the file and the range are tested after
    // it.
    reindexWhenChanged();
    if (!g_run.data || i < 0 || i >= static_cast<int32_t>(g_run.index.size())) return false;
    if (fseeko64(g_run.data, g_run.index[i], SEEK_SET) != 0) return false;
    int32_t count = 0;
    GmHandle table = itxReadRecord(g_run.conf, g_run.data, &count);
    GmHandle formId = rcdFormIdOf(g_run.page);
    GmHandle image = itxMapFields(g_run.dlg, table, count, formId, g_run.mapper, g_run.mapperCount);
    nvFreeTable(table, count);
    gmFree(formId);
    if (!image) {
        msgError(g_run.dlg, "Failed to read the specified record.");
        return false;
    }
    rcdShowImported(g_run.page, image, true);
    // The page has been given the image by now, and the block is still this function's to free.
    gmFree(image);
    // The current record changes only after a successful import, so after a failure the next step
    // starts from the record still on show.
    g_run.current = i;
    if (g_run.dlg) SetDlgItemInt(g_run.dlg, kItxIdIndex, static_cast<UINT>(i + 1), FALSE);
    return true;
}

int32_t itxRunCount() { return static_cast<int32_t>(g_run.index.size()); }
int32_t itxRunCurrent() { return g_run.current; }
