// A copy of the edit table's sizes and cell texts in ordinary memory, taken
// before a size change and put back when the change cannot be completed
// (a text that could not be laid out again), so the table is as it was.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "foundation/geo.h"

class TbSizeSnapshot {
public:
    TbSizeSnapshot();
    // False when a text could not be copied: the change must not start.
    bool ok() const { return ok_; }
    void restore() const;

private:
    std::vector<int32_t> widths_, heights_;
    std::vector<std::string> texts_;   // row-major; "" for none
    PageRect rect_ = {0, 0, 0, 0};
    int32_t defWidth_ = 0, defHeight_ = 0, corner_ = 0;
    bool ok_ = false;
};
