// Tagged records: a 54-byte head carrying its own tagged list, the form of
// a table's database interface. Offsets (little-endian):
//   +0  int32  total size of the record, head and list
//   +4  int16  kind (0)
//   +6  uint32 presence mask   +10 int16 entry count   +12 int16 list bytes
//   +14 int32  option flags (0x20 drop-down style)
//   +18 zero up to 54, then the entries {int32 tag, int16 n, n bytes}
// The interface keeps the database name (4, without its NUL), the key link
// (1), the packed list of column links (8) and a report table's second key
// (256). A record from a page file is checked (tagRecSound) before any
// entry is looked at; an unsound one answers no entries.
//
// Field links, 46 bytes each: int32 length (46; 0 in a key link the
// interface dialog writes), int16 -1, int16 column (0-based, -1 for a key
// given by field name), char[32] field name, then the field's type
// information from the database definition (int32, int16), passed on as is.
// The column links are a packed list (8-byte head) of such links.
#pragma once
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"
#include "graphics/collinks.h"

struct FormDbTypeInfo;

#pragma pack(push, 1)
struct TagRec {
    int32_t size;          // the whole record
    int16_t kind;
    uint32_t mask;         // the list's head: mask, count, bytes
    int16_t count;
    int16_t bytes;
    int32_t options;       // 0x20 drop-down style
    uint8_t zero[36];
};

// The column links (tag 8): a head, then `count` links of 46 bytes.
struct TbLinkList {
    int32_t length;        // 8 + the links' bytes
    int16_t kind;
    int16_t count;
};

#pragma pack(pop)

// A field link is a column-link record (length 0 in a key link the
// interface dialog writes; column -1 for a key named by field).
using TbFieldLink = ColLinkRec;

static_assert(sizeof(TagRec) == 54, "tagged record head is 54 bytes");
static_assert(offsetof(TagRec, mask) == 6, "record list head at 6");
static_assert(offsetof(TagRec, count) == 10, "record entry count at 10");
static_assert(offsetof(TagRec, bytes) == 12, "record list bytes at 12");
static_assert(offsetof(TagRec, options) == 14, "record options at 14");
static_assert(sizeof(TbLinkList) == 8, "link list head is 8 bytes");
static_assert(sizeof(TbFieldLink) == 46, "field link is 46 bytes");
static_assert(offsetof(TbFieldLink, column) == 6, "link column at 6");
static_assert(offsetof(TbFieldLink, field) == 8, "link name at 8");
static_assert(offsetof(TbFieldLink, typeInfo) == 40, "link type at 40");
static_assert(offsetof(TbFieldLink, typeExtra) == 44, "link type tail at 44");

enum : uint32_t {
    kTagRecHeadSize = 54,
    kTagRecDropDown = 0x20,
    kFieldLinkSize = 46,
    kFieldLinkNameMax = 31,   // characters; the 32nd byte is the NUL
};

// A new empty record (size 54, kind 0, no entries); none without memory.
GmHandle tagRecNew();
// True when the record's size lies within the held bytes, is at least the
// head, and its list is sound (tagListValid) within the size.
bool tagRecSound(const void* rec, uint32_t held);
// Adds, replaces or (length 0) removes the tag's entry; none makes a new
// record first. Answers the record, which may have moved; an unsound record
// or a failed growth leaves it as it was.
GmHandle tagRecSet(GmHandle rec, const void* data, int16_t length, uint32_t tag);
// The data of the tag's entry inside a record of `held` readable bytes and
// its length; none when the mask lacks the tag, the entry is missing or
// the record is unsound.
const unsigned char* tagRecGet(const void* rec, uint32_t held, uint32_t tag, int16_t* length);
// The same on a handle: when found the record stays locked once for the
// caller to unlock; none (and unlocked) otherwise.
const unsigned char* tagRecGetLocked(GmHandle rec, uint32_t tag, int16_t* length);
// A new block (the caller frees it) with a copy of the entry's data.
GmHandle tagRecGetDup(GmHandle rec, uint32_t tag);
// Bit 0x20 of the option flags.
bool tagRecGetFlag(GmHandle rec);
void tagRecSetFlag(GmHandle rec, bool on);

// Appends a 46-byte link {46, first, column, name cut to 31, type} to a
// packed list (none starts one). Answers the list; none on failure, the
// caller's list then kept as it was.
GmHandle fieldLinkAppend(GmHandle list, const char* name, int16_t first, int16_t column,
                         const FormDbTypeInfo* type);
// The index of the first link whose name equals the name ignoring case,
// with a copy of it; -1 when none, for an empty name, or when the list is
// unsound or holds an item shorter than a link.
int fieldLinkFind(GmHandle list, const char* name, TbFieldLink* out);
