// Drawing objects, lists and trees into a device context prepared for page
// units: the skip rules, the per-object context set-up, drawing into a
// device rectangle, tiled drawing, the missing-picture placeholder and
// invalidation.
//
// Module state (one drawing at a time): the drawing window and its
// hidden-type list while obDrawList runs, and the printing switch, which
// stays as the page drawing sets it.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "model/obj.h"
#include "model/objgeom.h"

// What obBeginDraw changed, for obEndDraw to put back.
struct ObDrawState {
    int16_t prevMix;      // 0 when the mix was not changed
    int16_t prevBkMode;
    int32_t prevBkColor;
};
static_assert(sizeof(ObDrawState) == 8, "saved drawing state is 8 bytes");
static_assert(offsetof(ObDrawState, prevBkMode) == 2, "background mode");
static_assert(offsetof(ObDrawState, prevBkColor) == 4, "background colour");

// The pseudo type code that stands for image-file objects not showing a
// drawing file in a hidden-type list.
const int16_t kObHiddenImageFiles = 501;

// Where obDrawList borrows the drawing window's hidden-type list from (the
// page view's state); answers false when the window hides no types.
typedef bool (*ObHiddenTypesFn)(HWND window, const int16_t** types, int16_t* count);
void obSetHiddenTypesSource(ObHiddenTypesFn source);

// Drawing.
void obDraw(HDC dc, GmHandle h);
void obDrawTreeLocked(HDC dc, ObjRec* r);
void obDrawList(HWND window, HDC dc, GmHandle first, const PageRect* update);
HWND obGetDrawWnd();
void obSetNoPrintMode(bool on);
bool obGetNoPrintMode();
bool obIsTypeHidden(ObjRec* r);

// Per-object context set-up and helpers of the shape draw operations.
void obBeginDraw(HDC dc, const ObjRec* r, ObDrawState* saved);
void obEndDraw(HDC dc, const ObDrawState* saved);
void obAlignBrushOrg(HDC dc, const ObjRec* r);
void obFillOutline(HDC dc, const ObjRec* r, const PagePoint* pts, int16_t count);
void obStrokeOutline(HDC dc, const ObjRec* r, const PagePoint* pts, int16_t count);
// The object's pen (pen kind, pen width, line colour) and fill brush (by
// fill kind, none for no fill); the caller deletes them. None when the pen
// kind draws no line or the object is not filled.
HPEN obMakePen(const ObjRec* r);
HBRUSH obMakeBrush(const ObjRec* r);

// Drawing elsewhere and repeatedly.
void obDrawInRect(HDC dc, GmHandle h, const RECT* device, int16_t fit);
void obDrawTiled(HDC dc, GmHandle h, const PageRect* rect, uint16_t flags);
void obDrawMissingBmp(HINSTANCE inst, HDC dc, const PageRect* rect);
int obDrawDragOutlineOther(HDC dc, GmHandle h);
void obDrawUnknown(HDC dc, GmHandle h);

// Invalidation. With the captions switch on (a set-up option of the design
// program), the repaint rectangle grows by the captions of the tree's fields.
void obSetInvalidateCaptions(bool on);
void obInvalidateEx(HWND window, GmHandle h, bool erase);
void obInvalidate(HWND window, GmHandle h);
void obRedraw(HWND window, GmHandle h);
void obInvalidateList(HWND window, GmHandle first, bool erase);
void obGrowByCaptions(HWND window, GmHandle h, PageRect* rect);

// How a field's caption is laid out beside it, filled in by the input-box
// library (ibRegisterModelHooks). Without it a caption adds nothing to the
// repaint rectangle.
struct ObCaptionHooks {
    // Shrinks the field's rectangle by the input-box focus margin.
    void (*inset)(PageRect* r);
    // The rectangle becomes the space the caption takes inside it.
    void (*layout)(HDC dc, PageRect* r, const char* caption, int16_t flags);
};
void obSetCaptionHooks(const ObCaptionHooks* hooks);

// Selects a GDI object for the guard's lifetime (nothing for none).
class ObGdiSelect {
public:
    ObGdiSelect(HDC dc, HGDIOBJ obj) : dc_(dc), old_(obj && dc ? SelectObject(dc, obj) : nullptr) {}
    ~ObGdiSelect()
    {
        if (old_) SelectObject(dc_, old_);
    }
    ObGdiSelect(const ObGdiSelect&) = delete;
    ObGdiSelect& operator=(const ObGdiSelect&) = delete;
private:
    HDC dc_;
    HGDIOBJ old_;
};

// Deletes a created GDI object when the guard ends (after any ObGdiSelect
// declared later has put the previous object back).
class ObGdiOwn {
public:
    explicit ObGdiOwn(HGDIOBJ obj) : obj_(obj) {}
    ~ObGdiOwn()
    {
        if (obj_) DeleteObject(obj_);
    }
    ObGdiOwn(const ObGdiOwn&) = delete;
    ObGdiOwn& operator=(const ObGdiOwn&) = delete;
    HGDIOBJ get() const { return obj_; }
private:
    HGDIOBJ obj_;
};
