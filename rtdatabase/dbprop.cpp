// The database properties dialog: path, size, version, form, times, record
// count, counter and the fields with their data types.
#include "rtdatabase/dbprop.h"
#include <algorithm>
#include <string>
#include <vector>
#include "formlogic/fdb.h"
#include "formlogic/fldvaluetype.h"
#include "foundation/dt.h"
#include "foundation/flfile.h"
#include "foundation/lv.h"
#include "rtdatabase/rcdformid.h"
#include "store/olb.h"

namespace {
// The two label ids let fill hide the captions together with the counter values they belong to.
enum { kPropPath = 100, kPropVersion = 101, kPropCreated = 102, kPropUpdated = 103, kPropRecords = 104, kCounter = 105,
       kIncrement = 106, kForm = 107, kSize = 110, kFields = 130, kCounterLabel = 2105, kIncrementLabel = 2106,
       kPropStampStyle = 11 };

// Set by dbShowPropDlg for the duration of the modal dialog. propProc ignores its LPARAM, so g_lib
// is how fill gets the descriptor, and g_open keeps a second call from overwriting it.
bool g_open = false;
GmHandle g_lib = nullptr;

// Adds one row in two steps: the insert sets the name in column 0, then LVM_SETITEMTEXTA sets the
// type in column 1.
void addRow(HWND lv, int index, const std::string& name, const char* type)
{
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = index;
    item.pszText = const_cast<char*>(name.c_str());
    // The list view answers with the index it really used, which may differ from the one asked
    // for, so the second column is set by that answer.
    const int at = static_cast<int>(SendMessageA(lv, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    item.iItem = at;
    item.iSubItem = 1;
    item.pszText = const_cast<char*>(type);
    SendMessageA(lv, LVM_SETITEMTEXTA, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&item));
}

void fillFields(HWND dlg, GmHandle formId)
{
    HWND lv = GetDlgItem(dlg, kFields);
    lvSetGridLines(lv);
    RECT c;
    GetClientRect(lv, &c);
    const int half = (c.right - c.left) / 2;
    // The second column takes what the halving leaves over, so an odd width is still filled: 301
    // pixels become 150 and 151.
    const int widths[2] = {half, (c.right - c.left) - half};
    lvAddColumns(lv, "Field Name|Data Type", '|', widths);
    int16_t count = 0;
    GmHandle list = fdbListNamedFields(formId, '\n', &count);
    std::vector<std::string> names;
    {
        GmLock<char> p(list);
        if (p) {
            // The text is bounded by the size of the block as well as by its terminator, so a list
            // without a final zero is not read past its end.
            std::string all(p.get(), strnlen(p.get(), gmSize(list)));
            size_t at = 0;
            // Splits at newlines and drops empty pieces: "A\n\nB" gives A and B. The last piece
            // has no newline after it and ends the loop through the npos test.
            while (at <= all.size()) {
                const size_t end = all.find('\n', at);
                const std::string name = all.substr(at, end == std::string::npos ? std::string::npos : end - at);
                if (!name.empty()) names.push_back(name);
                if (end == std::string::npos) break;
                at = end + 1;
            }
        }
    }
    // Freed after the block above has ended, so the lock on the list is already released.
    gmFree(list);
    // Sorted here by name without regard to case, since the rows are inserted in the order of this
    // vector.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return lstrcmpiA(a.c_str(), b.c_str()) < 0;
    });
    int row = 0;
    for (const std::string& name : names) {
        FormDbTypeInfo type{};
        int16_t block = 0;
        char typeName[64] = "";
        // A field that is not found, or whose data type is 0, still gets its row, with an empty
        // type column.
        if (fdbFindField(formId, name.c_str(), &type, &block) >= 0) {
            // The data type is the low 16 bits of lead; the upper half is masked off before
            // narrowing.
            const int16_t dataType = static_cast<int16_t>(type.lead & 0xFFFF);
            if (dataType != 0) fldTypeName(dataType, typeName);
        }
        addRow(lv, row++, name, typeName);
    }
}

// Fills the controls from three sources: the file itself for the size, the FormID read from the
// path for the form and fields, and the open descriptor for version and directory head. Each part
// copes with the others having failed.
void fill(HWND dlg)
{
    char path[MAX_PATH] = "";
    olbCopyPath(g_lib, path);
    SetDlgItemTextA(dlg, kPropPath, path);
    uint32_t size = 0;
    {
        // The scope ends f before fdbRead is given the same path. With no path or a failed open,
        // size is 0, which also skips the directory head further down.
        OlbFile f(path[0] ? flOpenReadEx(path, &size, false) : INVALID_HANDLE_VALUE);
        if (!f.ok()) size = 0;
    }
    char text[64];
    snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(size));
    SetDlgItemTextA(dlg, kSize, text);
    GmHandle formId = path[0] ? fdbRead(path) : nullptr;
    if (formId) {
        fillFields(dlg, formId);
        char title[32] = "";
        if (fdbFormTitle(formId, title)) SetDlgItemTextA(dlg, kForm, title);
        gmFree(formId);
    }
    char type[12] = "", version[8] = "";
    olbGetTypeVersion(g_lib, type, version);
    SetDlgItemTextA(dlg, kPropVersion, version);
    LibHdr head;
    bool counter = false;
    if (size > 0 && olbReadLibHead(dlg, g_lib, &head)) {
        char stamp[kDtTextMax];
        dtFormatStamp(stamp, static_cast<time_t>(head.created), kPropStampStyle);
        SetDlgItemTextA(dlg, kPropCreated, stamp);
        dtFormatStamp(stamp, static_cast<time_t>(head.updated), kPropStampStyle);
        SetDlgItemTextA(dlg, kPropUpdated, stamp);
        SetDlgItemInt(dlg, kPropRecords, static_cast<UINT>(head.used), TRUE);
        // An increment of 0 means the database keeps no counter; its controls are then hidden by
        // the loop at the end instead of showing zeros.
        if (head.increment != 0) {
            counter = true;
            SetDlgItemInt(dlg, kCounter, static_cast<UINT>(head.counter), TRUE);
            SetDlgItemInt(dlg, kIncrement, static_cast<UINT>(head.increment), TRUE);
        }
    }
    for (int id : {kCounter, kIncrement, kCounterLabel, kIncrementLabel})
        ShowWindow(GetDlgItem(dlg, id), counter ? SW_SHOW : SW_HIDE);
}

INT_PTR CALLBACK propProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: fill(dlg); return TRUE;
    case WM_COMMAND:
        // IDCANCEL also arrives for Esc and the close box, so both ways out end the dialog.
        if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) {
            EndDialog(dlg, LOWORD(wp));
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}
}  // namespace

void dbShowPropDlg(HWND owner, GmHandle lib)
{
    // The dialog is modal but still pumps messages, so a second request can arrive while it is
    // open; it is dropped without replacing g_lib.
    if (!lib || g_open) return;
    g_open = true;
    g_lib = lib;
    DialogBoxParamA(GetModuleHandleA(nullptr), "dbprop", owner, propProc, 0);
    // The descriptor stays the caller's; only the borrowed pointer is cleared here, before a new
    // call is let in.
    g_lib = nullptr;
    g_open = false;
}
