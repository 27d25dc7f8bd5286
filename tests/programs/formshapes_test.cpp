// Ratings, field placeholders, dimension spans, grids and page references on
// a page as both programs show them, and brush strokes drawn with the brush
// tool. A copy of the sample whose first page holds one of each (the page
// reference showing the second page, which holds one magenta rectangle) is
// painted by the design program and probed where each must show; there the
// brush tool draws two strokes by drags, its edit mode recolours the second
// from the colour bar, Done ends it; saved and read back, the records are
// the ones written plus the brush line; the runtime shows both strokes and
// the placeholder's shadow only.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "editing/kinddata.h"
#include "graphics/grbrush.h"
#include "graphics/grpgref.h"
#include "graphics/grratspan.h"
#include "model/frm.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/obmake.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "tables/tbkinds.h"
#include "tests/programs/designuser.h"
#include "tests/programs/progshot.h"
#include "tests/programs/progwindows.h"
#include "tests/programs/userinput.h"
#include "tests/programs/zoltuser.h"

using namespace designuser;

namespace {
using progtest::grabClient;
using progtest::Shot;

// Screen colours (0x00RRGGBB) and the same as object colours (COLORREF).
const uint32_t kTeal = 0x008080, kShapesGreen = 0x00A000, kShapesBlue = 0x0000FF, kOrange = 0xFF8000,
               kShapesCyan = 0x00FFFF, kPurple = 0x800080, kShapesMagenta = 0xFF00FF, kShapesRed = 0xFF0000,
               kShapesBlack = 0x000000, kShapesGrey = 0x808080;
int32_t ref(uint32_t rgb) { return static_cast<int32_t>(RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF)); }

// Where the objects lie on the first page, in page units (1440 an inch).
const PageRect kGrid = {720, 720, 2880, 2880}, kRows = {3600, 720, 5760, 2880}, kCols = {6480, 720, 8640, 2880};
const PageRect kRating = {720, 3600, 2170, 4000}, kMark = {3600, 3600, 5400, 4500};
const PagePoint kSpanFrom = {6480, 3900}, kSpanTo = {9000, 3900};
const PageRect kShown = {720, 5400, 2170, 5800};   // the second page's rating
// The two strokes, drawn left to right across these bands.
const PageRect kStroke1 = {3600, 5400, 8640, 6000}, kStroke2 = {3600, 6600, 8640, 7200};

void colour(GmHandle h, uint32_t line, uint32_t fill, uint8_t fillKind, int16_t width)
{
    GmLock<ObjRec> r(h);
    r->lineColor = ref(line);
    r->fillColor = ref(fill);
    r->fillKind = fillKind;
    r->lineWidth = width;
}

GmHandle pageRef(int16_t page)
{
    const int32_t size = kObHeaderSize + static_cast<int32_t>(sizeof(PageRefData));
    GmHandle h = gmReAlloc(nullptr, size);
    if (!h) return nullptr;
    obInitPlainHdr(h, kObtPagePicture);
    {
        GmLock<ObjRec> r(h);
        r->length = size;
        PageRefData d = {static_cast<int32_t>(sizeof(PageRefData)), page};
        memcpy(reinterpret_cast<unsigned char*>(r.get()) + kObHeaderSize, &d, sizeof d);
    }
    const PageRect whole = {0, 0, 1440, 1440};
    obSetRect(h, &whole);
    return h;
}

// Opens the copy at the page, replaces the page's objects by these and saves.
bool putObjects(const std::string& path, int index, const std::vector<GmHandle>& objs)
{
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), index, &page);
    bool all = form && page;
    for (GmHandle h : objs) all = all && h;
    if (!all) {
        for (GmHandle h : objs) gmFree(h);
        frmFree(form);
        return false;
    }
    obFreeListTrees(pgGetFirstObj(page));
    pgSetFirstObj(page, nullptr);
    for (GmHandle h : objs) pgAppendObj(page, h);
    const bool saved = qzfSaveForm(nullptr, path.c_str(), form, false, false);
    frmFree(form);
    return saved;
}

bool shapesWriteFixture(const std::string& path)
{
    // The second page: five magenta stars, which the first page's reference
    // shows.
    const int32_t shownColours[3] = {ref(kShapesBlack), ref(kShapesMagenta), ref(0xFFFFFF)};
    if (!putObjects(path, 1, {ratNewObj(&kShown, 5, 0, shownColours)})) return false;

    std::vector<GmHandle> objs;
    // The page reference first, so that the page it draws lies under the rest.
    objs.push_back(pageRef(1));
    auto corners = [](const PageRect& r, PagePoint pts[2]) {
        pts[0] = PagePoint{r.left, r.top};
        pts[1] = PagePoint{r.right, r.bottom};
        return pts;
    };
    PagePoint pts[2];
    GmHandle grid = grdInitData(nullptr, corners(kGrid, pts), 4, 4);
    GmHandle rows = grdInitRows(nullptr, corners(kRows, pts), 4);
    GmHandle cols = grdInitCols(nullptr, corners(kCols, pts), 4);
    for (auto [h, c] : {std::pair<GmHandle, uint32_t>{grid, kTeal}, {rows, kShapesGreen}, {cols, kShapesBlue}}) {
        if (h) colour(h, c, 0xFFFFFF, 0, 15);
        objs.push_back(h);
    }
    const int32_t ratingColours[3] = {ref(kShapesBlack), ref(kOrange), ref(0xFFFFFF)};
    objs.push_back(ratNewObj(&kRating, 3, 0, ratingColours));
    LOGFONTA font = {};
    font.lfHeight = -240;
    strcpy(font.lfFaceName, "Arial");
    GmHandle mark = obj55InitData(nullptr, &kMark, &font);
    if (mark) {
        colour(mark, kShapesBlack, kShapesCyan, 1, 15);
        GmLock<ObjRec> r(mark);
        r->flags |= kObfShadow;
    }
    objs.push_back(mark);
    const PagePoint span[2] = {kSpanFrom, kSpanTo};
    GmHandle dim = dimInitData(nullptr, span, 0, 150);
    if (dim) colour(dim, kPurple, kPurple, 0, 30);
    objs.push_back(dim);
    return putObjects(path, 0, objs);
}

// Every record of the first page byte for byte but for the links (offsets
// 62 to 81), which are the reading process's handles.
std::vector<std::string> shapesSavedRecords(const std::string& path)
{
    std::vector<std::string> out;
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &page);
    for (GmHandle h = page ? pgGetFirstObj(page) : nullptr; h; h = obGetNext(h)) {
        GmLock<ObjRec> r(h);
        std::string b(reinterpret_cast<const char*>(r.get()), static_cast<size_t>(r->length));
        b.replace(62, 20, 20, '\0');
        out.push_back(b);
    }
    frmFree(form);
    return out;
}

// Page units to the pixels of a shot in which the page's upper left corner
// lies at origin and an inch is inch pixels.
struct OnShot {
    POINT origin;
    double inch;
    RECT at(const PageRect& r) const
    {
        return RECT{origin.x + static_cast<LONG>(r.left * inch / 1440), origin.y + static_cast<LONG>(r.top * inch / 1440),
                    origin.x + static_cast<LONG>(r.right * inch / 1440) + 1,
                    origin.y + static_cast<LONG>(r.bottom * inch / 1440) + 1};
    }
};

int shapesCountIn(const Shot& s, uint32_t rgb, RECT area)
{
    int n = 0;
    for (int y = std::max<LONG>(area.top, 0); y < area.bottom && y < s.h; ++y)
        for (int x = std::max<LONG>(area.left, 0); x < area.right && x < s.w; ++x) n += s.at(x, y) == rgb;
    return n;
}

// Runs of the colour along a row (horizontal) or a column of the area's middle.
int runsAcross(const Shot& s, uint32_t rgb, RECT area, bool horizontal, double where = 0.5)
{
    int runs = 0;
    bool in = false;
    if (horizontal) {
        const int y = area.top + static_cast<int>((area.bottom - area.top) * where);
        for (int x = area.left; x < area.right && x < s.w; ++x) {
            const bool on = y >= 0 && y < s.h && x >= 0 && s.at(x, y) == rgb;
            runs += on && !in;
            in = on;
        }
    } else {
        const int x = area.left + static_cast<int>((area.right - area.left) * where);
        for (int y = area.top; y < area.bottom && y < s.h; ++y) {
            const bool on = x >= 0 && x < s.w && y >= 0 && s.at(x, y) == rgb;
            runs += on && !in;
            in = on;
        }
    }
    return runs;
}

// What a shot shows of the fixture's objects.
struct ShapesSeen {
    int gridAcross = 0, gridDown = 0, rowsDown = 0, rowsAcross = 0, colsAcross = 0, colsDown = 0, stars = 0;
    int cyan = 0, shadow = 0, span = 0, shown = 0;
    std::string why;
};
ShapesSeen shapesLook(const Shot& s, const OnShot& m)
{
    ShapesSeen v;
    // Between the lines: a quarter of a cell in from the grid's edges.
    const RECT grid = m.at(kGrid), rows = m.at(kRows), cols = m.at(kCols);
    v.gridAcross = runsAcross(s, kTeal, grid, true, 0.375);
    v.gridDown = runsAcross(s, kTeal, grid, false, 0.375);
    v.rowsDown = runsAcross(s, kShapesGreen, rows, false, 0.375);
    v.rowsAcross = runsAcross(s, kShapesGreen, rows, true, 0.375);
    v.colsAcross = runsAcross(s, kShapesBlue, cols, true, 0.375);
    v.colsDown = runsAcross(s, kShapesBlue, cols, false, 0.375);
    v.stars = runsAcross(s, kOrange, m.at(kRating), true, 0.55);
    const RECT mark = m.at(kMark);
    v.cyan = shapesCountIn(s, kShapesCyan, RECT{0, 0, s.w, s.h});
    v.shadow = shapesCountIn(s, kShapesGrey, RECT{mark.left, mark.top, mark.right + 20, mark.bottom + 20});
    v.span = shapesCountIn(s, kPurple, m.at(PageRect{kSpanFrom.x - 200, kSpanFrom.y - 300, kSpanTo.x + 200, kSpanTo.y + 300}));
    v.shown = shapesCountIn(s, kShapesMagenta, m.at(kShown));
    char buf[300];
    snprintf(buf, sizeof buf,
             "grid %d across %d down; rows %d down %d across; columns %d across %d down; %d stars; %d cyan, %d "
             "shadow, %d span, %d shown",
             v.gridAcross, v.gridDown, v.rowsDown, v.rowsAcross, v.colsAcross, v.colsDown, v.stars, v.cyan, v.shadow,
             v.span, v.shown);
    v.why = buf;
    return v;
}

// Everything but the placeholder, which the programs draw apart.
bool common(const ShapesSeen& v)
{
    return v.gridAcross == 5 && v.gridDown == 5 && v.rowsDown == 5 && v.rowsAcross == 0 && v.colsAcross == 5 &&
           v.colsDown == 0 && v.stars == 3 && v.span > 20 && v.shown > 100;
}

// The brush line of the saved form's first page: its segments' colours.
std::vector<int32_t> strokeColours(const std::string& path)
{
    std::vector<int32_t> out;
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &page);
    for (GmHandle h = page ? pgGetFirstObj(page) : nullptr; h; h = obGetNext(h)) {
        GmLock<ObjRec> r(h);
        if (r->type != kObtBrushLine) continue;
        for (int32_t i = 0; BrushLineSegment* seg = blnSegAt(r.get(), i); ++i) out.push_back(seg->colour);
    }
    frmFree(form);
    return out;
}

struct FormShapesUser : PageUser {
    FormShapesUser() : PageUser("formshapes") {}
    // A wavy stroke across the band: a drag through four points.
    void stroke(const OnShot& m, const PageRect& band) const
    {
        const RECT b = m.at(band);
        const int mid = (b.top + b.bottom) / 2, w = b.right - b.left;
        const POINT p[4] = {{b.left + 10, mid}, {b.left + w / 3, b.top + 4}, {b.left + 2 * w / 3, b.bottom - 4},
                            {b.right - 10, mid}};
        PostMessageA(pageView(), WM_MOUSEMOVE, 0, progtest::packedPoint(p[0]));
        progtest::postPress(pageView(), p[0]);
        for (int i = 0; i < 3; ++i) progtest::postMoves(pageView(), p[i], p[i + 1]);
        progtest::postRelease(pageView(), p[3]);
    }
};

}  // namespace

TEST(ProgramFormShapes, BothProgramsPaintTheSpecialObjectsAndTheBrushToolDrawsStrokes)
{
    KeptPointer pointer;
    obkRegisterAll();
    FormShapesUser u;
    ASSERT_TRUE(u.folder.addSample("formshapes.qz"));
    const std::string fixture = u.folder.file("formshapes.qz");
    ASSERT_TRUE(shapesWriteFixture(fixture));
    const std::vector<std::string> written = shapesSavedRecords(fixture);
    ASSERT_EQ(7u, written.size());

    ASSERT_TRUE(u.start("\"" + fixture + "\"")) << u.openDialogs();
    WaitForInputIdle(u.pi.hProcess, 10000);
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    RECT page = {};
    ASSERT_TRUE(u.steadyPage(&page)) << u.steadyWhy;
    // 100 %: 96 pixels an inch, the page's corner at the white area's.
    const OnShot design = {POINT{page.left, page.top}, 96};
    ShapesSeen seen;
    Shot shot;
    EXPECT_TRUE(poll([&] {
        u.front();
        u.moveAside();
        shot = grabClient(u.pageView());
        seen = shapesLook(shot, design);
        return common(seen) && seen.cyan > 100 && seen.shadow > 20;
    }, 2 * progtest::kPatience)) << seen.why << "; page at " << page.left << "," << page.top << "; "
                                 << progtest::windowsOver(u.pageView()) << u.openDialogs();

    // The brush tool, black from the colour bar, two drags. Red first: the
    // tool's start shows the new object's colours in the bar, and once red
    // shows, that has happened.
    HWND bar = colourBar(u.frame);
    ASSERT_NE(nullptr, bar);
    progtest::postCommand(u.pageView(), 1356);
    clickCell(bar, 13);
    EXPECT_TRUE(poll([&] { return shapesCountIn(grabClient(bar), kShapesRed, RECT{0, 0, 48, 40}) > 20; }));
    // A brush line shows its colours with the frame swatch active: the
    // foreground swatch is chosen first.
    chooseForeground(bar);
    clickCell(bar, 1);
    EXPECT_TRUE(poll([&] { return progtest::pixelAt(bar, 6, 6) == kShapesBlack; }));
    u.stroke(design, kStroke1);
    u.stroke(design, kStroke2);
    auto inks = [&](uint32_t rgb, const PageRect& band) {
        return shapesCountIn(grabClient(u.pageView()), rgb, design.at(band));
    };
    int first = 0, second = 0;
    EXPECT_TRUE(poll([&] {
        u.front();
        u.moveAside();
        first = inks(kShapesBlack, kStroke1);
        second = inks(kShapesBlack, kStroke2);
        return first > 300 && second > 300;
    })) << first << " and " << second << " black pixels; " << progtest::windowsOver(u.pageView()) << u.openDialogs();
    // Edit mode, the second stroke current (Next twice from none: its end
    // handles show), red from the colour bar; then Done.
    const RECT band2 = design.at(kStroke2);
    const POINT end2 = {band2.left + 10, (band2.top + band2.bottom) / 2};
    auto handleAt = [&](POINT p) {
        const Shot s = grabClient(u.pageView());
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (s.at(p.x + dx, p.y + dy) != kShapesBlack) return false;
        return true;
    };
    progtest::postCommand(u.pageView(), 924);
    progtest::postCommand(u.pageView(), 409);
    progtest::postCommand(u.pageView(), 409);
    EXPECT_TRUE(poll([&] {
        u.front();
        u.moveAside();
        return handleAt(end2);
    })) << u.openDialogs();
    clickCell(bar, 13);
    EXPECT_TRUE(poll([&] { return progtest::pixelAt(bar, 6, 6) == kShapesRed; }));
    int red = 0;
    EXPECT_TRUE(poll([&] {
        u.front();
        u.moveAside();
        red = inks(kShapesRed, kStroke2);
        first = inks(kShapesBlack, kStroke1);
        return red > 300 && first > 300;
    })) << red << " red pixels in the second band, " << first << " black in the first" << u.openDialogs();
    progtest::postCommand(u.pageView(), 923);
    if (const char* dir = getenv("QUILLVANE_SHOTS")) progtest::saveBmp(grabClient(u.pageView()), std::string(dir) + "\\formshapes-design.bmp");

    // Saved under another name and read back: the records written and the
    // brush line with a black and a red stroke.
    const std::string again = u.folder.file("again.qz");
    u.post(103);
    ASSERT_TRUE(u.answerFileDialog("Save As", again)) << u.failure;
    ASSERT_TRUE(poll([&] { return windowTextOf(u.activeDoc()).rfind(again, 0) == 0; })) << windowTextOf(u.activeDoc());
    EXPECT_EQ(0u, u.closeBack());
    std::vector<std::string> back = shapesSavedRecords(again);
    ASSERT_EQ(8u, back.size());
    EXPECT_EQ(kObtBrushLine, *reinterpret_cast<const int16_t*>(back.back().data() + 4));
    back.pop_back();
    EXPECT_EQ(written, back);
    EXPECT_EQ((std::vector<int32_t>{ref(kShapesBlack), ref(kShapesRed)}), strokeColours(again));

    // The runtime: the same objects, the placeholder's shadow without its
    // box, and both strokes.
    zoltuser::Install in("formshapesrt");
    ASSERT_TRUE(in.copyIn(again, "again.qz"));
    zoltuser::Zolt z(in.exe);
    ASSERT_TRUE(z.open(in.file("again.qz"))) << z.openDialogs();
    z.post(185);   // 100 %
    ShapesSeen run;
    int black = 0;
    EXPECT_TRUE(poll([&] {
        // The runtime's frame in front: its pixels are read from the screen.
        if (GetForegroundWindow() != z.frame) SetForegroundWindow(z.frame);
        shot = grabClient(z.view);
        // The view may show the page scrolled: the grid's corner, 720 page
        // units from the page's, places it.
        RECT grid = {shot.w, shot.h, -1, -1};
        for (int y = 0; y < shot.h; ++y)
            for (int x = 0; x < shot.w; ++x)
                if (shot.at(x, y) == kTeal) {
                    grid.left = std::min<LONG>(grid.left, x);
                    grid.top = std::min<LONG>(grid.top, y);
                }
        const OnShot m = {POINT{grid.left - 48, grid.top - 48}, 96};
        run = shapesLook(shot, m);
        red = shapesCountIn(shot, kShapesRed, m.at(kStroke2));
        black = shapesCountIn(shot, kShapesBlack, m.at(kStroke1));
        return common(run) && run.cyan == 0 && run.shadow > 20 && red > 300 && black > 300;
    }, 2 * progtest::kPatience)) << run.why << "; strokes " << black << " black, " << red << " red; "
                                  << progtest::windowsOver(z.view) << z.openDialogs();
    if (const char* dir = getenv("QUILLVANE_SHOTS")) progtest::saveBmp(shot, std::string(dir) + "\\formshapes-zolt.bmp");
    EXPECT_EQ(0u, z.close());
}
