// The text object (type 40) and the simple-text block (type 138).
//
// Text object record: header, name, then the type data
//   +0    int32 text width, +4 int32 text height (the laid-out size)
//   +8    TxFormat (122 bytes)
//   +130  int32 tab stops[n], n = format tab count
//   ...   the rich text with its NUL (absent when the text length is 0)
// Record size = name length + 216 + 4n + text length.
//
// Simple-text block (type data of type 138): LOGFONT, int16 alignment,
// int16 frame style, int32 frame corner, byte margins x and y (points),
// int32 text length without the NUL, then the text and its NUL.
// Record size = name length + text length + 161.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"
#include "model/obj.h"
#include "richtext/txformat.h"
#include "richtext/txstate.h"

enum { kTxObjFixed = 216, kTxDataFixed = 130, kTxSimpleFixed = 161 };

#pragma pack(push, 1)
struct TxSimpleBlock {
    LOGFONTA font;
    int16_t align;
    int16_t frameStyle;
    int32_t frameCorner;
    uint8_t hMargin;
    uint8_t vMargin;
    int32_t textLen;
    // the text and its NUL follow
};
#pragma pack(pop)
static_assert(sizeof(TxSimpleBlock) == 74, "simple block head is 74 bytes");
static_assert(offsetof(TxSimpleBlock, align) == 60, "alignment at 60");
static_assert(offsetof(TxSimpleBlock, frameCorner) == 64, "corner at 64");
static_assert(offsetof(TxSimpleBlock, hMargin) == 68, "margins at 68");
static_assert(offsetof(TxSimpleBlock, textLen) == 70, "text length at 70");

// ---- locked-record access: null unless the record is a sound text object ----
TxFormat* txFormatOf(ObjRec* r);
int32_t* txStopsOf(ObjRec* r);
char* txTextOf(ObjRec* r);   // null for no text
int32_t txGetTextLen(GmHandle h);
// Locks the record and answers its text (or format); the caller unlocks the
// handle when the answer is not null.
char* txLockText(GmHandle h);
TxFormat* txLockFormat(GmHandle h);
int32_t txCalcSizeLocked(ObjRec* r);
int32_t txCalcSize(GmHandle h);

void txInitFormat(TxFormat* f, const LOGFONTA* lf, int32_t flags, uint16_t align, uint8_t background, uint8_t spacing,
                  int16_t frameStyle);
// New unlinked record, none without memory.
GmHandle txCreateObj(const PageRect* rect, const int32_t colors[3], const TxFormat* fmt, const char* text);
GmHandle txNewFromPlain(HWND owner, const PageRect* rect, const TxFormat* fmt, const char* plain);

// ---- reading (new blocks the caller frees; none for an empty text) ----
GmHandle txGetText(GmHandle h);
GmHandle txGetTextWithTabs(GmHandle h, int32_t* len);
GmHandle txGetPlainText(GmHandle h);
GmHandle txGetPlainTextLocked(ObjRec* r);
int32_t txGetPlainTextBuf(ObjRec* r, char* buf, int32_t size);
bool txHasContent(GmHandle h);
bool txIsFixedFrame(GmHandle h);
bool txIsCurved(GmHandle h);
bool txIsCurvedLocked(ObjRec* r);
int16_t txGetCharSpacing(GmHandle h);

// ---- format state, rectangles, tab stops ----
void txInitFmtStateObj(ObjRec* r, TxFmtState* st);
void txObjFmtState(GmHandle h, TxFmtState* st);
PageRect* txGetTextRectLocked(ObjRec* r, PageRect* out);
PageRect* txGetTextRect(GmHandle h, PageRect* out);
PageRect* txGetInnerRectLocked(ObjRec* r, PageRect* out);
PageRect* txGetInnerRect(GmHandle h, PageRect* out);
// New blocks of int32 stops (the caller frees), none when count is 0.
GmHandle txDefaultTabStops(const PageRect* rect, int32_t spacing, int* count, bool vertical);
GmHandle txGetTabStops(const PageRect* rect, const TxFormat* fmt, int* count, int32_t* spacing, bool vertical);

// ---- changing the text ----
void txRemeasureLines(GmHandle h);
enum { kTxKindRich = 0, kTxKindPlain = 3 };
GmHandle txSetTextEx(HWND owner, GmHandle h, const char* text, int kind, bool fit, bool warn);
GmHandle txSetText(HWND owner, GmHandle h, const char* text, int kind);
GmHandle txSetTextOpt(HWND owner, GmHandle h, const char* text, int kind, bool fit);
GmHandle txAppendText(HWND owner, GmHandle h, const char* text, int kind);
// Replaces the stored text (len bytes, no NUL counted), growing the record;
// false without memory, the record then unchanged. No relayout.
bool txStoreText(GmHandle h, const char* text, int32_t len);

// ---- simple text ----
TxSimpleBlock* txSimpleOf(ObjRec* r);
int32_t txSimpleSize(ObjRec* r);
int32_t txGetSimpleTextLen(GmHandle h);
GmHandle txGetSimpleText(GmHandle h);
GmHandle txSetSimpleText(GmHandle h, const char* text);
void txSimpleInsets(ObjRec* r, int32_t* x, int32_t* y, bool margins);
PageRect* txSimpleTextRect(ObjRec* r, PageRect* out);
PageRect* txSimpleFrameRect(PageRect* out, const PageRect* text, ObjRec* r);
GmHandle txRelayoutSimple(GmHandle h);
// New unlinked type-40 record of the simple text (the caller frees it); the
// simple object stays as it was. None without memory.
GmHandle txFromSimple(GmHandle h);
// Moves the bottom edge down when the text needs more room than it has.
void txFitSimpleHeight(GmHandle h);
GmHandle txResizeSimpleObj(GmHandle h, const PageRect* rect);
// Turns a record read as type 51 into a simple-text object.
GmHandle txUpgradeType51(GmHandle h);

// ---- character spacing ----
// Stores the spacing (tenths of a point) of a type-40 object and removes the
// text's own spacing codes; relays out when either changed anything.
GmHandle txSetCharSpacing(HWND owner, GmHandle h, int16_t spacing);
// Asks for the spacing in points (one decimal); 1 when confirmed and stored.
int txCharSpacingDlg(HWND owner, int16_t* spacing);

// ---- combining and cleaning ----
// New block: the codes of the object's whole base format, then its text;
// none for an empty text.
GmHandle txGetTextWithBase(GmHandle h);
GmHandle txConcatObj(GmHandle first, GmHandle second, bool addReturn);
GmHandle txConcatNoReturn(GmHandle first, GmHandle second);
GmHandle txStripCodes(HWND owner, GmHandle h);
GmHandle txStripAll(HWND owner, GmHandle h);
void txFormatFromSimple(TxFormat* fmt, const TxSimpleBlock* simple);
void txGetSimpleFont(GmHandle h, LOGFONTA* out);
GmHandle txSetSimpleFont(HWND owner, GmHandle h, const LOGFONTA* lf);
GmHandle txSetSimpleSize(HWND owner, GmHandle h, int32_t height);
