// Buttons (type 43): the type data record, its tagged properties, the
// legacy action codes and the commands they stand for, the repeat test, the
// label wrap and the drawing of the face.
//
// The record is the 86-byte object header, the name, then this 86-byte
// fixed part and the tagged property list; its size is 86 + name + own
// length, the own length being 86 + property bytes.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"
#include "model/obj.h"

#pragma pack(push, 1)
struct ButtonData {
    int32_t ownLength;      // 86 + property bytes
    int16_t action;         // kBtnOwnList, a legacy action code, 0 nothing
    int16_t repeat;         // 1: may repeat while held
    LOGFONTA font;          // the label's
    int16_t align;          // text alignment word; 9 centred both ways
    int16_t options;        // kBtnDefault
    int16_t border;         // low byte: kBtnBorder*
    uint32_t corner;        // rounded style: width low, height high, 0 derived
    uint32_t propMask;
    int16_t propCount;
    int16_t propBytes;
};
#pragma pack(pop)
static_assert(sizeof(ButtonData) == 86, "button fixed part is 86 bytes");
static_assert(offsetof(ButtonData, action) == 4, "action code");
static_assert(offsetof(ButtonData, repeat) == 6, "repeat mode");
static_assert(offsetof(ButtonData, font) == 8, "label font");
static_assert(offsetof(ButtonData, align) == 68, "label alignment");
static_assert(offsetof(ButtonData, options) == 70, "options");
static_assert(offsetof(ButtonData, border) == 72, "border style");
static_assert(offsetof(ButtonData, corner) == 74, "packed corner");
static_assert(offsetof(ButtonData, propMask) == 78, "property mask");
static_assert(offsetof(ButtonData, propCount) == 82, "property count");
static_assert(offsetof(ButtonData, propBytes) == 84, "property bytes");

const int32_t kBtnFixedSize = 86;
enum : int16_t { kBtnOwnList = 22, kBtnDefault = 0x1, kBtnAlignCentred = 9 };
enum : int16_t {
    kBtnBorderRect = 1, kBtnBorderRound = 3, kBtnBorderEllipse = 4, kBtnBorderRecessed = 6, kBtnBorderNone = 7,
};
enum : uint32_t { kBtnLabelTag = 2, kBtnCommandTag = 0x100000, kBtnPictureTag = 0x4000000 };

// The fixed part of a locked button when it and its list lie within the
// record; null otherwise.
ButtonData* btnDataOf(ObjRec* r);

// A new button with the defaults: own length 86, centred label, the font
// given, a grey background when the given one is white. The caller frees it.
GmHandle btnNew(const char* name, const LOGFONTA* font, const PageRect* rect, int32_t backColour);

int32_t btnCalcSize(ObjRec* r);
int32_t btnCalcSizeOf(GmHandle h);
// Replaces (length > 0) or removes the property; answers the possibly moved
// handle, the old one unchanged on failure.
GmHandle btnSetProp(GmHandle h, uint32_t tag, const void* data, int32_t length);
GmHandle btnGetPropDup(GmHandle h, uint32_t tag);    // new block, the caller frees it
void btnSetOwnList(GmHandle h);
// The label with the button locked (the caller unlocks the handle), or null
// with it unlocked.
const char* btnLockLabel(GmHandle h);
GmHandle btnGetLabelDup(GmHandle h);                 // new block, the caller frees it
// The link text (a path, a page, a command list) as a new string block the
// caller frees; none without one.
GmHandle btnGetLinkDup(GmHandle h);
int16_t btnGetAction(GmHandle h);                    // 0 for none or no button
bool btnIsDefault(GmHandle h);
// New blocks with the command text; null without one.
GmHandle btnGetCommands(GmHandle h);
GmHandle btnActionText(int16_t code, const char* text);
const char* btnActionName(int16_t code);             // null for unknown codes
bool btnCanRepeat(GmHandle h);

// Geometry and drawing (rectangles in page units).
void btnBevelSize(const ButtonData* d, const PageRect* rect, int32_t* w, int32_t* h);
// The face inside the bevel; for styles without a face `face` is left as is.
void btnInnerRect(const PageRect* rect, const ButtonData* d, PageRect* face);
void btnGetInnerRect(GmHandle h, PageRect* face);
void btnGetInnerRectPx(GmHandle h, PageRect* face);   // one device pixel further in
// Breaks a label that holds a blank to the face width; *changed tells
// whether the stored label was replaced. Answers the possibly moved handle.
GmHandle btnWrapLabel(GmHandle h, bool* changed);
GmHandle btnSetFont(HWND ws, GmHandle h, const LOGFONTA* font);
GmHandle btnSetRect(GmHandle h, const PageRect* rect);
void btnDraw(HDC dc, ObjRec* r);
void btnDrawHandle(HDC dc, GmHandle h);
void btnDrawShadow(HDC dc, ObjRec* r, const ButtonData* d, const PageRect* rect);
void btnDrawBevel(HDC dc, ObjRec* r, const ButtonData* d, const PageRect* rect);
