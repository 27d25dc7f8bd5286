// 3-D text records: creation, the rectangle with its shadow and rotation,
// scaling, stores that fail, the page-file round trip and damaged records.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include "model/obj.h"
#include "model/qzfobj.h"
#include "richtext/tx3d.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

namespace {
// Makes 3-D text objects, changes them through the tx3d functions and checks the stored fields,
// the rectangle and the file form. make3d creates the objects, and Tx3dView locks one and gives
// access to its data and text. For the file tests, fullRecord sets fields to unusual values and
// recordFileBytes turns the result into bytes that can be damaged. The numbers fit together as 86
// header bytes, 126 fixed data bytes and a 13-byte entry for "text", 225 in all. The three colours
// here are edge, face and gradient end, in that order.
const Tx3dColors k3dColors = {0x0000FF, 0x00FF00, 0xFF0000};

LOGFONTA arial(int32_t height)
{
    LOGFONTA lf = {};
    lf.lfHeight = height;
    lf.lfWeight = 700;
    strcpy(lf.lfFaceName, "Arial");
    return lf;
}

// dx and dy are the signed shadow offsets, which end up in depthX and depthY. The caller owns the
// returned handle.
GmHandle make3d(int16_t dx, int16_t dy, int32_t height = -400, const char* text = "text")
{
    const ShadowSpec s = {dx, dy, 0x808080};
    const LOGFONTA lf = arial(height);
    return tx3dCreate(text, 3, &k3dColors, &s, &lf);
}

struct Tx3dView {
    explicit Tx3dView(GmHandle h) : lock(h), d(tx3dDataOf(lock.get(), &held)) {}
    GmLock<ObjRec> lock;
    // Must stay between lock and d. Members are initialised in the order of declaration, so held
    // is zeroed first and then filled by the tx3dDataOf call that sets d; declared after d, it
    // would be reset to 0.
    int32_t held = 0;
    Tx3dData* d;
    std::string text() const
    {
        const char* t = tx3dGetText(d, held);
        // A std::string can't be built from a null pointer, so a missing entry gets a visible
        // marker.
        return t ? t : "<none>";
    }
};

TEST(Tx3dCreate, NewTextHasTheDefaultStyleStepsAndColours)
{
    LeakCheck leaks;
    GmHandle h = make3d(100, 60);
    ASSERT_NE(h, nullptr);
    {
        Tx3dView v(h);
        ASSERT_NE(v.d, nullptr);
        EXPECT_EQ(v.lock->type, 39);
        EXPECT_EQ(v.lock->layer, 3);
        // 86 + 126 fixed bytes, then the text entry: 8 + "text" + NUL.
        EXPECT_EQ(v.lock->length, 212 + 13);
        EXPECT_EQ(v.d->size, 126 + 13);
        // bytes is the length of the entry list, 13 here, so what remains is the fixed part.
        EXPECT_EQ(v.d->size - v.d->bytes, 126);
        EXPECT_EQ(v.d->count, 1);
        EXPECT_EQ(v.d->mask, 1u);
        EXPECT_EQ(v.d->version, 38);
        EXPECT_EQ(v.d->style, 0x117);
        EXPECT_EQ(v.d->options, 0);
        EXPECT_EQ(v.d->gradSteps, 64);
        EXPECT_EQ(v.d->faceColor, 0x00FF00);
        EXPECT_EQ(v.d->edgeColor, 0x0000FF);
        EXPECT_EQ(v.d->endColor, 0xFF0000);
        EXPECT_EQ(v.d->shadowColor, 0x808080);
        EXPECT_EQ(v.d->depthX, 100);
        EXPECT_EQ(v.d->depthY, 60);
        EXPECT_EQ(v.d->font.lfHeight, -400);
        EXPECT_EQ(v.lock->fillColor, 0x00FF00);
        EXPECT_EQ(v.lock->lineColor, 0x0000FF);
        EXPECT_EQ(v.lock->xScale, 0xFFFF);
        EXPECT_EQ(v.lock->yScale, 0xFFFF);
        EXPECT_EQ(v.text(), "text");
        // Without rotation the object's box equals the unrotated box kept in the data.
        EXPECT_EQ(v.lock->width, v.d->width);
        EXPECT_EQ(v.lock->height, v.d->height);
        EXPECT_GT(v.d->width, 400);
    }
    gmFree(h);
    EXPECT_EQ(leaks.delta(), 0);
}

// The shadow widens and heightens the rectangle by its size on either side;
// the margin is |lfHeight| / 8 (50 here) on every side.
TEST(Tx3dRect, ShadowGrowsTheRectangleOnItsSide)
{
    GmHandle plain = make3d(0, 0);
    int32_t w0, h0;
    {
        Tx3dView v(plain);
        // The size without a shadow is the baseline for the differences below.
        w0 = v.d->width;
        h0 = v.d->height;
        EXPECT_EQ(tx3dMargin(v.d), 50);
    }
    // The expected growth is the absolute value of each offset: {-40, -20} adds 40 to the width
    // and 20 to the height.
    struct Row { int16_t dx, dy; int32_t dw, dh; } rows[] = {
        {100, 60, 100, 60}, {-100, 0, 100, 0}, {0, -140, 0, 140}, {-40, -20, 40, 20},
    };
    for (const Row& c : rows) {
        GmHandle h = make3d(c.dx, c.dy);
        Tx3dView v(h);
        EXPECT_EQ(v.d->width - w0, c.dw) << c.dx << "," << c.dy;
        EXPECT_EQ(v.d->height - h0, c.dh) << c.dx << "," << c.dy;
        gmFree(h);
    }
    // The measured rectangle, before centring: a negative dy moves its top up.
    PageRect up, none;
    GmHandle h = make3d(0, -140);
    ASSERT_EQ(tx3dMeasure(h, &up), 1);
    ASSERT_EQ(tx3dMeasure(plain, &none), 1);
    EXPECT_EQ(up.bottom - up.top, none.bottom - none.top + 140);
    gmFree(h);
    gmFree(plain);
}

TEST(Tx3dRect, RotatedRectangleIsTheBoundingBox)
{
    GmHandle h = make3d(0, 0);
    int32_t w, hg;
    {
        Tx3dView v(h);
        w = v.d->width;
        hg = v.d->height;
    }
    // Angles are in tenths of a degree, so this is a quarter turn. The object's width and height
    // swap, give or take a unit of rounding, while the data keeps the unrotated size.
    tx3dRotate(h, PagePoint{0, 0}, 900);
    {
        Tx3dView v(h);
        EXPECT_EQ(v.lock->rotation, 900);
        EXPECT_NEAR(v.lock->width, hg, 1);
        EXPECT_NEAR(v.lock->height, w, 1);
        EXPECT_EQ(v.d->width, w);
        EXPECT_EQ(v.d->height, hg);
    }
    // Rotation adds to what is there and wraps at 3600: 900 + 3150 = 4050, which is stored as 450.
    tx3dRotate(h, PagePoint{0, 0}, 2700 + 450);
    {
        Tx3dView v(h);
        EXPECT_EQ(v.lock->rotation, 450);
        // Both sides of a box turned by 45 degrees: (w + h) / sqrt 2.
        EXPECT_NEAR(v.lock->width, (w + hg) * 0.70710678, 2);
        EXPECT_NEAR(v.lock->height, (w + hg) * 0.70710678, 2);
        EXPECT_EQ(v.d->width, w);
    }
    gmFree(h);
}

TEST(Tx3dScale, TwiceTheHeightDoublesTheFontAndKeepsTheDepth)
{
    GmHandle h = make3d(100, 60);
    PageRect rc;
    obGetRect(h, &rc);
    // The width stays the same and just the height doubles; the font height follows it from -400
    // to -800, and the margin, an eighth of that, from 50 to 100.
    PageRect twice = {rc.left, rc.top, rc.right, rc.top + 2 * (rc.bottom - rc.top)};
    tx3dScale(h, &twice);
    Tx3dView v(h);
    EXPECT_EQ(v.d->font.lfHeight, -800);
    EXPECT_EQ(v.d->depthX, 100);
    EXPECT_EQ(v.d->depthY, 60);
    EXPECT_EQ(tx3dMargin(v.d), 100);
    gmFree(h);
}

TEST(Tx3dStore, FailedGrowthLeavesTheObjectAsItWas)
{
    MsgRecorder boxes;
    GmHandle h = make3d(20, 20);
    // A copy of all 225 bytes, header included, so that a partly made change anywhere in the
    // record is noticed.
    const std::vector<uint8_t> before = [&] {
        GmLock<uint8_t> p(h);
        return std::vector<uint8_t>(p.get(), p.get() + 225);
    }();
    // Starts once the object exists, so just the attempts to store the new text are measured.
    LeakCheck leaks;
    // Each round moves the simulated failure further on, to reach later steps of the same store.
    for (int n = 1; n <= 3; ++n) {
        gmFailAfter(n);
        GmHandle done = tx3dSetText(h, "a much longer text than before");
        // Turned off at once, so that the checks below don't run into the simulated failure.
        gmFailAfter(0);
        // A successful store has changed the record, so the comparison with the old bytes no
        // longer applies.
        if (done) break;
        GmLock<uint8_t> p(h);
        EXPECT_EQ(memcmp(p.get(), before.data(), before.size()), 0) << n;
        EXPECT_EQ(reinterpret_cast<ObjRec*>(p.get())->length, 225);
    }
    EXPECT_EQ(leaks.delta(), 0);
    EXPECT_GE(boxes.count(), 1u);
    gmFree(h);
}

TEST(Tx3dText, EmptyTextRemovesTheEntryAndKeepsTheRectangle)
{
    GmHandle h = make3d(0, 0);
    PageRect before;
    obGetRect(h, &before);
    ASSERT_EQ(tx3dSetText(h, ""), h);
    Tx3dView v(h);
    EXPECT_EQ(v.d->count, 0);
    EXPECT_EQ(v.d->mask, 0u);
    // The 13-byte entry is gone and the fixed part remains.
    EXPECT_EQ(v.d->size, 126);
    EXPECT_EQ(v.text(), "<none>");
    PageRect after;
    obGetRectLocked(v.lock.get(), &after);
    // With no text left to measure, the old width must survive.
    EXPECT_EQ(after.right - after.left, before.right - before.left);
    gmFree(h);
}

// Sets values that differ from those of a new object, such as 17 steps instead of 64, so that a
// field lost on the way through the file shows up. The caller frees the handle.
GmHandle fullRecord()
{
    GmHandle h = make3d(-40, 80);
    GmLock<ObjRec> r(h);
    Tx3dData* d = tx3dDataOf(r.get(), nullptr);
    d->options = 2;
    d->gradKind = 12;
    d->gradSteps = 17;
    d->font.lfItalic = 1;
    d->font.lfWidth = 90;
    d->font.lfEscapement = 0;
    d->font.lfCharSet = 2;
    return h;
}

TEST(Tx3dFile, SaveAndReadKeepEveryFieldAndTheText)
{
    MsgRecorder boxes;
    LeakCheck leaks;
    GmHandle h = fullRecord();
    GmHandle file = qzfObjToFile(h);
    ASSERT_NE(file, nullptr);
    const uint32_t n = gmSize(file);
    {
        GmLock<uint8_t> f(file);
        // The 3-D text data starts at byte 72 of the file form.
        const uint8_t* t = f.get() + 72;
        int32_t v;
        memcpy(&v, t, 4);
        // The data is 6 bytes shorter in the file than in memory, 133 against 139.
        EXPECT_EQ(v, 139 - 6);
        memcpy(&v, t + 92, 4);
        EXPECT_EQ(v, 0);
        memcpy(&v, t + 80, 4);
        EXPECT_EQ(v, 0x00FF00);
        memcpy(&v, t + 96, 4);
        EXPECT_EQ(v, 0xFF0000);
        // The entry starts at 120, which is 126 - 6, and its text follows the 8-byte head.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(t + 128)), "text");
    }
    GmHandle back = nullptr;
    {
        GmLock<uint8_t> f(file);
        back = qzfObjFromFile(f.get(), n);
    }
    ASSERT_NE(back, nullptr);
    {
        GmLock<ObjRec> a(h), b(back);
        EXPECT_EQ(b->length, a->length);
        // Compares all the data after the 86-byte header: 126 fixed bytes and the 13 of the entry.
        EXPECT_EQ(memcmp(reinterpret_cast<uint8_t*>(a.get()) + 86, reinterpret_cast<uint8_t*>(b.get()) + 86, 139), 0);
    }
    gmFree(back);
    gmFree(file);
    gmFree(h);
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(leaks.delta(), 0);
}

Bytes recordFileBytes()
{
    GmHandle h = fullRecord();
    GmHandle file = qzfObjToFile(h);
    Bytes b;
    {
        GmLock<uint8_t> f(file);
        b.assign(f.get(), f.get() + gmSize(file));
    }
    // The record's first four bytes hold its size. Cutting to it drops spare bytes at the end of
    // the memory block, so that damage and truncation hit real data.
    b.resize(static_cast<size_t>(get32(b, 0)));
    gmFree(file);
    gmFree(h);
    return b;
}

TEST(Tx3dFile, RecordsWhoseSizeEntriesOrTextDoNotFitAreRefused)
{
    const size_t td = 72;
    // Each row overwrites one 32-bit value of a valid record. The last one shortens the entry from
    // 13 to 12: 8 for the head and 4 for "text", with no room for the NUL.
    struct Row { const char* what; size_t at; int32_t value; } rows[] = {
        {"size too large", td + 0, 500},
        {"size too small", td + 0, 100},
        {"entry count beyond the entries", td + 112, 2},
        {"entry length beyond the list", td + 116, 400},
        {"negative entry length", td + 120, -8},
        {"entry length below its head", td + 120, 4},
        {"text without its NUL", td + 120, 12},
    };
    for (const Row& c : rows) {
        MsgRecorder boxes;
        LeakCheck leaks;
        Bytes b = recordFileBytes();
        put32(b, c.at, c.value);
        GmHandle r = qzfObjFromFile(b.data(), static_cast<uint32_t>(b.size()));
        EXPECT_EQ(r, nullptr) << c.what;
        gmFree(r);
        // Stops the test here if no message came, because last() below needs one.
        ASSERT_GE(boxes.count(), 1u) << c.what;
        EXPECT_EQ(boxes.last().text, "Reading object failed") << c.what;
        EXPECT_EQ(leaks.delta(), 0) << c.what;
    }
}

// Damage at drawn places: any record the reader accepts measures, draws and
// answers its text within its bytes.
TEST(Tx3dFile, SeededDamageIsRefusedOrSafe)
{
    MsgRecorder boxes;
    LeakCheck leaks;
    const Bytes good = recordFileBytes();
    Rng rng(0x3D7E);
    // Mostly values at or next to real sizes: 8 for the entry head, 13 for the entry, 126 for the
    // fixed part, and 133 and 139 for the data in file and memory.
    const int32_t values[] = {0, 1, 7, 8, 12, 13, 126, 133, 139, -1, 0x7FFFFFFF, INT32_MIN};
    HDC dc = CreateCompatibleDC(nullptr);
    // A new memory DC holds a single monochrome pixel, so it needs a real bitmap to draw on.
    HBITMAP bmp = CreateCompatibleBitmap(dc, 64, 64);
    HGDIOBJ old = SelectObject(dc, bmp);
    int accepted = 0;
    for (int i = 0; i < 300; ++i) {
        Bytes b = good;
        // Starts at 72, so the damage is placed in the text data and not in the header before it.
        const size_t at = 72 + rng.below(static_cast<uint32_t>(b.size() - 72));
        if (!damagePlain(b, at, values[rng.below(12)], rng.below(4), rng)) continue;
        // About one round in five also loses 1 to 20 bytes at the end.
        if (rng.below(5) == 0) b.resize(b.size() - 1 - rng.below(20));
        GuardedBytes g;
        GmHandle r = qzfObjFromFile(g.place(b), static_cast<uint32_t>(b.size()));
        // A refusal is a valid outcome; the checks below are for records that were accepted.
        if (!r) continue;
        ++accepted;
        {
            GmLock<ObjRec> p(r);
            int32_t held = 0;
            const Tx3dData* d = tx3dDataOf(p.get(), &held);
            if (const char* t = tx3dGetText(d, held))
                EXPECT_LT(t + strlen(t), reinterpret_cast<const char*>(p.get()) + p->length);
            // Position and size are set by hand, so the drawing doesn't depend on what the reader
            // worked out for them.
            p->cx = p->cy = 0;
            p->width = p->height = 40;
            tx3dDraw(dc, p.get());
        }
        PageRect rc;
        tx3dCalcRect(&rc, r);
        gmFree(r);
    }
    // The bitmap has to leave the DC before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
    // A reader that refused every record would otherwise pass without any drawing or measuring.
    EXPECT_GT(accepted, 0);
    EXPECT_EQ(leaks.delta(), 0);
}
}  // namespace
