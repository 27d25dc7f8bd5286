// The node commands: what the menus, the reshape popup, the palette, the
// keys and the repeat buttons of "General Edit Tools" ask of a node edit —
// inserting and appending nodes, deleting, aligning, stepping, turning and
// smoothing them, and the conversions between the line kinds — and the
// state of the Edit and Attribute menus while nodes are edited.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"
#include "foundation/geo.h"
#include "foundation/mnu.h"

// Prompts of the sub-modes.
enum { kEpPromptInsert = 914, kEpPromptRotate = 915 };

// 0 when the command was taken, 1 when the base procedure is to have it.
int epCommand(HWND ws, int id, LPARAM lp);
// The reshape popup of the edited kind at a packed screen point, owned by
// the main frame (which hands the chosen command to the active page view).
// 1 shown; for another kind "Incorrect object type in popReshapeMenu()" and 0.
int popReshapeMenu(HWND owner, LPARAM screenPos);
// The popup's entries for a kind; 0 (none) for a kind without a table.
int epReshapeTable(int16_t kind, const MenuItemDef** table);
// The Edit menu (by position) and the Attribute menu while the mode word
// is 40 to 42.
void epMenuState(HWND ws, HMENU edit);
void epAttributeMenuState(HWND ws, HMENU attribute);

// Delete (205).
bool epCanDelete();
void epDeleteNodes(HWND ws);
// Insert (206): mode word 41 and its press.
void epBeginInsert(HWND ws);
void epInsertClick(HWND ws, LPARAM lp);
void epInsertCurveClick(HWND ws, LPARAM lp);
void epEndInsert(HWND ws);
// The curve's point nearest a press, sampled segment by segment within t:
// the anchor the hit segment starts at, or -1; *sample the point on it.
int epHitCurveSample(const PagePoint* pts, int n, PagePoint press, int32_t t, PagePoint* sample);
// Append (267): mode word 43, its stroke and its end.
void epBeginAppend(HWND ws);
void epAppendStroke(HWND ws, LPARAM lp);
void epAppendCurveStroke(HWND ws, LPARAM lp);
void epEndAppend(HWND ws);
// Align (420-426), size steps (751-756), move steps (760-767).
void epAlignNodes(HWND ws, int cmd);
void epStepSize(HWND ws, int cmd, LPARAM lp);
void epStepMove(HWND ws, int cmd, LPARAM lp);
// Rotation: mode word 42 (213) and by a typed angle (214).
void epBeginRotate(HWND ws);
void epEndRotate(HWND ws);
int epRotateClick(HWND ws, LPARAM lp);
bool epRotateDrag(HWND ws, LPARAM lp);
bool epRotateByDialog(HWND ws);
void epCenterRotCtl(HWND ws);
// The rotation dial while the mode word is 42 (the paint handler).
void epPaintRotateDial(HWND ws, HDC dc);
// The angle in whole degrees the status shows for tenths (halves away
// from zero).
int epWholeDegrees(int16_t tenths);

// The commands on the edited object; each answers it afterwards.
GmHandle epSmoothNodes(HWND ws, GmHandle obj);
GmHandle epSnapControlsToNode(HWND ws, GmHandle obj);
GmHandle epCloseShape(HWND ws, GmHandle obj);
GmHandle epOpenShape(HWND ws, GmHandle obj);
GmHandle epToBezier(HWND ws, GmHandle obj);
GmHandle epToPolyline(HWND ws, GmHandle obj);
GmHandle epSmoothFit(HWND ws, GmHandle obj);
GmHandle epThin(HWND ws, GmHandle obj);
GmHandle epToggleConnectAll(HWND ws, GmHandle obj);
GmHandle epFlip(HWND ws, GmHandle obj, bool upDown);

// Shared by the command files: the node edit restarted on obj (empty
// selection, the change hook kept) with the procedure of its kind.
void epRestart(HWND ws, GmHandle obj);
