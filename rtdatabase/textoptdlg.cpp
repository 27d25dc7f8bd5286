// The "Export Option" dialog.
#include "rtdatabase/textoptdlg.h"
#include <cstring>
#include "foundation/msg.h"

namespace {
enum { kIdOptNames = 100, kIdOptDelimiter = 101, kIdOptSeparator = 102, kIdOptHelp = 110 };

// The character code is what the caller stores; the text is what the list shows and what is
// matched when the choice is read back.
struct Choice {
    int16_t c;
    const char* text;
};
const Choice kDelimiters[] = {{0, "{None}"}, {34, "\""}, {39, "'"}, {36, "$"}, {37, "%"},
                              {38, "&"}, {35, "#"}, {42, "*"}, {124, "|"}, {94, "^"}};
const Choice kSeparators[] = {{9, "{Tab}"}, {46, "."}, {44, ","}, {58, ":"}, {59, ";"}, {64, "@"}, {32, "{Space}"}};

template <size_t N>
int tableIndex(const Choice (&table)[N], const char* text)
{
    for (size_t i = 0; i < N; ++i)
        if (strcmp(table[i].text, text) == 0) return static_cast<int>(i);
    return -1;
}

template <size_t N>
int tableIndexOf(const Choice (&table)[N], int16_t c)
{
    for (size_t i = 0; i < N; ++i)
        if (table[i].c == c) return static_cast<int>(i);
    return -1;
}

// The table index is used as the list position, so the combo must be empty beforehand and must not
// sort its entries.
template <size_t N>
void fillChoices(HWND combo, const Choice (&table)[N], int16_t current)
{
    for (const Choice& c : table) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c.text));
    const int at = tableIndexOf(table, current);
    // Code 124 is entry 8 of the delimiters and gets selected. Code 126 is in neither table, so
    // "~" is put in as typed text. Other codes up to 32 show nothing.
    if (at >= 0) {
        SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    } else if (current > 32 && current < 256) {
        const char typed[2] = {static_cast<char>(current), 0};
        SetWindowTextA(combo, typed);
    }
}

// The pointers lead to the caller's variables, which are written only when OK is accepted.
struct Dlg {
    const char* title;
    int32_t* names;
    int16_t* delimiter;
    int16_t* separator;
    bool import;
    bool record;
};

bool onOptionsOk(HWND dlg, Dlg* d)
{
    char text[64] = "";
    GetDlgItemTextA(dlg, kIdOptSeparator, text, sizeof text);
    // Checked before anything is stored, so a refused entry leaves all the caller's values
    // unchanged and the dialog open.
    const int16_t separator = textSeparatorOf(text);
    if (separator < 0) {
        msgMessage(dlg, "Please choose a field separator from the list or type one printable character.",
                   MB_OK | MB_ICONINFORMATION);
        SetFocus(GetDlgItem(dlg, kIdOptSeparator));
        return false;
    }
    // The check box is hidden for a single record, so the caller's setting is left alone then.
    if (!d->record) *d->names = IsDlgButtonChecked(dlg, kIdOptNames) == BST_CHECKED ? 1 : 0;
    GetDlgItemTextA(dlg, kIdOptDelimiter, text, sizeof text);
    *d->delimiter = textDelimiterOf(text);
    *d->separator = separator;
    return true;
}

INT_PTR CALLBACK proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    // Null until WM_INITDIALOG has stored the pointer, so messages arriving earlier must not use
    // it.
    Dlg* d = reinterpret_cast<Dlg*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        d = reinterpret_cast<Dlg*>(lp);
        if (d->title && d->title[0]) SetWindowTextA(dlg, d->title);
        CheckDlgButton(dlg, kIdOptNames, *d->names ? BST_CHECKED : BST_UNCHECKED);
        if (d->record) ShowWindow(GetDlgItem(dlg, kIdOptNames), SW_HIDE);
        fillChoices(GetDlgItem(dlg, kIdOptDelimiter), kDelimiters, *d->delimiter);
        fillChoices(GetDlgItem(dlg, kIdOptSeparator), kSeparators, *d->separator);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDOK:
            if (onOptionsOk(dlg, d)) EndDialog(dlg, IDOK);
            return TRUE;
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
        case kIdOptHelp: hlpShowKeyword(dlg, textOptionsHelp(d->import, d->record)); return TRUE;
        }
        break;
    }
    return FALSE;
}
}  // namespace

// Has no failure result: text that is neither a list entry nor a single character, such as "ab",
// means no delimiter.
int16_t textDelimiterOf(const char* text)
{
    if (!text) return 0;
    const int at = tableIndex(kDelimiters, text);
    if (at >= 0) return kDelimiters[at].c;
    // The unsigned step keeps codes above 127 positive: byte 228 stays 228 instead of becoming
    // -28.
    return strlen(text) == 1 ? static_cast<int16_t>(static_cast<unsigned char>(text[0])) : 0;
}

// Unlike a delimiter, a separator is required, so unusable text gives -1. "{Tab}" gives 9 and "x"
// gives 120, while a typed blank is refused because only the entry "{Space}" stands for 32.
int16_t textSeparatorOf(const char* text)
{
    if (!text) return -1;
    const int at = tableIndex(kSeparators, text);
    if (at >= 0) return kSeparators[at].c;
    const unsigned char c = static_cast<unsigned char>(text[0]);
    return strlen(text) == 1 && c > 32 && c != 127 ? static_cast<int16_t>(c) : -1;
}

const char* textOptionsHelp(bool import, bool record)
{
    if (import) return record ? "Import Record From ASCII File" : "Import Text Delimited Data";
    return record ? "Export Record to ASCII File" : "Export Database";
}

bool textOptionsDialog(HWND owner, const char* title, int32_t* includeNames, int16_t* delimiter,
                       int16_t* separator, bool import, bool record)
{
    if (!includeNames || !delimiter || !separator) return false;
    // May live on the stack because the dialog is modal and has ended before this function
    // returns.
    Dlg d{title, includeNames, delimiter, separator, import, record};
    // A dialog that could not be created returns something other than IDOK too, so it reads as a
    // cancel.
    return DialogBoxParamA(GetModuleHandleA(nullptr), "exportoptn", owner, proc, reinterpret_cast<LPARAM>(&d)) ==
           IDOK;
}

// A current value of 0 selects "{None}".
void textFillDelimiters(HWND combo, int16_t current)
{
    fillChoices(combo, kDelimiters, current);
}

// The separators have no entry for 0, so that value leaves the combo without a selection.
void textFillSeparators(HWND combo, int16_t current)
{
    fillChoices(combo, kSeparators, current);
}
