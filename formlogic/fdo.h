// The form's data-options record: the data-entry options a form carries in
// its resource 512 (how a changed record is saved, display-only copies, the
// wipe after viewing, the default database) and its form-level scripts.
//
//   +0  u32 total length: 72 + the tag entries' bytes
//   +4  u16 kind 331
//   +6  u32 option word (new record: 0x80000000); its bits 0x04, 0x08,
//       0x10, 0x20, 0x40 are the display flags
//   +10 40 bytes unused
//   +50 i16 preset scale in percent (0 none)
//   +52 i16 alignment of a sized page window in the frame: horizontal
//       0x103 (0 left, 1 centre, 2 right), vertical 0x1C (4 top, 8 centre,
//       16 bottom; none counts as top)
//   +54 u16 flags (new record: 0x8000)
//   +56 4 bytes unused
//   +60 u32 tag mask     +64 u16 tag count     +66 4 bytes unused
//   +70 i16 data-source mode
//   +72 tag entries {u32 tag, u16 n, n bytes}
//
// A stored record is checked before any reader trusts it (length word,
// kind, tag list); a damaged one counts as absent and is left as it is.
#pragma once
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"

enum { kFdoKind = 331, kFdoHeadSize = 72, kFdoResTag = 512 };
enum : uint16_t {
    kFdoNoAskSave = 0x0002,
    kFdoWipeAfterView = 0x0004,
    kFdoHiddenBoxes = 0x0020,
    kFdoAutoSave = 0x0100,
    kFdoNoConfirmName = 0x0200,
    kFdoMissingData = 0x0400,
    kFdoDisplayCopy = 0x0800,
    kFdoNoStatus = 0x4000,
    kFdoUseFormDb = 0x8000,
};
enum : uint32_t {
    kFdoNewOptions = 0x80000000u,
    kFdoOptReportSaved = 0x10,
    kFdoOptDisplayStyle = 0x04 | 0x08 | 0x20 | 0x40,
    kFdoTagDsLink = 4,
    kFdoTagDsFile = 16,
    kFdoTagAfterNewRcd = 0x1000000,
    kFdoTagBeforeSaveRcd = 0x4000000,
};

#pragma pack(push, 1)
struct FormDataOptions {
    int32_t length;
    uint16_t kind;
    uint32_t options;
    uint8_t unused10[40];
    int16_t presetScale;
    int16_t viewAlign;
    uint16_t flags;
    uint8_t unused56[4];
    uint32_t tagMask;
    uint16_t tagCount;
    uint8_t unused66[4];
    int16_t dsMode;
};
#pragma pack(pop)
static_assert(sizeof(FormDataOptions) == 72, "data-options head is 72 bytes");
static_assert(offsetof(FormDataOptions, kind) == 4, "kind");
static_assert(offsetof(FormDataOptions, options) == 6, "option word");
static_assert(offsetof(FormDataOptions, unused10) == 10, "unused 10");
static_assert(offsetof(FormDataOptions, presetScale) == 50, "preset scale");
static_assert(offsetof(FormDataOptions, viewAlign) == 52, "window alignment");
static_assert(offsetof(FormDataOptions, flags) == 54, "flags");
static_assert(offsetof(FormDataOptions, unused56) == 56, "unused 56");
static_assert(offsetof(FormDataOptions, tagMask) == 60, "tag mask");
static_assert(offsetof(FormDataOptions, tagCount) == 64, "tag count");
static_assert(offsetof(FormDataOptions, unused66) == 66, "unused 66");
static_assert(offsetof(FormDataOptions, dsMode) == 70, "data-source mode");

// A new record's head: zeros, length 72, kind 331, the new option word and flags.
void fdoNew(FormDataOptions* rec);
// Whether n bytes hold a sound record (length word n, kind, tag list).
bool fdoValid(const void* bytes, int32_t n);
// The form's record, the form left locked (the caller unlocks the form with
// gmUnlock); null, the form unlocked, when it has none or a damaged one.
FormDataOptions* fdoLock(GmHandle form);
// A copy of the whole record (new block, the caller frees it); none when none.
GmHandle fdoGet(GmHandle form);
// Copies the record's head; false (out zeroed) when none.
bool fdoRead(GmHandle form, FormDataOptions* out);
// Stores a copy of the block as the form's record (none, or a block that is
// not a sound record, removes it); answers the form, none on failure.
GmHandle fdoSet(GmHandle form, GmHandle rec);

bool fdoAskSaveRcd(GmHandle form);          // true without a record
bool fdoWipeAfterView(GmHandle form);
bool fdoHiddenBoxesEnabled(GmHandle form);
bool fdoAutoSave(GmHandle form);
bool fdoSaveOption(GmHandle form);          // true without a record
bool fdoIsDisplayCopy(GmHandle form);
bool fdoShowStatus(GmHandle form);          // true without a record
bool fdoUseFormDb(GmHandle form);           // true without a record
// Whether the option word asks for display style 2.
bool fdoDisplayStyleBits(GmHandle form);

// These create the record when the form has none and the flag is being set.
GmHandle fdoSetMissingData(GmHandle form, bool on);
GmHandle fdoSetDisplayCopy(GmHandle form, bool on);
// Stores the inverse into 0x0200 of an existing record only.
GmHandle fdoSetSaveOption(GmHandle form, bool on);
GmHandle fdoSetOptionWord(GmHandle form, uint32_t value);
uint32_t fdoGetOptionWord(GmHandle form);

// Tags of a record block. fdoGetTag leaves the block locked when it answers
// a pointer (n bytes into *n when given); the caller unlocks the block.
const unsigned char* fdoGetTag(GmHandle rec, uint32_t tag, int16_t* n);
// Replaces the tag's entry (n = 0 removes it) and brings the head up to
// date; answers the block, none on failure with the block unchanged.
GmHandle fdoSetTag(GmHandle rec, uint32_t tag, const void* data, int16_t n);
// A copy of a text tag (new text block, the caller frees it); none when absent.
GmHandle fdoGetText(GmHandle form, uint32_t tag);
// Sets a text tag with its NUL (an empty or null text removes it), creating
// the record when the form has none; answers the form, none on failure.
GmHandle fdoSetText(GmHandle form, const char* text, uint32_t tag);

GmHandle fdoGetAfterNewRcdCmds(GmHandle form);
GmHandle fdoSetAfterNewRcdCmds(GmHandle form, const char* text);
GmHandle fdoGetBeforeSaveRcdCmds(GmHandle form);
GmHandle fdoSetBeforeSaveRcdCmds(GmHandle form, const char* text);
GmHandle fdoGetDsLink(GmHandle form);
GmHandle fdoSetDsLink(GmHandle form, const char* text);
GmHandle fdoGetDsFile(GmHandle form);
int16_t fdoGetDsMode(GmHandle form);
