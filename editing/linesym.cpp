// The line-end dialogs and the dimension span's End Style command.
#include "editing/linesym.h"
#include <cmath>
#include <cstring>
#include "editing/udstep.h"
#include "foundation/dlg.h"
#include "foundation/lbl.h"
#include "foundation/mgn.h"
#include "foundation/msg.h"
#include "graphics/grlnend.h"
#include "graphics/grratspandata.h"
#include "model/obdata.h"
#include "model/obj.h"
#include "model/objtypes.h"
#include "workspace/ws.h"
#include "workspace/wsview.h"

namespace {
const char kNotNumber[] = "Must enter a number";
// The unit code unConvert takes for page units. toPage and dimEndStyleCmd must both use it, or
// sizes would be stored in the wrong unit.
const int kLineSymPageUnit = 2;
const double kSizeStep = 0.05, kSizeMax = 5.0;

// The dialog open at a time (both are modal), and the list places kept
// between uses.
struct LsState {
    // Places in the list that lneOfferedKind indexes, not kinds. The single-end dialog uses only
    // left and leftSize.
    int left = 0, right = 0;       // list indexes
    double leftSize = 0, rightSize = 0;
    int16_t unit = 0;
    bool single = false;
    // False while the dialog fills its own boxes, shows a message or closes, so that an EN_CHANGE
    // arriving then is not taken for typing.
    bool ready = false;
};
LsState g_ls;
// Kept outside g_ls because both dialogs reset g_ls each time they open. The single-end dialog has
// its own place, so the two dialogs do not disturb each other.
int g_lastLeft = 0, g_lastRight = 0, g_lastSingle = 0;

// A linear search of the offered kinds. A kind that is not offered gives back the previous place,
// so the result is a valid index as long as previous is one.
int indexOfKind(int16_t kind, int previous)
{
    for (int i = 0; i < kLneOfferedCount; ++i)
        if (lneOfferedKind(i) == kind) return i;
    return previous;
}

int32_t toPage(double size) { return static_cast<int32_t>(unConvert(size, g_ls.unit, kLineSymPageUnit) + 0.5); }

// Draws in page units on a device context in pixels, from the rectangle's
// top-left corner.
struct PageUnits {
    HDC dc;
    int saved;
    PageUnits(HDC d, const RECT& r) : dc(d), saved(SaveDC(d))
    {
        // The mode must be set before the extents, since SetWindowExtEx and SetViewportExtEx have
        // no effect in the fixed modes. With 1440 units to LOGPIXELSX pixels, one pixel at 96 dpi
        // is 15 units.
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowExtEx(dc, 1440, 1440, nullptr);
        SetViewportExtEx(dc, GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY), nullptr);
        SetViewportOrgEx(dc, r.left, r.top, nullptr);
    }
    // Puts back the mode, extents and origin, so that code after the scope, such as InvertRect in
    // drawItem, works in pixels again.
    ~PageUnits() { RestoreDC(dc, saved); }
    int32_t x(int px) const { return MulDiv(px, 1440, GetDeviceCaps(dc, LOGPIXELSX)); }
    int32_t y(int px) const { return MulDiv(px, 1440, GetDeviceCaps(dc, LOGPIXELSY)); }
};

// fromPx and toPx count from the left edge of r, because PageUnits moves the origin there. The
// line runs at half the height: 12 pixels, or 180 units, in a 24 pixel item at 96 dpi.
void lineSymDrawLine(HDC dc, const RECT& r, int fromPx, int toPx, const LineEndRec* start, const LineEndRec* end)
{
    PageUnits pu(dc, r);
    const int32_t mid = pu.y((r.bottom - r.top) / 2);
    lneStrokeSegment(dc, PagePoint{pu.x(fromPx), mid}, PagePoint{pu.x(toPx), mid}, 0, 0, start, end, RGB(0, 0, 0));
}

void drawItem(const DRAWITEMSTRUCT* di)
{
    // An empty list box that gets the focus sends itemID -1, for which there is no item to draw.
    if (static_cast<int>(di->itemID) < 0) return;
    RECT r = di->rcItem;
    FillRect(di->hDC, &r, GetSysColorBrush(COLOR_WINDOW));
    const int w = r.right - r.left;
    LineEndRec e = {static_cast<int16_t>(di->itemData), 0};
    {
        // The inner scope ends this mapping before lineSymDrawLine sets up its own. The sample end
        // is 11 pixels at any resolution, which is 165 units at 96 dpi.
        PageUnits pu(di->hDC, r);
        e.size = pu.x(11);
    }
    // The right list shows its decoration at the end of the sample line, any other list at the
    // start.
    const bool atRight = di->CtlID == kLsIdRightList;
    lineSymDrawLine(di->hDC, r, w / 4, 3 * w / 4, atRight ? nullptr : &e, atRight ? &e : nullptr);
    if (di->itemState & (ODS_SELECTED | ODS_FOCUS)) InvertRect(di->hDC, &r);
}

// Draws both ends at their chosen sizes in page units, so the preview follows the size boxes,
// unlike the fixed samples in the lists.
void lineSymDrawPreview(const DRAWITEMSTRUCT* di)
{
    RECT r = di->rcItem;
    FillRect(di->hDC, &r, GetSysColorBrush(COLOR_WINDOW));
    FrameRect(di->hDC, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    const int w = r.right - r.left;
    const LineEndRec left = {lneOfferedKind(g_ls.left), toPage(g_ls.leftSize)};
    const LineEndRec right = {lneOfferedKind(g_ls.right), toPage(g_ls.rightSize)};
    lineSymDrawLine(di->hDC, r, w / 6, 5 * w / 6, &left, &right);
}

void fillList(HWND dlg, int id)
{
    HWND list = GetDlgItem(dlg, id);
    if (!list) return;
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    // The kind itself is passed where a string pointer would go, and drawItem gets it back as
    // itemData. The list box must therefore be owner-drawn without LBS_HASSTRINGS, and unsorted,
    // because onList uses the list index as the place in lneOfferedKind.
    for (int i = 0; i < kLneOfferedCount; ++i) SendMessageA(list, LB_ADDSTRING, 0, lneOfferedKind(i));
}

void repaintPreview(HWND dlg) { InvalidateRect(GetDlgItem(dlg, kLsIdPreview), nullptr, TRUE); }

// The box's number; false (after the message) when it holds none.
bool readSize(HWND dlg, int id, double* out, bool tell)
{
    if (dlgGetDouble(dlg, id, out)) return true;
    if (tell) {
        msgBeep();
        msgWarning(dlg, kNotNumber);
        dlgFocusSelectAll(dlg, id);
    }
    return false;
}

// A spin step of a size box, kept to hundredths so that 4.95 + 0.05 is 5.0;
// beyond 5.0 the size wraps to 0, below 0 to 5.0.
void spinSize(HWND dlg, int editId, int code)
{
    // Other scroll codes, such as SB_ENDSCROLL, give step 0 and leave the box alone.
    const double step = code == SB_LINEUP || code == SB_PAGEUP ? kSizeStep
                        : code == SB_LINEDOWN || code == SB_PAGEDOWN ? -kSizeStep
                                                                     : 0;
    if (step == 0) return;
    double v = 0;
    // A box without a number counts as 0, so a step up gives 0.05 and a step down wraps to 5.0.
    if (!dlgGetDouble(dlg, editId, &v)) v = 0;
    v = floor((v + step) * 100 + 0.5) / 100;
    // Only spinning applies this limit. A typed 7 is accepted as it stands, but a step either way
    // from it gives 0.
    if (v > kSizeMax + 1e-9) v = 0;
    if (v < -1e-9) v = kSizeMax;
    // The size in g_ls is not set here. It follows when the box reports EN_CHANGE and
    // onSizeChanged reads it.
    dlgSetDouble(dlg, editId, v, 0, 2);
}

void onList(HWND dlg, int id)
{
    // With nothing selected the index is negative, and the first offered kind is taken.
    const int sel = lbGetSelIndex(GetDlgItem(dlg, id));
    const int index = sel < 0 ? 0 : sel;
    if (id == kLsIdRightList)
        g_ls.right = index;
    else
        g_ls.left = index;
    repaintPreview(dlg);
}

void onSizeChanged(HWND dlg, int id)
{
    if (!g_ls.ready) return;
    double v = 0;
    // Cleared while the box is read, because the message and the new selection in readSize could
    // bring further notifications back into this function. A box without a number leaves the last
    // good size in g_ls.
    g_ls.ready = false;
    if (readSize(dlg, id, &v, true)) {
        (id == kLsIdRightSize ? g_ls.rightSize : g_ls.leftSize) = v;
        repaintPreview(dlg);
    }
    g_ls.ready = true;
}

// Reads the boxes afresh and stores nothing until both hold numbers, so a refused OK leaves the
// sizes in g_ls as they were.
void lineSymOnOk(HWND dlg)
{
    double l = 0, r = 0;
    g_ls.ready = false;
    const bool leftOk = dlgGetDouble(dlg, kLsIdLeftSize, &l) != 0;
    // The single-end dialog has no right size to read, so that side counts as good.
    const bool rightOk = g_ls.single || dlgGetDouble(dlg, kLsIdRightSize, &r) != 0;
    if (!leftOk || !rightOk) {
        // Reads the failing box again just to show the message and select its text. When both
        // fail, the right one is reported.
        readSize(dlg, rightOk ? kLsIdLeftSize : kLsIdRightSize, &l, true);
        g_ls.ready = true;
        return;
    }
    g_ls.leftSize = l;
    if (!g_ls.single) g_ls.rightSize = r;
    EndDialog(dlg, 1);
}

BOOL lineSymInit(HWND dlg)
{
    fillList(dlg, kLsIdLeftList);
    dlgSetDouble(dlg, kLsIdLeftSize, g_ls.leftSize, 0, 2);
    if (!g_ls.single) {
        fillList(dlg, kLsIdRightList);
        dlgSetDouble(dlg, kLsIdRightSize, g_ls.rightSize, 0, 2);
    }
    char name[16] = "";
    unUnitName(name, g_ls.unit);
    if (name[0]) SetDlgItemTextA(dlg, kLsIdUnit, name);
    // Set last, so that filling the boxes above does not run onSizeChanged.
    g_ls.ready = true;
    return TRUE;
}

INT_PTR CALLBACK lsDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: return lineSymInit(dlg);
    // For a list box of fixed item height this message comes before WM_INITDIALOG, so the height
    // must not depend on anything set up there.
    case WM_MEASUREITEM: reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->itemHeight = 24; return TRUE;
    case WM_DRAWITEM: {
        auto* di = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
        if (wp == kLsIdPreview)
            lineSymDrawPreview(di);
        else
            drawItem(di);
        return TRUE;
    }
    case WM_VSCROLL: {
        HWND from = reinterpret_cast<HWND>(lp);
        const int code = LOWORD(wp);
        // The null test matters: GetDlgItem gives null for a control the template lacks, and a
        // scroll message without a control has a null lp, so the two would compare equal.
        if (from && from == GetDlgItem(dlg, kLsIdLeftSpin)) spinSize(dlg, kLsIdLeftSize, code);
        if (from && from == GetDlgItem(dlg, kLsIdRightSpin)) spinSize(dlg, kLsIdRightSize, code);
        return TRUE;
    }
    case WM_COMMAND: {
        const int id = LOWORD(wp), code = HIWORD(wp);
        switch (id) {
        case kLsIdLeftList:
        case kLsIdRightList:
            if (code == LBN_SELCHANGE || code == LBN_DBLCLK) onList(dlg, id);
            return TRUE;
        case kLsIdLeftSize:
        case kLsIdRightSize:
            if (code == EN_CHANGE) onSizeChanged(dlg, id);
            return TRUE;
        case kLsIdOk:
        // IDOK has the same value as kLsIdSingleOk, so the single-end dialog's button arrives here
        // too.
        case IDOK: lineSymOnOk(dlg); return TRUE;
        case kLsIdCancel:
        case IDCANCEL:
            g_ls.ready = false;
            EndDialog(dlg, 0);
            return TRUE;
        default: return FALSE;
        }
    }
    default: return FALSE;
    }
}

int lineSymRun(HWND view, const char* templ)
{
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), templ, view, lsDlgProc, 0);
    g_ls.ready = false;
    // DialogBoxParamA returns -1 or 0 when the dialog cannot be shown, and both count as Cancel.
    return r == 1 ? 1 : 0;
}
}  // namespace

int lnEndsDialog(HWND view, int16_t* leftKind, double* leftSize, int16_t* rightKind, double* rightSize,
                 int16_t unit)
{
    if (!leftKind || !leftSize || !rightKind || !rightSize) return 0;
    g_ls = LsState{};
    // The place is remembered before the dialog runs, so even after Cancel the next use falls back
    // to the kind given here. The caller's variables are written only after OK.
    g_ls.left = g_lastLeft = indexOfKind(*leftKind, g_lastLeft);
    g_ls.right = g_lastRight = indexOfKind(*rightKind, g_lastRight);
    g_ls.leftSize = *leftSize;
    g_ls.rightSize = *rightSize;
    g_ls.unit = unit;
    if (!lineSymRun(view, "linesymsel")) return 0;
    g_lastLeft = g_ls.left;
    g_lastRight = g_ls.right;
    *leftKind = lneOfferedKind(g_ls.left);
    *rightKind = lneOfferedKind(g_ls.right);
    *leftSize = g_ls.leftSize;
    *rightSize = g_ls.rightSize;
    return 1;
}

// Runs the same dialog procedure on the left half of g_ls. The single flag keeps the right-hand
// controls from being filled or read.
int lnEndStyleDialog(HWND view, int16_t* kind, double* size, int16_t unit)
{
    if (!kind || !size) return 0;
    g_ls = LsState{};
    g_ls.single = true;
    g_ls.left = g_lastSingle = indexOfKind(*kind, g_lastSingle);
    g_ls.leftSize = *size;
    g_ls.unit = unit;
    if (!lineSymRun(view, "singlesymsel")) return 0;
    g_lastSingle = g_ls.left;
    *kind = lneOfferedKind(g_ls.left);
    *size = g_ls.leftSize;
    return 1;
}

int dimEndStyleCmd(HWND view, GmHandle span, int16_t unit)
{
    if (obGetType(span) != kObtDimensionSpan) return 0;
    DimSpanData d;
    {
        // The data is copied out and the lock released before the modal dialog runs, so the record
        // is not held while messages are handled.
        GmLock<ObjRec> r(span);
        const unsigned char* p = r ? obDataAt(r.get(), 0, sizeof d) : nullptr;
        if (!p) return 0;
        memcpy(&d, p, sizeof d);
    }
    int16_t kind = d.endKind;
    double size = unConvert(d.endSize, kLineSymPageUnit, unit);
    if (!lnEndStyleDialog(view, &kind, &size, unit)) return 0;
    // Reached only after OK, so Cancel leaves the undo state alone. The step must be recorded
    // before the data is written, as it has to hold the old end style.
    udClear(view);
    if (!udRecord(view, span, nullptr, kUdChange, 0)) return 0;
    // Invalidated before and after the change, because the old and the new end may cover different
    // areas.
    wsInvalidateObj(view, span);
    {
        GmLock<ObjRec> r(span);
        // The address is fetched again, as the one from before the dialog is not valid once its
        // lock is gone.
        unsigned char* p = r ? obDataAt(r.get(), 0, sizeof d) : nullptr;
        if (!p) return 0;
        d.endKind = kind;
        d.endSize = static_cast<int32_t>(unConvert(size, unit, kLineSymPageUnit) + 0.5);
        memcpy(p, &d, sizeof d);
    }
    wsInvalidateObj(view, span);
    wsSetModified(view);
    return 1;
}
