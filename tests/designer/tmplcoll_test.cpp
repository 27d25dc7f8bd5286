// The page template collection: made on its first opening, with the
// message about a missing control file either at once or when the
// templates are first listed; a template file that cannot be read gives
// no page.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "designer/tmplcoll.h"
#include "foundation/appenv.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "tests/support/msgrecorder.h"

namespace {
// The prefix keeps the tests of this file apart and the process id keeps simultaneous runs apart.
// Only the name is built here; creating and deleting the file is left to the caller.
std::string tmplTempPath(const char* name)
{
    char dir[MAX_PATH] = "";
    GetTempPathA(sizeof dir, dir);
    return std::string(dir) + name + std::to_string(GetCurrentProcessId()) + ".fav";
}

// A home folder whose path cannot be joined counts as having no control file. The two tests about
// the message skip themselves when this is true, since the message would then not be due.
bool controlFilePresent()
{
    char home[kFlPathMax] = "", path[kFlPathMax] = "";
    appGetHomeDir(home);
    return flJoinPath(path, home, kTmplControl) && flExists(path);
}
}  // namespace

TEST(TemplateCollection, MissingControlFileIsToldAndTheCollectionIsEmpty)
{
    if (controlFilePresent()) GTEST_SKIP() << "a control file lies in the home folder";
    const std::string path = tmplTempPath("tmplnow");
    // A file left under this name would make the opening below a later one, and the expected
    // message would not come.
    DeleteFileA(path.c_str());
    MsgRecorder rec;
    ASSERT_TRUE(tmplOpenCollection(nullptr, path.c_str()));
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "You are missing a template control file.  It is still OK to continue");
    EXPECT_TRUE(flExists(path.c_str()));
    EXPECT_NE(tmplGetLib(), nullptr);
    tmplCloseCollection();
    EXPECT_EQ(tmplGetLib(), nullptr);
    // Opened again the file is there: nothing to tell.
    ASSERT_TRUE(tmplOpenCollection(nullptr, path.c_str()));
    EXPECT_EQ(rec.count(), 1u);
    tmplCloseCollection();
    DeleteFileA(path.c_str());
}

TEST(TemplateCollection, ToldLaterWhenTheListFirstShows)
{
    if (controlFilePresent()) GTEST_SKIP() << "a control file lies in the home folder";
    const std::string path = tmplTempPath("tmpllater");
    DeleteFileA(path.c_str());
    MsgRecorder rec;
    // The third argument puts the message off, so the recorder stays empty until the list is
    // filled.
    ASSERT_TRUE(tmplOpenCollection(nullptr, path.c_str(), true));
    EXPECT_EQ(rec.count(), 0u);
    HWND dlg = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // A plain popup with a list box of id 101 stands in for the dialog that is filled.
    CreateWindowExA(0, "LISTBOX", "", WS_CHILD, 0, 0, 10, 10, dlg, reinterpret_cast<HMENU>(101), nullptr, nullptr);
    tmplFillList(dlg);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "You are missing a template control file.  It is still OK to continue");
    // The message is due once per opening, so a second filling must leave the count at 1.
    tmplFillList(dlg);
    EXPECT_EQ(rec.count(), 1u);
    DestroyWindow(dlg);
    tmplCloseCollection();
    DeleteFileA(path.c_str());
}

TEST(TemplateCollection, AnUnreadableTemplateGivesNoPage)
{
    const std::string path = tmplTempPath("tmplbad");
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    DWORD done = 0;
    // The 15 bytes are the text without its terminating zero.
    WriteFile(f, "not a page file", 15, &done, nullptr);
    CloseHandle(f);
    MsgRecorder rec;
    EXPECT_EQ(tmplReadPage(nullptr, path.c_str(), 0), nullptr);
    EXPECT_GE(rec.count(), 1u);   // the reader says why
    // A negative page index and an empty path must give null too.
    EXPECT_EQ(tmplReadPage(nullptr, path.c_str(), -1), nullptr);
    EXPECT_EQ(tmplReadPage(nullptr, "", 0), nullptr);
    DeleteFileA(path.c_str());
}
