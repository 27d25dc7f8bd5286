// "Style", "linestyle", "linewidth" and "penattr": a frame's border kind
// and line type, a line type alone, and a line width with its units.
#include <cstdlib>
#include <cstring>
#include "foundation/dlg.h"
#include "foundation/msg.h"
#include "foundation/str.h"
#include "formlogic/stydlg.h"

namespace {
// Runs three modal dialogs that edit parts of a style word. Each run function unpacks the caller's
// word into a struct on its own stack and passes its address to the dialog, whose procedure keeps
// it in DWLP_USER. Radio clicks change that struct, and the owner-drawn samples are painted
// through styDrawSample. The caller's values are packed again after the dialog has ended with
// IDOK, so a cancelled or failed dialog leaves them alone.
enum { kFrameRound = 3, kFrameSides = 12, kWidthMin = 1, kWidthMax = 16 };

struct KindRadio {
    int16_t id;
    int kind;
};
// The order must follow the radio numbers, since borderProc takes the entry at id - kStyKindFirst:
// radio 1105 reads entry 5 and gets kind 12.
const KindRadio kKindRadios[] = {
    {1100, 0}, {1101, 1}, {1102, 2}, {1103, kFrameRound}, {1104, 4}, {1105, kFrameSides},
};
const int16_t kRectangleRadio = 1101;

// Radios 1200-1206 stand for line types 0x000-0x600; 1207 is the blank line.
int16_t styleRadioOfLine(int32_t lineType)
{
    // The blank line needs its own case because 0xF00 would shift to 15 and give radio 1215.
    // kLineDash, 0x400, gives 1200 + 4 = 1204.
    return lineType == kLineNone ? kStyLineLast : static_cast<int16_t>(kStyLineFirst + (lineType >> 8));
}
int32_t lineOfRadio(int id) { return id == kStyLineLast ? kLineNone : (id - kStyLineFirst) << 8; }

// The line samples are drawn on the dialog's face; the frame sample
// paints its own white ground.
void drawStyleItem(HWND dlg, const DRAWITEMSTRUCT* di, int32_t word)
{
    // Focus and selection changes also ask for drawing; they are skipped because the samples look
    // the same in those states.
    if (!(di->itemAction & ODA_DRAWENTIRE)) return;
    const int id = static_cast<int>(di->CtlID);
    if (id != kStyFrameSample) FillRect(di->hDC, &di->rcItem, GetSysColorBrush(COLOR_BTNFACE));
    styDrawSample(dlg, word, di->hDC, id, &di->rcItem);
}

// An id outside first to last matches no button and so clears the whole group, which borderInit
// relies on.
void checkOnly(HWND dlg, int16_t first, int16_t last, int16_t id)
{
    for (int16_t i = first; i <= last; ++i) CheckDlgButton(dlg, i, i == id ? BST_CHECKED : BST_UNCHECKED);
}

// ---- border style ----

struct BorderDlg {
    const char* caption;
    bool sides;
    int kind;
    int32_t line;
    uint32_t corner;
};

void borderInit(HWND dlg, BorderDlg* d)
{
    if (d->caption && d->caption[0]) SetWindowTextA(dlg, d->caption);
    dlgShowItem(dlg, 1105, d->sides);
    int16_t kindRadio = kRectangleRadio;
    // Kind 12 counts only while its radio is shown; without it, or for an unknown kind, the
    // rectangle radio stays checked.
    for (const KindRadio& k : kKindRadios)
        if (k.kind == d->kind && (k.kind != kFrameSides || d->sides)) kindRadio = k.id;
    checkOnly(dlg, kStyKindFirst, kStyKindLast, kindRadio);
    // "Style" has no radio for the blank line: it checks none.
    int16_t lineRadio = 0;
    // Line words between 0x600 and 0xF00 have no radio and show as the single line: 0x700 checks
    // 1200.
    if (d->line != kLineNone) lineRadio = d->line <= kLineDashDot ? styleRadioOfLine(d->line) : kStyLineFirst;
    checkOnly(dlg, kStyLineFirst, kStyLineLast - 1, lineRadio);
}

void borderRedraw(HWND dlg) { InvalidateRect(GetDlgItem(dlg, kStyFrameSample), nullptr, TRUE); }

INT_PTR CALLBACK borderProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    // Null until WM_INITDIALOG has stored the pointer, so messages that arrive earlier must not
    // use it.
    BorderDlg* d = reinterpret_cast<BorderDlg*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        borderInit(dlg, reinterpret_cast<BorderDlg*>(lp));
        return TRUE;
    case WM_DRAWITEM:
        if (d) drawStyleItem(dlg, reinterpret_cast<const DRAWITEMSTRUCT*>(lp), (d->kind & 0xFF) | d->line);
        return TRUE;
    case WM_COMMAND: {
        if (!d) break;
        const int id = LOWORD(wp);
        if (id == IDOK || id == kStyOk) {
            if (d->kind != kFrameRound) d->corner = 0;
            EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL || id == kStyCancel) {
            EndDialog(dlg, IDCANCEL);
        } else if (id >= kStyKindFirst && id <= kStyKindLast) {
            d->kind = kKindRadios[id - kStyKindFirst].kind;
            borderRedraw(dlg);
        } else if (id >= kStyLineFirst && id < kStyLineLast) {
            d->line = lineOfRadio(id);
            borderRedraw(dlg);
        }
        return TRUE;
    }
    }
    return FALSE;
}

bool runBorder(HWND owner, const char* caption, bool sides, int16_t* style, uint32_t* corner)
{
    if (!style || !corner) return false;
    BorderDlg d = {caption, sides, *style & 0xFF, *style & kLineTypeMask, *corner};
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), "Style", owner, borderProc,
                                      reinterpret_cast<LPARAM>(&d));
    if (r != IDOK) return false;
    *style = static_cast<int16_t>(d.kind | d.line);
    *corner = d.corner;
    return true;
}

// ---- line type alone ----

struct LineDlg {
    const char* caption;
    int32_t line;
};

INT_PTR CALLBACK lineProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    LineDlg* d = reinterpret_cast<LineDlg*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        d = reinterpret_cast<LineDlg*>(lp);
        if (d->caption && d->caption[0]) SetWindowTextA(dlg, d->caption);
        // Unlike the border dialog, the blank line has a radio here, so the range runs to 1207; a
        // type without a radio checks the single line.
        checkOnly(dlg, kStyLineFirst, kStyLineLast,
                  d->line <= kLineDashDot || d->line == kLineNone ? styleRadioOfLine(d->line) : kStyLineFirst);
        return TRUE;
    case WM_DRAWITEM:
        drawStyleItem(dlg, reinterpret_cast<const DRAWITEMSTRUCT*>(lp), 0);
        return TRUE;
    case WM_COMMAND: {
        if (!d) break;
        const int id = LOWORD(wp);
        if (id == kStyOk || id == IDOK) EndDialog(dlg, IDOK);
        else if (id == kStyCancel || id == IDCANCEL) EndDialog(dlg, IDCANCEL);
        else if (id >= kStyLineFirst && id <= kStyLineLast) d->line = lineOfRadio(id);
        return TRUE;
    }
    }
    return FALSE;
}

// ---- line width and pen attributes ----

struct WidthDlg {
    bool hair;
    int32_t line;
    int32_t width;
    char pointWidth[16];   // the width shown before Hair units were chosen
};

void enableDashes(HWND dlg, bool on)
{
    // Radios 1204 to 1206 are the dashed, dotted and dash-dot lines, which are offered only in
    // Hair units.
    for (int16_t id = 1204; id <= 1206; ++id) dlgEnableItem(dlg, id, on);
}

void enableWidth(HWND dlg, bool on)
{
    dlgEnableItem(dlg, kStyWidth, on);
    dlgEnableItem(dlg, kStyWidthSpin, on);
}

void checkLine(HWND dlg, int32_t line)
{
    int16_t id = kStyLineFirst;
    if (line == kLineDash || line == kLineDot || line == kLineDashDot || line == kLineNone) id = styleRadioOfLine(line);
    checkOnly(dlg, kStyLineFirst, kStyLineLast, id);
}

void widthInit(HWND dlg, WidthDlg* d)
{
    CheckRadioButton(dlg, kStyHair, kStyPoint, d->hair ? kStyHair : kStyPoint);
    checkLine(dlg, d->line);
    dlgSetLong(dlg, kStyWidth, d->width);
    // Reading the text back right after setting it gives onPoint something to restore even if the
    // dialog opened in Hair units.
    GetDlgItemTextA(dlg, kStyWidth, d->pointWidth, sizeof d->pointWidth);
    // These three line types open with the width box locked, as onLine leaves it when one is
    // chosen in Hair units.
    const bool dashed = d->line == kLineDash || d->line == kLineDot || d->line == kLineDashDot;
    enableWidth(dlg, !dashed);
    enableDashes(dlg, d->hair);
}

void onHair(HWND dlg, WidthDlg* d)
{
    // Saved only when coming from Point units; a second click on Hair would otherwise replace the
    // remembered width with the Hair one.
    if (!d->hair) GetDlgItemTextA(dlg, kStyWidth, d->pointWidth, sizeof d->pointWidth);
    d->hair = true;
    enableDashes(dlg, true);
    enableWidth(dlg, true);
    dlgSetLong(dlg, kStyWidth, 1);
    d->line = kLineSingle;
    checkLine(dlg, d->line);
}

void onPoint(HWND dlg, WidthDlg* d)
{
    // Without a change of units there is nothing to restore, and the saved text could be older
    // than what the box now holds.
    if (!d->hair) return;
    d->hair = false;
    enableDashes(dlg, false);
    enableWidth(dlg, true);
    SetDlgItemTextA(dlg, kStyWidth, d->pointWidth);
    d->line = kLineSingle;
    checkLine(dlg, d->line);
}

void onLine(HWND dlg, WidthDlg* d, int id)
{
    const int32_t line = lineOfRadio(id);
    // Compared before d->line is overwritten, so a repeated click on the single line does not
    // touch the width box.
    const bool changed = line != d->line;
    d->line = line;
    if (line == kLineSingle) {
        if (changed && d->hair) enableWidth(dlg, true);
        return;
    }
    // In Hair units a line other than the single one has width 1 and cannot be widened; in Point
    // units the width stays as typed.
    if (d->hair) {
        dlgSetLong(dlg, kStyWidth, 1);
        enableWidth(dlg, false);
    }
}

bool widthOk(HWND dlg, WidthDlg* d)
{
    char text[32];
    GetDlgItemTextA(dlg, kStyWidth, text, sizeof text);
    strTrimBlanks(text);
    bool digits = text[0] != 0;
    for (const char* p = text; *p; ++p) digits = digits && *p >= '0' && *p <= '9';
    // Nine digits at most keep atol in range: 999999999 is below the 2147483647 a 32-bit long can
    // hold.
    if (!digits || strlen(text) > 9) {
        msgError(dlg, "Incorrect value for the line width");
        dlgFocusSelectAll(dlg, kStyWidth);
        return false;
    }
    d->width = atol(text);
    return true;
}

INT_PTR CALLBACK widthProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    WidthDlg* d = reinterpret_cast<WidthDlg*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        widthInit(dlg, reinterpret_cast<WidthDlg*>(lp));
        return TRUE;
    case WM_DRAWITEM:
        drawStyleItem(dlg, reinterpret_cast<const DRAWITEMSTRUCT*>(lp), 0);
        return TRUE;
    case WM_VSCROLL:
        if (LOWORD(wp) <= SB_PAGEDOWN && dlgSpinShort(dlg, LOWORD(wp), reinterpret_cast<HWND>(lp),
                         kStyWidthSpin, kStyWidth, 1, kWidthMin, kWidthMax))
            dlgFocusItem(dlg, kStyWidth);
        return TRUE;
    case WM_COMMAND: {
        if (!d) break;
        const int id = LOWORD(wp);
        if (id == kStyOk || id == IDOK) {
            if (widthOk(dlg, d)) EndDialog(dlg, IDOK);
        } else if (id == kStyCancel || id == IDCANCEL) {
            EndDialog(dlg, IDCANCEL);
        } else if (id == kStyHair) {
            onHair(dlg, d);
        } else if (id == kStyPoint) {
            onPoint(dlg, d);
        } else if (id >= kStyLineFirst && id <= kStyLineLast) {
            onLine(dlg, d, id);
        } else if (id == kStyWidth) {
            // Reached by every notification of the width box, since the high word is not looked
            // at; the dash radios are set again from the units.
            enableDashes(dlg, d->hair);
        }
        return TRUE;
    }
    }
    return FALSE;
}

bool runWidth(HWND owner, const char* name, int32_t* width, int32_t* style)
{
    if (!width || !style) return false;
    WidthDlg d = {};
    // A word of 0x8400 opens as Hair units with a dashed line, and on OK is rebuilt from those two
    // parts alone.
    d.hair = (*style & kLineHair) != 0;
    d.line = *style & kLineTypeMask;
    d.width = *width;
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), name, owner, widthProc,
                                      reinterpret_cast<LPARAM>(&d));
    if (r != IDOK) return false;
    *width = d.width;
    *style = d.line | (d.hair ? kLineHair : 0);
    return true;
}
}  // namespace

bool styBorderDlg(HWND owner, const char* caption, int16_t* style, uint32_t* corner)
{
    return runBorder(owner, caption, false, style, corner);
}

bool styBorderDlgSides(HWND owner, const char* caption, int16_t* style, uint32_t* corner)
{
    return runBorder(owner, caption, true, style, corner);
}

bool styFrameDlg(HWND owner, const char* title, int16_t* style, uint32_t* corner)
{
    return styBorderDlg(owner, title, style, corner);
}

bool dlgLineStyle(HWND owner, const char* caption, int32_t* style)
{
    if (!style) return false;
    // On OK the word is replaced by the line type: 0x8403 comes in as 0x400 and goes back without
    // the other bits.
    LineDlg d = {caption, *style & kLineTypeMask};
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), "linestyle", owner, lineProc,
                                      reinterpret_cast<LPARAM>(&d));
    if (r != IDOK) return false;
    *style = d.line;
    return true;
}

bool dlgLineWidth(HWND owner, int32_t* width, int32_t* style) { return runWidth(owner, "linewidth", width, style); }
bool dlgPenAttr(HWND owner, int32_t* width, int32_t* style) { return runWidth(owner, "penattr", width, style); }
