// User objects (type 210): a framed placeholder that shows a display message
// and that a click fills with text, an image or a library drawing. Type data
// (offsets from the end of header and name):
//
//   0    int32     data size: 106 + key bytes
//   4    int32     kind: 1 text, 2 image (link), 4 drawing, 8 image (built in)
//   8    int16     options: bit 0 drop the border once filled, bit 1 reusable
//   10   int16     alignment of inserted content (h 0x103, v 0x1C)
//   12   int32     activated (a click fills the object)
//   16   int16     border style word (field frame styles)
//   18   int32     border value (packed corner word)
//   22   int16     size option: 1 original, 8 original/fit, 2 fit, 4 stretch
//   24   int16     zero
//   26   60        LOGFONT of the message (page units)
//   86   int32     key mask: the present keys or-ed (1, 2)
//   90   int32     key count
//   94   int32     key bytes
//   98   8         zero
//   106  ...       keyed entries {int32 entry size = value bytes + 8, int32 key, value}
//
// Key 1 (mask bit 0x1): the embedded content, a tagged packed tree whose positions are
// relative to the user object's centre. Key 2: the display message with its
// NUL. Every walk of the entries stays within the data size and the bytes
// held; an entry shorter than 8 bytes or running past them marks the list
// damaged: the object then draws its frame (and a message found before the
// damage) only, and every setter refuses it.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"
#include "model/obj.h"

#pragma pack(push, 1)
struct UoData {
    int32_t size;
    int32_t kind;
    int16_t options;
    int16_t align;
    int32_t activated;
    int16_t borderStyle;
    int32_t borderValue;
    int16_t sizeOption;
    int16_t zero;
    LOGFONTA font;
    uint32_t keyMask;
    int32_t keyCount;
    int32_t keyBytes;
    char reserved[8];
};
#pragma pack(pop)
static_assert(sizeof(UoData) == 106, "user object type data is 106 fixed bytes");
static_assert(offsetof(UoData, kind) == 4, "kind");
static_assert(offsetof(UoData, options) == 8, "options");
static_assert(offsetof(UoData, align) == 10, "alignment");
static_assert(offsetof(UoData, activated) == 12, "activated");
static_assert(offsetof(UoData, borderStyle) == 16, "border style");
static_assert(offsetof(UoData, borderValue) == 18, "border value");
static_assert(offsetof(UoData, sizeOption) == 22, "size option");
static_assert(offsetof(UoData, font) == 26, "font");
static_assert(offsetof(UoData, keyMask) == 86, "key mask");
static_assert(offsetof(UoData, keyCount) == 90, "key count");
static_assert(offsetof(UoData, keyBytes) == 94, "key bytes");
static_assert(offsetof(UoData, reserved) == 98, "reserved");

enum : int32_t {
    kUoFixed = 106,
    kUoEntryHead = 8,
    kUoNewSize = kObHeaderSize + kUoFixed,   // 192
    kUoKeyContent = 1,
    kUoKeyMessage = 2,
    kUoMessageMax = 255,
};
enum { kUoText = 1, kUoImageLink = 2, kUoDrawing = 4, kUoImageBuiltIn = 8 };
enum { kUoOptNoBorder = 0x1, kUoOptReusable = 0x2 };
enum { kUoSizeOriginal = 1, kUoSizeFit = 2, kUoSizeStretch = 4, kUoSizeOriginalFit = 8 };
// Property codes of uoProperty.
enum {
    kUoPropGetAlign = 100, kUoPropGetBorder = 101, kUoPropGetFrameWidth = 102, kUoPropGetFont = 103,
    kUoPropSetAlign = 1000, kUoPropSetBorder = 1001, kUoPropSetFont = 1003,
};
// What uoProperty reads or writes: alignment (100, 1000), border style and
// value (101, 1001), frame width (102), font (103, 1003).
struct UoPropValue {
    int16_t align;
    int16_t borderStyle;
    int32_t borderValue;
    int32_t frameWidth;
    LOGFONTA font;
};

// The type data of a locked type-210 record and the bytes it holds; null
// when the record is not a user object or too short for the fixed fields.
UoData* uoDataOf(ObjRec* r, int32_t* held);
// Whether the keyed entries walk cleanly within data size and bytes held.
bool uoKeysSound(const UoData* d, int32_t held);
// The value of the key and its length; null when absent or past damage.
const unsigned char* uoFindKey(const UoData* d, int32_t held, int32_t key, int32_t* n);
// The display message (ends in its NUL within the entry), or null.
const char* uoMessage(const UoData* d, int32_t held);
// The placeholder message of a kind ("" for other kinds).
const char* uoPlaceholder(int32_t kind);

// Sets the key's entry (n 0 removes it), recomputing mask, count, bytes,
// data size and record length. Answers the object, none when the entries
// are damaged or memory ran out (the record then as it was).
GmHandle uoSetKey(GmHandle obj, int32_t key, const void* bytes, int32_t n);
// The message key from a text (empty or null removes it; at most 255 characters).
GmHandle uoSetMessage(GmHandle obj, const char* text);

// 86 + name length + data size, stored as the record length (a data size
// that does not fit the record keeps the stored length).
int32_t uoRecordSize(ObjRec* r);
// Makes a user object of a record the object factory made for the drawn
// rectangle: 192 bytes before its key, type 210, fill kind 1, kind 1, size
// option 8, the font, alignment and border given, then key 2 = the text
// placeholder. The possibly moved record, none when memory ran out.
GmHandle uoCreate(GmHandle obj, const LOGFONTA* font, int16_t align, int16_t borderStyle, int32_t borderValue);
// The model's draw and scale operations.
void uoDraw(HDC dc, ObjRec* r);
void uoResize(GmHandle obj, const PageRect* rect);
// Reads or writes a property by code; 0 for an unknown code or no object.
int uoProperty(GmHandle obj, int code, UoPropValue* value);
// Border width of the frame (property 102): fldFrameWidth of the style.
int32_t uoFrameWidth(const ObjRec* r);
// New object tree unpacked from key 1 (the caller frees it), positions as
// stored (relative to the centre); none without content.
GmHandle uoGetContent(GmHandle obj);
// Embeds a copy of the tree as key 1 (the object widened or heightened to
// the left and up to take wider content), or removes key 1 with none. The
// tree is left where it was. Answers the object, none on failure (the
// record then as it was).
GmHandle uoSetContent(GmHandle obj, GmHandle content);
bool uoIsActivated(GmHandle obj);
bool uoIsReusable(GmHandle obj);
bool uoHasContent(GmHandle obj);
