// Bounds-checked access to an object's type data (the bytes after header
// and name). Every read or write of a field at a fixed offset goes through
// here, so a record whose length is too short for its type answers "not
// there" instead of reaching past its bytes.
#pragma once
#include <cstdint>
#include <cstring>
#include "model/obj.h"
#include "foundation/geo.h"

// The type data at offset off when n bytes from there lie within the
// record's length; null otherwise.
inline unsigned char* obDataAt(ObjRec* r, int32_t off, int32_t n)
{
    if (!r || off < 0 || n < 0) return nullptr;
    int64_t at = static_cast<int64_t>(kObHeaderSize) + r->nameLen + off;
    if (at + n > r->length) return nullptr;
    return reinterpret_cast<unsigned char*>(r) + at;
}

inline const unsigned char* obDataAt(const ObjRec* r, int32_t off, int32_t n)
{
    return obDataAt(const_cast<ObjRec*>(r), off, n);
}

// The int16 / int32 at the offset, or fallback when it is not there.
inline int16_t obDataI16(const ObjRec* r, int32_t off, int16_t fallback = 0)
{
    const unsigned char* p = obDataAt(r, off, 2);
    if (!p) return fallback;
    int16_t v;
    memcpy(&v, p, 2);
    return v;
}

inline int32_t obDataI32(const ObjRec* r, int32_t off, int32_t fallback = 0)
{
    const unsigned char* p = obDataAt(r, off, 4);
    if (!p) return fallback;
    int32_t v;
    memcpy(&v, p, 4);
    return v;
}

inline bool obDataSetI16(ObjRec* r, int32_t off, int16_t v)
{
    unsigned char* p = obDataAt(r, off, 2);
    if (p) memcpy(p, &v, 2);
    return p != nullptr;
}

inline bool obDataSetI32(ObjRec* r, int32_t off, int32_t v)
{
    unsigned char* p = obDataAt(r, off, 4);
    if (p) memcpy(p, &v, 4);
    return p != nullptr;
}

// The point list of a point-list type: int16 count at the start of the
// type data, then count points {int32 x, int32 y} relative to the centre.
// Null (count 0) when the count is negative or the points do not fit.
inline PagePoint* obPointList(ObjRec* r, int16_t* count)
{
    *count = 0;
    int16_t n = obDataI16(r, 0, -1);
    if (n < 0) return nullptr;
    unsigned char* p = obDataAt(r, 2, 8 * static_cast<int32_t>(n));
    if (!p) return nullptr;
    *count = n;
    return reinterpret_cast<PagePoint*>(p);
}
