// Arrangements of the members of a group or chain: stacks, rows, columns,
// grids and a circle, the members' bounds and the snapshot of their centres
// that an arrangement's undo puts back. All positions are page units. Each
// member moves with its children and attached object but without its
// following siblings; every arrangement refits the group afterwards.
#pragma once
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

int32_t grpCountMembers(GmHandle group);
// The group's rectangle becomes the union of its members' visible extents.
void grpFitRect(GmHandle group);
// The union of the members' rectangles (not extents); false, rect empty,
// without members.
bool grpMembersBounds(GmHandle group, PageRect* rect);
// A new block of the members' centres in member order (8 bytes each); none
// without members or memory. The caller owns it.
GmHandle grpMemberCentres(GmHandle group);
// Moves member i's centre to the i-th point of the block (as many as both
// have); true when any member moved. The group is not refitted.
bool grpMoveToCentres(GmHandle group, GmHandle centres);

// Each answers true when any member moved.
// Members in the order of their tops; each after the first is put the gap
// below (vertical) or right of (horizontal) the member before it.
bool grpStackVertical(GmHandle group, int32_t gap);
bool grpStackHorizontal(GmHandle group, int32_t gap);
// Row: by left edges, member i's top-left at (left + i x step, top) of the
// group's rectangle before the moves. Column: by tops, (left, top + i x step).
bool grpRow(GmHandle group, int32_t step);
bool grpColumn(GmHandle group, int32_t step);
// Members by left edges (ties by top). With perRow above 0 they fill rows of
// perRow, else with perColumn above 0 columns of perColumn; otherwise
// nothing moves.
bool grpGrid(GmHandle group, int32_t perRow, int32_t perColumn, int32_t stepX, int32_t stepY);
// Members by tops round the centre (the group's own when none): member i at
// the angle startAngle / 10 + 360 / n x i degrees, counter-clockwise on the
// screen from the right, each offset cut towards zero. A radius of 0 does
// nothing.
bool grpCircle(GmHandle group, const PagePoint* centre, int32_t radius, int32_t startAngle);
