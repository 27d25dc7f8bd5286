// Ruler arithmetic without a window: where the ticks and numbers of a ruler
// fall, which marker a position hits, and what a finished marker drag does
// to the marker list. The ruler windows draw and drag with these.
#pragma once
#include <cstdint>
#include <vector>

// One line of a ruler in the ruler's own axis, before the scroll shift: the
// line runs across the ruler from a to b (exclusive of b, as LineTo draws).
enum RulTickKind { kRulTickSub = 0, kRulTickQuarter = 1, kRulTickHalf = 2, kRulTickUnit = 3, kRulTickLight = 4 };
struct RulTick {
    int32_t pos;
    int16_t a, b;
    int16_t kind;
    int32_t number;   // the unit number written before pos (light ticks only), else 0
};

// The lines of one ruler: p pixels per unit, n subdivisions (0 reads as 4),
// o the scroll offset in pixels, length the ruler's length in pixels. A
// vertical ruler draws its light lines only to 13.
void rulTicks(int32_t p, int32_t n, int32_t o, int32_t length, bool vertical, std::vector<RulTick>* out);
// The first unit whose start is drawn: the last k with k * p <= o.
int32_t rulFirstUnit(int32_t p, int32_t o);

// Marker hit test for page position x; -1 for none (also under 2 markers).
int rulHitMarker(const std::vector<int32_t>& marks, int32_t x, int32_t edgeWidth, int32_t tabTolerance);
// The range a dragged marker may move in.
int32_t rulClampDrag(const std::vector<int32_t>& marks, int index, int32_t pos);
// Stores a finished drag of marker index to pos (step 0: no regular tabs).
void rulCommitDrag(std::vector<int32_t>* marks, int index, int32_t pos, int32_t step);
// Sorts and merges equal neighbours.
void rulSortMerge(std::vector<int32_t>* marks);
// A new tab being dragged: where it may go once it has passed the first marker.
int32_t rulClampNewTab(const std::vector<int32_t>& marks, int32_t pos, bool passedFirst);
// A new tab released at pos: true when it joins the list (it moved, and it
// lies at or after the first marker); the list is then sorted and merged.
bool rulDropNewTab(std::vector<int32_t>* marks, int32_t pos, bool moved);

enum { kRulTabTolerance = 40 };
