// The line list of the open edit: while a text is edited it lives in a
// doubly linked list of line records, one per laid-out line.
//
// A line is one block: the previous and next line handles, the format in
// effect at the line's start, the line's 13-byte line-info code (its byte
// count, baseline and extent), then its rich text and a NUL. A line that
// ends its paragraph ends with the hard return 13; soft line ends are never
// stored. Joining every line's line-info code and text gives the laid-out
// text of the whole object.
//
// Handles are stable: a line that grows keeps its handle, so its
// neighbours and the list ends never need re-linking. Blocks grow in steps
// of 32 bytes and never shrink.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"
#include "richtext/txcode.h"
#include "richtext/txlineinfo.h"
#include "richtext/txstate.h"
#include "editor/txeditstate.h"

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

// A text position: a line and a byte offset into its rich text.
struct TxPos {
    GmHandle line;
    int32_t offset;
};

enum { kTxLineStep = 32 };

// The line's line-info code followed by its bytes and the NUL.
inline char* txLineText(TxLine* l) { return reinterpret_cast<char*>(&l->info); }
// The line's bytes after its line-info code.
inline char* txLineBytes(TxLine* l) { return reinterpret_cast<char*>(l) + sizeof(TxLine); }
// Bytes the line-info code, the text and its NUL may take within the block.
int32_t txLineRoom(GmHandle line);

// ---- lines and links ----
// New unlinked line of `length` bytes of the text (none: empty) with the
// start format (none: zero until measured); none without memory. Text that
// begins with a line-info code keeps the code, the length counting from it.
GmHandle txNewLine(const char* text, int32_t length, const TxFmtState* fmt);
// Room for that many text bytes and a NUL; the handle, none without memory
// (the line then as it was).
GmHandle txGrowLine(GmHandle line, int32_t textLength);
GmHandle txPrevLineRec(GmHandle line);
GmHandle txNextLineRec(GmHandle line);
int16_t txLineLen(GmHandle line);
int32_t txLineWidth(GmHandle line);
int32_t txLineHeight(GmHandle line);
int16_t txLineBaseline(GmHandle line);
int txLineFmt(GmHandle line, TxFmtState* out);
// The format after the first `offset` bytes of the line (its start format
// with their codes applied).
void txFmtStateAt(GmHandle line, int32_t offset, TxFmtState* out);
// The format after the whole line.
int txLineEndFmt(GmHandle line, TxFmtState* out);
// The target becomes a copy of the source, keeping its own links; 0 without
// memory (the target then as it was).
int txCopyLineRec(GmHandle target, GmHandle source);
void txLinkLines(GmHandle a, GmHandle b);
// Links the line after `prev`, or at the head when that is none; the list
// ends follow.
void txInsertLineAfter(GmHandle prev, GmHandle line);
void txInsertLineAfterMeasured(GmHandle prev, GmHandle line);
void txAppendLine(GmHandle line);
void txSetLineList(GmHandle first);
void txDeleteLine(GmHandle line);
void txDeleteLines(GmHandle first, GmHandle last);
void txFreeLineChain(GmHandle first, GmHandle last);
void txFreeLines();
void txClearLineList();
int32_t txLineIndex(GmHandle line);
int32_t txCaretLineIndex();
GmHandle txLineAt(int32_t index);

// ---- text of lines ----
void txSetLineText(GmHandle line, const char* text);
// False without memory (the line then as it was).
bool txAppendLineText(GmHandle line, const char* bytes, int32_t n);
int32_t txInsertLineText(GmHandle line, int32_t offset, const char* text);
int32_t txRangeLen(TxPos a, TxPos b);
GmHandle txGetRangeText(TxPos a, TxPos b);
GmHandle txGetLinesText(GmHandle from, GmHandle to);
int32_t txLinesTextLen(GmHandle from, GmHandle to);
// Lines made from rich text and linked after `prev` (none: at the head),
// measured with the format; the last new line (`prev` when none was made).
GmHandle txBuildLines(const char* text, GmHandle prev, const TxFmtState* fmt);
// Measures the lines from `first` to `last` (none: to the end), starting
// with the format (none: the first line's start format).
void txMeasureEditLines(GmHandle first, const TxFmtState* fmt, GmHandle last);
void txMeasureEditLine(GmHandle line, const TxFmtState* fmt);
// The DC lines are measured on (release with txReleaseEditMeasureDC).
HDC txGetEditMeasureDC();
void txReleaseEditMeasureDC(HDC dc);

// ---- codes in lines ----
int txFindCodeFwd(TxPos* pos, int kind);
int txFindCodeBack(TxPos* pos, int kind);
char* txLockPos(TxPos pos);
void txUnlockPos(TxPos pos);
void txRemoveCodeAt(TxPos pos);
int32_t txRemoveCodesInLine(GmHandle line, int kind);
int txRemoveCodeKindInLines(GmHandle from, GmHandle to, int kind, TxPos* first);

// ---- the caret and the caret line ----
void txSetCaret(GmHandle line, int32_t offset);
void txGetCaretPos(TxPos* out);
int16_t txGetCaretLineLen();
void txSetCaretLineLen(int16_t n);
TxLine* txLockCaretLine();
char* txLockCaretText();
void txUnlockCaretLine();
bool txGrowCaretLine(int32_t length);
int32_t txInsertCharAtCaret(char byte);
int32_t txInsertDbcsAtCaret(const char* two);
int32_t txInsertAtCaret(const char* bytes, int32_t n);
int32_t txOverwriteCharAtCaret(char byte);
int32_t txOverwriteDbcsAtCaret(const char* two);
int32_t txReplaceCaretText(const char* text);
void txMeasureCaretLine();
void txNormalizeCaretLine();
void txNormalizeLineAt(TxPos* pos);
void txNormalizeBetween(TxPos* a, TxPos* b);
void txTrimTrailingCodes();
void txCaretLineFmt(TxFmtState* out);
int32_t txGetCaretLineWidth();
