// What cell editing and the mouse work of the edit table need from the
// floors above: the in-place text editor, the page view's scrolling and
// modified mark, the drag loop of object editing, the status read-outs and
// the object's selection handles, and the colour chooser and equation
// editor of the table dialogs. Object editing fills the table at start-up
// (edInstallTbHooks); without it, or with a null entry, a call does nothing
// and answers 0, false or none: no text opens, nothing scrolls.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

// Feedback of a drag (see edTrackDrag): draws from the two track points; a
// second identical call erases.
typedef void (*TbFeedbackFn)(HDC dc, PagePoint* pts, void* data);
// Shows the selection's state: the anchor's colours (frame, text,
// background) and font, the selection's name, whether a cell text is open
// and whether Cut and Copy apply.
typedef void (*TbSelStateFn)(HWND view, const int32_t colours[3], const LOGFONTA* font, const char* name,
                             bool textOpen, bool cutCopy);

struct TbViewHooks {
    // Opens the text edit on the object inside the view; 0 when it failed.
    int (*startEdit)(HWND view, GmHandle obj, int32_t pageHeight);
    // Rebuilds the edited object from the editor without closing the edit
    // and answers it (still the editor's); *changed tells whether the text
    // was changed. None without an edit.
    GmHandle (*editResult)(HWND view, bool* changed);
    // Closes the edit and hands back the object (the caller frees it).
    GmHandle (*endEdit)(HWND view);
    // The rectangle of the text object being edited; false without an edit.
    bool (*editRect)(PageRect* out);
    // Moves the open edit to another rectangle.
    void (*editMove)(HWND view, const PageRect* rect);
    // Empties the open edit's text.
    void (*editClear)(HWND view);
    void (*editSetColors)(HWND view, const int32_t colours[3]);
    void (*editSetAlign)(HWND view, uint16_t align);
    // The height of the current page (page units).
    int32_t (*pageHeight)(HWND view);
    // Scrolls by a length in page units; answers the length scrolled.
    int32_t (*scrollH)(HWND view, int32_t length);
    int32_t (*scrollV)(HWND view, int32_t length);
    // Scrolls when the client point lies outside the client area; non-zero
    // when it scrolled (the point then moved with the page).
    int (*autoScroll)(HWND view, POINT* point);
    void (*setModified)(HWND view);
    // The drag loop of object editing from the press, with the view's snap;
    // false when the drag was cancelled.
    bool (*trackDrag)(HWND view, UINT startMsg, LPARAM lp, PagePoint* pts, TbFeedbackFn feedback, void* data,
                      COLORREF colour);
    // Rulers and status window show a client position during a drag.
    void (*showPos)(HWND view, LPARAM packed);
    TbSelStateFn showSelState;
    // The edited object's selection handles: invalidates handles 5 and 7
    // (width) or 4 and 6 (height), or recomputes them all.
    void (*invalidateHandles)(HWND view, bool width);
    void (*recalcHandles)(HWND view);
    // The table-edit popup menu at a client point.
    void (*cellMenu)(HWND view, POINT client);
    // The current page's rectangle less its margins; false without a page.
    bool (*pageInner)(HWND view, PageRect* out);
    // The page view's undo step for a change of the whole object (a copy
    // of it); false when it could not be made. dropObjUndo discards it.
    bool (*recordObjUndo)(HWND view, GmHandle obj);
    void (*dropObjUndo)(HWND view);
    // The colour chooser captioned title on *colour; non-zero on OK.
    int (*pickColor)(HWND owner, const char* title, COLORREF* colour);
    // The equation editor captioned caption on *text (a text block or none,
    // replaced on OK); limit -1 sets none. True on OK.
    bool (*editEquation)(HWND owner, const char* caption, GmHandle* text, int limit);
};

// Keeps a copy of the table; null empties it.
void tbSetViewHooks(const TbViewHooks* hooks);
const TbViewHooks& tbGetViewHooks();
