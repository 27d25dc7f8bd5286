// The write-back of node editing: the node array into the object's point
// list, with the kind changes it brings, as one undo step per commit.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

// Writes count page points into the point-list object. When the count is
// the stored one and every point (relative to the centre) equals the stored
// point, nothing is written and *changed is false. Otherwise the record
// grows as needed (the line ends or fill record move behind the new list),
// centre and size become the points' bounding box, the points are stored
// relative to the new centre; a changed count makes 2 points a Line and a
// longer H-, V- or plain line a Polyline. A record that cannot grow or
// whose data is damaged keeps its old points. Answers the object.
GmHandle epWriteNodes(GmHandle obj, const PagePoint* pts, int16_t count, bool* changed);
// Drops every point equal to the one before it; answers the new count.
int16_t epDropDuplicates(PagePoint* pts, int16_t count);
// Whether 4 points form an axis-parallel rectangle (either winding).
bool epIsAxisRect(const PagePoint* p, int16_t count);
// The final rules of a node edit's end on the object: 2 nodes a Line with
// no fill, more than 2 of a line kind a Polyline, an axis-parallel 4-node
// Polygon a Rectangle (a Square when its sides are equal). A record
// smaller than its computed size shows "Error in object data" and stays
// unchanged; answers false then.
bool epFinalKind(HWND ws, GmHandle obj);
// Whether the node array differs from the object's stored points.
bool epNodesDiffer(GmHandle obj);
// The commit: undo step kind 1, duplicates dropped (line kinds), the write-
// back, the final rules when final is set, the curve's rectangle, the
// record size; the form marked modified when something changed and the
// change hook called (1). Answers the object afterwards.
GmHandle epCommit(HWND ws, GmHandle obj, bool final);
