// Breaking rich text into lines for a width, and laid-out text: every line
// preceded by its line-info code (byte count, width, height, baseline).
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"
#include "richtext/txlineinfo.h"
#include "richtext/txcode.h"
#include "richtext/txstate.h"

struct TxFormat;

// Runs are measured in pieces of at most kTxRunPiece bytes. A line's byte
// count is 16-bit, so the breaker ends a line that has reached kTxLineSplit
// bytes without a break, wherever it stands: room is left for one more piece
// and one code.
enum { kTxRunPiece = 256, kTxLineSplit = kTxMaxLineBytes - kTxRunPiece - kTxMaxCode };

// One element of the line list txBreakLines builds (the editor's line record
// has the same head).
#pragma pack(push, 1)
struct TxLineRec {
    GmHandle prev;
    GmHandle next;
    TxFmtState start;
    TxLineInfo info;
};
#pragma pack(pop)
static_assert(sizeof(TxLineRec) == 178, "line record is 178 bytes");
static_assert(offsetof(TxLineRec, info) == 165, "line-info code at 165");

// Tab stops: an ascending list with a count (0: tabs take no room).
int32_t txTabAt(int level, int count, const int32_t* stops);
int txLevelAt(int32_t x, int count, const int32_t* stops);
int32_t txNextTab(int32_t x, int count, const int32_t* stops);
// Distance between ruled lines: |height| + |height| / 3 + the extra; of a
// format with an extra, or of a state with its font and line extra.
int32_t txRuledPitch(const TxFormat* fmt, int extraTenths);
int32_t txRuledPitchOf(const TxFmtState* st);
// Where a left-aligned line starts: the tab stop of the state's indent
// level; 0 for other alignments, without a level or without stops.
int32_t txLeftIndent(const TxFmtState* st, int tabCount, const int32_t* stops);

// Removes line-info, column-break and page-break codes and soft line ends.
int32_t txStripLayout(char* s);

// Packed extent of one line (width low, height high) measured on the
// measuring DC of dc; its codes are applied to the state. txLastBaseline
// answers the baseline offset of the last measurement.
int32_t txMeasureLine(HDC dc, const char* text, int32_t len, TxFmtState* st, int tabCount, const int32_t* stops);
int32_t txMeasureLineEx(HDC dc, int32_t x, int32_t y, const char* text, int32_t len, TxFmtState* st, int tabCount,
                        const int32_t* stops, bool draw);
int32_t txLastBaseline();

// Room of an embedded object on the DC (font selected): packed extent; an
// image may raise the line's baseline and height.
int32_t txMeasureObjCode(HDC measure, const char* code, int32_t* lineHeight, int32_t* baseline);
int32_t txBulletSize(HDC dc);
void txImageExtent(const char* payload, int32_t* width, int32_t* height);

// New line list (the caller frees it) of *count records; none for an empty
// text or without memory. The state is advanced to the end of the text.
GmHandle txBreakLines(HDC dc, const char* text, TxFmtState* st, int32_t width, int tabCount, const int32_t* stops,
                      int32_t* count);
const char* txHardBreak(HDC dc, const char* start, int32_t len, TxFmtState* st, int32_t width, int tabCount,
                        const int32_t* stops);
// New laid-out text (the caller frees it), none for an empty text or without
// memory. The text is stripped of layout in place first.
GmHandle txLayoutLinesEx(HDC dc, int32_t width, char* text, const void* fmt, int lineSpacing, int charSpacing,
                         int tabCount, const int32_t* stops, bool withTabCode);
GmHandle txLayoutLines(HDC dc, int32_t width, char* text, const void* fmt, int lineSpacing, int charSpacing,
                       int unused);

void txMeasureLines(HDC dc, const char* text, TxFmtState* st, int tabCount, const int32_t* stops, int32_t* width,
                    int32_t* height);
int32_t txGetTextExtent(HDC dc, const char* text, TxFmtState* st);
const char* txLineAtHeight(HDC dc, const char* text, TxFmtState* st, int tabCount, const int32_t* stops,
                           int32_t height);
const char* txApplyLeadCodes(const char* text, TxFmtState* st, int32_t* count);
