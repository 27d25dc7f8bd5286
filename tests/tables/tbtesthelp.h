// Small helpers several of the table tests share.
#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include "foundation/gm.h"
#include "model/obj.h"
#include "tables/tbhooks.h"
#include "tables/tbindex.h"
#include "tests/support/damage.h"

// Internal to each source that includes it.
namespace {

using Strings = std::vector<std::string>;

// A face check that takes every face name.
inline bool anyFace(const char*) { return true; }

// Restores the hooks the test found.
struct HookScope {
    TbViewHooks saved = tbGetViewHooks();
    ~HookScope() { tbSetViewHooks(&saved); }
};

// Fields of 16 and 32 bits at p.
inline void store16(uint8_t* p, int v) { int16_t w = static_cast<int16_t>(v); memcpy(p, &w, 2); }
inline void store32(uint8_t* p, int32_t v) { memcpy(p, &v, 4); }
inline int16_t load16(const uint8_t* p) { int16_t v; memcpy(&v, p, 2); return v; }
inline int32_t load32(const uint8_t* p) { int32_t v; memcpy(&v, p, 4); return v; }

inline int32_t recLength(GmHandle t)
{
    GmLock<ObjRec> r(t);
    return r->length;
}

// The whole record of an object, as bytes.
inline std::vector<unsigned char> bytesOf(GmHandle h)
{
    GmLock<ObjRec> r(h);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(r.get());
    return std::vector<unsigned char>(p, p + r->length);
}
inline Bytes recordBytes(GmHandle h)
{
    GmLock<ObjRec> r(h);
    const uint8_t* p = reinterpret_cast<const uint8_t*>(r.get());
    return Bytes(p, p + r->length);
}

inline GmHandle makeFormat(int32_t base, int32_t increment, int16_t width, bool zeros, const char* prefix,
                           const char* suffix)
{
    GmHandle f = idxNew();
    IndexFmt h = {};
    h.base = h.current = base;
    h.increment = increment;
    h.width = width;
    h.flags = zeros ? kIdxPadZero : 0;
    EXPECT_TRUE(idxPut(f, h, prefix, suffix));
    return f;
}

}  // namespace
