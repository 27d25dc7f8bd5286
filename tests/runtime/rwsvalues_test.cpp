// What input boxes add to the runtime's painted page, on DIBs: a negative
// number of a format of kind 11 in red, the input frames (red dotted on the
// box shrunk by the focus margin, or sunken 3-D with 0xEBEBEB on a white
// page), the required mark in the square left of the box's corner, a focus
// frame drawn twice leaving the pixels as they were, ratings' insets and
// printing that passes No Print boxes over.
#include "tests/runtime/rwstest_util.h"
#include "shell/envfile.h"
#include "fillin/fisbuild.h"
#include "fillin/ibaccess.h"
#include "fillin/ibdraw.h"
#include "fillin/ibdrawval.h"
#include "fillin/ibnumber.h"
#include "foundation/map.h"
#include "model/envrtopt.h"
#include "model/frm.h"
#include "model/pg.h"
#include "tests/formlogic/fldmake.h"

namespace {
const uint32_t kRed = 0xFF0000;

struct RtValues : testing::Test {
    HWND host = nullptr;
    HWND view = nullptr;
    GmHandle amount = nullptr;
    void SetUp() override
    {
        appSetRuntime(1);
        envLoadSetup(nullptr);
        envSetZoomCode(-1);
        envSetZoom(100);
        envSetFlags(0);
        host = newHost();
        ASSERT_NE(host, nullptr);
        // Amount: a Double with a format of kind 11 (negative in parentheses), required.
        amount = makeField(kObtEntry, 1, 0, -240, PageRect{1440, 720, 4320, 1200}, "Amount");
        EntryFieldData* d = dataIn<EntryFieldData>(amount);
        d->dataType = 7;
        d->displayFormat = 11 | (2 << 8);
        d->entryOptions = 0x4;
        d->maxChars = -1;
        GmHandle form = frmNew();
        GmHandle page = pgNewRecord(nullptr);
        pgAppendObj(page, amount);
        frmAddPage(form, page);
        view = newRtView(host, form);
        ASSERT_NE(view, nullptr);
        fisCreate(view);
        fisBuildPage(view, 0, false);
        fisEnterPage(view);
        ASSERT_EQ(1, ibCount(view));
    }
    void TearDown() override
    {
        if (IsWindow(host)) DestroyWindow(host);
        envSetFlags(0);
        appSetRuntime(0);
    }
    int clientW() const
    {
        RECT r;
        GetClientRect(view, &r);
        return r.right;
    }
    int clientH() const
    {
        RECT r;
        GetClientRect(view, &r);
        return r.bottom;
    }
    POINT dev(int32_t x, int32_t y) const
    {
        dcPushMapping();
        wsSelectMapping(view);
        POINT p = {dcPageToDevX(x), dcPageToDevY(y)};
        dcPopMapping();
        return p;
    }
    // Pixels of the colour inside the device rectangle of a page rectangle.
    int countIn(const Dib32& d, uint32_t colour, int32_t l, int32_t t, int32_t r, int32_t b) const
    {
        return countWhere(d, [&](uint32_t c) { return c == colour; }, l, t, r, b);
    }
    template <class F>
    int countWhere(const Dib32& d, F is, int32_t l, int32_t t, int32_t r, int32_t b) const
    {
        const POINT a = dev(l, t), z = dev(r, b);
        int n = 0;
        for (int y = a.y; y < z.y && y < d.h; ++y)
            for (int x = a.x; x < z.x && x < d.w; ++x) n += y >= 0 && x >= 0 && is(d.at(x, y));
        return n;
    }
};
}  // namespace

TEST_F(RtValues, NegativeNumberOfKind11IsRedForThisDrawingOnly)
{
    ASSERT_EQ(1, ibSetNumber(view, 0, -5.0));
    Dib32 d(clientW(), clientH());
    captureView(view, d);
    // Inside the box, away from its frame: text of red ink, none of black.
    auto reddish = [](uint32_t c) { return (c >> 16) > 0xA0 && ((c >> 8) & 0xFF) < 0x60 && (c & 0xFF) < 0x60; };
    auto dark = [](uint32_t c) { return (c >> 16) < 0x60 && ((c >> 8) & 0xFF) < 0x60 && (c & 0xFF) < 0x60; };
    EXPECT_GT(countWhere(d, reddish, 1440 + 60, 720 + 60, 4320 - 60, 1200 - 60), 5);
    EXPECT_EQ(0, countWhere(d, dark, 1440 + 60, 720 + 60, 4320 - 60, 1200 - 60));
    {
        GmLock<ObjRec> r(amount);
        EXPECT_EQ(0, r->fillColor);
    }
    ASSERT_EQ(1, ibSetNumber(view, 0, 5.0));
    Dib32 plus(clientW(), clientH());
    captureView(view, plus);
    EXPECT_EQ(0, countWhere(plus, reddish, 1440 + 60, 720 + 60, 4320 - 60, 1200 - 60));
    EXPECT_GT(countWhere(plus, dark, 1440 + 60, 720 + 60, 4320 - 60, 1200 - 60), 5);
}

TEST_F(RtValues, InputFramesRedDottedOrSunkenAndTheRequiredMark)
{
    envSetFlags(kEnvRtHighlightFields);
    Dib32 dotted(clientW(), clientH());
    captureView(view, dotted);
    // On the box shrunk by two pixels: the top row of the frame is red here and there.
    const POINT tl = dev(1440, 720);
    int red = 0;
    for (int x = tl.x; x < dev(4320, 720).x; ++x) red += dotted.at(x, tl.y + 2) == kRed;
    EXPECT_GT(red, 10);
    EXPECT_EQ(0, countIn(dotted, kRed, 1440 - 180, 720, 1440, 900));   // no mark without the option
    envSetFlags(kEnvRtHighlightFields | kEnvRt3dHighlight);
    Dib32 sunken(clientW(), clientH());
    captureView(view, sunken);
    EXPECT_GT(sunken.count(0xEBEBEB), 10);
    EXPECT_EQ(0, countIn(sunken, kRed, 1440, 720, 4320, 1200));
    envSetFlags(kEnvRtHighlightRequired);
    Dib32 marked(clientW(), clientH());
    captureView(view, marked);
    EXPECT_GT(countIn(marked, kRed, 1440 - 180, 720, 1440, 900), 3);
    EXPECT_EQ(0, countIn(marked, kRed, 1440, 720, 4320, 1200));
}

TEST_F(RtValues, FocusFrameDrawnTwiceLeavesThePixels)
{
    Dib32 d(clientW(), clientH());
    captureView(view, d);
    const std::vector<uint32_t> before(d.bits, d.bits + d.w * d.h);
    dcPushMapping();
    wsSelectMapping(view);
    const int saved = SaveDC(d.dc);
    dcPreparePage(d.dc);
    const PageRect r = {1440, 720, 4320, 1200};
    ibDrawFocusFrame(d.dc, &r);
    const std::vector<uint32_t> once(d.bits, d.bits + d.w * d.h);
    ibDrawFocusFrame(d.dc, &r);
    RestoreDC(d.dc, saved);
    dcPopMapping();
    EXPECT_NE(before, once);
    EXPECT_EQ(before, std::vector<uint32_t>(d.bits, d.bits + d.w * d.h));
}

TEST_F(RtValues, PrintingPassesNoPrintBoxesOver)
{
    ASSERT_EQ(1, ibSetNumber(view, 0, 5.0));
    auto draw = [&](bool printing) {
        Dib32 d(clientW(), clientH(), 0xFFFFFF);
        dcPushMapping();
        wsSelectMapping(view);
        const int saved = SaveDC(d.dc);
        dcPreparePage(d.dc);
        ibDrawPage(view, d.dc, nullptr, true, printing);
        RestoreDC(d.dc, saved);
        dcPopMapping();
        return d.w * d.h - d.count(0xFFFFFF);
    };
    EXPECT_GT(draw(false), 0);
    InputBoxRec* b = ibLockBox(view, 0);
    ASSERT_TRUE(b);
    b->flags |= kIbfNoPrint;
    ibUnlockList(view);
    EXPECT_GT(draw(false), 0);
    EXPECT_EQ(0, draw(true));
}

TEST(RtRating, InsetHalvedWhileTheBoxIsLow)
{
    const struct {
        int32_t height, inset;
    } cases[] = {{200, 40}, {80, 40}, {79, 20}, {50, 20}, {30, 10}, {10, 5}};
    for (const auto& c : cases) EXPECT_EQ(c.inset, ibRatingInset(c.height)) << c.height;
}
