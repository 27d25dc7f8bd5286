// The list-source editors and the item picker, run for real and driven by
// the shared dialog driver.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>
#include "foundation/fldlg.h"
#include "foundation/flfile.h"
#include "foundation/lsedit.h"
#include "tests/foundation/fltestdir.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

namespace {
typedef std::vector<std::string> ItemTexts;
// Ids shared by the editors and the picker, so one set of names serves both. Exit is pressed as a
// button in the label editor and sent as a menu command in the file editor.
enum { kItemEdit = 101, kItems = 102, kAddItem = 110, kDelItem = 111, kAddSec = 120, kDelSec = 121,
       kReplSec = 122, kSecEdit = 131, kSections = 130, kPath = 150, kSave = 202, kExit = 204 };

std::string g_editAnswer;
// Takes the place of the system file dialog and answers at once with g_editAnswer. strncpy adds no
// zero when the name fills the buffer, hence the explicit one in the last place.
BOOL answerWith(bool, OPENFILENAMEA* ofn)
{
    strncpy(ofn->lpstrFile, g_editAnswer.c_str(), ofn->nMaxFile - 1);
    ofn->lpstrFile[ofn->nMaxFile - 1] = '\0';
    return TRUE;
}

// Takes over the handle and frees it. The inner braces let the lock end before gmFree runs.
std::string takeText(GmHandle h)
{
    std::string s;
    {
        GmLock<char> p(h);
        s = p ? p.get() : "<none>";
    }
    gmFree(h);
    return s;
}
}  // namespace

TEST(LabelSourceEditor, SectionsRefuseDuplicatesAndTheFileRoundTrips)
{
    MsgRecorder rec;
    FlTestDir dir;
    std::string path = dir.write("~labspec.dat", "[Colors]\r\nred\r\n\r\n[Sizes]\r\nsmall\r\n\r\n");
    // The number after each step is its index in d.seen. The first two try a name that differs
    // from an existing one only in case, once as an addition and once as a replacement.
    DialogDriver d({
        DlgStep().set(kSecEdit, "colors").press(kAddSec),                 // 0: already there
        DlgStep().selectText(kSections, "Sizes").set(kSecEdit, "COLORS").press(kReplSec),  // 1: refused
        DlgStep().set(kSecEdit, "Shapes").press(kAddSec),                 // 2
        DlgStep().set(kItemEdit, "circle").press(kAddItem),               // 3
        DlgStep().set(kItemEdit, "box").press(kAddItem),                  // 4
        DlgStep().selectText(kSections, "Colors").set(kItemEdit, "blue").press(kAddItem),  // 5
        dlgPress(kExit),                                                  // 6: saves
    });
    EXPECT_EQ(lsEditLabelSource(nullptr, "Label Source", "Label Source", path.c_str()), 1);
    EXPECT_FALSE(d.overran());
    ASSERT_GE(rec.count(), 2u);
    EXPECT_EQ(rec.boxes()[0].text, "The section, colors, is already there");
    EXPECT_EQ(rec.boxes()[1].text, "The new item is already in the list.");
    EXPECT_EQ(d.seen(0).before.caption, "Label Source");
    EXPECT_FALSE(d.seen(0).before.at(kPath).visible);   // label mode hides the file name
    // The refused replacement left Sizes under its old name.
    EXPECT_EQ(d.seen(1).after.items(kSections), (ItemTexts{"Colors", "Sizes"}));
    EXPECT_EQ(d.seen(4).after.items(kItems), (ItemTexts{"box", "circle"}));
    // Sections stay in file order with the new one at the end, while the items of each section
    // shown are stored sorted, so blue comes before red.
    EXPECT_EQ(FlTestDir::read(path),
              "[Colors]\r\nblue\r\nred\r\n\r\n[Sizes]\r\nsmall\r\n\r\n[Shapes]\r\nbox\r\ncircle\r\n\r\n");
    // Open again and leave with Cancel: nothing is written.
    std::string before = FlTestDir::read(path);
    DialogDriver d2({DlgStep().selectText(kSections, "Sizes").press(kDelSec), dlgPress(IDCANCEL)});
    // Cleared so that the last message belongs to the second run.
    rec.clear();
    EXPECT_EQ(lsEditLabelSource(nullptr, "Label Source", nullptr, path.c_str()), 0);
    EXPECT_EQ(rec.last().text, "Delete the entire group?");
    // The deletion was made only in memory; the file changes on saving, and Cancel skips that.
    EXPECT_EQ(FlTestDir::read(path), before);
    EXPECT_FALSE(d2.seen(0).before.at(800).visible);   // no help keyword
}

TEST(LabelSourceEditor, MissingFileIsOfferedAndCancelled)
{
    MsgRecorder rec;
    // The answer has to be in place before the editor starts, because the question comes before
    // any dialog that a script could drive.
    rec.answer(IDCANCEL);
    FlTestDir dir;
    std::string path = dir.path("none.dat");
    EXPECT_EQ(lsEditLabelSource(nullptr, "Label Source", nullptr, path.c_str()), 0);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "The source file for label listings does not exist. Create it?");
    EXPECT_FALSE(flExists(path.c_str()));
}

TEST(ListSourceEditor, OpenEditSaveAndReadBack)
{
    MsgRecorder rec;
    FlTestDir dir;
    std::string path = dir.write("lists.dat", "; kept as it is\r\n[B]\r\ny\r\nx\r\n\r\n[A]\r\n\r\n");
    // Set before the menu command runs, since the replacement dialog reads it at that moment.
    g_editAnswer = path;
    FlDialogRunFn saved = flSetDialogRunner(answerWith);
    DialogDriver d({
        DlgStep().menu(200),                                            // 0: Open...
        DlgStep().selectText(kSections, "A").set(kItemEdit, "one").press(kAddItem),   // 1
        DlgStep().menu(kSave),                                          // 2
        DlgStep().menu(kExit),                                          // 3
    });
    EXPECT_EQ(lsEditFile(nullptr, "List Source File Editor", "List Source File Editor"), 1);
    // The earlier runner goes back before the checks, so the replacement does not outlast the
    // editor it was meant for.
    flSetDialogRunner(saved);
    EXPECT_FALSE(d.overran());
    // Everything was saved before leaving, so Exit asks nothing.
    EXPECT_EQ(rec.count(), 0u);
    EXPECT_EQ(d.seen(0).after.text(kPath), path);
    EXPECT_EQ(d.seen(0).after.items(kSections), (ItemTexts{"A", "B"}));
    // The list shows sections sorted, so A is selected on opening although B is first in the file.
    EXPECT_EQ(d.seen(0).after.text(kSecEdit), "A");
    // A section never shown keeps its file order; shown ones are stored sorted.
    std::string written = FlTestDir::read(path);
    EXPECT_EQ(written, "; kept as it is\r\n[B]\r\ny\r\nx\r\n\r\n[A]\r\none\r\n\r\n");
    // Read back and saved again without a change: the same bytes.
    saved = flSetDialogRunner(answerWith);
    DialogDriver d2({DlgStep().menu(200), DlgStep().menu(kSave), DlgStep().menu(kExit)});
    EXPECT_EQ(lsEditFile(nullptr, nullptr, nullptr), 1);
    flSetDialogRunner(saved);
    // Opening selects A and stores it sorted, but with a single item that changes nothing; B is
    // not shown and keeps y before x.
    EXPECT_EQ(FlTestDir::read(path), written);
}

TEST(ItemPicker, MessagesAndSilentEnds)
{
    MsgRecorder rec;
    FlTestDir dir;
    std::string path = dir.write("p.dat", "[Colors]\r\nred\r\ngreen\r\n[Notes]\r\n;a\r\n;b\r\n[Pairs]\r\nA4::210x297\r\nLetter::8.5x11\r\n");
    // A missing section and a missing file give different messages, and both end with a null
    // handle and no dialog.
    EXPECT_EQ(lsPickItem(nullptr, "Pick", path.c_str(), "Missing", true, false, nullptr, false, nullptr), nullptr);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "Can not find list data for Missing");
    EXPECT_EQ(rec.last().type & MB_ICONMASK, static_cast<unsigned>(MB_ICONERROR));
    std::string none = dir.path("none.dat");
    EXPECT_EQ(lsPickItem(nullptr, "Pick", none.c_str(), "Colors", true, false, nullptr, false, nullptr), nullptr);
    ASSERT_EQ(rec.count(), 2u);
    EXPECT_EQ(rec.last().text, "Failed to open " + none);
    // The section exists but holds only comments, so there is nothing to pick: the result is null
    // without a message.
    EXPECT_EQ(lsPickItem(nullptr, "Pick", path.c_str(), "Notes", true, false, nullptr, false, nullptr), nullptr);
    EXPECT_EQ(rec.count(), 2u);   // silently

    DialogDriver d({DlgStep().select(kItems, 0).press(IDOK)});
    // Item 0 is red, first in the file though not in the alphabet, so this call leaves the list
    // unsorted.
    EXPECT_EQ(takeText(lsPickItem(nullptr, "Pick", path.c_str(), "Colors", false, false, nullptr, false, nullptr)), "red");
    EXPECT_FALSE(d.seen(0).before.at(140).visible);
    EXPECT_EQ(d.seen(0).before.caption, "Pick");
    DialogDriver d2({DlgStep().selectText(kItems, "Letter").press(IDOK)});
    // The list shows just the part before "::", but the pick returns the whole line.
    EXPECT_EQ(takeText(lsPickItem(nullptr, "Pick", path.c_str(), "Pairs", true, false, nullptr, true, nullptr)),
              "Letter::8.5x11");
    EXPECT_EQ(d2.seen(0).before.items(kItems), (ItemTexts{"A4", "Letter"}));
}

TEST(ItemPicker, EditListAsksThePasswordFirst)
{
    MsgRecorder rec;
    FlTestDir dir;
    std::string path = dir.write("p.dat", "[Colors]\r\nred\r\n");
    // Four dialogs take part in one script: picker, password, list editor and picker again. Their
    // order here must match the order in which they open.
    DialogDriver d({
        dlgPress(140),                                       // 0: Edit List...
        dlgSetPress(100, "wrong", IDOK),                     // 1: password dialog
        dlgSetPress(100, "SECRET", IDOK),                    // 2
        DlgStep().set(kItemEdit, "blue").press(110),         // 3: the single-list editor
        dlgPress(999),                                       // 4: OK writes the file
        DlgStep().selectText(kItems, "blue").press(IDOK),    // 5: the refilled picker
    });
    EXPECT_EQ(takeText(lsPickItem(nullptr, "Pick", path.c_str(), "Colors", true, true, "Secret", false, "Colours")),
              "blue");
    EXPECT_FALSE(d.overran());
    ASSERT_EQ(rec.count(), 1u);
    // One message for two tries: SECRET passes for Secret, so the password is compared without
    // regard to case.
    EXPECT_EQ(rec.last().text, "Incorrect password.  Please retry");
    EXPECT_EQ(d.seen(1).before.caption, "Password");
    EXPECT_EQ(d.seen(3).before.caption, "Colours, " + path);
    EXPECT_EQ(FlTestDir::read(path), "[Colors]\r\nblue\r\nred\r\n\r\n");
}

TEST(SingleListEditor, NothingReadNothingWritten)
{
    FlTestDir dir;
    std::string path = dir.path("none.dat");
    // An empty section name ends the call with 0 straight away, with no script in place to close a
    // dialog.
    EXPECT_EQ(lsEditList(nullptr, "T", path.c_str(), "", nullptr), 0);
    DialogDriver d({DlgStep().set(kItemEdit, "x").press(110), dlgPress(999)});
    // The file does not exist, so nothing was read. OK still returns 1, but the item typed in does
    // not bring a new file into being.
    EXPECT_EQ(lsEditList(nullptr, "T", path.c_str(), "Colors", "Help"), 1);
    EXPECT_FALSE(flExists(path.c_str()));
}
