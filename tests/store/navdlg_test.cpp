// The project, group and item dialogs: names required, keys stored, the
// item's file name made relative to the tree file's folder and back.
#include "store/navdlg.h"
#include "foundation/fldlg.h"
#include "tests/store/navtest_util.h"
#include "tests/support/dlgdriver.h"

namespace {
std::string g_chosen;
// Stands in for the common file dialog: it puts g_chosen into the caller's buffer, cut to
// nMaxFile, and returns TRUE as if the user had accepted it.
BOOL chooseFile(bool, OPENFILENAMEA* ofn)
{
    snprintf(ofn->lpstrFile, ofn->nMaxFile, "%s", g_chosen.c_str());
    return TRUE;
}

class ChosenFile {
public:
    // Installs chooseFile and keeps the previous runner, which the destructor puts back. The path
    // sits in one global, so only one ChosenFile should be alive at a time.
    explicit ChosenFile(const std::string& path) : old_(flSetDialogRunner(chooseFile)) { g_chosen = path; }
    ~ChosenFile() { flSetDialogRunner(old_); }
private:
    FlDialogRunFn old_;
};
}  // namespace

TEST(NavDlg, AProjectNeedsAName)
{
    LeakCheck leaks;
    MsgRecorder rec;
    // The first OK comes with an empty name and must leave the dialog open, so the second step
    // goes on in the same dialog.
    DialogDriver d({dlgPress(IDOK), DlgStep().set(kNavIdRootName, "Shapes").set(kNavIdRootDesc, "All").press(IDOK)});
    GmHandle p = navNewProject(nullptr);
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ("Must enter a project name.", rec.last().text);
    EXPECT_TRUE(d.seen(0).after.open);
    EXPECT_EQ("Project", d.seen(0).before.caption);
    EXPECT_FALSE(d.seen(0).before.at(kNavIdRootPath).visible);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(kNavProject, navGetType(p));
    EXPECT_EQ("Shapes", nodeText(p, kNavKeyName));
    EXPECT_EQ("All", nodeText(p, kNavKeyDesc));
    gmFree(p);
}

TEST(NavDlg, AGroupNeedsANameAndNamesAreCutAt64)
{
    LeakCheck leaks;
    MsgRecorder rec;
    // 80 characters go in and 64 must come out, so the cut is made on the way to the stored key.
    const std::string longName(80, 'n');
    DialogDriver d({dlgPress(IDOK), DlgStep().set(kNavIdGroupName, longName).press(IDOK)});
    GmHandle g = navNewGroup(nullptr);
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ("Must have a group name.", rec.last().text);
    EXPECT_EQ("Group", d.seen(0).before.caption);
    EXPECT_EQ(std::string(64, 'n'), nodeText(g, kNavKeyName));
    // No description was typed, so its key bit must be clear. The -1 makes a null handle fail here
    // instead of being dereferenced.
    EXPECT_EQ(0, g ? reinterpret_cast<NavNode*>(g->bytes)->keyMask & kNavKeyDesc : -1);
    gmFree(g);
    DialogDriver c({dlgPress(IDCANCEL)});
    EXPECT_EQ(nullptr, navNewGroup(nullptr));
}

TEST(NavDlg, ABrowsedLibraryIsStoredRelativeAndShownAbsoluteAgain)
{
    LeakCheck leaks;
    OlbDir dir;
    const std::string tree = dir.file("clipart.dat");
    const std::string lib = dir.file("shapes.olb");
    char last[kNavLastFileMax] = "";
    GmHandle item = nullptr;
    {
        // The block ends the scripted steps and restores the runner before the next DialogDriver
        // is set up.
        ChosenFile chosen(lib);
        DialogDriver d({DlgStep().press(kNavIdItemBrowse), dlgPress(IDOK)});
        item = navNewItem(nullptr, tree.c_str(), last);
        EXPECT_EQ("shapes", d.seen(0).after.text(kNavIdItemDisplay));
        EXPECT_EQ(1, d.seen(0).before.at(kNavIdItemRelative).checked);
        EXPECT_EQ("Item", d.seen(0).before.caption);
    }
    ASSERT_NE(nullptr, item);
    // Tree file and library share a folder, so the relative form is the bare file name. The
    // display name is that name without its extension.
    EXPECT_EQ("shapes.olb", nodeText(item, kNavKeyFile));
    EXPECT_EQ("shapes", nodeText(item, kNavKeyName));
    EXPECT_EQ(lib, std::string(last));
    {
        DialogDriver d({dlgPress(IDCANCEL)});
        // The dialog gets the address of a copy, so item still names the handle that is freed at
        // the end.
        GmHandle same = item;
        EXPECT_EQ(0, navRunItemDialog(nullptr, &same, tree.c_str(), nullptr));
        EXPECT_EQ(lib, d.seen(0).before.text(kNavIdItemFile));
        EXPECT_EQ(1, d.seen(0).before.at(kNavIdItemRelative).checked);
    }
    {
        // The read-only view shows the name as stored.
        DialogDriver d({dlgPress(IDOK)});
        navShowNode(nullptr, item, tree.c_str());
        EXPECT_EQ("Link", d.seen(0).before.caption);
        EXPECT_EQ("shapes.olb", d.seen(0).before.text(kNavIdItemFile));
        EXPECT_EQ("shapes", d.seen(0).before.text(kNavIdItemDisplay));
    }
    gmFree(item);
}

TEST(NavDlg, AFileOnAnotherDriveHasNoRelativeForm)
{
    LeakCheck leaks;
    MsgRecorder rec;
    // No relative path leads from C: to Q:, so OK is refused and the dialog stays open. The second
    // step is needed to close it.
    DialogDriver d({DlgStep().set(kNavIdItemFile, "Q:\\libs\\other.olb").press(IDOK), dlgPress(IDCANCEL)});
    EXPECT_EQ(nullptr, navNewItem(nullptr, "C:\\trees\\clipart.dat", nullptr));
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ("Could not get the file name into relative form.", rec.last().text);
    EXPECT_TRUE(d.seen(0).after.open);
}

TEST(NavDlg, ClearingTheBoxStoresTheNameAsTyped)
{
    LeakCheck leaks;
    // With the box checked this path would be shortened to a.olb, as it lies in the tree file's
    // folder.
    DialogDriver d({DlgStep().set(kNavIdItemFile, "C:\\trees\\a.olb").check(kNavIdItemRelative, false)
                        .set(kNavIdItemDisplay, "").press(IDOK)});
    GmHandle item = navNewItem(nullptr, "C:\\trees\\clipart.dat", nullptr);
    ASSERT_NE(nullptr, item);
    EXPECT_EQ("C:\\trees\\a.olb", nodeText(item, kNavKeyFile));
    // An emptied display name leaves the key out altogether; no empty string is stored.
    EXPECT_EQ(0, reinterpret_cast<NavNode*>(item->bytes)->keyMask & kNavKeyName);
    gmFree(item);
}

TEST(NavDlg, CancelAfterBrowseKeepsThePathInTheLastFileBuffer)
{
    LeakCheck leaks;
    OlbDir dir;
    char last[kNavLastFileMax] = "";
    ChosenFile chosen(dir.file("picked.olb"));
    DialogDriver d({DlgStep().press(kNavIdItemBrowse), dlgPress(IDCANCEL)});
    EXPECT_EQ(nullptr, navNewItem(nullptr, dir.file("clipart.dat").c_str(), last));
    // The dialog was cancelled, so the path must have reached the buffer at the browse, not at OK.
    EXPECT_EQ(dir.file("picked.olb"), std::string(last));
}

TEST(NavDlg, EditingTheSelectedNodeRefreshesItsLabel)
{
    LeakCheck leaks;
    TreeWindow w;
    HTREEITEM p = navInsertTree(w.view(), sampleTree(), nullptr, true);
    // navEditNode is given no item and works on the view's selection, so this must come first.
    TreeView_SelectItem(w.view(), p);
    {
        DialogDriver d({DlgStep().set(kNavIdRootName, "Renamed").press(IDOK)});
        EXPECT_EQ(1, navEditNode(w.view(), "C:\\trees\\t.ppj"));
        EXPECT_EQ("C:\\trees\\t.ppj", d.seen(0).before.text(kNavIdRootPath));
    }
    EXPECT_EQ("Renamed", itemLabel(w.view(), p));
    DialogDriver d({dlgPress(IDCANCEL)});
    EXPECT_EQ(0, navEditNode(w.view(), nullptr));
    // Without a view the call returns 0 and opens no dialog; the single scripted step was already
    // spent on the cancel above.
    EXPECT_EQ(0, navEditNode(nullptr, nullptr));
}
