// The report-table view (class "kz_rtc"): a small scrolling child of a page
// window laid over a report table whose rows do not all fit into it, so the
// rows can be scrolled through during data entry. Its block (window long 0)
// holds the box it belongs to and the row geometry.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct RtcData {
    int32_t size;        // the block's own size
    int16_t box;         // the report table's input box in the page window
    int32_t rowHeight;   // page units per row
    int32_t rowCount;    // rows held in the box's row data
    int32_t rowsShown;   // rows the table's body shows
    int32_t firstRow;    // the first row shown (the scroll position)
};
#pragma pack(pop)
static_assert(sizeof(RtcData) == 22, "report-table view data is 22 bytes");
static_assert(offsetof(RtcData, box) == 4, "box index");
static_assert(offsetof(RtcData, rowHeight) == 6, "row height");
static_assert(offsetof(RtcData, rowCount) == 10, "row count");
static_assert(offsetof(RtcData, rowsShown) == 14, "rows shown");
static_assert(offsetof(RtcData, firstRow) == 18, "first row");

extern const char kRtcClass[];   // "kz_rtc"
enum { kRtcMsgRelayout = 1028 };

bool rtcRegister(HINSTANCE instance);
// The first row after a scroll-bar request (SB_* code, thumb position for
// SB_THUMBPOSITION): kept between 0 and the row count less the rows shown
// plus one, so the last position leaves the bottom line empty; thumb
// tracking answers the current row.
int32_t rtcScrollTarget(const RtcData& d, int code, int32_t thumb);
// A view over the box of the page window with its geometry (device
// rectangle of the table's body, before the scroll bar is added); none when
// it cannot be made.
HWND rtcCreateView(HWND page, int16_t box, const RECT* body, int32_t rowHeight, int32_t rowCount,
                   int32_t rowsShown);
// The view's block copied out; false for a window that is no view.
bool rtcGetData(HWND view, RtcData* out);

// Where a view over box n of the page window lies: the table body's device
// rectangle (the rows shown, whole rows), the row height in page units, the
// rows held and shown. False when the box holds no rows or the table shows
// none.
struct RtcPlace {
    RECT body;
    int32_t rowHeight;
    int32_t rowCount;
    int32_t rowsShown;
};
bool rtcPlaceOf(HWND page, int16_t n, RtcPlace* out);
// The view over report-table box n of the page window when its rows do not
// all fit into the table; none otherwise. The body of the fill-in hook that
// makes report-table views.
HWND rtcCreate(HWND page, int16_t n);
// Paints the view onto the context: the table with its body's corner at
// the view's corner, then the rows from the first one shown. False when the
// box holds no table or rows (the view then closes).
bool rtcPaint(HWND view, HDC dc, const RECT* update);
