// The system caret of the open edit: its size, where it stands, the trace
// of its placements and keeping it in view.
#include "editor/txcaret.h"
#include "editor/txeditdc.h"
#include "editor/txeditstate.h"
#include "editor/txgeom.h"
#include "editor/txhost.h"
#include "editor/txredraw.h"
#include "foundation/dw.h"
#include "foundation/map.h"
#include "richtext/txdraw.h"
#include "richtext/txdump.h"
#include "richtext/txlinepos.h"
#include "richtext/txmeasure.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
// A page point in the device pixels of the edit window.
POINT devPoint(int32_t x, int32_t y)
{
    POINT p = {x, y};
    // The edit's own DC, when there is one, already carries the mapping. Otherwise the window's
    // mapping is selected just for the conversion, and the pop gives the caller back the mapping
    // it had.
    HDC dc = txGetEditDCField();
    if (dc) {
        LPtoDP(dc, &p, 1);
    } else {
        dcPushMapping();
        txHostSelectMapping(txGetEditWnd());
        p = {dcPageToDevX(x), dcPageToDevY(y)};
        dcPopMapping();
    }
    return p;
}

// A length in page units in device pixels, across (vertical) or along.
int32_t devLength(int32_t n, bool vertical)
{
    // Two points are converted and subtracted, so the origin of the mapping cancels out: if 0
    // lands on pixel 40 and n on pixel 56, the length is 16. The absolute value covers an axis
    // that runs the other way, and the minimum of 1 keeps a caret from being created with no size.
    const POINT a = devPoint(0, 0);
    const POINT b = vertical ? devPoint(0, n) : devPoint(n, 0);
    return std::max<int32_t>(1, std::abs(vertical ? b.y - a.y : b.x - a.x));
}

void trace(const char* format, int32_t a, int32_t b)
{
    if (!txGetTraceFlag()) return;
    char line[80];
    snprintf(line, sizeof line, format, static_cast<int>(a), static_cast<int>(b));
    dwTrace(line);
}

void traceCodes(GmHandle line)
{
    if (!txGetTraceFlag()) return;
    GmHandle dump = nullptr;
    {
        // The line is locked just while it is dumped; the dump is a block of its own that has to
        // be freed below, after its lock has ended.
        GmLock<TxLine> l(line);
        if (!l) return;
        dump = txDumpText(txLineBytes(l.get()), &l->start, txGetCaretOffset());
    }
    if (!dump) return;
    {
        GmLock<char> d(dump);
        std::string s(d.get());
        s += "\r\n";
        dwTrace(s.c_str());
    }
    gmFree(dump);
}

// The caret line's bytes and its geometry.
struct CaretLine {
    std::string bytes;
    int32_t height = 0, baseline = 0;
    TxFmtState start;
};

bool caretLine(CaretLine* out)
{
    GmLock<TxLine> l(txGetCaretLine());
    if (!l) return false;
    // The bytes are copied so that the line is unlocked again before any measuring starts. A
    // negative count is taken as an empty line.
    out->bytes.assign(txLineBytes(l.get()), static_cast<size_t>(std::max<int16_t>(0, l->info.n)));
    out->height = l->info.H;
    out->baseline = l->info.nBLO;
    out->start = l->start;
    return true;
}

// The distance along the caret line up to the caret (from the line's start
// by its alignment); the format at the caret is left in st.
int32_t alongToCaret(TxFmtState* st)
{
    CaretLine c;
    if (!caretLine(&c)) return 0;
    int32_t lead = 0;
    const int32_t s = txLineStart(txGetCaretLine(), st, &lead);
    // The offset is held within the line, then the lead bytes that txLineStart reports are taken
    // off, since measuring begins after them. With a lead of 5, a caret at offset 3 gives 0 rather
    // than -2, and so stands at the line's start position.
    const int32_t n = std::max(0, std::min<int32_t>(txGetCaretOffset(), static_cast<int32_t>(c.bytes.size())) - lead);
    TxMeasureDC m;
    TxTabsLock tabs;
    // Measuring runs the format state along the bytes, so st must be the one txLineStart has
    // filled; the callers store the result as the caret format.
    return s + txOffsetToX(m.get(), c.bytes.data() + lead, n, st, tabs.count(), tabs.stops());
}

// Top (or left) and extent of the caret across the line for the format at
// the caret: the font's ascent on the baseline; two thirds of the text
// height for sub- and superscript.
void caretAcross(const CaretLine& c, const TxFmtState& st, int32_t lineEdge, int32_t* edge, int32_t* extent)
{
    TEXTMETRICA tm;
    {
        TxMeasureDC m;
        txGetTextMetrics(m.get(), &st.font, &tm);
    }
    const int32_t textH = std::abs(static_cast<int32_t>(tm.tmHeight));
    const int32_t fontH = std::abs(static_cast<int32_t>(st.font.lfHeight));
    // The line's extra spacing lies ahead of its text, so it is added to the edge before the
    // baseline counts. For plain text, a line edge of 100, extra spacing of 10, a baseline at 40
    // and an ascent of 30 put the caret's top at 100 + 10 + 40 - 30 = 120.
    const int32_t extra = txSpacingUnits(c.start.lineExtra);
    if (st.superscript) {
        *extent = textH * 2 / 3;
        *edge = lineEdge + extra + c.height - fontH / 2 - *extent;
    } else if (st.subscript) {
        *extent = textH * 2 / 3;
        *edge = lineEdge + extra + c.baseline - std::abs(static_cast<int32_t>(tm.tmDescent)) - fontH / 5;
    } else {
        *extent = textH;
        *edge = lineEdge + extra + c.baseline - std::abs(static_cast<int32_t>(tm.tmAscent));
    }
}
}  // namespace

void txCreateCaret(HWND window, HBITMAP bitmap, int32_t width, int32_t height)
{
    trace("Create Caret = ( %d, %d )\r\n", width, height);
    CreateCaret(window, bitmap, width, height);
}

void txSetCaretPoint(int32_t x, int32_t y)
{
    trace("Set Caret Position = ( %d, %d )\r\n", x, y);
    SetCaretPos(x, y);
}

int32_t txGetCaretHeight() { return txGetCaretGeom(kTxGeomHeight); }
int32_t txGetCaretWidth() { return txGetCaretGeom(kTxGeomWidth); }

void txGetCaretXY(int32_t* x, int32_t* y)
{
    // The stored geometry has separate fields for the two directions, and each is current just for
    // the direction last placed. Either pointer may be null.
    const bool v = txIsVerticalEdit();
    if (x) *x = txGetCaretGeom(v ? kTxGeomLineLeft : kTxGeomX);
    if (y) *y = txGetCaretGeom(v ? kTxGeomY : kTxGeomLineTop);
}

int txPlaceCaret(HWND window)
{
    if (!txGetEditObj() || !txGetCaretLine()) return 0;
    if (txIsVerticalEdit()) return txPlaceCaretV(window);
    CaretLine c;
    if (!caretLine(&c)) return 0;
    TxFmtState st;
    const int32_t x = alongToCaret(&st);
    txSetCaretGeom(kTxGeomX, x);
    // The format found at the caret is kept as the caret format, which other code reads back:
    // overwriting a double-byte character takes its code page from it.
    txSetFmtState(&st, kTxFmtCaret);
    const int32_t lineTop = txLineTop(txGetCaretLine());
    txSetCaretGeom(kTxGeomLineTop, lineTop);
    int recreated = 0;
    // Position and format are stored even while there is no system caret, so callers can use the
    // geometry without one; from here on the steps touch the real caret.
    if (txGetCaretExists()) {
        int32_t top = 0, height = 0;
        caretAcross(c, st, lineTop, &top, &height);
        // The stored height is in page units and is compared before any conversion. A change of
        // font, or of sub- or superscript, shows up here as a new height, and since a system caret
        // cannot be resized it is created again.
        if (height != txGetCaretGeom(kTxGeomHeight)) {
            txSetCaretGeom(kTxGeomHeight, height);
            txSetCaretGeom(kTxGeomWidth, 2);
            txCreateCaret(window, nullptr, 2, devLength(height, true));
            recreated = 1;
        }
        const POINT d = devPoint(x, top);
        txSetCaretPoint(d.x, d.y);
        // A newly created caret starts hidden, so it is shown once it stands in the right place. A
        // caret that was not made again gets no ShowCaret, because an extra call would undo one
        // HideCaret made elsewhere.
        if (recreated) ShowCaret(window);
    }
    traceCodes(txGetCaretLine());
    return recreated;
}

int txPlaceCaretV(HWND window)
{
    if (!txGetEditObj() || !txGetCaretLine()) return 0;
    CaretLine c;
    if (!caretLine(&c)) return 0;
    TxFmtState st;
    const int32_t y = alongToCaret(&st);
    const int32_t left = txLineLeft(txGetCaretLine());
    txSetCaretGeom(kTxGeomLineLeft, left);
    txSetCaretGeom(kTxGeomY, y);
    txSetFmtState(&st, kTxFmtCaret);
    const int32_t extra = txSpacingUnits(c.start.lineExtra);
    // The stored extent leaves out the extra spacing, because the caret's left edge below starts
    // after that spacing.
    txSetLineExtent(c.height - extra);
    int recreated = 0;
    if (txGetCaretExists()) {
        int32_t edge = 0, width = 0;
        caretAcross(c, st, left, &edge, &width);
        // Width and height change roles in vertical text: the width follows the font and the
        // height stays at 2 device pixels.
        if (width != txGetCaretGeom(kTxGeomWidth)) {
            txSetCaretGeom(kTxGeomWidth, width);
            txSetCaretGeom(kTxGeomHeight, 2);
            txCreateCaret(window, nullptr, devLength(width, false), 2);
            recreated = 1;
        }
        const POINT d = devPoint(left + extra, y);
        txSetCaretPoint(d.x, d.y);
        if (recreated) ShowCaret(window);
    }
    traceCodes(txGetCaretLine());
    return recreated;
}

void txShowEditCaret(HWND window)
{
    if (!window || !txGetEditObj()) return;
    // The last stored size is used, or 1 pixel when none has been stored yet; placing the caret
    // then corrects it if the format at the caret calls for another size.
    if (txIsVerticalEdit())
        txCreateCaret(window, nullptr, txGetCaretWidth() > 0 ? devLength(txGetCaretWidth(), false) : 1, 2);
    else
        txCreateCaret(window, nullptr, 2, txGetCaretHeight() > 0 ? devLength(txGetCaretHeight(), true) : 1);
    // The flag must be set before the caret is placed, since txPlaceCaret leaves the system caret
    // alone while it is off.
    txSetCaretExists(true);
    // An answer of 1 means that txPlaceCaret made the caret again and showed it itself. On 0 the
    // caret created above is still hidden and is shown here.
    if (!txPlaceCaret(window)) ShowCaret(window);
}

void txHideCaret(HWND window)
{
    if (txGetEditObj() && txGetCaretExists()) HideCaret(window);
}

void txShowCaret(HWND window)
{
    if (txGetEditObj() && txGetCaretExists()) ShowCaret(window);
}

void txDestroyCaret(HWND)
{
    if (txGetCaretExists()) DestroyCaret();
    txSetCaretExists(false);
}

int txScrollToCaret(HWND window)
{
    if (!txGetEditObj() || !txGetCaretLine()) return 0;
    // Placing comes first because the tests below read the stored geometry, which is out of date
    // after the caret's offset or line has changed.
    txPlaceCaret(window);
    PageRect client;
    dcPushMapping();
    txHostSelectMapping(window);
    wndGetClientPage(window, &client);
    dcPopMapping();
    const int32_t extent = txGetLineExtent();
    PagePoint target;
    if (!txIsVerticalEdit()) {
        const int32_t top = txGetCaretGeom(kTxGeomLineTop), x = txGetCaretGeom(kTxGeomX);
        // Nothing scrolls when the whole line extent and the caret's position along it lie inside
        // the client area. With a client area from 0 to 500, a line top of 480 and an extent of
        // 30, the line ends at 510, so the target is 510; a line that starts above the client area
        // is aimed at by its top instead.
        if (top >= client.top && top + extent <= client.bottom && x >= client.left && x <= client.right) return 0;
        target = {x, top < client.top ? top : top + extent};
    } else {
        const int32_t left = txGetCaretGeom(kTxGeomLineLeft), y = txGetCaretGeom(kTxGeomY);
        if (left >= client.left && left + extent <= client.right && y >= client.top && y <= client.bottom) return 0;
        const int32_t right = left + extent;
        int32_t x;
        // In right-to-left text the left edge is the target as soon as it lies beyond the client's
        // left side, since the lines advance that way.
        if (txIsRtlEdit()) x = left < client.left ? left : right;
        else x = right < client.left ? left : right;
        target = {x, y};
    }
    txFlushDirty(window);
    txHostScrollToPoint(window, target.x, target.y);
    return 1;
}
