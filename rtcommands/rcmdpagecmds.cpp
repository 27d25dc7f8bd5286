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
#include "foundation/msg.h"
#include "rtcommands/rcmdexec.h"
#include "rtcommands/rcmdargs.h"
#include "rtcommands/rcmdhandlers.h"
#include "rtcommands/rcmdhost.h"
#include "rtcommands/rcmdlines.h"
#include "rtcommands/rcmdstate.h"
#include "rtcommands/rcmdupdate.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
// Menu command numbers of the page window, sent through sendPageCmd. They must match what that
// window handles.
enum : WPARAM {
    kCmdFax = 114,
    kCmdUndo = 200,
    kCmdFaxAll = 1202,
    kCmdUpdateRecord = 9094,
    kCmdExportText = 9108,
    kCmdExportXfer = 9109,
    kCmdImportText = 9115,
    kCmdImportXfer = 9116,
    kCmdImportValues = 9128,
    kCmdImportDialog = 9129,
    kCmdImportFromDb = 9141,
    kCmdImportValuesCont = 9450,
    kCmdNewRecord = 9118,
    kCmdResetPage = 9153,
    kCmdCreateReport = 9254,
    kCmdLoadMapper = 9261,
    kCmdUnloadMapper = 9262,
    kCmdSaveToDb = 9710,
};
// Script command ids for handlers that serve several commands. The handlers test for these and
// treat other ids as the remaining case.
enum : int16_t {
    kIdExpoXrc = 20329,
    kIdImporcd = 20331,
    kIdImpoasc = 20333,
    kIdNextRecord = 20374,
    kIdCreateReport = 20483,
    kIdFax = 20463,
};

// Sent, not posted: the page has finished the command on return, so callers can read
// fisGetCmdResult or fisCurBox straight after it.
LRESULT sendPageCmd(HWND page, WPARAM id, LPARAM lp = 0) { return SendMessageA(page, WM_COMMAND, id, lp); }

// Called after a command that may have changed the current box, so that the script's edited box
// follows the page's.
void editedBoxIsCurrent(HWND page) { rcmdSetEditedBox(page, fisCurBox(page)); }

// True when the path lies in the folder or below it.
bool inside(const char* path, const char* folder)
{
    // A matching beginning is not enough, as the next character must be a separator. For the
    // folder "C:\forms" (8 characters) the path "C:\formsold\a.txt" has an "o" at index 8 and is
    // outside. A folder that already ends in a separator needs only the match, and an empty folder
    // contains nothing.
    const size_t n = strlen(folder);
    if (n == 0 || _strnicmp(path, folder, n) != 0) return false;
    if (folder[n - 1] == '\\' || folder[n - 1] == '/') return true;
    return path[n] == '\\' || path[n] == '/';
}
}  // namespace

// The page's stored command result is returned as it is, without being mapped to kRcmdDone or
// kRcmdFailed.
int16_t rcmdUpdateRecord(const RcmdCall& c)
{
    sendPageCmd(c.page, kCmdUpdateRecord);
    return fisGetCmdResult(c.page);
}

// The name goes to the page as written; with no name the page gets a null block. The answer is
// done whatever the page made of it.
int16_t rcmdSaveRecordToDb(const RcmdCall& c)
{
    const std::string name = rcmdTrimArg(c.arg);
    GmHandle block = name.empty() ? nullptr : gmFromStr(name.c_str());
    sendPageCmd(c.page, kCmdSaveToDb, reinterpret_cast<LPARAM>(block));
    return kRcmdDone;
}

int16_t rcmdNewRecord(const RcmdCall& c)
{
    // The command runs first, so that fisCurBox below already gives the new record's current box.
    // That box gets the focus, while -1 leaves no box marked as edited.
    sendPageCmd(c.page, kCmdNewRecord);
    rcmdSetEditedBox(c.page, -1);
    rcmdSetFocusBox(c.page, fisCurBox(c.page));
    ibEndTextEdit(c.page, 1);
    rcmdSetValueChanged(c.page, 1);
    return kRcmdDone;
}

int16_t rcmdStepRecord(const RcmdCall& c)
{
    // Every id but kIdNextRecord steps back. When the host reports no step, the edited box is left
    // as it was.
    if (rcmdHost().stepRecord(c.page, c.id == kIdNextRecord ? 1 : -1)) editedBoxIsCurrent(c.page);
    return kRcmdDone;
}

// Writes the record to a file inside the form's folder. The transfer export takes the whole
// argument as the name, blanks included; the text export splits off a delimiter.
int16_t rcmdExport(const RcmdCall& c)
{
    std::string name = rcmdTrimArg(c.arg);
    // expoasc: the file, then optionally a word whose first character is the
    // text delimiter.
    std::string delim;
    if (c.id != kIdExpoXrc) {
        // For "out.txt ;" end is 7 and d is 8, so the delimiter is ";" and the name is cut to
        // "out.txt". Only the first character of the second word counts.
        const size_t end = name.find_first_of(" ,");
        if (end != std::string::npos) {
            const size_t d = name.find_first_not_of(" ,", end);
            if (d != std::string::npos) delim = name.substr(d, 1);
            name.resize(end);
        }
    }
    if (name.empty()) return kRcmdFailed;
    // The order below matters: resolve, normalize, then compare. inside compares plain text, so a
    // ".." still in the path would match the folder's beginning and yet lead out of it.
    char path[kFlPathMax] = "";
    // A script writes only inside its form's folder: a name cannot lead the
    // record out of it.
    if (!flResolvePathBuf(path, name.c_str(), c.base) || !flNormalizePath(path) || !inside(path, c.base))
        return kRcmdFailed;
    // Asked before the block is made, so a refusal leaves nothing to free.
    if (!rcmdDataMayAct(c.page)) return kRcmdFailed;
    // The resolved path, then the delimiter after a line feed.
    const std::string arg = delim.empty() ? std::string(path) : std::string(path) + "\n" + delim;
    GmHandle block = gmFromStr(arg.c_str());
    if (!block) return kRcmdFailed;
    // The page window takes the block over.
    sendPageCmd(c.page, c.id == kIdExpoXrc ? kCmdExportXfer : kCmdExportText, reinterpret_cast<LPARAM>(block));
    return kRcmdDone;
}

// Picks the page command from the script id and, for the text import, from a mode option, then
// passes the argument as a block. Only the plain text import resolves its file here; the other
// modes pass the name as written.
int16_t rcmdImportRecord(const RcmdCall& c)
{
    std::string arg = rcmdTrimArg(c.arg);
    WPARAM command = c.id == kIdImporcd ? kCmdImportFromDb : kCmdImportXfer;
    if (c.id == kIdImpoasc) {
        // "-D", "-M", "-N" or "-X" before the file chooses the mode.
        command = kCmdImportText;
        // The letter must be followed by a blank, a comma or the end, so "-data.txt" is still read
        // as a file name.
        if (arg.size() >= 2 && arg[0] == '-' && (arg.size() == 2 || arg[2] == ' ' || arg[2] == ',')) {
            // Clearing bit 0x20 folds lower case to upper: "d" (0x64) becomes "D" (0x44).
            switch (arg[1] & ~0x20) {
            case 'D': command = kCmdImportDialog; break;
            case 'M': command = kCmdImportValues; break;
            case 'N': command = kCmdImportValuesCont; break;
            case 'X':
                msgMessage(c.page, "XML file import is not supported at this time.", MB_OK | MB_ICONINFORMATION);
                return kRcmdFailed;
            default: break;
            }
            if (command != kCmdImportText) {
                // Skips the option and the separators after it: "-m a.txt" gives position 3 and
                // leaves "a.txt".
                const size_t at = arg.find_first_not_of(" ,", 2);
                arg = at == std::string::npos ? std::string() : arg.substr(at);
            }
        }
    }
    // Only the dialog mode can go without a name.
    if (arg.empty() && command != kCmdImportDialog) return kRcmdFailed;
    if (command == kCmdImportText) {
        // The file word resolved against the form, the delimiter word kept.
        const size_t end = arg.find_first_of(" ,");
        std::string delim;
        if (end != std::string::npos) {
            const size_t d = arg.find_first_not_of(" ,", end);
            if (d != std::string::npos) delim = arg.substr(d, 1);
            arg.resize(end);
        }
        char path[kFlPathMax] = "";
        if (!flResolvePathBuf(path, arg.c_str(), c.base)) return kRcmdFailed;
        arg = delim.empty() ? std::string(path) : std::string(path) + "\n" + delim;
    }
    GmHandle block = arg.empty() ? nullptr : gmFromStr(arg.c_str());
    // A null block is right when there is no name, but with a name it means that the block could
    // not be made.
    if (!arg.empty() && !block) return kRcmdFailed;
    // The page window takes the block over and records whether it worked.
    sendPageCmd(c.page, command, reinterpret_cast<LPARAM>(block));
    // The import may close the page, so the window is checked before its result is read. Only a
    // result of 1 counts as success.
    return IsWindow(c.page) && fisGetCmdResult(c.page) == 1 ? kRcmdDone : kRcmdFailed;
}

// rcmdDbPath turns the argument into the path, with a missing argument passed as empty text. If it
// fails, nothing is sent to the page.
int16_t rcmdLoadMapper(const RcmdCall& c)
{
    char path[kFlPathMax] = "";
    if (!rcmdDbPath(c.page, c.arg ? c.arg : "", c.base, path)) return kRcmdFailed;
    GmHandle block = gmFromStr(path);
    if (!block) return kRcmdFailed;
    // The page window takes the block over.
    sendPageCmd(c.page, kCmdLoadMapper, reinterpret_cast<LPARAM>(block));
    return kRcmdDone;
}

int16_t rcmdUnloadMapper(const RcmdCall& c)
{
    sendPageCmd(c.page, kCmdUnloadMapper);
    return kRcmdDone;
}

int16_t rcmdClearPage(const RcmdCall& c)
{
    sendPageCmd(c.page, kCmdResetPage);
    // Read after the reset, so that the edited box is the one the page now has as current.
    editedBoxIsCurrent(c.page);
    return kRcmdDone;
}

int16_t rcmdUndo(const RcmdCall& c)
{
    sendPageCmd(c.page, kCmdUndo);
    return kRcmdDone;
}

int16_t rcmdUpdate(const RcmdCall& c)
{
    // Stamping comes first so that the recalculation works with the stamped values.
    ibStampEmpty(c.page);
    ibRecalcAll(c.page);
    return kRcmdDone;
}

int16_t rcmdResetChanged(const RcmdCall& c)
{
    // Clears only the modified mark and sends the page no command. A following rcmdGoFile then
    // finds the form unmodified and leaves it without asking to save.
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
    // Any id other than the two tested sends kCmdFaxAll, so a new command routed here needs its
    // own case.
    const WPARAM id = c.id == kIdCreateReport ? kCmdCreateReport : c.id == kIdFax ? kCmdFax : kCmdFaxAll;
    sendPageCmd(c.page, id);
    return kRcmdDone;
}
