// The library tree dialog: building a tree from its context menus, the grid
// of cells, choosing, the menus by mode and node type, moving, and saving
// the tree whenever the dialog closes.
#include "store/navdlg.h"
#include "store/navfile.h"
#include "store/navlibtree.h"
#include "foundation/fldlg.h"
#include "tests/store/navtest_util.h"
#include "tests/support/dlgdriver.h"

namespace {
// A client that pretends every library holds nine objects.
struct FakeClient {
    // The code of each call, in order of arrival.
    std::vector<int> codes;
    std::vector<std::string> opened;
    std::vector<int> drawn;
    // The cell last asked for; -1 means that no object was requested.
    int asked = -1;
};
// fakeClient is a plain function and finds the running test's client through this pointer. SetUp
// sets it and TearDown clears it, so no dialog may outlive its test.
FakeClient* g_client = nullptr;

// Records each call and answers as a small library would: opening reports nine objects, and a get
// for cells 0 to 8 returns a new handle. That handle travels out through the dialog's result, and
// the test that receives it frees it.
int fakeClient(HWND, int code, int, NavGridCall* call)
{
    g_client->codes.push_back(code);
    if (code == kNavClientOpen) {
        g_client->opened.push_back(reinterpret_cast<const char*>(call->libPath->bytes));
        call->objects = 9;
    } else if (code == kNavClientDraw) {
        g_client->drawn.push_back(call->cell);
    } else if (code == kNavClientGet) {
        g_client->asked = call->cell;
        call->chosen = call->cell < 9 ? gmFromStr("object") : nullptr;
    }
    return 0;
}

// Each test gets its own folder, client and recorder. The tree file is only named in SetUp; it
// does not exist until writeSample or a closing dialog writes it.
struct LibTree : testing::Test {
    OlbDir dir;
    FakeClient client;
    MsgRecorder rec;
    char last[kNavLastFileMax] = "";
    std::string tree;
    void SetUp() override
    {
        g_client = &client;
        tree = dir.file("clipart.dat");
    }
    void TearDown() override { g_client = nullptr; }
    // The 4 is the number of grid columns, on which the row counts and cell numbers in the tests
    // depend. Repeated runs in a test share the tree file and the last buffer.
    GmHandle run(int editMode) { return navLibTreeDialog(nullptr, tree.c_str(), last, "Help Word", editMode, 4, fakeClient); }
    void writeSample()
    {
        GmHandle t = sampleTree();
        // Writing leaves the tree with the caller, so it is freed below.
        ASSERT_EQ(1, navWriteTreeFile(tree.c_str(), t, false));
        navFreeTree(t);
    }
};

HWND treeOf(HWND dlg) { return GetDlgItem(dlg, kNavIdTree); }
HWND gridOf(HWND dlg) { return GetDlgItem(dlg, kNavIdGrid); }

// Flattens the menu for the view's current selection into one string. An entry with id 0 is a
// separator and becomes "-", and a disabled one gets "(grey)", as in "Cut to Move|Insert
// Before(grey)|". Mode and cut state are passed in, so no popup has to be opened.
std::string menuText(HWND dlg, bool edit, bool cut)
{
    std::string out;
    for (const NavMenuEntry& e : navLibTreeMenu(treeOf(dlg), edit, cut)) {
        out += e.id ? std::string(e.text) : "-";
        if (!e.enabled) out += "(grey)";
        out += "|";
    }
    return out;
}

// Searches with an explicit stack. The sibling is pushed before the child, so the child is popped
// first and the first match in pre-order wins. With no match the result is null, and selecting
// null clears the selection, so a mistyped label shows up as a lost selection.
HTREEITEM findLabel(HWND view, const std::string& label)
{
    std::vector<HTREEITEM> todo;
    if (HTREEITEM r = TreeView_GetRoot(view)) todo.push_back(r);
    while (!todo.empty()) {
        HTREEITEM it = todo.back();
        todo.pop_back();
        if (itemLabel(view, it) == label) return it;
        if (HTREEITEM s = TreeView_GetNextSibling(view, it)) todo.push_back(s);
        if (HTREEITEM c = TreeView_GetChild(view, it)) todo.push_back(c);
    }
    return nullptr;
}

DlgStep selectLabel(const std::string& label)
{
    // The label is captured by value because the step runs later, when the argument is gone.
    return DlgStep().run([label](HWND dlg) { TreeView_SelectItem(treeOf(dlg), findLabel(treeOf(dlg), label)); });
}

// Sends the dialog the notification that the list view would send for a click, so no real mouse
// input is needed.
void clickCell(HWND dlg, int col, int row, UINT code)
{
    RECT rc;
    ListView_GetSubItemRect(gridOf(dlg), row, col, LVIR_BOUNDS, &rc);
    NMITEMACTIVATE n = {};
    n.hdr.hwndFrom = gridOf(dlg);
    n.hdr.idFrom = kNavIdGrid;
    n.hdr.code = code;
    n.iItem = row;
    n.iSubItem = col;
    // For column 0 the bounds cover the whole row, so the point is taken at half the column's
    // width: with a width of 100, x is left + 3 + 50 - 3 = left + 50. Other columns use a point 3
    // pixels inside their own rectangle.
    n.ptAction = POINT{rc.left + 3 + (col ? 0 : ListView_GetColumnWidth(gridOf(dlg), 0) / 2 - 3), rc.top + 3};
    SendMessageA(dlg, WM_NOTIFY, kNavIdGrid, reinterpret_cast<LPARAM>(&n));
}

// The names of the records of a tree file in order, with their flags.
std::string fileOutline(const std::string& path)
{
    const Bytes b = fileBytes(path);
    std::string out;
    for (size_t at = 40; at + 42 <= b.size();) {
        const int32_t len = get32(b, at);
        GmHandle n = gmFromBytes(&b[at], len);
        // The two digits are the child flag and the sibling flag: "P:10" has children and no
        // sibling, "G1:01" the reverse.
        out += nodeText(n, kNavKeyName) + ":" + std::to_string(get32(b, at + 10)) + std::to_string(get32(b, at + 18)) + " ";
        gmFree(n);
        at += len;
    }
    return out;
}
}  // namespace

TEST_F(LibTree, BuildsATreeFromTheMenusAndSavesItOnCancel)
{
    const std::string lib = dir.file("shapes.olb");
    std::string emptyMenu, rows, cols;
    // A menu step opens a sub-dialog, and the next step drives that one before control returns to
    // the tree dialog. No step selects a node, so the nesting in the saved file depends on the
    // selection following each node added.
    DialogDriver d({DlgStep().run([&](HWND dlg) { emptyMenu = menuText(dlg, true, false); }).menu(kNavCmdNewProject),
                    DlgStep().set(kNavIdRootName, "Shapes").press(IDOK),
                    DlgStep().menu(kNavCmdAddGroup),
                    DlgStep().set(kNavIdGroupName, "Basic").press(IDOK),
                    DlgStep().menu(kNavCmdAddFile),
                    DlgStep().set(kNavIdItemFile, lib).set(kNavIdItemDisplay, "shapes").press(IDOK),
                    DlgStep().run([&](HWND dlg) {
                        rows = std::to_string(ListView_GetItemCount(gridOf(dlg)));
                        cols = std::to_string(Header_GetItemCount(ListView_GetHeader(gridOf(dlg))));
                        // Paints the grid at once, so its drawing runs while this step still has
                        // the dialog open.
                        UpdateWindow(gridOf(dlg));
                    }).press(IDCANCEL)});
    EXPECT_EQ(nullptr, run(1));
    EXPECT_FALSE(d.overran());
    EXPECT_EQ("Create Project?|Close|", emptyMenu);
    EXPECT_EQ("Tree View", d.seen(0).before.caption);
    // Nine objects in four columns fill rows of 4, 4 and 1.
    EXPECT_EQ("3", rows);
    EXPECT_EQ("4", cols);
    ASSERT_EQ(1u, client.opened.size());
    EXPECT_EQ(lib, client.opened[0]);
    EXPECT_EQ("Shapes:10 Basic:10 shapes:00 ", fileOutline(tree));
    // A tree file that does not exist yet is no error and shows no message.
    EXPECT_EQ(0u, rec.count());
}

TEST_F(LibTree, ReopenedTheTreeComesBackExpandedAndSelectedAndOkWithoutACellIsNull)
{
    writeSample();
    {
        // Select the item, then close: the state is saved.
        DialogDriver d({selectLabel("I").press(IDCANCEL)});
        run(0);
    }
    std::string outline, selected;
    int expanded = 0;
    DialogDriver d({DlgStep().run([&](HWND dlg) {
                        outline = treeOutline(treeOf(dlg));
                        selected = itemLabel(treeOf(dlg), TreeView_GetSelection(treeOf(dlg)));
                        expanded = TreeView_GetItemState(treeOf(dlg), findLabel(treeOf(dlg), "G2"), TVIS_EXPANDED) &
                                   TVIS_EXPANDED;
                    }).press(IDOK)});
    EXPECT_EQ(nullptr, run(0));
    EXPECT_EQ("P\n  G1\n  G2\n    I\n", outline);
    EXPECT_EQ("I", selected);
    EXPECT_EQ(TVIS_EXPANDED, expanded);
    // Opened at start from the selection; relative names against the tree's folder.
    ASSERT_FALSE(client.opened.empty());
    // The item stores only x.olb; the folder is that of the tree file.
    EXPECT_EQ(dir.file("x.olb"), client.opened.back());
    // No cell was clicked, so OK ends without asking the client for an object.
    EXPECT_EQ(-1, client.asked);
}

TEST_F(LibTree, ACellIsChosenWithOkOrADoubleClick)
{
    writeSample();
    {
        // The cell number is row * 4 + column, here 1 * 4 + 1 = 5.
        DialogDriver d({selectLabel("I").run([](HWND dlg) { clickCell(dlg, 1, 1, NM_CLICK); }).press(IDOK)});
        GmHandle chosen = run(0);
        EXPECT_EQ(5, client.asked);
        EXPECT_STREQ("object", chosen ? reinterpret_cast<const char*>(chosen->bytes) : "");
        gmFree(chosen);
    }
    {
        // Reset so that the 3 below can only come from this run.
        client.asked = -1;
        // No button is pressed after the double click; it must close the dialog by itself.
        DialogDriver d({selectLabel("I").run([](HWND dlg) { clickCell(dlg, 3, 0, NM_DBLCLK); }).press(0)});
        GmHandle chosen = run(0);
        EXPECT_EQ(3, client.asked);
        EXPECT_NE(nullptr, chosen);
        gmFree(chosen);
    }
    {
        // A group selected keeps the library of the grid.
        client.opened.clear();
        DialogDriver d({selectLabel("I").run([](HWND) {}).press(0), selectLabel("G1").press(IDCANCEL)});
        run(0);
        // One open for the whole run: moving to the group opens nothing further.
        EXPECT_EQ(1u, client.opened.size());
    }
}

TEST_F(LibTree, TheContextMenusFollowModeAndNodeType)
{
    writeSample();
    std::string view, project, first, item, itemCut, nothing;
    DialogDriver d({selectLabel("P").run([&](HWND dlg) {
                        view = menuText(dlg, false, false);
                        project = menuText(dlg, true, false);
                        TreeView_SelectItem(treeOf(dlg), findLabel(treeOf(dlg), "G1"));
                        first = menuText(dlg, true, false);
                        TreeView_SelectItem(treeOf(dlg), findLabel(treeOf(dlg), "I"));
                        item = menuText(dlg, true, false);
                        itemCut = menuText(dlg, true, true);
                        // Clears the selection while the tree still has nodes, which gives a menu
                        // without "Create Project?".
                        TreeView_SelectItem(treeOf(dlg), nullptr);
                        nothing = menuText(dlg, true, false);
                    }).press(IDCANCEL)});
    run(1);
    EXPECT_EQ("Enable Edit|-|&Properties...|-|&Close|", view);
    EXPECT_EQ("Disable Edit|-|Add Group...|Add File...|-|Properties...|-|Save|Save As...|Close|", project);
    // G1 is the first of two siblings, so it can move down but not up.
    EXPECT_EQ("Add Group...|Add File...|-|Cut to Move|Insert Before(grey)|Insert After(grey)|Move Up(grey)|"
              "Move Down|-|Delete|Properties...|-|Save|Save As...|Close|",
              first);
    EXPECT_EQ("Open File...|-|Cut to Move|Insert Before(grey)|Insert After(grey)|Move Up(grey)|Move Down(grey)|-|"
              "Delete|Properties...|-|Save|Save As|Close|",
              item);
    EXPECT_EQ("Open File...|-|Cut to Move|Insert Before|Insert After|Move Up(grey)|Move Down(grey)|-|"
              "Delete|Properties...|-|Save|Save As|Close|",
              itemCut);
    EXPECT_EQ("Close|", nothing);
}

TEST_F(LibTree, MovingCuttingAndInsertingRearrangeTheTree)
{
    writeSample();
    std::string afterDown, afterCut, afterInsert;
    // Commands take effect after their step's run part, so each outline is read in the step that
    // follows. The second step moves G1 back up without selecting it again, so the moved node must
    // have stayed selected.
    DialogDriver d({selectLabel("G1").menu(kNavCmdMoveDown),
                    DlgStep().run([&](HWND dlg) { afterDown = treeOutline(treeOf(dlg)); }).menu(kNavCmdMoveUp),
                    selectLabel("I").menu(kNavCmdCut),
                    DlgStep().run([&](HWND dlg) { afterCut = treeOutline(treeOf(dlg)); }).press(0),
                    selectLabel("G1").menu(kNavCmdInsertBefore),
                    DlgStep().run([&](HWND dlg) { afterInsert = treeOutline(treeOf(dlg)); }).press(IDCANCEL)});
    run(1);
    EXPECT_EQ("P\n  G2\n    I\n  G1\n", afterDown);
    EXPECT_EQ("P\n  G1\n  G2\n", afterCut);
    EXPECT_EQ("P\n  I\n  G1\n  G2\n", afterInsert);
    EXPECT_EQ("P:10 I:01 G1:01 G2:00 ", fileOutline(tree));
}

TEST_F(LibTree, AHeldCutSubtreeIsPutBackBeforeSaving)
{
    writeSample();
    // The cut G2 is never inserted anywhere. Closing must put it back with its child I, or both
    // would be missing from the saved file.
    DialogDriver d({selectLabel("G2").menu(kNavCmdCut), dlgPress(IDCANCEL)});
    run(1);
    EXPECT_EQ("P:10 G1:01 G2:10 I:00 ", fileOutline(tree));
}

TEST_F(LibTree, DeletingFreesTheNodesAndCloseEndsLikeCancel)
{
    LeakCheck leaks;
    writeSample();
    DialogDriver d({selectLabel("G2").menu(kNavCmdDelete), DlgStep().menu(kNavCmdClose)});
    EXPECT_EQ(nullptr, run(1));
    EXPECT_FALSE(d.overran());
    EXPECT_EQ("P:10 G1:00 ", fileOutline(tree));
}

TEST_F(LibTree, AnUnreadableTreeFileIsOverwrittenOnlyWhenTheUserAgrees)
{
    // A complete 40-byte header and two stray bytes, too few even for a record's length word.
    const Bytes damaged = {'Q', 'u', 'v', 'a', 'n', 'e', 0, 0, '3', '.', '0', 0, 0, 0, 0, 0,
                           'Q', 'Z', 'P', 'R', 'O', 'J', 'E', 'C', 'T', 0, 0, 0, 0, 0, 0, 0,
                           0, 0, 0, 0, 0, 0, 0, 0, 9, 0};
    putFile(tree, damaged);
    {
        // Answers are used up in the order in which the messages appear.
        rec.answer(IDOK);     // "Unexpected end of file"
        rec.answer(IDNO);     // the overwrite question
        // Declines any file dialog that follows the IDNO, so nothing is saved elsewhere and the
        // test does not wait for a real one.
        FlDialogRunFn old = flSetDialogRunner([](bool, OPENFILENAMEA*) -> BOOL { return FALSE; });
        DialogDriver d({DlgStep().menu(kNavCmdNewProject), DlgStep().set(kNavIdRootName, "New").press(IDOK),
                        dlgPress(IDCANCEL)});
        run(1);
        flSetDialogRunner(old);
        ASSERT_EQ(2u, rec.count());
        EXPECT_EQ(tree + " could not be read. Overwrite it with the tree shown?", rec.last().text);
        EXPECT_EQ(damaged, fileBytes(tree));
    }
    // The refused overwrite left the damaged file in place, so the second round starts from the
    // same state and differs only in the answer.
    rec.clear();
    rec.answer(IDOK);
    rec.answer(IDYES);
    DialogDriver d({DlgStep().menu(kNavCmdNewProject), DlgStep().set(kNavIdRootName, "New").press(IDOK),
                    dlgPress(IDCANCEL)});
    run(1);
    EXPECT_EQ("New:00 ", fileOutline(tree));
}

TEST_F(LibTree, AfterSaveAsRelativeNamesResolveAgainstTheNewFolder)
{
    writeSample();
    OlbDir other;
    // Static because a lambda that captures cannot become the plain function pointer the runner
    // needs. The value is assigned separately, as a static is initialised only once.
    static std::string target;
    target = other.file("moved.ppj");
    FlDialogRunFn old = flSetDialogRunner([](bool, OPENFILENAMEA* ofn) -> BOOL {
        snprintf(ofn->lpstrFile, ofn->nMaxFile, "%s", target.c_str());
        return TRUE;
    });
    DialogDriver d({selectLabel("P").menu(kNavCmdSaveAs), selectLabel("I").press(IDCANCEL)});
    run(1);
    flSetDialogRunner(old);
    ASSERT_FALSE(client.opened.empty());
    EXPECT_EQ(other.file("x.olb"), client.opened.back());
    EXPECT_EQ("P:10 G1:01 G2:10 I:00 ", fileOutline(target));
    DeleteFileA(target.c_str());
}
