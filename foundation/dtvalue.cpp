// Date value blocks. They come from record images and page files, so a
// block is used only when its length, type and date all hold.
#include "foundation/dt.h"
#include <cstring>
#include "foundation/valtext.h"

GmHandle dtToValueBlock(const DateRec* d)
{
    if (!d) return nullptr;
    DateValueBlock b = {static_cast<int32_t>(sizeof(DateValueBlock)), kDtValueType, d->day, d->month,
                        d->year};
    return gmFromBytes(&b, sizeof b);
}

bool dtFromValueBytes(const void* p, uint32_t available, DateRec* out)
{
    DateRec zero = {0, 0, 0};
    if (out) *out = zero;
    if (!p || !out || available < sizeof(DateValueBlock)) return false;
    DateValueBlock b;
    memcpy(&b, p, sizeof b);
    if (b.length != static_cast<int32_t>(sizeof b) || b.type != kDtValueType) return false;
    if (!dtIsValid(b.year, b.month, b.day)) return false;
    *out = DateRec{b.day, b.month, b.year};
    return true;
}

bool dtFromValueBlock(GmHandle block, DateRec* out)
{
    if (out) *out = DateRec{0, 0, 0};
    if (!block || !out) return false;
    GmLock<unsigned char> p(block);
    return dtFromValueBytes(p.get(), gmSize(block), out);
}

GmHandle dtValueBlockText(GmHandle block, int16_t style)
{
    DateRec d;
    if (!dtFromValueBlock(block, &d)) return nullptr;
    char text[kDtTextMax];
    int n = dtFormatDate(text, style, d.year, d.month, d.day);
    return valNewText(text, n + 1);
}
