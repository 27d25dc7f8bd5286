// The rating chooser: a list whose entries draw rows of stars.
#include "graphics/grstar.h"

namespace {
// Must match the id of the list box in the dialog template.
const int kListId = 100;
const int kItemHeight = 24;
const int kRowStyle = 0;
const COLORREF kPureRed = RGB(255, 0, 0);

// The inputs of the one chooser that is open.
struct ChooserState {
    int16_t count = 0;
    int16_t* value = nullptr;
    int32_t colours[3] = {0x000000, 0x0000FF, 0xFFFFFF};
};
// The dialog procedure reads its inputs from here, as no pointer is passed through the dialog's
// parameter.
ChooserState g_chooser;

void frameItem(HDC dc, const RECT& item, COLORREF colour)
{
    RECT r = item;
    // The frame is one pixel wide and sits one pixel inside the item, while the stars start two
    // pixels in. Repainting it in the window colour therefore removes it without touching them.
    InflateRect(&r, -1, -1);
    HBRUSH b = CreateSolidBrush(colour);
    FrameRect(dc, &r, b);
    DeleteObject(b);
}

void onDrawItem(const DRAWITEMSTRUCT* d)
{
    // Windows sends item -1 for an empty list, which has no row to draw.
    if (!d || d->CtlID != kListId || d->itemID == static_cast<UINT>(-1)) return;
    // Stars are painted only for a full redraw; changes of selection or focus just recolour the
    // frame.
    if (d->itemAction & ODA_DRAWENTIRE) {
        PageRect rc{d->rcItem.left + 2, d->rcItem.top + 2, d->rcItem.right - 2, d->rcItem.bottom - 2};
        starDrawRow(d->hDC, &rc, kRowStyle, static_cast<int16_t>(d->itemData), g_chooser.colours, 0);
    }
    if (d->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))
        frameItem(d->hDC, d->rcItem, (d->itemState & ODS_SELECTED) ? kPureRed : GetSysColor(COLOR_WINDOW));
    if (d->itemAction & ODA_FOCUS)
        frameItem(d->hDC, d->rcItem, (d->itemState & ODS_FOCUS) ? kPureRed : GetSysColor(COLOR_WINDOW));
}

void ratingOnInit(HWND dlg)
{
    HWND list = GetDlgItem(dlg, kListId);
    SendMessageA(list, LB_SETITEMHEIGHT, 0, kItemHeight);
    // In an owner-drawn list without stored strings the number passed here becomes the item data,
    // which onDrawItem reads as the star count and ratingOnChoose as the result.
    for (int i = 1; i <= g_chooser.count; ++i) SendMessageA(list, LB_ADDSTRING, 0, static_cast<LPARAM>(i));
}

// The selected entry becomes the value and the chooser ends with OK.
void ratingOnChoose(HWND dlg)
{
    HWND list = GetDlgItem(dlg, kListId);
    LRESULT sel = SendMessageA(list, LB_GETCURSEL, 0, 0);
    // Without a selection the value stays as it was, and the dialog still ends with OK.
    if (sel != LB_ERR && g_chooser.value)
        *g_chooser.value = static_cast<int16_t>(SendMessageA(list, LB_GETITEMDATA, sel, 0));
    EndDialog(dlg, IDOK);
}

INT_PTR CALLBACK chooserProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: ratingOnInit(dlg); return TRUE;
    case WM_MEASUREITEM:
        if (auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lp)) m->itemHeight = kItemHeight;
        return TRUE;
    case WM_DRAWITEM: onDrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lp)); return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDOK: ratingOnChoose(dlg); return TRUE;
        case IDCANCEL: EndDialog(dlg, 0); return TRUE;
        case kListId:
            if (HIWORD(wp) == LBN_DBLCLK) ratingOnChoose(dlg);
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}

HINSTANCE ratingInstanceOf(HWND owner)
{
    // The template is looked up in the module that created the owner window, or in the program
    // itself when there is no owner.
    HINSTANCE inst = owner ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(owner, GWLP_HINSTANCE)) : nullptr;
    return inst ? inst : GetModuleHandleA(nullptr);
}
}  // namespace

INT_PTR starChooseRating(HWND parent, int16_t count, int16_t* value, const int32_t colours[3])
{
    // Saving and restoring the state lets a chooser opened while another is up leave the outer
    // one's inputs intact.
    ChooserState saved = g_chooser;
    g_chooser = ChooserState{};
    g_chooser.count = count;
    g_chooser.value = value;
    if (colours) {
        for (int i = 0; i < 3; ++i) g_chooser.colours[i] = colours[i];
    }
    // The call is modal, so the caller's value pointer is needed only until it returns.
    INT_PTR r = DialogBoxParamA(ratingInstanceOf(parent), "selrating", parent, chooserProc, 0);
    g_chooser = saved;
    // A template that could not be loaded answers -1: the value stays.
    return r == IDOK ? IDOK : 0;
}
