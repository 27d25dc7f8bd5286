// "Cell Style": the side boxes and line radios of a cell border word.
#include "formlogic/cellstyledlg.h"
#include <algorithm>
#include "foundation/geo.h"
#include "formlogic/stydlg.h"

namespace {
// Edits a word that packs the chosen sides of a cell and a line type, and paints a sample of it.
// tbCellStyleDlg runs the dialog on a masked working copy, whose address reaches the procedure
// through lParam and is kept in DWLP_USER. Clicks change that copy and invalidate the sample,
// which WM_DRAWITEM repaints through tbDrawCellStyleSample. The caller's word is written only
// after OK.
enum { kInset = 2, kDoubleGap = 2, kPageUnitsPerInch = 1440 };

struct SideBox {
    int16_t id;
    int32_t bit;
};
// Pairs each box with its bit; showWord and onClick both go through this table, so display and
// editing agree.
const SideBox kSideBoxes[] = {
    {kCsLeftBox, kCsSideLeft}, {kCsRightBox, kCsSideRight}, {kCsTopBox, kCsSideTop}, {kCsBottomBox, kCsSideBottom},
};

// Selects a pen for one scope and deletes it afterwards.
class PenScope {
public:
    PenScope(HDC dc, HPEN pen) : dc_(dc), pen_(pen), old_(SelectObject(dc, pen)) {}
    ~PenScope()
    {
        // The previous pen goes back first, because a pen must not be deleted while it is selected
        // into a context. Copying is disabled since two copies would delete the same pen.
        SelectObject(dc_, old_);
        DeleteObject(pen_);
    }
    PenScope(const PenScope&) = delete;
    PenScope& operator=(const PenScope&) = delete;
private:
    HDC dc_;
    HPEN pen_;
    HGDIOBJ old_;
};

HPEN penOf(HDC dc, int32_t lineType)
{
    int32_t width = 0;
    int16_t style = 0;
    geoLineStyleToPen(lineType, &width, &style);
    // CreatePen draws dashes and dots only at a width of one pixel, so the computed width is used
    // for solid lines alone.
    if (style != PS_SOLID) return CreatePen(style, 1, RGB(0, 0, 0));
    // Converts from 1440 units per inch: a width of 30 at 96 dpi gives 2 pixels. A width of 5
    // would round to 0 and is raised to 1.
    const int px = std::max(1, MulDiv(width, GetDeviceCaps(dc, LOGPIXELSX), kPageUnitsPerInch));
    return CreatePen(PS_SOLID, px, RGB(0, 0, 0));
}

void drawLine(HDC dc, int x0, int y0, int x1, int y1)
{
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
}

// The chosen sides of r as lines: left and top on its first pixel column
// or row, right and bottom on its last.
void drawSides(HDC dc, const RECT& r, int32_t sides)
{
    // LineTo leaves out its end point, so running to r.bottom paints up to r.bottom - 1, the last
    // row inside the rectangle. The right and bottom lines subtract 1 for the same reason: those
    // edges lie just outside.
    if (sides & kCsSideLeft) drawLine(dc, r.left, r.top, r.left, r.bottom);
    if (sides & kCsSideRight) drawLine(dc, r.right - 1, r.top, r.right - 1, r.bottom);
    if (sides & kCsSideTop) drawLine(dc, r.left, r.top, r.right, r.top);
    if (sides & kCsSideBottom) drawLine(dc, r.left, r.bottom - 1, r.right, r.bottom - 1);
}

int16_t radioOfLine(int32_t lineType)
{
    if (lineType == kLineNone) return 0;
    // An unknown line type is shown as the first radio, but the word itself keeps its value until
    // a radio is clicked.
    if (lineType < kLineSingle || lineType > kLineDashDot) return kCsLineFirst;
    // The type is stored from bit 8 upwards, so 0x200 gives kCsLineFirst + 2; onClick packs it the
    // opposite way.
    return static_cast<int16_t>(kCsLineFirst + (lineType >> 8));
}

void showWord(HWND dlg, int32_t word)
{
    for (const SideBox& s : kSideBoxes) CheckDlgButton(dlg, s.id, (word & s.bit) ? BST_CHECKED : BST_UNCHECKED);
    const int16_t radio = radioOfLine(word & kLineTypeMask);
    for (int id = kCsLineFirst; id <= kCsLineLast; ++id)
        CheckDlgButton(dlg, id, id == radio ? BST_CHECKED : BST_UNCHECKED);
}

void redrawSample(HWND dlg) { InvalidateRect(GetDlgItem(dlg, kCsSample), nullptr, TRUE); }

void drawItem(HWND dlg, const DRAWITEMSTRUCT* di, int32_t word)
{
    const int id = static_cast<int>(di->CtlID);
    if (id == kCsSample) {
        tbDrawCellStyleSample(di->hDC, word, &di->rcItem);
        return;
    }
    FillRect(di->hDC, &di->rcItem, GetSysColorBrush(COLOR_BTNFACE));
    styDrawSample(dlg, 0, di->hDC, id, &di->rcItem);
}

// A click on a side box or a line radio: the word follows and the sample
// is drawn again at once.
void onClick(HWND dlg, int id, int32_t* word)
{
    // The bit is set from the state of the box and not toggled, so the two cannot drift apart.
    for (const SideBox& s : kSideBoxes)
        if (s.id == id) {
            *word = IsDlgButtonChecked(dlg, id) == BST_CHECKED ? (*word | s.bit) : (*word & ~s.bit);
            redrawSample(dlg);
            return;
        }
    if (id >= kCsLineFirst && id <= kCsLineLast) {
        *word = (*word & ~kLineTypeMask) | ((id - kCsLineFirst) << 8);
        redrawSample(dlg);
    }
}

INT_PTR CALLBACK cellStyleProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    // Null until WM_INITDIALOG has stored the pointer; messages that arrive earlier are caught by
    // the tests on word below.
    int32_t* word = reinterpret_cast<int32_t*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        // Reads through lp because word was fetched before the pointer was stored and is still
        // null here.
        showWord(dlg, *reinterpret_cast<int32_t*>(lp));
        return TRUE;
    case WM_DRAWITEM:
        if (word) drawItem(dlg, reinterpret_cast<const DRAWITEMSTRUCT*>(lp), *word);
        return TRUE;
    case WM_COMMAND: {
        if (!word) break;
        const int id = LOWORD(wp);
        if (id == IDOK || id == kStyOk) EndDialog(dlg, IDOK);
        else if (id == IDCANCEL || id == kStyCancel) EndDialog(dlg, IDCANCEL);
        else onClick(dlg, id, word);
        return TRUE;
    }
    default: break;
    }
    return FALSE;
}
}  // namespace

bool tbCellStyleDlg(HWND owner, int32_t* word)
{
    if (!word) return false;
    // Bits outside the two masks are dropped, so a confirmed word holds sides and line type only.
    // The local can be edited by address because DialogBoxParamA returns only after the dialog has
    // ended.
    int32_t work = *word & (kCsSideMask | kLineTypeMask);
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), "cellstyle", owner, cellStyleProc,
                                      reinterpret_cast<LPARAM>(&work));
    if (r != IDOK) return false;
    *word = work;
    return true;
}

void tbDrawCellStyleSample(HDC dc, int32_t word, const RECT* rect)
{
    if (!dc || !rect) return;
    FillRect(dc, rect, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    RECT r = *rect;
    InflateRect(&r, -kInset, -kInset);
    const int32_t sides = word & kCsSideMask;
    const int32_t lineType = word & kLineTypeMask;
    // Tested after the inset, which takes 2 pixels from every edge, so a rectangle 4 pixels wide
    // or less shows just the white fill. Leaving here also avoids creating a pen for nothing.
    if (!sides || lineType == kLineNone || r.right <= r.left || r.bottom <= r.top) return;
    PenScope pen(dc, penOf(dc, lineType));
    drawSides(dc, r, sides);
    if (lineType != kLineDouble) return;
    // The inner rectangle steps in only at chosen sides, so each inner line
    // is shortened exactly where its neighbour is chosen too.
    RECT inner = r;
    // With left and top chosen in a rectangle from 0 to 20, the inner one runs from 2 to 20 both
    // ways: its top line starts 2 pixels in but still reaches the open right edge.
    if (sides & kCsSideLeft) inner.left += kDoubleGap;
    if (sides & kCsSideRight) inner.right -= kDoubleGap;
    if (sides & kCsSideTop) inner.top += kDoubleGap;
    if (sides & kCsSideBottom) inner.bottom -= kDoubleGap;
    // In a very small sample the steps can use up the whole rectangle, and then the outer lines
    // stand alone.
    if (inner.right > inner.left && inner.bottom > inner.top) drawSides(dc, inner, sides);
}
