// The soundness check of report-table data blocks.
#include "model/rptbblock.h"
#include <cstring>

// Values are walked by their own length words. The offset at never passes len, so the unsigned len
// - at cannot wrap. A row holding one empty value is 8 + 6 = 14 bytes: at goes from 8 to 14 and
// meets len.
bool rptbRowIsSound(const uint8_t* p, uint32_t held)
{
    if (!p || held < kRptbRowHead) return false;
    const uint32_t len = rptbU32At(p);
    if (len < kRptbRowHead || len > held) return false;
    const int16_t count = rptbI16At(p + 6);
    if (count < 0) return false;
    uint32_t at = kRptbRowHead;
    for (int16_t i = 0; i < count; ++i) {
        if (len - at < kRptbValueHead) return false;
        const uint32_t vlen = rptbU32At(p + at);
        if (vlen < kRptbValueHead || vlen > len - at) return false;
        at += vlen;
    }
    return at == len;
}

bool rptbBlockIsSound(const uint8_t* p, uint32_t held)
{
    if (!p || held < kRptbHeadSize + kRptbListHead) return false;
    const uint32_t len = rptbU32At(p);
    if (len < kRptbHeadSize + kRptbListHead || len > held) return false;
    if (rptbI16At(p + 4) != kRptbDataKind) return false;
    const int32_t cols = rptbI32At(p + 6);
    const int32_t rows = rptbI32At(p + 10);
    if (cols < 0 || rows < 0) return false;
    const uint32_t list = rptbU32At(p + kRptbHeadSize);
    if (list < kRptbListHead || list > len - kRptbHeadSize) return false;
    const int16_t links = rptbI16At(p + kRptbHeadSize + 6);
    // The sign test must come first, since the cast would turn a negative count into a huge one.
    // The largest count gives 32767 * 46 = 1507282, which does not overflow.
    if (links < 0 || static_cast<uint32_t>(links) * kRptbLinkSize > list - kRptbListHead) return false;
    uint32_t at = kRptbHeadSize + list;
    for (int32_t r = 0; r < rows; ++r) {
        if (len - at < kRptbRowHead) return false;
        if (!rptbRowIsSound(p + at, len - at)) return false;
        // A row that passed is at least 8 bytes long, so at moves on each turn and an exaggerated
        // row count fails once the bytes run out.
        at += rptbU32At(p + at);
    }
    return at == len;
}
