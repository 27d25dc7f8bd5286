// Record images and their fields: the record a form's database stores for
// one filled-in form, and every database tool's access to its values.
//
// RecordImage (kind 310), all integers little-endian:
//   0  u32  total length, this word included
//   4  i16  310
//   6  ...  one page record per page (kind 301: {u32 length, i16 301, value
//           blocks in box order}), each value block {u32 length, i16 kind,
//           data} in file layout; an empty box is the block {6, 0}
// Field numbering: walking from the start, a block of kind 310 or 301 is a
// container whose 6-byte head is stepped into; every other block is a
// field, counted from 0 (field n is the n-th input box in page and box
// order, the n-th entry of the form's FormID).
//
// No length is trusted: every block is at least 6 bytes long and lies
// inside what is left of its container, and a container's blocks fill it
// exactly. An image that breaks any of this is damaged: it has no field,
// loads nothing and counts as empty; rcdImageIsDamaged tells it apart.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

enum : int16_t { kRcdImage = 310, kRcdPageRecord = 301 };
enum { kRcdBlockHead = 6 };

// The walk over a held image: -1 when damaged, else the number of fields.
int32_t rcdCountFields(const uint8_t* image, uint32_t held);
int32_t rcdFieldCount(GmHandle image);
bool rcdImageIsDamaged(GmHandle image);
// True when no field block is longer than 6 bytes (and for a damaged image).
bool rcdIsEmpty(GmHandle image);

// Field n of a locked image whose held bytes are given; null when the image
// has fewer fields or is damaged.
const uint8_t* rcdGetFieldBlock(const uint8_t* image, uint32_t held, int32_t n);
// The field after a field, `left` bytes from it to the end of the image;
// null at the end (6 or fewer bytes left, or 5 or fewer after the field) or
// when a length does not fit.
const uint8_t* rcdNextField(const uint8_t* field, int32_t left);
// Locks the image and answers field n; without one the image is unlocked
// again and null answered. The caller ends the lock with gmUnlock.
const uint8_t* rcdLockField(GmHandle image, int32_t n);
// An array (new block) of pointers to every field of the locked image;
// *status -1 and no array when memory fails or the image is damaged.
GmHandle rcdListFields(const uint8_t* image, uint32_t held, int32_t* count, int* status);
// Kind of the block at the image start (310 for an image), -1 for none.
int16_t rcdFieldKind(GmHandle image);

// Typed reads of field n.
// Text of kind 300, or the first line of a text object (40, 90), at most
// max characters into buffer (max + 1 bytes); 1 for these kinds and when
// there is no field n (buffer untouched); 0 for other kinds.
int rcdFieldText(char* buffer, GmHandle image, int32_t n, int32_t max);
bool rcdFieldInt(GmHandle image, int32_t n, int32_t* out);   // 91, 92
double rcdFieldFloat(GmHandle image, int32_t n);             // 93, 94; else 0
double rcdFieldNumber(GmHandle image, int32_t n);            // 91-95, 553, 554
// The same two reads of a held image (its bytes, `held` of them) with
// nothing allocated, for walks over many records.
int rcdFieldTextHeld(char* buffer, const uint8_t* image, uint32_t held, int32_t n, int32_t max);
double rcdFieldNumberHeld(const uint8_t* image, uint32_t held, int32_t n);
// The same two reads of a held image (its bytes, `held` of them) with no
// block made, for walks over many records.
int rcdFieldTextHeld(char* buffer, const uint8_t* image, uint32_t held, int32_t n, int32_t max);
double rcdFieldNumberHeld(const uint8_t* image, uint32_t held, int32_t n);
// Copies (new blocks): as stored; in memory layout; numbers as stored and
// texts and text, entry, button, table and other object records in memory
// layout, none for other kinds.
GmHandle rcdFieldCopy(GmHandle image, int32_t n);
GmHandle rcdGetFieldValue(GmHandle image, int32_t n);
GmHandle rcdFieldValueAny(GmHandle image, int32_t n);
// The same by the field's name in the form's definition.
GmHandle rcdGetNamedBlock(GmHandle image, GmHandle formId, const char* name);
GmHandle rcdGetNamedValueEx(GmHandle image, GmHandle formId, const char* name, int16_t* dataType);
GmHandle rcdGetNamedValue(GmHandle image, GmHandle formId, const char* name);

// Value blocks from text. rcdMakeValueBlock fills block (room bytes) by
// data type: text types kind 300 (length = text length + 7); 4, 5, 6, 7
// numbers (100 and 110 as 4); any other type the empty block {6, 0}. False
// when it does not fit the room.
bool rcdMakeValueBlock(uint8_t* block, int32_t room, int16_t dataType, const char* text, int32_t length);
// A new block of the text by data type (the caller frees it); type 200, a
// report table, makes none in this version.
GmHandle rcdNewValueBlock(int16_t dataType, const char* text);
// A new empty value block {6, 0}.
GmHandle rcdEmptyValue();
// A new image of the definition: one page record per field block holding
// one empty value block per entry; none for a damaged or absent definition.
GmHandle rcdEmptyImage(GmHandle formId);
// A new image of empty page records only, {6, 301} per page.
GmHandle rcdEmptyPages(int pages);

// Writing fields. Each splice keeps the image's total length and the length
// of every container of the field consistent. The image handle answered
// replaces the one given (it may have moved); none on failure (the image
// given is then unchanged and still the caller's).
GmHandle rcdSetFieldText(GmHandle image, int32_t n, int16_t dataType, const char* text);
GmHandle rcdSetNamedText(GmHandle image, GmHandle formId, const char* name, const char* text);
// Replaces field n by the value (memory layout). Mode 0 stores it; with a
// numeric value (91-94) mode 1 adds it to the stored number and mode -1
// subtracts it. Equal bytes leave the image byte for byte unchanged. 1 on
// success; *image is updated.
int rcdSetFieldValue(GmHandle* image, int32_t n, GmHandle value, int mode);
// Splices a block in file layout (n bytes at block) in place of field n.
int rcdReplaceField(GmHandle* image, int32_t n, const uint8_t* block, int32_t length);
