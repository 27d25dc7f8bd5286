// The show's window-free parts: strip layout and hits, keys, menu tables
// and the transition record's parameters.
#include "runtime/pres.h"
#include <cstring>

namespace {
// Answers the show's questions from plain numbers and constant tables, without a window or
// changing state. The strip layout feeds the hit test, and the button index found there is the
// same one that picks a bitmap name, so rectangles, shown flags and names must keep one order.
// Commands appear as bare numbers in the menus and the key table alike, for example 617 and 618 in
// both.
const MenuItemDef kToolMenu[] = {
    {9231, "Pen Draw"}, {9232, "Pen Color..."}, {0, ""}, {625, "Select Page..."}, {617, "Previous Page"},
    {618, "Next Page"}, {9191, "Go Back"}, {9192, "Forward"}, {0, ""}, {191, "View"},
    {866, "&All Pages"}, {9234, "Reset Page"}, {216, "Refresh"}, {9233, "Close"}, {0, ""}, {802, "Help"},
};
// This guards the count only; "View" must also stay at position 9, counted from 0, because
// kPresViewPos addresses it by position.
static_assert(sizeof kToolMenu / sizeof kToolMenu[0] == 16, "tool menu has 16 entries");

const MenuItemDef kZoomMenu[] = {
    {182, "200%"}, {2251, "150%"}, {2250, "125%"}, {185, "100%"}, {187, "80%"},
    {186, "50%"}, {189, "&Fit"}, {176, "Fit &Width"}, {180, "&Drag Zoom"},
};
static_assert(sizeof kZoomMenu / sizeof kZoomMenu[0] == 9, "zoom menu has 9 entries");

RECT moved(const RECT& r, int dx, int dy) { return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }
RECT square32(const RECT& r) { return RECT{r.left, r.top, r.left + 32, r.top + 32}; }

enum { kEffectFirst = 22, kEffectEnd = 62 };
}  // namespace

PresStrip presStripLayout(int w, int h, int pageCount)
{
    PresStrip s;
    s.rect[kPresBtnPrev] = RECT{w - 76, h - 38, w - 38, h};
    s.rect[kPresBtnNext] = RECT{w - 38, h - 38, w, h};
    // For 800 x 600 the previous button spans x 724 to 762 from y 562. Moving it by -32 and 6 and
    // cutting it to 32 pixels puts close at x 692 to 724, y 568 to 600, and tool at x 660 to 692.
    const RECT closeAt = moved(s.rect[kPresBtnPrev], -32, 6);
    s.rect[kPresBtnClose] = square32(closeAt);
    s.rect[kPresBtnTool] = square32(moved(closeAt, -32, 0));
    const bool turns = pageCount >= 2;
    s.shown[kPresBtnPrev] = turns;
    s.shown[kPresBtnNext] = turns;
    s.shown[kPresBtnClose] = true;
    s.shown[kPresBtnTool] = true;
    return s;
}

int presStripHit(const PresStrip& strip, POINT p)
{
    // PtInRect leaves out the right and bottom edges, so a point on a shared border belongs to one
    // button only.
    for (int i = 0; i < kPresBtnCount; ++i)
        if (strip.shown[i] && PtInRect(&strip.rect[i], p)) return i;
    return -1;
}

const char* presButtonBitmap(int button)
{
    static const char* const kNames[kPresBtnCount] = {"prevpage_l", "nextpage_l", "close", "tool"};
    return button >= 0 && button < kPresBtnCount ? kNames[button] : "";
}

int presKeyAction(UINT key)
{
    switch (key) {
    case VK_RETURN:
    case VK_NEXT: return 618;
    case VK_PRIOR: return 617;
    case VK_ESCAPE: return -1;
    default: return 0;
    }
}

const MenuItemDef* presToolMenu(int16_t* count)
{
    if (count) *count = static_cast<int16_t>(sizeof kToolMenu / sizeof kToolMenu[0]);
    return kToolMenu;
}

const MenuItemDef* presZoomMenu(int16_t* count)
{
    if (count) *count = static_cast<int16_t>(sizeof kZoomMenu / sizeof kZoomMenu[0]);
    return kZoomMenu;
}

bool presEffectParams(GmHandle effect, int32_t out[10])
{
    // Clearing first gives the caller zeros on each false return.
    for (int i = 0; i < 10; ++i) out[i] = 0;
    if (!effect || gmSize(effect) < kEffectEnd) return false;
    GmLock<unsigned char> b(effect);
    if (!b) return false;
    int32_t length = 0;
    memcpy(&length, b.get(), sizeof length);
    // In a block of 70 bytes a stated length of 62 passes, while 61 and 80 both fail.
    if (length < kEffectEnd || static_cast<uint32_t>(length) > gmSize(effect)) return false;
    // Ten values of 4 bytes from 22 end exactly at 62; they are copied as bytes because 22 is not
    // a multiple of 4.
    memcpy(out, b.get() + kEffectFirst, 10 * sizeof(int32_t));
    return true;
}
