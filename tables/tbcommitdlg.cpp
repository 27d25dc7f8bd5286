// "tbcommit" ("Define Table Database Commit"): edits the table's 56-byte
// data-commit entry (0x4000) against the fields of the database that its
// interface entry (0x8000) names.
#include "tables/tbcommitdlg.h"
#include <cstring>
#include <string>
#include "formlogic/fdb.h"
#include "formlogic/tagrec.h"
#include "formlogic/tkn.h"
#include "foundation/dlg.h"
#include "foundation/flpath.h"
#include "foundation/msg.h"
#include "foundation/str.h"
#include "tables/tbops.h"

namespace {
// Lets the user tie a table column to a database field and an action, and stores the choice as the
// table's commit entry. tbDataCommitDlg first requires an interface entry, then runs the dialog on
// a CommitDlg that its handlers share. onCommitInit fills the boxes from the block, and collect
// turns them back into result and keep. The block is rewritten only after OK, so Cancel has
// nothing to undo.
const int kOkAlt = 999, kCancelAlt = 998;
const char* const kActions[] = {"Add value", "Subtract value", "Replace value"};

struct CommitDlg {
    HWND view;
    int16_t columns;
    GmHandle block;      // the caller's, read only
    TbCommitExt result;
    bool keep;           // OK stores result; false removes the entry
};

// The commit entry of the block; false when it has none of its length.
bool commitOf(GmHandle block, TbCommitExt* out)
{
    GmHandle e = tbGetExtBlock(block, kTbExtCommit);
    // A longer entry is accepted and its first bytes are used. A shorter one counts as none and
    // leaves out unfilled, so callers must not read it after false.
    const bool whole = e && gmSize(e) >= sizeof *out;
    if (whole) {
        GmLock<TbCommitExt> p(e);
        memcpy(out, p.get(), sizeof *out);
    }
    gmFree(e);
    return whole;
}

// The database name of the interface entry, "" without one.
std::string databaseName(GmHandle block)
{
    GmHandle rec = tbGetExtBlock(block, kTbExtDbLink);
    std::string s;
    int16_t n = 0;
    if (const unsigned char* d = tagRecGetLocked(rec, kTbDbPath, &n)) {
        s.assign(reinterpret_cast<const char*>(d), static_cast<size_t>(n));
        // A hit leaves rec locked, because d points into it; the unlock waits until the bytes are
        // copied.
        gmUnlock(rec);
        // The stored length may run past the name: 9 bytes holding "orders", a NUL and two more
        // are cut to 6 characters.
        s.resize(strnlen(s.c_str(), s.size()));
    }
    gmFree(rec);
    return s;
}

void fillFields(HWND dlg, const CommitDlg* d)
{
    const std::string name = databaseName(d->block);
    GmHandle path = name.empty() ? nullptr : dbuGetDbPath(d->view, name.c_str());
    GmHandle formId = nullptr;
    if (path) {
        GmLock<char> p(path);
        formId = fdbRead(p.get());
    }
    gmFree(path);
    int16_t count = 0;
    GmHandle names = formId ? fdbNamedFieldArray(formId, &count) : nullptr;
    // The block must hold all the slots that count promises, or the loop would read past its end;
    // if it does not, the list stays empty.
    if (names && gmSize(names) >= static_cast<uint32_t>(count) * kFdbNameSlot) {
        GmLock<char> p(names);
        for (int16_t i = 0; i < count; ++i) {
            char slot[kFdbNameSlot + 1];
            memcpy(slot, p.get() + i * kFdbNameSlot, kFdbNameSlot);
            // A name that fills its slot has no NUL of its own, hence the extra byte.
            slot[kFdbNameSlot] = 0;
            SendDlgItemMessageA(dlg, kCommitField, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(slot));
        }
    }
    gmFree(names);
    gmFree(formId);
}

void onCommitInit(HWND dlg, CommitDlg* d)
{
    dlgLimitText(dlg, kCommitColumn, 5);
    dlgLimitText(dlg, kCommitField, kFieldLinkNameMax);
    fillFields(dlg, d);
    for (int i = 0; i < 3; ++i) {
        const LRESULT at = SendDlgItemMessageA(dlg, kCommitAction, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kActions[i]));
        // The item data carries the action code stored in the entry, one more than the index in
        // kActions: "Subtract value" is 2.
        SendDlgItemMessageA(dlg, kCommitAction, CB_SETITEMDATA, at, i + 1);
    }
    TbCommitExt e;
    const bool has = commitOf(d->block, &e);
    // Columns are stored from 0 and shown from 1, so a stored 2 appears as 3. Without an entry the
    // box starts at 1.
    SetDlgItemInt(dlg, kCommitColumn, has ? e.column + 1 : 1, TRUE);
    if (!has) return;
    char field[33];
    memcpy(field, e.field, 32);
    field[32] = 0;
    // Starting at -1 searches the whole list, and only a complete name matches, so "Total" does
    // not pick "Total tax".
    const LRESULT at = SendDlgItemMessageA(dlg, kCommitField, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(field));
    if (at != CB_ERR)
        SendDlgItemMessageA(dlg, kCommitField, CB_SETCURSEL, at, 0);
    else
        SetDlgItemTextA(dlg, kCommitField, field);
    // This relies on the box keeping the order in which the actions were added: action 3 selects
    // index 2. Any other code leaves the box without a choice.
    if (e.action >= 1 && e.action <= 3) SendDlgItemMessageA(dlg, kCommitAction, CB_SETCURSEL, e.action - 1, 0);
}

// Builds the entry from the boxes; false keeps the dialog open.
bool collect(HWND dlg, CommitDlg* d)
{
    char field[kFieldLinkNameMax + 1] = "";
    dlgGetTrimmedText(dlg, kCommitField, field, sizeof field);
    char column[16] = "";
    dlgGetTrimmedText(dlg, kCommitColumn, column, sizeof column);
    // An empty column box ("Remove Commit") removes the entry like an empty
    // field name: a commit of no column could never be carried out.
    if (!field[0] || !column[0]) {
        d->keep = false;
        return true;
    }
    BOOL ok = FALSE;
    const UINT value = GetDlgItemInt(dlg, kCommitColumn, &ok, FALSE);
    // The ok flag is tested first, since a failed conversion also gives 0. With 5 columns, 1 to 5
    // pass, while 0, 6 and text that is no number are refused.
    if (!ok || value < 1 || value > static_cast<UINT>(d->columns)) {
        char text[80];
        wsprintfA(text, "The column number must be within 1 and %d.", d->columns);
        msgError(dlg, text);
        dlgFocusSelectAll(dlg, kCommitColumn);
        return false;
    }
    // Clearing the entry first leaves no stale bytes behind a short field name.
    memset(&d->result, 0, sizeof d->result);
    d->result.length = sizeof d->result;
    d->result.column = static_cast<int16_t>(value - 1);
    strCopyN(d->result.field, field, kFieldLinkNameMax);
    const LRESULT sel = SendDlgItemMessageA(dlg, kCommitAction, CB_GETCURSEL, 0, 0);
    // With no action chosen the code is 0, which onCommitInit shows as no choice when the dialog
    // opens again.
    d->result.action = sel == CB_ERR ? 0 : static_cast<int32_t>(SendDlgItemMessageA(dlg, kCommitAction, CB_GETITEMDATA, sel, 0));
    d->keep = true;
    return true;
}

INT_PTR CALLBACK commitProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    // This is null for messages that arrive before WM_INITDIALOG has stored the pointer, so the
    // later cases test it.
    CommitDlg* d = reinterpret_cast<CommitDlg*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        // The pointer comes from lp here because d was read before it was stored.
        onCommitInit(dlg, reinterpret_cast<CommitDlg*>(lp));
        return TRUE;
    case WM_VSCROLL:
        if (d)
            dlgSpinShort(dlg, LOWORD(wp), reinterpret_cast<HWND>(lp), kCommitSpin, kCommitColumn, 1, 1,
                         d->columns > 0 ? d->columns : 1);
        return TRUE;
    case WM_COMMAND:
        if (!d) break;
        switch (LOWORD(wp)) {
        case IDOK:
        case kOkAlt:
            if (collect(dlg, d)) EndDialog(dlg, IDOK);
            return TRUE;
        case IDCANCEL:
        case kCancelAlt: EndDialog(dlg, IDCANCEL); return TRUE;
        // This only empties the box. The entry goes when OK finds the box empty, and Cancel still
        // keeps it.
        case kCommitRemove: SetDlgItemTextA(dlg, kCommitColumn, ""); return TRUE;
        case kCommitHelp: hlpShowKeyword(dlg, "Table Data Commit"); return TRUE;
        }
        break;
    }
    return FALSE;
}
}  // namespace

bool tbDataCommitDlg(HWND view, int16_t columns, GmHandle* block)
{
    if (!block || !*block) return false;
    GmHandle dbi = tbGetExtBlock(*block, kTbExtDbLink);
    // Only the presence of the interface entry matters here; fillFields reads its content later.
    const bool linked = dbi != nullptr;
    gmFree(dbi);
    if (!linked) {
        msgWarning(view, "To define table-commit, you must define its database interface first.  Please refer "
                         "to the Database Interface command in the table menu.");
        return false;
    }
    CommitDlg d = {view, columns, *block, {}, false};
    // The dialog is modal, so the local d lives as long as the handlers use it. Any answer but
    // IDOK, a dialog that failed to open included, leaves the block as it was.
    if (DialogBoxParamA(GetModuleHandleA(nullptr), "tbcommit", view, commitProc, reinterpret_cast<LPARAM>(&d)) != IDOK)
        return false;
    *block = tbSetExtBlock(*block, &d.result, d.keep ? static_cast<int16_t>(sizeof d.result) : 0, kTbExtCommit);
    return true;
}
