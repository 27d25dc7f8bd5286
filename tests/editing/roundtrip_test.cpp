// Objects the factory makes on a real page view are saved with the form and
// read back record for record.
#include "tests/editing/edtest_util.h"
#include "editing/edmake.h"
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
    for (size_t i = 1; i < saved.size(); ++i) EXPECT_EQ(read[i], saved[i]) << made[i - 1].kind;
    GmHandle back = pgGetFirstObj(page);
    for (size_t i = 0; i < objs.size(); ++i, back = obGetNext(back)) {
        ASSERT_NE(back, nullptr) << made[i].kind;
        EXPECT_EQ(obGetType(back), made[i].kind);
        EXPECT_EQ(memoryBytes(back), memoryBytes(objs[i])) << made[i].kind;
    }
    EXPECT_EQ(back, nullptr);
    frmFree(opened);
}
