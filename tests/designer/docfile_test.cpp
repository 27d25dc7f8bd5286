// The document file commands: opening by dialog, path, block and password,
// the save-name rules, refusals, quick notes and Merge File.
#include "tests/designer/dview_util.h"
#include "designer/wsproc.h"
#include "foundation/cfg.h"
#include "workspace/docframe.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/gm.h"
#include "foundation/msg.h"
#include "formlogic/btnobj.h"
#include "tests/foundation/prnhome.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

namespace {
// recordHelp is a plain function and carries no state of its own, so the keywords it sees are kept
// here. The list is cleared before each case, which makes its size the number of Help lookups of
// that case alone.
std::vector<std::string> g_helpKeys;

// Takes the place of the real help viewer, so a Help press opens no window. Keyword lookups are
// noted and other commands pass unrecorded.
HWND recordHelp(HWND, const char*, unsigned command, uintptr_t data)
{
    // The data is an address passed as a number and is checked for zero before it is read. The
    // keywords are copied into a string, so they outlast the call.
    if (command == kHelpKeywordLookup && data)
        g_helpKeys.push_back(reinterpret_cast<const HelpKeywordLink*>(data)->keywords);
    return nullptr;
}

// Joins the texts of the recorded boxes for failure messages, so that an unexpected box shows its
// words and not just a count. Two boxes A and B give "[A] [B] ".
std::string texts(const MsgRecorder& rec)
{
    std::string all;
    for (const RecordedBox& b : rec.boxes()) all += "[" + b.text + "] ";
    return all;
}

// Adds a work folder and a known start for the proposed file names to the frame fixture. Files
// saved by savedForm lie in the temporary folder itself, those the tests save through the commands
// mostly in the work folder.
struct DocCmds : DocFrame {
    std::string work;
    void SetUp() override
    {
        // The base comes first because it sets dir. The temporary path ends in a backslash, so dir
        // + "dviewwork" names a folder inside it.
        DocFrame::SetUp();
        work = dir + "dviewwork";
        // The folder may be left from an earlier run. The call then fails, which does not matter,
        // as the folder only has to exist.
        CreateDirectoryA(work.c_str(), nullptr);
        appSetWorkDir(work.c_str());
        // The counter outlives a single test. Starting again at 1 makes the first proposal
        // qzDoc1.qz whatever ran before.
        docSetDefaultNameCounter(1);
    }
    HWND viewOf(HWND doc) { return docGetView(doc); }
    // Answers the view's file name, or an empty string for a document without one. The buffer
    // starts empty for that case.
    std::string fileOf(HWND view)
    {
        char name[kFlPathMax] = "";
        wsGetFileName(view, name);
        return name;
    }
    void removeFile(const std::string& path)
    {
        // Windows refuses to delete a read-only file, so the attribute is cleared first. Both
        // calls simply fail on a missing file, which lets tests call this before they start as
        // well as at the end.
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(path.c_str());
    }
};
}  // namespace

// The same path is answered twice. The second time the window already open must come back and the
// document count must stay at 2.
TEST_F(DocCmds, OpenDialogOpensTheFileAndAgainOnlyActivatesIt)
{
    MsgRecorder rec;
    std::string path = savedForm("dview_open.qz", 2);
    FileDialogScript::get().answer = path;
    HWND doc = docOpenDialog(frame, work.c_str());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(FileDialogScript::get().title, "Open File");
    EXPECT_EQ(FileDialogScript::get().filter, "Quillvane Files (*.qz)|*.qz|All(*.*)|*.*|");
    EXPECT_EQ(wsGetPageCount(viewOf(doc)), 2);
    EXPECT_EQ(docCount(), 1);
    // A second document takes the activation away from the first, so that the check of the active
    // window below can tell whether reopening really activates it.
    HWND other = docNewBlank(frame);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(docCount(), 2);
    EXPECT_EQ(docOpenDialog(frame, work.c_str()), doc);
    EXPECT_EQ(docCount(), 2);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0)), doc);
    // An empty answer makes the scripted dialog return Cancel; the command then opens nothing and
    // shows no box.
    FileDialogScript::get().answer.clear();
    EXPECT_EQ(docOpenDialog(frame, work.c_str()), nullptr);
    EXPECT_EQ(rec.count(), 0u) << texts(rec);
    removeFile(path);
}

// docOpenBlock takes over the block holding the path. It has to free it even when the file is open
// already and nothing is read.
TEST_F(DocCmds, BlockAndPathOpensFreeTheBlock)
{
    MsgRecorder rec;
    std::string path = savedForm("dview_block.qz", 1);
    HWND doc = docOpenBlock(frame, gmFromStr(path.c_str()));
    ASSERT_NE(doc, nullptr);
    // Counted after the first open, because the open document holds blocks of its own. The next
    // call makes one block for the path and only activates the window, so a path block left behind
    // would show as one more than this.
    const int32_t live = gmLiveBlocks();
    EXPECT_EQ(docOpenBlock(frame, gmFromStr(path.c_str())), doc);
    EXPECT_EQ(gmLiveBlocks(), live);
    EXPECT_EQ(docOpenPath(frame, path.c_str()), doc);
    // An empty path opens nothing by either way, and the one document stays the only one.
    EXPECT_EQ(docOpenBlock(frame, gmFromStr("")), nullptr);
    EXPECT_EQ(docOpenPath(frame, ""), nullptr);
    EXPECT_EQ(docCount(), 1);
    removeFile(path);
}

// The block holds the path and the password, parted by a line feed. A wrong password must leave no
// half-opened document behind, hence the count of 0.
TEST_F(DocCmds, PasswordOpenChecksTheVerifierAndOpensNothingOnAWrongOne)
{
    MsgRecorder rec;
    std::string path = savedForm("dview_pw.qz", 1, "Secret");
    EXPECT_EQ(docOpenWithPassword(frame, gmFromStr((path + "\nwrong").c_str())), nullptr);
    EXPECT_EQ(docCount(), 0);
    // The form was saved with "Secret" and opens with "SECRET": the check takes no notice of case.
    HWND doc = docOpenWithPassword(frame, gmFromStr((path + "\nSECRET").c_str()));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(docCount(), 1);
    // Open already: only activated.
    EXPECT_EQ(docOpenWithPassword(frame, gmFromStr((path + "\nwrong").c_str())), doc);
    // A form saved without a password opens whatever text follows the line feed.
    std::string plain = savedForm("dview_nopw.qz", 1);
    EXPECT_NE(docOpenWithPassword(frame, gmFromStr((plain + "\nanything").c_str())), nullptr);
    removeFile(path);
    removeFile(plain);
}

TEST_F(DocCmds, DamagedFileGetsTheReadersMessageOnly)
{
    MsgRecorder rec;
    std::string path = dir + "dview_bad.qz";
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD n;
    // 17 is the length of the text without its terminating zero.
    WriteFile(f, "not a form at all", 17, &n, nullptr);
    // The file was created with no sharing, so the handle has to be closed before docOpenPath can
    // read it.
    CloseHandle(f);
    EXPECT_EQ(docOpenPath(frame, path.c_str()), nullptr);
    EXPECT_EQ(docCount(), 0);
    // At least one box is asked for, not an exact number or wording. What matters is that the user
    // is told and no document is left.
    EXPECT_GE(rec.count(), 1u);
    removeFile(path);
}

TEST_F(DocCmds, SaveAsProposesQzDoc1ThenQzDoc2)
{
    MsgRecorder rec;
    HWND doc = docNewBlank(frame);
    ASSERT_NE(doc, nullptr);
    HWND view = viewOf(doc);
    // Both names are cleared of earlier runs. A first file still there would bring up the
    // overwrite question and spoil the count of boxes at the end.
    std::string first = work + "\\qzDoc1.qz", second = work + "\\qzDoc2.qz";
    removeFile(first);
    removeFile(second);
    // Cancelled: nothing saved, the proposal stays.
    EXPECT_EQ(docSaveAs(view), 0);
    EXPECT_EQ(FileDialogScript::get().shownFile, "qzDoc1.qz");
    EXPECT_EQ(FileDialogScript::get().title, "Save As");
    // A name of the user's own does not move the proposal on.
    std::string own = work + "\\mine.qz";
    removeFile(own);
    HWND doc2 = docNewBlank(frame);
    // Saving as mine.qz succeeds, yet the counter stays at 1. Only a save under the proposed name,
    // as with the first file next, moves it on to 2.
    FileDialogScript::get().answer = own;
    EXPECT_EQ(docSaveAs(viewOf(doc2)), 1);
    EXPECT_EQ(docGetDefaultNameCounter(), 1);
    FileDialogScript::get().answer = first;
    EXPECT_EQ(docSaveAs(view), 1);
    EXPECT_TRUE(flExists(first.c_str()));
    EXPECT_EQ(fileOf(view), first);
    EXPECT_FALSE(wsIsModified(view));
    // The caption ends in a space because the page of a blank document has no name to put there,
    // and it has no star because the save cleared the modified state.
    EXPECT_EQ(windowText(doc), first + " - Page 1 of 1 ");
    // The view saved above has a name by now, so a fresh untitled document is needed to see the
    // next proposal. The dialog is cancelled, so qzDoc2.qz is proposed but not written.
    HWND doc3 = docNewBlank(frame);
    FileDialogScript::get().answer.clear();
    docSaveAs(viewOf(doc3));
    EXPECT_EQ(FileDialogScript::get().shownFile, "qzDoc2.qz");
    EXPECT_EQ(rec.count(), 0u) << texts(rec);
    removeFile(first);
    removeFile(own);
}

// Each refusal must show exactly one box with its full text and write nothing. The extension is
// compared without regard to case, as the .DLL case shows.
TEST_F(DocCmds, RefusedTargetsSayWhy)
{
    MsgRecorder rec;
    std::string openPath = savedForm("dview_other.qz", 1);
    // This form stays open for the whole test; the first case depends on it being open in another
    // window.
    ASSERT_NE(docOpenPath(frame, openPath.c_str()), nullptr);
    HWND view = viewOf(docNewBlank(frame));
    struct Case {
        std::string path, text;
    } cases[] = {
        {openPath, "Can not save to \r\n" + openPath +
                       " \r\n because the file is currently opened.\r\n Please select another file name."},
        {work + "\\x.exe", "Can not save with .exe nor .dll file extension"},
        {work + "\\x.DLL", "Can not save with .exe nor .dll file extension"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the count of 1 belongs to this path alone.
        rec.clear();
        EXPECT_FALSE(docSaveAsPath(view, c.path.c_str()));
        ASSERT_EQ(rec.count(), 1u) << c.path;
        EXPECT_EQ(rec.last().text, c.text);
        EXPECT_FALSE(flExists((work + "\\x.exe").c_str()));
    }
    // Saving to its own name counts as the same file.
    std::string own = work + "\\own.qz";
    removeFile(own);
    rec.clear();
    // The file does not exist yet, so this save asks nothing. It also gives the view the name that
    // the second save then meets as its own.
    ASSERT_TRUE(docSaveAsPath(view, own.c_str()));
    EXPECT_EQ(rec.count(), 0u) << texts(rec);
    // Save As to the existing file asks before overwriting it.
    rec.answer(IDYES);
    EXPECT_TRUE(docSaveAsPath(view, own.c_str()));
    EXPECT_EQ(rec.count(), 1u) << texts(rec);
    removeFile(own);
    removeFile(openPath);
}

TEST_F(DocCmds, SaveAsksForConfirmedFormsAndReadOnlyFiles)
{
    MsgRecorder rec;
    std::string path = savedForm("dview_confirm.qz", 1);
    HWND doc = docOpenPath(frame, path.c_str());
    ASSERT_NE(doc, nullptr);
    HWND view = viewOf(doc);
    GmHandle form = wsGetForm(view);
    // The option is set on the form in memory and not in the file, and the other options are kept.
    // The cast narrows the result back, since the bit operation is done in int.
    frmSetOptions(form, static_cast<uint16_t>(frmGetOptions(form) | kFrmOptSafeSave));
    // Marked modified by hand, so that the checks after each refusal show that a refused save
    // leaves the mark in place.
    wsSetModified(view);
    rec.answer(IDNO);
    EXPECT_EQ(docSave(view), 0);
    ASSERT_EQ(rec.count(), 1u) << texts(rec);
    EXPECT_EQ(rec.last().text, "You are trying to save a file that requires confirmation.  Save now?");
    EXPECT_TRUE(wsIsModified(view));
    // With this option off again, the next save can only ask about the read-only file, and its
    // single box is known to be that question.
    frmSetOptions(form, static_cast<uint16_t>(frmGetOptions(form) & ~kFrmOptSafeSave));
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
    rec.clear();
    rec.answer(IDCANCEL);
    EXPECT_EQ(docSave(view), 0);
    ASSERT_EQ(rec.count(), 1u) << texts(rec);
    EXPECT_EQ(rec.last().text, path + " \r\nis read-only.  Go ahead and overwrite it?");
    EXPECT_TRUE(wsIsModified(view));
    // The file is still read-only, and no answer is set after the clear. The expected 1 rests on
    // the recorder's own answer letting the overwrite go on.
    rec.clear();
    EXPECT_EQ(docSave(view), 1);
    EXPECT_FALSE(wsIsModified(view));
    EXPECT_EQ(windowText(doc), path + " - Page 1 of 1 Page 0");
    removeFile(path);
}

TEST_F(DocCmds, OlderFormsWithoutButtonsAreUpgradedSilently)
{
    MsgRecorder rec;
    HWND view = viewOf(docNewBlank(frame));
    GmHandle form = wsGetForm(view);
    // Without this bit the form counts as one from an older version. It has no buttons, so the
    // save sets the bit without asking.
    frmSetOptions(form, static_cast<uint16_t>(frmGetOptions(form) & ~kFrmOptNewCounting));
    std::string path = work + "\\older.qz";
    removeFile(path);
    ASSERT_TRUE(docSaveAsPath(view, path.c_str()));
    EXPECT_EQ(rec.count(), 0u) << texts(rec);
    // The form is read back from disk, because the upgrade has to be in the saved file and not
    // only in the open form. The form read belongs to the test, which frees it.
    GmHandle back = qzfReadFormNamed(nullptr, path.c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(frmGetOptions(back) & kFrmOptNewCounting);
    frmFree(back);
    removeFile(path);
}

TEST_F(DocCmds, OlderFormsWithButtonsAskTheSaveOptionDialog)
{
    // The viewer is shared by the whole process. The earlier one is kept and put back at the end,
    // so later tests do not write into g_helpKeys.
    HelpViewerFn previousHelp = hlpSetViewer(recordHelp);
    hlpUseHtmlHelp();
    hlpSetFile("x.chm");
    // Each case is a row of button presses. OK upgrades the form and Cancel leaves it as it was;
    // Help adds one lookup and decides nothing, so a second press has to follow it.
    struct Case {
        std::vector<int> presses;
        bool upgraded;
        size_t helps;
    } cases[] = {
        {{IDOK}, true, 0},
        {{IDCANCEL}, false, 0},
        {{IDHELP, IDOK}, true, 1},
        {{IDHELP, IDCANCEL}, false, 1},
    };
    const std::string path = work + "\\buttons.qz";
    for (const Case& c : cases) {
        // Labels a case by its number of presses and the last button: Help then OK gives "2/1", as
        // IDOK is 1.
        const std::string at = std::to_string(c.presses.size()) + "/" + std::to_string(c.presses.back());
        MsgRecorder rec;
        HWND doc = docNewBlank(frame);
        HWND view = viewOf(doc);
        GmHandle page = wsGetCurPage(view);
        LOGFONTA font = {};
        font.lfHeight = -240;
        font.lfWeight = 400;
        strcpy(font.lfFaceName, "Arial");
        const PageRect rect = {1000, 1000, 3000, 1600};
        GmHandle button = btnNew("Send", &font, &rect, 0xFFFFFF);
        ASSERT_NE(button, nullptr);
        // The button goes behind the page's last object, or becomes the first one on an empty
        // page. Either way the page then owns it.
        GmHandle first = pgGetFirstObj(page);
        if (first)
            obLink(obGetLast(first), button);
        else
            pgSetFirstObj(page, button);
        GmHandle form = wsGetForm(view);
        frmSetOptions(form, static_cast<uint16_t>(frmGetOptions(form) & ~kFrmOptNewCounting));
        wsSetModified(view);
        removeFile(path);
        g_helpKeys.clear();
        HWND owner = nullptr;
        // Each step notes the dialog's owner before its press, while the window still exists. The
        // owner is compared with the frame after the save.
        std::vector<DlgStep> steps;
        for (int press : c.presses)
            steps.push_back(DlgStep().run([&owner](HWND d) { owner = GetWindow(d, GW_OWNER); }).press(press));
        bool saved = false;
        {
            // The save does not return until the dialog has been answered, so the presses have to
            // be in place before the call.
            DialogDriver driver(steps);
            saved = docSaveAsPath(view, path.c_str());
            EXPECT_FALSE(driver.overran()) << at;
            // This one is an assertion because the checks below read the first and the last
            // snapshot.
            ASSERT_EQ(driver.seen().size(), c.presses.size()) << at;
            const DlgSnapshot& shown = driver.seen(0).before;
            EXPECT_EQ(shown.caption, "Save Option");
            EXPECT_EQ(shown.text(100),
                      "This form was made by an older version, which stores button objects as fields in the database.");
            EXPECT_EQ(shown.text(IDOK), "OK");
            EXPECT_EQ(shown.text(IDCANCEL), "Cancel");
            EXPECT_EQ(shown.text(IDHELP), "&Help");
            // Help leaves the dialog open for the next press.
            if (c.helps) {
                EXPECT_TRUE(driver.seen(0).after.open) << at;
            }
            EXPECT_FALSE(driver.seen().back().after.open) << at;
        }
        EXPECT_EQ(owner, frame) << at;
        ASSERT_EQ(g_helpKeys.size(), c.helps) << at;
        if (c.helps) {
            EXPECT_EQ(g_helpKeys[0], "Save Option");
        }
        EXPECT_EQ(rec.count(), 0u) << texts(rec);
        // Both answers save.
        EXPECT_TRUE(saved) << at;
        EXPECT_FALSE(wsIsModified(view)) << at;
        GmHandle back = qzfReadFormNamed(nullptr, path.c_str());
        ASSERT_NE(back, nullptr) << at;
        // Read from the saved file: both answers write it, and only this bit tells them apart.
        EXPECT_EQ((frmGetOptions(back) & kFrmOptNewCounting) != 0, c.upgraded) << at;
        frmFree(back);
        // The next case saves to the same path, which would be refused while this document still
        // had it open.
        docClose(doc);
        removeFile(path);
    }
    hlpFreeFile();
    hlpSetViewer(previousHelp);
}

TEST_F(DocCmds, FailedWriteKeepsModifiedAndTheOldName)
{
    MsgRecorder rec;
    HWND view = viewOf(docNewBlank(frame));
    wsSetModified(view);
    // The folder does not exist, so the file cannot be created. The view must then stay modified
    // and untitled, as if no save had been tried.
    std::string bad = work + "\\no such folder\\x.qz";
    EXPECT_FALSE(docSaveAsPath(view, bad.c_str()));
    EXPECT_TRUE(wsIsModified(view));
    EXPECT_EQ(fileOf(view), "");
}

TEST_F(DocCmds, QuickNotesGetStampedNamesAndSaveToThemWithoutAsking)
{
    // Settings of this test's own: another test process that shuts a frame
    // down stores its own quick-note folder when the setting is empty.
    PrnHome settings;
    MsgRecorder rec;
    // With the folder setting empty, the quick notes fall back to a QuickNote folder below the
    // home folder, here the work folder.
    appSetHomeDir(work.c_str());
    cfgSetStr("QuickNotePath", "");
    char folder[kFlPathMax];
    ASSERT_TRUE(docQuickNoteFolder(folder));
    EXPECT_EQ(std::string(folder), work + "\\QuickNote");
    EXPECT_TRUE(flIsDir(folder));
    HWND a = docNewQuickNote(frame);
    ASSERT_NE(a, nullptr);
    std::string nameA = fileOf(viewOf(a));
    // An empty name would make size() - 5 wrap round to a huge offset below and throw, so the test
    // stops here instead.
    ASSERT_FALSE(nameA.empty());
    // Only the last five characters are compared, the number and the extension, because the stamp
    // before them changes from run to run.
    EXPECT_EQ(nameA.substr(nameA.size() - 5), "_1.qz");
    EXPECT_TRUE(frmIsQuickNote(wsGetForm(viewOf(a))));
    // The first is not written yet: the next name is still _1 then; once
    // it is saved the next is _2.
    wsSetModified(viewOf(a));
    EXPECT_EQ(docSave(viewOf(a)), 1);
    EXPECT_EQ(rec.count(), 0u) << texts(rec);
    EXPECT_TRUE(flExists(nameA.c_str()));
    EXPECT_EQ(fileOf(viewOf(a)), nameA);
    EXPECT_FALSE(wsIsModified(viewOf(a)));
    HWND b = docNewQuickNote(frame);
    std::string nameB = fileOf(viewOf(b));
    EXPECT_EQ(nameB.substr(nameB.size() - 5), "_2.qz");
    // Saving it again writes over its own file without a question.
    wsSetModified(viewOf(a));
    EXPECT_EQ(docSave(viewOf(a)), 1);
    EXPECT_EQ(rec.count(), 0u) << texts(rec);
    EXPECT_FALSE(wsIsModified(viewOf(a)));
    // Only the first note was written; the second has a name but no file.
    removeFile(nameA);
}

// One blank page and three merged ones make 4. The count is checked in the view and again in a
// file written from it.
TEST_F(DocCmds, MergeAppendsTheOtherFormsPagesAndMarksModified)
{
    MsgRecorder rec;
    std::string path = savedForm("dview_merge.qz", 3);
    HWND doc = docNewBlank(frame);
    HWND view = viewOf(doc);
    ASSERT_EQ(wsGetPageCount(view), 1);
    FileDialogScript::get().answer = path;
    EXPECT_EQ(docMerge(view), 1);
    EXPECT_EQ(FileDialogScript::get().title, "Select a file to merge");
    EXPECT_EQ(wsGetPageCount(view), 4);
    EXPECT_TRUE(wsIsModified(view));
    // Two spaces stand before the star: one ends the page part, whose name is empty here, and one
    // begins the modified mark.
    EXPECT_EQ(windowText(doc), "Untitled - Page 1 of 4  *");
    // Written and read back, the merged pages are there.
    std::string out = work + "\\merged.qz";
    removeFile(out);
    ASSERT_TRUE(docSaveAsPath(view, out.c_str()));
    GmHandle back = qzfReadFormNamed(nullptr, out.c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(frmGetPageCount(back), 4);
    frmFree(back);
    // Cancelled: nothing merged.
    FileDialogScript::get().answer.clear();
    EXPECT_EQ(docMerge(view), 0);
    EXPECT_EQ(wsGetPageCount(view), 4);
    removeFile(path);
    removeFile(out);
}

TEST_F(DocCmds, ReloadReadsTheFileAgain)
{
    MsgRecorder rec;
    std::string path = savedForm("dview_reload.qz", 2);
    HWND doc = docOpenPath(frame, path.c_str());
    HWND view = viewOf(doc);
    // This command adds a page, taking the form from 2 to 3. The reload must drop it again without
    // asking, although the change was not saved.
    wsCommand(view, 615, 0);
    ASSERT_EQ(wsGetPageCount(view), 3);
    EXPECT_EQ(wsReload(view), 1);
    EXPECT_EQ(wsGetPageCount(view), 2);
    EXPECT_FALSE(wsIsModified(view));
    EXPECT_EQ(rec.count(), 0u) << texts(rec);
    removeFile(path);
}
