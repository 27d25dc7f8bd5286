// Merge Lines (270) and Connect Lines (275): the two lines of a chain made
// one. The point arithmetic (which ends meet, in which order the lists run,
// the kind of the result) is here without a window.
#pragma once
#include <windows.h>
#include <cstdint>
#include <vector>
#include "foundation/geo.h"
#include "foundation/gm.h"

enum { kLnCmdMerge = 270, kLnCmdConnect = 275 };

// Which ends of A and B meet: d1 first-first, d2 A first with B last, d3 A
// last with B first, d4 last-last.
enum LnJoinEnds { kLnJoinFirstFirst = 1, kLnJoinFirstLast = 2, kLnJoinLastFirst = 3, kLnJoinLastLast = 4 };

// The chain's first two members are line parts that can be joined (the
// Modify menu's test; editing/edlinepair.h).
bool edIsLinePair(GmHandle obj);

// The kind of a joined line: 18 when either is a Bezier or an arc, else 17
// when either is a Poly-HV, else 14.
int16_t lnJoinKind(int16_t kindA, int16_t kindB);
// The nearest pair of ends; on equal distances the first of d2, d3, d1, d4.
LnJoinEnds lnJoinNearest(const std::vector<PagePoint>& a, const std::vector<PagePoint>& b);
// An open list in Bezier form with straight segments: the first point twice,
// every inner point three times, the last point twice (3n - 2 points).
std::vector<PagePoint> lnCornerBezier(const std::vector<PagePoint>& pts);
// The joined list of two lists already in the result's form. Merging moves
// B so that its chosen end lands on A's and keeps that point once;
// connecting leaves B where it is and joins the ends by a straight segment
// (with two control points on its ends when curve).
std::vector<PagePoint> lnJoinPoints(const std::vector<PagePoint>& a, const std::vector<PagePoint>& b, bool connect,
                                    bool curve);

// The command on a chain: the new line, current and on the page in the
// chain's place (undo kind 1 keeps the chain); the chain unchanged when it
// is no line pair, when the result would pass 32,000 points (said so) or
// when memory runs out.
GmHandle edJoinLines(HWND ws, GmHandle chain, int cmd);
