// A project in the navigation pane as a new user meets it: Project > Open
// on a project kept in another folder than the program's, whose item names
// its form relative to the project; selecting the item opens that form, an
// item without a file says so, and closing the pane of an opened project
// asks nothing. At exit the pane's width and path are stored.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <string>
#include "foundation/cfg.h"
#include "store/navfile.h"
#include "store/navnode.h"
#include "tests/programs/userinput.h"
#include "tests/programs/zoltuser.h"

using namespace zoltuser;

namespace {
// demo.ppj: project "Demo" with the items "Sample" (sample.qz) and "Empty".
bool writeProject(const std::string& path)
{
    GmHandle root = navNewNode(kNavProject);
    GmHandle a = navNewNode(kNavItem);
    GmHandle b = navNewNode(kNavItem);
    if (!root || !a || !b) return false;
    navSetText(root, kNavKeyName, "Demo");
    navSetText(a, kNavKeyName, "Sample");
    navSetText(a, kNavKeyFile, "sample.qz");
    navSetText(b, kNavKeyName, "Empty");
    navSetFirstChild(root, a);
    navSetParent(a, root);
    navSetParent(b, root);
    navLinkSiblings(a, b);
    const int ok = navWriteTreeFile(path.c_str(), root, false);
    navFreeTree(root);
    return ok != 0;
}

HWND paneOf(const Zolt& z)
{
    for (HWND c : progtest::childrenOf(z.frame))
        if (progtest::className(c) == "#32770" && GetDlgItem(c, 100) && IsWindowVisible(c)) return c;
    return nullptr;
}

HTREEITEM next(HWND tree, HTREEITEM it, UINT how)
{
    return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(it)));
}

bool docShowing(const Zolt& z, const std::string& name)
{
    for (HWND d : progtest::docsOf(z.client))
        if (windowText(d).find(name) != std::string::npos) return true;
    return false;
}
}  // namespace

TEST(ZoltNav, ProjectItemOpensItsFormRelativeToTheProject)
{
    Install in("navpane");
    const std::string folder = in.file("proj");
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    ASSERT_TRUE(CopyFileA(progtest::sampleFile("sample.qz").c_str(), (folder + "\\sample.qz").c_str(), FALSE));
    const std::string project = folder + "\\demo.ppj";
    ASSERT_TRUE(writeProject(project));

    Zolt z(in.exe);
    ASSERT_TRUE(z.start()) << z.openDialogs();
    z.post(9097);
    HWND ask = progtest::waitTop(z.pid(), "#32770", "Open a Project");
    ASSERT_NE(nullptr, ask) << z.openDialogs();
    SetWindowTextA(fileNameBox(ask), project.c_str());
    press(ask, IDOK);

    HWND pane = nullptr;
    ASSERT_TRUE(poll([&] { return (pane = paneOf(z)) != nullptr; })) << z.openDialogs();
    HWND tree = GetDlgItem(pane, 100);
    HTREEITEM root = next(tree, nullptr, TVGN_ROOT);
    ASSERT_NE(nullptr, root);
    HTREEITEM sample = next(tree, root, TVGN_CHILD);
    ASSERT_NE(nullptr, sample);
    HTREEITEM empty = next(tree, sample, TVGN_NEXT);
    ASSERT_NE(nullptr, empty);
    // The pane lies at the left edge of the client area.
    RECT pr, fr;
    GetWindowRect(pane, &pr);
    GetClientRect(z.frame, &fr);
    POINT origin = {0, 0};
    ClientToScreen(z.frame, &origin);
    EXPECT_EQ(origin.x, pr.left);
    EXPECT_GT(pr.right - pr.left, 20);

    // Selecting the item opens proj\sample.qz, not one beside the program.
    PostMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(sample));
    EXPECT_TRUE(poll([&] { return docShowing(z, "proj\\sample.qz"); })) << z.openDialogs();

    // An item without a file says so.
    PostMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(empty));
    EXPECT_TRUE(z.answerBox("No link nor commands to process.", IDOK)) << z.openDialogs();

    // Project > Close: an opened project closes without a question.
    z.post(9098);
    EXPECT_TRUE(poll([&] { return paneOf(z) == nullptr; }));
    Sleep(500);
    EXPECT_TRUE(progtest::dialogsOf(z.pid()).empty()) << z.openDialogs();
    const int width = pr.right - pr.left;
    EXPECT_EQ(0u, z.close());
    // The pane's last width and no path (the project was closed) at exit.
    cfgSetKeyNames("Quillvane Pro", "Zolt Version 5.22");
    char kept[kCfgMaxText] = "";
    cfgGetStr("nav_ctrl", kept);
    cfgSetKeyNames("", "");
    EXPECT_EQ(std::to_string(width) + " ", kept);
}
