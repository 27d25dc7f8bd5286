// Ruler arithmetic: ticks, marker hits and marker edits.
#include "workspace/rulcalc.h"
#include <algorithm>
#include <cstdlib>

// Turns scale settings into tick lines and applies marker hits and drags to a plain list of
// positions, with no window involved. Marker lists are expected in ascending order, the first and
// last entries being the edges and those between them the stops. A drag is limited by rulClampDrag
// and stored by rulCommitDrag, while a new stop goes through rulDropNewTab; both end in
// rulSortMerge, which restores the order.
int32_t rulFirstUnit(int32_t p, int32_t o)
{
    if (p <= 0) return 0;
    // Floor division: a negative offset starts on the unit before zero.
    int32_t k = o / p;
    if (k * p > o) --k;
    return k;
}

// Positions stay in page pixels, so the caller subtracts the offset. With p = 96 and o = 100 the
// loop starts at unit 1, whose closing line is at 192 and whose light line at 191 carries number
// 2.
void rulTicks(int32_t p, int32_t n, int32_t o, int32_t length, bool vertical, std::vector<RulTick>* out)
{
    out->clear();
    if (p <= 0) return;
    if (n <= 0) n = 4;
    // Finer lines appear only when they are at least 4 pixels apart.
    const bool quarters = n % 4 == 0 && p / 4 > 3;
    const bool subs = p / n > 3;
    const bool half = n % 2 == 0;
    for (int32_t k = rulFirstUnit(p, o); k * p - o < length; ++k) {
        const int32_t base = k * p;
        if (quarters)
            for (int32_t j = 1; j <= 3; ++j) out->push_back({base + j * p / 4, 10, 16, kRulTickQuarter, 0});
        // Multiplying before dividing keeps rounding errors from adding up: p = 50, n = 4, j = 3
        // gives 37, not 3 * 12 = 36.
        if (subs)
            for (int32_t j = 1; j < n; ++j) out->push_back({base + j * p / n, 12, 16, kRulTickSub, 0});
        if (half) out->push_back({base + p / 2, 7, 16, kRulTickHalf, 0});
        out->push_back({(k + 1) * p, 6, 15, kRulTickUnit, 0});
        out->push_back({(k + 1) * p - 1, 6, static_cast<int16_t>(vertical ? 13 : 15), kRulTickLight, k + 1});
    }
}

// Edges are hit only from their inner side and win over a stop lying in the same span.
int rulHitMarker(const std::vector<int32_t>& marks, int32_t x, int32_t edgeWidth, int32_t tabTolerance)
{
    const int n = static_cast<int>(marks.size());
    if (n < 2) return -1;
    if (marks[0] <= x && x <= marks[0] + edgeWidth) return 0;
    if (marks[n - 1] - edgeWidth <= x && x <= marks[n - 1]) return n - 1;
    for (int i = 1; i < n - 1; ++i)
        if (std::abs(x - marks[i]) <= tabTolerance) return i;
    return -1;
}

int32_t rulClampDrag(const std::vector<int32_t>& marks, int index, int32_t pos)
{
    const int n = static_cast<int>(marks.size());
    if (n < 2 || index < 0 || index >= n) return pos;
    if (index == 0) return std::min(pos, marks[n - 1]);
    if (index == n - 1) return std::max(pos, marks[0]);
    return std::max(marks[0], std::min(pos, marks[n - 1]));
}

void rulSortMerge(std::vector<int32_t>* marks)
{
    std::sort(marks->begin(), marks->end());
    marks->erase(std::unique(marks->begin(), marks->end()), marks->end());
}

void rulCommitDrag(std::vector<int32_t>* marks, int index, int32_t pos, int32_t step)
{
    std::vector<int32_t>& m = *marks;
    const int n = static_cast<int>(m.size());
    if (index < 0 || index >= n) return;
    pos = rulClampDrag(m, index, pos);
    if (index == n - 1 && n >= 2 && pos < m[n - 1]) {
        // The end edge pulled in: it takes the place of the first marker it
        // reached and every stop beyond the new edge goes.
        int at = 1;
        while (at < n - 1 && m[at] < pos) ++at;
        // {0, 100, 200, 300} with the end pulled to 150 becomes {0, 100, 150}.
        m[at] = pos;
        m.resize(at + 1);
    } else if (index == n - 1 && n >= 2 && pos > m[n - 1]) {
        const int32_t before = m[n - 2];
        m[n - 1] = pos;
        // An end pushed out fills the gap with regular stops counted from the first marker: {0,
        // 100, 250} dragged to 450 at step 100 gives {0, 100, 200, 300, 400, 450}.
        if (step > 0 && pos - before > step) {
            std::vector<int32_t> add;
            for (int32_t j = 1;; ++j) {
                int32_t t = m[0] + j * step;
                if (t >= pos) break;
                if (t > before) add.push_back(t);
            }
            m.insert(m.end() - 1, add.begin(), add.end());
        }
    } else {
        m[index] = pos;
    }
    rulSortMerge(marks);
}

int32_t rulClampNewTab(const std::vector<int32_t>& marks, int32_t pos, bool passedFirst)
{
    if (marks.empty()) return pos;
    pos = std::min(pos, marks.back());
    if (passedFirst) pos = std::max(pos, marks.front());
    return pos;
}

bool rulDropNewTab(std::vector<int32_t>* marks, int32_t pos, bool moved)
{
    // A tab that never moved would stay at the ruler's start where nobody
    // asked for one: dropped like one let go before the first marker.
    if (!moved || marks->empty() || pos < marks->front()) return false;
    // A position past the end lands on the end marker and merges with it, yet the result is still
    // true.
    marks->push_back(std::min(pos, marks->back()));
    rulSortMerge(marks);
    return true;
}
