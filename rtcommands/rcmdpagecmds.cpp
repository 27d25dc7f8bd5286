// Commands that run a page window's menu command on the page's record and
// values, and the few that act on the fill-in state themselves.
#include <cstring>
#include <string>
#include "fillin/fisbuild.h"
#include "fillin/fisstate.h"
#include "fillin/ibinplace.h"
#include "fillin/ibrecalc.h"
#include "fillin/ibstamp.h"
#include "foundation/flpath.h"
#include "foundation/gm.h"
#include "model/frmpath.h"
#include "rtcommands/rcmdexec.h"
#include "rtcommands/rcmdhandlers.h"
#include "rtcommands/rcmdhost.h"
#include "rtcommands/rcmdlines.h"
#include "rtcommands/rcmdstate.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
enum : WPARAM {
    kCmdFax = 114,
    kCmdUndo = 200,
    kCmdFaxAll = 1202,
    kCmdUpdateRecord = 9094,
    kCmdExportText = 9108,
    kCmdExportXfer = 9109,
    kCmdNewRecord = 9118,
    kCmdResetPage = 9153,
    kCmdCreateReport = 9254,
    kCmdUnloadMapper = 9262,
    kCmdSaveToDb = 9710,
};
enum : int16_t {
    kIdExpoXrc = 20329,
    kIdNextRecord = 20374,
    kIdCreateReport = 20483,
    kIdFax = 20463,
};

LRESULT send(HWND page, WPARAM id, LPARAM lp = 0) { return SendMessageA(page, WM_COMMAND, id, lp); }

std::string trimmed(const char* text)
{
    if (!text) return std::string();
    std::string s(text);
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return std::string();
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

void editedBoxIsCurrent(HWND page) { rcmdSetEditedBox(page, fisCurBox(page)); }

// True when the path lies in the folder or below it.
bool inside(const char* path, const char* folder)
{
    const size_t n = strlen(folder);
    if (n == 0 || _strnicmp(path, folder, n) != 0) return false;
    if (folder[n - 1] == '\\' || folder[n - 1] == '/') return true;
    return path[n] == '\\' || path[n] == '/';
}
}  // namespace

int16_t rcmdUpdateRecord(const RcmdCall& c)
{
    send(c.page, kCmdUpdateRecord);
    return fisGetCmdResult(c.page);
}

int16_t rcmdSaveRecordToDb(const RcmdCall& c)
{
    const std::string name = trimmed(c.arg);
    GmHandle block = name.empty() ? nullptr : gmFromStr(name.c_str());
    send(c.page, kCmdSaveToDb, reinterpret_cast<LPARAM>(block));
    return kRcmdDone;
}

int16_t rcmdNewRecord(const RcmdCall& c)
{
    send(c.page, kCmdNewRecord);
    rcmdSetEditedBox(c.page, -1);
    rcmdSetFocusBox(c.page, fisCurBox(c.page));
    ibEndTextEdit(c.page, 1);
    rcmdSetValueChanged(c.page, 1);
    return kRcmdDone;
}

int16_t rcmdStepRecord(const RcmdCall& c)
{
    if (rcmdHost().stepRecord(c.page, c.id == kIdNextRecord ? 1 : -1)) editedBoxIsCurrent(c.page);
    return kRcmdDone;
}

int16_t rcmdExport(const RcmdCall& c)
{
    const std::string name = trimmed(c.arg);
    if (name.empty()) return kRcmdFailed;
    GmHandle path = frmResolvePath(c.page, name.c_str());
    if (!path) return kRcmdFailed;
    bool allowed = false;
    {
        // A script writes only inside its form's folder: a name cannot lead
        // the record out of it.
        GmLock<char> p(path);
        char folder[MAX_PATH] = "";
        wsGetFolder(c.page, folder);
        char normal[MAX_PATH] = "";
        if (p && strlen(p.get()) < sizeof normal) {
            strcpy(normal, p.get());
            allowed = flNormalizePath(normal) && inside(normal, folder);
        }
    }
    if (!allowed || !rcmdDataMayAct(c.page)) {
        gmFree(path);
        return kRcmdFailed;
    }
    // The page window takes the block over.
    send(c.page, c.id == kIdExpoXrc ? kCmdExportXfer : kCmdExportText, reinterpret_cast<LPARAM>(path));
    return kRcmdDone;
}

int16_t rcmdUnloadMapper(const RcmdCall& c)
{
    send(c.page, kCmdUnloadMapper);
    return kRcmdDone;
}

int16_t rcmdClearPage(const RcmdCall& c)
{
    send(c.page, kCmdResetPage);
    editedBoxIsCurrent(c.page);
    return kRcmdDone;
}

int16_t rcmdUndo(const RcmdCall& c)
{
    send(c.page, kCmdUndo);
    return kRcmdDone;
}

int16_t rcmdUpdate(const RcmdCall& c)
{
    ibStampEmpty(c.page);
    ibRecalcAll(c.page);
    return kRcmdDone;
}

int16_t rcmdResetChanged(const RcmdCall& c)
{
    wsClearModified(c.page);
    return kRcmdDone;
}

int16_t rcmdLoadCounter(const RcmdCall& c)
{
    fisRefreshCounters(c.page);
    return kRcmdDone;
}

int16_t rcmdSendToPage(const RcmdCall& c)
{
    const WPARAM id = c.id == kIdCreateReport ? kCmdCreateReport : c.id == kIdFax ? kCmdFax : kCmdFaxAll;
    send(c.page, id);
    return kRcmdDone;
}
