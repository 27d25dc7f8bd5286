// New text objects: the page's text format in a frame at least two lines
// high and one character wide; vertical texts on a vertical face.
#include <cstring>
#include "editing/edmake.h"
#include "editing/edmakeint.h"
#include "editing/edvfont.h"
#include "model/objgeom.h"
#include "richtext/txattr.h"
#include "richtext/txmeasure.h"
#include "richtext/txtext.h"
#include "workspace/wsview.h"

namespace {
// Alignment bit of a vertical text's columns.
const uint16_t kAlignVerticalColumns = 0x4;

// The frame of the drag made at least two lines high (top kept) and, when
// narrower than a character, as wide as the default text frame to its right
// (or ten lines when that would not widen it).
PageRect fitFrame(const EdMakeCtx& c, const LOGFONTA& font)
{
    TEXTMETRICA tm;
    HDC dc = c.ws ? wsGetDC(c.ws) : nullptr;
    txGetTextMetrics(dc, &font, &tm);
    if (dc) ReleaseDC(c.ws, dc);
    const int32_t line = tm.tmHeight + 2 * tm.tmExternalLeading;
    PageRect f = c.rect;
    if (f.bottom - f.top < line) f.bottom = f.top + 2 * line;
    if (f.right - f.left < tm.tmAveCharWidth) {
        PageRect limit;
        edDefaultTextRect(c.ws, &limit);
        f.right = limit.right > f.right ? limit.right : f.left + 10 * line;
    }
    return f;
}
}  // namespace

EdDone edMakeText(EdMakeCtx& c)
{
    TxFormat fmt = c.textFormat;
    // A default format read from a page file may carry the counts of some
    // text; a new text has neither tab stops nor text.
    fmt.tabCount = 0;
    fmt.textLen = 0;
    const bool vertical = c.kind == kEdKindVerticalText;
    if (vertical && !edVerticalFontDlg(c.ws, &fmt.font)) return EdDone::Cancelled;
    int32_t length, need;
    {
        GmLock<ObjRec> r(c.h);
        length = r->length;
        need = kObHeaderSize + r->nameLen + kTxDataFixed;
    }
    if (length < need && edGrow(c.h, need - length) < 0) return EdDone::Failed;
    const PageRect frame = fitFrame(c, fmt.font);
    {
        GmLock<ObjRec> r(c.h);
        r->type = kObtText;
        unsigned char* data = reinterpret_cast<unsigned char*>(r.get()) + kObHeaderSize + r->nameLen;
        const int32_t size[2] = {frame.right - frame.left, frame.bottom - frame.top};
        memcpy(data, size, sizeof size);
        memcpy(data + 8, &fmt, sizeof fmt);
        obSetRectLocked(r.get(), &frame);
    }
    if (vertical) {
        txSetVertical(c.h, true);
        txSetVertRightToLeft(c.h, true);
        GmLock<ObjRec> r(c.h);
        if (TxFormat* f = txFormatOf(r.get())) f->align |= kAlignVerticalColumns;
    }
    return EdDone::Ok;
}
