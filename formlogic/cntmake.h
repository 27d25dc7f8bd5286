// New counter and entry reference records, their alignment and frame
// setters, and the design view's ">> name" label of an entry reference.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// Record sizes of the new records: the 86-byte header, no name, and the
// 104-byte counter or 110-byte entry reference type data.
const int32_t kCntNewSize = 190;
const int32_t kErfNewSize = 196;
const int32_t kErfNewOwnLength = 110;

// Resize the block (none: a new one) to the new record, set its size and
// type and write the default type data: counter type 0, base 0, increment
// 1; the reference names nothing and gets fill kind 1. The block, or none
// when it could not be resized (a given block then stays as it was).
GmHandle cntNew(GmHandle block, const LOGFONTA* font, int16_t align, int16_t frameStyle, uint32_t corner);
GmHandle erfNew(GmHandle block, const LOGFONTA* font, int16_t align, int16_t frameStyle, uint32_t corner);

void cntSetAlign(GmHandle obj, int16_t align);
void erfSetAlign(GmHandle obj, int16_t align);
void cntSetFrame(GmHandle obj, int16_t frameStyle, uint32_t corner);
void erfSetFrame(GmHandle obj, int16_t frameStyle, uint32_t corner);

// The referenced field's name (at most 31 characters) into out (32 bytes);
// empty when none. Stores a new name: the type data's name area grows when
// needed; false when memory ran out (the record then as it was).
void erfGetRefName(GmHandle obj, char out[32]);
bool erfSetRefName(GmHandle obj, const char* name);

// ">> name" in red on white with the default font inside the frame's text
// rectangle, aligned by the reference's word; nothing when it names none.
void erfDrawLabel(HDC dc, GmHandle obj);
