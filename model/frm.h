// Form records: one block per open document with the form's own settings,
// its page count and current page, the handles of its page directory, file
// name and base page, and a tagged list of form resources (author, title,
// password verifier, page numbering, name counters, printer, ...).
//
//   +0   80  FormRec (below)
//   +80      resource entries; length = 80 + resource bytes
#pragma once
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"
#include "model/tag.h"

#pragma pack(push, 1)
struct FormRec {
    int32_t length;         // 80 + resource bytes
    int16_t type;           // 1002
    int16_t zero6;
    int32_t updateTime;     // seconds since 1 January 1970
    int16_t pageCount;
    uint16_t options;       // kFrmOpt...
    uint16_t style;         // kFrmStyle...
    uint16_t viewOptions;   // bit 0 grid as points, 1 snap, 2 rulers, 3 grid as lines, 4 guides shown
    uint8_t view20;         // view settings kept for the workspace
    uint8_t view21;
    int16_t view22;
    int16_t view24;
    uint32_t viewFlags;     // kFrmViewMargins (design program), kFrmViewRuntime
    int16_t curPage;        // -1 when none is open
    uint32_t formFlags;     // kFrmHasBasePage
    int16_t kept36;
    int32_t kept38;
    TagListHead res;
    GmHandle opt1;          // written after the record when present
    GmHandle opt2;
    GmHandle nameIndex;     // named objects of all pages; dropped before every save
    GmHandle opt4;
    int16_t zero66;
    GmHandle pageDir;       // 40-byte page entries, one per page
    GmHandle fileName;      // full path, none for a form never saved
    GmHandle basePage;      // page record drawn under the pages that use it
};
#pragma pack(pop)

enum { kFrmRecSize = 80, kFrmPageEntrySize = 40, kFrmPageEntryPage = 6 };
static_assert(sizeof(FormRec) == kFrmRecSize, "form record is 80 bytes");
static_assert(offsetof(FormRec, type) == 4, "type");
static_assert(offsetof(FormRec, updateTime) == 8, "update time");
static_assert(offsetof(FormRec, pageCount) == 12, "page count");
static_assert(offsetof(FormRec, options) == 14, "options");
static_assert(offsetof(FormRec, style) == 16, "style");
static_assert(offsetof(FormRec, viewOptions) == 18, "view options");
static_assert(offsetof(FormRec, view20) == 20, "view setting 20");
static_assert(offsetof(FormRec, view21) == 21, "view setting 21");
static_assert(offsetof(FormRec, view22) == 22, "view setting 22");
static_assert(offsetof(FormRec, view24) == 24, "view setting 24");
static_assert(offsetof(FormRec, viewFlags) == 26, "view flags");
static_assert(offsetof(FormRec, curPage) == 30, "current page");
static_assert(offsetof(FormRec, formFlags) == 32, "form flags");
static_assert(offsetof(FormRec, kept36) == 36, "kept int16");
static_assert(offsetof(FormRec, kept38) == 38, "kept int32");
static_assert(offsetof(FormRec, res) == 42, "resource mask");
static_assert(offsetof(FormRec, res) + offsetof(TagListHead, count) == 46, "resource count");
static_assert(offsetof(FormRec, res) + offsetof(TagListHead, bytes) == 48, "resource bytes");
static_assert(offsetof(FormRec, opt1) == 50, "optional block 1");
static_assert(offsetof(FormRec, opt2) == 54, "optional block 2");
static_assert(offsetof(FormRec, nameIndex) == 58, "optional block 3");
static_assert(offsetof(FormRec, opt4) == 62, "optional block 4");
static_assert(offsetof(FormRec, zero66) == 66, "int16 66");
static_assert(offsetof(FormRec, pageDir) == 68, "page directory");
static_assert(offsetof(FormRec, fileName) == 72, "file name");
static_assert(offsetof(FormRec, basePage) == 76, "base page");

enum : uint16_t {
    kFrmOptNewCounting = 0x0040,   // clear: old format, buttons count as fields
    kFrmOptCmd = 0x0400,
    kFrmOptSafeSave = 0x1000,
    kFrmOptPrintBackground = 0x2000,
    kFrmOptNotTraced = 0x4000,
    kFrmStyleQuickNote = 0x0004,
    kFrmStyleBit15 = 0x8000,
};
// View options (+18): the design guides are shown.
enum : uint16_t { kFrmViewGuides = 0x10 };
enum : uint32_t { kFrmViewMargins = 0x2, kFrmViewRuntime = 0x4, kFrmHasBasePage = 0x1 };

// Form resources.
enum : uint32_t {
    kFrmResUserKey = 1,
    kFrmResAuthor = 2,
    kFrmResNumbering = 8,
    kFrmResMirror = 64,
    kFrmResFillText = 256,
    kFrmResDataOptions = 512,
    kFrmResPassword = 0x2000,
    kFrmResRecordField = 0x20000,
    kFrmResSpecial = 0x40000,
    kFrmResFormId = 0x2000000,
    kFrmResTitle = 0x4000000,
    kFrmResDescription = 0x10000000,
    kFrmResKeptPrefix = 0x20000000,
    kFrmResCounters = 0x40000000,
    kFrmResPrinter = 0x80000000u,
};

#pragma pack(push, 1)
struct PageNumbering {
    int32_t length;         // 80; a stored record of another size counts as absent
    int16_t location;       // 0 off, 1 top, 2 bottom
    int16_t alignment;      // 1 centre, 2 left, 3 right, 4 inside, 5 outside
    int16_t format;         // low byte: 1 "1, 2, 3", 4 "a, b, c", 5 "A, B, C"
    uint16_t flags;         // bit 0: not on a single-page file
    int16_t start;          // page index i shows i + start
    unsigned char font[60]; // LOGFONT
    unsigned char zero74[6];
};
struct MirrorSpec {
    unsigned char zero0[6];
    int16_t kind;           // 1 or 2 mirror; anything else off
    int16_t refPage;        // p is an alternate page when p - refPage is odd
};
struct SpecialOptions {
    int32_t length;         // 32
    int32_t zero4;
    int32_t flags;          // kFrmSpecial...
    unsigned char zero12[20];
};
#pragma pack(pop)
static_assert(sizeof(PageNumbering) == 80, "page numbering is 80 bytes");
static_assert(offsetof(PageNumbering, location) == 4, "numbering location");
static_assert(offsetof(PageNumbering, alignment) == 6, "numbering alignment");
static_assert(offsetof(PageNumbering, format) == 8, "numbering format");
static_assert(offsetof(PageNumbering, flags) == 10, "numbering flags");
static_assert(offsetof(PageNumbering, start) == 12, "numbering start");
static_assert(offsetof(PageNumbering, font) == 14, "numbering font");
static_assert(offsetof(PageNumbering, zero74) == 74, "numbering tail");
static_assert(sizeof(MirrorSpec) == 10, "mirror kind and reference page");
static_assert(offsetof(MirrorSpec, kind) == 6, "mirror kind");
static_assert(offsetof(MirrorSpec, refPage) == 8, "mirror reference page");
static_assert(sizeof(SpecialOptions) == 32, "special options are 32 bytes");
static_assert(offsetof(SpecialOptions, flags) == 8, "special option flags");
enum : int32_t { kFrmSpecialFlushClipboard = 0x1, kFrmSpecialEncodeObjects = 0x2 };

// Record and fields. Getters of a missing form answer 0 or none; setters
// answer the possibly moved handle.
// A new form with the user's defaults, the name counters and the current
// printer; none when memory runs out. The caller frees it with frmFree.
GmHandle frmNew();
void frmFree(GmHandle form);
int16_t frmGetPageCount(GmHandle form);
uint16_t frmGetOptions(GmHandle form);
void frmSetOptions(GmHandle form, uint16_t options);
bool frmAllowsRecent(GmHandle form);
bool frmIsLegacy(GmHandle form);
void frmSetLegacy(GmHandle form, bool legacy);
bool frmPrintsBackground(GmHandle form);
bool frmSafeSave(GmHandle form);
void frmSetCmdOption(GmHandle form, bool on);
uint16_t frmGetStyle(GmHandle form);
void frmSetStyle(GmHandle form, uint16_t style);
bool frmIsQuickNote(GmHandle form);
void frmSetQuickNote(GmHandle form, bool on);
void frmSetStyleBit15(GmHandle form, bool on);
uint32_t frmGetViewFlags(GmHandle form);
bool frmSetViewFlags(GmHandle form, uint32_t value);   // true when it changed
GmHandle frmGetBasePage(GmHandle form);
void frmSetBasePage(GmHandle form, GmHandle page);    // the old one is not freed
void frmRemoveBasePage(GmHandle form);
bool frmCheckLength(GmHandle form);
GmHandle frmDumpStruct(GmHandle form);                // new 256-byte text block

// Resources. frmGetRes leaves the form locked when it answers a pointer; the
// caller unlocks with gmUnlock. A damaged list finds nothing.
unsigned char* frmGetRes(GmHandle form, uint32_t tag);
int16_t frmGetResLen(GmHandle form, uint32_t tag);   // 0 when absent
// Adds, replaces or (n = 0) removes; none on failure, the form unchanged.
GmHandle frmSetRes(GmHandle form, uint32_t tag, const void* data, int32_t n);
// Texts: a new block, none when absent. Setting none (or "") removes.
GmHandle frmGetAuthor(GmHandle form);
GmHandle frmGetTitle(GmHandle form);
GmHandle frmGetFormId(GmHandle form);
GmHandle frmGetDescription(GmHandle form);
GmHandle frmSetAuthor(GmHandle form, GmHandle text);
GmHandle frmSetTitle(GmHandle form, GmHandle text);
GmHandle frmSetFormId(GmHandle form, GmHandle text);
GmHandle frmSetDescription(GmHandle form, GmHandle text);

// The form password is kept only as a verifier (foundation/pwd.h); a
// password stored reversibly by an older version is turned into one when
// read, so the text itself is handed to nobody.
bool frmHasPassword(GmHandle form);
// True when the text is the form's password, case ignored; true for every
// text when the form has no password.
bool frmCheckPassword(GmHandle form, const char* text);
// A new block with the verifier (for pwAskVerified), none without a password.
GmHandle frmGetPasswordVerifier(GmHandle form);
// Replaces a reversibly stored password (or a verifier with the earlier
// marker) by a verifier with the present marker, in memory; *changed (may be
// null) tells whether the form now differs from its file. None on failure.
GmHandle frmUpgradePassword(GmHandle form, bool* changed = nullptr);
// An empty (or null) text removes the password; none on failure.
GmHandle frmSetPassword(GmHandle form, const char* text);

GmHandle frmGetSpecial(GmHandle form);               // new block, none when absent
GmHandle frmSetSpecial(GmHandle form, GmHandle special);
bool frmFlushesClipboard(GmHandle form);
bool frmEncodesObjects(GmHandle form);
MirrorSpec* frmGetMirror(GmHandle form);              // form left locked, as frmGetRes
int frmIsAlternatePage(GmHandle form, int pageNumber);
bool frmGetPageNumbering(GmHandle form, PageNumbering* out);
GmHandle frmSetPageNumbering(GmHandle form, const PageNumbering* rec);
