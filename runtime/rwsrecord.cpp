// Record binding of a runtime page window: leaving a changed record, saving,
// updating, retrieving, deleting and starting records, over the record
// store's entries.
#include "rtcommands/rcmdexec.h"
#include "runtime/rwsforms.h"
#include <cstdio>
#include <cstring>
#include <string>
#include "formlogic/fdo.h"
#include "fillin/fisbuild.h"
#include "fillin/fishooks.h"
#include "fillin/fisstate.h"
#include "fillin/flog.h"
#include "formlogic/tkn.h"
#include "model/frmpath.h"
#include "fillin/ibevent.h"
#include "fillin/ibmsgtext.h"
#include "fillin/ibvalue.h"
#include "foundation/valtext.h"
#include "model/frm.h"
#include "foundation/app.h"
#include "foundation/flfile.h"
#include "foundation/msg.h"
#include "model/envrtopt.h"
#include "rtdatabase/rcdstore.h"
#include "runtime/fsu.h"
#include "runtime/rcdreset.h"
#include "runtime/rmwframe.h"
#include "workspace/doc.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
// A name block's text, at most 31 characters, into out (32 bytes); the block is freed.
void takeName(GmHandle name, char* out)
{
    // One byte more than the 32 that strncpy may fill. Byte 31 is then cleared, so a 40-character
    // name comes out as its first 31 characters.
    char buf[33] = {0};
    {
        GmLock<char> t(name);
        if (t) strncpy(buf, t.get(), gmSize(name) < 32 ? gmSize(name) : 32);
    }
    gmFree(name);
    buf[31] = 0;
    memcpy(out, buf, 32);
}

bool hasDatabase(HWND page)
{
    // Only whether a path block comes back counts here; the path is not opened or tested.
    GmHandle db = fisDupDatabasePath(page);
    gmFree(db);
    return db != nullptr;
}

int ask(HWND page, const char* text, unsigned type) { return msgMessage(page, text, type); }

// Asked again after message boxes, dialogs and scripts, since the window may be destroyed while
// they run.
bool pageLive(HWND page) { return page && IsWindow(page); }
}  // namespace

// Answers 1 when the caller may leave the record and 0 when it must stay. Callers that replace the
// record run this first and stop at 0.
int rcdQuerySave(HWND page, LPARAM)
{
    if (!pageLive(page)) return 1;
    GmHandle form = wsGetForm(page);
    if (!form || wsIsFullScreen(page) || fisIsDisplayOnly(page) || !wsIsModified(page)) return 1;
    const bool autoSave = fdoAutoSave(form);
    const bool asks = fdoAskSaveRcd(form);
    if (autoSave) {
        if (rcdSaveRecord(page, 0)) return 1;
        // A failed automatic save must not drop the changes without a word:
        // the form then asks as one that asks would.
        if (!pageLive(page) || !wsIsModified(page)) return 1;
    } else if (!asks) {
        return 1;
    }
    // While the set-up tool owns the frame, leaving the form is finishing
    // the set-up: its own dialog asks.
    if (!autoSave && rmwIsSetupState(mwGetFrame())) return fsuFinish(page) ? 1 : 0;
    const int answer = ask(page, "Save current record?", MB_YESNOCANCEL | MB_ICONQUESTION);
    // The page may have gone while the question was open; 0 then keeps the caller from working on
    // a dead window.
    if (!pageLive(page)) return 0;
    if (answer == IDCANCEL) return 0;
    if (answer == IDYES) return rcdSaveRecord(page, 0) ? 1 : 0;
    // No ends the open edit and lets the caller go on. The modified flag is not cleared here: the
    // callers that load or reset the page do that themselves.
    ibEndTextEdit(page, 1);
    return 1;
}

int rwsQuerySaveDoc(HWND doc)
{
    HWND page = doc ? docGetView(doc) : nullptr;
    return page ? rcdQuerySave(page, 0) : 1;
}

// The open edit is committed first, so that the check of required boxes sees what was just typed.
// A commit of -1 means the value was refused: the last error is shown, if there is one, and the
// required boxes are not checked.
int rcdCheckData(HWND page)
{
    if (ibCommitEdit(page) == -1) {
        SendMessageA(page, WM_COMMAND, 215, 0);
        char text[256];
        if (fisGetLastError(page, text, sizeof text)) msgError(page, text);
        return 0;
    }
    return rcdCheckRequired(page);
}

int rcdCheckDataCmd(HWND page, LPARAM block)
{
    if (block) {
        gmFree(reinterpret_cast<GmHandle>(block));
        return 0;
    }
    return rcdCheckData(page);
}

// Takes over the name block and frees it on each path. Given a name it saves under that name
// without asking; without one it works the name out, and confirm decides whether rcdSaveImageAs is
// used.
int rcdSaveNamed(HWND page, GmHandle name, bool confirm)
{
    // The form's own commands may refuse the save.
    if (!fisRunBeforeSave(page) || !pageLive(page)) {
        gmFree(name);
        return 0;
    }
    char rec[32] = {0};
    if (name) {
        takeName(name, rec);
        if (!rcdSaveImage(page, rec)) return 0;
    } else {
        // The key field's value names the record; else its current name.
        if (!rcdNameFromKeyField(page, rec)) fisGetRecordName(page, rec);
        // A known name is saved straight away when confirm is off. With confirm on, or with no
        // name at all, the save goes through rcdSaveImageAs, and rec is used afterwards as the
        // page's record name.
        if (!confirm && rec[0]) return rcdSaveImage(page, rec);
        if (!rcdSaveImageAs(page, rec)) return 0;
    }
    if (!pageLive(page)) return 0;
    // rcdSetRecordName already sets the title, but the page still counts as modified then. The
    // title is set again after the flag is cleared, so that the \" *\" mark goes.
    rcdSetRecordName(page, rec);
    wsClearModified(page);
    if (HWND doc = wsGetDocWnd(page)) rwsSetTitle(doc);
    return 1;
}

// out must hold 32 bytes and is zeroed first, so on a false answer it is an empty name. A key
// field whose value is not text, or is empty, gives false, and rcdSaveNamed falls back to the
// current record name.
bool rcdNameFromKeyField(HWND page, char* out)
{
    if (!out) return false;
    memset(out, 0, 32);
    GmHandle form = page ? wsGetForm(page) : nullptr;
    const int16_t n = form ? frmGetResLen(form, kFrmResRecordField) : 0;
    const unsigned char* p = n > 0 ? frmGetRes(form, kFrmResRecordField) : nullptr;
    if (!p) return false;
    // The resource need not end in a zero byte, so its length bounds the search. The name is
    // copied before the form is unlocked, because p is not to be used after that.
    const std::string field(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), n));
    gmUnlock(form);
    if (field.empty()) return false;
    GmHandle value = ibGetValueByName(page, field.c_str());
    char text[32] = {0};
    if (valKind(value) == kValText) valCopyText(value, text, sizeof text);
    gmFree(value);
    text[31] = 0;
    memcpy(out, text, 32);
    return out[0] != 0;
}

// Checks the data, makes sure of a database, then saves. The name block belongs to this function
// until rcdSaveNamed takes it, so each earlier return has to free it.
int rcdSaveRecord(HWND page, LPARAM nameBlock)
{
    GmHandle name = reinterpret_cast<GmHandle>(nameBlock);
    GmHandle form = wsGetForm(page);
    const bool confirm = fdoSaveOption(form);
    if (!rcdCheckData(page)) {
        gmFree(name);
        return 0;
    }
    if (!hasDatabase(page)) {
        const int a = ask(page,
                          "You have not select a database to save to yet. Select (or create a new) database now?",
                          MB_OKCANCEL | MB_ICONQUESTION);
        if (a != IDOK || !pageLive(page) || !rcdSelectDatabase(page, 0)) {
            gmFree(name);
            return 0;
        }
    }
    // The counter moves on only after a successful save, so a refused or cancelled one does not
    // use up a number.
    const int saved = rcdSaveNamed(page, name, confirm);
    // A saved record uses up its number: the next record shows the one after.
    if (saved && pageLive(page)) fisAdvanceCounter(page);
    return saved;
}

// Saves over the current record after a question. It calls rcdSaveNamed directly, not
// rcdSaveRecord, so the counter does not advance for a record that already has its number; only a
// page without a record name takes the rcdSaveRecord way.
int rcdUpdateRecord(HWND page, LPARAM)
{
    if (!rcdCheckData(page)) {
        msgError(page, "Could not update because data check failed.");
        return 0;
    }
    if (!hasDatabase(page)) {
        msgMessage(page, "Failed to update because no database was selected.", MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    char rec[32] = {0};
    int ok;
    if (fisGetRecordName(page, rec)) {
        // Room enough: with a 31-character name the question takes 54 characters and its zero
        // byte.
        char text[128];
        snprintf(text, sizeof text, "Update record\r\n  %s\r\nnow?", rec);
        if (ask(page, text, MB_OKCANCEL | MB_ICONQUESTION) != IDOK || !pageLive(page)) return 0;
        // rcdSaveNamed frees the block made here, and a given name is saved without a second
        // question.
        ok = rcdSaveNamed(page, gmFromStr(rec), false);
        if (!ok) {
            snprintf(text, sizeof text, "Update record\r\n  %s\r\nfailed.", rec);
            msgError(page, text);
        }
    } else {
        ok = rcdSaveRecord(page, 0);
    }
    if (ok && pageLive(page)) {
        wsClearModified(page);
        if (HWND doc = wsGetDocWnd(page)) rwsSetTitle(doc);
    }
    return ok ? 1 : 0;
}

// Puts a record image on the page. The image stays the caller's to free, and the record name and
// modified flag are the caller's to set, as rcdRetrieveEx does.
int rcdShowRecord(HWND page, GmHandle image, bool focus)
{
    // The open edit is closed before the load, as its box is about to get another value.
    ibEndTextEdit(page, 1);
    if (!LoadMRPtoRcdList(page, image)) return 0;
    // The loaded rows decide whether a report table needs its scrolling view.
    fisHooks().rptbRebuildViews(page);
    InvalidateRect(page, nullptr, TRUE);
    if (HWND doc = wsGetDocWnd(page)) rwsSetTitle(doc);
    // Only a page taking data entry moves to its first field: View Mode, a
    // report and a display-only copy show the record without entering a box.
    if (focus && fisIsDataPage(page) && !fisGetNoFirstField(page)) rwsFocusFirstField(page, 0);
    return 1;
}

int rcdShowRecordFocus(HWND page, GmHandle image) { return rcdShowRecord(page, image, true); }

// Takes over the name block. The save question comes first, then the database, then the record, so
// a cancel at either question leaves the shown record as it is.
int rcdRetrieveEx(HWND page, GmHandle name, bool focus)
{
    if (!rcdQuerySave(page, 0)) {
        gmFree(name);
        return 0;
    }
    if (!hasDatabase(page)) {
        const int a = ask(page, "First you must select a database. Select a database now?", MB_OKCANCEL | MB_ICONQUESTION);
        if (a != IDOK || !pageLive(page) || !rcdSelectDatabase(page, 0)) {
            gmFree(name);
            return 0;
        }
    }
    char rec[32] = {0};
    GmHandle image = nullptr;
    if (name) {
        takeName(name, rec);
        image = rcdGetByName(page, rec);
    } else {
        // Without a name the current one is handed to the picker, and the record is then fetched
        // under the name that rec holds when the picker returns.
        fisGetRecordName(page, rec);
        if (rcdPickRecord(page, rec)) image = rcdGetByName(page, rec);
    }
    if (!image) return 0;
    int ok = pageLive(page) ? rcdShowRecord(page, image, focus) : 0;
    gmFree(image);
    if (ok) {
        // The page takes the new name only once the record is shown, so a failed load keeps the
        // old name. The title is set last, when the modified flag is already cleared.
        rcdSetRecordName(page, rec);
        wsClearModified(page);
        if (HWND doc = wsGetDocWnd(page)) rwsSetTitle(doc);
    }
    return ok;
}

int rcdRetrieve(HWND page, LPARAM nameBlock)
{
    return rcdRetrieveEx(page, reinterpret_cast<GmHandle>(nameBlock), true);
}

int rcdRetrieveDropDown(HWND page, LPARAM)
{
    POINT at;
    // The mouse position is taken before any question is asked, since answering one moves the
    // pointer away from where the list should open.
    GetCursorPos(&at);
    ScreenToClient(page, &at);
    if (!rcdQuerySave(page, 0) || !pageLive(page)) return 0;
    // The save question has been answered. Choosing from the list later runs rcdRetrieveEx, which
    // would ask about the same changes again if the flag were still set.
    wsClearModified(page);
    if (!hasDatabase(page)) {
        const int a = ask(page, "First you must select a database. Select a database now?", MB_OKCANCEL | MB_ICONQUESTION);
        if (a != IDOK || !pageLive(page) || !rcdSelectDatabase(page, 0)) return 0;
    }
    char rec[32] = {0};
    fisGetRecordName(page, rec);
    const int r = rcdDropDown(page, at, rec);
    if (r == kRcdNoRecords) {
        msgMessage(page, "The database contains no objects for selection.", MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    return r == 1 ? 1 : 0;
}

int rcdRetrieveCmd(HWND page, LPARAM)
{
    if (envDropDownRetrieve()) return rcdRetrieveDropDown(page, 0);
    return rcdRetrieve(page, 0);
}

int rcdRetrieveNamed(HWND page, WPARAM wp, LPARAM lp)
{
    HWND list = reinterpret_cast<HWND>(lp);
    // lp may be a list window or a name block. Only a live child window of this page counts as the
    // list; anything else goes to rcdRetrieve as a block.
    if (lp && IsWindow(list) && GetParent(list) == page) {
        // A notification of the drop-down list of record names.
        const UINT code = HIWORD(wp);
        if (code != CBN_SELENDOK && code != CBN_SELENDCANCEL && code != CBN_KILLFOCUS) return 0;
        char name[40] = "";
        const LRESULT at = SendMessageA(list, CB_GETCURSEL, 0, 0);
        // The text is fetched only if it fits the 40 bytes with its zero. Cancel and loss of focus
        // leave the name empty, so they just close the list.
        if (code == CBN_SELENDOK && at >= 0 && SendMessageA(list, CB_GETLBTEXTLEN, at, 0) < 40)
            SendMessageA(list, CB_GETLBTEXT, at, reinterpret_cast<LPARAM>(name));
        // Posted, not sent: the list is still inside its own notification and must not be
        // destroyed before that returns.
        PostMessageA(list, WM_CLOSE, 0, 0);
        if (!name[0]) return 0;
        name[31] = 0;
        return rcdRetrieveEx(page, gmFromStr(name), true);
    }
    return rcdRetrieve(page, lp);
}

int rcdRetrieveNeighbor(HWND page, int dir)
{
    if (!rcdQuerySave(page, 0)) return 0;
    char cur[32] = {0};
    // A page without a record name has no place in the order to step from.
    if (!fisGetRecordName(page, cur)) return 0;
    char next[32] = {0};
    if (!rcdNeighborName(page, cur, dir, next)) return 0;
    ibEndTextEdit(page, 1);
    return rcdRetrieveEx(page, gmFromStr(next), true);
}

int rcdNewRecord(HWND page, LPARAM)
{
    if (!rcdQuerySave(page, 0) || !pageLive(page)) return 0;
    // An untouched form without a record name already is a new record: the
    // message line says so, as nothing on the page changes.
    char name[32] = {0};
    fisGetRecordName(page, name);
    // Worked out before the reset, which wipes both the name and the changes it depends on.
    const bool fresh = !name[0] && !wsIsModified(page);
    rcdResetAll(page, 0);
    rcdSetRecordName(page, "");
    if (GmHandle cmds = fdoGetAfterNewRcdCmds(wsGetForm(page))) rcmdRunScript(page, -1, cmds);
    // The form's commands may have closed the page, so it is tested again before the focus moves
    // and before the message line is written.
    if (pageLive(page)) rwsFocusFirstField(page, 0);
    if (fresh && pageLive(page)) fisSetStatusText(page, "The form already shows a new record.");
    return 1;
}

int rcdDeleteRecord(HWND page, LPARAM nameText)
{
    char rec[32] = {0};
    // Here the argument is plain text, not a memory block: it is copied and not freed. The zeroed
    // buffer keeps its end when 31 characters are copied.
    if (nameText) strncpy(rec, reinterpret_cast<const char*>(nameText), 31);
    else fisGetRecordName(page, rec);
    if (!rec[0]) {
        msgMessage(page, "Can not delete record because no record name is specified.", MB_OK);
        return 0;
    }
    char text[128];
    snprintf(text, sizeof text, "Delete record:\r\n  %s?", rec);
    if (ask(page, text, MB_OKCANCEL | MB_ICONQUESTION) != IDOK || !pageLive(page)) return 0;
    // When nothing was deleted the page keeps its contents and its name, and only the message is
    // shown.
    if (!rcdDeleteByName(page, rec)) {
        snprintf(text, sizeof text, "Could not find the record: %s", rec);
        msgError(page, text);
        return 0;
    }
    wsClearModified(page);
    // The deleted record is gone: the new one starts without the question.
    rcdResetAll(page, 0);
    rcdSetRecordName(page, "");
    if (GmHandle cmds = fdoGetAfterNewRcdCmds(wsGetForm(page))) rcmdRunScript(page, -1, cmds);
    if (pageLive(page)) rwsFocusFirstField(page, 0);
    return 1;
}

// Lets the user choose from the form's database list, keeps changes to that list in the form log,
// then turns the choice into a full path and attaches it. Answers 0 when nothing was chosen.
int rcdSelectDatabase(HWND page, LPARAM)
{
    if (!pageLive(page)) return 0;
    char path[kFlPathMax] = {0};
    if (GmHandle cur = fisDupDatabasePath(page)) {
        {
            GmLock<char> t(cur);
            if (t) strncpy(path, t.get(), kFlPathMax - 1);
        }
        gmFree(cur);
    }
    char title[kFlPathMax] = {0};
    wsGetFileTitle(page, title);
    // The form's database list lives in its form log (tag 2).
    if (!fisGetFormLog(page)) fisLoadFormLog(page);
    GmHandle list = fisGetFormLog(page) ? flogGetBlock(fisGetFormLog(page)) : nullptr;
    bool changed = false;
    const int chosen = dbSelectFormDbDlg(page, title, &list, path, &changed);
    if (!pageLive(page)) {
        gmFree(list);
        return 0;
    }
    // The list is stored even if no database was chosen, since the user may have edited it and
    // then cancelled.
    if (changed && fisGetFormLog(page)) {
        GmHandle log = flogSetBlock(fisGetFormLog(page), list);
        // Setting the block may give back another handle; the page must then hold the new one
        // before the log is saved.
        if (log != fisGetFormLog(page)) fisSwapFormLog(page, log);
        fisSaveLog(page, log);
    }
    gmFree(list);
    if (!chosen || !path[0]) return 0;
    // A stored path is relative to the form's folder; a token file names
    // the database it stands for.
    GmHandle abs = frmResolvePath(page, path);
    if (abs) {
        GmLock<char> t(abs);
        if (t) lstrcpynA(path, t.get(), kFlPathMax);
    }
    gmFree(abs);
    if (GmHandle real = dbuGetDbPath(page, path)) {
        {
            GmLock<char> t(real);
            // An empty answer does not replace the path, so the resolved one is still attached.
            if (t && t.get()[0]) lstrcpynA(path, t.get(), kFlPathMax);
        }
        gmFree(real);
    }
    return rcdAttachDb(page, path);
}

int rcdAttachDbCmd(HWND page, LPARAM pathBlock)
{
    GmHandle path = reinterpret_cast<GmHandle>(pathBlock);
    char p[kFlPathMax] = {0};
    {
        // A block that cannot be locked leaves the path empty, and rcdAttachDb is called with
        // that.
        GmLock<char> t(path);
        if (t) strncpy(p, t.get(), kFlPathMax - 1);
    }
    return rcdAttachDb(page, p);
}
