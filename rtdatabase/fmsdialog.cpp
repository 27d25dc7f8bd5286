// The "Field Data-Match Search" dialog: five rows of a field, a value and a
// case box; "Search Now" hands the filled rows back as criteria.
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>
#include "formlogic/fdb.h"
#include "formlogic/fldvaluetype.h"
#include "foundation/msg.h"
#include "rtdatabase/fms.h"
#include "rtdatabase/srhdb.h"

namespace {
// Lets the user enter search criteria and returns them as an array. fmsDialog first reads the
// field names and types from the database, then runs the modal dialog on a shared FmsState. On OK,
// readRows checks the rows and fills the state's criteria, which fmsDialog copies out after the
// dialog has closed. Cancelling empties them, so the caller gets null.
enum { kFieldCombo = 101, kValueEdit = 111, kCaseBox = 121, kStatus = 200, kExtraBox = 130 };
const char kNoFields[] = "No fields to check.  Ok to close the dialog?";
const char kNotNumber[] = "Must enter a number.";

// names and types run in parallel: types[i] belongs to names[i]. extra is the caller's variable
// and may be null.
struct FmsState {
    std::vector<std::string> names;
    std::vector<int16_t> types;
    std::vector<FieldCriterion> criteria;
    int32_t* extra;
};

std::string comboText(HWND dlg, int id)
{
    HWND combo = GetDlgItem(dlg, id);
    const LRESULT sel = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (sel < 0) return "";
    char buf[64] = "";
    // CB_GETLBTEXT takes no buffer size, so the length is asked first: 63 characters fit with the
    // NUL, 64 are refused.
    if (SendMessageA(combo, CB_GETLBTEXTLEN, sel, 0) >= static_cast<LRESULT>(sizeof buf)) return "";
    SendMessageA(combo, CB_GETLBTEXT, sel, reinterpret_cast<LPARAM>(buf));
    return buf;
}

// Looks the type up by name, so the order of the combo box entries does not matter. An unknown
// name gives 0.
int16_t typeOf(const FmsState& s, const std::string& name)
{
    for (size_t i = 0; i < s.names.size(); ++i)
        if (s.names[i] == name) return s.types[i];
    return 0;
}

void freeAll(std::vector<FieldCriterion>* list)
{
    for (FieldCriterion& c : *list) gmFree(c.value);
    list->clear();
}

// The filled rows as criteria; false when a numeric field's value is not a
// number (that edit is selected).
bool readRows(HWND dlg, FmsState* s)
{
    // OK can be pressed more than once, so each reading starts with an empty list.
    freeAll(&s->criteria);
    for (int row = 0; row < kFmsRows; ++row) {
        const std::string name = comboText(dlg, kFieldCombo + row);
        char value[256] = "";
        GetDlgItemTextA(dlg, kValueEdit + row, value, sizeof value);
        // A row needs both a field and a value; one with only a field chosen is skipped without a
        // message.
        if (name.empty() || !value[0]) continue;
        // Null is passed because only the verdict counts here; the criterion keeps the text.
        if (fldIsNumericType(typeOf(*s, name)) && !fmsReadNumber(value, nullptr)) {
            // Rows above the bad one may already have added criteria, and the next reading starts
            // over.
            freeAll(&s->criteria);
            msgMessage(dlg, kNotNumber, MB_OK | MB_ICONEXCLAMATION);
            SendDlgItemMessageA(dlg, kValueEdit + row, EM_SETSEL, 0, -1);
            SetFocus(GetDlgItem(dlg, kValueEdit + row));
            return false;
        }
        FieldCriterion c;
        memset(&c, 0, sizeof c);
        snprintf(c.name, sizeof c.name, "%s", name.c_str());
        c.fieldIndex = -1;
        c.value = gmFromStr(value);
        c.matchCase = IsDlgButtonChecked(dlg, kCaseBox + row) == BST_CHECKED ? 1 : 0;
        s->criteria.push_back(c);
    }
    return true;
}

void initRows(HWND dlg, const FmsState& s)
{
    for (int row = 0; row < kFmsRows; ++row) {
        HWND combo = GetDlgItem(dlg, kFieldCombo + row);
        for (const std::string& n : s.names) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(n.c_str()));
        // Matches the 256-byte buffer in readRows, which needs one byte for the NUL.
        SendDlgItemMessageA(dlg, kValueEdit + row, EM_LIMITTEXT, 255, 0);
    }
    if (s.extra) {
        ShowWindow(GetDlgItem(dlg, kExtraBox), SW_SHOW);
        CheckDlgButton(dlg, kExtraBox, *s.extra ? BST_CHECKED : BST_UNCHECKED);
    }
}

INT_PTR CALLBACK fmsProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    FmsState* s = reinterpret_cast<FmsState*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        // s was fetched before the pointer was stored, so this message has to use lp.
        initRows(dlg, *reinterpret_cast<FmsState*>(lp));
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK) {
            if (!readRows(dlg, s)) return TRUE;
            // With no filled row, OK closes the dialog only after a question; otherwise it stays
            // open for more input.
            if (s->criteria.empty() &&
                msgMessage(dlg, kNoFields, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
                return TRUE;
            // Written on OK only, so cancelling leaves the caller's value as it was.
            if (s->extra) *s->extra = IsDlgButtonChecked(dlg, kExtraBox) == BST_CHECKED ? 1 : 0;
            EndDialog(dlg, IDOK);
            return TRUE;
        }
        if (LOWORD(wp) == IDCANCEL) {
            freeAll(&s->criteria);
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}
}  // namespace

FieldCriterion* fmsDialog(HWND owner, const char* path, int32_t* count, int32_t* extra)
{
    if (count) *count = 0;
    if (!path || !*path) return nullptr;
    FmsState s;
    s.extra = extra;
    {
        // The block ends the database object's life before the dialog opens; names and types are
        // copied out by then.
        SrhDb db;
        if (db.open(path) == SrhDb::kNoFile) return nullptr;
        int16_t n = 0;
        GmHandle list = fdbListNamedFields(db.formId(), '\n', &n);
        if (!list) return nullptr;
        std::string text;
        {
            GmLock<char> p(list);
            // Bounded by the block size in case the list has no NUL.
            text.assign(p.get(), strnlen(p.get(), gmSize(list)));
        }
        gmFree(list);
        size_t at = 0;
        // Walks the list by line breaks, skipping empty names. For "A\nB" it takes A from 0 to 1,
        // goes on at 2, takes B up to the end at 3 and stops with at = 4.
        while (at < text.size()) {
            size_t end = text.find('\n', at);
            if (end == std::string::npos) end = text.size();
            if (end > at) {
                s.names.push_back(text.substr(at, end - at));
                int16_t type = 0;
                db.findField(s.names.back().c_str(), &type);
                // Added for each name, even when the lookup leaves the type at 0, to keep both
                // lists in step.
                s.types.push_back(type);
            }
            at = end + 1;
        }
    }
    if (s.names.empty()) return nullptr;
    DialogBoxParamA(GetModuleHandleA(nullptr), "dbsrh_fld", owner, fmsProc, reinterpret_cast<LPARAM>(&s));
    if (s.criteria.empty()) return nullptr;
    FieldCriterion* out = new (std::nothrow) FieldCriterion[s.criteria.size()];
    if (!out) {
        freeAll(&s.criteria);
        return nullptr;
    }
    // The value handles pass to the new array with this copy, so the state's list must not free
    // them afterwards.
    memcpy(out, s.criteria.data(), s.criteria.size() * sizeof(FieldCriterion));
    if (count) *count = static_cast<int32_t>(s.criteria.size());
    return out;
}
