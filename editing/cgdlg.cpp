// The "Color Gradient" dialog.
#include "editing/cgdlg.h"
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include "editing/kinddata.h"
#include "foundation/dlg.h"
#include "foundation/map.h"
#include "foundation/str.h"
#include "graphics/grfill.h"
#include "model/obdraw.h"
#include "model/obj.h"
#include "workspace/clr.h"

namespace {
// Runs the gradient dialog on a working record and a preview object, both held in g_cg. cgDialog
// fills that state and opens the dialog; readControls combines the working record with the
// controls through cgApply, for the preview and again on OK. Colours are written straight into the
// preview object, so they are saved at the start and put back on Cancel. Horizontal and Vertical
// exist in the list alone: cgShownKind derives them from a linear record's angle, and cgApply
// stores them as kind 1 with one vector component at zero.
const IdTextItem kKinds[] = {
    {2, "Circular"}, {3, "Elliptical"}, {8, "Fan"},  {9, "Fan-Alt"},    {7, "Frame"}, {kCgHorizontal, "Horizontal"},
    {1, "Linear"},   {5, "Rectangle"},  {4, "Square"}, {kCgVertical, "Vertical"}, {6, "Wrap"},
};
const int16_t kKindCount = static_cast<int16_t>(sizeof kKinds / sizeof kKinds[0]);

struct CgState {
    FillGradient record;
    GmHandle preview = nullptr;
    PageRect rect = {};
    bool hasRect = false;
    int32_t colours[3] = {};
    // False while init fills the controls, so that the change messages this causes do not repaint
    // the preview.
    bool ready = false;
};
CgState g_cg;
bool g_instant = true;   // kept between uses

int32_t* colourSlot(ObjRec* r, int slot) { return slot == 2 ? &r->fillColor : slot == 3 ? &r->backColor : &r->lineColor; }

void saveColours()
{
    GmLock<ObjRec> r(g_cg.preview);
    if (!r) return;
    for (int i = 0; i < 3; ++i) g_cg.colours[i] = *colourSlot(r.get(), i + 1);
}

void restoreColours()
{
    GmLock<ObjRec> r(g_cg.preview);
    if (!r) return;
    for (int i = 0; i < 3; ++i) *colourSlot(r.get(), i + 1) = g_cg.colours[i];
}

// The record the controls describe now; false when the density is no number.
bool readControls(HWND dlg, FillGradient* out)
{
    // The result starts from g_cg.record, which stays unchanged until OK, so trying several kinds
    // in turn does not pile up their changes.
    char density[32];
    dlgGetTrimmedText(dlg, kCgIdDensity, density, sizeof density);
    *out = g_cg.record;
    const int16_t kind = static_cast<int16_t>(cbGetSelId(dlg, kCgIdKind, kKinds, kKindCount));
    return cgApply(out, density, IsDlgButtonChecked(dlg, kCgIdAlternate) == BST_CHECKED, kind,
                   g_cg.hasRect ? &g_cg.rect : nullptr);
}

void drawPreview(HWND dlg, const DRAWITEMSTRUCT* di)
{
    FillRect(di->hDC, &di->rcItem, GetSysColorBrush(COLOR_WINDOW));
    FillGradient g;
    // The background is already painted, so a density that can't be read leaves the preview blank.
    if (!g_cg.preview || !readControls(dlg, &g)) return;
    // If the preview does not take the record at first, the gradient is applied as a template and
    // the record is set once more.
    if (!gptSetRecord(g_cg.preview, &g) && gptApplyTemplate(g_cg.preview, &g) >= 0) gptSetRecord(g_cg.preview, &g);
    RECT r = di->rcItem;
    InflateRect(&r, -7, -7);
    dcPushMapping();
    dcSetZoomOnDC(di->hDC, 100);
    obDrawInRect(di->hDC, g_cg.preview, &r, 1);
    dcPopMapping();
}

void repaint(HWND dlg) { InvalidateRect(GetDlgItem(dlg, kCgIdPreview), nullptr, TRUE); }
void repaintIfInstant(HWND dlg)
{
    if (g_cg.ready && IsDlgButtonChecked(dlg, kCgIdInstant) == BST_CHECKED) repaint(dlg);
}

void chooseColour(HWND dlg, int button, int slot)
{
    if (!g_cg.preview) return;
    HWND b = GetDlgItem(dlg, button);
    POINT at;
    GetCursorPos(&at);
    RECT br;
    GetWindowRect(b, &br);
    // The button can be pressed from the keyboard with the pointer elsewhere; the popup then opens
    // at the button's top-left corner.
    if (!PtInRect(&br, at)) at = POINT{br.left, br.top};
    COLORREF c = 0;
    {
        // The lock ends with this block, so the object is not held locked while the popup is open.
        GmLock<ObjRec> r(g_cg.preview);
        if (!r) return;
        c = static_cast<COLORREF>(*colourSlot(r.get(), slot));
    }
    if (!clrPopupColor(dlg, &c, at)) return;
    {
        GmLock<ObjRec> r(g_cg.preview);
        if (r) *colourSlot(r.get(), slot) = static_cast<int32_t>(c);
    }
    repaint(dlg);
}

BOOL init(HWND dlg)
{
    cbFillSelect(dlg, kCgIdKind, kKinds, kKindCount, cgShownKind(&g_cg.record));
    dlgSetLong(dlg, kCgIdDensity, g_cg.record.steps);
    CheckRadioButton(dlg, kCgIdGradual, kCgIdAlternate, (g_cg.record.flags & 1) ? kCgIdAlternate : kCgIdGradual);
    CheckDlgButton(dlg, kCgIdInstant, g_instant ? BST_CHECKED : BST_UNCHECKED);
    // Without a preview object there are no colours to change and nothing to redraw, so these
    // controls are disabled.
    if (!g_cg.preview)
        for (int id : {kCgIdForeground, kCgIdBackground, kCgIdRedraw, kCgIdInstant}) dlgEnableItem(dlg, id, false);
    g_cg.ready = true;
    return TRUE;
}

INT_PTR CALLBACK cgDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: return init(dlg);
    case WM_DRAWITEM:
        if (wp == kCgIdPreview) drawPreview(dlg, reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
        return TRUE;
    case WM_VSCROLL:
        if (dlgSpinShort(dlg, LOWORD(wp), reinterpret_cast<HWND>(lp), kCgIdDensitySpin, kCgIdDensity, 1, 1, 255))
            repaintIfInstant(dlg);
        return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wp), code = HIWORD(wp);
        switch (id) {
        case kCgIdDensity:
            if (code == EN_CHANGE) repaintIfInstant(dlg);
            return TRUE;
        case kCgIdKind:
            if (code == CBN_SELCHANGE) repaintIfInstant(dlg);
            return TRUE;
        case kCgIdGradual:
        case kCgIdAlternate: repaintIfInstant(dlg); return TRUE;
        case kCgIdInstant:
            g_instant = IsDlgButtonChecked(dlg, kCgIdInstant) == BST_CHECKED;
            return TRUE;
        case kCgIdRedraw: repaint(dlg); return TRUE;
        case kCgIdForeground: chooseColour(dlg, id, 2); return TRUE;
        case kCgIdBackground: chooseColour(dlg, id, 3); return TRUE;
        case kCgIdOk:
        case IDOK: {
            FillGradient g;
            // When the density is refused, g_cg.record stays as it was and the dialog still ends
            // with 1.
            if (readControls(dlg, &g)) g_cg.record = g;
            g_cg.ready = false;
            EndDialog(dlg, 1);
            return TRUE;
        }
        case kCgIdCancel:
        case IDCANCEL:
            restoreColours();
            g_cg.ready = false;
            EndDialog(dlg, 0);
            return TRUE;
        default: return FALSE;
        }
    }
    default: return FALSE;
    }
}
}  // namespace

int16_t cgShownKind(const FillGradient* g)
{
    if (!g) return 1;
    if (g->kind != 1) return g->kind;
    // Angles are in tenths of a degree, so 900 and 2700 are the two vertical directions, and 3600
    // counts as 0.
    const int16_t a = shpGradAngle(g);
    if (a == 0 || a == 1800 || a == 3600) return kCgHorizontal;
    if (a == 900 || a == 2700) return kCgVertical;
    return 1;
}

bool cgApply(FillGradient* g, const char* density, bool alternate, int16_t kind, const PageRect* objRect)
{
    if (!g || !density || !*density) return false;
    for (const char* p = density; *p; ++p)
        if (*p < '0' || *p > '9') return false;
    // Five digits at most keep strtol far from overflow; 99999 gets this far and is then refused
    // by the int16 limit. All refusals come before the first write, so *g is unchanged when the
    // result is false.
    if (strlen(density) > 5) return false;
    const long d = strtol(density, nullptr, 10);
    if (d > 32767) return false;
    g->steps = static_cast<int16_t>(d);
    g->flags = alternate ? (g->flags | 1) : (g->flags & ~1);
    // A linear record with a zero component is shown as Horizontal or Vertical. Choosing Linear
    // for it gives kind 1 again, which looks like no change, so this test makes the vector be
    // built anew. In other cases the same kind keeps its vector, and just the density and the
    // alternate flag change.
    const bool zeroComponent = g->kind == 1 && (g->vectorX == 0 || g->vectorY == 0);
    if (kind == g->kind && !zeroComponent) return true;
    // The vector is half the object's size, or 50 each way without a rectangle. A 400 by 200
    // object gives (200, 100), and kinds 2 and 4 widen that to (200, 200).
    const int32_t hw = objRect ? (objRect->right - objRect->left) / 2 : 50;
    const int32_t hh = objRect ? (objRect->bottom - objRect->top) / 2 : 50;
    g->kind = kind;
    g->vectorX = hw < 0 ? -hw : hw;
    g->vectorY = hh < 0 ? -hh : hh;
    g->centreX = 0;
    g->innerPercent = 0;
    switch (kind) {
    case 2:
    case 4: g->vectorX = g->vectorY = g->vectorX > g->vectorY ? g->vectorX : g->vectorY; break;
    case 7: g->innerPercent = 80; break;
    case kCgHorizontal:
        g->vectorX = 0;
        g->kind = 1;
        break;
    case kCgVertical:
        g->vectorY = 0;
        g->kind = 1;
        break;
    default: break;
    }
    return true;
}

int cgDialog(HWND view, GmHandle preview, FillGradient* record, const PageRect* objRect)
{
    if (!record) return 0;
    g_cg = CgState{};
    g_cg.record = *record;
    g_cg.preview = preview;
    if (objRect) {
        g_cg.rect = *objRect;
        g_cg.hasRect = true;
    }
    // Has to run before the dialog opens, since chooseColour writes into the preview object and
    // Cancel needs the old values.
    saveColours();
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), "cgsel", view, cgDlgProc, 0);
    g_cg.ready = false;
    // Cancel and a dialog that could not be opened both end here, with the caller's record
    // untouched.
    if (r != 1) return 0;
    *record = g_cg.record;
    return 1;
}
