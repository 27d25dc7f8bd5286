// Records of a database read through a window: the file is read in large
// sequential pieces and each record answered in place from the piece that
// holds it, so that a walk over many records (a sort, a find, an export)
// costs one read per piece and allocates nothing per record. A record whose
// length word does not fit between its offset and the end of the file is
// passed over; nothing outside the file is read.
#pragma once
#include <windows.h>
#include <cstdint>
#include <vector>
#include "store/olb.h"

class RcdWindow {
public:
    RcdWindow() = default;
    ~RcdWindow();
    RcdWindow(const RcdWindow&) = delete;
    RcdWindow& operator=(const RcdWindow&) = delete;
    // Opens the file for reading (no message); false when it does not open.
    bool open(const char* path);
    bool ok() const { return file_ != INVALID_HANDLE_VALUE; }
    uint32_t fileSize() const { return size_; }
    // The record of an entry with an offset, in place: *length bytes (its
    // length word included), valid until the next call. False for none.
    bool record(const LibEntry& e, const uint8_t** image, uint32_t* length);

private:
    bool fill(uint32_t at, uint32_t need);
    HANDLE file_ = INVALID_HANDLE_VALUE;
    uint32_t size_ = 0;
    std::vector<uint8_t> window_;
    uint32_t winAt_ = 0;
    uint32_t winLen_ = 0;
};
