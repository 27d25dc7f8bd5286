// Drawing mode (mode 5 of the page view): a drawing tool chooses an object
// kind, and a drag (or, for entry, list and equation fields, a click) on the
// page makes a new object of that kind through the new-object factory. The
// same module adds ready objects to the page, makes objects dropped from a
// tool palette, and inserts date and time stamps.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

// The drawing mode's number.
enum { kEdDrawMode = 5 };
// Commands of the page view served here besides the tools.
enum { kEdCmdDropEnter = 76, kEdCmdDropMake = 77, kEdCmdDropRect = 78, kEdCmdDateStamp = 237,
       kEdCmdSqlStamp = 2024, kEdCmdVerticalText = 2222, kEdCmdNote = 1350 };
// Tool-only kinds (the selection-type word while a tool is active).
enum : int16_t { kEdToolHVLine = 3, kEdToolBezierSection = 22, kEdToolStar = 24, kEdToolPolygon = 25,
                 kEdToolSpanHV = 32, kEdToolSpanH = 33, kEdToolSpanV = 34, kEdToolNote = 297 };

// One row of the tool table: a command, the palette button shown pressed
// for it (0: none), its kind and, for the rounded rectangles, the corner
// ratio. Variant rows are those of edChooseSpecialTool.
struct EdToolRow {
    int16_t command;
    int16_t shownAs;
    int16_t kind;
    double cornerRatio;
    bool variant;
};
// The row of a command; null when the command is no tool (1396 and 1397
// have no row: they do nothing).
const EdToolRow* edToolRow(int command);

// Every command of the drawing side: the tools and their variants, 2222,
// the drop commands 76 to 78, the note tool and the date stamps 237 (F5)
// and 2024. True when the command was one of them.
bool edDrawCommand(HWND view, GmHandle sel, int id, LPARAM lp);

// Chooses a drawing tool: 1, or 0 when a star or polygon dialog was
// cancelled or refused (a call while one runs answers 1 at once).
int edChooseTool(HWND ws, int command, int16_t kind);
// The variant commands; 0 for any other command.
int edChooseSpecialTool(HWND ws, int command);

// Window procedures of mode 5: every tool but text, and the text tools.
LRESULT CALLBACK edDrawModeProc(HWND ws, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK edTextToolProc(HWND ws, UINT msg, WPARAM wp, LPARAM lp);

// The drag of a drawing tool after a press (left or right button message,
// its key flags and packed position): makes the object of the selection
// type; Shift (MK_SHIFT) makes the press point the centre. With equalSides
// the tool first turns to its equal-sided kind.
void edCreateByDrag(HWND ws, UINT msg, WPARAM keys, LPARAM lp, bool equalSides);
// The feedback of that drag; data is the drag's state.
void edDragFeedback(HDC dc, PagePoint* pts, void* data);
// A field of the default character count (at most 16) at the snapped
// point; none when it cannot be made.
GmHandle edCreateFieldAtPoint(HWND ws, int16_t kind, PagePoint pt);
// The minimum size of a field or control: 1 when the rectangle will do,
// 0 when it is under 2 pixels both ways (nothing, quietly), -1 after
// "Rectangle too small, please redo" when either side is under 4 pixels.
int edMinSizeCheck(HWND ws, const PageRect* rect);
// The text tools' new text object on the rectangle; none when not made.
GmHandle edMakeTextObj(HWND ws, int16_t kind, const PageRect* rect);
// A note at the top-left corner of the visible page area, selected and
// opened for editing; none when it cannot be made.
GmHandle edNewNote(HWND ws);

// Adds a ready object to the current page: placed in the visible area by
// the placement code (0 leaves it where it is), appended, selected, undo
// kind 7, modified.
void edAddNewObj(HWND ws, GmHandle obj, int placement = 0);
// Ends a creation: undo kind 8, appended when not on the page yet,
// repainted, and (unless continuous creation is on) the mode left with the
// object selected; modified.
void edFinishNewObj(HWND ws, GmHandle obj);

// Drop creation from a tool palette.
void edDropCommand(HWND ws, int id, LPARAM lp);
// 77: record {tool row (ToolEntry*), left, top, right, bottom}.
void edDropMakeObj(HWND ws, const int32_t* record);
// 78: record {command in / left out, top, right, bottom}.
void edDropDefaultRect(HWND ws, int32_t* record);

// 237 and 2024 (sql true): a date and time stamp text centred in the view.
void edInsertDateStamp(HWND ws, bool sql);

// ---- Without a window ----

// The drag rules of a kind on the track points (start, end): the equal
// sides, the centre start with Shift and the horizontal-or-vertical
// choice, which may change the kind (3, 413 -> 4 or 5; 32 -> 33 or 34).
void edConstrainDrag(int16_t* kind, bool shift, PagePoint* start, PagePoint* end);
// Whether the constrained points make something of the kind.
bool edDragMakes(int16_t kind, PagePoint start, PagePoint end);
// The kind made for a tool kind: its absolute value, 33 and 34 -> 31,
// 22 -> 18.
int16_t edMadeKind(int16_t toolKind);
// The equal-sided kind of a right drag (7 -> 6, 8 -> -8, 10 -> 9, 11, 12,
// 13 -> -11, -12, -13); others as they are.
int16_t edEqualSidedKind(int16_t kind);
// Field and control kinds that check the minimum size.
bool edIsFieldKind(int16_t kind);
// 1 will do, 0 nothing, -1 too small: a width and height (page units)
// against the page units of one pixel.
int edMinSizeClass(int32_t width, int32_t height, int32_t pixel);
// The star (2n points) and regular polygon (n points) of the tools around
// a centre; an empty result for fewer than 3 nodes.
GmHandle edStarPoints(PagePoint centre, int32_t outer, int16_t nodes, int16_t percent, int16_t* count);
GmHandle edPolygonPoints(PagePoint centre, int32_t radius, int16_t nodes, int16_t* count);
// The drop rectangle of a tool command from the default field rectangle
// (16 characters at the origin).
PageRect edDropRectFor(int command, PageRect field);
// The default character count of a click-made field: at most 16, and 16
// for a negative count.
int32_t edFieldChars(int32_t defaultCount);
