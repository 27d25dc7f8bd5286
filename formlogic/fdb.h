// The form database definition (FormID): the identification block of every
// record database and the second block of a record exchange file. It copies
// the head of the form's header record and lists, page by page, the input
// boxes with their data type, number format and name. All integers are
// little-endian.
//
// FormID:
//   +0   uint32  total size in bytes; below 70 the definition is absent
//   +4   66      head: the first 66 bytes of the form header packet (packet
//                size, record type 1002 at +8, form name at +14, page count
//                at +40)
//   +40  int16   (in the head) number of field blocks = number of pages
//   +70  ...     the field blocks, each right after the previous one
// Field block:
//   +0   int32   block length (the next block starts there); at least 40
//   +4   int16   block kind 307
//   +6   32      zero
//   +38  int16   number of entries
//   +40  ...     the entries, each right after the previous one
// Field entry (one per input box, in the page's order):
//   +0   int16   data type (200: a report table)
//   +2   int32   number display format code
//   +6   n + 1   name, NUL-terminated; a single NUL for a box without one
// The six bytes before the name are the entry's type information, handed on
// as their first four and last two bytes.
//
// Entries are numbered from 0 across all blocks (the running index). Every
// accessor checks the whole definition first: a block shorter than 40 bytes
// or reaching past the total, an entry or name reaching past its block, or
// more than 32768 entries make it damaged, and a damaged definition is
// treated like an absent one (no fields; nothing read outside it).
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"

#pragma pack(push, 1)
struct FormDbHead {
    uint32_t total;
    int32_t packetSize;
    int16_t recordType;
    uint8_t reserved1[4];
    char formName[14];
    uint8_t reserved2[12];
    int16_t blockCount;
    uint8_t reserved3[28];
};
struct FormDbBlockHead {
    int32_t length;
    int16_t kind;
    uint8_t zero[32];
    int16_t count;
};
struct FormDbEntryHead {
    int16_t dataType;
    int32_t format;
};
// A field's type information: the first four and the last two of the six
// bytes before its name.
struct FormDbTypeInfo {
    uint32_t lead;
    uint16_t tail;
};
struct FormDbFieldInfo {
    char name[32];
    int16_t index;     // running index
    int16_t block;     // block (page) index
    int16_t inBlock;   // index within the block
    uint32_t typeLead;
    uint16_t typeTail;
};
struct FormDbShortField {
    char name[32];
    int16_t index;
    uint32_t typeLead;
    uint16_t typeTail;
};
#pragma pack(pop)
static_assert(sizeof(FormDbHead) == 70, "FormID head is 70 bytes");
static_assert(offsetof(FormDbHead, packetSize) == 4, "packet size at 4");
static_assert(offsetof(FormDbHead, recordType) == 8, "record type at 8");
static_assert(offsetof(FormDbHead, formName) == 14, "form name at 14");
static_assert(offsetof(FormDbHead, blockCount) == 40, "block count at 40");
static_assert(sizeof(FormDbBlockHead) == 40, "field block head is 40 bytes");
static_assert(offsetof(FormDbBlockHead, kind) == 4, "block kind at 4");
static_assert(offsetof(FormDbBlockHead, count) == 38, "entry count at 38");
static_assert(sizeof(FormDbEntryHead) == 6, "entry head is 6 bytes");
static_assert(offsetof(FormDbEntryHead, format) == 2, "format code at 2");
static_assert(sizeof(FormDbFieldInfo) == 44, "field info is 44 bytes");
static_assert(sizeof(FormDbShortField) == 40, "short field record is 40 bytes");

enum {
    kFdbHeadSize = 70,
    kFdbBlockHeadSize = 40,
    kFdbBlockKind = 307,
    kFdbRecordType = 1002,
    kFdbNameMax = 31,          // characters of a name handed out
    kFdbNameSlot = 40,         // bytes of one slot of fdbNamedFieldArray
    kFdbIndexLimit = 32768,    // running indexes from here on are refused
    kFdbReportTable = 200,
    kFdbTextType = 3,
};

// Error word of the reading of a definition file.
enum {
    kFdbOk = 0,
    kFdbErrOpen = 6050,     // "Error opening file in DBUTL"
    kFdbErrRead = 6051,     // "Error reading file in DBUTL"
    kFdbErrHeader = 6052,   // "Error reading FILEHDR in DBUTL"
    kFdbErrFormId = 6053,   // "Error reading FormID in DBUTL"
};

// Filters of fdbListFields.
enum {
    kFdbAll = 0, kFdbNamed = 1, kFdbTyped = 2, kFdbValues = 3, kFdbText = 4,
};

// Reading. fdbOpen checks the common file header (type "FORMDB", version
// "2.0") and reads the FormID that follows (a new block into *formId),
// answering the file positioned after it with its size, the bytes left and
// the path's stat mode (0 when it does not exist); INVALID_HANDLE_VALUE on
// failure. Every failure sets the error word.
HANDLE fdbOpen(const char* path, uint32_t* fileSize, GmHandle* formId, int32_t* left,
               uint32_t* mode);
int16_t fdbGetError();
// fdbOpen for the database tools: the same checks and error word, with the
// modification time of the path (seconds since 1970, 0 when unknown) in
// place of its stat mode; the file is left positioned at the LibHdr.
HANDLE fdbOpenDb(const char* path, uint32_t* fileSize, GmHandle* formId, int32_t* left, int32_t* modTime);
// The FormID of a database file (a new block), none on failure.
GmHandle fdbRead(const char* path);
// The named fields of a database file as a delimited list (a new block).
GmHandle fdbReadNamedFields(const char* path, char delim);
// The damage check alone: true for a definition whose every block, entry
// and name lies inside it (an absent one, below 70 bytes, is sound).
bool fdbIsSound(const void* bytes, uint32_t size);

// Navigation. fdbLockHead locks the FormID and answers its head, or unlocks
// it and answers none when it is absent or damaged; gmUnlock ends the lock.
const FormDbHead* fdbLockHead(GmHandle formId);
const uint8_t* fdbFirstBlock(const FormDbHead* head);   // none without blocks
int16_t fdbBlockCount(const FormDbHead* head);
int32_t fdbBlocksSize(const FormDbHead* head);
// The entry after a checked entry.
const uint8_t* fdbNextField(const uint8_t* entry);

// Walking every entry of every block in order; fdbIterEnd unlocks.
struct FormDbIter {
    GmHandle formId;
    const uint8_t* base;
    uint32_t end;
    int16_t blocks;
    int16_t block;
    uint32_t blockStart;
    uint32_t blockEnd;
    int16_t inBlock;
    int16_t count;
    uint32_t entry;
    int32_t running;
    bool damaged;
};
const uint8_t* fdbIterStart(FormDbIter* it, GmHandle formId);
const uint8_t* fdbIterNext(FormDbIter* it);
void fdbIterEnd(FormDbIter* it);

// Lists and lookups. Blocks answered are new blocks the caller frees.
GmHandle fdbListFields(GmHandle formId, char delim, int16_t filter, int16_t* count);
GmHandle fdbListNamedFields(GmHandle formId, char delim, int16_t* count);
GmHandle fdbListAllFields(GmHandle formId, char delim, int16_t* count);
// The named fields as slots of kFdbNameSlot bytes (names cut to 31).
GmHandle fdbNamedFieldArray(GmHandle formId, int16_t* count);
int32_t fdbEntryOffset(GmHandle formId, int32_t index);
bool fdbGetEntryAt(GmHandle formId, int32_t index, FormDbTypeInfo* type, int16_t* block,
                   int16_t* inBlock, int32_t* offset);
// name holds 32 bytes.
bool fdbGetFieldAt(GmHandle formId, int32_t index, FormDbTypeInfo* type, char* name);
// 1 found (the first in running order), 0 not found, -1 for an empty name.
int fdbLookupField(GmHandle formId, const char* name, FormDbFieldInfo* out);
int16_t fdbFindField(GmHandle formId, const char* name, FormDbTypeInfo* type, int16_t* block);
bool fdbFieldInfo(GmHandle formId, const char* name, FormDbShortField* out);
// Index within one block (`bytes` of it readable) of the named entry; -1.
int16_t fdbFindInBlock(const uint8_t* block, int32_t bytes, const char* name,
                       FormDbTypeInfo* type);
int16_t fdbBlockFirstIndex(GmHandle formId, int16_t blockIndex);
// The fields named in a text (split at spaces and commas), in text order; an
// array of FormDbFieldInfo. *error is -1 when a name was not found.
GmHandle fdbParseFieldList(GmHandle formId, const char* text, int16_t* count, int16_t* error);
// The found names of a delimited list as FormDbShortField records.
GmHandle fdbMapFieldList(GmHandle formId, const char* list, char delim, int16_t* count);
// Every named entry whose data type is neither 0 nor 200 (FormDbFieldInfo).
GmHandle fdbValueFieldArray(GmHandle formId, int16_t* count);
// Entries plus blocks of the blocks starting at firstBlock (`bytes` of them
// readable): the blocks of a record image. 0 when they are damaged.
int32_t fdbImageBlockCount(const uint8_t* firstBlock, int16_t blockCount, int32_t bytes);

// Replaces the name of an entry (cut to 31 characters), moving what follows
// and adjusting its block's length and the total. *changed is 0, and nothing
// moves, when the name equals the old one ignoring case, the index is out of
// range, the definition is damaged or memory runs out. Answers the FormID.
GmHandle fdbRenameField(GmHandle formId, int32_t index, const char* name, int16_t* changed);

// The "fidSelFld_RcdName" dialog: one text field chosen to name salvaged
// records. True with the name (32 bytes); false on Cancel or when the
// definition has no text field.
bool fdbSelectRecordNameField(HWND owner, GmHandle formId, char* name);
