// Object records in the page files' layout, and what happens to each record
// on its way between a file and memory: the per-type converters, the upgrade
// of old layouts, and the scrambled bodies of password-protected forms.
//
// ObjFileHead, 72 bytes, then the name with its NUL, then the type data:
//   +0   int32     record length in this layout (the packet length)
//   +4   int16     type; bit 0x8000 marks a scrambled body
//   +6   52 bytes  bytes 6 to 57 of the memory header, unchanged
//   +58  7 int16   1 or 0: extra data, prev, next, parent, first child,
//                  next sibling, attached object present
//   +72  the name (nameLen bytes), then the type data in file layout
// Fonts inside type data are FileFont (50 bytes) where memory holds the
// platform's 60-byte LOGFONT.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "model/obj.h"

#pragma pack(push, 1)
struct ObjFileHead {
    int32_t length;
    int16_t type;
    uint8_t layer;
    uint8_t nameLen;
    int32_t cx;
    int32_t cy;
    int32_t width;
    int32_t height;
    int16_t rotation;
    uint16_t lineStyle;
    int16_t lineWidth;
    uint8_t fillKind;
    uint8_t hatch;
    int32_t lineColor;
    int32_t fillColor;
    int32_t backColor;
    int32_t xScale;
    int32_t yScale;
    uint32_t flags;
    int16_t reserved;
    int16_t hasExtra;
    int16_t hasPrev;
    int16_t hasNext;
    int16_t hasParent;
    int16_t hasFirstChild;
    int16_t hasNextSibling;
    int16_t hasAttached;
};

struct FileFont {
    int16_t height;       // the low halves of the LOGFONT's first five int32
    int16_t width;
    int16_t escapement;
    int16_t orientation;
    int16_t weight;
    uint8_t italic;       // then its eight bytes and its face name, unchanged
    uint8_t underline;
    uint8_t strikeOut;
    uint8_t charSet;
    uint8_t outPrecision;
    uint8_t clipPrecision;
    uint8_t quality;
    uint8_t pitchAndFamily;
    char faceName[32];
};
#pragma pack(pop)

static_assert(sizeof(ObjFileHead) == 72, "file head is 72 bytes");
static_assert(offsetof(ObjFileHead, type) == 4, "type at 4");
static_assert(offsetof(ObjFileHead, layer) == 6, "header bytes from 6");
static_assert(offsetof(ObjFileHead, fillKind) == 30, "fill kind at 30");
static_assert(offsetof(ObjFileHead, reserved) == 56, "last header word at 56");
static_assert(offsetof(ObjFileHead, hasExtra) == 58, "presence flags at 58");
static_assert(offsetof(ObjFileHead, hasAttached) == 70, "attached flag at 70");
static_assert(sizeof(FileFont) == 50, "file font is 50 bytes");
static_assert(offsetof(FileFont, italic) == 10, "font bytes at 10");
static_assert(offsetof(FileFont, faceName) == 18, "face name at 18");

enum { kQzfHeadSize = 72, kQzfScrambled = 0x8000 };
// Record types that exist only in files or only in the file layout.
enum { kQzfTypeTextFile = 90, kQzfTypeEmpty = 0, kQzfTypeSkipped = 211 };

void qzfFontToFile(const LOGFONTA* mem, FileFont* file);
void qzfFontFromFile(const FileFont* file, LOGFONTA* mem);

// The record's size in file layout; 0 (after "Unsupported object type") for
// a type that has no file layout.
int32_t qzfObjFileSize(GmHandle obj);
// New block: the record in file layout; the caller writes and frees it. None
// for an unsupported type (reported) or a record whose counts do not fit it.
GmHandle qzfObjToFile(GmHandle obj);
// The same two without a message and without a block of their own: the
// size, 0 for a type with no file layout; and the record written into out,
// which holds the n bytes that size answered (every one of them set, the
// gaps between fields zero). False (nothing said) when the
// type has no file layout or the record's counts do not give n bytes.
int32_t qzfObjFileSizeQuiet(GmHandle obj);
bool qzfObjToFileAt(GmHandle obj, uint8_t* out, int32_t n);
// The size of either of the two above for a record whose block is locked
// already: its bytes and the bytes its block holds (quiet as the second).
int32_t qzfRecFileSize(const uint8_t* rec, uint32_t held, bool quiet);
// New memory record from a record in file layout (n bytes held at rec), or
// none. A record whose name, counts or layout do not fit the bytes is
// reported as "Reading object failed"; an unsupported type as "Unsupported
// object type"; an empty record and type 211 are dropped quietly. Every
// record answered passes obIsWellFormed. The handle
// slots hold 1 where the head says a link follows, until the reader puts the
// records read there.
GmHandle qzfObjFromFile(const void* rec, uint32_t n);
GmHandle obFromFileRecord(GmHandle rec);
// The rich text of a text record in file layout (types 40 and 90), or null
// for other types or when it lies beyond the n bytes.
const char* qzfTextOfFileRecord(const void* rec, uint32_t n);

// The upgrade of old layouts, in place, on a record read from a file: answers
// the block, or none after freeing it when the record is not loaded.
GmHandle qzfUpgradeRec(GmHandle rec);
// The same on the held bytes of a record; false when it is not loaded.
bool qzfUpgradeBytes(uint8_t* rec, uint32_t held);

// Scrambled bodies.
bool qzfIsScrambledType(int16_t type);
void qzfScrambleRec(GmHandle rec);     // file layout, when its type is scrambled
void qzfScrambleBytes(uint8_t* rec, uint32_t held);     // the record's length within held
void qzfUnscrambleRec(GmHandle rec);
void qzfUnscrambleBytes(uint8_t* rec, uint32_t held);   // the record's length within held
// Writes the trees of an object list (record, extra data, next sibling, first
// child, attached object), each record scrambled where its type is. True when
// every record was converted and written whole.
bool qzfWriteObjListScrambled(HANDLE file, GmHandle first);
