// Index labels of table cells: the label format record (a prefix, a number
// of at least a given width, a suffix) that the Indexing command fills the
// selected cells with, and the label texts made from it. A format lives in
// a movable block only while the command runs; it is never stored.
#pragma once
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"

#pragma pack(push, 1)
struct IndexFmt {
    int32_t size;        // fixed fields + prefixLen + suffixLen
    int32_t current;     // the next label's value
    int32_t base;        // the first label's value
    int32_t increment;   // added after each label; may be 0 or negative
    int16_t width;       // least number of characters of the number, 0..16; 0 none
    int16_t flags;       // kIdxPadZero
    int32_t prefixLen;   // bytes of the prefix with its NUL; 0 none
    int32_t suffixLen;   // bytes of the suffix with its NUL; 0 none
    // The prefix text, then the suffix text, follow.
};
#pragma pack(pop)
static_assert(sizeof(IndexFmt) == 28, "index format's fixed fields are 28 bytes");
static_assert(offsetof(IndexFmt, width) == 16, "width at 16");
static_assert(offsetof(IndexFmt, prefixLen) == 20, "prefix length at 20");

enum { kIdxPadZero = 1 };
// The widest number a label may ask for.
const int16_t kIdxMaxWidth = 16;

// A new format (the caller frees it): the fixed fields, every one 0 but the
// size; none when memory failed.
GmHandle idxNew();
// True when the block holds a format whose lengths agree with its size and
// whose texts end within their lengths.
bool idxIsSound(GmHandle format);
// New blocks with the texts (the caller frees them); none without a text or
// for an unsound format.
GmHandle idxPrefix(GmHandle format);
GmHandle idxSuffix(GmHandle format);
int32_t idxGetValue(GmHandle format);
// The current value plus the increment (wrapping at the ends of the 32-bit
// range), stored as the new current value when store is true.
int32_t idxStep(GmHandle format, bool store);
// Characters of the value's label: the number's characters, its minus sign
// counted, or the width when that is larger, plus the texts' characters.
int32_t idxTextLen(GmHandle format, int32_t value);
// Writes the value's label into out, which holds at least
// idxTextLen(format, value) + 1 bytes, and answers its length; 0 (and an
// empty text) for an unsound format.
int32_t cntFormatValue(GmHandle format, int32_t value, char* out);
// A new block of idxTextLen + 1 bytes holding the label (the caller frees
// it); none when memory failed.
GmHandle idxFormatNew(GmHandle format, int32_t value);
// Rebuilds the block with these texts (null or empty: none) and the fixed
// fields from the record given; false when memory failed (the block as it
// was).
bool idxPut(GmHandle format, const IndexFmt& fixed, const char* prefix, const char* suffix);
