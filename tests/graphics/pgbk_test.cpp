// Page backgrounds (named objects and image files), base-page mirroring and
// form-relative paths, on 32-bpp DIBs where pixels count.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "foundation/map.h"
#include "model/fopen.h"
#include "model/frmpath.h"
#include "model/layer.h"
#include "model/obdraw.h"
#include "model/objgeom.h"
#include "model/pgdraw.h"
#include "tests/foundation/dibcanvas.h"
#include "tests/model/pfiletest_util.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

namespace {
// The DIB holds 0x00RRGGBB while page colours are 0x00BBGGRR, so the same blue is 0x0000FF when
// read back and 0x00FF0000 when set.
const uint32_t kRedDib = 0xFF0000, kGreenDib = 0x00FF00, kBlueDib = 0x0000FF, kGreyDib = 0x808080;
const int32_t kBluePage = 0x00FF0000, kGreenPage = 0x0000FF00, kRedPage = 0x000000FF;

// Fill and outline get the same colour, so a sample near an edge reads the same as one in the
// middle.
GmHandle box(const char* name, int32_t l, int32_t t, int32_t r, int32_t b, int32_t colour)
{
    GmHandle h = newRect(name, 0, colour);
    PageRect rect = {l, t, r, b};
    obSetRect(h, &rect);
    GmLock<ObjRec> rec(h);
    rec->lineColor = colour;
    int32_t size[2] = {r - l, b - t};
    // The type data starts after the variable-length name, hence the offset by nameLen. The width
    // and height stored there have to agree with the rectangle set above.
    memcpy(reinterpret_cast<unsigned char*>(rec.get()) + kObHeaderSize + rec->nameLen, size, sizeof size);
    return h;
}

// Builds a 2400-unit square page, 160 pixels at 15 units to a pixel, so part of the 200-pixel
// canvas stays outside it. Size and centre are changed together: 1200 is half of 2400.
GmHandle square(int32_t colour, const std::vector<GmHandle>& objs)
{
    GmHandle page = pageWith(objs);
    {
        GmLock<ObjRec> r(page);
        r->width = r->height = 2400;
        r->cx = r->cy = 1200;
    }
    GmLock<unsigned char> p(page);
    const ObjRec* r = reinterpret_cast<const ObjRec*>(p.get());
    // The colour sits behind the variable-length name, so its address may not be aligned; memcpy
    // writes it without relying on that.
    memcpy(p.get() + kObHeaderSize + r->nameLen + offsetof(PageData, color), &colour, 4);
    return page;
}

// Takes over the handle: it is freed here and must not be used by the caller again. If the lock
// fails the result is an empty string.
std::string text(GmHandle h)
{
    std::string s;
    if (GmLock<char> p{h}) s = p.get();
    gmFree(h);
    return s;
}

// Sets the page's background record; answers the page.
GmHandle withBackground(GmHandle page, int kind, int placement, const char* name, int choice,
                        PageRect rect = {})
{
    GmHandle spec = bkNewSpec(nullptr, kind, placement, 0, name, static_cast<int>(strlen(name)));
    {
        GmLock<BkImageSpec> s(spec);
        s->rectChoice = static_cast<int16_t>(choice);
        s->rect = rect;
    }
    // The record is kept locked while pgSetRes reads its bytes. The page handle that comes back
    // replaces the one passed in, so callers have to go on with the returned one.
    page = pgSetRes(page, kPgResBkImage, gmLock(spec), static_cast<int32_t>(gmSize(spec)));
    gmUnlock(spec);
    gmFree(spec);
    return page;
}

// Gives each test a mapped canvas, a fresh form and a grey ground. Grey is not used as a page or
// object colour here, so a grey pixel means that nothing was painted there.
struct Background : testing::Test {
    DibCanvas canvas{200, 200};
    HDC dc = nullptr;
    GmHandle form = nullptr;
    void SetUp() override
    {
        dcSetScrollOrg(0, 0);
        dcInitMapping(nullptr);
        dc = canvas.dc();
        // A fatal failure here ends SetUp but TearDown still runs, with form still null.
        ASSERT_TRUE(canvas.ok());
        dcSetZoomOnDC(dc, 100);
        lyrResetState();
        form = frmNew();
        // The brush fills in logical units: the 200-pixel canvas is 3000 units wide at zoom 100,
        // well inside this rectangle.
        RECT all = {-10000, -10000, 10000, 10000};
        HBRUSH b = CreateSolidBrush(RGB(0x80, 0x80, 0x80));
        FillRect(canvas.dc(), &all, b);
        DeleteObject(b);
    }
    // Layer state, no-print mode and the mapping outlive a single test, so they are put back for
    // the next one.
    void TearDown() override
    {
        frmFree(form);
        lyrResetState();
        obSetNoPrintMode(false);
        dcExitMapping();
    }
    // Takes page units and reads the pixel under them: (600, 600) is pixel (40, 40).
    uint32_t at(int32_t x, int32_t y) const { return canvas.at(x / 15, y / 15); }
};
}  // namespace

// Reads the fields by byte offset and not through the struct, which pins the stored layout: a
// 42-byte head followed by the name without a terminator, 42 + 12 = 54.
TEST(BkSpec, LayoutAndFileName)
{
    GmHandle spec = bkNewSpec(nullptr, kBkKindFile, 3, 0, "pics\\sky.bmp", 12);
    ASSERT_TRUE(spec);
    {
        GmLock<unsigned char> p(spec);
        int32_t length;
        int16_t type, kind, placement, nameLen;
        memcpy(&length, p.get(), 4);
        memcpy(&type, p.get() + 4, 2);
        memcpy(&kind, p.get() + 6, 2);
        memcpy(&placement, p.get() + 8, 2);
        memcpy(&nameLen, p.get() + 12, 2);
        EXPECT_EQ(length, 54);
        EXPECT_EQ(type, 208);
        EXPECT_EQ(kind, 12);
        EXPECT_EQ(placement, 3);
        EXPECT_EQ(nameLen, 12);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(p.get()) + 42, 12), "pics\\sky.bmp");
    }
    EXPECT_EQ(text(bkGetFileName(spec)), "pics\\sky.bmp");
    // The old record is passed in and the result replaces it, so one handle is freed at the end.
    // An object name is not a file name, and a file record with an empty name has none either.
    spec = bkNewSpec(spec, kBkKindObject, 0, 0, "Logo", 4);
    EXPECT_EQ(bkGetFileName(spec), nullptr);
    spec = bkNewSpec(spec, kBkKindFile, 0, 0, "", 0);
    EXPECT_EQ(bkGetFileName(spec), nullptr);
    gmFree(spec);
}

// Starts from a valid 47-byte record, 42 of head and 5 of name, and breaks one field at a time.
// Both the validator and the file name reader must then treat the record as absent.
TEST(BkSpec, DamagedRecordsReadAsAbsent)
{
    Bytes good(42 + 5, 0);
    put32(good, 0, 47);
    put16(good, 4, 208);
    put16(good, 6, 12);
    put16(good, 12, 5);
    memcpy(&good[42], "a.bmp", 5);
    struct Case {
        size_t at;
        int value;
        // Tells the 4-byte length at offset 0 from the 2-byte name length at offset 12. A name
        // length of 6 asks for one byte more than is there; a record length of 46 is one short of
        // 42 + 5.
        bool wide;
    } cases[] = {{12, 6, false}, {12, -1, false}, {0, 48, true}, {0, 46, true}, {12, 0x7FFF, false}};
    BkImageSpec head;
    GuardedBytes guard;
    EXPECT_TRUE(bkSpecValid(guard.place(good), 47, &head));
    for (const Case& c : cases) {
        Bytes b = good;
        if (c.wide) put32(b, c.at, c.value);
        else put16(b, c.at, c.value);
        EXPECT_FALSE(bkSpecValid(guard.place(b), static_cast<int32_t>(b.size()), &head)) << c.at;
        // The same bytes go through a handle too, since bkGetFileName has to reject them without
        // help from its caller.
        GmHandle h = gmFromBytes(b.data(), static_cast<int32_t>(b.size()));
        EXPECT_EQ(bkGetFileName(h), nullptr);
        gmFree(h);
    }
    // One byte less than the fixed head, so the head itself cannot be read in full.
    EXPECT_FALSE(bkSpecValid(guard.place(good.data(), 41), 41, &head));
}

// The object is 600 units square and the rectangle 1200, so four copies tile it: (150, 150) falls
// in the first and (1000, 150) in the one to its right. The name is given as "bk" for an object
// called "Bk", which checks that case is ignored.
TEST_F(Background, NamedObjectUnderThePageObjects)
{
    GmHandle page = square(kBluePage, {box("Bk", 1200, 1200, 1800, 1800, kGreenPage), box("A", 300, 300, 900, 900, kRedPage)});
    page = withBackground(page, kBkKindObject, 0, "bk", 4, PageRect{0, 0, 1200, 1200});
    EXPECT_EQ(pgDrawPage(nullptr, dc, form, page, 0, nullptr, false, false, false, false), 1);
    EXPECT_EQ(at(150, 150), kGreenDib);     // the tiled copies
    EXPECT_EQ(at(1000, 150), kGreenDib);
    EXPECT_EQ(at(600, 600), kRedDib);       // objects come after the background
    EXPECT_EQ(at(1500, 1500), kGreenDib);   // the named object itself
    EXPECT_EQ(at(2100, 2100), kGreyDib);    // an image covering: no page colour
    // The named object is the page's own: still there and where it was.
    GmHandle bk = pgFindObjByName(page, "BK");
    ASSERT_TRUE(bk);
    PageRect r;
    obGetRect(bk, &r);
    EXPECT_EQ(r.left, 1200);
    // With placement flags the page colour is painted first.
    page = withBackground(page, kBkKindObject, 0x40, "Bk", 4, PageRect{0, 0, 1200, 1200});
    pgDrawPage(nullptr, dc, form, page, 0, nullptr, false, false, false, false);
    // The same spot was grey after the first drawing, so the blue can come only from the page
    // colour painted in the second.
    EXPECT_EQ(at(2100, 2100), kBlueDib);
    pgFree(page);
}

// The first drawing reports the failure, clears the name in the page's record and falls back to
// the page colour. The cleared name is what keeps the second drawing from reporting again.
TEST_F(Background, UnloadableFileIsClearedAndTheColourPainted)
{
    MsgRecorder boxes;
    GmHandle page = square(kBluePage, {});
    page = withBackground(page, kBkKindFile, 0, "no such picture.bmp", 0);
    EXPECT_EQ(pgDrawBkImage(nullptr, dc, page, false), 1);
    EXPECT_EQ(at(1500, 1500), kBlueDib);
    // Fatal on purpose: last() below needs a recorded message.
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "Import Error\nImaging error (2)\nno such picture.bmp\nFile does not exist");
    GmHandle spec = pgGetResDup(page, kPgResBkImage);
    EXPECT_EQ(bkGetFileName(spec), nullptr);
    gmFree(spec);
    pgDrawBkImage(nullptr, dc, page, false);
    EXPECT_EQ(boxes.count(), 1u);   // not tried again
    pgFree(page);
}

// The sample at (300, 300) lies in the background rectangle but away from the object itself, so
// green there proves a tiled copy. The printing pass has to come first, because both passes share
// one canvas and the second leaves green behind.
TEST_F(Background, PrintingSkipsItWithoutTheOption)
{
    GmHandle page = square(kBluePage, {box("Bk", 1200, 1200, 1800, 1800, kGreenPage)});
    page = withBackground(page, kBkKindObject, 0, "Bk", 4, PageRect{0, 0, 600, 600});
    frmSetOptions(form, frmGetOptions(form) & ~kFrmOptPrintBackground);
    pgDrawPage(nullptr, dc, form, page, 0, nullptr, false, false, false, true);
    EXPECT_EQ(at(300, 300), kGreyDib);
    pgDrawPage(nullptr, dc, form, page, 0, nullptr, false, false, false, false);
    EXPECT_EQ(at(300, 300), kGreenDib);
    pgFree(page);
}

// Mirroring on a 2400-wide page turns 300..900 into 1500..2100, so (1800, 600) is the middle of
// the mirrored box and (600, 600) that of the unmirrored one. Each pass repaints the page blue,
// which wipes the box of the pass before.
TEST_F(Background, BasePageMirrorsFlaggedObjectsOnAlternatePages)
{
    GmHandle flagged = box("M", 300, 300, 900, 900, kRedPage);
    {
        GmLock<ObjRec> r(flagged);
        r->flags |= 0x80000;
    }
    GmHandle base = square(0xFFFFFF, {flagged});
    frmSetBasePage(form, base);
    GmHandle page = square(kBluePage, {});
    struct Case {
        int16_t kind;
        int index;
        // With reference page 0, kind 1 mirrors index 1 but not 0 or 2, and kind 2 mirrors index
        // 3. Kinds 0 and 3 leave index 1 as it is.
        bool mirrored;
    } cases[] = {{1, 1, true}, {2, 3, true}, {1, 0, false}, {1, 2, false}, {3, 1, false}, {0, 1, false}};
    for (const Case& c : cases) {
        MirrorSpec m = {};
        m.kind = c.kind;
        m.refPage = 0;
        // The returned handle is kept in the fixture's form, which TearDown frees.
        form = frmSetRes(form, kFrmResMirror, &m, sizeof m);
        pgDrawPage(nullptr, dc, form, page, c.index, nullptr, false, false, false, false);
        EXPECT_EQ(at(1800, 600), c.mirrored ? kRedDib : kBlueDib) << c.kind << " " << c.index;
        EXPECT_EQ(at(600, 600), c.mirrored ? kBlueDib : kRedDib) << c.kind << " " << c.index;
        PageRect r;
        // Mirroring must not stay in the stored object; otherwise the next pass would start from a
        // box already turned over.
        obGetRect(flagged, &r);
        EXPECT_EQ(r.left, 300);
        EXPECT_EQ(r.right, 900);
    }
    pgFree(page);
}

namespace {
// The form lookup is a plain function pointer and cannot carry state, so the form it answers with
// is held here.
GmHandle g_viewForm = nullptr;
GmHandle viewForm(HWND) { return g_viewForm; }
}  // namespace

// The calls pass a null window, and the installed lookup supplies the form. Once that form has a
// file name, its folder C:\forms is the base for both directions.
TEST(FormPaths, ResolveAndRelative)
{
    GmHandle form = frmNew();
    frmSetFormOfView(viewForm);
    g_viewForm = form;
    // A form never saved: names as they are, nothing relative.
    EXPECT_EQ(text(frmResolvePath(nullptr, "pic.bmp  ")), "pic.bmp");
    EXPECT_EQ(frmRelPath(nullptr, "C:\\forms\\pic.bmp"), nullptr);
    ASSERT_TRUE(frmSetFileName(form, "C:\\forms\\letter.qz"));
    const struct {
        const char* name;
        const char* out;   // null: none
    } resolve[] = {
        {"name   ", "C:\\forms\\name"}, {"sub\\a.bmp", "C:\\forms\\sub\\a.bmp"},
        {"..\\b.bmp", "C:\\b.bmp"},      {"D:\\x\\y.bmp", "D:\\x\\y.bmp"},
        {"\\\\srv\\share\\z.bmp", "\\\\srv\\share\\z.bmp"}, {"", nullptr}, {"   ", nullptr},
    };
    for (const auto& r : resolve) {
        GmHandle h = frmResolvePath(nullptr, r.name);
        if (!r.out) EXPECT_EQ(h, nullptr) << r.name;
        else EXPECT_EQ(text(h), r.out) << r.name;
    }
    EXPECT_EQ(frmResolvePath(nullptr, nullptr), nullptr);
    // A path on the same drive can be reached by climbing, so C:\pics becomes ..\pics. Another
    // drive or a network share has no relative form and gives null.
    const struct {
        const char* path;
        const char* out;
    } relative[] = {
        {"C:\\forms\\sub\\a.bmp", "sub\\a.bmp"}, {"C:\\pics\\b.bmp", "..\\pics\\b.bmp"},
        {"D:\\pics\\b.bmp", nullptr}, {"\\\\srv\\share\\b.bmp", nullptr}, {"", nullptr},
    };
    for (const auto& r : relative) {
        GmHandle h = frmRelPath(nullptr, r.path);
        if (!r.out) EXPECT_EQ(h, nullptr) << r.path;
        else EXPECT_EQ(text(h), r.out) << r.path;
    }
    // The in-place versions rewrite the caller's buffer, and resolving makes the text longer, so
    // the buffer has full path size. They answer 1 when the text was rewritten; 0 leaves it as it
    // was.
    char buf[kFlPathMax] = "C:\\forms\\sub\\a.bmp";
    EXPECT_EQ(frmRelPathIn(nullptr, buf), 1);
    EXPECT_STREQ(buf, "sub\\a.bmp");
    EXPECT_EQ(frmResolvePathIn(nullptr, buf), 1);
    EXPECT_STREQ(buf, "C:\\forms\\sub\\a.bmp");
    strcpy(buf, "D:\\a.bmp");
    EXPECT_EQ(frmRelPathIn(nullptr, buf), 0);
    EXPECT_STREQ(buf, "D:\\a.bmp");
    // The lookup is removed before the form is freed, so it can no longer hand out a dead handle.
    frmSetFormOfView(nullptr);
    g_viewForm = nullptr;
    frmFree(form);
}

// Feeds 400 damaged background records through validation, loading and drawing. The seed is fixed,
// so a failing round can be repeated.
TEST(BkSpecFuzz, DamagedRecordsDrawOrAreAbsent)
{
    MsgRecorder boxes;
    DibCanvas canvas(40, 40);
    dcSetScrollOrg(0, 0);
    dcInitMapping(nullptr);
    dcSetZoomOnDC(canvas.dc(), 100);
    Rng rng(0xB6A61);
    GmHandle page = square(kBluePage, {box("Bk", 0, 0, 300, 300, kGreenPage)});
    // This drawing comes before the leak count starts, so blocks that are made once and kept are
    // not counted as leaks.
    pgDrawBkImage(nullptr, canvas.dc(), page, false);   // module blocks made once
    LeakCheck leaks;
    GuardedBytes guard;
    for (int i = 0; i < 400; ++i) {
        // Sizes run from 44 to 51 bytes. A 46-byte record gets a name length of 4: "Bk" and two
        // zero bytes.
        Bytes b(42 + 2 + rng.below(8), 0);
        put32(b, 0, static_cast<int32_t>(b.size()));
        put16(b, 4, 208);
        put16(b, 6, rng.below(2) ? 22 : 12);
        put16(b, 12, static_cast<int>(b.size() - 42));
        memcpy(&b[42], "Bk", 2);
        // One to four bytes are overwritten at random places, which may hit the length, the kind
        // or the name.
        for (int k = 0, n = 1 + static_cast<int>(rng.below(4)); k < n; ++k)
            b[rng.below(static_cast<uint32_t>(b.size()))] = static_cast<uint8_t>(rng.next());
        // About one record in four is also cut short, possibly to nothing. An empty one is not
        // stored in the page below.
        if (rng.below(4) == 0) b.resize(rng.below(static_cast<uint32_t>(b.size())));
        unsigned char* at = guard.place(b);
        BkImageSpec head;
        bool owned = false;
        if (bkSpecValid(at, static_cast<int32_t>(b.size()), &head)) {
            GmHandle image = bkLoadImage(nullptr, at, static_cast<int32_t>(b.size()), page, &owned);
            // An image that is not owned belongs to the page, so it must not be freed here.
            EXPECT_FALSE(owned);   // the thin importer loads nothing
            (void)image;
        }
        if (!b.empty()) {
            page = pgSetRes(page, kPgResBkImage, b.data(), static_cast<int32_t>(b.size()));
            // The last argument alternates so that both of its paths meet damaged records.
            pgDrawBkImage(nullptr, canvas.dc(), page, i % 2 == 0);
            GmHandle spec = pgGetResDup(page, kPgResBkImage);
            gmFree(bkGetFileName(spec));
            gmFree(spec);
        }
    }
    // The page had no background when counting began, so the last record is taken out before the
    // comparison. The page itself is older than the count and is freed after it.
    page = pgSetRes(page, kPgResBkImage, nullptr, 0);
    EXPECT_EQ(leaks.delta(), 0);
    pgFree(page);
    dcExitMapping();
}

// Asks for the rectangle in three states: no numbering, numbering on, and numbering barred from a
// form with a single page.
TEST_F(Background, NumberRectFollowsTheNumbering)
{
    GmHandle page = square(kBluePage, {});
    PageRect r;
    EXPECT_FALSE(pgNumberRect(nullptr, dc, form, page, 0, &r));   // no numbering
    PageNumbering n = {};
    n.length = 80;
    n.location = 2;
    n.alignment = 2;
    n.format = 1;
    n.start = 1;
    LOGFONTA lf = {};
    lf.lfHeight = -240;
    strcpy(lf.lfFaceName, "Arial");
    // The font is kept as raw bytes in the numbering record, so the LOGFONT is copied in whole.
    memcpy(n.font, &lf, sizeof lf);
    form = frmSetPageNumbering(form, &n);
    // This gives the new form the page that the flag test below depends on.
    frmAddPage(form, pgNewRecord(nullptr));
    ASSERT_TRUE(pgNumberRect(nullptr, dc, form, page, 0, &r));
    PageRect in;
    pgGetInnerRect(page, &in);
    // Alignment 2 puts the number at the left edge of the inner rectangle. Its width and height
    // depend on the font, so they are only checked to be positive.
    EXPECT_EQ(r.left, in.left);
    EXPECT_GT(r.right, r.left);
    EXPECT_GT(r.bottom, r.top);
    n.flags = 1;   // not on a single-page form
    form = frmSetPageNumbering(form, &n);
    EXPECT_FALSE(pgNumberRect(nullptr, dc, form, page, 0, &r));
    pgFree(page);
}
