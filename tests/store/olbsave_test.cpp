// The save-to-library dialog "olbsave" and olbSaveToLibrary: the library
// asked for first (a missing one created after the question), then the
// name with its rules; olbSaveObjAs answers 0 when the store failed.
#include <deque>
#include "foundation/fldlg.h"
#include "store/olbsave.h"
#include "tests/store/olbtest_util.h"
#include "tests/support/dlgdriver.h"

namespace {
// Drives the save dialogs without a user and checks what reaches the disk. Paths queued in g_files
// answer the file dialog, a DialogDriver script fills in the name dialog, and MsgRecorder answers
// and records the message boxes. Afterwards the directory is read back from the file itself, so
// the checks do not rest on the library handle. Both queues are globals because the dialog hook is
// a plain function; a FileAnswers object must therefore be alive before the first path is queued
// and until the last title is checked.
std::deque<std::string> g_files;
std::vector<std::string> g_titles;

BOOL answerFile(bool, OPENFILENAMEA* ofn)
{
    // The title is recorded before the queue is looked at, so a cancelled dialog counts in
    // g_titles too.
    g_titles.push_back(ofn->lpstrTitle ? ofn->lpstrTitle : "");
    // An empty queue plays the user pressing Cancel. A test gets a cancel after its last path
    // simply by queueing no more.
    if (g_files.empty()) return FALSE;
    strcpy(ofn->lpstrFile, g_files.front().c_str());
    g_files.pop_front();
    return TRUE;
}

// Routes file dialogs to answerFile for its lifetime. Titles are cleared on entry and unused paths
// on exit, so neither leaks into the next test; the previous runner is put back even when an
// ASSERT leaves the test early.
struct FileAnswers {
    FileAnswers() : old(flSetDialogRunner(answerFile)) { g_titles.clear(); }
    ~FileAnswers()
    {
        flSetDialogRunner(old);
        g_files.clear();
    }
    FlDialogRunFn old;
};

// Lists the names of the valid entries in slot order, read afresh from the file. An unreadable
// header gives an empty list, the same answer as a library without records.
std::vector<std::string> validNames(const std::string& path)
{
    std::vector<std::string> out;
    int code = 0;
    GmHandle hdr = olbReadHdrFile(nullptr, path.c_str(), &code);
    if (!hdr) return out;
    {
        // The inner scope ends the lock before the header block is freed.
        GmLock<unsigned char> p(hdr);
        const LibEntry* e = reinterpret_cast<const LibEntry*>(p.get() + kOlbHeadSize);
        // A name may fill its field, so its length is bounded to 32 bytes rather than trusted to
        // end in a NUL.
        for (int32_t i = 0; i < olbHdrSlots(hdr); ++i)
            if (olbEntryIsValid(&e[i])) out.push_back(std::string(e[i].name, strnlen(e[i].name, 32)));
    }
    gmFree(hdr);
    return out;
}

bool saw(const MsgRecorder& boxes, const std::string& text)
{
    for (const RecordedBox& b : boxes.boxes())
        if (b.text == text) return true;
    return false;
}
}  // namespace

TEST(OlbSaveToLibrary, AsksForALibraryCreatesItAndStoresUnderTheTrimmedName)
{
    FileAnswers files;
    OlbDir dir;
    MsgRecorder boxes;
    const std::string path = dir.file("shapes.olb");
    // The path is queued but no file is made, which is what brings up the question about creating
    // it.
    g_files.push_back(path);
    std::string caption;
    // The caption is read inside the step, since the dialog window exists only while the step
    // runs. The blanks around Box test the trimming: both the caller's buffer and the directory
    // must hold the three letters alone.
    DialogDriver d({DlgStep().run([&](HWND dlg) {
                                 char t[64] = "";
                                 GetWindowTextA(dlg, t, sizeof t);
                                 caption = t;
                             })
                        .set(105, "  Box  ")
                        .press(IDOK)});
    GmHandle record = makeRecord("square");
    char name[32] = "";
    EXPECT_EQ(1, olbSaveToLibrary(nullptr, nullptr, record, name));
    gmFree(record);
    ASSERT_EQ(1u, g_titles.size());
    EXPECT_EQ("Select or Create An Object Library", g_titles[0]);
    EXPECT_TRUE(saw(boxes, path + " does not exist, create it?"));
    EXPECT_EQ("Save Object To Library", caption);
    EXPECT_EQ("Box", std::string(name));
    EXPECT_EQ(std::vector<std::string>{"Box"}, validNames(path));
}

TEST(OlbSaveToLibrary, TheCallersSlotReceivesTheChosenLibrary)
{
    FileAnswers files;
    OlbDir dir;
    MsgRecorder boxes;
    const std::string path = dir.file("kept.olb");
    GmHandle lib = newLib(path);
    ASSERT_EQ(1, olbCreateFile(nullptr, lib, path.c_str()));
    g_files.push_back(path);
    // The library exists and First is a new name, so neither the create nor the replace question
    // comes up; the zero box count below depends on both.
    DialogDriver d({dlgSetPress(105, "First", IDOK)});
    GmHandle record = makeRecord("one");
    char name[32] = "";
    EXPECT_EQ(1, olbSaveToLibrary(nullptr, &lib, record, name));
    gmFree(record);
    ASSERT_NE(lib, nullptr);
    char now[MAX_PATH];
    olbCopyPath(lib, now);
    EXPECT_EQ(path, now);
    olbFreeLib(lib);
    EXPECT_EQ(0u, boxes.realBoxes());
    // No record: nothing asked.
    char none[32] = "";
    EXPECT_EQ(0, olbSaveToLibrary(nullptr, nullptr, nullptr, none));
    // The count is still the one from the first call, so the call without a record returned before
    // opening any dialog.
    EXPECT_EQ(1u, g_titles.size());
}

TEST(OlbSaveToLibrary, AFileOfAnotherTypeIsRefused)
{
    FileAnswers files;
    OlbDir dir;
    MsgRecorder boxes;
    putFile(dir.file("note.olb"), Bytes{'j', 'u', 's', 't', ' ', 't', 'e', 'x', 't'});
    g_files.push_back(dir.file("note.olb"));   // then Cancel
    GmHandle record = makeRecord("x");
    char name[32] = "";
    EXPECT_EQ(0, olbSaveToLibrary(nullptr, nullptr, record, name));
    gmFree(record);
    EXPECT_TRUE(saw(boxes, "Incorrect file type.  Please re-select."));
    // One path was queued but two dialogs were shown: the refusal asks again, and the second
    // dialog finds the queue empty and cancels, which makes the save answer 0.
    EXPECT_EQ(2u, g_titles.size());
}

TEST(OlbSaveName, NameRulesReplaceQuestionAndGeneratedName)
{
    OlbDir dir;
    MsgRecorder boxes;
    const std::string path = dir.file("rules.olb");
    GmHandle lib = newLib(path);
    ASSERT_EQ(1, olbCreateFile(nullptr, lib, path.c_str()));
    ASSERT_EQ(1, store(lib, "Box", "old"));
    // Answers are used in the order the boxes appear, so these four lines must stay in step with
    // the four names typed below.
    boxes.answer(IDOK);       // "Can not use '@' in name."
    boxes.answer(IDCANCEL);   // "box is already there, replace it?"
    boxes.answer(IDCANCEL);   // "No name given.  Use NM...?"
    boxes.answer(IDOK);       // the same again: OK
    std::vector<std::string> listed;
    std::string proposed;
    // One step for each press of OK. The first three names are turned down by a rule or by the
    // queued Cancel, and only the last ends in a store. The first step also reads the edit field
    // before overwriting it, to catch the name the caller proposed.
    DialogDriver d({
        DlgStep()
            .run([&](HWND dlg) {
                char t[64] = "";
                GetDlgItemTextA(dlg, 105, t, sizeof t);
                proposed = t;
            })
            .set(105, "a@b")
            .press(IDOK),
        dlgSetPress(105, "box", IDOK),
        dlgSetPress(105, "   ", IDOK),
        dlgSetPress(105, "", IDOK),
    });
    GmHandle record = makeRecord("new");
    char name[32] = "Proposal";
    EXPECT_EQ(1, olbSaveObjAs(nullptr, nullptr, lib, record, name));
    gmFree(record);
    EXPECT_EQ("Proposal", proposed);
    ASSERT_EQ(4u, boxes.realBoxes());
    EXPECT_EQ("Can not use '@' in name.", boxes.boxes()[0].text);
    // The typed box collides with the stored Box, so the comparison ignores case; the question
    // quotes the name as typed.
    EXPECT_EQ("box is already there, replace it?", boxes.boxes()[1].text);
    // Cancel gave the counter back: the same name is offered again.
    EXPECT_EQ(boxes.boxes()[2].text, boxes.boxes()[3].text);
    EXPECT_EQ(0u, boxes.boxes()[2].text.find("No name given.  Use NM"));
    // The buffer that came in as Proposal now holds the generated name, the same one the last
    // question offered.
    EXPECT_EQ(std::string("No name given.  Use ") + name + "?", boxes.boxes()[3].text);
    const std::vector<std::string> names = validNames(path);
    // Box appears once and in its first slot, so the refused replacement left its entry alone.
    EXPECT_EQ((std::vector<std::string>{"Box", name}), names);
    olbFreeLib(lib);
}

TEST(OlbSaveName, SaveObjAsAnswersZeroWhenTheStoreFails)
{
    OlbDir dir;
    MsgRecorder boxes;
    const std::string path = dir.file("locked.olb");
    GmHandle lib = newLib(path);
    ASSERT_EQ(1, olbCreateFile(nullptr, lib, path.c_str()));
    // A name the store refuses to write: the file is held open without sharing.
    HANDLE hold = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    // The handle shares reading but not writing: the library can still be read while the name is
    // being asked for, and the failure comes only when the store opens the file to write.
    ASSERT_NE(hold, INVALID_HANDLE_VALUE);
    DialogDriver d({dlgSetPress(105, "Thing", IDOK)});
    GmHandle record = makeRecord("x");
    char name[32] = "";
    const int r = olbSaveObjAs(nullptr, "Save", lib, record, name);
    // Closed before the checks, so that validNames reads the file with nothing else holding it.
    CloseHandle(hold);
    gmFree(record);
    EXPECT_EQ(0, r);
    EXPECT_GE(boxes.realBoxes(), 1u);
    EXPECT_TRUE(validNames(path).empty());
    olbFreeLib(lib);
}
