// Painting text objects through the type-40 and type-138 draw rows: frame,
// column rules, ruled lines, transparency, shadows, vertical placement, tab
// stops, rotation and rectangles. Drawing is read back from enhanced
// metafiles recorded in page units.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "richtext/txcode.h"
#include "richtext/txfitted.h"
#include "richtext/txformat.h"
#include "richtext/txmeasure.h"
#include "richtext/txobj.h"
#include "richtext/txpaint.h"
#include "richtext/txtext.h"
#include "model/obdraw.h"
#include "model/objgeom.h"
#include "model/shadow.h"
#include "tests/foundation/dibcanvas.h"
#include "tests/richtext/emfrec.h"
#include "tests/richtext/rtbuild.h"
#include "tests/support/msgrecorder.h"

namespace {

// Line, fill and background colour, in that order, as COLORREF values with red in the low byte.
// Text is drawn in the second one.
const int32_t kColours[3] = {0x000000, 0x0000FF, 0x00FFFF};

TxFormat paintFormat(int32_t flags = 0, uint16_t align = 0, uint8_t background = 1, int16_t frame = 0)
{
    TxFormat f;
    LOGFONTA lf = plainState().font;
    txInitFormat(&f, &lf, flags, align, background, 4, frame);
    return f;
}

// The default rectangle is 6000 wide and 3000 high, which the column and ruled line counts below
// rely on. The caller frees the object.
GmHandle textObj(const TxFormat& f, const std::string& text, PageRect r = {1000, 1000, 7000, 4000})
{
    return txCreateObj(&r, kColours, &f, text.c_str());
}

struct Drawn {
    // The first three are counts; the text records below keep their drawing order, which the
    // shadow test depends on.
    int polygons, lines, texts;
    std::vector<int32_t> rops;
    std::vector<EmfText> text;
};

// Draws the object into a metafile and reads the records back once the recording is finished. The
// object is not freed, so a test can change it and paint it again.
Drawn paint(GmHandle h)
{
    EmfRecording rec;
    obDraw(rec.dc(), h);
    rec.finish();
    return {rec.polygons(), rec.lines(), static_cast<int>(rec.texts().size()), rec.rop2s(), rec.texts()};
}

TEST(TxPaint, ColumnsRulesAndFrame)
{
    // Rules stand between columns, so three columns have two and four have three; the rule value
    // 0x0F00 draws none. The frame is the one polygon.
    struct { int16_t columns; int16_t rule; int16_t frame; int lines; int polygons; } rows[] = {
        {0, 0, 0, 0, 0},
        {1, 0, 0, 0, 0},
        {1, 0, 1, 0, 1},
        {3, 0, 1, 2, 1},
        {3, 0x0F00, 1, 0, 1},
        {4, 0x0100, 0, 3, 0},
    };
    std::string text = Rt().t("first").code(kTxColBreak, Rt::le(0, 4)).t("\rsecond").s();
    for (const auto& row : rows) {
        TxFormat f = paintFormat(0, 0, 1, row.frame);
        f.columnCount = row.columns;
        f.columnRule = row.rule;
        GmHandle h = textObj(f, text);
        Drawn d = paint(h);
        EXPECT_EQ(row.lines, d.lines) << row.columns << " " << row.rule;
        EXPECT_EQ(row.polygons, d.polygons) << row.columns << " " << row.rule;
        ASSERT_EQ(2, d.texts);
        // With one column or none the column break does not move the text sideways, and "second"
        // is simply the next line. Otherwise it starts at the top of the next column, 6000 / 3 =
        // 2000 or 6000 / 4 = 1500 further right.
        if (row.columns <= 1) {
            EXPECT_EQ(d.text[0].x, d.text[1].x);
            EXPECT_LT(d.text[0].y, d.text[1].y);
        } else {
            EXPECT_EQ(d.text[0].x + 6000 / row.columns, d.text[1].x);
            EXPECT_EQ(d.text[0].y, d.text[1].y);
        }
        gmFree(h);
    }
}

TEST(TxPaint, TransparentObjectDrawsWithNotXorPenAndRestoresTheMode)
{
    GmHandle h = textObj(paintFormat(), "text");
    Drawn plain = paint(h);
    EXPECT_TRUE(plain.rops.empty());
    obSetFlags(h, kObfTransparent, true);
    Drawn clear = paint(h);
    // One change sets the mode and one puts it back; a new device context starts with R2_COPYPEN.
    ASSERT_EQ(2u, clear.rops.size());
    EXPECT_EQ(R2_NOTXORPEN, clear.rops[0]);
    EXPECT_EQ(R2_COPYPEN, clear.rops[1]);
    DibCanvas c(100, 100);
    // Starting from a mode other than the default shows that the earlier mode is restored, not
    // just R2_COPYPEN.
    SetROP2(c.dc(), R2_XORPEN);
    GmLock<ObjRec> r(h);
    txDraw(c.dc(), r.get());
    EXPECT_EQ(R2_XORPEN, GetROP2(c.dc()));
    gmFree(h);
}

TEST(TxPaint, ShadowIsAPolygonUnderAnOpaqueBackgroundElseShadowText)
{
    ShadowSpec spec = {0, 0, 0};
    // The shadow setting is shared by the whole program, so the earlier one is kept and put back
    // at the end.
    ShadowSpec previous = shdSetCurrent(&spec);
    GmHandle opaque = textObj(paintFormat(0, 0, 2), "text");
    obSetFlags(opaque, kObfShadow, true);
    Drawn a = paint(opaque);
    // One polygon is the shadow and the other the background; the text is drawn just once.
    EXPECT_EQ(2, a.polygons);
    EXPECT_EQ(1, a.texts);

    GmHandle clear = textObj(paintFormat(0, 0, 1), "text");
    obSetFlags(clear, kObfShadow, true);
    Drawn b = paint(clear);
    EXPECT_EQ(0, b.polygons);
    // With no background to cast the shadow, the text is drawn twice: first moved by the offset in
    // the shadow colour, then in place on top of it. The other order would let the shadow cover
    // the text.
    ASSERT_EQ(2, b.texts);
    int32_t dx, dy;
    shdGetOffset(&dx, &dy);
    EXPECT_EQ(b.text[1].x + dx, b.text[0].x);
    EXPECT_EQ(b.text[1].y + dy, b.text[0].y);
    EXPECT_EQ(static_cast<COLORREF>(shdGetColor()), b.text[0].colour);
    EXPECT_EQ(static_cast<COLORREF>(kColours[1]), b.text[1].colour);
    EXPECT_EQ(100, dx);
    gmFree(opaque);
    gmFree(clear);
    shdSetCurrent(&previous);
}

TEST(TxPaint, VerticalPlacementOfTextTallerThanItsFrame)
{
    std::string tall;
    for (int i = 0; i < 12; ++i) tall += "line\r";
    tall += "end";
    // Gives the y of the first text drawn, or -1 if there was none. Page y grows downwards, so a
    // smaller value is higher up.
    auto firstY = [&](uint16_t align, const std::string& text) {
        GmHandle h = textObj(paintFormat(0, align), text, PageRect{1000, 1000, 7000, 2000});
        Drawn d = paint(h);
        gmFree(h);
        return d.texts ? d.text[0].y : -1;
    };
    // Thirteen lines do not fit in a frame 1000 high. Alignment 0x10 then starts at the top like
    // 0x4, so the beginning stays in view, whereas 0x8 starts above that.
    int32_t top = firstY(0x4, tall);
    EXPECT_EQ(top, firstY(0x10, tall));
    EXPECT_LT(firstY(0x8, tall), top);
    EXPECT_EQ(top, firstY(0x0, tall));
    // A short text sits on the frame's bottom.
    EXPECT_GT(firstY(0x10, "end"), firstY(0x4, "end"));
}

TEST(TxPaint, RuledLinesOnlyForUnturnedPlainText)
{
    // Both flags and a rotation of 0 are needed; each of the other rows lacks one of these.
    struct { int32_t flags; int16_t rotation; bool lines; } rows[] = {
        {kTxfPlainOnly | kTxfRuled, 0, true},
        {kTxfPlainOnly | kTxfRuled, 900, false},
        {kTxfRuled, 0, false},
        {kTxfPlainOnly, 0, false},
    };
    for (const auto& row : rows) {
        GmHandle h = textObj(paintFormat(row.flags), "text");
        {
            GmLock<ObjRec> r(h);
            // The angle is written straight into the record, so the rectangle is not turned and
            // only the angle differs from the first row.
            r->rotation = row.rotation;
        }
        Drawn d = paint(h);
        // 3000 high, pitch 240 + 80: nine rules.
        EXPECT_EQ(row.lines ? 9 : 0, d.lines) << row.flags << " " << row.rotation;
        gmFree(h);
    }
    EmfRecording rec;
    PageRect r = {0, 0, 1000, 1000};
    // A pitch of 0 or less must draw nothing, as stepping by it would never reach the bottom. The
    // three lines counted all come from the last call: 1000 / 300 gives 3.
    txDrawRuledLines(rec.dc(), &r, 0, 0, 0);
    txDrawRuledLines(rec.dc(), &r, -5, 0, 0);
    txDrawRuledLines(rec.dc(), &r, 300, 0, 0);
    rec.finish();
    EXPECT_EQ(3, rec.lines());
}

TEST(TxPaint, StoredStopsEndAtTheRectangleAndTableCellsHaveNone)
{
    std::string text = Rt().code(kTxTabArray, Rt::le(3, 2) + Rt::le(500, 2) + Rt::le(1000, 2) + Rt::le(1500, 2)).t("a\tb").s();
    GmHandle h = textObj(paintFormat(), text);
    PageRect rect = {0, 0, 4321, 1000};
    {
        GmLock<ObjRec> r(h);
        TxFormat* f = txFormatOf(r.get());
        // Creating the object has already taken the stops out of the text's tab code and into its
        // format.
        ASSERT_EQ(3, f->tabCount);
        int count = 0;
        int32_t spacing = 0;
        GmHandle stops = txGetTabStops(&rect, f, &count, &spacing, false);
        ASSERT_EQ(3, count);
        {
            GmLock<int32_t> s(stops);
            EXPECT_EQ(500, s.get()[0]);
            EXPECT_EQ(1000, s.get()[1]);
            // The last stop is moved from 1500 to the rectangle's right edge; the ones before it
            // keep their stored values.
            EXPECT_EQ(4321, s.get()[2]);
        }
        // The stops come in a block of their own that the caller frees, after the lock on it has
        // ended.
        gmFree(stops);
        f->flags |= kTxfTableCell;
        // For a table cell there is no block to free, and the count is set to 0 instead of keeping
        // the 3 from the call before.
        EXPECT_EQ(nullptr, txGetTabStops(&rect, f, &count, &spacing, false));
        EXPECT_EQ(0, count);
    }
    gmFree(h);
}

TEST(TxPaint, RotationTurnsTheRectangleAndKeepsTheTextSize)
{
    GmHandle h = textObj(paintFormat(), "text", PageRect{0, 0, 2000, 1000});
    PagePoint pivot = {0, 0};
    // Angles are in tenths of a degree. The centre (1000, 500) turns about the origin to (500,
    // -1000), and the object's width and height change places.
    txRotate(h, &pivot, 900);
    {
        GmLock<ObjRec> r(h);
        EXPECT_EQ(900, r->rotation);
        EXPECT_EQ(1000, r->width);
        EXPECT_EQ(2000, r->height);
        EXPECT_EQ(500, r->cx);
        EXPECT_EQ(-1000, r->cy);
        PageRect t;
        txTextRectOf(r.get(), &t);
        // The text rectangle keeps the unturned width of 2000, so turning the object does not wrap
        // its lines anew.
        EXPECT_EQ(2000, t.right - t.left);
    }
    // 900 + 2700 makes a full turn, which is stored as 0 rather than 3600.
    txRotate(h, nullptr, 2700);
    PageRect out;
    txRecalcRect(&out, h);
    EXPECT_EQ(2000, out.right - out.left);
    {
        GmLock<ObjRec> r(h);
        EXPECT_EQ(0, r->rotation);
        r->flags |= kObfNoRotate;
    }
    // With kObfNoRotate set the call leaves the angle as it was.
    txRotate(h, nullptr, 450);
    {
        GmLock<ObjRec> r(h);
        EXPECT_EQ(0, r->rotation);
    }
    gmFree(h);
}

TEST(TxPaint, HyperlinkEnclosingAPosition)
{
    std::string s = Rt().t("go ").str(kTxLinkStart, "outer").t("ab ").str(kTxLinkStart, "inner").t("cd").code(kTxLinkOff)
                        .t(" ef").code(kTxLinkOff).t(" gh").s();
    // Looks up a piece of the text by its byte offset, codes included, and gives the link's name,
    // or "-" where no link encloses it.
    auto at = [&](const char* what) {
        int32_t pos = static_cast<int32_t>(s.find(what));
        GmHandle g = txFindLinkAt(s.c_str(), pos);
        // The temporary lock lasts to the end of the full expression, so the name is copied before
        // the block is unlocked and then freed.
        std::string out = g ? std::string(static_cast<const char*>(GmLock<char>(g).get())) : "-";
        gmFree(g);
        return out;
    };
    EXPECT_EQ("-", at("go"));
    // Where links are nested the innermost one still open wins: "ab" is only in the outer link,
    // "cd" in both, and "gh" follows both ends.
    EXPECT_EQ("outer", at("ab"));
    EXPECT_EQ("inner", at("cd"));
    EXPECT_EQ("-", at("gh"));
    EXPECT_EQ(nullptr, txFindLinkAt("plain", 2));
}

TEST(TxPaint, LinkColourHasADefaultUntilSet)
{
    // The colour is shared by the whole program. This check needs the default still in place, so
    // the test sets blue again before it ends.
    EXPECT_EQ(RGB(0, 0, 255), txGetLinkColor());
    txSetLinkColor(RGB(0, 128, 0));
    EXPECT_EQ(RGB(0, 128, 0), txGetLinkColor());
    GmHandle h = textObj(paintFormat(), Rt().str(kTxLinkStart, "x").t("link").code(kTxLinkOff).s());
    Drawn d = paint(h);
    ASSERT_EQ(1, d.texts);
    EXPECT_EQ(RGB(0, 128, 0), d.text[0].colour);
    txSetLinkColor(RGB(0, 0, 255));
    gmFree(h);
}

// Builds the record by hand: the fixed part, then the text directly behind the TxSimpleBlock. The
// memory is zeroed first, so fields not set here are 0, and length must cover fixed part and text
// together.
GmHandle labelObj(const std::string& text, PageRect r, int16_t frame)
{
    int32_t len = static_cast<int32_t>(text.size());
    GmHandle h = gmReAlloc(nullptr, kTxSimpleFixed + len);
    GmLock<ObjRec> o(h);
    memset(o.get(), 0, kTxSimpleFixed + len);
    o->length = kTxSimpleFixed + len;
    o->type = kObtLabel;
    o->layer = 1;
    o->xScale = o->yScale = kObScaleOne;
    o->lineColor = kColours[0];
    o->fillColor = kColours[1];
    o->backColor = kColours[2];
    obSetRectLocked(o.get(), &r);
    TxSimpleBlock* b = txSimpleOf(o.get());
    b->font = plainState().font;
    b->frameStyle = frame;
    b->textLen = len;
    // The copy takes the terminator along, while textLen leaves it out.
    memcpy(b + 1, text.c_str(), len + 1);
    return h;
}

TEST(TxPaint, SimpleTextDrawsItsTextInsideTheFrame)
{
    GmHandle h = labelObj("label", PageRect{1000, 1000, 5000, 2000}, 1);
    Drawn d = paint(h);
    ASSERT_EQ(1, d.texts);
    EXPECT_EQ("label", d.text[0].text);
    // The text starts 80 units in from the object's left edge at 1000.
    EXPECT_EQ(1080, d.text[0].x);
    EXPECT_EQ(1, d.polygons);
    {
        GmLock<ObjRec> r(h);
        r->fillKind = kFillSolid;
        r->flags |= kObfShadow;
    }
    ShadowSpec spec = {0, 0, 0};
    ShadowSpec previous = shdSetCurrent(&spec);
    // 20 page units to the pixel: the object covers (50, 50)-(250, 100).
    DibCanvas c(400, 200);
    // The mapping mode comes first, since Windows ignores the extent calls while MM_TEXT is set.
    SetMapMode(c.dc(), MM_ANISOTROPIC);
    SetWindowExtEx(c.dc(), 20, 20, nullptr);
    SetViewportExtEx(c.dc(), 1, 1, nullptr);
    obDraw(c.dc(), h);
    // The canvas gives red in the high byte, so the background 0x00FFFF reads back as 0xFFFF00;
    // both are yellow.
    EXPECT_EQ(0xFFFF00u, c.at(200, 95));            // background
    // The shadow reaches 100 units, or 5 pixels, to the right of the edge at 250, so this pixel is
    // in the shadow but outside the object.
    EXPECT_NE(0xFFFFFFu, c.at(252, 102));           // shadow beyond the corner
    EXPECT_EQ(0xFFFFFFu, c.at(300, 150));
    shdSetCurrent(&previous);
    gmFree(h);
}

} // namespace

namespace {

TEST(TxPaintFitted, ExtentCoversEveryGlyphAndKeepsTheStartPoint)
{
    TxFormat f = paintFormat(kTxfCurve);
    GmHandle h = textObj(f, "fitted text\rsecond", PageRect{1000, 1000, 7000, 4000});
    {
        GmLock<ObjRec> r(h);
        RECT ext;
        POINT start;
        ASSERT_EQ(1, txMeasureFitted(nullptr, r.get(), &ext, &start));
        EXPECT_EQ(1000, ext.left);
        EXPECT_EQ(1000, ext.top);
        // The bounds are loose because glyph sizes depend on the font found. They only show that
        // the extent follows the text and not the frame, which reaches to 7000 and 4000.
        EXPECT_GT(ext.right, 1000 + 500);
        EXPECT_LT(ext.right, 7000);
        EXPECT_GT(ext.bottom, 1000 + 400);
        EXPECT_LT(ext.bottom, 2000);
        EXPECT_EQ(1000, start.x);
        EXPECT_EQ(1000, start.y);
    }
    PageRect out;
    txRecalcRect(&out, h);
    {
        GmLock<ObjRec> r(h);
        PagePoint origin;
        ASSERT_TRUE(txGetOriginLocked(r.get(), &origin));
        EXPECT_EQ(1000, out.left);
        EXPECT_EQ(1000, out.top);
        // The start point is kept relative to the object's centre, so it has to be worked out anew
        // when recalculation shrinks the rectangle and moves that centre.
        EXPECT_EQ(1000 - r->cx, origin.x);
        EXPECT_EQ(1000 - r->cy, origin.y);
        EXPECT_LT(out.right, 7000);
    }
    // Drawn again, the text starts where it started.
    Drawn d = paint(h);
    ASSERT_EQ(2, d.texts);
    // Painting after the recalculation shows that the stored origin leads back to the same x,
    // 1000.
    EXPECT_EQ(1000, d.text[0].x);
    gmFree(h);
}

} // namespace
