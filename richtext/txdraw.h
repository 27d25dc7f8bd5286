// Drawing rich text: one line run by run (measured on the measuring DC,
// drawn on the target), justified lines, laid-out text in a rectangle in one
// column or several, and formatted strings in a rectangle.
//
// The target is in page units with baseline text alignment; x, y are the
// pen (y the baseline). Extents are packed: width low, height high.
#pragma once
#include <windows.h>
#include <cstdint>
#include "richtext/txstate.h"

struct TxFormat;

// The walk of one line; with draw off it only measures. Codes are applied to
// the state as they pass. Fonts selected by the walk are put back.
int32_t txWalkLine(HDC target, HDC measure, int32_t x, int32_t y, const char* text, int32_t len, TxFmtState* st,
                   int tabCount, const int32_t* stops, bool draw);
// The walk on the measuring DC of the target, with the state's font and
// colours selected into both first and restored afterwards.
int32_t txDrawLineAt(HDC target, int32_t x, int32_t y, const char* text, int32_t len, TxFmtState* st, int tabCount,
                     const int32_t* stops);
// The walk on the measuring DC of the current run context.
int32_t txWalkLineCtx(HDC target, int32_t x, int32_t y, const char* text, int32_t len, TxFmtState* st, int tabCount,
                      const int32_t* stops, bool draw);
// A justified line being drawn that does not end a paragraph is stretched
// to the width; any other line is walked.
int32_t txDrawLine(HDC target, int32_t x, int32_t y, int32_t width, const char* text, int32_t len, TxFmtState* st,
                   int tabCount, const int32_t* stops, bool draw);
int32_t txDrawJustified(HDC target, HDC measure, int32_t x, int32_t y, int32_t width, const char* text, int32_t len,
                        TxFmtState* st, int tabCount, const int32_t* stops);
// Spare width shared out over the blanks: per blank and the remainder that
// goes one unit each to the first blanks. Nothing for fewer than two.
void txSpreadBlanks(int32_t spare, int blanks, int32_t* perBlank, int32_t* remainder);

// Laid-out (or raw) text in the state's text rectangle, turned about its
// centre by the angle (tenths of a degree). Answers the height drawn (for
// vertical text the distance the column edge moved).
int32_t txDrawLaidOut(HDC target, const char* text, TxFmtState* st, int32_t angle, int tabCount,
                      const int32_t* stops);
// The same over several columns; a column break moves the rectangle right
// by the pitch. Answers the height used in the last column.
int32_t txDrawColumns(HDC target, int32_t pitch, const char* text, TxFmtState* st, int32_t angle, int tabCount,
                      const int32_t* stops);

// Formatted text in a rectangle. fmtBlock begins with a LOGFONT; colours, when
// given, is a triple (second text, third background). Answers the height
// drawn (the width for vertical text); text taller than the rectangle
// continues below it, so callers clip.
int32_t txDrawStringEx(HDC dc, const RECT* rect, bool vertical, bool rightToLeft, const char* text,
                       const void* fmtBlock, uint16_t align, int lineSpacing, int charSpacing, const int32_t* colours,
                       int unused, bool ruled);
int32_t txDrawString(HDC dc, const RECT* rect, const char* text, const void* fmtBlock, uint16_t align,
                     int lineSpacing, int charSpacing, const int32_t* colours, int unused);
// Height of a text laid out with the block's font only.
int32_t txGetFormatExtent(HDC dc, const char* text, const TxFormat* fmt);

// Room of an embedded object, drawn at (x, baseline y) when asked: symbols
// as bullets in the colour turned by the angle, images from their files.
int32_t txDrawObjCode(HDC target, HDC measure, int32_t x, int32_t y, int32_t angle, const char* code, bool draw,
                      COLORREF colour, int32_t* lineHeight, int32_t* baseline);
// Height of sub- and superscript characters: |font height| * 2 / 3.
int32_t txSubSupHeight(int32_t fontHeight);

// One run on the target at the pen; with a fixed pitch every character is
// centred in its own cell of that width.
void txOutRun(HDC target, int32_t x, int32_t y, const char* text, int32_t n, int fixedPitch);
// A stretched run: every blank gets the per-blank addition and the first
// `remainder` blanks of the run one unit more; answers the width drawn.
// Advances come from the measuring DC (ABC widths, else advance widths);
// without either the run is drawn plain so it still shows.
int32_t txOutJustified(HDC target, HDC measure, const TxFmtState* st, int32_t x, int32_t y, const char* text,
                       int32_t n, int32_t perBlank, int32_t remainder, bool draw);
// Moves a point w along a line turned by the angle (tenths of a degree).
void txAdvance(int32_t* x, int32_t* y, int32_t w, int32_t angle);
// Moves the pen so characters turned by a change of orientation keep their
// place (by the chord of the turn about the font's ascent).
void txRotateAdjust(HDC measure, int32_t oldAngle, int32_t change, int32_t* x, int32_t* y);
// Fits the target's spacing so that the run takes the width measured on the
// measuring DC.
void txFitRunWidth(HDC target, const TxFmtState* st, const char* text, int32_t n, int32_t measured);
