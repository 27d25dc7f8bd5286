// Thin version: the text editor's line records and open-edit state that the
// rich-text code reads, until the in-place editor lands.
//
// A line is one block: the previous and next line handles, the format state
// at the line's start, then the line's text, which starts with its 13-byte
// line-info code and ends with a NUL.
#pragma once
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"
#include "richtext/txcode.h"
#include "richtext/txlineinfo.h"
#include "richtext/txstate.h"

#pragma pack(push, 1)
struct TxLine {
    GmHandle prev;
    GmHandle next;
    TxFmtState start;
    TxLineInfo info;   // the line's text begins here; its bytes follow
};
#pragma pack(pop)
static_assert(sizeof(TxLine) == 178, "line record head is 178 bytes");
static_assert(offsetof(TxLine, start) == 8, "start state after the links");
static_assert(offsetof(TxLine, info) == 165, "line-info code after the start state");

struct TxPos {
    GmHandle line;
    int32_t offset;
};

// New line block (the caller frees it, or txFreeLines the list) holding a
// line-info code counting the bytes, then the bytes and a NUL; none when no
// block can be had.
GmHandle txNewLine(const TxFmtState* start, const char* bytes);
// The line's text: the line-info code, the bytes, the NUL.
inline char* txLineText(TxLine* l) { return reinterpret_cast<char*>(&l->info); }
// Bytes the text may take within the block, its NUL included.
int32_t txLineRoom(GmHandle line);
GmHandle txNextLineRec(GmHandle line);
// Links `line` after `after` (none: it stays alone).
void txLinkLine(GmHandle after, GmHandle line);
// Frees the line and every line after it.
void txFreeLines(GmHandle first);

// The open edit: its first line, the current line and the caret.
void txSetEditLines(GmHandle first);
GmHandle txEditFirstLine();
void txSetCurrentLine(GmHandle line);
GmHandle txCurrentLine();
void txSetCaret(GmHandle line, int32_t offset);
void txGetCaretPos(TxPos* out);

// The trace switch (main-window command 486). The double-byte switch is
// richtext's (txDbcsEnabled in richtext/txcode.h).
bool txGetTraceFlag();
void txSetTraceFlag(bool on);
