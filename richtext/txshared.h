// Small helpers the text sources share: byte access into coded text, the
// data part of an object record, and two constants of text drawing.
#pragma once
#include <cstdint>
#include <cstring>
#include "model/obj.h"

// Internal to each source that includes it.
namespace {

// The byte at p[i], unsigned.
inline unsigned char at(const char* p, int32_t i = 0) { return static_cast<unsigned char>(p[i]); }
inline int16_t rd16(const char* p) { int16_t v; memcpy(&v, p, 2); return v; }
inline int32_t rd32(const char* p) { int32_t v; memcpy(&v, p, 4); return v; }

// The type data after the record's header and name, and the bytes of it
// the record says it has.
inline unsigned char* dataOf(ObjRec* r) { return reinterpret_cast<unsigned char*>(r) + kObHeaderSize + r->nameLen; }
inline int64_t dataLen(const ObjRec* r) { return int64_t(r->length) - kObHeaderSize - r->nameLen; }

// The largest extent of a text, in page units.
const int32_t kTextLimit = 28800;
// Tenths of a degree to radians.
const double kTenthToRad = 0.1 * 3.141592653589793 / 180.0;

}  // namespace
