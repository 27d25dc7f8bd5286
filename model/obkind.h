// Operations per object kind. The model dispatchers (model/obdisp.h and
// the page-file checks) know the steps every type shares; what a type does
// itself comes from the row its kind library registers for its type code.
// Each kind library registers its rows at start-up (grRegisterKinds,
// txRegisterKinds, fldRegisterKinds, tbRegisterKinds, uobRegisterKind, or
// obkRegisterAll for all of them).
//
// A type with no row, a row with a null slot, or a slot that answers false
// (not one of its types) takes the dispatcher's default: the path an
// unlisted type takes (draws nothing, keeps its length and rectangle, has
// the corner outline, needs no check).
#pragma once
#include <windows.h>
#include <cstdint>
#include "model/obj.h"
#include "model/objgeom.h"

// What a kind's rotate or scale did.
enum class ObkDone : uint8_t {
    NotMine,     // not handled: the dispatcher takes its default
    Done,        // done; a gradient fill follows the transform
    DoneNoFill,  // done (or left alone on purpose); the fill stays as it is
};

struct ObKindOps {
    // Drawing: locked record, context with the page mapping.
    bool (*draw)(HDC dc, ObjRec* r);
    // Draws the record's own shadow in the colour at the offset.
    bool (*drawShadow)(HDC dc, ObjRec* r, int32_t color, int32_t dx, int32_t dy);
    // The outline drawn while the object is dragged.
    bool (*drawDragOutline)(HDC dc, ObjRec* r);
    // Copies of the record over rect: how 0 the whole area, 1 a column, 2 a row.
    bool (*drawTiled)(HDC dc, GmHandle h, const PageRect* rect, int how);
    // An image file kept with the drawing (shown when image files are hidden).
    bool (*keptWithDrawing)(const ObjRec* r);

    // Length recomputed from the type data, stored and answered in *length.
    bool (*size)(ObjRec* r, int32_t* length);
    ObkDone (*rotate)(GmHandle h, PagePoint pivot, int16_t angle);
    ObkDone (*scale)(GmHandle h, const PageRect* rect);
    // Rectangle recomputed and stored; out (may be null) answered.
    bool (*rect)(GmHandle h, PageRect* out);
    // Mirrors; the dispatcher has already moved the centre.
    bool (*mirrorH)(GmHandle h);
    bool (*mirrorV)(GmHandle h);
    // New block of points relative to the centre in *out, count in *count.
    bool (*outline)(ObjRec* r, int16_t* count, GmHandle* out);

    // Extents: either sets *out whole and answers true, or sets *margin
    // (added around the rectangle) and answers false.
    bool (*extents)(ObjRec* r, PageRect* out, int32_t* margin);
    // The page rectangle of a line's ends; false when none.
    bool (*lineEnds)(ObjRec* r, PageRect* out);
    // The caption text shown beside the object and its layout flags.
    bool (*captionText)(ObjRec* r, char* text /* 256 */, int16_t* flags);
    // A text whose right edge stays when it is scaled.
    bool (*rightFixed)(GmHandle h);
    // An entry field that holds a single line.
    bool (*singleLine)(GmHandle h);
    // The colours of the type data follow a new colour of the role.
    bool (*resetColor)(GmHandle h, int32_t color, int role);
    // Where the fill record sits in the record; null when none.
    unsigned char* (*fillRec)(ObjRec* r);

    // Page files. The type data (data bytes) holds what its counts say.
    bool (*dataFits)(ObjRec* r, int64_t data, bool* fits);
    // Checks a text run of room bytes: its length before the NUL, or -1.
    int32_t (*checkText)(const char* s, int32_t room);
    // A record read from an old file brought to today's layout (may be a
    // new handle; the old one is then freed).
    GmHandle (*upgrade)(GmHandle h);
    // Records with a layout of their own in files.
    int32_t (*fileSize)(const uint8_t* mem, int32_t n);
    GmHandle (*toFile)(const uint8_t* mem, int32_t memLength);
    GmHandle (*fromFile)(const uint8_t* file, int32_t fileLength);
};

// Registers the row for one type code (a null row removes it; codes outside
// 0-2047, which no type has, are ignored). The row is
// kept by address: it must outlive its use.
void obRegisterKind(int16_t type, const ObKindOps* ops);
void obRegisterKinds(const int16_t* types, int count, const ObKindOps* ops);
// The row of a type code, or null.
const ObKindOps* obKindOps(int16_t type);
// Removes every row.
void obClearKinds();

// The slot of the row of a type, or null.
template <class Slot>
Slot obKindSlot(int16_t type, Slot ObKindOps::*slot)
{
    const ObKindOps* k = obKindOps(type);
    return k ? k->*slot : nullptr;
}
