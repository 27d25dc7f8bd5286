// What input boxes add to a drawn page: their values, the frames that show
// where to type, the focus highlight of the current box, the marks of
// required and faulty fields, and repainting exactly the area a changed box
// occupies. The focus margin is shared by all page windows and prepared
// again by every drawing pass.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"
#include "fillin/ibrec.h"

enum : int32_t { kIbMarkSize = 180 };
enum : COLORREF { kIbFocusColour = 0x800080, kIbFrameColour = 0x0000FF, kIbMarkColour = 0x0000FF };

// ---- focus margin and frames ----
// Twice the page units of one screen pixel at the window's zoom.
void ibInitFocusMargin(HWND w);
void ibGetFocusMargin(int32_t* x, int32_t* y);
void ibInsetRect(PageRect* r);
void ibOutsetRect(PageRect* r);
// Moves the edges in by the frame's border width plus a pixel less one,
// then right and bottom out by a pixel; true when not empty.
bool ibFrameInnerRect(PageRect* r, int16_t frameStyle);
// Dotted frame and focus frame in not-xor-pen mode: a second call removes them.
void ibDrawDottedFrame(HDC dc, const PageRect* r);
void ibDrawFocusFrame(HDC dc, const PageRect* r);
// Sunken 3-D frame: left and top of the outer ring in colours[0], right and
// bottom in colours[2] (0xEBEBEB on a white page), the inner ring left and
// top colours[1], right and bottom colours[3].
void ibDraw3DFrame(HDC dc, const PageRect* r, bool whitePage, const COLORREF colours[4]);
// The 180-unit mark square left of the box's top-left corner; the mark drawn
// when it meets the clip (none: always). True when drawn.
bool ibMarkSquare(PagePoint corner, PageRect* out);
bool ibDrawMark(HDC dc, PagePoint corner, const PageRect* clip);

// The object's name in the rectangle, its left edge moved in by the margin.
void ibDrawObjName(HDC dc, GmHandle obj, const PageRect* rect, int16_t alignment);
// For a non-empty text: the left edge moved in by the margin, the rectangle
// grown to hold the text.
void ibTextBounds(HDC dc, PageRect* rect, const char* text, int16_t alignment);
// The selected look of the current list field: teal under the value, which
// is drawn in white.
void ibDrawListSelected(HWND w, HDC dc, int16_t n, const PageRect* clip);

// ---- repainting ----
void ibInvalidateRec(HWND w, const InputBoxRec* box);
void ibInvalidate(HWND w, int16_t n);
void ibInvalidateAll(HWND w);
// While a joined repaint of the window is open, boxes repainted join one
// area, invalidated once when the outermost join ends (a recalculation that
// changes many boxes then costs one update). True when this call opened or
// nested a join for the window; pass its answer to the end.
bool ibBeginJoinedRepaint(HWND w);
void ibEndJoinedRepaint(HWND w, bool joined);
class IbJoinedRepaint {
public:
    explicit IbJoinedRepaint(HWND w) : w_(w), joined_(ibBeginJoinedRepaint(w)) {}
    ~IbJoinedRepaint() { ibEndJoinedRepaint(w_, joined_); }
    IbJoinedRepaint(const IbJoinedRepaint&) = delete;
    IbJoinedRepaint& operator=(const IbJoinedRepaint&) = delete;
private:
    HWND w_;
    bool joined_;
};

// ---- drawing values ----
void ibDrawBoxes(HWND w, HDC dc, GmHandle boxes, int16_t count, int16_t editBox, const PageRect* clip, bool all,
                 bool printing);
void ibDrawPage(HWND w, HDC dc, const PageRect* clip, bool all, bool printing);
void ibDrawPageN(HWND w, int16_t n, HDC dc, const PageRect* clip, bool all, bool printing);

// ---- highlight ----
void ibSetHighlight(InputBoxRec* box, bool on);
void ibDrawHighlight(HWND w, HDC dc, const InputBoxRec* box, const PageRect* clip);
void ibHighlightRec(HWND w, HDC dc, InputBoxRec* box, const PageRect* clip);
void ibHighlightN(HWND w, HDC dc, int16_t n, const PageRect* clip);
void ibHighlight(HWND w, HDC dc, int16_t n, const PageRect* clip);
void ibUnhighlightRec(HWND w, InputBoxRec* box);
void ibInvertBox(HWND w, int16_t n);

// ---- frames and marks of a page ----
// Frames of the boxes flagged 0x4000: sunken 3-D with the runtime's 3-D
// preference, else a red dotted rectangle on the box shrunk by the margin.
void ibDrawInputFrames(HWND w, HDC dc, InputBoxRec* boxes, int16_t count);
// The design program's view of the boxes: red dotted frames, names.
void ibDrawDesignFrames(HWND w, HDC dc, const PageRect* clip, bool names);
// A mark at every required, visible box of the current page.
void ibDrawRequiredMarks(HWND w, HDC dc, const PageRect* clip);
void ibInvalidateRequiredMarks(HWND w);
// An object value (packed tree) drawn inside the box's frame.
bool ibDrawObjectValue(HDC dc, const InputBoxRec* box);
