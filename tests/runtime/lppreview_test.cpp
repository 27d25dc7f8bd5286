// The label preview: seven rows on a 2 x 3 sheet make a form of two pages of
// label objects (type 138) at the cell rectangles less the margins, the
// second page with one label top left; the report window shows it as
// "Zolt Report: ~....qz - Page 1 of 2".
#include "tests/runtime/rwstest_util.h"
#include <string>
#include <vector>
#include "model/frm.h"
#include "model/obj.h"
#include "model/pg.h"
#include "model/objgeom.h"
#include "model/pgs.h"
#include "richtext/txtext.h"
#include "rtdatabase/rptbtext.h"
#include "runtime/lppreview.h"
#include "runtime/rptwnd.h"
#include "shell/envfile.h"
#include "tests/support/msgrecorder.h"
#include "workspace/rulpair.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
// Each row is one quoted label ended by CR LF, so numbered(2) makes "L1" and "L2" on lines of
// their own. The caller frees the returned handle with gmFree.
GmHandle numbered(int n)
{
    std::string text;
    for (int i = 1; i <= n; ++i) text += "\"L" + std::to_string(i) + "\"\r\n";
    return rptbFromText(text.c_str(), 1);
}

// The layout's numbers are left 100, top 200, cell width 1000, height 500, step across 1100, step
// down 600, 2 columns and 3 rows. The margins run left, top, right, bottom. All of them differ, so
// a swapped pair shows up in the expected rectangles.
LabelPrintParams sheet()
{
    LabelPrintParams p;
    lpDefaults(&p);
    p.page = LabelSheetLayout{100, 200, 1000, 500, 1100, 600, 2, 3, {0, 0}};
    p.margins[0] = 10;
    p.margins[1] = 20;
    p.margins[2] = 30;
    p.margins[3] = 40;
    return p;
}

struct Label {
    int16_t type;
    PageRect r;
};
// Keeps the page's own object order, which the first test relies on when it takes first[5] as the
// last cell. A page without objects gives an empty vector.
std::vector<Label> labelsOf(GmHandle page)
{
    std::vector<Label> out;
    for (GmHandle h = pgGetFirstObj(page); h; h = obGetNext(h)) {
        PageRect r;
        obGetRect(h, &r);
        out.push_back({obGetType(h), r});
    }
    return out;
}
}  // namespace

TEST(LabelPreview, TwoPagesOfLabelObjectsAtTheCellsLessTheMargins)
{
    GmHandle data = numbered(7);
    const LabelPrintParams p = sheet();
    GmHandle form = lpBuildForm(data, &p);
    ASSERT_NE(form, nullptr);
    GmHandle dir = frmGetPgd(form);
    const std::vector<Label> first = labelsOf(pgdGetPage(dir, 0));
    const std::vector<Label> second = labelsOf(pgdGetPage(dir, 1));
    // The sizes are asserted, not just expected, because first[5] and second[0] are indexed below.
    ASSERT_EQ(6u, first.size());
    ASSERT_EQ(1u, second.size());
    for (const Label& l : first) EXPECT_EQ(138, l.type);
    // Cell (column 1, row 2): 100 + 1100 + 10 .. 100 + 1100 + 1000 - 30; 200 + 1200 + 20 .. + 500 - 40.
    EXPECT_EQ(1210, first[5].r.left);
    EXPECT_EQ(1420, first[5].r.top);
    EXPECT_EQ(2170, first[5].r.right);
    EXPECT_EQ(1860, first[5].r.bottom);
    // The seventh label: top left of the second sheet.
    EXPECT_EQ(110, second[0].r.left);
    EXPECT_EQ(220, second[0].r.top);
    EXPECT_EQ(1070, second[0].r.right);
    EXPECT_EQ(660, second[0].r.bottom);
    // Form and data are freed separately; building the form does not take over the data handle.
    frmFree(form);
    gmFree(data);
}

TEST(LabelPreview, TheReportWindowShowsTheLabels)
{
    appSetRuntime(1);
    envLoadSetup(nullptr);
    ensureRtClasses();
    rulRegisterClasses(GetModuleHandleA(nullptr));
    HWND host = newHost();
    ASSERT_NE(host, nullptr);
    MsgRecorder boxes;
    GmHandle data = numbered(7);
    const LabelPrintParams p = sheet();
    HWND w = lpPreview(host, data, &p);
    ASSERT_NE(w, nullptr);
    pump();
    char title[300] = "";
    GetWindowTextA(w, title, sizeof title);
    const std::string t = title;
    EXPECT_EQ(0u, t.find("Zolt Report: ~")) << t;
    EXPECT_NE(std::string::npos, t.find(".qz - Page 1 of 2")) << t;
    EXPECT_EQ(2, wsGetPageCount(w));
    EXPECT_EQ(6u, labelsOf(wsGetPage(w, 0)).size());
    // Checked before the close, so a box that WM_CLOSE brings up is not counted as a failure.
    for (const RecordedBox& b : boxes.boxes()) ADD_FAILURE() << b.text;
    char file[MAX_PATH] = "";
    // The name has to be read while the window exists; the file is deleted only after the window
    // is gone.
    wsGetFileName(w, file);
    boxes.answer(IDNO);
    SendMessageA(w, WM_CLOSE, 0, 0);
    pump();
    if (IsWindow(w)) DestroyWindow(w);
    DeleteFileA(file);
    DestroyWindow(host);
    gmFree(data);
    appSetRuntime(0);
}
