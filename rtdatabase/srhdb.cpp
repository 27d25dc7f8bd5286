// The searched database: checked opening and the windowed record reads.
#include "rtdatabase/srhdb.h"
#include <cstring>
#include "formlogic/fdb.h"
#include "foundation/flfile.h"

namespace {
// Records are read a piece of this size at a time, so that a walk in slot
// order over records stored one after another costs one read per piece
// instead of a seek and two reads per record.
const uint32_t kReadPiece = 1u << 20;
}  // namespace

SrhDb::~SrhDb()
{
    if (hdr_ && hdrBytes_) gmUnlock(hdr_);
    gmFree(hdr_);
    gmFree(formId_);
    if (file_ != INVALID_HANDLE_VALUE) flClose(file_);
}

SrhDb::Status SrhDb::open(const char* path)
{
    int32_t left = 0;
    file_ = fdbOpen(path, &size_, &formId_, &left, nullptr);
    if (file_ == INVALID_HANDLE_VALUE) return kNoFile;
    hdr_ = olbLoadLibHdr(file_, &left);
    if (!hdr_ || !olbHdrIsSound(hdr_)) return kNoHdr;
    slots_ = olbHdrSlots(hdr_);
    hdrBytes_ = static_cast<const uint8_t*>(gmLock(hdr_));
    if (!hdrBytes_) {
        slots_ = 0;
        return kNoHdr;
    }
    return kOpened;
}

GmHandle SrhDb::takeFormId()
{
    GmHandle id = formId_;
    formId_ = nullptr;
    return id;
}

int16_t SrhDb::findField(const char* name, int16_t* dataType) const
{
    FormDbTypeInfo type = {0, 0};
    const int16_t n = formId_ && name && *name ? fdbFindField(formId_, name, &type, nullptr) : -1;
    if (dataType) *dataType = n < 0 ? 0 : static_cast<int16_t>(type.lead & 0xFFFF);
    return n;
}

const LibEntry* SrhDb::entry(int32_t slot) const
{
    if (!hdrBytes_ || slot < 0 || slot >= slots_) return nullptr;
    return reinterpret_cast<const LibEntry*>(hdrBytes_ + kOlbHeadSize) + slot;
}

bool SrhDb::fill(uint32_t at, uint32_t need)
{
    if (at >= winAt_ && at - winAt_ <= winLen_ && winLen_ - (at - winAt_) >= need) return true;
    uint32_t n = need > kReadPiece ? need : kReadPiece;
    if (n > size_ - at) n = size_ - at;
    if (n < need) return false;
    if (window_.size() < n) window_.resize(n);
    winLen_ = 0;
    if (!flSeek(file_, at)) return false;
    const uint32_t got = flRead(file_, window_.data(), n);
    winAt_ = at;
    winLen_ = got;
    return got >= need;
}

SrhDb::Read SrhDb::record(const LibEntry& e, const uint8_t** image, uint32_t* length)
{
    *image = nullptr;
    *length = 0;
    if (e.offset <= 0 || static_cast<uint32_t>(e.offset) >= size_ || size_ - e.offset < 4) return kSkip;
    const uint32_t at = static_cast<uint32_t>(e.offset);
    if (!fill(at, 4)) return winLen_ == 0 ? kEnd : kSkip;
    int32_t n;
    memcpy(&n, window_.data() + (at - winAt_), 4);
    // A length that cannot hold its own head or reaches past the end of the
    // file is a lie: the record is passed over and nothing beyond it read.
    if (n < 6 || static_cast<uint32_t>(n) > size_ - at) return kSkip;
    if (!fill(at, static_cast<uint32_t>(n))) return kSkip;
    *image = window_.data() + (at - winAt_);
    *length = static_cast<uint32_t>(n);
    return kRead;
}
