// The database token editor and the record-name field choice, run for real
// under the display and driven step by step.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "foundation/cfg.h"
#include "formlogic/fdb.h"
#include "formlogic/fdbdlg.h"
#include "formlogic/tkn.h"
#include "foundation/fldlg.h"
#include "foundation/msg.h"
#include "tests/formlogic/formdlgdriver.h"
#include "tests/formlogic/fdbtest_util.h"
#include "tests/foundation/fltestdir.h"
#include "tests/support/msgrecorder.h"

namespace {
// One request for a file name as the editor made it, copied into strings because the OPENFILENAMEA
// is only lent for the call.
struct FileAsked {
    bool save;
    std::string title, defExt, initialDir, filter;
};

// Answers are used up from the front, one per request. An empty list stands for a user who
// cancels.
std::vector<std::string> g_tokenFileAnswers;
std::vector<FileAsked> g_tokenFileAsked;

// Takes the place of the system's file dialogs. The request is recorded before the answers are
// looked at, so a cancelled one is seen by the tests as well.
BOOL answerTokenFile(bool save, OPENFILENAMEA* ofn)
{
    // A filter is a run of NUL-terminated strings closed by an empty one, so a plain string copy
    // would stop after the first. The parts are joined with bars: the label "Database Token
    // (*.tkn)" and the pattern "*.tkn" become "Database Token (*.tkn)|*.tkn|".
    std::string filter;
    for (const char* p = ofn->lpstrFilter; p && *p; p += strlen(p) + 1) filter += std::string(p) + "|";
    g_tokenFileAsked.push_back({save, ofn->lpstrTitle ? ofn->lpstrTitle : "",
                                ofn->lpstrDefExt ? ofn->lpstrDefExt : "",
                                ofn->lpstrInitialDir ? ofn->lpstrInitialDir : "", filter});
    if (g_tokenFileAnswers.empty()) return FALSE;
    strcpy(ofn->lpstrFile, g_tokenFileAnswers.front().c_str());
    g_tokenFileAnswers.erase(g_tokenFileAnswers.begin());
    return TRUE;
}

// Each test works under a program title of its own, so its own settings.
struct Editor : testing::Test {
    FlTestDir dir;
    MsgRecorder rec;
    FlDialogRunFn previous = nullptr;
    void SetUp() override
    {
        // The process id in the title keeps test programs running at the same time out of each
        // other's settings.
        msgInit(nullptr, ("TknTest" + std::to_string(GetCurrentProcessId())).c_str());
        g_tokenFileAnswers.clear();
        g_tokenFileAsked.clear();
        previous = flSetDialogRunner(answerTokenFile);
    }
    void TearDown() override
    {
        flSetDialogRunner(previous);
        // The key has to be found and deleted while the test's title is still set. After msgInit
        // clears the title, the path would no longer lead to this test's settings.
        char key[MAX_PATH];
        if (cfgKeyPath(key, sizeof key)) RegDeleteKeyA(HKEY_CURRENT_USER, key);
        msgInit(nullptr, nullptr);
    }
    std::string token(const char* name, const char* db)
    {
        return dir.write(name, std::string("[file type = dbtoken]\r\n") + db);
    }
};

typedef FormDlgDriver D;
const char kSaveChanges[] = "Save changes to the database token?";
}  // namespace

TEST_F(Editor, NothingToSave)
{
    // With both fields empty, saving stops at a notice and does not ask for a file name. Leaving
    // then asks nothing either, which is why one box is all that is expected.
    D d({D::command(kTknMenuSave), D::command(kTknMenuExit)});
    tknEditorDlg(nullptr);
    EXPECT_FALSE(d.overran());
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "Nothing to save");
    EXPECT_NE(rec.last().type & MB_ICONINFORMATION, 0u);
    EXPECT_TRUE(g_tokenFileAsked.empty());
}

TEST_F(Editor, OpenShowsTheTokenAndRemembersItsFolder)
{
    const std::string path = token("orders.tkn", "orders.xdb");
    // The saved folder must come back as the initial folder of the open dialog, checked below.
    cfgSetStr("DB_Token_Path", dir.dir().c_str());
    g_tokenFileAnswers = {path};
    std::string shownToken, shownDb;
    // The fields are read in a step because the controls are gone once tknEditorDlg returns.
    // Emptying the database name makes the save fail but leaves the token changed, so the exit
    // asks about it. The answer IDNO is queued in a step before the exit, since the box needs it
    // as soon as it comes up.
    D d({D::command(kTknMenuOpen),
         [&](HWND dlg) {
             shownToken = D::text(dlg, kTknEditTokenName);
             shownDb = D::text(dlg, kTknEditDbName);
         },
         D::type(kTknEditDbName, ""), D::command(kTknMenuSave),
         [&](HWND) { rec.answer(IDNO); }, D::command(kTknMenuExit)});
    tknEditorDlg(nullptr);
    EXPECT_FALSE(d.overran());
    EXPECT_EQ(shownToken, path);
    EXPECT_EQ(shownDb, "orders.xdb");
    ASSERT_EQ(g_tokenFileAsked.size(), 1u);
    EXPECT_FALSE(g_tokenFileAsked[0].save);
    EXPECT_EQ(g_tokenFileAsked[0].title, "Open a Database Token File");
    EXPECT_EQ(g_tokenFileAsked[0].defExt, "tkn");
    EXPECT_EQ(g_tokenFileAsked[0].filter, "Database Token (*.tkn)|*.tkn|");
    EXPECT_EQ(g_tokenFileAsked[0].initialDir, dir.dir());
    ASSERT_EQ(rec.count(), 2u);
    EXPECT_EQ(rec.boxes()[0].text, "Must supply a database file name before saving.");
    EXPECT_NE(rec.boxes()[0].type & MB_ICONSTOP, 0u);
    EXPECT_EQ(rec.boxes()[1].text, kSaveChanges);
    // The low four bits of a message box type hold its button set. The mask keeps the icon bits
    // out of the comparison.
    EXPECT_EQ(rec.boxes()[1].type & 0xF, static_cast<unsigned>(MB_YESNOCANCEL));
    EXPECT_EQ(FlTestDir::read(path), "[file type = dbtoken]\r\norders.xdb");   // nothing written
    char stored[kCfgMaxText];
    cfgGetStr("DB_Token_Path", stored);
    EXPECT_EQ(std::string(stored), dir.dir());
}

TEST_F(Editor, SaveAsAsksBeforeOverwriting)
{
    const std::string path = token("old.tkn", "old.xdb");
    // The same path is given twice, once for each Save As.
    g_tokenFileAnswers = {path, path};
    // The first Save As is stopped at the overwrite question and the second goes through. Exactly
    // two boxes also shows that the successful save cleared the changed state, or the exit would
    // have added a third.
    D d({D::type(kTknEditDbName, "new.xdb"),
         [&](HWND) { rec.answer(IDCANCEL); }, D::command(kTknMenuSaveAs),
         [&](HWND) { rec.answer(IDOK); }, D::command(kTknMenuSaveAs),
         D::command(kTknMenuExit)});
    tknEditorDlg(nullptr);
    EXPECT_FALSE(d.overran());
    ASSERT_EQ(rec.count(), 2u);
    const std::string question = "File:\r\n" + path + "\r\n already exists. Overwrite?";
    EXPECT_EQ(rec.boxes()[0].text, question);
    EXPECT_EQ(rec.boxes()[0].type & 0xF, static_cast<unsigned>(MB_OKCANCEL));
    EXPECT_EQ(rec.boxes()[1].text, question);
    ASSERT_EQ(g_tokenFileAsked.size(), 2u);
    EXPECT_TRUE(g_tokenFileAsked[0].save);
    EXPECT_EQ(g_tokenFileAsked[0].title, "Select File Name to Save");
    EXPECT_EQ(FlTestDir::read(path), "[file type = dbtoken]\r\nnew.xdb");
}

TEST_F(Editor, ExitAsksToSaveChanges)
{
    const std::string fresh = dir.path("fresh.tkn");
    // The first answer goes to the browse button. The second goes to the save dialog that opens on
    // exit, because this token has no file name yet.
    g_tokenFileAnswers = {dir.path("browsed.xdb"), fresh};
    std::string browsed;
    bool stillOpen = false;
    // Cancelling the question keeps the editor open, which the step setting stillOpen proves by
    // running at all. The second attempt leaves through IDCANCEL instead of the menu and must ask
    // the same question.
    D d({D::command(kTknBrowse), [&](HWND dlg) { browsed = D::text(dlg, kTknEditDbName); },
         [&](HWND) { rec.answer(IDCANCEL); }, D::command(kTknMenuExit),
         [&](HWND) { stillOpen = true; },
         [&](HWND) { rec.answer(IDYES); }, D::command(IDCANCEL)});
    tknEditorDlg(nullptr);
    EXPECT_FALSE(d.overran());
    EXPECT_EQ(browsed, dir.path("browsed.xdb"));
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(g_tokenFileAsked.size(), 2u);
    EXPECT_EQ(g_tokenFileAsked[0].title, "Select a Database File Name");
    EXPECT_EQ(g_tokenFileAsked[0].filter, "KZ Database (*.xdb)|*.xdb|");
    EXPECT_TRUE(g_tokenFileAsked[1].save);
    // Since fresh.tkn does not exist, no overwrite question comes between the two save questions.
    ASSERT_EQ(rec.count(), 2u);
    EXPECT_EQ(rec.boxes()[0].text, kSaveChanges);
    EXPECT_EQ(rec.boxes()[1].text, kSaveChanges);
    EXPECT_EQ(FlTestDir::read(fresh), "[file type = dbtoken]\r\n" + dir.path("browsed.xdb"));
}

TEST_F(Editor, NewClearsAndAFailedOpenKeepsTheFields)
{
    const std::string path = token("a.tkn", "a.xdb");
    const std::string bad = dir.write("bad.tkn", "not a token");
    // The second open reads a file that is not a token.
    g_tokenFileAnswers = {path, bad};
    std::string afterBad, afterNew;
    D d({D::command(kTknMenuOpen), D::command(kTknMenuOpen),
         [&](HWND dlg) { afterBad = D::text(dlg, kTknEditTokenName) + "|" + D::text(dlg, kTknEditDbName); },
         D::command(kTknMenuNew),
         [&](HWND dlg) { afterNew = D::text(dlg, kTknEditTokenName) + "|" + D::text(dlg, kTknEditDbName); },
         D::command(kTknMenuExit)});
    tknEditorDlg(nullptr);
    EXPECT_FALSE(d.overran());
    // The path and name of the first token must both survive, so the fields may change only after
    // the new file has been read successfully. The single box counted below also shows that New
    // asked nothing, as no field had been edited.
    EXPECT_EQ(afterBad, path + "|a.xdb");
    EXPECT_EQ(afterNew, "|");
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "The file is not in correct token file format: \r\n " + bad);
}

TEST(RecordNameField, ListsTextFieldsOnly)
{
    MsgRecorder rec;
    LeakCheck leaks;
    GmHandle fid = fdbBlock(fdbBytes(samplePages()));
    std::vector<std::string> items;
    std::string caption;
    // The first step collects the caption and the entries and picks one, and the second confirms.
    // LB_SETCURSEL sends no LBN_SELCHANGE to the dialog, so the choice has to be taken from the
    // list itself. Index 1 is the second entry, "total".
    D d({[&](HWND dlg) {
             char buf[128];
             GetWindowTextA(dlg, buf, sizeof buf);
             caption = buf;
             HWND box = GetDlgItem(dlg, kFdbSelList);
             const int n = static_cast<int>(SendMessageA(box, LB_GETCOUNT, 0, 0));
             for (int i = 0; i < n; ++i) {
                 SendMessageA(box, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buf));
                 items.push_back(buf);
             }
             SendMessageA(box, LB_SETCURSEL, 1, 0);
         },
         D::command(IDOK)});
    char name[32] = "junk";
    EXPECT_TRUE(fdbSelectRecordNameField(nullptr, fid, name));
    EXPECT_FALSE(d.overran());
    EXPECT_EQ(caption, "Select a field to be used for Record Name");
    // Names that differ only in case are separate entries, so the list must not merge them.
    EXPECT_EQ(items, (std::vector<std::string>{"NAME", "total", "TOTAL"}));
    EXPECT_STREQ(name, "total");
    {
        // A cancelled choice empties the name instead of leaving the earlier "total" in it.
        D cancel({D::command(IDCANCEL)});
        EXPECT_FALSE(fdbSelectRecordNameField(nullptr, fid, name));
        EXPECT_STREQ(name, "");
    }
    gmFree(fid);
    // Without a text field there is nothing to choose from, so the call fails at once, and without
    // a message.
    GmHandle noText = fdbBlock(fdbBytes({{{4, 0, "QTY"}, {3, 0, ""}}}));
    EXPECT_FALSE(fdbSelectRecordNameField(nullptr, noText, name));   // no dialog at all
    gmFree(noText);
    EXPECT_EQ(rec.count(), 0u);
    EXPECT_EQ(leaks.delta(), 0);
}
