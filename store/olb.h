// The library container: one file format for every store of named records
// (object libraries, favourites, page templates, record databases, label
// configurations, shopping carts). All integers little-endian.
//
//   offset        size              part
//   0             40                FileHeader (model/qzfhdr.h), version "2.0"
//   40            L                 identification block: u32 L (itself
//                                   included), then L - 4 bytes; empty = {4}
//   40 + L        68 + 48 x slots   LibHdr head, then one LibEntry per slot
//   (anywhere after)                records: u32 length (itself included),
//                                   then the data, at the offset an entry names
//
// The older "1.0" layout has no identification block (the LibHdr follows the
// file header) and may keep its two counts in the 16-bit fields at 44/46.
// It is read, never written: the first store rewrites it as "2.0".
//
// An entry is valid when its name is not empty, its deleted flag is 0 and
// its offset is > 0. Every walker skips the others. A directory is sound
// when size = 68 + 48 x slots, 0 <= used <= slots and its block holds all of
// that; every reader refuses, and every walker treats as empty, one that is not.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"

#pragma pack(push, 1)
// The 68-byte head of the directory; the entries follow it in the block.
struct LibHdr {
    uint32_t size;           // 68 + 48 x slots
    int16_t code;            // 332
    uint8_t reserved1[22];   // kept as copied
    int32_t slots;
    int32_t used;
    int32_t created;         // seconds since 1970 UTC
    int32_t updated;         // last store; deleting leaves it
    int16_t oldSlots;        // counts of a "1.0" head
    int16_t oldUsed;
    int32_t nameCounter;     // last number of a generated name, 1..999999
    int32_t largest;         // largest record length stored
    uint8_t reserved2[2];
    int32_t counter;         // a record database's serial counter
    int32_t increment;       // its step; 0 = no counter
    uint8_t reserved3[2];
};

struct LibEntry {
    char name[32];           // empty = free slot
    int32_t offset;          // file offset of the record's length word; -1 = lost
    uint8_t deleted;
    uint8_t reserved1;
    int32_t stored;          // seconds since 1970 UTC
    uint8_t reserved2[6];
};
#pragma pack(pop)

static_assert(sizeof(LibHdr) == 68, "directory head is 68 bytes");
static_assert(offsetof(LibHdr, code) == 4, "code at 4");
static_assert(offsetof(LibHdr, reserved1) == 6, "reserved at 6");
static_assert(offsetof(LibHdr, slots) == 28, "slot count at 28");
static_assert(offsetof(LibHdr, used) == 32, "used count at 32");
static_assert(offsetof(LibHdr, created) == 36, "created at 36");
static_assert(offsetof(LibHdr, updated) == 40, "updated at 40");
static_assert(offsetof(LibHdr, oldSlots) == 44, "old slot count at 44");
static_assert(offsetof(LibHdr, oldUsed) == 46, "old used count at 46");
static_assert(offsetof(LibHdr, nameCounter) == 48, "name counter at 48");
static_assert(offsetof(LibHdr, largest) == 52, "largest record at 52");
static_assert(offsetof(LibHdr, reserved2) == 56, "reserved at 56");
static_assert(offsetof(LibHdr, counter) == 58, "current counter at 58");
static_assert(offsetof(LibHdr, increment) == 62, "increment at 62");
static_assert(offsetof(LibHdr, reserved3) == 66, "reserved at 66");
static_assert(sizeof(LibEntry) == 48, "directory entry is 48 bytes");
static_assert(offsetof(LibEntry, offset) == 32, "entry offset at 32");
static_assert(offsetof(LibEntry, deleted) == 36, "deleted flag at 36");
static_assert(offsetof(LibEntry, reserved1) == 37, "reserved at 37");
static_assert(offsetof(LibEntry, stored) == 38, "stored time at 38");
static_assert(offsetof(LibEntry, reserved2) == 42, "reserved at 42");

enum {
    kOlbHdrCode = 332,
    kOlbLibCode = 330,
    kOlbKind = 32,
    kOlbHeadSize = 68,
    kOlbEntrySize = 48,
    kOlbNameMax = 31,
    kOlbSpareSlots = 64,      // spare slots after a full rewrite
    kOlbDeletedLimit = 32,    // from this many deleted entries on, every store rewrites
    kOlbNameCounterMax = 999999,
};

// Spare slots a rewritten directory gets after its used ones: 64, or half
// the used count once that is more, so that a growing library is rewritten
// ever more rarely and a store costs the same at any size.
int32_t olbSpareSlots(int32_t used);
// Deleted entries from which a store rewrites (compacts) the library: 32,
// or an eighth of the slots once that is more.
int32_t olbDeletedLimit(int32_t slots);

// Codes of the file checks, kept for olbGetLastErr.
enum { kOlbOk = 0, kOlbErrOpen = -100, kOlbErrRead = -101, kOlbErrId = -102, kOlbErrNoLib = -103 };

extern const char kOlbVersion[];      // "2.0"
extern const char kOlbOldVersion[];   // "1.0"

// Compares the descriptor's identification block with one read from a file;
// nonzero = they match.
typedef int (*OlbCompareFn)(GmHandle own, GmHandle fromFile);

// The descriptor, a movable block: the fixed fields, then the path.
struct OlbLibRec {
    uint32_t size;
    int16_t code;            // 330
    int16_t kind;            // 32
    GmHandle idBlock;        // owned; never null after creation
    OlbCompareFn compare;    // null = byte comparison
    uint8_t noCheck;         // 1: identification blocks are not compared
    void* index;             // the store's name index of the file (olbindex.h);
                             // owned, never copied with the descriptor
    char type[12];
    char version[8];
    char filter[64];         // pairs of texts ended by an empty one
    char ext[4];
    char path[1];
};
enum { kOlbLibFixed = offsetof(OlbLibRec, path) };

// ---- Clock ----------------------------------------------------------------
// "Now" of every time the store writes; a test installs a fixed clock.
typedef int32_t (*OlbClockFn)();
OlbClockFn olbSetClock(OlbClockFn fn);   // null restores the system clock
int32_t olbNow();

// ---- Descriptor -----------------------------------------------------------
// Each of olbNewLib / olbDupLib answers a new descriptor the caller frees
// with olbFreeLib.
GmHandle olbNewLib(HWND owner, int16_t kind, GmHandle idBlock, const char* type, const char* filter,
                   const char* ext, const char* path);
void olbFreeLib(GmHandle lib);
GmHandle olbDupLib(GmHandle lib);
GmHandle olbNewEmptyId();   // new block {4}
GmHandle olbGetIdBlock(GmHandle lib);
void olbSetIdBlock(GmHandle lib, GmHandle block);
void olbFreeIdBlock(GmHandle lib);
OlbCompareFn olbGetCompare(GmHandle lib);
void olbSetCompare(GmHandle lib, OlbCompareFn fn);
void olbSetIdCheck(GmHandle lib, bool on);
void olbNoIdCheck(GmHandle lib);
bool olbIdCheckOn(GmHandle lib);
void olbGetTypeVersion(GmHandle lib, char* type, char* version);   // 12 and 8 bytes
int olbCopyPath(GmHandle lib, char* out);     // out holds 260 bytes
int olbGetLibPath(GmHandle lib, char* out);
// Leaves the descriptor locked; the caller unlocks it (gmUnlock) when done.
const char* olbLockPath(GmHandle lib);
GmHandle olbDupPath(GmHandle lib);            // new text block, or none for no path
GmHandle olbSetPath(GmHandle lib, const char* path);
int olbSplitLibPath(GmHandle lib, char* folder, char* name);   // 260 bytes each
bool olbFileExists(GmHandle lib);
HANDLE olbOpenFile(GmHandle lib, int32_t* size);
int32_t olbLibHdrPos(GmHandle lib);

// ---- Checks -----------------------------------------------------------------
bool olbCheckId(GmHandle lib, GmHandle fromFile);
int olbCheckFile(GmHandle lib);
int olbGetLastErr();
bool olbCheckType(HWND owner, GmHandle lib, const char* path);
bool olbAttachFile(HWND owner, GmHandle* lib, const char* path);
bool olbLoadIdBlock(HWND owner, GmHandle lib);
bool olbIsLibFile(const char* path);
bool olbIsOldVersion(HWND owner, GmHandle lib);

// ---- Directory readers (each new block belongs to the caller) -------------
GmHandle olbLoadLibHdr(HANDLE file, int32_t* left);
bool olbLoadHead(HANDLE file, int32_t* left, LibHdr* head);
GmHandle olbReadLibHdr(HWND owner, GmHandle lib);
GmHandle olbReadLibHdrId(HWND owner, GmHandle lib, GmHandle* idBlock);
GmHandle olbReadLibHdrAdopt(HWND owner, GmHandle lib);
GmHandle olbReadHdrFile(HWND owner, const char* path, int* code);
bool olbReadLibHead(HWND owner, GmHandle lib, LibHdr* head);
bool olbReadHeadByPath(HWND owner, const char* path, LibHdr* head);
int32_t olbGetObjCount(HWND owner, GmHandle lib);
int32_t olbGetObjCountByPath(HWND owner, const char* path);
int32_t olbGetUsedCount(GmHandle lib);
int32_t olbGetCounter(HWND owner, GmHandle lib);
bool olbVerify(HWND owner, GmHandle lib);

// Soundness of a directory block (size rule); walkers see no slots otherwise.
bool olbHdrIsSound(GmHandle hdr);
int32_t olbHdrSlots(GmHandle hdr);   // slot count of a sound block, else 0

// ---- Entries and records ------------------------------------------------------
bool olbEntryIsValid(const LibEntry* e);
int32_t olbFindEntry(GmHandle hdr, const char* name);
int32_t olbFindOrdinal(GmHandle hdr, const char* name);
int32_t olbGetOrdinalByName(HWND owner, GmHandle lib, const char* name);
int32_t olbNthValid(const LibEntry* entries, int32_t slots, int32_t n);
int32_t olbNextValid(const LibEntry* entries, int32_t slots, int32_t slot);
int32_t olbCountValid(const LibEntry* entries, int32_t slots);
bool olbGetEntryName(GmHandle hdr, int32_t slot, char* out);   // out holds 32 bytes
GmHandle olbReadRecordAt(HANDLE file, int32_t fileSize, const LibEntry* e, bool report, int16_t* status);
GmHandle olbReadEntry(HANDLE file, int32_t fileSize, const LibEntry* e);
GmHandle olbReadEntryObj(HWND owner, GmHandle lib, const LibEntry* e);
GmHandle olbReadObjNamed(HWND owner, GmHandle lib, const char* name);
GmHandle olbReadObjAt(HWND owner, GmHandle lib, int32_t slot, char* name);
GmHandle olbReadNthObj(HWND owner, GmHandle lib, int32_t n, char* name);
GmHandle olbReadObjByName(HWND owner, const char* path, const char* type, const char* name);

// ---- Writing ------------------------------------------------------------------
int olbCreateFile(HWND owner, GmHandle lib, const char* path);
int olbAppendObj(HWND owner, GmHandle lib, GmHandle record, const char* name);
int olbSaveFile(HWND owner, GmHandle lib, GmHandle record, const char* name, bool reset);
int olbAppendInPlace(HWND owner, GmHandle lib, const char* path, GmHandle hdr, int32_t slot,
                     GmHandle record, const char* name);
int32_t olbFindFreeSlot(GmHandle hdr);   // -1 for none
int32_t olbClearName(GmHandle hdr, const char* name);
GmHandle olbBuildLibHdr(GmHandle old, const char* newName);   // new block
bool olbWriteLibHead(HWND owner, GmHandle lib, const LibHdr* head);
bool olbWriteLibHdr(HWND owner, GmHandle lib, GmHandle hdr);
int olbDeleteObj(HWND owner, GmHandle lib, const char* name);
bool olbMarkDeleted(GmHandle hdr, int32_t slot);
bool olbUnmarkDeleted(GmHandle hdr, int32_t slot);
bool olbMarkDeletedList(GmHandle hdr, const int32_t* slots, int32_t n);
int32_t olbCountDeleted(GmHandle hdr);
int32_t olbCountDeletedNamed(GmHandle hdr);
int olbMoveEntry(GmHandle hdr, int32_t from, int32_t to);
bool olbSetCounter(HWND owner, GmHandle lib, int32_t value, int32_t increment);
bool olbAdvanceCounter(HWND owner, GmHandle lib);
bool olbNextName(GmHandle hdr, char* out);   // out holds 32 bytes
// The name as stored: blanks, CR and LF trimmed at both ends, cut to 31.
void olbCleanName(const char* name, char* out);   // out holds 32 bytes
int olbCopyFile(HWND owner, GmHandle lib, const char* target, GmHandle selection);
int olbAppendFromFile(HWND owner, GmHandle lib, GmHandle hdr, const char* blockFile, int32_t n,
                      bool names);
int olbReplaceIdBlock(HWND owner, GmHandle lib, GmHandle idBlock);

// ---- Cursor ---------------------------------------------------------------------
// A cursor keeps the file open for reading and works on the directory read
// when it was opened. Records answered belong to the caller.
GmHandle olbOpenCursor(HWND owner, GmHandle lib);
void olbCloseCursor(HWND owner, GmHandle* cursor);
GmHandle olbCursorGetLib(GmHandle cursor);
GmHandle olbCursorFirst(GmHandle cursor, char* name, int* status);
GmHandle olbCursorNext(GmHandle cursor, char* name, int* status);
bool olbCursorAtEnd(int status);
GmHandle olbCursorAt(GmHandle cursor, int32_t slot, char* name, int* status);
GmHandle olbCursorNth(GmHandle cursor, int32_t n, char* name, int* status);
// The same without a box when the record cannot be read (a control that
// reads on every timer tick).
GmHandle olbCursorNthQuiet(GmHandle cursor, int32_t n, char* name, int* status);
GmHandle olbCursorByName(GmHandle cursor, const char* name, int* status);
int32_t olbCursorUsedCount(GmHandle cursor);
int32_t olbCursorSlot(GmHandle cursor);   // the current slot

// ---- Lists and searches (slot lists: int32 arrays the caller frees) -----------
GmHandle olbGetNameList(HWND owner, GmHandle lib, char delimiter);
void olbFillListBox(HWND box, GmHandle hdr, const int32_t* slots, int32_t n);
void olbFillListBoxAll(HWND box, GmHandle hdr);
void olbFillListBoxByTime(HWND box, GmHandle hdr, bool oldestFirst);
int olbFillListBoxFrom(HWND box, GmHandle hdr, const int32_t* slots, int32_t n);
int olbFillListBoxLib(HWND box, GmHandle lib);
int olbFillListBoxPath(HWND box, const char* path, const int32_t* slots, int32_t n);
GmHandle olbReadSelected(HWND box, GmHandle lib);
GmHandle olbSlotsFromNames(HWND owner, GmHandle lib, const char* names, char delimiter, int32_t* count);
GmHandle olbSearchNames(GmHandle hdr, const char* text, bool matchCase, int32_t* count);
GmHandle olbSearchByDate(GmHandle lib, int year, int month, int day, bool onOrAfter, int32_t* count);
// Sorts slots by the entries' stored time.
void olbSortSlotsByTime(GmHandle hdr, int32_t* slots, int32_t n, bool oldestFirst);

// ---- Guards ---------------------------------------------------------------------
// Closes a file handle on every path out.
class OlbFile {
public:
    explicit OlbFile(HANDLE h = INVALID_HANDLE_VALUE) : h_(h) {}
    ~OlbFile();
    OlbFile(const OlbFile&) = delete;
    OlbFile& operator=(const OlbFile&) = delete;
    HANDLE get() const { return h_; }
    bool ok() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
    void reset(HANDLE h = INVALID_HANDLE_VALUE);
    HANDLE release() { HANDLE h = h_; h_ = INVALID_HANDLE_VALUE; return h; }
private:
    HANDLE h_;
};
// Frees a block on every path out unless released.
class OlbBlock {
public:
    explicit OlbBlock(GmHandle h = nullptr) : h_(h) {}
    ~OlbBlock() { gmFree(h_); }
    OlbBlock(const OlbBlock&) = delete;
    OlbBlock& operator=(const OlbBlock&) = delete;
    GmHandle get() const { return h_; }
    void reset(GmHandle h = nullptr) { if (h != h_) gmFree(h_); h_ = h; }
    GmHandle release() { GmHandle h = h_; h_ = nullptr; return h; }
private:
    GmHandle h_;
};
// True for the object-library extension "olb" (also ".olb" or "*.olb", any
// case).
bool olbIsLibExt(const char* ext);
// Lets the imaging layer paint library entries ("path\nentry" references):
// installs the library reader into graphics (imgSetLibHooks). Called once at
// start by the programs.
void olbInstallImgLibHooks();
