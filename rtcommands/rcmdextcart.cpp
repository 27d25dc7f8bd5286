// External carts: a calling form gathers records filled in a cart form.
#include "rtcommands/rcmdextcart.h"
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/ibbutton.h"
#include "fillin/ibvalue.h"
#include "formlogic/tkn.h"
#include "foundation/flpath.h"
#include "foundation/flsafe.h"
#include "foundation/msg.h"
#include "foundation/opt.h"
#include "rtcommands/rcmdargs.h"
#include "rtcommands/rcmdbuffer.h"
#include "rtcommands/rcmdcart.h"
#include "rtcommands/rcmdcartcmds.h"
#include "rtcommands/rcmdfield.h"
#include "rtcommands/rcmdhost.h"
#include "rtcommands/rcmdexec.h"
#include "rtcommands/rcmdlines.h"
#include "rtcommands/rcmdstate.h"
#include "rtcommands/rcmdupdate.h"
#include "rtdatabase/dbmerge.h"
#include "rtdatabase/rcddb.h"
#include "rtdatabase/rcdformid.h"
#include "rtdatabase/rptbfill.h"
#include "store/olb.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
// Lets a calling form collect records in a cart file that is filled in a separate cart form.
// escEdit opens that form and hides the caller; endEdit, run in the cart form, posts accept or
// cancel with the cart's path back to the caller, where escPageCommand reloads the table or
// restores the file. The shared state is an ExtCartRec block attached to the calling page.
// Functions work on a copy from readRec, and changes last only once writeRec has stored them.
// escCommit merges the cart into the target database, and escFree ends the cart.
enum : WPARAM { kCmdTakeHandOver = 9731, kCmdCloseForm = 9077, kCmdAccept = 9442, kCmdCancel = 9443 };
// Names are cut to 31 characters because the record's name fields hold 32 bytes with the closing
// NUL.
enum { kNameCut = 31, kReportTableKind = 54 };

std::string trimmedOption(const char* s) { return rcmdTrimArg(s); }

std::string cartTextOf(GmHandle block)
{
    GmLock<char> t(block);
    return t ? std::string(t.get()) : std::string();
}

bool sameText(const std::string& a, const std::string& b) { return _stricmp(a.c_str(), b.c_str()) == 0; }

// A block that is too small or cannot be locked gives an all-zero record. The copy is shallow: its
// handles are those of the stored record, so freeing one through the copy calls for a writeRec
// afterwards.
ExtCartRec readRec(GmHandle data)
{
    ExtCartRec r = {};
    if (gmSize(data) >= sizeof(ExtCartRec)) {
        GmLock<ExtCartRec> p(data);
        if (p) r = *p.get();
    }
    return r;
}

void writeRec(GmHandle data, const ExtCartRec& r)
{
    GmLock<ExtCartRec> p(data);
    if (p) *p.get() = r;
}

// The box of that name on the current page; -1 for none.
int16_t boxOnPage(HWND page, const std::string& name)
{
    // A field that exists on another page also gives -1, since the box number would be wrong for
    // the current page.
    int16_t p = -1, n = -1;
    if (name.empty() || !rcmdFindFieldBox(page, name.c_str(), &p, &n)) return -1;
    return p == wsGetCurPageIndex(page) ? n : -1;
}

void copyName(char* out, const std::string& s)
{
    // Clearing all 32 bytes first guarantees the closing NUL, which strncpy leaves out for long
    // names: 40 characters become 31 and a zero byte.
    memset(out, 0, 32);
    strncpy(out, s.c_str(), kNameCut);
}

void notInTable(HWND page, const char* word)
{
    char text[96];
    snprintf(text, sizeof text, "%s command error. Field name not in RPTB", word);
    rcmdReportError(page, text, word);
}

// The name check of esc_free, esc_commit and esc_loadrptb.
bool nameMatches(HWND page, const char* arg, const char* word)
{
    // The name is optional. Without one the command applies to whatever cart the page has; with
    // one there must be a cart, a box of that name on this page, and the same table name in the
    // record, upper and lower case being equal.
    const std::string name = trimmedOption(arg);
    if (name.empty()) return true;
    GmHandle data = fisGetExtCart(page);
    if (!data || boxOnPage(page, name) < 0 || !sameText(name, readRec(data).table)) {
        notInTable(page, word);
        return false;
    }
    return true;
}

struct EditOptions {
    std::string ok, cancel, table, form;
};

bool readOptions(const char* arg, EditOptions* out)
{
    enum { kOk, kCancel, kTable, kRows };
    OptEntry rows[kRows] = {};
    strcpy(rows[kOk].name, "OK");
    strcpy(rows[kCancel].name, "CANCEL");
    strcpy(rows[kTable].name, "RPTB");
    // optParse needs a text it can write to, and the command's argument has to stay intact for
    // others.
    std::string text = arg ? arg : "";
    int16_t found = 0, error = 0;
    const char* rest = text.empty() ? nullptr : optParse(&text[0], rows, kRows, &found, &error);
    char param[64];
    // The order must match the enum above, since the same index picks the option row and the
    // string it fills.
    std::string* targets[kRows] = {&out->ok, &out->cancel, &out->table};
    for (int i = 0; i < kRows; ++i)
        if (rows[i].found && optGetParam(&rows[i], param, sizeof param)) *targets[i] = trimmedOption(param).substr(0, kNameCut);
    optFreeParams(rows, kRows);
    // What follows the options is the form name. A parse error empties it, so the caller sees the
    // same false as for a missing name.
    out->form = error ? "" : trimmedOption(rest);
    return !out->form.empty();
}

std::string fullPath(const RcmdCall& c, const std::string& name)
{
    char path[kFlPathMax];
    return rcmdDbPath(c.page, name.c_str(), c.base, path) ? path : "";
}

// Opens the cart form with a cart: a new one, or one over the cart file
// (checked against the stored field map first, so that nothing opens on a
// file that does not fit).
// Closes a cart form of a first edit that could not be given its cart or
// record: its fresh cart goes with it (its file too), nothing is asked.
void dropCartForm(const RcmdCall& c, HWND form)
{
    if (!form || !IsWindow(form)) return;
    if (GmHandle cart = fisGetCart(form)) {
        {
            GmLock<CartRec> p(cart);
            // Clearing keepFile before cartFree is what lets the cart's file go; openCartForm had
            // set it to 1.
            if (p) p->keepFile = 0;
        }
        fisSetCart(form, nullptr);
        cartFree(cart);
    }
    fisSetOpener(form, nullptr);
    wsClearModified(form);
    // Sent, not posted, so that the next line can already see whether the window is gone. If the
    // frame left it open, the MDI client is asked to destroy the document, and as a last resort
    // the form window is destroyed directly.
    SendMessageA(c.frame, WM_COMMAND, kCmdCloseForm, reinterpret_cast<LPARAM>(form));
    if (!IsWindow(form)) return;
    HWND doc = wsGetDocWnd(form);
    if (doc && IsWindow(doc)) SendMessageA(GetParent(doc), WM_MDIDESTROY, reinterpret_cast<WPARAM>(doc), 0);
    if (IsWindow(form)) DestroyWindow(form);
}

HWND openCartForm(const RcmdCall& c, const std::string& path, const ExtCartRec* again)
{
    GmHandle cart = nullptr;
    if (again) {
        char file[kFlPathMax];
        if (!extPathOf(again->cartFile, file)) return nullptr;
        // The old cart is opened before any form, so a file that does not fit leaves no window
        // behind. From here on each failure must free the cart.
        cart = cartOpenFile(c.page, file, again->fieldMap);
        if (!cart) return nullptr;
    }
    HWND form = rcmdHost().openForm(c.frame, path.c_str());
    if (!form) {
        if (cart) cartFree(cart);
        return nullptr;
    }
    // A new cart is made from the form and so can only come after it.
    if (!cart) cart = cartMake(form);
    if (!cart) {
        dropCartForm(c, form);
        return nullptr;
    }
    {
        GmLock<CartRec> p(cart);
        p->keepFile = 1;
        p->noPrompt = 1;
        // endEdit finds its way back through this window; a cart without it makes sc_r_OK and
        // sc_r_Cancel fail.
        p->returnWindow = c.page;
    }
    // The form may have got a cart of its own while opening; it is freed before the new one takes
    // its place.
    if (GmHandle old = fisGetCart(form)) cartFree(old);
    fisSetCart(form, cart);
    fisSetOpener(form, c.page);
    return form;
}

// A first edit: the record made from the window just opened.
GmHandle newExtCartRecord(HWND form, const std::string& path, const std::string& table)
{
    ExtCartRec r = {};
    copyName(r.table, table);
    r.formPath = gmFromStr(path.c_str());
    r.fieldMap = rcdFormIdOf(form);
    char db[kFlPathMax] = "";
    // The form's database, else its own beside it.
    if (!rcdGetFormDbPath(form, db) || !db[0]) {
        GmHandle own = rcdGetFormDbDesc(form);
        if (own) {
            olbCopyPath(own, db);
            olbFreeLib(own);
        }
    }
    r.targetDb = db[0] ? gmFromStr(db) : nullptr;
    char file[kFlPathMax] = "";
    // Relies on openCartForm having attached the cart to the form already.
    cartPath(fisGetCart(form), file);
    r.cartFile = gmFromStr(file);
    GmHandle data = gmReAlloc(nullptr, sizeof(ExtCartRec));
    // targetDb is left out of the test on purpose of the flow: a form without a database can still
    // gather records, and escCommit reports the lack later.
    if (!data || !r.formPath || !r.fieldMap || !r.cartFile) {
        gmFree(data);
        gmFree(r.formPath);
        gmFree(r.fieldMap);
        gmFree(r.targetDb);
        gmFree(r.cartFile);
        return nullptr;
    }
    writeRec(data, r);
    return data;
}

// A fresh backup of the cart file; false (the old backup kept) when the
// copy fails.
bool makeBackup(HWND page, ExtCartRec* r)
{
    char file[kFlPathMax], backup[kFlPathMax] = "";
    if (!extPathOf(r->cartFile, file) || !flMakeTempName(backup, false, false)) return false;
    // The new copy is finished before the old backup is deleted, so a failed copy still leaves the
    // earlier one usable.
    if (!CopyFileA(file, backup, FALSE)) {
        DeleteFileA(backup);
        msgError(page, "The shopping cart file could not be copied.  The cart stays as it was.");
        return false;
    }
    char old[kFlPathMax];
    // Only a file whose name passes the temporary-name test is deleted; a record naming any other
    // file just loses the handle.
    if (extPathOf(r->backupFile, old) && cartIsTempName(old)) DeleteFileA(old);
    gmFree(r->backupFile);
    r->backupFile = gmFromStr(backup);
    return true;
}

// Works on the caller's copy, so the caller has to store it with writeRec, or the block would keep
// a freed handle.
void dropBackup(ExtCartRec* r)
{
    char old[kFlPathMax];
    if (extPathOf(r->backupFile, old) && cartIsTempName(old)) DeleteFileA(old);
    gmFree(r->backupFile);
    r->backupFile = nullptr;
}

int16_t loadTable(HWND page)
{
    GmHandle data = fisGetExtCart(page);
    if (!data) return kRcmdDone;
    const ExtCartRec r = readRec(data);
    // The table must be on the current page; otherwise the command is quietly done and the table
    // stays as it is.
    const int16_t n = boxOnPage(page, r.table);
    char file[kFlPathMax];
    if (n < 0 || !extPathOf(r.cartFile, file)) return kRcmdDone;
    InputBoxRec* box = ibLockBox(page, n);
    const bool table = box && box->kind == kReportTableKind;
    // The box is read while its list is locked; the new value is set only after the unlock.
    GmHandle filled = table ? rptbFillFromDb(box, file) : nullptr;
    if (box) ibUnlockList(page);
    if (filled && ibSetValueBlock(page, n, filled) == 1) wsSetModified(page);
    gmFree(filled);
    return kRcmdDone;
}

// Ends the edit in the cart form: tells the calling window and has the
// frame close the form.
int16_t endEdit(const RcmdCall& c, WPARAM command)
{
    GmHandle cart = fisGetCart(c.page);
    HWND back = nullptr;
    if (cart) {
        GmLock<CartRec> p(cart);
        back = p ? p->returnWindow : nullptr;
    }
    if (!back) return kRcmdFailed;
    char file[kFlPathMax];
    GmHandle path = cartPath(cart, file) ? gmFromStr(file) : nullptr;
    // The path block travels with the message and is freed by escPageCommand on the other side;
    // only when posting fails does it remain ours to free.
    if (!PostMessageA(back, WM_COMMAND, command, reinterpret_cast<LPARAM>(path))) gmFree(path);
    wsClearModified(c.page);
    // Posted because this command still runs in the form that is to close; a sent message would
    // take the window away under it.
    PostMessageA(c.frame, WM_COMMAND, kCmdCloseForm, reinterpret_cast<LPARAM>(c.page));
    return kRcmdDone;
}
}  // namespace

bool extPathOf(GmHandle block, char* out)
{
    out[0] = 0;
    GmLock<char> t(block);
    if (!t) return false;
    // out must have room for kFlPathMax characters. It is emptied first, so it is a valid string
    // even when the answer is false.
    snprintf(out, kFlPathMax, "%s", t.get());
    return out[0] != 0;
}

bool extCopyOver(const char* source, const char* target)
{
    char beside[kFlPathMax];
    // The copy is written beside the target and then swapped in, so a copy that breaks off halfway
    // leaves the target untouched.
    if (!source || !target || !flTempNameBeside(beside, target)) return false;
    if (!CopyFileA(source, beside, FALSE)) {
        DeleteFileA(beside);
        return false;
    }
    if (!flReplaceWith(beside, target)) {
        DeleteFileA(beside);
        return false;
    }
    return true;
}

int16_t escEdit(const RcmdCall& c)
{
    EditOptions o;
    if (!readOptions(c.arg, &o)) {
        rcmdReportError(c.page, "Command syntax error.", "esc_edit command");
        return kRcmdFailed;
    }
    if (!o.table.empty() && boxOnPage(c.page, o.table) < 0) {
        notInTable(c.page, "esc_edit");
        return kRcmdFailed;
    }
    GmHandle data = fisGetExtCart(c.page);
    // One page has one external cart at a time: a second esc_edit has to name the same table, and
    // further down the same form, until esc_free drops the cart.
    if (data && !sameText(readRec(data).table, o.table)) {
        rcmdReportError(c.page, "External shopping cart and the RPTB name does not match", o.table.c_str());
        return kRcmdFailed;
    }
    const std::string path = fullPath(c, o.form);
    if (!data && path.empty()) {
        rcmdReportError(c.page, "Must supply shopping cart form name.", "esc_edit command");
        return kRcmdFailed;
    }
    if (data) {
        ExtCartRec r = readRec(data);
        if (!sameText(cartTextOf(r.formPath), path)) return kRcmdFailed;
        if (!openCartForm(c, path, &r)) return kRcmdFailed;
        // Taken as the form reopens, this is the state that a cancel returns to. A first edit
        // makes no backup.
        makeBackup(c.page, &r);
        copyName(r.okButton, o.ok);
        copyName(r.cancelButton, o.cancel);
        writeRec(data, r);
    } else {
        HWND form = openCartForm(c, path, nullptr);
        if (!form) return kRcmdFailed;
        data = newExtCartRecord(form, path, o.table);
        if (!data) {
            dropCartForm(c, form);
            return kRcmdFailed;
        }
        ExtCartRec r = readRec(data);
        copyName(r.okButton, o.ok);
        copyName(r.cancelButton, o.cancel);
        writeRec(data, r);
        fisSetExtCart(c.page, data);
    }
    // Lines of the calling script that start with ">" are now meant for the cart form, which is
    // looked up by this path.
    rcmdSetTargetFile(c.page, path.c_str());
    HWND doc = wsGetDocWnd(c.page);
    if (!doc) doc = c.page;
    ShowWindow(doc, SW_HIDE);
    EnableWindow(doc, FALSE);
    // Posted so that this command can return its code, and the script store its remaining lines,
    // before the frame acts.
    PostMessageA(c.frame, WM_COMMAND, kCmdTakeHandOver, 0);
    return kRcmdOpening;
}

int16_t escFree(const RcmdCall& c)
{
    if (!nameMatches(c.page, c.arg, "esc_free")) return kRcmdFailed;
    GmHandle data = fisGetExtCart(c.page);
    if (data) {
        // Detached before it is freed, so the page does not hold a freed record at any moment.
        fisSetExtCart(c.page, nullptr);
        fisFreeCartData(data);
    }
    return kRcmdDone;
}

int16_t escCommit(const RcmdCall& c)
{
    // The name is checked first, so a wrong name brings its error without the question for data
    // lines.
    if (!nameMatches(c.page, c.arg, "esc_commit") || !rcmdDataMayAct(c.page)) return kRcmdFailed;
    GmHandle data = fisGetExtCart(c.page);
    if (!data) return kRcmdDone;
    ExtCartRec r = readRec(data);
    // A cart is merged once; a repeated commit is answered with a message and leaves the database
    // alone.
    if (r.committed) {
        msgMessage(c.page, "The shopping cart items had been commited to the database.  Commit command ignored",
                   MB_OK);
        return kRcmdDone;
    }
    char target[kFlPathMax], file[kFlPathMax];
    if (!extPathOf(r.targetDb, target) || !extPathOf(r.cartFile, file)) {
        cartReportError(c.page, kCartNoDatabase, "esc_commit");
        return kRcmdDone;
    }
    // Each descriptor gets its own duplicate of the field map, because the original stays with the
    // cart record for later edits.
    GmHandle into = rcdNewDbDesc(c.page, gmDup(r.fieldMap), target, dbCompareLayout);
    GmHandle from = rcdNewDbDesc(c.page, gmDup(r.fieldMap), file, dbCompareLayout);
    // On a first commit the target file may not exist yet and is created from the descriptor.
    if (into && GetFileAttributesA(target) == INVALID_FILE_ATTRIBUTES) olbCreateFile(c.page, into, target);
    std::vector<std::string> added, skipped;
    const int merged = into && from ? dbMergeInto(c.page, into, from, &added, &skipped) : kDbMergeReadFailed;
    if (into) olbFreeLib(into);
    if (from) olbFreeLib(from);
    // A merge that found nothing to add also counts as committed, and so does one with skipped
    // records: with five in the cart and two names taken, the message says 2 and the cart is still
    // marked.
    if (merged == kDbMergeDone || merged == kDbMergeNothing) {
        if (!skipped.empty()) {
            char text[256];
            snprintf(text, sizeof text,
                     "%d record(s) in the shopping cart have record names already used in the target database.  "
                     "They were not saved.",
                     static_cast<int>(skipped.size()));
            msgMessage(c.page, text, MB_OK | MB_ICONINFORMATION);
        }
        r.committed = 1;
        writeRec(data, r);
        rcdNotifyDataView(c.page, target);
    } else {
        msgError(c.page, "Error saving the shopping cart into the target database.");
        cartReportError(c.page, kCartSaveFailed, "esc_commit");
    }
    return kRcmdDone;
}

int16_t escLoadTable(const RcmdCall& c)
{
    if (!nameMatches(c.page, c.arg, "esc_loadrptb")) return kRcmdFailed;
    return loadTable(c.page);
}

int16_t scReturnOk(const RcmdCall& c) { return endEdit(c, kCmdAccept); }
int16_t scReturnCancel(const RcmdCall& c) { return endEdit(c, kCmdCancel); }

int escPageCommand(HWND page, WPARAM id, LPARAM lp)
{
    // These commands come as window messages, not from a script line, so the call is built by hand
    // with no argument and no source box. The frame is the page's topmost parent.
    const RcmdCall call = {GetAncestor(page, GA_ROOT), page, nullptr, -1, "", 0, ""};
    switch (LOWORD(id)) {
    case 9440: return scReturnOk(call);
    case 9441: return scReturnCancel(call);
    default: break;
    }
    // For the messages endEdit posts, lp is the path block, and it is freed here before any check
    // can return.
    GmHandle given = reinterpret_cast<GmHandle>(lp);
    const std::string path = cartTextOf(given);
    gmFree(given);
    GmHandle data = fisGetExtCart(page);
    if (!data) return kRcmdDone;
    ExtCartRec r = readRec(data);
    // The path ties the message to this page's present cart; one from a cart that was freed or
    // replaced meanwhile is ignored.
    if (path.empty() || !sameText(path, cartTextOf(r.cartFile))) return kRcmdDone;
    if (LOWORD(id) == kCmdAccept) {
        dropBackup(&r);
        writeRec(data, r);
        // The table is filled before the OK button is pressed, so the button's script finds the
        // new rows. That script may close the page, hence the window test after it.
        const int16_t loaded = loadTable(page);
        if (r.okButton[0]) ibPressNamedButton(page, r.okButton);
        if (IsWindow(page)) InvalidateRect(page, nullptr, TRUE);
        return loaded;
    }
    char backup[kFlPathMax];
    if (extPathOf(r.backupFile, backup)) {
        // When restoring fails the backup and its handle are kept, so the record still names it.
        if (extCopyOver(backup, path.c_str())) {
            dropBackup(&r);
            writeRec(data, r);
        } else {
            msgError(page, "The shopping cart could not be restored.  It keeps the items of the last edit.");
        }
    }
    // Pressed whether or not there was a backup to restore; r is a local copy, so the name is
    // readable whatever happened to the record.
    if (r.cancelButton[0]) ibPressNamedButton(page, r.cancelButton);
    return kRcmdDone;
}
