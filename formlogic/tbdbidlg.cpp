// "tbdbi" and "rptbdbi": the column links of a table's database interface.
// The list shows one line per column, "n" or "n<TAB>field"; OK turns the
// lines into the packed list of links and stores it with the database name
// and the key link into the interface record.
#include "formlogic/tbdbidlg.h"
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "formlogic/dbicollinks.h"
#include "formlogic/fdb.h"
#include "formlogic/fldoptdlg.h"
#include "formlogic/tagrec.h"
#include "formlogic/tkn.h"
#include "foundation/dlg.h"
#include "foundation/flpath.h"
#include "foundation/msg.h"
#include "foundation/plist.h"
#include "foundation/str.h"

namespace {
// Runs the modal link dialog and turns its controls into a new interface record. tbDbiDlg keeps
// the state in a DbiDlg on its stack, initDbiDlg fills the controls from the caller's record, and
// from then on the list lines themselves hold the links: line i stands for column i, and its text
// after the TAB is the field. collect reads them back on OK and builds d->result, which tbDbiDlg
// swaps for the old record. fillFields reads the definition into formId, so a changed name must
// pass through it before field types are looked up.
const int16_t kTable = 45;
const int kOkAlt = 999, kCancelAlt = 998;
const int kLineTabStop = 60;   // dialog units
const uint32_t kTagName = 4, kTagKey = 1, kTagLinks = 8, kTagSecondKey = 256;

// The dialog's working state: one dialog at a time, kept in its window.
struct DbiDlg {
    HWND view;
    int16_t type;
    int16_t columns;
    GmHandle record;    // the caller's, read only
    GmHandle formId;    // the database's definition, none when unread
    // Set by a change in the name box and cleared by fillFields; while it is set, formId belongs
    // to the earlier name.
    bool nameChanged;
    GmHandle result;    // OK: the new record, or none when removed
};

bool isTable(const DbiDlg* d) { return d->type == kTable; }

std::string listItemText(HWND dlg, int id, UINT lenMsg, UINT textMsg, WPARAM index)
{
    // Serves list boxes and combo boxes, whose length messages both answer -1 for a bad index;
    // that ends as an empty text.
    const LRESULT n = SendDlgItemMessageA(dlg, id, lenMsg, index, 0);
    if (n < 0) return "";
    std::vector<char> buf(static_cast<size_t>(n) + 1, 0);
    SendDlgItemMessageA(dlg, id, textMsg, index, reinterpret_cast<LPARAM>(buf.data()));
    return buf.data();
}
std::string lineText(HWND dlg, int index) { return listItemText(dlg, kDbiLines, LB_GETTEXTLEN, LB_GETTEXT, index); }

// The field a line names: what follows its TAB.
std::string lineField(const std::string& line)
{
    const size_t tab = line.find('\t');
    return tab == std::string::npos ? "" : line.substr(tab + 1);
}

std::string makeLine(int column, const std::string& field)
{
    // Column 2 with field CITY gives 3, a TAB and CITY; without a field the TAB is left out, and
    // lineField then reads back an empty name.
    std::string s = std::to_string(column + 1);
    if (!field.empty()) s += "\t" + field;
    return s;
}

void setLine(HWND dlg, int index, const std::string& text)
{
    // A list box cannot change a line in place, so it is deleted and inserted at the same index;
    // the deletion loses the selection, which is set again.
    SendDlgItemMessageA(dlg, kDbiLines, LB_DELETESTRING, index, 0);
    SendDlgItemMessageA(dlg, kDbiLines, LB_INSERTSTRING, index, reinterpret_cast<LPARAM>(text.c_str()));
    SendDlgItemMessageA(dlg, kDbiLines, LB_SETCURSEL, index, 0);
}

// Trimmed control text, at most n characters.
std::string controlText(HWND dlg, int id, int32_t n)
{
    std::vector<char> buf(static_cast<size_t>(n) + 1, 0);
    dlgGetTrimmedText(dlg, static_cast<int16_t>(id), buf.data(), n + 1);
    return buf.data();
}

// The type information of a field in the definition; zeros when absent.
FormDbTypeInfo typeOf(GmHandle formId, const std::string& name)
{
    FormDbTypeInfo t = {0, 0};
    if (formId && !name.empty() && fdbFindField(formId, name.c_str(), &t, nullptr) < 0) t = FormDbTypeInfo{0, 0};
    return t;
}

// The link of an entry of at least one link's length, else false.
bool linkEntry(GmHandle rec, uint32_t tag, TbFieldLink* out)
{
    int16_t n = 0;
    const unsigned char* d = tagRecGetLocked(rec, tag, &n);
    if (!d) return false;
    // The entry may come from a page file and be shorter than a link; it is copied only when it
    // has 46 bytes or more.
    const bool whole = n >= static_cast<int16_t>(sizeof *out);
    if (whole) memcpy(out, d, sizeof *out);
    gmUnlock(rec);
    return whole;
}

std::string nameOf(const TbFieldLink& l)
{
    char n[33];
    memcpy(n, l.field, sizeof l.field);
    n[32] = 0;
    return n;
}

// The field names of column c among the record's links; "" when unlinked.
// A list that is not sound as a whole shows no links.
std::string linkedField(GmHandle links, int16_t column)
{
    if (!plValidate(links)) return "";
    const int16_t count = plGetCount(links);
    GmLock<unsigned char> p(links);
    for (int16_t i = 0; i < count; ++i) {
        const unsigned char* item = plItemAt(p.get(), i);
        int32_t len = 0;
        if (item) memcpy(&len, item, 4);
        if (!item || len < static_cast<int32_t>(sizeof(TbFieldLink))) return "";
        TbFieldLink l;
        memcpy(&l, item, sizeof l);
        // Matched by the stored column number, not by position, so the list need not be in column
        // order.
        if (l.column == column) return nameOf(l);
    }
    return "";
}

void resetCombo(HWND dlg, int id)
{
    SendDlgItemMessageA(dlg, id, CB_RESETCONTENT, 0, 0);
}

// Reads the definition of the database named in the box and lists its named
// fields in the field boxes; an unreadable database leaves them empty.
void fillFields(HWND dlg, DbiDlg* d)
{
    const int combos[] = {kDbiFields, kDbiKeyField, kDbiSecondKey};
    std::string keep[3];
    for (int i = 0; i < 3; ++i) {
        // Emptying a combo box also clears its edit text, so the texts are saved first.
        keep[i] = controlText(dlg, combos[i], kFlPathMax);
        resetCombo(dlg, combos[i]);
    }
    gmFree(d->formId);
    d->formId = nullptr;
    // Cleared even if the read below fails, so leaving the box again does not repeat the attempt
    // until the name is edited.
    d->nameChanged = false;
    const std::string name = controlText(dlg, kDbiName, kFlPathMax - 1);
    GmHandle path = name.empty() ? nullptr : dbuGetDbPath(d->view, name.c_str());
    if (path) {
        GmLock<char> p(path);
        d->formId = fdbRead(p.get());
    }
    gmFree(path);
    int16_t count = 0;
    GmHandle names = d->formId ? fdbNamedFieldArray(d->formId, &count) : nullptr;
    if (names && gmSize(names) >= static_cast<uint32_t>(count) * kFdbNameSlot) {
        GmLock<char> p(names);
        for (int16_t i = 0; i < count; ++i) {
            char slot[kFdbNameSlot + 1];
            // The copy has one byte more than a slot, so a name that fills the slot still ends in
            // a NUL.
            memcpy(slot, p.get() + i * kFdbNameSlot, kFdbNameSlot);
            slot[kFdbNameSlot] = 0;
            for (int id : combos)
                SendDlgItemMessageA(dlg, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(slot));
        }
    }
    gmFree(names);
    // The keys stay as they were typed or chosen.
    SetDlgItemTextA(dlg, kDbiKeyField, keep[1].c_str());
    SetDlgItemTextA(dlg, kDbiSecondKey, keep[2].c_str());
}

void selectField(HWND dlg, int id, const std::string& name)
{
    const LRESULT at = name.empty() ? CB_ERR
                                    : SendDlgItemMessageA(dlg, id, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                          reinterpret_cast<LPARAM>(name.c_str()));
    SendDlgItemMessageA(dlg, id, CB_SETCURSEL, at == CB_ERR ? static_cast<WPARAM>(-1) : at, 0);
    // A key name the database does not list stays visible as typed text. It is set after
    // CB_SETCURSEL, because selecting -1 clears the edit field.
    if (at == CB_ERR && id != kDbiFields) SetDlgItemTextA(dlg, id, name.c_str());
}

void initDbiDlg(HWND dlg, DbiDlg* d)
{
    dlgLimitText(dlg, kDbiName, kFlPathMax - 1);
    dlgLimitText(dlg, kDbiKeyField, kFieldLinkNameMax);
    dlgLimitText(dlg, kDbiSecondKey, kFieldLinkNameMax);
    int16_t n = 0;
    const unsigned char* name = tagRecGetLocked(d->record, kTagName, &n);
    if (name) {
        // The entry is stored without a NUL, so its length bounds the string; strnlen then cuts it
        // at a NUL it may still contain.
        std::string s(reinterpret_cast<const char*>(name), static_cast<size_t>(n));
        gmUnlock(d->record);
        s.resize(strnlen(s.c_str(), s.size()));
        if (s.size() > kFlPathMax - 1) s.resize(kFlPathMax - 1);
        SetDlgItemTextA(dlg, kDbiName, s.c_str());
    }
    const int stops[] = {kLineTabStop};
    SendDlgItemMessageA(dlg, kDbiLines, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(stops));
    GmHandle links = tagRecGetDup(d->record, kTagLinks);
    for (int16_t c = 0; c < d->columns; ++c) {
        const std::string line = makeLine(c, linkedField(links, c));
        SendDlgItemMessageA(dlg, kDbiLines, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    }
    gmFree(links);
    // Must come before the keys are chosen, since selectField searches the names that this adds to
    // the boxes.
    fillFields(dlg, d);
    TbFieldLink key = {};
    const bool hasKey = linkEntry(d->record, kTagKey, &key);
    if (isTable(d)) {
        // Stored columns count from 0 and the box from 1: column 2 shows as 3, and 0 means no key
        // column.
        SetDlgItemInt(dlg, kDbiKeyColumn, hasKey && key.column >= 0 ? key.column + 1 : 0, FALSE);
    } else {
        selectField(dlg, kDbiKeyField, hasKey ? nameOf(key) : "");
        TbFieldLink second = {};
        selectField(dlg, kDbiSecondKey, linkEntry(d->record, kTagSecondKey, &second) ? nameOf(second) : "");
    }
    // SetDlgItemTextA on the name box raises EN_CHANGE, which sets the mark; the dialog must open
    // without it.
    d->nameChanged = false;
}

int selectedLine(HWND dlg) { return static_cast<int>(SendDlgItemMessageA(dlg, kDbiLines, LB_GETCURSEL, 0, 0)); }

void onLineChosen(HWND dlg)
{
    const int at = selectedLine(dlg);
    if (at < 0) return;
    selectField(dlg, kDbiFields, lineField(lineText(dlg, at)));
}

void onFieldChosen(HWND dlg)
{
    const int at = selectedLine(dlg);
    const LRESULT sel = SendDlgItemMessageA(dlg, kDbiFields, CB_GETCURSEL, 0, 0);
    if (at < 0 || sel == CB_ERR) return;
    setLine(dlg, at, makeLine(at, listItemText(dlg, kDbiFields, CB_GETLBTEXTLEN, CB_GETLBTEXT, sel)));
}

void onRemoveLink(HWND dlg)
{
    const int at = selectedLine(dlg);
    if (at < 0) return;
    setLine(dlg, at, makeLine(at, ""));
    SendDlgItemMessageA(dlg, kDbiFields, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
}

void onRemoveAll(HWND dlg, DbiDlg* d)
{
    SetDlgItemTextA(dlg, kDbiName, "");
    SetDlgItemInt(dlg, kDbiKeyColumn, 0, FALSE);
    for (int id : {kDbiFields, kDbiKeyField, kDbiSecondKey}) {
        resetCombo(dlg, id);
        SetDlgItemTextA(dlg, id, "");
    }
    gmFree(d->formId);
    d->formId = nullptr;
    // Cleared after the name box was emptied, because that too raised EN_CHANGE.
    d->nameChanged = false;
    const int n = static_cast<int>(SendDlgItemMessageA(dlg, kDbiLines, LB_GETCOUNT, 0, 0));
    // The lines are kept and lose just their fields, since collect expects one for each column.
    for (int i = 0; i < n; ++i) setLine(dlg, i, makeLine(i, ""));
    // The loop ends with the last line selected by setLine, so the selection is dropped here.
    SendDlgItemMessageA(dlg, kDbiLines, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
}

void onClearSecond(HWND dlg)
{
    SendDlgItemMessageA(dlg, kDbiSecondKey, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    SetDlgItemTextA(dlg, kDbiSecondKey, "");
}

// The key column box as a number from 0 to the column count; -1 otherwise.
int keyColumn(HWND dlg, const DbiDlg* d)
{
    const std::string s = controlText(dlg, kDbiKeyColumn, 16);
    // At most five digits pass, so std::stoi cannot overflow: 99999 is its largest input. A sign
    // or a blank inside is refused too.
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos || s.size() > 5) return -1;
    const int v = std::stoi(s);
    return v <= d->columns ? v : -1;
}

bool refuse(HWND dlg, const char* text, int focus)
{
    msgError(dlg, text);
    if (focus) dlgFocusSelectAll(dlg, static_cast<int16_t>(focus));
    return false;
}

// The record OK stores; false keeps the dialog open.
bool collect(HWND dlg, DbiDlg* d)
{
    const std::string name = controlText(dlg, kDbiName, kFlPathMax - 1);
    if (name.empty()) {
        // result stays null, and tbDbiDlg takes a null result over a missing record as no change.
        if (!d->record) return true;   // nothing was linked: close, store nothing
        if (msgMessage(dlg, "Removing database link?", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return false;
        // A null result with an existing record tells tbDbiDlg to free it and store none.
        d->result = nullptr;
        return true;
    }
    int key = 0;
    if (isTable(d) && (key = keyColumn(dlg, d)) < 0)
        return refuse(dlg, "Key column must be a positive integer representing the column number.", kDbiKeyColumn);
    // Enter can press OK while the name box still has the focus, so the new definition is read
    // now; the types looked up below come from it.
    if (d->nameChanged) fillFields(dlg, d);
    const int lines = static_cast<int>(SendDlgItemMessageA(dlg, kDbiLines, LB_GETCOUNT, 0, 0));
    if (lines <= 0 || lines != d->columns)
        return refuse(dlg, "You must create links between the columns and the database fields.", 0);

    // One link per column, in column order, packed into the stored list.
    GmHandle array = nullptr;
    for (int i = 0; i < lines; ++i) {
        const std::string field = lineField(lineText(dlg, i));
        const FormDbTypeInfo t = typeOf(d->formId, field);
        ColLinkRec link = dbiDefaultColLink(static_cast<int16_t>(i));
        strCopyN(link.field, field.c_str(), kFieldLinkNameMax);
        link.typeInfo = static_cast<int32_t>(t.lead);
        link.typeExtra = static_cast<int16_t>(t.tail);
        GmHandle grown = gmPutElem(array, i, &link, sizeof link);
        if (!grown) {
            gmFree(array);
            return false;
        }
        array = grown;
    }
    GmHandle list = dbiArrayToColLinks(array, lines);
    gmFree(array);
    if (!list) return false;

    // The key link: a table's by its column, a report table's by its field.
    TbFieldLink keyLink;
    // length stays 0 in the key link, and -1 as column means that no column is known for the key.
    memset(&keyLink, 0, sizeof keyLink);
    keyLink.minusOne = -1;
    keyLink.column = -1;
    std::string keyName;
    if (isTable(d)) {
        // Box value 3 becomes column 2, and 0 becomes -1 with an empty name, so a table without a
        // key still stores a key link.
        keyLink.column = static_cast<int16_t>(key - 1);
        if (key > 0) keyName = lineField(lineText(dlg, key - 1));
    } else {
        keyName = controlText(dlg, kDbiKeyField, kFieldLinkNameMax);
        TbFieldLink onLine;
        // If several columns are linked to the key field, the first one counts; if none is, the
        // column stays -1 and the name alone remains.
        if (fieldLinkFind(list, keyName.c_str(), &onLine) >= 0) keyLink.column = onLine.column;
    }
    strCopyN(keyLink.field, keyName.c_str(), kFieldLinkNameMax);
    const FormDbTypeInfo kt = typeOf(d->formId, keyName);
    keyLink.typeInfo = static_cast<int32_t>(kt.lead);
    keyLink.typeExtra = static_cast<int16_t>(kt.tail);

    GmHandle rec = nullptr;
    {
        GmLock<unsigned char> p(d->record);
        // Working on a copy keeps the caller's record whole until OK and carries over entries this
        // dialog does not edit. An unsound record is not copied; an empty one takes its place.
        if (p && tagRecSound(p.get(), gmSize(d->record))) rec = gmDup(d->record);
    }
    if (!rec) rec = tagRecNew();
    // The length leaves out the NUL, as initDbiDlg expects. Each tagRecSet may move the record, so
    // rec takes every answer.
    rec = tagRecSet(rec, name.c_str(), static_cast<int16_t>(name.size()), kTagName);
    rec = tagRecSet(rec, &keyLink, sizeof keyLink, kTagKey);
    if (!isTable(d)) {
        const std::string second = controlText(dlg, kDbiSecondKey, kFieldLinkNameMax);
        TbFieldLink s;
        if (second.empty()) {
            // Length 0 removes an entry copied from the old record, so clearing the box really
            // drops the second key.
            rec = tagRecSet(rec, nullptr, 0, kTagSecondKey);
        } else {
            // A name found among the columns brings its whole link, with column and type;
            // otherwise a link with column -1 carries just the name and its type.
            if (fieldLinkFind(list, second.c_str(), &s) < 0) {
                memset(&s, 0, sizeof s);
                s.length = kFieldLinkSize;
                s.minusOne = -1;
                s.column = -1;
                strCopyN(s.field, second.c_str(), kFieldLinkNameMax);
                const FormDbTypeInfo st = typeOf(d->formId, second);
                s.typeInfo = static_cast<int32_t>(st.lead);
                s.typeExtra = static_cast<int16_t>(st.tail);
            }
            rec = tagRecSet(rec, &s, sizeof s, kTagSecondKey);
        }
    }
    if (GmHandle stored = dbiSetColLinks(rec, list)) rec = stored;
    gmFree(list);
    // The copied record may carry the drop-down flag, so it is cleared on OK for both kinds of
    // table.
    tagRecSetFlag(rec, false);
    d->result = rec;
    return true;
}

INT_PTR CALLBACK dbiProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    DbiDlg* d = reinterpret_cast<DbiDlg*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        initDbiDlg(dlg, reinterpret_cast<DbiDlg*>(lp));
        return TRUE;
    case WM_VSCROLL:
        // With no columns the upper bound is set to 1, so it does not fall below the lower one.
        if (d)
            dlgSpinShort(dlg, LOWORD(wp), reinterpret_cast<HWND>(lp), kDbiKeySpin, kDbiKeyColumn, 1, 1,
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
        case kDbiBrowse:
            if (dbBrowseDatabase(dlg, GetDlgItem(dlg, kDbiName), nullptr, d->view)) fillFields(dlg, d);
            return TRUE;
        case kDbiName:
            // A typed name is read when the box is left.
            if (HIWORD(wp) == EN_CHANGE) d->nameChanged = true;
            if (HIWORD(wp) == EN_KILLFOCUS && d->nameChanged) fillFields(dlg, d);
            return TRUE;
        case kDbiLines:
            if (HIWORD(wp) == LBN_SELCHANGE) onLineChosen(dlg);
            return TRUE;
        case kDbiFields:
            if (HIWORD(wp) == CBN_SELCHANGE) onFieldChosen(dlg);
            return TRUE;
        case kDbiRemoveLink: onRemoveLink(dlg); return TRUE;
        case kDbiRemoveAll: onRemoveAll(dlg, d); return TRUE;
        case kDbiClearSecond: onClearSecond(dlg); return TRUE;
        case kDbiHelp:
            hlpShowKeyword(dlg, isTable(d) ? "Table Database Interface" : "Report Table Database Interface");
            return TRUE;
        }
        break;
    }
    return FALSE;
}
}  // namespace

bool tbDbiDlg(HWND view, int16_t objType, int16_t columns, GmHandle* record)
{
    if (!record) return false;
    DbiDlg d = {view, objType, columns, *record, nullptr, false, nullptr};
    const char* name = objType == kTable ? "tbdbi" : "rptbdbi";
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), name, view, dbiProc, reinterpret_cast<LPARAM>(&d));
    // Needed on Cancel as well, since fillFields may have read a definition while the dialog was
    // open.
    gmFree(d.formId);
    // OK without a name on a table that had no interface changes nothing.
    if (r != IDOK || (!d.result && !*record)) {
        gmFree(d.result);
        return false;
    }
    // The old record is given up only now that OK is certain; the caller's handle must be replaced
    // right after, even by null on removal.
    gmFree(*record);
    *record = d.result;
    return true;
}
