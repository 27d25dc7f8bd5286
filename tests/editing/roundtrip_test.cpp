// Objects the factory makes on a real page view are saved with the form and
// read back record for record.
#include "tests/editing/edtest_util.h"
#include "editing/edmake.h"
#include "editing/edtrack.h"
#include "tests/programs/userinput.h"
#include "model/objtree.h"
#include "model/pfile.h"
#include "tests/model/pfiletest_util.h"

namespace {
struct Made {
    int16_t kind;
    PagePoint a, b;
};

// The header without its links, then the type data.
std::vector<unsigned char> memoryBytes(GmHandle h)
{
    GmLock<ObjRec> r(h);
    if (!r) return {};
    const unsigned char* p = reinterpret_cast<const unsigned char*>(r.get());
    std::vector<unsigned char> out(p, p + offsetof(ObjRec, extra));
    out.insert(out.end(), p + kObHeaderSize, p + r->length);
    return out;
}

// The view's mapping, for turning page points into the client pixels a
// user's mouse would press.
progtest::PageMapping mappingOf(HWND view)
{
    progtest::PageMapping m;
    if (MappingState* s = wsLockView(view)) {
        m.scrollX = s->scrollOrgX;
        m.scrollY = s->scrollOrgY;
        m.inchX = s->viewportExtX;
        m.inchY = s->viewportExtY;
    }
    wsUnlockView(view);
    return m;
}

// Saves the view's form and reads it back: the page holds the objects'
// records, in their file layout and in memory.
void saveAndCompare(HWND view, const std::vector<GmHandle>& objs, const std::vector<int16_t>& kinds)
{
    ScratchDir dir;
    const std::string path = dir.file("made.qz");
    GmHandle form = wsPackFormHeader(view);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(qzfSaveForm(nullptr, path.c_str(), form, false, true));
    GmHandle page = nullptr;
    GmHandle opened = qzfOpenForm(nullptr, path.c_str(), 0, &page);
    ASSERT_NE(opened, nullptr);
    ASSERT_NE(page, nullptr);
    // Every record in its file layout, the page's own left out: stamping it
    // for the save counted its data fields, which a page read back has not.
    std::vector<Bytes> saved = recordsOf(wsGetCurPage(view)), read = recordsOf(page);
    ASSERT_EQ(saved.size(), objs.size() + 1);
    ASSERT_EQ(read.size(), saved.size());
    for (size_t i = 1; i < saved.size(); ++i) EXPECT_EQ(read[i], saved[i]) << kinds[i - 1];
    GmHandle back = pgGetFirstObj(page);
    for (size_t i = 0; i < objs.size(); ++i, back = obGetNext(back)) {
        ASSERT_NE(back, nullptr) << kinds[i];
        EXPECT_EQ(obGetType(back), kinds[i]);
        EXPECT_EQ(memoryBytes(back), memoryBytes(objs[i])) << kinds[i];
    }
    EXPECT_EQ(back, nullptr);
    frmFree(opened);
}
}  // namespace

TEST_F(ActiveView, EveryKindMadeOnThePageComesBackFromItsFile)
{
    const Made made[] = {
        {kObtRectangle, {1000, 1000}, {3000, 2000}},     {kObtEllipse, {4000, 1000}, {5000, 1800}},
        {kObtLine, {1000, 3000}, {4000, 3500}},          {kObtPolygon, {5000, 3000}, {6000, 4000}},
        {kObtText, {1000, 5000}, {5000, 5015}},          {kObtEntry, {1000, 6000}, {3000, 6300}},
        {kObtButton, {4000, 6000}, {5500, 6500}},        {kObtGrid, {1000, 7000}, {2440, 7600}},
        {kObtDimensionSpan, {3000, 7000}, {6000, 7000}},
    };
    std::vector<GmHandle> objs;
    for (const Made& m : made) {
        const PagePoint pts[3] = {m.a, m.b, {m.a.x, m.b.y}};
        GmHandle h = edMakeObj(nullptr, m.kind, pts, m.kind == kObtPolygon ? 3 : 2);
        ASSERT_NE(h, nullptr) << m.kind;
        wsAppendObj(view, h);
        objs.push_back(h);
    }
    std::vector<int16_t> kinds;
    for (const Made& m : made) kinds.push_back(m.kind);
    saveAndCompare(view, objs, kinds);
}

// As a drawing tool makes them: each object's corners come from a drag
// posted to the view and taken by the drag loop, its record from the
// factory; the page saved and read back holds the same records.
TEST_F(ActiveView, ObjectsDrawnWithTheMouseComeBackFromTheirFile)
{
    ShowWindow(frame, SW_SHOW);
    const progtest::PageMapping map = mappingOf(view);
    // Page points a whole number of pixels apart at the view's scale.
    const struct {
        int16_t kind;
        POINT a, b;
    } drawn[] = {
        {kObtRectangle, {1440, 1440}, {2880, 2160}}, {kObtEllipse, {3600, 1440}, {4320, 2160}},
        {kObtLine, {1440, 2880}, {3600, 3240}},      {kObtPolygon, {4320, 2880}, {5040, 3600}},
        {kObtText, {1440, 3600}, {4320, 3615}},      {kObtEntry, {1440, 4320}, {2880, 4635}},
        {kObtButton, {3600, 4320}, {5040, 4770}},    {kObtGrid, {1440, 5040}, {2880, 5760}},
        {kObtDimensionSpan, {3600, 5040}, {5760, 5040}},
    };
    std::vector<GmHandle> objs;
    std::vector<int16_t> kinds;
    for (const auto& d : drawn) {
        const POINT from = map.client(d.a), to = map.client(d.b);
        progtest::postDragRest(view, from, to);
        PagePoint pts[3] = {};
        ASSERT_TRUE(edTrackDrag(view, WM_LBUTTONDOWN, MAKELPARAM(from.x, from.y), false, 16, pts, edFbRect, nullptr,
                                true, RGB(0, 0, 0)))
            << d.kind;
        // The loop hands back the press and the release, in page units.
        EXPECT_EQ(pts[0].x, d.a.x) << d.kind;
        EXPECT_EQ(pts[0].y, d.a.y) << d.kind;
        EXPECT_EQ(pts[1].x, d.b.x) << d.kind;
        EXPECT_EQ(pts[1].y, d.b.y) << d.kind;
        pts[2] = PagePoint{pts[0].x, pts[1].y};
        GmHandle h = edMakeObj(nullptr, d.kind, pts, d.kind == kObtPolygon ? 3 : 2);
        ASSERT_NE(h, nullptr) << d.kind;
        wsAppendObj(view, h);
        objs.push_back(h);
        kinds.push_back(d.kind);
    }
    saveAndCompare(view, objs, kinds);
}
