// Form and file commands: the target file, closing and reloading forms,
// presentations, file choice, saving records, the required-fields check,
// search-and-import by a field's text and database links of boxes.
#include <cstdio>
#include <cstring>
#include <string>
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/iblink.h"
#include "fillin/ibvalue.h"
#include "formlogic/fdo.h"
#include "foundation/flpath.h"
#include "foundation/fldlg.h"
#include "foundation/msg.h"
#include "foundation/valtext.h"
#include "rtcommands/rcmdargs.h"
#include "rtcommands/rcmdbuffer.h"
#include "rtcommands/rcmdfield.h"
#include "rtcommands/rcmdhandlers.h"
#include "rtcommands/rcmdhost.h"
#include "rtcommands/rcmdexec.h"
#include "rtcommands/rcmdlines.h"
#include "rtcommands/rcmdstate.h"
#include "rtdatabase/dbusearch.h"
#include "rtdatabase/rcdimport.h"
#include "rtdatabase/rcdlink.h"
#include "rtdatabase/tbcommit.h"
#include "rtcommands/rcmdfieldcmds.h"
#include "workspace/docframe.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
enum : WPARAM { kCmdOpenFile = 111, kCmdReload = 143, kCmdSlideShow = 877, kCmdSaveRecord = 9105, kCmdCloseView = 9077 };
enum { kFormNameMax = 31 };

// False for a blank argument and for a name that gives no path; *out is then left as it was.
bool resolve(const RcmdCall& c, std::string* out)
{
    const std::string name = rcmdTrimArg(c.arg);
    char path[kFlPathMax] = "";
    if (name.empty() || !flResolvePathBuf(path, name.c_str(), c.base) || !path[0]) return false;
    *out = path;
    return true;
}

// Without a page window the frame's hand-over takes the target (the name
// resolved against the base folder of the run).
int16_t targetFile(const RcmdCall& c)
{
    std::string path;
    // A name that cannot be resolved still counts as done and leaves the earlier target in place.
    if (!resolve(c, &path)) return kRcmdDone;
    // The block made for the frame must not be freed here: setHandOverFile takes it over, and the
    // none body frees it itself.
    if (c.page) rcmdSetTargetFile(c.page, path.c_str());
    else if (c.frame) rcmdHost().setHandOverFile(c.frame, gmFromStr(path.c_str()));
    return kRcmdDone;
}

int16_t closeForm(const RcmdCall& c)
{
    HWND page = c.page;
    // A blank argument means the calling page. A named form must already be open in a document
    // window, otherwise the answer is kRcmdNoWindow.
    if (!rcmdTrimArg(c.arg).empty()) {
        std::string path;
        page = resolve(c, &path) ? mwFindDocWs(c.frame, path.c_str()) : nullptr;
    }
    if (!page || !IsWindow(page)) return kRcmdNoWindow;
    // The frame closes that view: the cart and the record are offered for
    // saving, the form closed and its document window destroyed.
    SendMessageA(c.frame, WM_COMMAND, kCmdCloseView, reinterpret_cast<LPARAM>(page));
    return kRcmdWindowClosed;
}

// Without a name the calling page reloads. A named form reloads in its window when it is open, and
// is opened through the frame when it is not.
int16_t reload(const RcmdCall& c)
{
    if (rcmdTrimArg(c.arg).empty()) {
        if (!c.page) return kRcmdNoWindow;
        SendMessageA(c.page, WM_COMMAND, kCmdReload, 0);
        return kRcmdDone;
    }
    std::string path;
    if (!resolve(c, &path)) return kRcmdFailed;
    if (HWND page = mwFindDocWs(c.frame, path.c_str())) {
        SendMessageA(page, WM_COMMAND, kCmdReload, 0);
        return kRcmdDone;
    }
    GmHandle block = gmFromStr(path.c_str());
    SendMessageA(c.frame, WM_COMMAND, kCmdOpenFile, reinterpret_cast<LPARAM>(block));
    // SendMessage returns only after the frame has handled the command, so the block can be freed
    // now. With a posted message the frame would get a freed block.
    gmFree(block);
    return kRcmdDone;
}

int16_t slideShow(const RcmdCall& c)
{
    if (rcmdTrimArg(c.arg).empty()) {
        // Posted, not sent, so that the running script ends first: kRcmdPageTurn makes rcmdStepFor
        // stop a script on a page window, and the presentation starts when messages are next
        // handled.
        PostMessageA(c.page, WM_COMMAND, kCmdSlideShow, 0);
        return kRcmdPageTurn;
    }
    std::string path;
    if (!resolve(c, &path)) return kRcmdFailed;
    if (HWND page = rcmdHost().openForm(c.frame, path.c_str())) PostMessageA(page, WM_COMMAND, kCmdSlideShow, 0);
    return kRcmdPageTurn;
}

int16_t selectFile(const RcmdCall& c)
{
    // The argument presets the dialog's path. The chosen path goes to the page's buffer;
    // cancelling, or running without a page, leaves no buffer changed.
    char path[kFlPathMax] = "";
    snprintf(path, sizeof path, "%s", rcmdTrimArg(c.arg).c_str());
    char filter[] = "All Files (*.*)|*.*||";
    flFilterFromBars(filter);
    if (flOpenDialog(c.page ? c.page : c.frame, "Select File", path, "", filter) && c.page)
        rcmdSetBufferText(c.page, path);
    return kRcmdDone;
}

// Every option word turns the save option off for this save; the option is
// put back after.
int16_t saveRecord(const RcmdCall& c)
{
    if (!rcmdDataMayAct(c.page)) return kRcmdFailed;
    char option[kRcmdOptionSize] = "";
    const char* rest = rcmdOptionWord(c.arg ? c.arg : "", option);
    std::string name = rcmdTrimArg(rest);
    // Longer record names are cut to 31 characters, not refused.
    if (name.size() > kFormNameMax) name.resize(kFormNameMax);
    GmHandle form = wsGetForm(c.page);
    const bool was = fdoSaveOption(form);
    if (option[0] && form) {
        GmHandle changed = fdoSetSaveOption(form, false);
        // Setting the option can answer another handle, which must then become the page's form.
        if (changed && changed != form) wsSetForm(c.page, changed);
    }
    SendMessageA(c.page, WM_COMMAND, kCmdSaveRecord,
                 reinterpret_cast<LPARAM>(name.empty() ? nullptr : gmFromStr(name.c_str())));
    // Handling the save may have destroyed the window or changed its form, so the window is tested
    // and the form handle read afresh before the option is put back.
    if (option[0] && IsWindow(c.page)) {
        GmHandle now = wsGetForm(c.page);
        GmHandle changed = now ? fdoSetSaveOption(now, was) : nullptr;
        if (changed && changed != now) wsSetForm(c.page, changed);
    }
    return kRcmdDone;
}

// sfudif / sfudib: the first record whose database field equals the text.
int16_t searchAndImport(const RcmdCall& c, bool fromBuffer)
{
    const std::string arg = rcmdTrimArg(c.arg);
    const size_t at = arg.find_first_of(" ,\t");
    // "CITY TOWN" splits at 4 into database field CITY and form field TOWN. Without a separator
    // the whole argument is the database field. In the buffer variant the second name is not used.
    const std::string dbField = arg.substr(0, at);
    const std::string valueField = at == std::string::npos ? "" : rcmdTrimArg(arg.c_str() + at);
    char db[kFlPathMax] = "";
    if (!fisGetDatabasePath(c.page, db) || !db[0]) {
        msgMessage(c.page, "Must open a database to use the search record command", MB_OK | MB_ICONINFORMATION);
        return kRcmdDone;
    }
    char text[512] = "";
    if (fromBuffer) {
        rcmdGetBufferText(c.page, text, sizeof text);
    } else {
        GmHandle v = ibGetValueByName(c.page, valueField.c_str());
        // Only text values are searched for; a value of another kind leaves the text empty, and
        // then no search is made. The value handle is this function's to free.
        if (v && valKind(v) == kValText) valCopyText(v, text, sizeof text);
        gmFree(v);
    }
    char name[32] = "";
    GmHandle image = text[0] ? dbuFindRcdByText(db, dbField.c_str(), text, name) : nullptr;
    // The record name is taken over only when the import answers 1, so a failed import keeps the
    // page's present name. A search without a hit still ends as done.
    if (image && rcdImportImage(c.page, image) == 1) fisSetRecordName(c.page, name);
    gmFree(image);
    rcmdSetEditedBoxToCurrent(c.page);
    return kRcmdDone;
}

// repllinkdb without a target: the link dialog over the box's link; a
// direct link changed there becomes the box's, and its keys are read again.
int16_t editLink(HWND page, int16_t n)
{
    // The dialog works on a duplicate, so the box list is not locked while it is open and
    // cancelling leaves the box's link untouched. A box without a link fails without a dialog.
    GmHandle link = nullptr;
    if (InputBoxRec* b = ibLockBox(page, n)) {
        link = b->linkedDbPath ? gmDup(b->linkedDbPath) : nullptr;
        ibUnlockList(page);
    }
    bool token = false;
    const bool changed = link && rcdEditDbLink(page, &link, &token) == 1;
    if (changed) {
        // The box is looked up again by its number, because the pointer from the first lock ended
        // with its unlock.
        if (InputBoxRec* b = ibLockBox(page, n)) {
            if (!token) {
                gmFree(b->linkedDbPath);
                b->linkedDbPath = link;
                // The box owns the block now; clearing the local handle keeps the gmFree at the
                // end from freeing the box's new path. When token is set, the box keeps its old
                // path and the duplicate is freed there.
                link = nullptr;
            }
            ibReloadLink(page, b);
            ibUnlockList(page);
        }
    }
    gmFree(link);
    return changed ? kRcmdDone : kRcmdFailed;
}

// The first word names the field and the rest is the new path: "PART parts.db" splits at 4. With
// the field alone, editLink asks the user.
int16_t replaceLinkDb(const RcmdCall& c)
{
    const std::string arg = rcmdTrimArg(c.arg);
    const size_t at = arg.find_first_of(" \t");
    const std::string field = arg.substr(0, at);
    const std::string target = at == std::string::npos ? "" : rcmdTrimArg(arg.c_str() + at);
    int16_t p = -1, n = -1;
    // ibLockBox takes a box number without a page, so a box found on another page must be refused;
    // its number would pick a different box here.
    if (field.empty() || !rcmdFindFieldBox(c.page, field.c_str(), &p, &n) || p != wsGetCurPageIndex(c.page))
        return kRcmdFailed;
    if (target.empty()) return editLink(c.page, n);
    InputBoxRec* b = ibLockBox(c.page, n);
    if (!b) return kRcmdFailed;
    // The new block is made before the old path is freed, so when it cannot be made the box keeps
    // its link.
    GmHandle path = gmFromStr(target.c_str());
    if (path) {
        gmFree(b->linkedDbPath);
        b->linkedDbPath = path;
    }
    ibUnlockList(c.page);
    return path ? kRcmdDone : kRcmdFailed;
}
// tbcommit <table>: the table's commit column into its linked database.
int16_t tableCommit(const RcmdCall& c)
{
    int16_t page = -1;
    InputBoxRec box;
    // Passing the command's name makes an unknown field report an argument error; a field on
    // another page fails without one.
    if (!rcmdFindBox(c.page, c.arg, "tbcommit", &page, &box, nullptr)) return kRcmdFailed;
    if (page != wsGetCurPageIndex(c.page)) return kRcmdFailed;
    return tbCommitTable(c.page, box.index) ? kRcmdDone : kRcmdFailed;
}
}  // namespace

// Runs the handler for the command id and passes its result code on, from which rcmdStepFor
// decides how the script continues. An id not listed here counts as a failed line.
int16_t rcmdFormCommand(const RcmdCall& c)
{
    switch (c.id) {
    case 20432: return targetFile(c);
    case 20461: return closeForm(c);
    case 20505: return reload(c);
    case 20482: return slideShow(c);
    case 20464: return selectFile(c);
    case 20325: return saveRecord(c);
    // savercdifcc: the same, only for a record with changes.
    case 20420: return wsIsModified(c.page) ? saveRecord(c) : kRcmdDone;
    // Until the runtime installs its check, the host's none body answers 1 and this command
    // succeeds.
    case 22401: return rcmdHost().checkRequired(c.page) ? kRcmdDone : kRcmdFailed;
    case 20335: return searchAndImport(c, false);
    case 20336: return searchAndImport(c, true);
    case 20468: return replaceLinkDb(c);
    case 20467: return tableCommit(c);
    default: return kRcmdFailed;
    }
}
