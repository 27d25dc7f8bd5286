// Point-list arithmetic of the node commands, without a window: straight
// and fitted Bezier forms, thinning, decimation, the smoothing of an anchor
// and the removal of selected nodes.
#pragma once
#include <cstdint>
#include <vector>
#include "foundation/geo.h"
#include "foundation/gm.h"

// Most points a point list may hold (its count is an int16).
enum : int32_t { kEpMaxPoints = 32000 };

// The Bezier form with straight segments of n points: 3n - 2 points, point i
// at 3i and between points i and i+1 the controls P[i] + g and P[i] + 2g with
// g = (P[i+1] - P[i]) / 3 (each coordinate truncated). A new block the caller
// frees; none for no points, a count past kEpMaxPoints or a failed
// allocation (*count is then left alone).
GmHandle epStraightBezier(const PagePoint* pts, int16_t* count);
// The fitted Bezier form: thinned within tol, decimated to at most 1000
// points, duplicates dropped, then fitted with tol squared as the error
// bound. None when fewer than 2 points remain after thinning, the result
// would pass kEpMaxPoints, or an allocation fails.
GmHandle epFitPoints(const PagePoint* pts, int16_t* count, int32_t tol);
// Runs of points closer than tol to the point before the run are replaced
// by their average; the first and last points stay. In place; the count.
int16_t epThinByAverage(PagePoint* pts, int16_t count, int32_t tol);
// Keeps every step-th point (and the last one when keepLast); in place.
int16_t epDecimate(PagePoint* pts, int16_t count, int16_t step, bool keepLast);
// The anchor a put on the line between its controls c1 and c2 at the ratio
// of its distances to them; unchanged when it lies on either control.
void epSmoothPoint(PagePoint c1, PagePoint* a, PagePoint c2);
// The curve deletion: the selected indexes (ascending) of a Bezier (closed
// when closed) removed anchor by anchor, each with its two controls;
// controls alone are skipped; a removal that would leave fewer than 4
// points is not made. Answers the number of points removed.
int epDeleteCurveNodes(std::vector<PagePoint>& pts, const std::vector<int>& sel, bool closed);
// Every selected node removed (any order); the number removed.
int epDeleteShapeNodes(std::vector<PagePoint>& pts, const std::vector<int>& sel);
// The working box of a size step (751-756) grown or shrunk by (dx, dy);
// false when the change would turn it inside out.
bool epStepBox(int cmd, int32_t dx, int32_t dy, PageRect* box);
// A point scaled from box "from" to box "to" about from's centre (each axis
// only when its widths differ and both are positive).
PagePoint epScaleInBox(PagePoint p, const PageRect& from, const PageRect& to);
// The node moved by an alignment command (420-426) within box b.
PagePoint epAlignPoint(int cmd, PagePoint p, const PageRect& b);
