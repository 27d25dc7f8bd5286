// Line joining and Repeat Line as an author meets them, on a form whose
// first page holds two polylines with a small gap between them: Select All
// gathers them, Modify > Merge Lines (chosen on the keyboard once the menu
// offers it) makes one polyline across the gap, Modify > Repeat Line opens
// "Repeat Line", where three copies are typed and OK pressed; the saved page
// holds the one repeated polyline, and the form read back holds it too.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>
#include "model/frm.h"
#include "model/obdata.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/obmake.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "tables/tbkinds.h"
#include "tests/programs/designuser.h"
#include "tests/programs/progprobe.h"
#include "tests/programs/userinput.h"

using namespace designuser;

namespace {
typedef std::vector<PagePoint> Pts;

const Pts kFirst = {{1440, 1440}, {2160, 1440}, {2160, 2160}};
const Pts kSecond = {{2250, 2250}, {2880, 2250}};

GmHandle polyline(const Pts& pts)
{
    const int32_t n = static_cast<int32_t>(pts.size());
    const int32_t size = kObHeaderSize + 2 + 8 * n;
    GmHandle h = gmReAlloc(nullptr, size);
    if (!h) return nullptr;
    obInitPlainHdr(h, kObtPolyline);
    PageRect b;
    rcBoundPts(pts.data(), static_cast<int16_t>(n), &b);
    {
        GmLock<ObjRec> r(h);
        r->length = size;
        r->layer = 1;
        r->lineColor = 0;
        r->lineWidth = 30;
    }
    obSetRect(h, &b);
    GmLock<ObjRec> r(h);
    obDataSetI16(r.get(), 0, static_cast<int16_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        obDataSetI32(r.get(), 2 + 8 * i, pts[i].x - r->cx);
        obDataSetI32(r.get(), 6 + 8 * i, pts[i].y - r->cy);
    }
    return h;
}

bool linesWriteFixture(const std::string& path)
{
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &page);
    GmHandle a = polyline(kFirst), b = polyline(kSecond);
    if (!form || !page || !a || !b) {
        gmFree(a);
        gmFree(b);
        frmFree(form);
        return false;
    }
    obFreeListTrees(pgGetFirstObj(page));
    pgSetFirstObj(page, nullptr);
    pgAppendObj(page, a);
    pgAppendObj(page, b);
    const bool saved = qzfSaveForm(nullptr, path.c_str(), form, false, false);
    frmFree(form);
    return saved;
}

struct LinesSaved {
    int16_t type = 0;
    std::string bytes;
    Pts points;   // page units
};

std::vector<LinesSaved> linesSavedObjects(const std::string& path)
{
    std::vector<LinesSaved> out;
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &page);
    for (GmHandle h = page ? pgGetFirstObj(page) : nullptr; h; h = obGetNext(h)) {
        GmLock<ObjRec> r(h);
        if (!r) continue;
        LinesSaved s;
        s.type = r->type;
        s.bytes.assign(reinterpret_cast<const char*>(r.get()), static_cast<size_t>(r->length));
        // The links to the neighbours are the reader's, not the file's.
        if (s.bytes.size() >= 70) std::fill(s.bytes.begin() + 62, s.bytes.begin() + 70, '\0');
        int16_t n = 0;
        const PagePoint* p = obPointList(r.get(), &n);
        for (int i = 0; p && i < n; ++i) s.points.push_back(PagePoint{p[i].x + r->cx, p[i].y + r->cy});
        out.push_back(s);
    }
    frmFree(form);
    return out;
}

std::string linesText(const Pts& v)
{
    std::string s;
    for (size_t i = 0; i < v.size(); ++i) s += (i ? " " : "") + std::to_string(v[i].x) + "," + std::to_string(v[i].y);
    return s;
}

struct LinesUser : PageUser {
    LinesUser() : PageUser("lines") {}
    // The Modify menu item chosen on the keyboard once the probe sees it
    // offered with its text.
    bool choose(int id, const std::string& itemText, const std::string& keys, std::string* why)
    {
        progtest::Probe probe;
        if (!probe.attach(frame)) return *why = "no probe", false;
        progtest::MenuItem item;
        if (!poll([&] {
                item = progtest::itemOf(probe, id);
                return item.id == id && !item.grey && item.text == itemText;
            }))
            return *why = "menu item " + std::to_string(id) + " \"" + item.text + "\"" + (item.grey ? " grey" : ""),
                   false;
        probe.detach();
        front();
        return progtest::typeKeys(frame, keys) || (*why = "keys " + keys, false);
    }
    bool saveAs(const std::string& path)
    {
        post(103);
        if (!answerFileDialog("Save As", path)) return false;
        return poll([&] { return windowTextOf(activeDoc()).rfind(path, 0) == 0; });
    }
};
}  // namespace

TEST(ProgramLines, TwoPolylinesAreMergedAndRepeatedThreeTimes)
{
    KeptPointer pointer;
    obkRegisterAll();
    LinesUser u;
    ASSERT_TRUE(u.folder.addSample("lines.qz"));
    const std::string fixture = u.folder.file("lines.qz");
    ASSERT_TRUE(linesWriteFixture(fixture));
    ASSERT_EQ(linesSavedObjects(fixture).size(), 2u);
    ASSERT_TRUE(u.start("\"" + fixture + "\"")) << u.openDialogs();
    WaitForInputIdle(u.pi.hProcess, 10000);
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    RECT page = {};
    ASSERT_TRUE(u.steadyPage(&page)) << u.steadyWhy;

    // Select All gathers both lines; Merge Lines joins them across the gap.
    u.post(215);
    std::string why;
    ASSERT_TRUE(u.choose(270, "&Merge Lines", "alt+m m", &why)) << why << u.openDialogs();
    // The merged line is the selection: Repeat Line opens its dialog.
    ASSERT_TRUE(u.choose(272, "&Repeat Line...", "alt+m r", &why)) << why << u.openDialogs();
    HWND dlg = progtest::waitTop(u.pid(), "#32770", "Repeat Line");
    ASSERT_NE(dlg, nullptr) << u.openDialogs();
    ASSERT_TRUE(setControlText(GetDlgItem(dlg, 100), "3"));
    press(dlg, 999);
    ASSERT_TRUE(poll([&] { return !IsWindow(dlg); })) << u.openDialogs();

    const std::string saved = u.folder.file("repeated.qz");
    ASSERT_TRUE(u.saveAs(saved)) << u.failure;
    const std::vector<LinesSaved> s = linesSavedObjects(saved);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].type, kObtPolyline);
    // Merged: 1440,1440 2160,1440 2160,2160 2790,2160 (the second line moved
    // by the gap). Three copies appended, centred on the merged line's
    // centre (2115, 1800).
    EXPECT_EQ(linesText(s[0].points),
              "90,720 810,720 810,1440 1440,1440 2160,1440 2160,2160 2790,2160 3510,2160 3510,2880 4140,2880");
    EXPECT_EQ(0u, u.close());

    // Read back once more through a second save of the reopened records:
    // the same bytes.
    GmHandle page1 = nullptr;
    GmHandle form = qzfOpenForm(nullptr, saved.c_str(), 0, &page1);
    ASSERT_NE(form, nullptr);
    const std::string again = u.folder.file("again.qz");
    ASSERT_TRUE(qzfSaveForm(nullptr, again.c_str(), form, false, false));
    frmFree(form);
    const std::vector<LinesSaved> s2 = linesSavedObjects(again);
    ASSERT_EQ(s2.size(), 1u);
    EXPECT_EQ(s2[0].bytes, s[0].bytes);
}
