// Resizing as a new user does it in the design program: a rectangle drawn
// with the Rectangle tool, Ctrl+Right's command (771), Size% 50
// answered in its "Percent" dialog and the position typed in the location
// dialog opened by a click on the status window's position field. Each
// resize followed by Undo saves the page records of before byte for byte;
// done again it saves the resized rectangle; the saved forms are read back.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <string>
#include <vector>
#include "model/frm.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "tables/tbkinds.h"
#include "tests/programs/designuser.h"
#include "tests/programs/progshot.h"
#include "tests/programs/userinput.h"

using namespace designuser;

namespace {
const int kPosField = 3003;

struct ResizeUser : PageUser {
    ResizeUser() : PageUser("resize") {}
    void moveTo(POINT p) const { PostMessageA(pageView(), WM_MOUSEMOVE, 0, progtest::packedPoint(p)); }
    bool saveAs(const std::string& path)
    {
        post(103);
        if (!answerFileDialog("Save As", path)) return false;
        return poll([&] { return windowTextOf(activeDoc()).rfind(path, 0) == 0; });
    }
    // Types the text into a box of the dialog and presses OK; true once the
    // dialog has gone.
    bool answer(const std::string& caption, int box, const std::string& text)
    {
        HWND dlg = waitDialog(caption);
        if (!dlg || !setControlText(GetDlgItem(dlg, box), text)) return false;
        press(dlg, IDOK);
        return poll([&] { return !IsWindow(dlg) || !IsWindowVisible(dlg); });
    }
};

HWND childWithId(HWND parent, int id)
{
    for (HWND c : progtest::childrenOf(parent))
        if (GetDlgCtrlID(c) == id && className(c) == "Static") return c;
    return nullptr;
}

struct ResizeSaved {
    int16_t type = 0;
    std::vector<unsigned char> bytes;   // the links to the neighbours zeroed
    PageRect rect = {0, 0, 0, 0};
};

std::vector<ResizeSaved> resizeSavedObjects(const std::string& path)
{
    std::vector<ResizeSaved> out;
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &page);
    for (GmHandle h = pgGetFirstObj(page); h; h = obGetNext(h)) {
        ResizeSaved s;
        obGetRect(h, &s.rect);
        GmLock<ObjRec> r(h);
        if (!r) continue;
        const unsigned char* b = reinterpret_cast<const unsigned char*>(r.get());
        s.type = r->type;
        s.bytes.assign(b, b + r->length);
        if (s.bytes.size() >= 70) std::fill(s.bytes.begin() + 62, s.bytes.begin() + 70, 0);
        out.push_back(s);
    }
    frmFree(form);
    return out;
}

std::string resizeStr(const PageRect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}
}  // namespace

TEST(ProgramResize, StepsPercentAndTypedPositionUndoneAndSaved)
{
    KeptPointer pointer;
    obkRegisterAll();
    ResizeUser u;
    ASSERT_TRUE(u.start());
    WaitForInputIdle(u.pi.hProcess, 10000);
    ASSERT_TRUE(poll([&] { return windowTextOf(u.activeDoc()).rfind("Untitled", 0) == 0; }));
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    RECT page = {};
    ASSERT_TRUE(u.steadyPage(&page)) << u.steadyWhy;
    HWND view = u.pageView();
    auto at = [&](int x, int y) { return POINT{page.left + x, page.top + y}; };

    // The Rectangle tool's drag from one inch to three inches across.
    progtest::postCommand(view, 306);
    u.moveTo(at(96, 96));
    progtest::postDrag(view, at(96, 96), at(288, 192));
    const std::string before = u.folder.file("before.qz");
    ASSERT_TRUE(poll([&] {
        if (!u.saveAs(before)) return false;
        return resizeSavedObjects(before).size() == 1;
    })) << u.failure << u.openDialogs();
    const std::vector<ResizeSaved> s0 = resizeSavedObjects(before);
    ASSERT_EQ(s0[0].type, 7);
    EXPECT_EQ(resizeStr(s0[0].rect), "1440,1440,4320,2880");

    // A click on the rectangle selects it and gives the page the keyboard;
    // Ctrl+Right twice moves the right edge two steps.
    u.clickAt(at(150, 96));
    progtest::postCommand(view, 771);
    progtest::postCommand(view, 771);
    const std::string stepped = u.folder.file("stepped.qz");
    ASSERT_TRUE(poll([&] {
        if (!u.saveAs(stepped)) return false;
        const std::vector<ResizeSaved> s = resizeSavedObjects(stepped);
        return s.size() == 1 && s[0].rect.right != 4320;
    })) << u.failure;
    const std::vector<ResizeSaved> s1 = resizeSavedObjects(stepped);
    EXPECT_EQ(resizeStr(s1[0].rect), "1440,1440,4500,2880");

    // Once more, then Undo: the stepped records.
    // (Saving left nothing selected: the click selects the rectangle again;
    // the posted messages are taken in their order.)
    u.clickAt(at(150, 96));
    progtest::postCommand(view, 771);
    progtest::postCommand(view, 200);
    const std::string undone = u.folder.file("undone.qz");
    ASSERT_TRUE(u.saveAs(undone)) << u.failure;
    const std::vector<ResizeSaved> s5 = resizeSavedObjects(undone);
    ASSERT_EQ(s5.size(), 1u);
    EXPECT_EQ(s5[0].bytes, s1[0].bytes);

    // Size% 50 answered in its dialog, then Undo: the stepped records.
    u.clickAt(at(150, 96));
    progtest::postCommand(view, 757);
    ASSERT_TRUE(u.answer("Percent", 100, "50")) << u.openDialogs();
    progtest::postCommand(view, 200);
    const std::string undone2 = u.folder.file("undone2.qz");
    ASSERT_TRUE(u.saveAs(undone2)) << u.failure;
    const std::vector<ResizeSaved> s2 = resizeSavedObjects(undone2);
    ASSERT_EQ(s2.size(), 1u);
    EXPECT_EQ(s2[0].bytes, s1[0].bytes);
    u.clickAt(at(150, 96));
    progtest::postCommand(view, 757);
    ASSERT_TRUE(u.answer("Percent", 100, "50")) << u.openDialogs();
    const std::string halved = u.folder.file("halved.qz");
    ASSERT_TRUE(u.saveAs(halved)) << u.failure;
    const std::vector<ResizeSaved> s3 = resizeSavedObjects(halved);
    ASSERT_EQ(s3.size(), 1u);
    EXPECT_EQ(resizeStr(s3[0].rect), "2205,1800,3735,2520");

    // The status window's position field clicked: x typed in "loc_n_size".
    u.clickAt(at(250, 120));
    HWND field = childWithId(u.frame, kPosField);
    ASSERT_NE(field, nullptr);
    PostMessageA(field, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    PostMessageA(field, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    ASSERT_TRUE(u.answer("Location and Size", 100, "2")) << u.openDialogs();
    const std::string placed = u.folder.file("placed.qz");
    ASSERT_TRUE(u.saveAs(placed)) << u.failure;
    const std::vector<ResizeSaved> s4 = resizeSavedObjects(placed);
    ASSERT_EQ(s4.size(), 1u);
    EXPECT_EQ(resizeStr(s4[0].rect), "2880,1800,4410,2520");
    EXPECT_EQ(s4[0].bytes.size(), s3[0].bytes.size());
    u.closeBack();
}
