// The mouse of the open edit: clicks, the double click, the context menu,
// scrolling by lines and the cursor.
#include "editor/txkeys.h"
#include "editor/txcaret.h"
#include "editor/txeditstate.h"
#include "editor/txframe.h"
#include "editor/txgeom.h"
#include "editor/txhost.h"
#include "editor/txime.h"
#include "editor/txpopup.h"
#include "editor/txsel.h"
#include "editor/txundo.h"
#include "foundation/map.h"
#include "foundation/wnd.h"

namespace {
// A packed client point of the window in page units.
POINT pagePoint(HWND window, LPARAM lp)
{
    // The casts through int16_t keep the sign: a point left of or above the client area arrives as
    // a word such as 0xFFFB and must read as -5, not 65531.
    POINT d = {static_cast<int16_t>(LOWORD(lp)), static_cast<int16_t>(HIWORD(lp))};
    HDC dc = txGetEditDCField();
    // While the edit holds a device context for this very window, that context's mapping converts
    // the point. Otherwise the host's mapping is selected between the push and the pop, so the two
    // calls must stay paired.
    if (dc && window == txGetEditWnd()) {
        DPtoLP(dc, &d, 1);
        return d;
    }
    PagePoint p = {0, 0};
    dcPushMapping();
    txHostSelectMapping(window);
    dcDevToPagePt(lp, &p);
    dcPopMapping();
    return POINT{p.x, p.y};
}

bool mouseInTextArea(HWND window, LPARAM lp) { return txIsInTextArea(pagePoint(window, lp)) != 0; }

struct MenuRow {
    int id;           // 0: a separator
    const char* text;
};
const MenuRow kContextMenu[] = {
    {200, "&Undo"}, {0, nullptr}, {201, "Cu&t"}, {202, "&Copy"}, {203, "Paste"},
    {0, nullptr},   {205, "&Delete"}, {215, "Select &All"},
};

// Asked once for each row while the menu is being built. Select All has no case of its own, so it
// falls to the default and stays enabled.
bool rowEnabled(int id)
{
    switch (id) {
    case 200: return txCanUndo() != 0;
    case 201:
    case 202:
    case 205: return txHasSelection() != 0;
    // Only plain text counts here, even with the private format beside it.
    case 203: return IsClipboardFormatAvailable(CF_TEXT) != 0;
    default: return true;
    }
}
}  // namespace

// Right and bottom edges are outside. With a frame that grows, the frame alone decides; with a
// fixed frame, text that runs past it still counts, so the text rectangle is tried second.
int txIsInTextArea(POINT p)
{
    if (!txGetEditObj()) return 0;
    RECT r;
    txGetFrameRect(&r);
    if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) return 1;
    if (txEditFrameGrows()) return 0;
    txGetEditTextRect(&r);
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom ? 1 : 0;
}

// Answers 1 when there is no edit or the click is left alone, and 0 once the click was handled,
// even if the second hit test finds no position.
int txOnLButtonDown(HWND window, LPARAM lp)
{
    if (!txGetEditObj()) return 1;
    txClearUndo();
    txHideSel(window);
    if (txIsOutsideToWnd() && !mouseInTextArea(window, lp)) return 1;
    TxPos p;
    // A click outside the composition completes it.
    if (txHitTest(window, lp, &p)) txImeCompleteOutside(window, &p);
    else txImeCompleteOutside(window, nullptr);
    // Completing a composition may change the lines.
    if (!txHitTest(window, lp, &p)) return 0;
    txDragSelect(window, p);
    return 0;
}

// The answer has the opposite sense to the button handlers: 1 means a word was selected, 0 that
// nothing was done.
int txOnDblClick(HWND window, LPARAM lp)
{
    if (!txGetEditObj() || !mouseInTextArea(window, lp)) return 0;
    TxPos p;
    if (!txHitTest(window, lp, &p)) return 0;
    txHideSel(window);
    txSelectWord(window, p);
    return 1;
}

int txOnRButtonUp(HWND window, LPARAM lp)
{
    if (!txGetEditObj() || !mouseInTextArea(window, lp)) return 1;
    // Null stands for no position in the text; the composition is completed before the menu reads
    // the undo and selection state.
    txImeCompleteOutside(window, nullptr);
    txContextMenu(window, lp);
    return 0;
}

int txContextMenu(HWND window, LPARAM lp)
{
    HMENU menu = CreatePopupMenu();
    if (!menu) return 1;
    for (const MenuRow& r : kContextMenu) {
        if (!r.id) {
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        AppendMenuA(menu, MF_STRING | (rowEnabled(r.id) ? MF_ENABLED : MF_GRAYED), static_cast<UINT_PTR>(r.id), r.text);
    }
    // The packed point is in client coordinates, while the popup wants screen coordinates.
    POINT screen = {static_cast<int16_t>(LOWORD(lp)), static_cast<int16_t>(HIWORD(lp))};
    ClientToScreen(window, &screen);
    // The menu is still owned here and is destroyed once the popup has been run; the chosen
    // command travels separately as WM_COMMAND.
    txRunPopup(menu, window, screen);
    DestroyMenu(menu);
    return 1;
}

// Codes outside these four, such as a thumb drag, answer 0 and do not scroll.
int txOnVScroll(HWND window, int code, LPARAM)
{
    switch (code) {
    case SB_LINEUP: txLineUp(window); break;
    case SB_LINEDOWN: txLineDown(window); break;
    case SB_PAGEUP: txPageUp(window); break;
    case SB_PAGEDOWN: txPageDown(window); break;
    default: return 0;
    }
    return 1;
}

void txSetEditCursor(HWND window, LPARAM lp)
{
    // Both conditions are needed for the arrow, the same pair that makes txOnLButtonDown leave a
    // click alone.
    const bool arrow = txIsOutsideToWnd() && !mouseInTextArea(window, lp);
    wndSetClassCursor(window, LoadCursor(nullptr, arrow ? IDC_ARROW : IDC_IBEAM));
}
