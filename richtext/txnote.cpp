/*
 * Draws a note as a filled, framed box with rich text inside, and works out how many bytes its
 * record takes. noteRegisterKind hands the draw and size handlers to the object model, and each
 * checks the record's type before passing it on. noteDraw paints the box first, then the text
 * inside the format's borders, between obBeginDraw and obEndDraw. Pointers to note data and text
 * point into the record itself, so they hold only while it stays in place.
 */
#include "richtext/txnote.h"
#include "richtext/txcode.h"
#include "richtext/txdraw.h"
#include "richtext/txlayout.h"
#include "richtext/txmeasure.h"
#include "richtext/txpaint.h"
#include "richtext/txstate.h"
#include "richtext/txtext.h"
#include "graphics/fldframe.h"
#include "graphics/grplace.h"
#include "foundation/drw.h"
#include "foundation/txt.h"
#include "model/obdata.h"
#include "model/obdraw.h"
#include "model/obkind.h"
#include <algorithm>
#include <cstring>

namespace {
const int32_t kTextLenAt = 92;

// Owns the object it selects. The old object goes back first, because GDI does not properly delete
// one that is still selected.
struct GdiGuard {
    HDC dc;
    HGDIOBJ made, old;
    GdiGuard(HDC d, HGDIOBJ o) : dc(d), made(o), old(o ? SelectObject(d, o) : nullptr) {}
    ~GdiGuard()
    {
        if (old) SelectObject(dc, old);
        if (made) DeleteObject(made);
    }
};

struct StockGuard {
    HDC dc;
    HGDIOBJ old;
    StockGuard(HDC d, int stock) : dc(d), old(SelectObject(d, GetStockObject(stock))) {}
    ~StockGuard() { if (old) SelectObject(dc, old); }
};

const NoteData* noteData(const ObjRec* r)
{
    return reinterpret_cast<const NoteData*>(obDataAt(r, 0, kNoteDataSize));
}

// The text length only when the text lies within the record and ends in
// its NUL, so that a damaged length never sends a walk past the record.
int32_t checkedTextLen(const ObjRec* r)
{
    // The length counts the NUL: "abc" is stored as 4, so p[3] must be 0.
    int32_t len = obDataI32(r, kTextLenAt, 0);
    if (len <= 0) return 0;
    const unsigned char* p = obDataAt(r, kNoteDataSize, len);
    if (!p || p[len - 1] != 0) return 0;
    return len;
}

void drawText(HDC dc, ObjRec* r, const NoteData* d, const char* text)
{
    TxFormat fmt;
    // Copied out because the name before the data varies in length, so the format may lie at an
    // unaligned address.
    memcpy(&fmt, &d->format, sizeof fmt);
    UINT oldAlign = SetTextAlign(dc, TA_BASELINE);
    COLORREF oldColour = SetTextColor(dc, static_cast<COLORREF>(r->fillColor));
    int oldBk = SetBkMode(dc, TRANSPARENT);
    PageRect rect;
    noteTextRect(r, &rect);
    int tabCount = 0;
    GmHandle stops = txGetTabStops(&rect, &fmt, &tabCount, nullptr, (fmt.flags & kTxfVertical) != 0);
    uint16_t v = fmt.align & 0x1C;
    RECT frame{rect.left, rect.top, rect.right, rect.bottom};
    TxFmtState st;
    txInitFmtState(&st, &fmt, &frame, static_cast<uint32_t>(r->fillColor), static_cast<uint32_t>(r->backColor));
    // Measuring works on a copy of the state, so that drawing still starts from the initial
    // format. For 16 the top is held at the rectangle's top, which keeps the first lines of
    // overlong text inside.
    if (v == 8 || v == 16) {
        TxFmtState copy = st;
        int32_t h = txGetTextExtent(dc, text, &copy);
        int32_t top = txtAlignY(&rect, h, static_cast<int16_t>(v));
        if (v == 16) top = std::max(top, rect.top);
        rect.top = top;
    }
    st.textRect = {rect.left, rect.top, rect.right, rect.bottom};
    int32_t avg = 0, height = 0, ext = 0, line = 0, ascent = 0;
    txGetFontMetrics(dc, &fmt.font, fmt.lineSpacing, &avg, &height, &ext, &line, &ascent);
    {
        // The inner scope unlocks the stops before gmFree; if the lock fails, the text is drawn
        // with a stop count of 0.
        GmLock<int32_t> sl(stops);
        txDrawLaidOut(dc, text, &st, r->rotation, sl ? tabCount : 0, sl.get());
    }
    gmFree(stops);
    SetBkMode(dc, oldBk);
    SetTextColor(dc, oldColour);
    SetTextAlign(dc, oldAlign);
}

bool noteKindDraw(HDC dc, ObjRec* r)
{
    if (r->type != kObtNote) return false;
    noteDraw(dc, r);
    return true;
}

bool noteKindSize(ObjRec* r, int32_t* n)
{
    if (r->type != kObtNote) return false;
    *n = noteCalcSize(r);
    return true;
}

// Entries not set here stay zero from the empty initialiser.
const ObKindOps kNoteOps = [] {
    ObKindOps k{};
    k.draw = noteKindDraw;
    k.size = noteKindSize;
    return k;
}();
}  // namespace

const char* noteGetText(ObjRec* r)
{
    int32_t len = checkedTextLen(r);
    if (len == 0) return nullptr;
    return reinterpret_cast<const char*>(obDataAt(r, kNoteDataSize, len));
}

// Without a record the answer is an empty rectangle; without note data it is the object's full
// rectangle, not inset.
void noteTextRect(ObjRec* r, PageRect* out)
{
    if (!out) return;
    *out = PageRect{0, 0, 0, 0};
    if (!r) return;
    obGetRectLocked(r, out);
    const NoteData* d = noteData(r);
    if (!d) return;
    TxFormat fmt;
    memcpy(&fmt, &d->format, sizeof fmt);
    txInsetBorders(out, &fmt);
}

void noteDrawBox(HDC dc, ObjRec* r)
{
    if (!dc || !r) return;
    PageRect rc;
    obGetRectLocked(r, &rc);
    {
        // The null pen keeps the fill from getting an outline. Both guards end with this scope,
        // before the frame is drawn.
        GdiGuard brush(dc, CreateSolidBrush(static_cast<COLORREF>(r->backColor)));
        StockGuard pen(dc, NULL_PEN);
        drwRect(dc, rc.left, rc.top, rc.right, rc.bottom);
    }
    const int32_t colours[3] = {r->lineColor, r->fillColor, r->backColor};
    fldDrawFrame(dc, &rc, obDataI16(r, 6, 0), 0, colours);
}

void noteDraw(HDC dc, ObjRec* r)
{
    const NoteData* d = noteData(r);
    if (!dc || !d || !grDrawable(r)) return;
    ObDrawState saved;
    obBeginDraw(dc, r, &saved);
    noteDrawBox(dc, r);
    const char* text = noteGetText(r);
    // Text that does not pass the rich-text check is not walked.
    if (text && txCheckText(text, checkedTextLen(r)) >= 0) drawText(dc, r, d, text);
    obEndDraw(dc, &saved);
}

int32_t noteCalcSize(ObjRec* r)
{
    if (!r) return 0;
    if (!noteData(r)) return grKeepLength(r);
    int32_t len = obDataI32(r, kTextLenAt, 0);
    // Summed in 64 bits so that a huge stored length cannot wrap round and pass the test below.
    int64_t total = static_cast<int64_t>(kObHeaderSize) + r->nameLen + kNoteDataSize + std::max(0, len);
    // A text length from a damaged record that reaches past the record's
    // bytes leaves the length alone instead of claiming bytes not there.
    if (len < 0 || total > r->length) return grKeepLength(r);
    r->length = static_cast<int32_t>(total);
    return r->length;
}

void noteRegisterKind()
{
    const int16_t types[] = {kObtNote};
    obRegisterKinds(types, 1, &kNoteOps);
}
