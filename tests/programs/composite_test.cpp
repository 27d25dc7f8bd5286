// Modify > Composite... in the design program as a new user gives it: on a
// copy of the sample form whose first page holds one rectangle, the
// rectangle is clicked, the command chosen from the real menu with the
// keyboard, and the dialog answered 2-Dimensional, 3 across and 2 down,
// 1.25 inch across and 0.75 inch down. The copies show on the page; the
// form saved under a new name is read back: the composite in the
// rectangle's place, its rectangle unchanged inside it.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>
#include "editing/edmake.h"
#include "graphics/grgroup.h"
#include "model/frm.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "tables/tbkinds.h"
#include "tests/programs/designuser.h"
#include "tests/programs/progshot.h"
#include "tests/programs/userinput.h"

using namespace designuser;

namespace {
const PageRect kCompositeBox = {2880, 2880, 4320, 3600};
const uint32_t kCompositeFill = 0xFF8000;        // the rectangle's fill on the screen
const uint32_t kCompositeHandleGrey = 0x7F7F7F;  // handles NOT-XORed onto the white page

struct CompositeUser : PageUser {
    CompositeUser() : PageUser("composite") {}
};

// A record's bytes with its link slots zeroed.
std::string bytesOf(GmHandle h)
{
    GmLock<ObjRec> r(h);
    if (!r) return {};
    std::string b(reinterpret_cast<const char*>(r.get()), static_cast<size_t>(r->length));
    if (b.size() >= 86) b.replace(58, 28, 28, '\0');
    return b;
}

// The first page's objects of the saved form, each with its attached
// object after it.
std::vector<std::string> records(const std::string& path)
{
    std::vector<std::string> out;
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &page);
    for (GmHandle h = page ? pgGetFirstObj(page) : nullptr; h; h = obGetNext(h)) {
        out.push_back(bytesOf(h));
        if (GmHandle a = obGetAttached(h)) out.push_back(bytesOf(a));
    }
    frmFree(form);
    return out;
}

// One solid rectangle in place of the copy's first page's objects.
bool compositeWriteFixture(const std::string& path)
{
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &page);
    if (!form || !page) {
        frmFree(form);
        return false;
    }
    obFreeListTrees(pgGetFirstObj(page));
    pgSetFirstObj(page, nullptr);
    const PagePoint corners[2] = {{kCompositeBox.left, kCompositeBox.top}, {kCompositeBox.right, kCompositeBox.bottom}};
    GmHandle h = edMakeObj(nullptr, kObtRectangle, corners, 2);
    if (h) {
        {
            GmLock<ObjRec> r(h);
            r->fillKind = kFillSolid;
            r->fillColor = 0x000080FF;
        }
        pgAppendObj(page, h);
    }
    const bool saved = h && qzfSaveForm(nullptr, path.c_str(), form, false, false);
    frmFree(form);
    return saved;
}
}  // namespace

TEST(ProgramComposite, TheMenuMakesATwoDimensionalCompositeThatIsSaved)
{
    KeptPointer pointer;
    obkRegisterAll();
    CompositeUser u;
    ASSERT_TRUE(u.folder.addSample());
    const std::string path = u.folder.file("sample.qz");
    ASSERT_TRUE(compositeWriteFixture(path));
    const std::vector<std::string> before = records(path);
    ASSERT_EQ(before.size(), 1u);
    ASSERT_TRUE(u.start("\"" + path + "\"")) << u.openDialogs();
    WaitForInputIdle(u.pi.hProcess, 10000);
    RECT page = {};
    ASSERT_TRUE(u.steadyPage(&page)) << u.steadyWhy;

    // The rectangle found by its fill and clicked; its corner handle shows.
    RECT box = {};
    ASSERT_TRUE(poll([&] {
        box = progtest::boxOf(progtest::grabClient(u.pageView()), kCompositeFill);
        return box.right - box.left > 40;
    })) << progtest::screenState(u.pageView());
    const int boxWidth = box.right - box.left;
    u.clickAt(POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2});
    auto marked = [&](POINT p) {
        const progtest::Shot shot = progtest::grabClient(u.pageView());
        for (int y = p.y - 4; y <= p.y + 4; ++y)
            for (int x = p.x - 4; x <= p.x + 4; ++x)
                if (x >= 0 && y >= 0 && x < shot.w && y < shot.h && shot.at(x, y) == kCompositeHandleGrey) return true;
        return false;
    };
    ASSERT_TRUE(poll([&] { return marked(POINT{box.left, box.bottom - 1}); }));

    // Modify > Composite... from the menu bar.
    u.front();
    ASSERT_TRUE(progtest::typeKeys(u.frame, "alt+m c"));
    HWND dlg = u.waitDialog("Define Composite");
    ASSERT_NE(dlg, nullptr) << u.openDialogs();
    HWND kind = GetDlgItem(dlg, 98);
    DWORD_PTR at = static_cast<DWORD_PTR>(CB_ERR);
    SendMessageTimeoutA(kind, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("2-Dimensional"),
                        SMTO_ABORTIFHUNG, 5000, &at);
    ASSERT_EQ(static_cast<LRESULT>(at), 1);
    SendMessageTimeoutA(dlg, WM_COMMAND, MAKEWPARAM(98, CBN_SELCHANGE), reinterpret_cast<LPARAM>(kind),
                        SMTO_ABORTIFHUNG, 5000, nullptr);
    ASSERT_TRUE(poll([&] { return IsWindowEnabled(GetDlgItem(dlg, 97)) != FALSE; }));
    ASSERT_TRUE(setControlText(GetDlgItem(dlg, 100), "3"));
    ASSERT_TRUE(setControlText(GetDlgItem(dlg, 97), "2"));
    ASSERT_TRUE(setControlText(GetDlgItem(dlg, 101), "1.25"));
    ASSERT_TRUE(setControlText(GetDlgItem(dlg, 102), "0.75"));
    if (const char* dir = getenv("QUILLVANE_SHOTS")) {
        // Taken once the dialog shows the same for ten looks in a row.
        progtest::Shot shot, last;
        int still = 0;
        poll([&] {
            shot = progtest::grabWindow(dlg);
            still = shot.px == last.px ? still + 1 : 0;
            last = shot;
            return still >= 10;
        });
        progtest::saveBmp(shot, std::string(dir) + "\\composite-dialog.bmp");
    }
    press(dlg, 999);
    ASSERT_TRUE(poll([&] { return !IsWindow(dlg); })) << u.openDialogs();

    // Three across: the fill spans 1440 + 2 x 1800 page units.
    EXPECT_TRUE(poll([&] {
        const RECT now = progtest::boxOf(progtest::grabClient(u.pageView()), kCompositeFill);
        return now.right - now.left > 3 * boxWidth && now.bottom - now.top > (box.bottom - box.top) * 2;
    })) << progtest::screenState(u.pageView());

    const std::string saved = u.folder.file("composite.qz");
    u.post(103);
    ASSERT_TRUE(u.answerFileDialog("Save As", saved)) << u.failure;
    ASSERT_TRUE(poll([&] { return windowTextOf(u.activeDoc()).rfind(saved, 0) == 0; })) << windowTextOf(u.activeDoc());
    EXPECT_EQ(0u, u.closeBack());

    // Read back: the composite in the rectangle's place, the rectangle
    // itself unchanged as its attached object.
    const std::vector<std::string> after = records(saved);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[1], before[0]);
    const std::string& c = after[0];
    ASSERT_EQ(c.size(), 144u);
    auto i16 = [&](size_t o) {
        int16_t v;
        memcpy(&v, c.data() + o, 2);
        return v;
    };
    auto i32 = [&](size_t o) {
        int32_t v;
        memcpy(&v, c.data() + o, 4);
        return v;
    };
    EXPECT_EQ(i16(4), 500);
    EXPECT_EQ(static_cast<int>(c[30]), 0);
    EXPECT_EQ(i32(44), 0xFFFF);
    EXPECT_EQ(i32(48), 0xFFFF);
    EXPECT_EQ(i32(86), 58);
    EXPECT_EQ(i16(86 + 4), 2);      // 2-Dimensional
    EXPECT_EQ(i16(86 + 6), 3);      // across
    EXPECT_EQ(i16(86 + 46), 2);     // down
    EXPECT_EQ(i32(86 + 18), 1800);  // 1.25 inch
    EXPECT_EQ(i32(86 + 22), 1080);  // 0.75 inch
    // The composite's rectangle covers the six copies: two steps across
    // and one down more than the rectangle's own extent.
    int32_t baseWidth = 0, baseHeight = 0;
    memcpy(&baseWidth, after[1].data() + 16, 4);
    memcpy(&baseHeight, after[1].data() + 20, 4);
    EXPECT_GE(i32(16) - 2 * 1800, baseWidth);
    EXPECT_LE(i32(16) - 2 * 1800, baseWidth + 60);
    EXPECT_GE(i32(20) - 1080, baseHeight);
    EXPECT_LE(i32(20) - 1080, baseHeight + 60);
}
