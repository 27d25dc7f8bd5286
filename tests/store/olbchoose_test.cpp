// Choosing a library file: the open dialog's set-up, and the choose-or-
// create loop with its question and its refusal of another file type.
#include <deque>
#include "foundation/fldlg.h"
#include "store/olbchoose.h"
#include "tests/store/olbtest_util.h"

namespace {
// Paths the coming dialogs will answer with, in order. An empty queue stands for Cancel.
std::deque<std::string> g_answers;
std::string g_title, g_ext;

// Takes the dialog's place: it keeps the title and default extension for the test to compare and
// writes the next path into the caller's buffer. Because an empty queue answers FALSE, a loop that
// shows the dialog again comes to an end.
BOOL answer(bool, OPENFILENAMEA* ofn)
{
    g_title = ofn->lpstrTitle ? ofn->lpstrTitle : "";
    g_ext = ofn->lpstrDefExt ? ofn->lpstrDefExt : "";
    if (g_answers.empty()) return FALSE;
    strcpy(ofn->lpstrFile, g_answers.front().c_str());
    g_answers.pop_front();
    return TRUE;
}

// Puts the scripted dialog in place for one test. The destructor restores the former runner and
// drops unused answers, which would otherwise reach the next test.
struct Runner {
    Runner() : old(flSetDialogRunner(answer)) {}
    ~Runner() { flSetDialogRunner(old); g_answers.clear(); }
    FlDialogRunFn old;
};
}  // namespace

TEST(OlbChoose, OpenDialogTakesTheDescriptorsExtension)
{
    Runner run;
    OlbDir dir;
    GmHandle lib = newLib("");
    char path[MAX_PATH] = "";
    g_answers.push_back(dir.file("a.olb"));
    EXPECT_TRUE(olbChooseOpenFile(nullptr, "Open Library", lib, path));
    EXPECT_EQ(dir.file("a.olb"), path);
    EXPECT_EQ("Open Library", g_title);
    EXPECT_EQ("olb", g_ext);
    // The single answer was used up by the first call, so this one is cancelled.
    EXPECT_FALSE(olbChooseOpenFile(nullptr, "Open Library", lib, path));   // Cancel
    olbFreeLib(lib);
}

TEST(OlbChoose, AMissingLibraryIsCreatedAfterTheQuestion)
{
    Runner run;
    OlbDir dir;
    MsgRecorder boxes;
    GmHandle lib = newLib("");
    const std::string path = dir.file("new.olb");
    g_answers.push_back(path);
    // The recorder's standing answer accepts the question, so the file is created. The descriptor
    // goes in by address and must name the chosen path afterwards.
    ASSERT_TRUE(olbChooseLibFile(nullptr, "Select or Create An Object Library", &lib));
    ASSERT_EQ(1u, boxes.realBoxes());
    EXPECT_EQ(path + " does not exist, create it?", boxes.last().text);
    char now[MAX_PATH];
    olbCopyPath(lib, now);
    EXPECT_EQ(path, now);
    // A count of 0 shows that a readable, empty library is now on disk.
    EXPECT_EQ(0, olbGetObjCountByPath(nullptr, path.c_str()));
    // Cancel at the question creates nothing.
    boxes.answer(IDCANCEL);
    g_answers.push_back(dir.file("other.olb"));
    EXPECT_FALSE(olbChooseLibFile(nullptr, "Select", &lib));
    EXPECT_FALSE(flExists(dir.file("other.olb").c_str()));
    olbFreeLib(lib);
}

TEST(OlbChoose, AnotherFileTypeIsRefusedAndTheDialogShownAgain)
{
    Runner run;
    OlbDir dir;
    MsgRecorder boxes;
    // The name has the right extension and only the content is wrong, so the refusal must come
    // from reading the file.
    putFile(dir.file("note.olb"), Bytes{'j', 'u', 's', 't', ' ', 't', 'e', 'x', 't'});
    GmHandle lib = newLib("");
    g_answers.push_back(dir.file("note.olb"));   // then Cancel
    EXPECT_FALSE(olbChooseLibFile(nullptr, "Select", &lib));
    bool refused = false;
    // Every recorded box is searched, so the refusal need not be the last or the only message.
    for (const RecordedBox& b : boxes.boxes()) refused = refused || b.text == "Incorrect file type.  Please re-select.";
    EXPECT_TRUE(refused);
    // The queue is empty because the first dialog took the file; FALSE came from the dialog shown
    // after the refusal.
    EXPECT_TRUE(g_answers.empty());
    olbFreeLib(lib);
}
