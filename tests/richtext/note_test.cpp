// Notes: the box alone, text inside the borders, sizes read back, and
// damaged records drawn and sized without a fault or a leak.
#include <gtest/gtest.h>
#include <string>
#include "richtext/txnote.h"
#include "foundation/map.h"
#include "model/obdata.h"
#include "model/obdraw.h"
#include "model/objtree.h"
#include "tests/foundation/dibcanvas.h"
#include "tests/model/objtest_util.h"
#include "tests/richtext/txobjtest.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

namespace {
// Builds note records by hand, draws them on a small canvas and checks single pixels, sizes and
// text. makeNote gives the line, background and text colours three distinct pure values, so a
// pixel's colour tells which part of the note painted it. The NoteDraw fixture sets up the page
// mapping that at() and count() rely on to turn page units into pixels. The last test damages such
// records at random and expects drawing and sizing to cope. These constants are COLORREFs with red
// in the low byte, while the canvas reports 0x00RRGGBB, so kRedRef is seen as 0xFF0000.
const COLORREF kGreen = RGB(0, 255, 0);
const COLORREF kBlueRef = RGB(0, 0, 255);
const COLORREF kRedRef = RGB(255, 0, 0);

GmHandle makeNote(const std::string& text, int16_t frameStyle = 0x201)
{
    // The length includes the NUL, so "Hello" gives 6; an empty text stores nothing, not even a
    // NUL.
    const int32_t len = text.empty() ? 0 : static_cast<int32_t>(text.size()) + 1;
    GmHandle h = newObj(kObtNote, kNoteDataSize + len);
    GmLock<ObjRec> r(h);
    r->lineColor = static_cast<int32_t>(kBlueRef);
    r->fillColor = static_cast<int32_t>(kRedRef);
    r->backColor = static_cast<int32_t>(kGreen);
    const PageRect rect{300, 300, 2700, 1500};
    obSetRectLocked(r.get(), &rect);
    NoteData d{};
    d.frameStyle = frameStyle;
    d.format = pitchFormat();
    d.format.font.lfHeight = -400;
    d.format.fixedPitch = 0;     // the font's own widths: no glyph reaches left of its cell
    // One border unit is 20 page units: 10 moves the text from 300 to 500 on the left, and vBorder
    // 5 moves it from 300 to 400 at the top.
    d.format.hBorder = 10;
    d.format.vBorder = 5;
    d.format.textLen = len;
    memcpy(obDataAt(r.get(), 0, kNoteDataSize), &d, sizeof d);
    if (len) memcpy(obDataAt(r.get(), kNoteDataSize, len), text.c_str(), len);
    return h;
}

// At zoom 100 a pixel is 15 page units, so the 200 by 200 canvas shows 3000 units each way.
// TearDown ends the mapping that SetUp began, so each test starts from a fresh one.
struct NoteDraw : testing::Test {
    DibCanvas canvas{200, 200};
    HDC dc = nullptr;
    void SetUp() override
    {
        dcSetScrollOrg(0, 0);
        dcInitMapping(nullptr);
        dc = canvas.dc();
        dcSetZoomOnDC(dc, 100);
    }
    void TearDown() override { dcExitMapping(); }
    uint32_t at(int32_t x, int32_t y) const { return canvas.at(x / 15, y / 15); }
    // Pixels of the colour (0x00RRGGBB) in a page rectangle.
    int count(const PageRect& r, uint32_t colour) const
    {
        int n = 0;
        // Steps of 15 sample each pixel once; right and bottom are exclusive. The whole note, 2400
        // by 1200 units, is 160 by 80 samples.
        for (int32_t y = r.top; y < r.bottom; y += 15)
            for (int32_t x = r.left; x < r.right; x += 15) n += at(x, y) == colour;
        return n;
    }
};
}  // namespace

TEST(Note, SizeAndTextRect)
{
    GmHandle h = makeNote("Hello");
    {
        GmLock<ObjRec> r(h);
        EXPECT_EQ(noteCalcSize(r.get()), 86 + 138 + 6);
        EXPECT_STREQ(noteGetText(r.get()), "Hello");
        PageRect tr;
        noteTextRect(r.get(), &tr);
        EXPECT_EQ(tr.left, 500);
        EXPECT_EQ(tr.top, 400);
        EXPECT_EQ(tr.right, 2500);
        EXPECT_EQ(tr.bottom, 1400);
        // A text length reaching past the record is neither trusted nor read.
        obDataSetI32(r.get(), 92, 4000);
        EXPECT_EQ(noteCalcSize(r.get()), 86 + 138 + 6);
        EXPECT_EQ(noteGetText(r.get()), nullptr);
    }
    gmFree(h);
    GmHandle empty = makeNote("");
    {
        GmLock<ObjRec> r(empty);
        EXPECT_EQ(noteCalcSize(r.get()), 86 + 138);
        EXPECT_EQ(noteGetText(r.get()), nullptr);
    }
    gmFree(empty);
}

TEST_F(NoteDraw, WithoutTextAFilledFramedBox)
{
    GmHandle h = makeNote("");
    obDraw(dc, h);
    EXPECT_EQ(at(1500, 900), 0x00FF00u);    // background
    EXPECT_EQ(at(300, 900), 0x0000FFu);     // the thick frame in the line colour
    EXPECT_EQ(at(1500, 300), 0x0000FFu);
    EXPECT_EQ(at(150, 900), 0xFFFFFFu);     // outside
    // The text colour must not show up at all when there is no text.
    EXPECT_EQ(count(PageRect{300, 300, 2700, 1500}, 0xFF0000), 0);
    gmFree(h);
}

TEST_F(NoteDraw, TextDrawsInTheFillColourInsideTheBorders)
{
    GmHandle h = makeNote("MMMM");
    obDraw(dc, h);
    // Just exact red counts, not blended glyph edges, hence the low threshold.
    EXPECT_GT(count(PageRect{500, 400, 2500, 1400}, 0xFF0000), 20);
    // Nothing of the text left of the border or below the text rectangle.
    EXPECT_EQ(count(PageRect{330, 330, 480, 1470}, 0xFF0000), 0);
    EXPECT_EQ(count(PageRect{330, 1420, 2670, 1470}, 0xFF0000), 0);
    EXPECT_EQ(at(1500, 1450), 0x00FF00u);
    gmFree(h);
}

TEST_F(NoteDraw, DamagedNotesAreDrawnAndSizedWithoutAFault)
{
    const int32_t interesting[] = {0, 1, -1, 2, 6, 138, 139, 4000, 0x7FFFFFFF, INT32_MIN, 0xFFFF, 37, 0x2FF};
    // The fixed seed repeats the same damage on each run, so the k printed with a failure
    // identifies the case.
    Rng rng(0x0C297001u);
    for (int k = 0; k < 300; ++k) {
        // Every third note is empty, so both layouts get damaged.
        GmHandle h = makeNote(k % 3 ? "Text of a note" : "");
        {
            GmLock<ObjRec> r(h);
            unsigned char* bytes = reinterpret_cast<unsigned char*>(r.get());
            const int32_t value = interesting[rng.below(std::size(interesting))];
            switch (rng.below(5)) {
            case 0: obDataSetI32(r.get(), 92, value); break;                 // text length
            // The cast keeps the low 16 bits: 0x7FFFFFFF becomes -1 and INT32_MIN becomes 0.
            case 1: obDataSetI16(r.get(), 6, static_cast<int16_t>(value)); break;   // frame style
            case 2: bytes[kObHeaderSize + rng.below(static_cast<uint32_t>(r->length - kObHeaderSize))] =
                        static_cast<uint8_t>(rng.next()); break;
            // Draws 0 to 149 data bytes. An empty note has 138, so 139 to 149 make the length
            // claim more than the note was made with.
            case 3: r->length = kObHeaderSize + static_cast<int32_t>(rng.below(150)); break;   // cut short
            default: r->rotation = static_cast<int16_t>(value); break;
            }
        }
        // Starts after the note exists and is read before it is freed, so the difference belongs
        // to drawing and sizing alone.
        LeakCheck leaks;
        MsgRecorder boxes;
        obDraw(dc, h);
        {
            GmLock<ObjRec> r(h);
            int32_t n = noteCalcSize(r.get());
            EXPECT_GE(n, kObHeaderSize) << k;
            // Whatever the record claims, the computed size must stay within the memory block that
            // holds it.
            EXPECT_LE(static_cast<uint32_t>(n), gmSize(h)) << k;
        }
        EXPECT_EQ(leaks.delta(), 0) << k;
        EXPECT_EQ(boxes.count(), 0u) << k;
        gmFree(h);
    }
}
