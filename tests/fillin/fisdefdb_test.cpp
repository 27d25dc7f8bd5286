// The form's default database opened at build with faked runtime hooks, the
// "File Option" dialog driven as a user drives it, and Quick Port writing
// into a copy beside the database.
#include <gtest/gtest.h>
#include <fstream>
#include <string>
#include <vector>
#include "fillin/fisbuild.h"
#include "fillin/fishooks.h"
#include "fillin/flog.h"
#include "fillin/flogdlg.h"
#include "tests/fillin/ibtest_util.h"
#include "tests/support/damage.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"
#include "workspace/wspage.h"

using namespace fistest;
using namespace ibtest;

namespace {
// The hooks get no context argument, so the fakes record the paths they are handed in these
// globals, in call order. SetUp empties them before each test.
std::vector<std::string> g_attached, g_created, g_recent, g_opened;
// While this is false fakeSet refuses the database and records nothing.
bool g_matches = true;

bool fakeSet(HWND, const char* path)
{
    if (!g_matches) return false;
    g_attached.push_back(path);
    return true;
}
bool fakeCreate(HWND, const char* path)
{
    g_created.push_back(path);
    // A real file has to appear here: the second build in the form database test finds it on disk
    // and so does not create it again. The stream is a temporary closed at the end of the
    // statement, so the file is complete on return.
    std::ofstream(path) << "db";
    return true;
}
bool fakeRecent(HWND, const char* path)
{
    g_recent.push_back(path);
    return true;
}
GmHandle fakeOpen(HWND, const char* path)
{
    g_opened.push_back(path);
    return nullptr;   // no descriptor: the window stays without database
}
bool fakePort(HWND, GmHandle, const char* source, const char* target, int16_t* code)
{
    *code = 0;
    std::ifstream in(source, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The prefix tells a ported file from an untouched one: a source holding "old" gives a target
    // holding "ported:old".
    std::ofstream(target, std::ios::binary) << "ported:" << bytes;
    return true;
}
bool failPort(HWND, GmHandle, const char*, const char* target, int16_t* code)
{
    // Leaves a partial target behind as well as answering false, so the test can see that the
    // caller removes it.
    std::ofstream(target) << "half";
    *code = 7;
    return false;
}

struct FisDefDb : testing::Test {
    HWND host = nullptr;
    std::string dir;
    void SetUp() override
    {
        host = newHost();
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        // One folder per process: the shards of this program run side by side.
        dir = std::string(temp) + "i64db" + std::to_string(GetCurrentProcessId()) + "\\";
        CreateDirectoryA(dir.c_str(), nullptr);
        g_attached.clear();
        g_created.clear();
        g_recent.clear();
        g_opened.clear();
        g_matches = true;
        // Starts from the design bodies and replaces five slots; the others keep their fixed
        // answers.
        FisHooks h = fisDesignHooks();
        h.rcdSetFormDb = fakeSet;
        h.rcdOpenFormDb = fakeCreate;
        h.rcdAddRecentDb = fakeRecent;
        h.rcdOpenDbAt = fakeOpen;
        h.dbuPortDb = fakePort;
        fisSetHooks(&h);
    }
    void TearDown() override
    {
        fisSetHooks(nullptr);
        if (IsWindow(host)) DestroyWindow(host);
        // RemoveDirectoryA removes an empty folder only, so a test that leaves a file under
        // another name has to add that name here.
        for (const char* f : {"order.qz", "order.xdb", "order.xlg", "gone.xdb", "~old.xdb", "old.xdb"})
            DeleteFileA((dir + f).c_str());
        RemoveDirectoryA(dir.c_str());
    }
    HWND orderWindow(uint32_t dataFlags = 0)
    {
        GmHandle form = formOf({{field("A", 3, at(720, 720))}});
        if (dataFlags) setDataFlags(form, dataFlags);
        HWND v = pageWindow(host, form);
        // The build finds the neighbours through this name: order.qz leads to order.xlg for the
        // log and order.xdb for the database.
        wsSetFileName(v, (dir + "order.qz").c_str());
        return v;
    }
    // A log with the text under the tag, written beside the form.
    void writeLog(HWND v, uint32_t tag, const std::string& text)
    {
        GmHandle b = flogNew(v);
        // The handle is taken back from flogSetText, and that one is written and freed.
        b = flogSetText(b, text.c_str(), tag);
        ASSERT_TRUE(fisWriteLog(nullptr, (dir + "order.xlg").c_str(), b));
        flogFree(b);
    }
};
}  // namespace

TEST_F(FisDefDb, MissingLastUsedIsForgottenMissingDefaultIsKept)
{
    MsgRecorder boxes;
    HWND v = orderWindow();
    // The log has to be on disk before the build, because the build reads it and checks the
    // database it names.
    writeLog(v, kFlogTagLastDb, dir + "gone.xdb");
    fisBuildPage(v, 0, true);
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ("Can not find the last-used database:\r\n " + dir + "gone.xdb", boxes.last().text);
    char name[MAX_PATH];
    // The tag is gone from the log held by the window, so a later build would have no last-used
    // name to look for.
    EXPECT_FALSE(flogGetText(fisGetFormLog(v), kFlogTagLastDb, name, sizeof name));
    DestroyWindow(v);
    // Emptied so that the count of one below belongs to the second build alone.
    boxes.clear();
    v = orderWindow();
    writeLog(v, kFlogTagDefaultDb, dir + "gone.xdb");
    fisBuildPage(v, 0, true);
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ("Can not find the default database:\r\n " + dir + "gone.xdb \r\nPlease redefine the default database.",
              boxes.last().text);
    EXPECT_TRUE(flogGetText(fisGetFormLog(v), kFlogTagDefaultDb, name, sizeof name));
    DestroyWindow(v);
}

TEST_F(FisDefDb, FormDatabaseFlagCreatesThenAttachesTheDatabaseBesideTheForm)
{
    MsgRecorder boxes;
    HWND v = orderWindow(kFdoUseFormDb);
    fisBuildPage(v, 0, true);
    ASSERT_EQ(1u, g_created.size());
    EXPECT_EQ(dir + "order.xdb", g_created[0]);
    EXPECT_EQ(1u, g_recent.size());
    DestroyWindow(v);
    // Only the record of creations is emptied. The file order.xdb stays on disk, and that is what
    // turns the second build from creating to attaching.
    g_created.clear();
    v = orderWindow(kFdoUseFormDb);
    fisBuildPage(v, 0, true);
    EXPECT_TRUE(g_created.empty());
    ASSERT_FALSE(g_attached.empty());
    EXPECT_EQ(dir + "order.xdb", g_attached[0]);
    EXPECT_EQ(0u, boxes.count());
    DestroyWindow(v);
}

TEST_F(FisDefDb, FileOptionRefusesAMissingTokenThenStoresTheNameAndPrintOption)
{
    MsgRecorder boxes;
    HWND v = orderWindow();
    fisBuildPage(v, 0, false);
    GmHandle block = fisGetFormLog(v);
    ASSERT_TRUE(block);
    {
        // Each step acts on the dialog once and ends with OK. The first OK is refused and leaves
        // the dialog open, so the second step types over the name in the same dialog.
        DialogDriver drive({DlgStep().set(kFodName, "none.tkn").press(IDOK),
                            DlgStep().set(kFodName, "order.xdb").check(kFodPrintAll, false).check(kFodPrintData)
                                .press(IDOK)});
        EXPECT_TRUE(fisFileOptionDlg(v, &block));
        ASSERT_EQ(2u, drive.seen().size());
        EXPECT_TRUE(drive.seen(0).after.open);   // the dialog stayed
        EXPECT_FALSE(drive.seen(1).after.open);
    }
    ASSERT_EQ(1u, boxes.count());
    // A name typed without a folder is looked for beside the form, so the message shows the full
    // path.
    EXPECT_EQ("The selected token file: \r\n " + dir + "none.tkn\r\n does not exist.", boxes.last().text);
    char name[MAX_PATH];
    // The name is stored as typed, without the folder, and no second message came although this
    // test puts no order.xdb on disk.
    EXPECT_TRUE(flogGetText(block, kFlogTagDefaultDb, name, sizeof name));
    EXPECT_STREQ("order.xdb", name);
    EXPECT_EQ(1, flogGetPrint(block));
    // Written to the form log.
    GmHandle read = nullptr;
    // Reads the file into a block of its own, so the checks below see what was saved and not what
    // is still in memory.
    ASSERT_TRUE(fisReadLog(nullptr, (dir + "order.xlg").c_str(), &read));
    EXPECT_TRUE(flogGetText(read, kFlogTagDefaultDb, name, sizeof name));
    EXPECT_EQ(1, flogGetPrint(read));
    flogFree(read);
    DestroyWindow(v);
}

TEST_F(FisDefDb, QuickPortWritesACopyBesideAndReplacesOnlyAfterSuccess)
{
    const std::string db = dir + "old.xdb";
    putFile(db, Bytes{'o', 'l', 'd'});
    HWND v = orderWindow();
    {
        DialogDriver drive({dlgPress(IDOK)});
        EXPECT_TRUE(fisQuickPortDlg(v, db.c_str(), "The default database:"));
        ASSERT_EQ(1u, drive.seen().size());
        EXPECT_EQ("The default database:", drive.seen(0).before.text(kQpHeading));
    }
    const Bytes ported = fileBytes(db);
    EXPECT_EQ("ported:old", std::string(ported.begin(), ported.end()));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((dir + "~old.xdb").c_str()));
    // Copies the hooks now in force, so the other fakes from SetUp stay and just the port fails.
    FisHooks h = fisHooks();
    h.dbuPortDb = failPort;
    fisSetHooks(&h);
    {
        DialogDriver drive({dlgPress(IDOK)});
        EXPECT_FALSE(fisQuickPortDlg(v, db.c_str(), "The last-used database:"));
    }
    // The failing port wrote "half" to its target. The database still holds the bytes of the first
    // port, and the copy with the "~" name is gone again.
    EXPECT_EQ(ported, fileBytes(db));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((dir + "~old.xdb").c_str()));
    DestroyWindow(v);
}
