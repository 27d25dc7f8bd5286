// The bottom and right bars of the document window: the page navigator with
// the horizontal scroll bar, and the vertical scroll bar between the
// scroll-style button and the to-bottom-right button. Both are modeless child
// dialogs (templates "btool" and "rtool") without scrolling logic of their
// own: the page view sets them through notices the document window passes
// on, and they report the user's actions to the document window.
#pragma once
#include <windows.h>
#include <cstdint>

// Controls of the bars.
enum { kBarDummy = 99, kBtoolFirst = 101, kBtoolPrev = 102, kBtoolNext = 103, kBtoolLast = 104,
       kBtoolEdit = 110, kBtoolScroll = 200, kBtoolCount = 301, kRtoolStyle = 802,
       kRtoolScroll = 800, kRtoolToEnd = 801 };

// The bars over the document window (the page view's parent), their scroll
// bars set to the range, position and page; none when they cannot be made.
HWND btoolCreate(HWND doc, int32_t min, int32_t max, int32_t pos, int32_t page);
HWND rtoolCreate(HWND doc, int32_t min, int32_t max, int32_t pos, int32_t page);
void btoolPlace(HWND bar);
void rtoolPlace(HWND bar);
int btoolHeight();
int rtoolWidth();

void btoolSetPages(HWND bar, int count, int current);
void btoolSetScroll(HWND bar, int32_t min, int32_t max, int32_t pos, int32_t page);
void btoolSetScrollInfo(HWND bar, const SCROLLINFO* si);
void btoolSetRange(HWND bar, int32_t min, int32_t max);
void btoolSetPos(HWND bar, int32_t pos);
void btoolEnableScroll(HWND bar, bool enable);
int32_t btoolGetPos(HWND bar);
int32_t btoolGetPage(HWND bar);
void rtoolSetScrollInfo(HWND bar, const SCROLLINFO* si);
void rtoolSetRange(HWND bar, int32_t min, int32_t max);
void rtoolSetPos(HWND bar, int32_t pos);
void rtoolEnableScroll(HWND bar, bool enable);
int32_t rtoolGetPos(HWND bar);
int32_t rtoolGetPage(HWND bar);
void rtoolGetScrollInfo(HWND bar, SCROLLINFO* out);
void rtoolEnableStyle(HWND bar, bool enable);

// The distance a scroll code asks for on a bar of that range, page, position
// and track position, clamped so the position stays within min ... max + 1 -
// page; 0 for unknown codes.
int32_t wndScrollCodeDistance(int32_t min, int32_t max, int32_t page, int32_t pos, int32_t track,
                              int code, int32_t line);
// Applies a code to a scroll-bar control (kind SB_CTL) or a window's own bar
// (SB_HORZ, SB_VERT) and moves its position; answers the distance moved.
int32_t wndApplyScrollCode(HWND scroll, int kind, int code, int32_t line);
// The page index a typed page text names ("3 of 7" → 2), or -1 when it is
// not a number within 1 ... count.
int btoolParsePage(const char* text, int count);
// Runs the page jump of the bottom bar's edit (beeps on a bad page).
void btoolJump(HWND bar);
