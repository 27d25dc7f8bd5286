// "Change Database Link": a token link rewrites its token file, a direct
// link changes the open form's link only; relative names; an incompatible
// database is not taken.
#include <gtest/gtest.h>
#include "formlogic/tkn.h"
#include "foundation/fldlg.h"
#include "model/frmpath.h"
#include "workspace/wsview.h"
#include "rtdatabase/rcddb.h"
#include "rtdatabase/rcdlink.h"
#include "tests/rtdatabase/rdbtest_util.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

using namespace rdbtest;

namespace {
// Runs rcdEditDbLink against a scripted dialog and checks what it hands back: the return value,
// the link handle, the isToken flag and the token file on disk. The fixture gives each test a form
// window on order.qz and two databases, order.xdb and second.xdb, both created from that same form
// so that either one fits it. A DialogDriver must be in scope before a call that opens the dialog,
// because it plays the steps while the call runs. The static text() only reads the link, so the
// tests free the handle themselves.
struct DbLink : testing::Test {
    DbHooks hooks;
    HWND host = nullptr;
    RdbDir dir;
    HWND v = nullptr;
    void SetUp() override
    {
        // The programs look a view's form up through the shell.
        frmSetFormOfView([](HWND view) { return view ? wsGetForm(view) : nullptr; });
        host = newHost();
        v = orderWindow(host, dir + "order.qz");
        ASSERT_EQ(1, rcdCreateFormDb(v, (dir + "order.xdb").c_str()));
        ASSERT_EQ(1, rcdCreateFormDb(v, (dir + "second.xdb").c_str()));
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp stopped early, so host may still be null here. The form
        // lookup is cleared only after the window is gone.
        if (IsWindow(host)) DestroyWindow(host);
        frmSetFormOfView(nullptr);
    }
    static std::string text(GmHandle h)
    {
        GmLock<char> t(h);
        return t ? std::string(t.get()) : std::string();
    }
};
}  // namespace

TEST_F(DbLink, ATokenLinkRewritesTheTokenFile)
{
    const std::string token = dir + "orders.tkn";
    // The token stores the bare name, while the dialog step below enters a full path, so the two
    // can't be confused when the file is read back.
    ASSERT_TRUE(tknWriteFile(token.c_str(), "order.xdb"));
    // The link goes in by address because the call may put another handle in it. Whatever it holds
    // at the end is what the test frees.
    GmHandle link = gmFromStr(token.c_str());
    // Starts as the opposite of the expected result, so the check below fails unless the call sets
    // it.
    bool isToken = false;
    {
        DialogDriver d({dlgSetPress(kLinkPath, dir + "second.xdb", IDOK)});
        EXPECT_EQ(1, rcdEditDbLink(v, &link, &isToken));
        EXPECT_EQ("Change Database Link", d.seen(0).before.caption);
        EXPECT_TRUE(d.seen(0).before.at(kLinkTextToken).visible);
        EXPECT_FALSE(d.seen(0).before.at(kLinkTextDirect).visible);
    }
    EXPECT_TRUE(isToken);
    // The link still names the token file; only the database name inside that file has changed.
    EXPECT_EQ(token, text(link));
    char named[MAX_PATH];
    ASSERT_TRUE(tknReadDbName(v, token.c_str(), named, sizeof named, false));
    EXPECT_EQ(dir + "second.xdb", named);
    gmFree(link);
}

TEST_F(DbLink, ADirectLinkChangesOnlyTheOpenForm)
{
    const std::string token = dir + "orders.tkn";
    ASSERT_TRUE(tknWriteFile(token.c_str(), "order.xdb"));
    GmHandle link = gmFromStr((dir + "order.xdb").c_str());
    bool isToken = true;
    {
        // The step enters the path, ticks the box and sends its click notification, then presses
        // OK. The "before" state is taken after those edits and before the press, which is why it
        // already shows second.xdb.
        DialogDriver d({DlgStep().set(kLinkPath, dir + "second.xdb").check(kLinkRelative).command(kLinkRelative, BN_CLICKED).press(IDOK)});
        EXPECT_EQ(1, rcdEditDbLink(v, &link, &isToken));
        EXPECT_TRUE(d.seen(0).before.at(kLinkTextDirect).visible);
        EXPECT_EQ(dir + "second.xdb", d.seen(0).before.text(kLinkPath));
        EXPECT_EQ("second.xdb", d.seen(0).before.text(kLinkRelText));
    }
    EXPECT_FALSE(isToken);
    // With the relative box ticked the link is stored without its folder, although the path was
    // entered in full.
    EXPECT_EQ("second.xdb", text(link));
    // The token file is another form's business: untouched.
    char named[MAX_PATH];
    // With false as the last argument the stored name comes back as written, here without a
    // folder.
    ASSERT_TRUE(tknReadDbName(v, token.c_str(), named, sizeof named, false));
    EXPECT_STREQ("order.xdb", named);
    // Cancel keeps the link as it was.
    {
        DialogDriver d({dlgPress(IDCANCEL)});
        EXPECT_EQ(0, rcdEditDbLink(v, &link, &isToken));
    }
    EXPECT_EQ("second.xdb", text(link));
    gmFree(link);
}

TEST_F(DbLink, NoDialogWithoutADatabaseDefinition)
{
    // No database was created under this name, so the call returns 0. No dialog steps are queued,
    // yet isToken must still be turned from true to false.
    GmHandle link = gmFromStr((dir + "missing.xdb").c_str());
    bool isToken = true;
    MsgRecorder rec;
    EXPECT_EQ(0, rcdEditDbLink(v, &link, &isToken));
    EXPECT_FALSE(isToken);
    gmFree(link);
}

namespace {
// The queue is shared with fakeChooser, which removes the front path at each call, so a test fills
// it before pressing Browse.
std::vector<std::string>& chooserAnswers()
{
    static std::vector<std::string> a;
    return a;
}
// The file dialog answers the queued paths in turn, then Cancel.
BOOL fakeChooser(bool, OPENFILENAMEA* ofn)
{
    if (chooserAnswers().empty()) return FALSE;
    snprintf(ofn->lpstrFile, ofn->nMaxFile, "%s", chooserAnswers().front().c_str());
    chooserAnswers().erase(chooserAnswers().begin());
    return TRUE;
}
}  // namespace

TEST_F(DbLink, AnIncompatibleDatabaseIsNotTaken)
{
    // This form is built with another field, "Amount", so the database made from it does not match
    // the one behind order.qz.
    HWND other = orderWindow(host, dir + "other.qz", "Amount", 5000);
    ASSERT_EQ(1, rcdCreateFormDb(other, (dir + "other.xdb").c_str()));
    GmHandle link = gmFromStr((dir + "order.xdb").c_str());
    bool isToken = true;
    FlDialogRunFn saved = flSetDialogRunner(fakeChooser);
    chooserAnswers() = {dir + "other.xdb", dir + "second.xdb"};
    MsgRecorder rec;
    // OK to the message means "select a new one", which opens the chooser again and takes the
    // second queued path.
    rec.answer(IDOK);
    {
        // One press of Browse uses up both queued paths and the message. The second step then
        // finds second.xdb in the path field and accepts it.
        DialogDriver d({dlgPress(kLinkBrowse), dlgPress(IDOK)});
        EXPECT_EQ(1, rcdEditDbLink(v, &link, &isToken));
        EXPECT_EQ(dir + "second.xdb", d.seen(1).before.text(kLinkPath));
    }
    // The runner is global, so the previous one is put back before the checks that may end the
    // test.
    flSetDialogRunner(saved);
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ("The selected database\r\n" + dir.path() + "other.xdb\r\nis not compatible to the original.  Select a new one?",
              rec.last().text);
    EXPECT_EQ(dir + "second.xdb", text(link));
    gmFree(link);
}
