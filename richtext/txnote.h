// Notes (type 297): a framed box with rich text, drawn and sized here and
// used by the note commands.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "model/obj.h"
#include "model/objgeom.h"
#include "richtext/txformat.h"

#pragma pack(push, 1)
struct NoteData {
    unsigned char reserved1[6];
    int16_t frameStyle;     // border of the note
    TxFormat format;        // format of the text; format.textLen counts the NUL
    unsigned char reserved2[8];
    // the rich text follows
};
#pragma pack(pop)
static_assert(sizeof(NoteData) == 138, "note data is 138 bytes before the text");
static_assert(offsetof(NoteData, frameStyle) == 6, "frame style");
static_assert(offsetof(NoteData, format) == 8, "format");
static_assert(offsetof(NoteData, format) + offsetof(TxFormat, textLen) == 92, "text length");

const int32_t kNoteDataSize = 138;

void noteDraw(HDC dc, ObjRec* r);
int32_t noteCalcSize(ObjRec* r);
// The note's text; none when the record has no text or is too short for it.
const char* noteGetText(ObjRec* r);
// The object's rectangle inside the borders of the note's format.
void noteTextRect(ObjRec* r, PageRect* out);
// Background and frame of the note.
void noteDrawBox(HDC dc, ObjRec* r);

// Registers the note's row in the model's table of kind operations.
void noteRegisterKind();
