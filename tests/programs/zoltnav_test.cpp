// A project in the navigation pane as a new user meets it: Project > Open
// on a project kept in another folder than the program's, whose item names
// its form relative to the project; selecting the item opens that form, an
// item without a file says so, and closing the pane of an opened project
// asks nothing. At exit the pane's width and path are stored.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <utility>
#include <vector>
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
        if (windowTextOf(d).find(name) != std::string::npos) return true;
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

namespace {
// The node dialog answered: its edits filled, the boxes checked, then OK.
bool answerNode(const Zolt& z, const char* caption, std::vector<std::pair<int, std::string>> edits,
                std::vector<int> checks = {})
{
    HWND d = z.waitDialog(caption);
    if (!d) return false;
    for (auto& e : edits) SetDlgItemTextA(d, e.first, e.second.c_str());
    for (int id : checks) SendMessageA(GetDlgItem(d, id), BM_SETCHECK, BST_CHECKED, 0);
    press(d, IDOK);
    return poll([&] { return !IsWindow(d); });
}

int childCount(HWND tree, HTREEITEM parent)
{
    int n = 0;
    for (HTREEITEM it = next(tree, parent, TVGN_CHILD); it; it = next(tree, it, TVGN_NEXT)) ++n;
    return n;
}

// The names of the saved project's root and its children, in order.
std::vector<std::string> savedNames(const std::string& path, std::string* firstFile = nullptr)
{
    std::vector<std::string> out;
    GmHandle root = navReadTreeFile(path.c_str(), false);
    char text[300] = "";
    if (root && navGetText(root, kNavKeyName, text, sizeof text)) out.push_back(text);
    for (GmHandle c = root ? navGetFirstChild(root) : nullptr; c; c = navGetNextSibling(c)) {
        text[0] = 0;
        navGetText(c, kNavKeyName, text, sizeof text);
        out.push_back(text);
        if (firstFile && c == navGetFirstChild(root) && navGetText(c, kNavKeyFile, text, sizeof text)) *firstFile = text;
    }
    navFreeTree(root);
    return out;
}
}  // namespace

// A new project as a new user builds it: Project > New asks for its name,
// says it must be saved and asks where; Add File puts two items under it
// (the first stored relative to the project); a drag of the first item over
// the second shows a drop highlight and moves nothing; Save writes the
// tree, read back in the same order. At exit the last added file is kept.
TEST(ZoltNav, NewProjectAddFilesADragMovesNothingAndSaveKeepsTheTree)
{
    Install in("navnew");
    const std::string folder = in.file("proj");
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    const std::string form = folder + "\\sample.qz";
    ASSERT_TRUE(CopyFileA(progtest::sampleFile("sample.qz").c_str(), form.c_str(), FALSE));
    const std::string project = folder + "\\Demo.ppj";

    Zolt z(in.exe);
    ASSERT_TRUE(z.start()) << z.openDialogs();
    z.post(9096);
    ASSERT_TRUE(answerNode(z, "Project", {{100, "Demo"}})) << z.openDialogs();
    EXPECT_TRUE(z.answerBox("You must save the new project into a file before continue.", IDOK)) << z.openDialogs();
    HWND save = progtest::waitTop(z.pid(), "#32770", "Save Project");
    ASSERT_NE(nullptr, save) << z.openDialogs();
    // The name proposed is the project's (a short wait: the dialog fills
    // its box after it shows).
    EXPECT_TRUE(poll([&] { return progtest::controlText(fileNameBox(save)) == "Demo.ppj"; }, 2000))
        << progtest::controlText(fileNameBox(save));
    SetWindowTextA(fileNameBox(save), project.c_str());
    press(save, IDOK);
    ASSERT_TRUE(poll([&] { return GetFileAttributesA(project.c_str()) != INVALID_FILE_ATTRIBUTES; })) << z.openDialogs();

    HWND pane = nullptr;
    ASSERT_TRUE(poll([&] { return (pane = paneOf(z)) != nullptr; })) << z.openDialogs();
    HWND tree = GetDlgItem(pane, 100);
    HTREEITEM root = next(tree, nullptr, TVGN_ROOT);
    ASSERT_NE(nullptr, root);
    EXPECT_EQ(root, next(tree, nullptr, TVGN_CARET));

    // Add File twice under the project: each goes last under it.
    PostMessageA(pane, WM_COMMAND, 4002, 0);
    ASSERT_TRUE(answerNode(z, "Item", {{300, form}, {303, "Sample"}}, {305})) << z.openDialogs();
    ASSERT_TRUE(poll([&] { return childCount(tree, root) == 1; }));
    // The project chosen again (choosing it opens nothing), then Add File.
    PostMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(root));
    ASSERT_TRUE(poll([&] { return next(tree, nullptr, TVGN_CARET) == root; }));
    PostMessageA(pane, WM_COMMAND, 4002, 0);
    ASSERT_TRUE(answerNode(z, "Item", {{300, form}, {303, "Second"}})) << z.openDialogs();
    ASSERT_TRUE(poll([&] { return childCount(tree, root) == 2; }));
    HTREEITEM first = next(tree, root, TVGN_CHILD);
    HTREEITEM second = next(tree, first, TVGN_NEXT);
    EXPECT_EQ(second, next(tree, nullptr, TVGN_CARET));

    // A drag from the first item onto the second with the real mouse: an
    // item under it carries the drop highlight, the release takes it away
    // and moves nothing.
    const int row = static_cast<int>(SendMessageA(tree, TVM_GETITEMHEIGHT, 0, 0));
    const int indent = static_cast<int>(SendMessageA(tree, TVM_GETINDENT, 0, 0));
    ASSERT_GT(row, 4);
    POINT from = {2 * indent + 30, row + row / 2}, to = {2 * indent + 30, 2 * row + row / 2};
    ClientToScreen(tree, &from);
    ClientToScreen(tree, &to);
    EXPECT_TRUE(poll([&] {
        SetForegroundWindow(z.frame);
        return GetForegroundWindow() == z.frame;
    }, 5000));
    const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    auto mouse = [&](POINT p, DWORD flags) {
        INPUT in = {};
        in.type = INPUT_MOUSE;
        in.mi.dx = p.x * 65535 / (cx - 1);
        in.mi.dy = p.y * 65535 / (cy - 1);
        in.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | flags;
        SendInput(1, &in, sizeof in);
        Sleep(40);
    };
    mouse(from, 0);
    mouse(from, MOUSEEVENTF_LEFTDOWN);
    for (int dy = 3; dy <= to.y - from.y; dy += 3) mouse(POINT{from.x, from.y + dy}, 0);
    EXPECT_TRUE(poll([&] {
        mouse(to, 0);
        return next(tree, nullptr, TVGN_DROPHILITE) != nullptr;
    }, 5000)) << z.openDialogs();
    mouse(to, MOUSEEVENTF_LEFTUP);
    EXPECT_TRUE(poll([&] { return next(tree, nullptr, TVGN_DROPHILITE) == nullptr; }, 5000));
    SetCursorPos(cx - 1, cy - 1);
    EXPECT_EQ(first, next(tree, root, TVGN_CHILD));
    EXPECT_EQ(second, next(tree, first, TVGN_NEXT));
    EXPECT_EQ(2, childCount(tree, root));

    // Save, then Project > Close: saved, so nothing is asked.
    PostMessageA(pane, WM_COMMAND, 4033, 0);
    Sleep(300);
    z.post(9098);
    EXPECT_TRUE(poll([&] { return paneOf(z) == nullptr; }));
    EXPECT_TRUE(progtest::dialogsOf(z.pid()).empty()) << z.openDialogs();
    EXPECT_EQ(0u, z.close());

    std::string file;
    const std::vector<std::string> names = savedNames(project, &file);
    EXPECT_EQ((std::vector<std::string>{"Demo", "Sample", "Second"}), names);
    EXPECT_EQ("sample.qz", file);
    cfgSetKeyNames("Quillvane Pro", "Zolt Version 5.22");
    char kept[kCfgMaxText] = "";
    cfgGetStr("Navctrl_LastAddedFFN", kept);
    cfgSetKeyNames("", "");
    EXPECT_EQ(form, kept);
}
