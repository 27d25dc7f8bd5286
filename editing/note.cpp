// The note record: making a note and changing its text, alignment, font
// and border.
#include "editing/note.h"
#include <algorithm>
#include <cstring>
#include "editing/edmake.h"
#include "model/obdata.h"
#include "model/obj.h"
#include "model/objtypes.h"
#include "richtext/txcode.h"
#include "richtext/txlayout.h"
#include "richtext/txmeasure.h"
#include "richtext/txnote.h"
#include "workspace/wsrelink.h"

// Builds sticky-note records and changes their text, alignment, font and border. A record is a
// header, an optional name, fixed type data and then the rich text, whose length is held in the
// type data. Text changes go through noteSetText, which checks the text, enlarges the record if
// needed, recalculates the size and re-links the note. Font and alignment changes store the new
// format first, then strip the overriding codes from a copy of the text and store it the same way.
// Since the block may move, callers must go on with the handle they get back.
static_assert(kNoteNewSize == kObHeaderSize + kNoteDataSize, "a new note is its header and type data");
static_assert(offsetof(NoteData, format) + offsetof(TxFormat, align) == 72, "note alignment at type data +72");

namespace {
const int32_t kNoteTextAt = kNoteDataSize;
const int32_t kNoteTextLenAt = 92;
static_assert(offsetof(NoteData, format) + offsetof(TxFormat, textLen) == kNoteTextLenAt, "text length");

// The pointer aims into the locked record, so it holds only while the caller's lock does. Null for
// a missing record or another type.
NoteData* noteDataOf(ObjRec* r)
{
    if (!r || r->type != kObtNote) return nullptr;
    return reinterpret_cast<NoteData*>(obDataAt(r, 0, kNoteDataSize));
}

// The bytes the record holds for text behind the type data.
int32_t textRoom(const ObjRec* r)
{
    // A new note gives 224 - 224 = 0. The room can exceed the stored text length, because the
    // record length is not reduced when a shorter text is stored.
    return std::max<int32_t>(0, r->length - (kObHeaderSize + r->nameLen + kNoteDataSize));
}

// A copy of the note's text (none for no text).
GmHandle copyText(GmHandle note)
{
    GmLock<ObjRec> r(note);
    const char* t = r ? noteGetText(r.get()) : nullptr;
    return t ? gmFromBytes(t, obDataI32(r.get(), kNoteTextLenAt, 0)) : nullptr;
}

// The text laid out again for the note's text width with its format.
GmHandle layoutFor(HWND ws, GmHandle note, char* text)
{
    PageRect rect;
    TxFormat fmt;
    {
        GmLock<ObjRec> r(note);
        NoteData* d = noteDataOf(r.get());
        if (!d) return nullptr;
        noteTextRect(r.get(), &rect);
        memcpy(&fmt, &d->format, sizeof fmt);
    }
    HDC dc = txGetMeasureDC(ws, true);
    GmHandle laid = txLayoutLines(dc, rect.right - rect.left, text, &fmt.font, fmt.lineSpacing, fmt.charSpacing, 0);
    txReleaseMeasureDC(ws, dc, true);
    return laid;
}

// The text with codes of the kind (0: font codes) removed, laid out again
// and stored.
GmHandle relayout(HWND ws, GmHandle note, int codeKind)
{
    GmHandle text = copyText(note);
    if (!text) return note;
    GmHandle laid = nullptr;
    {
        GmLock<char> t(text);
        if (codeKind) txRemoveCodes(t.get(), codeKind);
        else txRemoveFontCodes(t.get());
        laid = layoutFor(ws, note, t.get());
    }
    GmHandle out = note;
    if (laid) {
        GmLock<char> l(laid);
        out = noteSetText(ws, note, l.get(), static_cast<int32_t>(gmSize(laid)));
    } else {
        // When the layout fails, the text is still stored with its codes removed, so that old
        // codes do not override the new format.
        GmLock<char> t(text);
        out = noteSetText(ws, note, t.get(), static_cast<int32_t>(gmSize(text)));
    }
    gmFree(laid);
    gmFree(text);
    return out;
}
}  // namespace

GmHandle noteCreate(HWND ws, int32_t x, int32_t y)
{
    GmHandle h = gmReAlloc(nullptr, kNoteNewSize);
    if (!h) return nullptr;
    gmZero(h);
    {
        GmLock<ObjRec> r(h);
        r->length = kNoteNewSize;
    }
    edInitObjHdr(ws, h, kObtNote);
    GmLock<ObjRec> r(h);
    // The type must be set before noteDataOf below, which answers null for other types.
    r->type = kObtNote;
    r->nameLen = 0;
    r->length = kNoteNewSize;
    // The record keeps the centre, not the corner: x = 1000 gives cx = 1000 + 2160 = 3160.
    r->cx = x + kNoteSide / 2;
    r->cy = y + kNoteSide / 2;
    r->width = kNoteSide;
    r->height = kNoteSide;
    r->rotation = 0;
    r->fillKind = 1;
    r->backColor = kNoteColour;
    r->flags |= kNoteHdrFlags;
    NoteData* d = noteDataOf(r.get());
    memset(d, 0, sizeof *d);
    d->frameStyle = 1;
    TxFormat& f = d->format;
    f.font.lfHeight = kNoteFontHeight;
    f.font.lfWeight = FW_NORMAL;
    f.font.lfCharSet = DEFAULT_CHARSET;
    strcpy(f.font.lfFaceName, "Times New Roman");
    f.flags = 0x21B;
    f.align = 4;
    f.background = 1;
    f.hBorder = 6;
    f.vBorder = 6;
    f.tabSpacing = 720;
    f.textLen = 0;
    return h;
}

GmHandle noteSetText(HWND ws, GmHandle note, const char* text, int32_t room)
{
    // Rich text holds NUL bytes inside its codes: its length is the checked
    // string's.
    const int32_t checked = text && *text ? txCheckText(text, room) : 0;
    if (checked < 0) return note;
    // One more byte for the closing NUL: a checked length of 10 stores 11 bytes, and no text
    // stores 0.
    const int32_t len = checked > 0 ? checked + 1 : 0;
    int32_t have = 0;
    {
        GmLock<ObjRec> r(note);
        if (!noteDataOf(r.get())) return note;
        have = textRoom(r.get());
    }
    if (have < len) {
        const int32_t size = static_cast<int32_t>(gmSize(note));
        int32_t length = 0;
        {
            GmLock<ObjRec> r(note);
            length = r->length;
        }
        // The block may already be larger than the record length, and is reallocated only when it
        // is too small. A new note taking 11 bytes needs 224 + (11 - 0) = 235.
        if (size < length + (len - have)) {
            // Without memory the note keeps its text (the allocator tells).
            GmHandle grown = gmReAlloc(note, length + (len - have));
            if (!grown) return note;
            note = grown;
        }
        GmLock<ObjRec> r(note);
        // The length must grow before the copy, so that the text area lies inside the record.
        r->length = length + (len - have);
    }
    {
        GmLock<ObjRec> r(note);
        NoteData* d = noteDataOf(r.get());
        unsigned char* at = len ? obDataAt(r.get(), kNoteTextAt, len) : nullptr;
        // The text must not point into this note, whose block may have moved above; relayout
        // passes a separate copy.
        if (at) memcpy(at, text, static_cast<size_t>(len));
        d->format.textLen = len;
        noteCalcSize(r.get());
    }
    if (ws) wsRelinkObj(ws, note);
    return note;
}

bool noteHasText(GmHandle note)
{
    GmLock<ObjRec> r(note);
    NoteData* d = noteDataOf(r.get());
    return d && d->format.textLen > 0;
}

uint16_t noteGetAlign(GmHandle note)
{
    GmLock<ObjRec> r(note);
    NoteData* d = noteDataOf(r.get());
    return d ? d->format.align : 0;
}

GmHandle noteSetAlign(HWND ws, GmHandle note, uint16_t align)
{
    {
        GmLock<ObjRec> r(note);
        NoteData* d = noteDataOf(r.get());
        if (!d) return note;
        d->format.align = align;
    }
    // The lock above is released first, because relayout may reallocate the block.
    return relayout(ws, note, kTxAlign);
}

GmHandle noteSetFont(HWND ws, GmHandle note, const LOGFONTA* lf)
{
    if (!lf) return note;
    {
        GmLock<ObjRec> r(note);
        NoteData* d = noteDataOf(r.get());
        if (!d) return note;
        d->format.font = *lf;
    }
    // Kind 0 makes relayout remove the font codes, which would otherwise override the new font.
    return relayout(ws, note, 0);
}

int16_t noteGetBorder(GmHandle note)
{
    GmLock<ObjRec> r(note);
    NoteData* d = noteDataOf(r.get());
    return d ? d->frameStyle : 0;
}

void noteSetBorder(GmHandle note, int16_t style)
{
    GmLock<ObjRec> r(note);
    if (NoteData* d = noteDataOf(r.get())) d->frameStyle = style;
}
