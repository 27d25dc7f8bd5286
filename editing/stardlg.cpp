// The star and regular polygon dialogs: one procedure for both templates.
#include "editing/stardlg.h"
#include <cerrno>
#include <cstdlib>
#include "foundation/dlg.h"
#include "foundation/gm.h"
#include "foundation/msg.h"
#include "foundation/outline.h"

namespace {
const char kNodesRefused[] = "The number of nodes must be within 3 and 512.  Please revise.";
const char kPercentRefused[] = "The inner radius percentage must be between 0 and 100";
const int16_t kModePolygon = 1, kModeStar = 2;
// The preview shape is built at this fixed radius in page units and scaled to the button when
// drawn, so the button's size plays no part in making the points.
const int32_t kPreviewRadius = 1440;

// The state of the one dialog open at a time.
struct StarDlgState {
    int16_t mode = kModeStar;
    int16_t nodes = 4;
    int16_t defaultNodes = 4;
    int16_t percent = 50;
    GmHandle preview = nullptr;   // PagePoint list
    int16_t count = 0;
    // False while the dialog itself writes to its fields or shows a warning. Change notices that
    // arrive then are ignored.
    bool ready = false;
};
// The fields outlive the dialog: edStarDlg and edPolygonDlg read their results from here after it
// has closed.
StarDlgState g_starDlg;

void freePreview()
{
    gmFree(g_starDlg.preview);
    g_starDlg.preview = nullptr;
    g_starDlg.count = 0;
}

void buildPreview(HWND dlg)
{
    freePreview();
    int16_t n = 0;
    // For a star the inner radius is a percentage of the outer one: 50 percent gives 1440 * 50 /
    // 100 = 720. The multiplication comes first, so the integer division does not lose the
    // percentage.
    g_starDlg.preview = g_starDlg.mode == kModeStar
                        ? geoStarPts(g_starDlg.nodes, kPreviewRadius, kPreviewRadius * g_starDlg.percent / 100, &n)
                        : geoPolygonPts(g_starDlg.nodes, kPreviewRadius, &n);
    g_starDlg.count = g_starDlg.preview ? n : 0;
    if (HWND p = GetDlgItem(dlg, kStarIdPreview)) InvalidateRect(p, nullptr, TRUE);
}

void starDlgDrawPreview(const DRAWITEMSTRUCT* di)
{
    RECT r = di->rcItem;
    FillRect(di->hDC, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    FrameRect(di->hDC, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    GmLock<PagePoint> lock(g_starDlg.preview);
    const PagePoint* p = lock.get();
    // Without a point list, or with fewer than three points, the button shows just the white box
    // with its frame.
    if (!p || g_starDlg.count < 3) return;
    // The shape's square (twice the radius) fitted into the button with a
    // margin, centred.
    const int w = r.right - r.left, h = r.bottom - r.top;
    // In a button of 100 by 60 the side is 52, so a point at the full radius of 1440 lands 26
    // pixels from the centre, which leaves a margin of 4 at top and bottom.
    const int side = (w < h ? w : h) - 8;
    if (side <= 0) return;
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    POINT pts[1024];
    // The point count is capped at the size of the array, so a longer list is cut off instead of
    // written past its end.
    const int n = g_starDlg.count < 1024 ? g_starDlg.count : 1024;
    for (int i = 0; i < n; ++i)
        pts[i] = POINT{cx + MulDiv(p[i].x, side / 2, kPreviewRadius), cy + MulDiv(p[i].y, side / 2, kPreviewRadius)};
    HGDIOBJ oldBrush = SelectObject(di->hDC, GetStockObject(NULL_BRUSH));
    HGDIOBJ oldPen = SelectObject(di->hDC, GetStockObject(BLACK_PEN));
    Polygon(di->hDC, pts, n);
    SelectObject(di->hDC, oldPen);
    SelectObject(di->hDC, oldBrush);
}

void fieldText(HWND dlg, int id, char* buf, int size)
{
    GetDlgItemTextA(dlg, id, buf, size);
}

void nodesChanged(HWND dlg)
{
    char text[32];
    fieldText(dlg, kStarIdNodes, text, sizeof text);
    int16_t n = 0;
    if (!edStarFieldValue(text, 3, 512, &n)) {
        // SetDlgItemInt sends a change notice before it returns, which would call this function
        // again from within itself. The flag holds that off until the default number is in the
        // field and in the state.
        g_starDlg.ready = false;
        msgWarning(dlg, kNodesRefused);
        SetDlgItemInt(dlg, kStarIdNodes, static_cast<UINT>(g_starDlg.defaultNodes), FALSE);
        g_starDlg.nodes = g_starDlg.defaultNodes;
        g_starDlg.ready = true;
    } else {
        g_starDlg.nodes = n;
    }
    buildPreview(dlg);
}

void percentChanged(HWND dlg)
{
    char text[32];
    fieldText(dlg, kStarIdPercent, text, sizeof text);
    int16_t v = 0;
    if (!edStarFieldValue(text, 0, 100, &v)) {
        // The preview keeps its last state.
        g_starDlg.ready = false;
        msgWarning(dlg, kPercentRefused);
        g_starDlg.ready = true;
        // Unlike the node count, the refused text stays in the field. The state keeps the last
        // accepted percentage, and that is what OK hands back.
        return;
    }
    g_starDlg.percent = v;
    buildPreview(dlg);
}

INT_PTR CALLBACK starDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        g_starDlg.ready = false;
        SetDlgItemInt(dlg, kStarIdNodes, static_cast<UINT>(g_starDlg.nodes), FALSE);
        if (g_starDlg.mode == kModeStar) {
            SetDlgItemInt(dlg, kStarIdPercent, static_cast<UINT>(g_starDlg.percent), FALSE);
        } else {
            // A polygon has no inner radius, so the percentage field and its spin control are
            // switched off.
            dlgEnableItem(dlg, kStarIdPercent, false);
            dlgEnableItem(dlg, kStarIdPercentSpin, false);
        }
        buildPreview(dlg);
        g_starDlg.ready = true;
        return TRUE;
    case WM_DRAWITEM:
        if (wp == kStarIdPreview) starDlgDrawPreview(reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
        return TRUE;
    case WM_VSCROLL: {
        // Both spin controls send the same message, and lp tells which one it was. The nodes are
        // tried first, the percentage just when that call did not take the message and a star is
        // being edited. The limits of 3 to 64 and 1 to 99 are narrower than those for typed
        // values.
        HWND from = reinterpret_cast<HWND>(lp);
        const int code = LOWORD(wp);
        // Stepping writes the field, whose change notice rebuilds the preview.
        if (!dlgSpinShort(dlg, code, from, kStarIdNodesSpin, kStarIdNodes, 1, 3, 64) && g_starDlg.mode == kModeStar)
            dlgSpinShort(dlg, code, from, kStarIdPercentSpin, kStarIdPercent, 1, 1, 99);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kStarIdNodes:
            // Filling the field at start-up also raises EN_CHANGE, so the ready flag is tested
            // along with the notice code.
            if (HIWORD(wp) == EN_CHANGE && g_starDlg.ready) nodesChanged(dlg);
            return TRUE;
        case kStarIdPercent:
            if (HIWORD(wp) == EN_CHANGE && g_starDlg.ready && g_starDlg.mode == kModeStar) percentChanged(dlg);
            return TRUE;
        case kStarIdOk:
        // OK reads no field again. The state already holds the last accepted values, because each
        // change notice updates it.
        case IDOK: EndDialog(dlg, 1); return TRUE;
        case kStarIdCancel:
        case IDCANCEL: EndDialog(dlg, 0); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}

int runDialog(HWND ws, const char* templ, int16_t mode)
{
    // Each run starts from fresh defaults, so values from an earlier dialog do not carry over. A
    // star begins with 4 nodes, a polygon with 3.
    g_starDlg = StarDlgState{};
    g_starDlg.mode = mode;
    g_starDlg.nodes = g_starDlg.defaultNodes = mode == kModeStar ? 4 : 3;
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), templ, ws, starDlgProc, 0);
    // The point list is freed here however the dialog ended, while the numbers stay for the caller
    // to read.
    freePreview();
    g_starDlg.ready = false;
    // DialogBoxParamA answers -1 or 0 when it cannot open the dialog. Both count as Cancel.
    return r == 1 ? 1 : 0;
}
}  // namespace

bool edStarFieldValue(const char* text, int32_t minimum, int32_t maximum, int16_t* out)
{
    if (!text) return false;
    while (*text == ' ') ++text;
    if (!*text) return false;
    // strtol sets errno on overflow but does not clear it on success, so an old error would
    // otherwise refuse a good number.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (errno || end == text) return false;
    while (*end == ' ') ++end;
    // Spaces around the number are accepted, other trailing characters are not: " 12 " gives 12,
    // while "12a" and "1.5" are refused. The limits passed in must fit 16 bits, as the result is
    // narrowed to that.
    if (*end || v < minimum || v > maximum) return false;
    if (out) *out = static_cast<int16_t>(v);
    return true;
}

int edStarDlg(HWND ws, int16_t* nodes, int16_t* percent)
{
    // On Cancel the function returns before it writes, so the caller's values stay as they were.
    if (!runDialog(ws, "star", kModeStar)) return 0;
    if (nodes) *nodes = g_starDlg.nodes;
    if (percent) *percent = g_starDlg.percent;
    return 1;
}

int edPolygonDlg(HWND ws, int16_t* nodes)
{
    if (!runDialog(ws, "eqlatpolygon", kModePolygon)) return 0;
    if (nodes) *nodes = g_starDlg.nodes;
    return 1;
}
