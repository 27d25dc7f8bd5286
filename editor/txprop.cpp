// The Text Property dialog.
#include "editor/txprop.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "editor/txdlghooks.h"
#include "editor/txhost.h"
#include "foundation/dlg.h"
#include "foundation/fnt.h"
#include "foundation/msg.h"
#include "foundation/str.h"
#include "model/obdraw.h"
#include "model/obj.h"
#include "richtext/txattr.h"
#include "richtext/txformat.h"
#include "richtext/txplain.h"
#include "richtext/txrelayout.h"
#include "richtext/txtext.h"

namespace {

// The dialog's working values while it is open.
struct PropDlg {
    HWND view;
    GmHandle obj;          // the live object
    // fill() reads the controls from this copy and restore() writes it back; txPropertyDlg frees
    // it after the dialog closes.
    GmHandle restore;      // its record's bytes at opening
    // changed marks edits not yet applied, sizeChanged that the size was among them. filling is
    // set while fill() writes the controls, so their notifications are not taken for the user's
    // edits.
    bool changed, sizeChanged, filling;
    bool drawBk;
    COLORREF bk;
    int16_t frameStyle;
    uint32_t frameData;
    bool differs;          // a Preview changed the object since opening or Restore
};

// These are disabled while the text is curved; fill() enables them again otherwise.
const int kCurvedOff[] = {kTxpFace, kTxpSize, kTxpLineSpacing, kTxpConvert, kTxpCharSpacing, kTxpCharSpin,
                          kTxpBorderH, kTxpBorderHSpin, kTxpBorderV, kTxpBorderVSpin};

// Strips spaces at both ends; a text of spaces alone comes back empty. At most 63 characters are
// read.
std::string propItemText(HWND dlg, int id)
{
    char buf[64] = "";
    GetDlgItemTextA(dlg, id, buf, sizeof buf);
    std::string s = buf;
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return std::string();
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// A decimal number filling the whole text.
bool readNumber(const std::string& s, double* out)
{
    if (s.empty() || strIsNumber(s.c_str()) != 1) return false;
    *out = atof(s.c_str());
    // atof answers infinity on overflow, which must not reach the range checks and the rounding
    // that follow.
    return std::isfinite(*out);
}

// The false answer lets a check end its function with a single return.
bool refuse(HWND dlg, int id, const char* text)
{
    msgWarning(dlg, text);
    dlgFocusSelectAll(dlg, static_cast<int16_t>(id));
    return false;
}

// Callers run this both before and after they change the object, so that the area it leaves and
// the area it takes are each invalidated.
void repaint(PropDlg* d)
{
    if (!d->view) return;
    txHostSelectMapping(d->view);
    obInvalidate(d->view, d->obj);
}

void showDirection(HWND dlg, bool vertical)
{
    SetDlgItemTextA(dlg, kTxpType, vertical ? "Type: Vertical" : "Type: Horizontal");
    SetDlgItemTextA(dlg, kTxpConvert, vertical ? "Check to convert to horizontal text" : "Check to convert to vertical text");
    // After a conversion the box's label names the opposite direction, so a check left standing
    // would turn the text back at the next apply.
    CheckDlgButton(dlg, kTxpConvert, BST_UNCHECKED);
}

bool isVertical(GmHandle obj)
{
    GmLock<ObjRec> r(obj);
    const TxFormat* f = r ? txFormatOf(r.get()) : nullptr;
    return f && (f->flags & kTxfVertical);
}

void enableBackground(HWND dlg, bool on)
{
    dlgEnableItem(dlg, kTxpColor, on);
    dlgEnableItem(dlg, kTxpSample, on);
    InvalidateRect(GetDlgItem(dlg, kTxpSample), nullptr, TRUE);
}

// Reads the saved copy, not the live object, so the same function serves the opening of the dialog
// and Restore.
void fill(HWND dlg, PropDlg* d)
{
    d->filling = true;
    GmLock<ObjRec> r(d->restore);
    const TxFormat* f = txFormatOf(r.get());
    if (!f) {
        d->filling = false;
        return;
    }
    char face[LF_FACESIZE + 1];
    lstrcpynA(face, f->font.lfFaceName, LF_FACESIZE);
    HWND faces = GetDlgItem(dlg, kTxpFace);
    // The combo is filled only when empty, since Restore runs this function again on the same
    // dialog.
    if (faces && SendMessageA(faces, CB_GETCOUNT, 0, 0) == 0) fntFillFaceCombo(faces, 0);
    SetDlgItemTextA(dlg, kTxpFace, face);
    fntFillSizeDlgItem(dlg, kTxpSize, face, 0);
    char text[32];
    txFormatPointSize(f->font.lfHeight, text, sizeof text);
    SetDlgItemTextA(dlg, kTxpSize, text);
    HWND spacing = GetDlgItem(dlg, kTxpLineSpacing);
    if (spacing && SendMessageA(spacing, CB_GETCOUNT, 0, 0) == 0)
        for (int q = 4; q <= 20; q += 2) {
            // q counts quarters of a line: 4 to 20 in steps of 2 gives 1.00, 1.50 and so on up to
            // 5.00.
            snprintf(text, sizeof text, "%.2f", q / 4.0);
            SendMessageA(spacing, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        }
    // The format keeps quarters of a line, so 6 shows as 1.50; a stored 0 is shown as 1.00.
    snprintf(text, sizeof text, "%.2f", (f->lineSpacing ? f->lineSpacing : 4) / 4.0);
    SetDlgItemTextA(dlg, kTxpLineSpacing, text);
    // Character spacing is kept in tenths: 15 shows as 1.5.
    snprintf(text, sizeof text, "%.1f", f->charSpacing / 10.0);
    SetDlgItemTextA(dlg, kTxpCharSpacing, text);
    snprintf(text, sizeof text, "%u", static_cast<unsigned>(f->hBorder));
    SetDlgItemTextA(dlg, kTxpBorderH, text);
    snprintf(text, sizeof text, "%u", static_cast<unsigned>(f->vBorder));
    SetDlgItemTextA(dlg, kTxpBorderV, text);
    // 2 means the background is drawn; applyValues writes 2 or 1 back.
    d->drawBk = f->background == 2;
    CheckDlgButton(dlg, kTxpDrawBk, d->drawBk ? BST_CHECKED : BST_UNCHECKED);
    d->bk = static_cast<COLORREF>(r->backColor);
    d->frameStyle = f->frameStyle;
    d->frameData = static_cast<uint32_t>(f->frameCorner);
    enableBackground(dlg, d->drawBk);
    showDirection(dlg, (f->flags & kTxfVertical) != 0);
    const bool curved = (f->flags & kTxfCurve) != 0;
    dlgShowItem(dlg, kTxpCurvedNote, curved);
    for (int id : kCurvedOff) dlgEnableItem(dlg, static_cast<int16_t>(id), !curved);
    // Cleared last, after all the controls have been written, so the dialog starts with nothing to
    // apply.
    d->changed = d->sizeChanged = false;
    d->filling = false;
}

// The checked values into the live object; false (with the message shown
// and the field selected) when one cannot be read.
bool applyValues(HWND dlg, PropDlg* d)
{
    // Every field is checked before the first write, so a refused value leaves the live object as
    // it was.
    const std::string size = propItemText(dlg, kTxpSize);
    const int32_t height = size.empty() ? 0 : txParsePointSize(size.c_str());
    if (height <= 0 || height > 32767) return refuse(dlg, kTxpSize, "Font size must be a number.");
    double lines = 0, chars = 0;
    // The value is stored as quarters in one byte, so 63.75 (255 quarters) is the highest
    // accepted.
    if (!readNumber(propItemText(dlg, kTxpLineSpacing), &lines) || lines <= 0 || lines * 4 > 255)
        return refuse(dlg, kTxpLineSpacing, "Line spacing must be a number.");
    // Tenths must fit a signed 16-bit field, which allows up to 3276.7 either way.
    if (!readNumber(propItemText(dlg, kTxpCharSpacing), &chars) || std::fabs(chars * 10) > 32767)
        return refuse(dlg, kTxpCharSpacing, "Inter-Character spacing must be a number.");
    uint8_t border[2] = {0, 0};
    const int borders[2] = {kTxpBorderH, kTxpBorderV};
    for (int i = 0; i < 2; ++i) {
        const std::string s = propItemText(dlg, borders[i]);
        // The length test runs before atoi, which therefore sees 99999 at most. 256 is accepted
        // because the spin reaches it.
        if (s.empty() || s.size() > 5 || strIsInteger(s.c_str()) != 1 || s[0] == '-' || atoi(s.c_str()) > 256)
            return refuse(dlg, borders[i], "Border offset must be a number.");
        // The format keeps a byte: the spin's top step stands at 255.
        border[i] = static_cast<uint8_t>(std::min(255, atoi(s.c_str())));
    }
    const std::string face = propItemText(dlg, kTxpFace);
    repaint(d);
    {
        // The lock lasts for this block only and is released before the relayout gets the handle.
        GmLock<ObjRec> r(d->obj);
        TxFormat* f = r ? txFormatOf(r.get()) : nullptr;
        if (!f) return false;
        // The stored height keeps its sign: -240 with a new height of 280 becomes -280. A size the
        // user did not touch is not written at all.
        if (d->sizeChanged) f->font.lfHeight = f->font.lfHeight < 0 ? -height : height;
        if (!face.empty() && lstrcmpiA(face.c_str(), f->font.lfFaceName) != 0)
            lstrcpynA(f->font.lfFaceName, face.c_str(), LF_FACESIZE);
        // Rounded to the nearest quarter: 1.3 gives 5.2, is stored as 5 and will show as 1.25.
        f->lineSpacing = static_cast<uint8_t>(std::lround(lines * 4));
        f->charSpacing = static_cast<int16_t>(std::lround(chars * 10));
        f->frameStyle = d->frameStyle;
        f->frameCorner = static_cast<int32_t>(d->frameData);
        f->hBorder = border[0];
        f->vBorder = border[1];
        f->background = d->drawBk ? 2 : 1;
        r->backColor = static_cast<int32_t>(d->bk);
    }
    txRelayoutFit(d->view, d->obj);
    repaint(d);
    return true;
}

// The values go in first and the conversion second, so the turned text is laid out from the new
// values. A false answer keeps the dialog open.
bool apply(HWND dlg, PropDlg* d)
{
    // With no pending edit the fields are neither checked nor written.
    if (d->changed && !applyValues(dlg, d)) return false;
    if (d->changed) d->differs = true;
    d->changed = d->sizeChanged = false;
    if (IsDlgButtonChecked(dlg, kTxpConvert) == BST_CHECKED) {
        repaint(d);
        // The direction is read from the live object each time, because an earlier Preview may
        // already have turned it.
        const bool turned = isVertical(d->obj) ? txMakeHorizontal(d->view, d->obj) : txMakeVertical(d->view, d->obj);
        if (!turned) return false;
        d->differs = true;
        showDirection(dlg, isVertical(d->obj));
    }
    repaint(d);
    return true;
}

void restore(HWND dlg, PropDlg* d)
{
    repaint(d);
    const int32_t n = static_cast<int32_t>(gmSize(d->restore));
    // The live block takes the saved copy's size before the bytes go over, so the copy fits it
    // exactly.
    if (n >= static_cast<int32_t>(sizeof(ObjRec)) && gmReAlloc(d->obj, n)) {
        GmLock<ObjRec> to(d->obj);
        GmLock<ObjRec> from(d->restore);
        // The record's links stay the live object's.
        ObjRec links = *to.get();
        memcpy(to.get(), from.get(), static_cast<size_t>(n));
        // The copy covers the whole record, so the links are put back from the values saved just
        // before it.
        to->extra = links.extra;
        to->prev = links.prev;
        to->next = links.next;
        to->parent = links.parent;
        to->firstChild = links.firstChild;
        to->nextSibling = links.nextSibling;
        to->attached = links.attached;
    }
    txRelayoutFit(d->view, d->obj);
    d->differs = false;
    // Refilling also clears changed and sizeChanged, so edits still waiting in the controls are
    // dropped.
    fill(dlg, d);
    repaint(d);
    if (d->view) UpdateWindow(d->view);
}

void onSpin(HWND dlg, PropDlg* d, int code, HWND from)
{
    const int id = GetDlgCtrlID(from);
    if (id == kTxpCharSpin) {
        // Steps of 0.1 between 0.0 and 32.0; typed values are held only to the wider range in
        // applyValues.
        if (dlgSpinReal(dlg, code, from, kTxpCharSpin, kTxpCharSpacing, 0.1, 0.0, 32.0)) d->changed = true;
        return;
    }
    // Pairs each border spin with its field; any other control gives 0 and is ignored.
    const int edit = id == kTxpBorderHSpin ? kTxpBorderH : id == kTxpBorderVSpin ? kTxpBorderV : 0;
    if (!edit) return;
    if (dlgSpinLong(dlg, code, from, static_cast<int16_t>(id), static_cast<int16_t>(edit), 1, 0, 256)) {
        d->changed = true;
        dlgFocusItem(dlg, static_cast<int16_t>(edit));
    }
}

void onDrawSample(const DRAWITEMSTRUCT* di, const PropDlg* d)
{
    // With the background off the sample is white, whatever colour is kept for later.
    HBRUSH b = CreateSolidBrush(d->drawBk ? d->bk : RGB(255, 255, 255));
    if (!b) return;
    FillRect(di->hDC, &di->rcItem, b);
    DeleteObject(b);
}

void propOnCommand(HWND dlg, PropDlg* d, int id, int code)
{
    // Writing the controls in fill() sends notifications back here; taking them as edits would
    // mark an untouched dialog as changed.
    if (d->filling) return;
    switch (id) {
    case kTxpFace:
        if (code == CBN_SELCHANGE || code == CBN_EDITCHANGE) d->changed = true;
        break;
    case kTxpSize:
        if (code == CBN_SELCHANGE || code == CBN_EDITCHANGE) d->changed = d->sizeChanged = true;
        if (code == CBN_DROPDOWN) {
            // Opening the list refills it for the face now chosen, so the size already typed is
            // saved and put back around the refill.
            const std::string keep = propItemText(dlg, kTxpSize);
            fntFillSizeDlgItem(dlg, kTxpSize, propItemText(dlg, kTxpFace).c_str(), 0);
            SetDlgItemTextA(dlg, kTxpSize, keep.c_str());
        }
        break;
    case kTxpLineSpacing:
        if (code == CBN_SELCHANGE || code == CBN_EDITCHANGE) d->changed = true;
        break;
    case kTxpCharSpacing: case kTxpBorderH: case kTxpBorderV:
        if (code == EN_CHANGE) d->changed = true;
        break;
    case kTxpBorderStyle:
        // The border dialog works on the dialog's own values; the object gets them only through
        // applyValues.
        if (txHostBorderDlg(dlg, "Border Style", &d->frameStyle, &d->frameData)) d->changed = true;
        break;
    case kTxpDrawBk:
        d->drawBk = IsDlgButtonChecked(dlg, kTxpDrawBk) == BST_CHECKED;
        enableBackground(dlg, d->drawBk);
        d->changed = true;
        break;
    case kTxpColor:
        if (txHostChooseColor(dlg, "Select Background Color", &d->bk)) d->changed = true;
        InvalidateRect(GetDlgItem(dlg, kTxpSample), nullptr, TRUE);
        break;
    case kTxpPreview:
        // A refused apply has already shown its message, so the view is brought up to date only on
        // success.
        if (apply(dlg, d) && d->view) UpdateWindow(d->view);
        break;
    case kTxpRestore: restore(dlg, d); break;
    case kTxpHelp: hlpShowKeyword(dlg, "Text Property"); break;
    case IDOK:
        // When a value is refused or the conversion fails, the dialog stays open for another try.
        if (apply(dlg, d)) EndDialog(dlg, 1);
        break;
    // What a Preview applied stays: the caller still records its undo step.
    case IDCANCEL: EndDialog(dlg, d->differs ? 1 : 0); break;
    default: break;
    }
}

INT_PTR CALLBACK propProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    // Null until WM_INITDIALOG has stored the pointer, and messages such as WM_SETFONT can come
    // earlier, hence the tests of d below.
    PropDlg* d = reinterpret_cast<PropDlg*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        // Stored before fill() runs, because the notifications fill() causes re-enter this
        // procedure and need to find the filling flag.
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        fill(dlg, reinterpret_cast<PropDlg*>(lp));
        return TRUE;
    case WM_COMMAND:
        if (d) propOnCommand(dlg, d, LOWORD(wp), HIWORD(wp));
        return TRUE;
    case WM_VSCROLL:
        if (d) onSpin(dlg, d, LOWORD(wp), reinterpret_cast<HWND>(lp));
        return TRUE;
    case WM_DRAWITEM:
        if (d && wp == kTxpSample) onDrawSample(reinterpret_cast<const DRAWITEMSTRUCT*>(lp), d);
        return TRUE;
    default: return FALSE;
    }
}

}  // namespace

void txFormatPointSize(int32_t height, char* out, int n)
{
    if (!out || n <= 0) return;
    // Heights are in twentieths of a point and the sign is dropped: 240 gives "12", -210 gives
    // "10.50". Converting to double before taking the absolute value keeps the lowest int32_t from
    // overflowing.
    const double points = std::abs(static_cast<double>(height)) / 20.0;
    if (std::fabs(points - std::round(points)) < 0.01) snprintf(out, static_cast<size_t>(n), "%d", static_cast<int>(std::lround(points)));
    else snprintf(out, static_cast<size_t>(n), "%.2f", points);
}

int txPropertyDlg(HWND ws, GmHandle obj)
{
    // A block shorter than the record, or one without a text format, is turned away here, so
    // fill() can rely on the copy holding both.
    if (!obj || gmSize(obj) < sizeof(ObjRec)) return 0;
    {
        GmLock<ObjRec> r(obj);
        if (!r || !txFormatOf(r.get())) return 0;
    }
    // The whole block is copied, not just the record, so Restore can also bring back what follows
    // it. The temporary lock lasts until the call returns.
    GmHandle copy = gmFromBytes(GmLock<char>(obj).get(), static_cast<int32_t>(gmSize(obj)));
    if (!copy) return 0;
    // The dialog is modal, so this local outlives every message that uses the pointer to it.
    PropDlg d = {};
    d.view = ws;
    d.obj = obj;
    d.restore = copy;
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), "tx_property", ws, propProc, reinterpret_cast<LPARAM>(&d));
    gmFree(copy);
    // 1 tells the caller that the object was changed, which includes Cancel after a Preview. A
    // dialog that failed to open gives -1 and so answers 0.
    return r == 1 ? 1 : 0;
}
