// The bullet and symbol choosers.
#include "editor/txchooser.h"
#include <algorithm>
#include "editor/txsymbol.h"
#include "richtext/txbullet.h"

namespace {

const int16_t kBullets[] = {1,  2,  3,  4,  5,  6,  60, 7,  8,  61, 9,  10, 11, 12, 42, 44, 46,
                            48, 43, 45, 47, 49, 13, 14, 15, 16, 19, 20, 30, 32, 33, 34, 21, 22};
const int16_t kSymbols[] = {1, 3, 5, 7, 9, 11, 42, 44, 46, 48, 43, 45, 47, 49, 13, 15, 19};
// Changing the list means changing this number too, or the build stops.
static_assert(sizeof kBullets / sizeof kBullets[0] == 34, "34 bullet kinds");
static_assert(sizeof kSymbols / sizeof kSymbols[0] == 17, "17 symbol kinds");

// Lives on runChooser's stack; the dialog holds a pointer to it, which stays valid because
// DialogBoxParamA returns only after the dialog has ended.
struct Chooser {
    bool symbols;
    int16_t kind;      // the one chosen so far (the preselected one at first)
};

// Device units while an item is drawn: pens one pixel wide.
class DevMode {
public:
    // Keeps the earlier mode and puts it back on every way out of drawGlyph, including the early
    // return for bullets.
    DevMode() : was_(txGetBulletDevMode()) { txSetBulletDevMode(true); }
    ~DevMode() { txSetBulletDevMode(was_); }
    DevMode(const DevMode&) = delete;
    DevMode& operator=(const DevMode&) = delete;

private:
    bool was_;
};

// Deselecting paints the same one-pixel frame in the window colour, which wipes the black one
// without redrawing the glyph.
void drawFrame(const DRAWITEMSTRUCT* di, bool selected)
{
    RECT r = di->rcItem;
    InflateRect(&r, -1, -1);
    HBRUSH b = selected ? static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)) : GetSysColorBrush(COLOR_WINDOW);
    FrameRect(di->hDC, &r, b);
}

void drawGlyph(const DRAWITEMSTRUCT* di, const Chooser* c)
{
    const int16_t kind = static_cast<int16_t>(di->itemData);
    FillRect(di->hDC, &di->rcItem, GetSysColorBrush(COLOR_WINDOW));
    DevMode dev;
    if (!c->symbols) {
        txDrawBullet(di->hDC, &di->rcItem, 0, kind, RGB(0, 0, 0));
        return;
    }
    const RECT& r = di->rcItem;
    const int32_t side = std::min(r.right - r.left, r.bottom - r.top);
    // Two fifths of the shorter side each way from the centre: a side of 19 gives 7, so a square
    // of 14 that leaves room for the frame.
    const int32_t half = side * 2 / 5;
    const int32_t cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    const PageRect square = {cx - half, cy - half, cx + half, cy + half};
    txDrawSymbol(di->hDC, &square, kind, RGB(0, 0, 0));
}

void onDrawItem(const DRAWITEMSTRUCT* di, const Chooser* c)
{
    // Item -1 is what Windows sends for an empty list, where there is no kind to draw.
    if (!c || di->itemID == static_cast<UINT>(-1)) return;
    // A change of selection redraws the frame alone. The glyph's fill would cover the frame, so
    // the glyph comes first.
    if (di->itemAction & ODA_DRAWENTIRE) drawGlyph(di, c);
    if (di->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) drawFrame(di, (di->itemState & ODS_SELECTED) != 0);
}

void onInit(HWND dlg, Chooser* c)
{
    // Stored before the list is filled, so that later messages find the chooser.
    SetWindowLongPtrA(dlg, DWLP_USER, reinterpret_cast<LONG_PTR>(c));
    if (c->symbols) SetWindowTextA(dlg, "Symbol");
    HWND list = GetDlgItem(dlg, kTxChooserList);
    int count = 0;
    const int16_t* kinds = c->symbols ? txSymbolKinds(&count) : txBulletKinds(&count);
    int selected = -1;
    for (int i = 0; i < count; ++i) {
        // The kind itself is passed in place of a string. This relies on an owner-drawn list
        // without strings, which keeps the value as item data; drawGlyph and remember read it back
        // from there.
        SendMessageA(list, LB_ADDSTRING, 0, static_cast<LPARAM>(kinds[i]));
        if (kinds[i] == c->kind) selected = i;
    }
    // An index of -1 clears the selection. The kind then becomes 0, so OK without a choice writes
    // back 0 and not the unlisted kind.
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    if (selected < 0) c->kind = 0;
}

void remember(HWND dlg, Chooser* c)
{
    HWND list = GetDlgItem(dlg, kTxChooserList);
    const LRESULT at = SendMessageA(list, LB_GETCURSEL, 0, 0);
    // Without a selection the kind stays as it was.
    if (at != LB_ERR) c->kind = static_cast<int16_t>(SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(at), 0));
}

INT_PTR CALLBACK chooserProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    // Null until WM_INITDIALOG has run. WM_MEASUREITEM can arrive before that, so its case must
    // not use the chooser.
    Chooser* c = reinterpret_cast<Chooser*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: onInit(dlg, reinterpret_cast<Chooser*>(lp)); return TRUE;
    case WM_MEASUREITEM: reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->itemHeight = kTxChooserItemHeight; return TRUE;
    case WM_DRAWITEM: onDrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lp), c); return TRUE;
    case WM_COMMAND:
        if (!c) return FALSE;
        switch (LOWORD(wp)) {
        case kTxChooserList:
            if (HIWORD(wp) == LBN_SELCHANGE) remember(dlg, c);
            // A double click counts as choosing the item and pressing OK.
            if (HIWORD(wp) == LBN_DBLCLK) {
                remember(dlg, c);
                EndDialog(dlg, 1);
            }
            return TRUE;
        case IDOK: remember(dlg, c); EndDialog(dlg, 1); return TRUE;
        case IDCANCEL: EndDialog(dlg, 0); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}

int runChooser(HWND window, int16_t* kind, bool symbols)
{
    if (!kind) return 0;
    // The dialog works on a copy, so the caller's kind is unchanged after Cancel.
    Chooser c = {symbols, *kind};
    const INT_PTR r =
        DialogBoxParamA(GetModuleHandleA(nullptr), "bullet", window, chooserProc, reinterpret_cast<LPARAM>(&c));
    // DialogBoxParamA answers -1 or 0 when the dialog cannot be shown; both are treated like
    // Cancel.
    if (r != 1) return 0;
    *kind = c.kind;
    return 1;
}

}  // namespace

// The array is static, so the caller must not free it; a null count is allowed.
const int16_t* txBulletKinds(int* count)
{
    if (count) *count = static_cast<int>(sizeof kBullets / sizeof kBullets[0]);
    return kBullets;
}

const int16_t* txSymbolKinds(int* count)
{
    if (count) *count = static_cast<int>(sizeof kSymbols / sizeof kSymbols[0]);
    return kSymbols;
}

int txBulletDlg(HWND window, int16_t* kind) { return runChooser(window, kind, false); }
int txSymbolDlg(HWND window, int16_t* kind) { return runChooser(window, kind, true); }
