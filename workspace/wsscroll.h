// Scrolling of the page view: scroll ranges and thumbs, scrolling by pixels,
// page units and scroll-bar codes, the mouse wheel, bringing rectangles and
// objects into view, the scroll styles and the continuous view, in which the
// pages follow one another and scrolling past a page's end turns to the next.
//
// The scroll origin is the view record's (device pixels); in the continuous
// styles its vertical part counts from the top of the first page. The page
// layout is a block of one PageRect per page (page units), stacked with a
// gap of kWsLayoutGap after each page.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

enum { kWsLayoutGap = 288 };
// Scroll styles.
enum { kWsStyleSingle = 0, kWsStyleContinuous1 = 1, kWsStyleContinuous = 2 };
// Notices to the document window (passed to the bars) and commands back.
enum { kWsNoteHPos = 43, kWsNoteHRange = 44, kWsNoteHEnable = 45, kWsNoteHInfo = 46,
       kWsNoteHGetPos = 47, kWsNoteHGetPage = 48, kWsNoteVPos = 53, kWsNoteVRange = 54,
       kWsNoteVEnable = 55, kWsNoteVInfo = 56, kWsNoteVGetPos = 57, kWsNoteVGetPage = 58 };
enum { kWsCmdBarHTo = 30, kWsCmdBarHLine = 31, kWsCmdBarHBy = 32, kWsCmdIndicatorOff = 34,
       kWsCmdBarVTo = 35, kWsCmdBarVLine = 36, kWsCmdBarVBy = 37, kWsCmdThumbDone = 39,
       kWsCmdPrevPage = 617, kWsCmdNextPage = 618, kWsCmdFirstPage = 684, kWsCmdLastPage = 685,
       kWsCmdToEnd = 439, kWsCmdStyleSingle = 440, kWsCmdStyleCont1 = 441,
       kWsCmdStyleCont = 442, kWsCmdStyleMenu = 1225, kWsCmdHRulerMoved = 912,
       kWsCmdVRulerMoved = 913 };
// The wheel's and a thumb release's code: a jump.
enum { kWsCodeJump = SB_THUMBPOSITION };

// ---- Arithmetic without a window ----

// Extents of scrolling in page units: style 0 the page (page-bound) or
// -8 ... 22 inches; the continuous styles -1 inch ... widest page + 1 inch
// across and 0 ... the stacked pages down. A continuous style without
// pages takes the style-0 extents.
PageRect wsScrollExtent(int16_t style, bool pageBound, const PageRect* page, const PageRect* rects,
                        int count);
// One axis's range from its extents (device pixels): with the document's bar
// the maximum is at least the client size, without it the extent less the
// client size; a maximum below the minimum becomes minimum + one unit.
void wsRangeFromExtent(int32_t lo, int32_t hi, int32_t client, int32_t unit, bool bar,
                       int32_t* min, int32_t* max);
// Page sizes given to the bars: across, the client width less 96 and at least
// 1; down, the smaller of the page height and client height less 96, or half
// a client of 96 or less, and at least 1.
int32_t wsHPageSizeOf(int32_t clientW);
int32_t wsVPageSizeOf(int32_t pageH, int32_t clientH);
// Offset of page n's top in the stacked layout (page units).
int32_t wsLayoutOffset(const PageRect* rects, int count, int n);
// The page at a vertical layout position (page units): a gap belongs to the
// page after it; negative positions page 0, past the end the last page.
int wsLayoutPageAt(const PageRect* rects, int count, int32_t y);
// Clamps a delta so that position + delta stays within min ... max less
// (page - 1) for a page of 2 or more.
int32_t wsClampDelta(int32_t pos, int32_t delta, int32_t min, int32_t max, int32_t page);

// What a vertical step of the continuous view does.
enum WsStepAction { kWsStepScroll, kWsStepPost, kWsStepToPageTop, kWsStepNothing };
struct WsStepInput {
    int16_t style;          // 1 or 2
    bool fitWindow;         // zoom code -100
    bool turn;              // page-turn flag
    int code;               // scroll code (SB_*; 4 = a jump)
    int32_t delta;          // pixels, sign gives the direction
    int32_t d;              // the step's length in page units (unsigned)
    PageRect page, window;  // current page and client area, page units of the current page
    int n, cur, count;      // page at the new position, current page, page count
};
struct WsStepResult {
    WsStepAction action;
    WPARAM cmd;             // 617, 618 or 619
    LPARAM lp;
};
WsStepResult wsContinuousChoice(const WsStepInput& in);
// The right bar's page turn, judged after the move (the window already moved).
WsStepResult wsBarTurnChoice(const WsStepInput& in);
// How far an axis moves to bring [lo, hi] into [wlo, whi]: 0 when inside,
// the difference of the centres when shorter than the window, else the
// difference of the starts.
int32_t wsAxisShift(int32_t lo, int32_t hi, int32_t wlo, int32_t whi);
// How an object comes into view: 0 nothing; 1 centred; 2 across only
// (*to is the new window top-left); 3 down only.
int wsObjScrollPlan(const PageRect& r, const PageRect& w, PagePoint* to);

// ---- The page view ----

void wsUpdateScrollRanges(HWND view);
void wsUpdateScrollRangesEx(HWND view, bool redraw);
void wsSetHRange(HWND view, int32_t min, int32_t max, bool redraw);
void wsSetVRange(HWND view, int32_t min, int32_t max, bool redraw);
void wsGetHRange(HWND view, int32_t* min, int32_t* max);
void wsGetVRange(HWND view, int32_t* min, int32_t* max);
void wsSetHThumb(HWND view, int32_t pos, bool redraw);
void wsSetVThumb(HWND view, int32_t pos, bool redraw);
void wsGetThumbs(HWND view, int32_t* x, int32_t* y);
int32_t wsGetBarHPage(HWND view, bool bar);
int32_t wsGetBarVPage(HWND view, bool bar);
int32_t wsHPageSize(HWND view);
int32_t wsVPageSize(HWND view);
// The document's bars; none outside a document window.
HWND wsGetBottomBar(HWND view);
HWND wsGetRightBar(HWND view);
// Line sizes: a quarter display unit in pixels, at least 1.
int32_t wsLineSizeX(HWND view);
int32_t wsLineSizeY(HWND view);

int wsOnScroll(HWND view, UINT msg, int code, LPARAM lp);
int wsOnMouseWheel(HWND view, WPARAM wp, LPARAM lp);
int32_t wsScrollH(HWND view, int32_t length);
int32_t wsScrollV(HWND view, int32_t length);
int32_t wsScrollHBy(HWND view, int32_t pixels);
int32_t wsScrollVBy(HWND view, int32_t pixels, int code, bool turn);
int32_t wsContinuousStep(HWND view, int32_t pixels, int code, bool turn);
void wsEnsureVisible(HWND view, HDC dc, const PageRect* r);
int wsScrollToObj(HWND view, GmHandle obj);
int wsScrollToObjRect(HWND view, const PageRect* r);
int wsAutoScroll(HWND view, POINT* p);
// x, y device pixels (y from the first page in the continuous styles).
void wsScrollToOrigin(HWND view, int32_t x, int32_t y);
// The same, repainting the whole view instead of scrolling its contents.
void wsScrollToOriginRepaint(HWND view, int32_t x, int32_t y);

// Commands of the bars.
void wsBarHScrollTo(HWND view, int32_t pos);
void wsBarHScrollBy(HWND view, int32_t delta);
void wsBarVScrollTo(HWND view, int32_t pos, int code);
void wsBarVScrollBy(HWND view, int32_t delta, int code);
void wsCloseIndicator(HWND view, bool go);
// The page indicator while the right thumb is dragged; none otherwise.
HWND wsGetIndicator();
const char* wsGetIndicatorText();

// Scroll styles and the page layout.
void wsSetScrollStyle(HWND view, int16_t style);
void wsSetScrollStyleEx(HWND view, int16_t style, bool redraw);
void wsScrollStyleCmd(HWND view, int cmd);
void wsScrollStyleMenu(HWND view, POINT screen);
void wsBuildPageRects(HWND view);
void wsLoadPageRects(HWND view, const char* fileName, GmHandle form);
// Builds the layout from the file when every page still lies there.
void wsLayoutPages(HWND view);
int wsGetPageRect(HWND view, int n, PageRect* out);
int wsGetLayoutCount(HWND view);
int32_t wsPageOffset(HWND view, int n);
void wsUpdatePageOffset(HWND view);
int wsPageAtPos(HWND view, int32_t y);
int wsPagesSameSize(HWND view);
int wsClickNeighbour(HWND view, PagePoint p);
