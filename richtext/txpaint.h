// Painting text objects (type 40) and the geometry painting needs: the DC
// set-up for text, ruled lines, column rules, rectangles and rotation, and
// the hyperlinks under a point.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"
#include "model/obj.h"
#include "richtext/txformat.h"
#include "richtext/txstate.h"

// What txBeginDraw changed, for txEndDraw to put back (memory only).
#pragma pack(push, 1)
struct TxDrawSave {
    int16_t prevRop;        // 0 = not changed
    int16_t prevAlign;
    int16_t prevBkMode;
    int32_t prevBkColor;
    int32_t prevTextColor;
};
#pragma pack(pop)
static_assert(sizeof(TxDrawSave) == 14, "saved text drawing state is 14 bytes");
static_assert(offsetof(TxDrawSave, prevBkColor) == 6, "background colour at 6");
static_assert(offsetof(TxDrawSave, prevTextColor) == 10, "text colour at 10");

// The laid-out text size centred on the object's centre.
PageRect* txTextRectOf(ObjRec* r, PageRect* out);
// Sets the DC up for the object's text and answers its text rectangle.
void txBeginDraw(HDC dc, ObjRec* r, PageRect* out, TxDrawSave* save);
// The same on a handle, answering the inner rectangle; false for none.
bool txBeginDrawObj(HDC dc, GmHandle h, PageRect* out, TxDrawSave* save);
void txEndDraw(HDC dc, const TxDrawSave* save);
void txInsetBorders(PageRect* rect, const TxFormat* fmt);

// The type-40 handlers.
void txDraw(HDC dc, ObjRec* r);
void txDrawObj(HDC dc, GmHandle h);
// The decorations an edit of the text keeps around its lines: the frame and
// the ruled lines of plain text (no background, no text).
void txDrawFrameDecor(HDC dc, GmHandle h);
PageRect* txRecalcRect(PageRect* out, GmHandle h);
void txRotate(GmHandle h, const PagePoint* centre, int32_t angle);

// Lines.
void txDrawStyledLine(HDC dc, PagePoint a, PagePoint b, int32_t style, COLORREF colour);
// Rules every pitch below the top while above the bottom; nothing for a
// pitch of 0 or less.
void txDrawRuledLines(HDC dc, const PageRect* rect, int32_t pitch, int16_t penStyle, COLORREF colour);
void txDrawRuledObj(HDC dc, GmHandle h, const PageRect* rect);
bool txSetRuled(GmHandle h, bool on);

// Small accessors.
bool txIsMultiColumn(GmHandle h);
bool txIsOpaque(GmHandle h);
void txSetOpaque(GmHandle h, bool on);
void txSetOrigin(GmHandle h, const PagePoint* origin);
bool txGetOriginLocked(ObjRec* r, PagePoint* out);
int32_t txObjLineHeight(GmHandle h);
int32_t txObjDescent(GmHandle h);
void txSetTextSize(GmHandle h, int32_t width, int32_t height);
int32_t txCountLines(GmHandle h);
bool txHasFmtCodes(GmHandle h);

// Hyperlinks.
void txFmtLinkOn(TxFmtState* st);
void txFmtLinkOff(TxFmtState* st);
// New string: the payload of the innermost hyperlink start enclosing the
// position; none when no link encloses it.
GmHandle txFindLinkAt(const char* text, int32_t pos);
// New string: the command text of a hyperlink start code at p, read only up
// to a NUL inside the code's payload; none for any other code or a payload
// without its NUL.
GmHandle txLinkTarget(const char* p);
// New string: the hyperlink under the page point of a text object shown in
// the window; none when there is none.
GmHandle txHitLink(HWND window, GmHandle h, PagePoint pt);
