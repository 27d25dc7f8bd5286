// What lies under a point of the page besides the boxes: the topmost shown
// object (an unfilled shape lets the point through, a group answers its
// member), a button's command, and the list button of a box.
#include "tests/fillin/ibtest_util.h"
#include "fillin/fispoint.h"
#include "formlogic/btnobj.h"
#include "model/objtree.h"
#include "tests/model/objtest_util.h"

using namespace ibtest;

namespace {
GmHandle placed(int16_t type, int32_t left, int32_t top, int32_t right, int32_t bottom, bool filled)
{
    GmHandle h = newObj(type, 64);
    GmLock<ObjRec> r(h);
    r->cx = (left + right) / 2;
    r->cy = (top + bottom) / 2;
    r->width = right - left;
    r->height = bottom - top;
    r->fillKind = filled ? 1 : 0;
    return h;
}

std::string textOfBlock(GmHandle t)
{
    if (!t) return "<none>";
    std::string s;
    {
        GmLock<char> p(t);
        s.assign(p.get(), strnlen(p.get(), gmSize(t)));
    }
    gmFree(t);
    return s;
}

#pragma pack(push, 1)
struct ListButton {
    int16_t box;
    int32_t rect[4];
};
#pragma pack(pop)

struct FisListButtons : PageBoxesTest {};
}  // namespace

TEST(FisPoint, TopmostShownObjectUnderThePoint)
{
    HWND host = newHost();
    const PageRect at = {1440, 1440, 2880, 2160};
    GmHandle button = btnNew("Go", nullptr, &at, 0xFFFFFF);
    const char command[] = "go home";
    button = btnSetProp(button, kBtnCommandTag, command, sizeof command);
    {
        GmLock<ObjRec> r(button);
        ButtonData* d = btnDataOf(r.get());
        ASSERT_NE(nullptr, d);
        d->action = kBtnOwnList;
    }
    GmHandle frame = placed(kObtRectangle, 1000, 1000, 3000, 3000, false);
    GmHandle card = placed(kObtRectangle, 5000, 1000, 6000, 2000, true);
    GmHandle hidden = placed(kObtRectangle, 1440, 1440, 2880, 2160, true);
    obSetHidden(hidden, true);
    GmHandle inner = control(kObtButton, "In", PageRect{7200, 720, 8640, 1440});
    GmHandle label = placed(kObtRectangle, 7200, 2880, 8640, 3600, true);
    GmHandle group = obMakeGroup(kObtGroup, inner, label, nullptr);
    HWND view = fistest::pageWindow(host, formOf({{button, frame, card, hidden, group}}));
    const struct {
        int32_t x, y;
        GmHandle want;
    } cases[] = {
        {2000, 1800, button},   // under the unfilled frame and the hidden card
        {1200, 2500, nullptr},  // the frame alone lets the point through
        {5500, 1500, card},
        {8000, 1000, inner},    // a group answers its button
        {8000, 3000, group},    // no member of the listed types: the group
        {9000, 9000, nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(c.want, fisObjectAtPoint(view, PagePoint{c.x, c.y})) << c.x << "," << c.y;
    EXPECT_EQ(inner, fisGroupEntryAt(group, PagePoint{8000, 1000}));
    EXPECT_EQ(nullptr, fisGroupEntryAt(group, PagePoint{8000, 3000}));
    EXPECT_EQ("go home", textOfBlock(fisLinkAtPoint(view, button, PagePoint{2000, 1800})));
    EXPECT_EQ("<none>", textOfBlock(fisLinkAtPoint(view, card, PagePoint{5500, 1500})));
    EXPECT_EQ("<none>", textOfBlock(fisLinkAtPoint(view, nullptr, PagePoint{0, 0})));
    DestroyWindow(host);
}

TEST_F(FisListButtons, FirstShownBoxWhoseButtonHoldsThePoint)
{
    GmHandle b = fistest::boxes({{3, "A", nullptr}, {3, "B", nullptr}, {3, "C", nullptr}});
    {
        GmLock<InputBoxRec> x(b);
        x.get()[1].flags = kIbfHidden;
    }
    installPages({{b, 3}});
    const ListButton entries[] = {
        {0, {4000, 720, 4320, 1200}},
        {1, {4000, 1440, 4320, 1920}},
        {2, {4000, 1440, 4320, 2640}},   // overlaps the hidden one
    };
    fisSetListButtons(view, gmFromBytes(entries, sizeof entries), 3);
    const struct {
        int32_t x, y;
        int16_t box;
    } cases[] = {{4000, 720, 0}, {4320, 1200, 0}, {4100, 1500, 2}, {4100, 2600, 2}, {3999, 1000, -1}};
    for (const auto& c : cases) EXPECT_EQ(c.box, fisListButtonAt(view, PagePoint{c.x, c.y})) << c.x << "," << c.y;
    // A count beyond the block is cut to what it holds.
    fisSetListButtons(view, gmFromBytes(entries, sizeof entries[0]), 9);
    EXPECT_EQ(-1, fisListButtonAt(view, PagePoint{4100, 2600}));
    EXPECT_EQ(0, fisListButtonAt(view, PagePoint{4100, 1000}));
}

namespace {
int32_t buttonWidth() { return 240; }
}  // namespace

// Boxes with their own list, a list source, Rating, or a cell column's
// database list get a button at their right edge; a head box and plain boxes
// none; a display-only form none at all.
TEST_F(FisListButtons, BuiltForTheBoxesThatOfferAList)
{
    FisHooks h = fisDesignHooks();
    h.ibListButtonWidth = buttonWidth;
    fisSetHooks(&h);
    GmHandle b = fistest::boxes({{3, "Plain", nullptr},
                                 {3, "Own", nullptr},
                                 {3, "Source", nullptr},
                                 {110, "Stars", nullptr},
                                 {3, "Head", nullptr, kObtTable},
                                 {3, "Cell", nullptr, kObtTable}});
    {
        GmLock<InputBoxRec> x(b);
        x.get()[1].listItems = gmFromStr("a\tb");
        x.get()[2].propMask = 0x0800;
        x.get()[4].column = x.get()[4].row = kIbTableHead;
        x.get()[4].cellDbList = gmFromStr("db");
        x.get()[5].column = x.get()[5].row = 0;
        x.get()[5].cellDbList = gmFromStr("db");
    }
    installPages({{b, 6}});
    fisBuildListButtons(view);
    int16_t count = 0;
    GmHandle list = fisGetListButtons(view, &count);
    ASSERT_EQ(4, count);
    ASSERT_EQ(4u * sizeof(ListButton), gmSize(list));
    const int16_t want[] = {1, 2, 3, 5};
    {
        GmLock<ListButton> e(list);
        for (int i = 0; i < 4; ++i) {
            const int16_t n = want[i];
            EXPECT_EQ(n, e.get()[i].box);
            EXPECT_EQ(4320 - 240, e.get()[i].rect[0]) << n;
            EXPECT_EQ(720 + 720 * n, e.get()[i].rect[1]) << n;
            EXPECT_EQ(4320, e.get()[i].rect[2]) << n;
            EXPECT_EQ(1200 + 720 * n, e.get()[i].rect[3]) << n;
        }
    }
    EXPECT_EQ(2, fisListButtonAt(view, PagePoint{4200, 2200}));
    EXPECT_EQ(-1, fisListButtonAt(view, PagePoint{4000, 2200}));
    setDataFlags(wsGetForm(view), kFdoDisplayCopy);
    fisBuildListButtons(view);
    EXPECT_EQ(nullptr, fisGetListButtons(view, &count));
    EXPECT_EQ(0, count);
}

TEST(FisListArrow, SizeByZoomAndNarrowButtons)
{
    const struct {
        int16_t zoom;
        int32_t button, width, height;
    } cases[] = {
        {100, 16, 7, 4}, {150, 16, 7, 4}, {151, 16, 9, 5}, {250, 16, 9, 5}, {251, 16, 11, 6},
        {300, 13, 11, 6},   // just wide enough
        {300, 12, 9, 4},    // 10, made odd
        {100, 8, 5, 2},     // 6, made odd
        {100, 7, 5, 2},
        {100, 3, 1, 1},
        {100, 2, 1, 1},     // nothing left: the button's width, made odd
        {100, 1, 1, 1},
        {100, 0, 1, 1},
    };
    for (const auto& c : cases) {
        int32_t w = -1, h = -1;
        fisListArrowSize(c.zoom, c.button, &w, &h);
        EXPECT_EQ(c.width, w) << c.zoom << " " << c.button;
        EXPECT_EQ(c.height, h) << c.zoom << " " << c.button;
    }
}

namespace {
bool g_threeD = false;
bool threeD() { return g_threeD; }

// A 32-bit DIB section, white, one pixel per page unit.
struct Canvas {
    HDC dc = nullptr;
    HBITMAP bmp = nullptr;
    HGDIOBJ old = nullptr;
    Canvas(int w, int h)
    {
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        ReleaseDC(nullptr, screen);
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        old = SelectObject(dc, bmp);
        const RECT all = {0, 0, w, h};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~Canvas()
    {
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
    }
    int count(int l, int t, int r, int b, COLORREF c) const
    {
        int n = 0;
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x) n += GetPixel(dc, x, y) == c;
        return n;
    }
};
}  // namespace

// Three boxes with lists: the first shown in the last repaint, the second
// not, the third shown but hidden since. Only the first gets its raised
// button with the 7 x 4 arrow centred; with the 3-D highlight the button is
// smaller by 2 at the right, top and bottom.
TEST_F(FisListButtons, DrawnForTheBoxesShownInTheLastRepaint)
{
    FisHooks h = fisDesignHooks();
    h.ibListButtonWidth = buttonWidth;
    h.optHighlight3D = threeD;
    fisSetHooks(&h);
    GmHandle b = fistest::boxes({{3, "Shown", nullptr}, {3, "NotShown", nullptr}, {3, "Hidden", nullptr}});
    {
        GmLock<InputBoxRec> x(b);
        for (int i = 0; i < 3; ++i) x.get()[i].listItems = gmFromStr("a\nb");
        x.get()[0].flags |= kIbfVisible;
        x.get()[2].flags |= kIbfVisible | kIbfHidden;
    }
    installPages({{b, 3}});
    fisBuildListButtons(view);
    const COLORREF face = GetSysColor(COLOR_BTNFACE), light = GetSysColor(COLOR_BTNHIGHLIGHT),
                   black = RGB(0, 0, 0), white = RGB(255, 255, 255);
    for (bool raised : {false, true}) {
        SCOPED_TRACE(raised);
        g_threeD = raised;
        Canvas c(4400, 3000);
        {
            int16_t count = 0;
            GmHandle boxes = fisGetCurBoxes(view, &count);
            GmLock<InputBoxRec> x(boxes);
            fisDrawListButtons(view, c.dc, x.get(), count);
        }
        // The button of Shown: 4080 to 4320 across, 720 to 1200 down.
        const int right = raised ? 4318 : 4320, top = raised ? 722 : 720, bottom = raised ? 1198 : 1200;
        EXPECT_EQ(light, GetPixel(c.dc, 4080, (top + bottom) / 2));
        EXPECT_EQ(light, GetPixel(c.dc, 4200, top));
        EXPECT_EQ(face, GetPixel(c.dc, 4100, top + 10));
        EXPECT_EQ(white, GetPixel(c.dc, right, (top + bottom) / 2));
        EXPECT_EQ(white, GetPixel(c.dc, 4200, bottom));
        if (raised) EXPECT_EQ(white, GetPixel(c.dc, 4200, 720));
        // The arrow: rows of 7, 5, 3 and 1 pixels, centred.
        const int x0 = 4080 + (right - 4080 - 7) / 2, y0 = top + (bottom - top - 4) / 2;
        EXPECT_EQ(16, c.count(4082, top + 2, right - 2, bottom - 2, black));
        for (int row = 0; row < 4; ++row)
            EXPECT_EQ(7 - 2 * row, c.count(x0 + row, y0 + row, x0 + 7 - row, y0 + row + 1, black)) << row;
        // The others draw nothing.
        EXPECT_EQ(240 * 480, c.count(4080, 1440, 4320, 1920, white));
        EXPECT_EQ(240 * 480, c.count(4080, 2160, 4320, 2640, white));
    }
}
