// The report table's Define, Style and Frame dialogs. OK checks the fields
// one after the other; the first that fails keeps the dialog open with that
// field focused.
#include "tables/rptbdlg.h"
#include <cstdio>
#include <cstring>
#include "foundation/dlg.h"
#include "foundation/msg.h"
#include "formlogic/objname.h"
#include "formlogic/stydlg.h"
#include "tables/rptbnew.h"
#include "tables/tbhooks.h"
#include "tables/tbshared.h"

namespace {
const char kNoName[] = "You must enter a name for the report table.";
const char kColumnsNotInteger[] = "The column number must be an integer.";
const char kColumnsRange[] = "The number of columns must be within 1 and 128.";
const char kOffsetNotInteger[] = "Data row offset must be an integer.";
const char kOffsetRange[] = "Data row offset must be within 0 and 255.";
enum { kOk = 999, kCancel = 998, kSpinLow = 1, kSpinHigh = 128, kMaxOffset = 255, kNameChars = 31 };

// What a dialog works on: a copy of the header, the name and the frame
// colour where the dialog has them.
struct RptbDlg {
    HWND view;
    TbHead head;
    char name[32];
    COLORREF frameColour;
};

// Answers false in every case, so a check can show the message, focus the field and fail in a
// single return statement.
bool refuse(HWND dlg, const char* text, int field)
{
    msgWarning(dlg, text);
    dlgFocusSelectAll(dlg, static_cast<int16_t>(field));
    return false;
}

// Reads "[blanks][-]digits[blanks]"; false when the text is no integer.
bool readInteger(const char* text, int32_t* out)
{
    // A null text, an empty one, a lone "-" and "3x" all answer false and leave *out untouched,
    // while " -5 " gives -5.
    if (!text) return false;
    while (*text == ' ') ++text;
    const bool minus = *text == '-';
    if (minus) ++text;
    int32_t n = 0;
    int digits = 0;
    // Digits are counted but stop being added once n reaches 100000. So "1234567" ends as 123456:
    // n cannot overflow, and the clipped value still lies far outside both ranges checked in this
    // file.
    for (; *text >= '0' && *text <= '9'; ++text, ++digits)
        if (n < 100000) n = n * 10 + (*text - '0');
    while (*text == ' ') ++text;
    // At least one digit is needed, and only blanks may follow the last one.
    if (!digits || *text) return false;
    *out = minus ? -n : n;
    return true;
}

void initGuides(HWND dlg, const TbHead* h)
{
    // The border word is tested bit by bit, so other bits in an older header do not tick a box.
    setCheck(dlg, kRptbDlgColGuide, (h->defBorder & kRptbColGuide) != 0);
    setCheck(dlg, kRptbDlgRowGuide, (h->defBorder & kRptbRowGuide) != 0);
    dlgLimitText(dlg, kRptbDlgOffset, 4);
    SetDlgItemInt(dlg, kRptbDlgOffset, h->firstRowOffset, FALSE);
}

// The offset field into the header copy; false (after its message) when it
// cannot be stored.
bool takeOffset(HWND dlg, TbHead* h)
{
    // The empty start value means that a failed read counts as no integer, just like an empty
    // field.
    char text[32] = "";
    GetDlgItemTextA(dlg, kRptbDlgOffset, text, sizeof text);
    int32_t offset = 0;
    switch (rptbReadOffset(text, &offset)) {
    case 1: return refuse(dlg, kOffsetNotInteger, kRptbDlgOffset);
    case 2: return refuse(dlg, kOffsetRange, kRptbDlgOffset);
    default: break;
    }
    // The cast loses nothing, since rptbReadOffset has already limited the number to 0 to 255.
    h->firstRowOffset = static_cast<uint8_t>(offset);
    return true;
}

// The two guide bits are all the default border word keeps.
void takeGuides(HWND dlg, TbHead* h)
{
    // The word is built anew instead of merged: both boxes ticked give 2 | 8 = 10, neither gives
    // 0.
    h->defBorder = static_cast<int16_t>((checked(dlg, kRptbDlgColGuide) ? kRptbColGuide : 0) |
                                        (checked(dlg, kRptbDlgRowGuide) ? kRptbRowGuide : 0));
}

void onSpin(HWND dlg, WPARAM wp, LPARAM lp)
{
    // For a scroll bar control lParam holds its window handle, which tells the two spin controls
    // apart. The offset's is tried only when the first call answers false.
    HWND from = reinterpret_cast<HWND>(lp);
    if (dlgSpinShort(dlg, LOWORD(wp), from, kRptbDlgColumnsSpin, kRptbDlgColumns, 1, kSpinLow, kSpinHigh)) return;
    dlgSpinShort(dlg, LOWORD(wp), from, kRptbDlgOffsetSpin, kRptbDlgOffset, 1, kSpinLow, kSpinHigh);
}

void pickColour(HWND dlg, const char* title, COLORREF* colour)
{
    // The colour picker is a hook set elsewhere; while none is installed the button does nothing
    // and the colour keeps its value.
    if (tbGetViewHooks().pickColor) tbGetViewHooks().pickColor(dlg, title, colour);
}

void frameStyle(HWND dlg, TbHead* h)
{
    // The corner passes through an unsigned local because the header field is signed. It is
    // written back only when the border dialog answers true.
    uint32_t corner = static_cast<uint32_t>(h->frameCorner);
    if (styBorderDlg(dlg, "Frame Style", &h->frameStyle, &corner)) h->frameCorner = static_cast<int32_t>(corner);
}

void headerRowStyle(HWND dlg, TbHead* h)
{
    // The line dialog works on 32 bits and the header holds 16, so the word is widened into a
    // local and narrowed again on OK.
    int32_t word = h->hdrRowStyle;
    if (dlgLineStyle(dlg, "Header Row Border Style", &word)) h->hdrRowStyle = static_cast<int16_t>(word);
}

// The dialog's procedure around its own OK check and extra buttons.
template <bool (*OnOk)(HWND, RptbDlg*), void (*OnInit)(HWND, RptbDlg*)>
INT_PTR CALLBACK runProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    // The dialog's state pointer is kept in DWLP_USER. It is null until WM_INITDIALOG stores it,
    // and Windows sends some messages before that one.
    RptbDlg* s = reinterpret_cast<RptbDlg*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        // The pointer is stored before OnInit runs, because filling the edit fields already sends
        // WM_COMMAND notifications to this procedure.
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        OnInit(dlg, reinterpret_cast<RptbDlg*>(lp));
        return TRUE;
    case WM_VSCROLL: onSpin(dlg, wp, lp); return TRUE;
    case WM_COMMAND:
        if (!s) break;
        switch (LOWORD(wp)) {
        case kRptbDlgFrameStyle: frameStyle(dlg, &s->head); break;
        case kRptbDlgHdrRowStyle: headerRowStyle(dlg, &s->head); break;
        case kRptbDlgFrameColour: pickColour(dlg, "Frame Color", &s->frameColour); break;
        case kRptbDlgHdrRowColour: {
            // The header keeps the colour as a signed integer, so a COLORREF local goes to the
            // picker. Without a choice the same value is simply stored back.
            COLORREF c = static_cast<COLORREF>(s->head.hdrRowColor);
            pickColour(dlg, "Header Row Border Color", &c);
            s->head.hdrRowColor = static_cast<int32_t>(c);
            break;
        }
        case kRptbDlgHelp: hlpShowKeyword(dlg, "Report Table Dialog Box"); break;
        case IDOK:
        case kOk:
            // A failed check has already set the focus, and skipping EndDialog is what keeps the
            // dialog open with everything the user typed.
            if (OnOk(dlg, s)) EndDialog(dlg, 1);
            break;
        case IDCANCEL:
        case kCancel: EndDialog(dlg, 0); break;
        }
        return TRUE;
    }
    return FALSE;
}

bool run(HWND owner, const char* name, DLGPROC proc, RptbDlg* s)
{
    // OK ends the dialog with 1 and Cancel with 0, while DialogBoxParam gives -1 when the dialog
    // cannot be created. Testing for > 0 treats that failure like Cancel.
    return DialogBoxParamA(GetModuleHandleA(nullptr), name, owner, proc, reinterpret_cast<LPARAM>(s)) > 0;
}

void defineInit(HWND dlg, RptbDlg* s)
{
    // 31 characters and the closing NUL exactly fill the 32-byte name buffers.
    dlgLimitText(dlg, kRptbDlgName, kNameChars);
    SetDlgItemTextA(dlg, kRptbDlgName, s->name);
    dlgLimitText(dlg, kRptbDlgColumns, 4);
    SetDlgItemInt(dlg, kRptbDlgColumns, static_cast<UINT>(s->head.columns), FALSE);
    initGuides(dlg, &s->head);
}

bool defineOk(HWND dlg, RptbDlg* s)
{
    // The name and the columns are read into locals first, so a refused field does not leave a
    // half-changed state behind.
    char name[32] = "";
    GetDlgItemTextA(dlg, kRptbDlgName, name, sizeof name);
    if (!name[0]) return refuse(dlg, kNoName, kRptbDlgName);
    if (!objNameCheck(s->view, dlg, nullptr, name)) {
        dlgFocusSelectAll(dlg, kRptbDlgName);
        return false;
    }
    char text[32] = "";
    GetDlgItemTextA(dlg, kRptbDlgColumns, text, sizeof text);
    int32_t columns = 0;
    if (!readInteger(text, &columns)) return refuse(dlg, kColumnsNotInteger, kRptbDlgColumns);
    if (columns < 1 || columns > kTbMaxCount) return refuse(dlg, kColumnsRange, kRptbDlgColumns);
    // This is the last check that can fail. Everything below only stores, so the columns, guides
    // and name go in together.
    if (!takeOffset(dlg, &s->head)) return false;
    s->head.columns = static_cast<int16_t>(columns);
    takeGuides(dlg, &s->head);
    memcpy(s->name, name, sizeof s->name);
    return true;
}

void guidesInit(HWND dlg, RptbDlg* s) { initGuides(dlg, &s->head); }

bool guidesOk(HWND dlg, RptbDlg* s)
{
    if (!takeOffset(dlg, &s->head)) return false;
    takeGuides(dlg, &s->head);
    return true;
}
}  // namespace

int rptbReadOffset(const char* text, int32_t* out)
{
    // *out is written only for result 0, and a caller that just wants the check may pass null.
    int32_t n = 0;
    if (!readInteger(text, &n)) return 1;
    if (n < 0 || n > kMaxOffset) return 2;
    if (out) *out = n;
    return 0;
}

bool rptbDefineDlg(HWND view, TbHead* head, char* name)
{
    if (!head || !name) return false;
    RptbDlg s = {view, *head, "", 0};
    // At most 31 characters are copied. The last byte stays zero from the initializer, so the name
    // is always ended even when the source is longer.
    strncpy(s.name, name, sizeof s.name - 1);
    if (!run(view, "rptbinitframe", runProc<defineOk, defineInit>, &s)) return false;
    *head = s.head;
    // All 32 bytes are written, so the caller's buffer must be at least that long.
    memcpy(name, s.name, sizeof s.name);
    return true;
}

bool rptbStyleDlg(HWND owner, TbHead* head)
{
    if (!head) return false;
    RptbDlg s = {owner, *head, "", 0};
    if (!run(owner, "rptbstyle", runProc<guidesOk, guidesInit>, &s)) return false;
    *head = s.head;
    return true;
}

bool rptbFrameDlg(HWND owner, GmHandle header, COLORREF* frameColour)
{
    // The block may be longer than the header, but never shorter, as a whole TbHead is copied out
    // of it and later back into it.
    if (!header || !frameColour || gmSize(header) < static_cast<uint32_t>(kTbHeadSize)) return false;
    RptbDlg s = {owner, {}, "", *frameColour};
    {
        // The inner scope ends this lock before the modal dialog runs, so the block is not held
        // locked while the user works.
        GmLock<TbHead> h(header);
        if (!h) return false;
        s.head = *h.get();
    }
    if (!run(owner, "rptbf", runProc<guidesOk, guidesInit>, &s)) return false;
    // The block is locked afresh to store the result. If that fails, neither the header nor the
    // frame colour has changed. Only the first 122 bytes are replaced, so the extension area
    // behind them stays.
    GmLock<TbHead> h(header);
    if (!h) return false;
    *h.get() = s.head;
    *frameColour = s.frameColour;
    return true;
}
