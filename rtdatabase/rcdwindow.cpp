// The windowed record reader (see rcdwindow.h).
#include "rtdatabase/rcdwindow.h"
#include <cstring>
#include "foundation/flfile.h"

namespace {
// A piece of this size is read at a time: records stored one after another
// and walked in that order cost one read per piece.
const uint32_t kPiece = 1u << 20;
}  // namespace

RcdWindow::~RcdWindow()
{
    if (file_ != INVALID_HANDLE_VALUE) flClose(file_);
}

bool RcdWindow::open(const char* path)
{
    if (file_ != INVALID_HANDLE_VALUE) flClose(file_);
    file_ = INVALID_HANDLE_VALUE;
    winLen_ = 0;
    if (!path || !path[0]) return false;
    uint32_t size = 0;
    HANDLE h = flOpenReadEx(path, &size, false);
    if (h == INVALID_HANDLE_VALUE || !h) return false;
    if (size > 0x7FFFFFFF) {
        flClose(h);
        return false;
    }
    file_ = h;
    size_ = size;
    return true;
}

bool RcdWindow::fill(uint32_t at, uint32_t need)
{
    if (at >= winAt_ && at - winAt_ <= winLen_ && winLen_ - (at - winAt_) >= need) return true;
    uint32_t n = need > kPiece ? need : kPiece;
    if (n > size_ - at) n = size_ - at;
    if (n < need) return false;
    try {
        if (window_.size() < n) window_.resize(n);
    } catch (...) {
        return false;
    }
    winLen_ = 0;
    if (!flSeek(file_, at)) return false;
    const uint32_t got = flRead(file_, window_.data(), n);
    winAt_ = at;
    winLen_ = got;
    return got >= need;
}

bool RcdWindow::record(const LibEntry& e, const uint8_t** image, uint32_t* length)
{
    *image = nullptr;
    *length = 0;
    if (!ok() || e.offset <= 0 || static_cast<uint32_t>(e.offset) >= size_ || size_ - e.offset < 4) return false;
    const uint32_t at = static_cast<uint32_t>(e.offset);
    if (!fill(at, 4)) return false;
    int32_t n;
    memcpy(&n, window_.data() + (at - winAt_), 4);
    // A length that cannot hold itself or reaches past the end of the file
    // is a lie: the record is passed over and nothing beyond it read.
    if (n < 4 || static_cast<uint32_t>(n) > size_ - at) return false;
    if (!fill(at, static_cast<uint32_t>(n))) return false;
    *image = window_.data() + (at - winAt_);
    *length = static_cast<uint32_t>(n);
    return true;
}
