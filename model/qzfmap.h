// Inside the record converters: how the fixed part of a type's data maps
// between memory and file layout, and the shape of a record whose fixed part
// is followed by bytes that pass unchanged.
#pragma once
#include <cstdint>
#include <cstring>
#include "foundation/gm.h"

inline int16_t qzfGet16(const uint8_t* p) { int16_t v; memcpy(&v, p, 2); return v; }
inline int32_t qzfGet32(const uint8_t* p) { int32_t v; memcpy(&v, p, 4); return v; }
inline void qzfPut16(uint8_t* p, int32_t v) { int16_t w = static_cast<int16_t>(v); memcpy(p, &w, 2); }
inline void qzfPut32(uint8_t* p, int32_t v) { memcpy(p, &v, 4); }

// One field: file offset, memory offset (both from the start of the type
// data or of a block inside it), how it maps, and a value for the kinds
// that need one.
enum QzfMapKind : uint8_t {
    kMap8,          // a byte
    kMap16,
    kMap32,
    kMapBytes,      // n bytes
    kMapFont,       // 50-byte file font, 60-byte LOGFONT
    kMap16From8,    // file int16 holds a memory byte
    kMap8Lo32,      // file byte holds the low byte of a memory int32 (widened back)
    kMap16Lo32S,    // file int16 holds the low half of a memory int32 (sign-extended back)
    kMap16Lo32U,    // the same, widened back
    kMapConst16,    // file int16 is n; nothing in memory
    kMapConst32,
    kMap32Less,     // file int32 is the memory int32 less n
};

struct QzfMapItem {
    int16_t file;
    int16_t mem;
    QzfMapKind kind;
    int32_t n;
};

void qzfMapToFile(const QzfMapItem* items, int count, const uint8_t* mem, uint8_t* file);
void qzfMapFromFile(const QzfMapItem* items, int count, const uint8_t* file, uint8_t* mem);

// A type whose data is a fixed part followed by bytes copied unchanged. need
// answers how many of those bytes the counts in the fixed part ask for (-1
// when a count is negative); the record must hold them.
struct QzfShape {
    int32_t fileFixed;
    int32_t memFixed;
    const QzfMapItem* items;
    int count;
    int64_t (*need)(const uint8_t* data, bool fileLayout);
    // Optional steps after the mapping: fill what the map cannot say.
    void (*afterWrite)(const uint8_t* memData, uint8_t* fileData);
    void (*afterRead)(uint8_t* memRec, uint8_t* memData, const uint8_t* fileData);
};

// The shape of each type with a converter of its own; null for the others.
const QzfShape* qzfShapeOf(int16_t type, bool reading);

// Record-level steps shared by every converter. mem and file point at whole
// records; the head's length, type and name are set by the caller's sizes.
void qzfHeadToFile(const uint8_t* mem, uint8_t* file, int32_t fileLength, int16_t fileType);
void qzfHeadFromFile(const uint8_t* file, uint8_t* mem, int32_t memLength, int16_t memType);
// True when the record in file layout has a sound head and name within its
// length, and that length within the n bytes held.
bool qzfFileHeadOk(const uint8_t* rec, uint32_t n);
