// The font dialogs: the platform's font chooser on the program's template
// (also restricted to vertical "@" faces, and a plain variant), the font
// size dialog and the font weight dialog.
#include "foundation/fnt.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlgs.h>
#include "foundation/dlg.h"
#include "foundation/fntstate.h"
#include "foundation/map.h"
#include "foundation/msg.h"
#include "foundation/prn.h"
#include "foundation/str.h"
#include "foundation/wnd.h"

namespace {
// The ids are the LOGFONT weight values themselves, so the id that cbGetSelId returns is handed
// back as the weight with no further mapping.
const IdTextItem kWeights[9] = {{100, "100"}, {200, "200"}, {300, "300"},
                                {400, "400"}, {500, "500"}, {600, "600"},
                                {700, "700"}, {800, "800"}, {900, "900"}};

// The first two ids are looked up in the platform's chooser, kSizeBox in the "selfontsize" dialog
// and kWeightList in "fontweight".
enum { kFaceCombo = 1136, kChooserSizeBox = 1138, kSizeBox = 1102, kWeightList = 100 };

// Size and weight dialogs' state while one is open.
char g_sizeFace[LF_FACESIZE];
// Twips without a sign, 20 to the point. fntSelectSizeAt loads it before the dialog opens, and
// fntSizeDlgOk replaces it only when the text is accepted.
int32_t g_editedSize = 0;
int32_t g_editedWeight = 0;

// The dialog templates are looked up in the owner's module, so a window that belongs to a DLL
// finds that DLL's templates. With no owner, or no instance from it, the running program's module
// serves.
HINSTANCE ownerInstance(HWND owner)
{
    HINSTANCE inst = owner ? wndGetInstance(owner) : nullptr;
    return inst ? inst : GetModuleHandleA(nullptr);
}

// The chooser takes its size from the size list's selected line. Some
// platforms open it on the first line (the smallest size) whatever the
// record's height, and leave that line selected while another size is typed
// in the box. So the box opens on the record's size, and the line that reads
// like the box is selected before the dialog takes the size.
void keepSizeInStep(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    HWND box = GetDlgItem(dlg, kChooserSizeBox);
    if (msg == WM_INITDIALOG) {
        const CHOOSEFONTA* cf = reinterpret_cast<const CHOOSEFONTA*>(lp);
        // The chooser's record is in screen units, so the height goes back to page units and then
        // to the nearest point: 240 gives (240 + 10) / 20 = 12. A zero height names no size and
        // leaves the box alone.
        if (cf && cf->lpLogFont && cf->lpLogFont->lfHeight)
            fntShowSize(box, (unScreenToPageY(abs(cf->lpLogFont->lfHeight)) + 10) / 20);
    } else if (msg == WM_COMMAND && (LOWORD(wp) == IDOK || LOWORD(wp) == psh3)) {
        // The hook sees the command before the dialog handles it, so the selected line already
        // matches the box when the size is read.
        fntSelectShownSize(box);
    }
}

UINT_PTR CALLBACK fntChooseHook(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    keepSizeInStep(dlg, msg, wp, lp);
    return 0;
}

// Once the dialog has set itself up, this strips its face list down to the "@" faces. Messages
// other than WM_INITDIALOG only pass through keepSizeInStep.
UINT_PTR CALLBACK fntVerticalHook(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    keepSizeInStep(dlg, msg, wp, lp);
    if (msg != WM_INITDIALOG) return 0;
    SetWindowTextA(dlg, "Select Vertical Font");
    HWND faces = GetDlgItem(dlg, kFaceCombo);
    if (fntKeepVerticalFaces(faces) == 0) {
        msgMessage(dlg, "Can not find any vertical font.  Dialog will be closed.", MB_ICONINFORMATION);
        // The cancel is posted, not sent, so it is handled after the initialisation has returned.
        // ChooseFontA then reports failure and runChooser leaves the caller's record untouched.
        PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return 1;
    }
    // The first remaining face is the fallback; the record's own face replaces it below if the
    // list has it.
    SendMessageA(faces, CB_SETCURSEL, 0, 0);
    const CHOOSEFONTA* cf = reinterpret_cast<const CHOOSEFONTA*>(lp);
    if (cf && cf->lpLogFont && cf->lpLogFont->lfFaceName[0])
        cbSelectExact(faces, cf->lpLogFont->lfFaceName);
    return 1;
}

// Runs the chooser on a copy converted to screen units; on OK the caller's
// record takes the chosen font with its height in page units.
bool runChooser(HWND owner, LOGFONTA* lf, int32_t* changed, bool vertical)
{
    if (!lf) return false;
    // The chooser writes into the record it is given, so it gets a copy and a cancel cannot alter
    // the caller's font.
    LOGFONTA copy = *lf;
    copy.lfHeight = unPageToScreenY(copy.lfHeight);
    // A zero width lets the font mapper pick the width that suits the height, where an old width
    // would stretch or squeeze the newly chosen face.
    copy.lfWidth = 0;
    if (vertical && copy.lfHeight == 0) copy.lfHeight = 12;
    HDC printer = prnGetIC();
    CHOOSEFONTA cf;
    memset(&cf, 0, sizeof cf);
    cf.lStructSize = sizeof cf;
    cf.hwndOwner = owner;
    cf.hInstance = ownerInstance(owner);
    cf.lpLogFont = &copy;
    cf.hDC = printer;
    cf.Flags = vertical ? fntChooseVerticalFlags(fntGetListOptions(), printer != nullptr)
                        : fntChooseFontFlags(fntGetListOptions(), printer != nullptr);
    cf.lpTemplateName = MAKEINTRESOURCEA(kFontDialogTemplate);
    cf.lpfnHook = vertical ? fntVerticalHook : fntChooseHook;
    // A cancel and a failure look the same to the caller, and neither writes *changed.
    if (!ChooseFontA(&cf)) return false;
    // The height is rebuilt from iPointSize, which is in tenths of a point, and not converted back
    // from the screen height: 120 gives 12 points and then -240. This avoids a second rounding
    // through pixels.
    copy.lfHeight = fntChosenHeight(cf.iPointSize);
    copy.lfWidth = 0;
    // This has to come before the copy overwrites *lf. The comparison covers the whole record, so
    // a caller's nonzero lfWidth counts as a change even if the same font is chosen.
    if (changed) *changed = bufCompare(&copy, lf, sizeof copy) != 0 ? 1 : 0;
    *lf = copy;
    return true;
}

void fntSizeDlgInit(HWND dlg, const POINT* position)
{
    // Without a position the dialog stays where the system placed it.
    if (position) {
        RECT r;
        GetWindowRect(dlg, &r);
        // Shifting by the difference moves the top left corner to the wanted point and keeps the
        // dialog's size; the result is then fitted to the work area.
        OffsetRect(&r, position->x - r.left, position->y - r.top);
        wndFitToWorkArea(&r);
        wndMoveToRect(dlg, r, false);
    }
    // The list has to be filled before the size is shown, because the search below looks through
    // its lines.
    fntFillSizeDlgItem(dlg, kSizeBox, g_sizeFace, fntState().sizeDlgPrinter);
    // Rounding once in tenths and once in whole points shows whether the size is whole. 240 twips
    // give 120 and 12, which agree; 210 give 105 and 11, which do not, so "10.5" is shown.
    int32_t tenths = unTwipsToPointsAbs(g_editedSize * 10);
    int32_t points = unTwipsToPointsAbs(g_editedSize);
    if (points * 10 == tenths) {
        SetDlgItemInt(dlg, kSizeBox, static_cast<UINT>(points), FALSE);
        char text[16];
        snprintf(text, sizeof text, "%d", static_cast<int>(points));
        HWND box = GetDlgItem(dlg, kSizeBox);
        // The search keeps a size that is missing from the list as plain text in the box, with no
        // line selected for it.
        if (SendMessageA(box, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)) != CB_ERR)
            cbSelectExact(box, text);
    } else {
        char text[32];
        snprintf(text, sizeof text, "%.1lf", tenths / 10.0);
        SetDlgItemTextA(dlg, kSizeBox, text);
    }
}

// True when the box held a size; otherwise the user is told and the dialog
// stays open.
bool fntSizeDlgOk(HWND dlg)
{
    char text[256];
    dlgGetTrimmedText(dlg, kSizeBox, text, sizeof text);
    // An unsigned whole number first; the platform's reader would take
    // "10.5" as 10 on some systems, so the text is checked here.
    bool whole = strIsInteger(text) == 1 && text[0] != '-' && text[0] != '+';
    int32_t n = whole ? strToLongN(text) : 0;
    double d = 0;
    // An empty box would make a zero size: it is refused like letters.
    if (whole && n <= 32767) {
        // The limit tested above is what makes the cast to 16 bits lossless. "12" is stored as
        // 240.
        g_editedSize = unPointsToTwipsAbs(static_cast<int16_t>(n));
    } else if (text[0] && dlgGetDouble(dlg, kSizeBox, &d) && d < 32767) {
        // Fractions arrive here, "10.5" being stored as 210. A whole number over the limit, such
        // as 40000, also gets this far and fails the second limit.
        g_editedSize = unPointsToTwipsAbsD(d);
    } else {
        msgError(dlg, "Font size must be a number");
        return false;
    }
    return true;
}

INT_PTR CALLBACK fntSizeDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        fntSizeDlgInit(dlg, reinterpret_cast<const POINT*>(lp));
        return TRUE;
    case WM_COMMAND:
        // A double click on a line of the size list counts as OK.
        if (LOWORD(wp) == IDOK || (LOWORD(wp) == kSizeBox && HIWORD(wp) == CBN_DBLCLK)) {
            // EndDialog's 1 becomes the result of DialogBoxParamA, which tells fntSelectSizeAt to
            // store the size. After a refusal the message still counts as handled.
            if (fntSizeDlgOk(dlg)) EndDialog(dlg, 1);
            return TRUE;
        }
        if (LOWORD(wp) == IDCANCEL) {
            EndDialog(dlg, 0);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

INT_PTR CALLBACK fntWeightDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        cbFillSelect(dlg, kWeightList, kWeights, 9, g_editedWeight);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK) {
            g_editedWeight = cbGetSelId(dlg, kWeightList, kWeights, 9);
            EndDialog(dlg, 1);
            return TRUE;
        }
        if (LOWORD(wp) == IDCANCEL) {
            EndDialog(dlg, 0);
            return TRUE;
        }
        break;
    }
    return FALSE;
}
}  // namespace

DWORD fntChooseFontFlags(int16_t options, bool printerDC)
{
    // The hook and template members of CHOOSEFONTA are ignored unless their two enable flags are
    // set, so these go together with what runChooser fills in.
    DWORD f = CF_SHOWHELP | CF_ENABLEHOOK | CF_ENABLETEMPLATE | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;
    if (!(options & kFontOptNoPrinter) && printerDC) f |= CF_PRINTERFONTS;
    if (!(options & kFontOptNoScreen)) f |= CF_SCREENFONTS;
    if (options & kFontOptTrueTypeOnly) f |= CF_TTONLY;
    // The chooser needs some kind of font to list: with the screen left out and no printer at
    // hand, the screen's fonts are offered after all.
    if (!(f & (CF_SCREENFONTS | CF_TTONLY))) f |= CF_SCREENFONTS;
    return f | CF_SCRIPTSONLY;
}

DWORD fntChooseVerticalFlags(int16_t options, bool printerDC)
{
    DWORD f = fntChooseFontFlags(options, printerDC);
    // An available printer's fonts are included here even when kFontOptNoPrinter had taken them
    // out.
    if (printerDC) f |= CF_PRINTERFONTS;
    return f | CF_TTONLY;
}

// No hook flag is set, so this variant runs without the size handling of keepSizeInStep. The
// record only initialises the dialog if the caller has one.
DWORD fntChooseFontPlainFlags(bool hasRecord)
{
    DWORD f = CF_PRINTERFONTS | CF_SHOWHELP | CF_ENABLETEMPLATE | CF_EFFECTS;
    return hasRecord ? f | CF_INITTOLOGFONTSTRUCT : f;
}

int32_t fntChosenHeight(int32_t tenths)
{
    // Tenths are cut, not rounded: 105 becomes 10 points and -200. The minus sign marks a
    // character height, without internal leading.
    return -unPointsToTwipsAbs(static_cast<int16_t>(tenths / 10));
}

// Returns the index of the line that reads exactly like the box, or -1. An exact search matters
// because a prefix search for "1" would stop at "10".
int32_t fntSelectShownSize(HWND combo)
{
    if (!combo) return -1;
    char text[32] = "";
    GetWindowTextA(combo, text, sizeof text);
    LRESULT i = text[0] ? SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(text))
                        : CB_ERR;
    if (i == CB_ERR) {
        // A size of no line: no line selected, the box keeps its text.
        if (SendMessageA(combo, CB_GETCURSEL, 0, 0) != CB_ERR) {
            // Clearing the selection also clears the edit field, which is why the text read
            // earlier is written back.
            SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
            SetWindowTextA(combo, text);
        }
        return -1;
    }
    // A line that is already selected is not selected again.
    if (SendMessageA(combo, CB_GETCURSEL, 0, 0) != i) SendMessageA(combo, CB_SETCURSEL, i, 0);
    return static_cast<int32_t>(i);
}

void fntShowSize(HWND combo, int32_t points)
{
    if (!combo || points <= 0) return;
    char text[16];
    snprintf(text, sizeof text, "%d", static_cast<int>(points));
    SetWindowTextA(combo, text);
    fntSelectShownSize(combo);
}

int32_t fntKeepVerticalFaces(HWND combo)
{
    if (!combo) return 0;
    LRESULT n = SendMessageA(combo, CB_GETCOUNT, 0, 0);
    // Deleting moves the later lines up by one, so going backwards keeps the indexes still to be
    // visited valid.
    for (LRESULT i = n - 1; i >= 0; --i) {
        LRESULT len = SendMessageA(combo, CB_GETLBTEXTLEN, i, 0);
        // A line too long for the buffer is not fetched; the text stays empty and the line is
        // deleted with those that lack the "@".
        char text[LF_FACESIZE * 2] = "";
        if (len > 0 && len < static_cast<LRESULT>(sizeof text))
            SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        if (text[0] != '@') SendMessageA(combo, CB_DELETESTRING, i, 0);
    }
    LRESULT left = SendMessageA(combo, CB_GETCOUNT, 0, 0);
    // An error from the list box is negative and is reported as no faces.
    return left > 0 ? static_cast<int32_t>(left) : 0;
}

bool fntChooseFont(HWND owner, LOGFONTA* lf, int32_t* changed)
{
    return runChooser(owner, lf, changed, false);
}

bool fntChooseVerticalFont(HWND owner, LOGFONTA* lf, int32_t* changed)
{
    return runChooser(owner, lf, changed, true);
}

// The record goes in and comes out in the chooser's own units, with no page conversion. A null
// record is allowed: the dialog still runs, and true then only means that OK was pressed.
bool fntChooseFontPlain(HWND owner, LOGFONTA* lf)
{
    LOGFONTA copy = {};
    if (lf) copy = *lf;
    HDC dc = GetDC(owner);
    CHOOSEFONTA cf;
    memset(&cf, 0, sizeof cf);
    cf.lStructSize = sizeof cf;
    cf.hwndOwner = owner;
    cf.hInstance = ownerInstance(owner);
    cf.lpLogFont = &copy;
    cf.hDC = dc;
    cf.Flags = fntChooseFontPlainFlags(lf != nullptr);
    cf.lpTemplateName = MAKEINTRESOURCEA(kFontDialogTemplate);
    BOOL ok = ChooseFontA(&cf);
    // Released before the result is tested, so a cancel gives the context back too.
    if (dc) ReleaseDC(owner, dc);
    if (!ok) return false;
    if (lf) *lf = copy;
    return true;
}

int fntSelectSize(HWND owner, const char* face, int32_t* height)
{
    return fntSelectSizeAt(owner, face, height, nullptr);
}

int fntSelectSizeAt(HWND owner, const char* face, int32_t* height, const POINT* position)
{
    if (!height) return 0;
    // The dialog works on the bare size; the sign is put back when the result is stored.
    g_editedSize = *height < 0 ? -*height : *height;
    strCopyN(g_sizeFace, face, kFontFaceMax);
    INT_PTR r = DialogBoxParamA(ownerInstance(owner), "selfontsize", owner, fntSizeDlgProc,
                                reinterpret_cast<LPARAM>(position));
    // OK stores a character height, so an incoming 240 returns as -240 even if the user changed
    // nothing. A cancel (0) or a dialog that failed to open (-1) leaves *height alone.
    if (r > 0) *height = -g_editedSize;
    return r > 0 ? static_cast<int>(r) : 0;
}

int fntSelectWeight(HWND owner, int32_t* weight)
{
    if (!weight) return 0;
    g_editedWeight = *weight;
    INT_PTR r = DialogBoxParamA(ownerInstance(owner), "fontweight", owner, fntWeightDlgProc, 0);
    // This catches both the cancel's 0 and the -1 of a dialog that could not be opened.
    if (r != 1) return 0;
    *weight = g_editedWeight;
    return 1;
}
