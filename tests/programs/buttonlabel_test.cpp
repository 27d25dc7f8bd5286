// A new button as a new user makes one: the Button tool dragged on a new page
// with the real mouse opens "Define Button"; the label typed there shows in
// dark letters on the button's light face, and the form saved and opened
// again keeps the label and shows it.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "formlogic/btnobj.h"
#include "model/frm.h"
#include "model/obj.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "tests/programs/designuser.h"
#include "tests/programs/progshot.h"
#include "tests/programs/userinput.h"
#include "workspace/btndefdlg.h"

using namespace designuser;

namespace {
using progtest::grabClient;
using progtest::Shot;

const int kButtonTool = 321;

bool btnLabelDark(uint32_t p) { return ((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60; }

// Dark pixels inside the box, which lies clear of the button's bevel.
int darkIn(const Shot& s, const RECT& box)
{
    int n = 0;
    for (int y = std::max<LONG>(box.top, 0); y < std::min<LONG>(box.bottom, s.h); ++y)
        for (int x = std::max<LONG>(box.left, 0); x < std::min<LONG>(box.right, s.w); ++x)
            n += btnLabelDark(s.at(x, y));
    return n;
}

int colourIn(const Shot& s, const RECT& box, uint32_t rgb)
{
    int n = 0;
    for (int y = std::max<LONG>(box.top, 0); y < std::min<LONG>(box.bottom, s.h); ++y)
        for (int x = std::max<LONG>(box.left, 0); x < std::min<LONG>(box.right, s.w); ++x) n += s.at(x, y) == rgb;
    return n;
}

// The labels of the buttons on the saved form's first page.
std::vector<std::string> savedLabels(const std::string& path)
{
    std::vector<std::string> out;
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &page);
    for (GmHandle h = pgGetFirstObj(page); h; h = obGetNext(h)) {
        if (obGetType(h) != kObtButton) continue;
        GmHandle label = btnGetPropDup(h, kBtnLabelTag);
        std::string text;
        if (label) {
            GmLock<char> t(label);
            if (t) text.assign(t.get(), strnlen(t.get(), gmSize(label)));
        }
        gmFree(label);
        out.push_back(text);
    }
    frmFree(form);
    return out;
}
}  // namespace

TEST(ProgramButton, LabelShowsDarkOnTheFaceAndComesBack)
{
    KeptPointer pointer;
    PageUser u("btnlabel");
    ASSERT_TRUE(u.start());
    WaitForInputIdle(u.pi.hProcess, 10000);
    ASSERT_TRUE(poll([&] { return windowTextOf(u.activeDoc()).rfind("Untitled", 0) == 0; }));
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    RECT page = {};
    ASSERT_TRUE(u.steadyPage(&page)) << u.steadyWhy;

    const POINT from = {page.left + 60, page.top + 60}, to = {from.x + 240, from.y + 90};
    const RECT inner = {from.x + 12, from.y + 12, to.x - 12, to.y - 12};
    const int darkBefore = darkIn(grabClient(u.pageView()), inner);
    progtest::postCommand(u.pageView(), kButtonTool);
    HWND dlg = nullptr;
    // Other programs share the display: the drag is made again until the
    // tool took it.
    for (int attempt = 0; attempt < 3 && !dlg; ++attempt) {
        u.front();
        realDrag(u.pageView(), from, to);
        dlg = u.waitDialog("Define Button", 10000);
    }
    ASSERT_NE(nullptr, dlg) << u.openDialogs();
    ASSERT_TRUE(setControlText(GetDlgItem(dlg, kBtnDlgLabel), "WWWW"));
    press(dlg, IDOK);
    ASSERT_TRUE(poll([&] { return !IsWindow(dlg); })) << u.openDialogs();

    // The light face across the drawn rectangle, the label dark on it.
    Shot shown;
    EXPECT_TRUE(poll([&] {
        shown = grabClient(u.pageView());
        return colourIn(shown, inner, 0xC0C0C0) > (inner.right - inner.left) * (inner.bottom - inner.top) / 2 &&
               darkIn(shown, inner) > darkBefore + 40;
    })) << "face " << colourIn(shown, inner, 0xC0C0C0) << " dark " << darkIn(shown, inner)
        << " white " << colourIn(shown, inner, 0xFFFFFF);
    const int darkShown = darkIn(shown, inner);

    const std::string path = u.folder.file("button.qz");
    u.post(103);
    ASSERT_TRUE(u.answerFileDialog("Save As", path)) << u.failure;
    ASSERT_TRUE(poll([&] { return windowTextOf(u.activeDoc()).rfind(path, 0) == 0; })) << windowTextOf(u.activeDoc());
    EXPECT_EQ(savedLabels(path), (std::vector<std::string>{"WWWW"}));
    EXPECT_EQ(0u, u.close());

    // Opened again: the label shows as it did.
    ASSERT_TRUE(u.start("\"" + path + "\""));
    WaitForInputIdle(u.pi.hProcess, 10000);
    RECT page2 = {};
    ASSERT_TRUE(u.steadyPage(&page2)) << u.steadyWhy;
    const RECT again = {inner.left + page2.left - page.left, inner.top + page2.top - page.top,
                        inner.right + page2.left - page.left, inner.bottom + page2.top - page.top};
    EXPECT_TRUE(poll([&] {
        shown = grabClient(u.pageView());
        return std::abs(darkIn(shown, again) - darkShown) <= darkShown / 10;
    })) << darkIn(shown, again) << " against " << darkShown;
    EXPECT_EQ(0u, u.close());
}
