// External carts: esc_edit opens the cart form with a cart whose file
// outlives it, hides the calling window and hands the script over; the
// accept and cancel commands of the calling window keep or undo the items of
// the last edit (the backup copied back beside the cart file and renamed
// in); esc_commit stores the items once; names are checked.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "rtcommands/rcmdcartcmds.h"
#include "rtcommands/rcmdextcart.h"
#include "rtcommands/rcmdhost.h"
#include "tests/rtcommands/rcmdcart_util.h"

using namespace carttest;

namespace {
// Runs the external cart commands on a calling window and checks the windows, record, files and
// message boxes they leave. The openForm hook is a plain function pointer, so it reaches the
// fixture's host through g_cartHost and reports each window it makes through opened(). A test
// starts an edit with line(), saves items in the opened window, ends the edit with end() and reads
// the files at the paths kept in the record. The record is read again after a further edit,
// because its backupFile changes. The copy test needs no window and works on extCopyOver alone.
HWND g_cartHost = nullptr;
// In order of opening: index 0 is the form of the first edit, 1 that of the second. The list
// outlives a test, so SetUp clears it.
std::vector<HWND>& opened()
{
    static std::vector<HWND> v;
    return v;
}
HWND openOrderNoted(HWND, const char* path)
{
    HWND w = rdbtest::orderWindow(g_cartHost, path);
    opened().push_back(w);
    return w;
}

struct ExtCart : CartForm {
    void SetUp() override
    {
        CartForm::SetUp();
        g_cartHost = host;
        opened().clear();
        RcmdHost h = {};
        h.openForm = openOrderNoted;
        rcmdSetHost(&h);
    }
    void TearDown() override
    {
        rcmdSetHost(nullptr);
        CartForm::TearDown();
    }
    // A shallow copy taken under the lock, all zero when the window has no cart. Its handles are
    // those of the live record and are good only while that record keeps their blocks.
    ExtCartRec record()
    {
        ExtCartRec r = {};
        GmLock<ExtCartRec> p(fisGetExtCart(view));
        if (p) r = *p.get();
        return r;
    }
    // Copies the path out as text, so it can still be used after the command has dropped the
    // block. An empty result means there is no path.
    std::string pathOf(GmHandle block)
    {
        char out[MAX_PATH];
        return extPathOf(block, out) ? out : "";
    }
    // The calling window's accept (9442) or cancel (9443) for the cart file.
    int end(WPARAM id)
    {
        return escPageCommand(view, id, reinterpret_cast<LPARAM>(gmFromStr(pathOf(record().cartFile).c_str())));
    }
};
}  // namespace

TEST_F(ExtCart, AReportTableThatIsNoBoxOpensNothing)
{
    EXPECT_EQ(0, line("esc_edit -RPTB[items] cart.qz"));
    EXPECT_NE(std::string::npos, takeError().find("esc_edit command error. Field name not in RPTB"));
    // The table name is checked before the form is opened, so a refusal leaves neither a window
    // nor a record.
    EXPECT_TRUE(opened().empty());
    EXPECT_EQ(nullptr, fisGetExtCart(view));
    EXPECT_EQ(0, line("esc_edit -OK[Done]"));
    EXPECT_NE(std::string::npos, takeError().find("Command syntax error."));
}

TEST_F(ExtCart, CancelUndoesOnlyTheLastEdit)
{
    // 11 is the result of an edit that opened its form; the commands that finish in place give 1,
    // and refusals give 0.
    EXPECT_EQ(11, line("esc_edit -OK[Done] -CANCEL[Back] cart.qz"));
    ASSERT_EQ(1u, opened().size());
    HWND form = opened()[0];
    EXPECT_FALSE(IsWindowVisible(view));
    EXPECT_FALSE(IsWindowEnabled(view));
    const ExtCartRec r = record();
    EXPECT_STREQ("Done", r.okButton);
    EXPECT_STREQ("Back", r.cancelButton);
    // The bare name is resolved against the calling form's directory, and the target database
    // takes the same base name: cart.qz gives cart.xdb.
    EXPECT_EQ(dir + "cart.qz", pathOf(r.formPath));
    EXPECT_EQ(dir + "cart.xdb", pathOf(r.targetDb));
    const std::string file = pathOf(r.cartFile);
    EXPECT_EQ(fisGetOpener(form), view);
    {
        // The inner block drops the lock before the next command works on the cart.
        GmLock<CartRec> p(fisGetCart(form));
        EXPECT_EQ(1, p->keepFile);
        EXPECT_EQ(1, p->noPrompt);
        EXPECT_EQ(view, p->returnWindow);
    }
    EXPECT_EQ(1, line("sc_saveitem first", form));
    EXPECT_EQ(1, end(9442));
    // The cart form goes; its file stays.
    DestroyWindow(form);
    EXPECT_EQ("first,", namesIn(file));

    // A second edit: a backup first, then Cancel brings the file back.
    EXPECT_EQ(11, line("esc_edit cart.qz"));
    ASSERT_EQ(2u, opened().size());
    // Taken as text now, since Cancel clears the handle and the test must still look for the file
    // afterwards.
    const std::string backup = pathOf(record().backupFile);
    ASSERT_FALSE(backup.empty());
    EXPECT_EQ("first,", namesIn(backup));
    EXPECT_EQ(1, line("sc_saveitem second", opened()[1]));
    EXPECT_EQ("first,second,", namesIn(file));
    EXPECT_EQ(1, end(9443));
    EXPECT_EQ("first,", namesIn(file));
    EXPECT_EQ(nullptr, record().backupFile);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(backup.c_str()));
    DestroyWindow(opened()[1]);

    // Committed once; the second time only the box.
    EXPECT_EQ(1, line("esc_commit"));
    // Only "first" arrives, because "second" was undone before the commit.
    EXPECT_EQ("first,", namesIn(dir + "cart.xdb"));
    boxes.clear();
    // The ignored commit also returns 1, so the box is the only sign that nothing was stored.
    EXPECT_EQ(1, line("esc_commit"));
    ASSERT_EQ(1u, boxes.realBoxes());
    EXPECT_EQ("The shopping cart items had been commited to the database.  Commit command ignored",
              boxes.last().text);
    // A name that is no report table of the page keeps the cart.
    EXPECT_EQ(0, line("esc_free other"));
    EXPECT_NE(nullptr, fisGetExtCart(view));
    // Without a name the cart goes whatever its table, and its file is deleted with it.
    EXPECT_EQ(1, line("esc_free"));
    EXPECT_EQ(nullptr, fisGetExtCart(view));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(file.c_str()));
}

TEST_F(ExtCart, AnIncompatibleCartFileOpensNothing)
{
    EXPECT_EQ(11, line("esc_edit cart.qz"));
    DestroyWindow(opened()[0]);
    const std::string file = pathOf(record().cartFile);
    // The cart file replaced by a database of another form.
    HWND other = rdbtest::orderWindow(host, dir + "other.qz", "Amount", 2000, true);
    DeleteFileA(file.c_str());
    ASSERT_EQ(1, rcdCreateFormDb(other, file.c_str()));
    boxes.clear();
    EXPECT_EQ(0, line("esc_edit cart.qz"));
    // Still one window: compatibility is checked before the openForm hook is called.
    EXPECT_EQ(1u, opened().size());
    ASSERT_EQ(1u, boxes.realBoxes());
    EXPECT_EQ("Shopping cart DB\r\n " + file + " is not compatible.", boxes.last().text);
}

TEST_F(ExtCart, EndingNeedsAReturnWindow)
{
    line("sc_get");
    EXPECT_EQ(0, line("sc_r_OK"));
    EXPECT_EQ(0, line("sc_r_Cancel"));
    EXPECT_EQ(0, line("esc_upfrcd1 \"x.xdb\" Customer Qty"));
    EXPECT_EQ("There are no external shopping cart created. (esc_upfrcd1)", boxes.last().text);
}

namespace {
int g_failAfter = 0;
// Opens the cart form, then makes the g_failAfter-th allocation after it fail.
HWND openOrderThenFail(HWND frame, const char* path)
{
    HWND w = openOrderNoted(frame, path);
    // Armed only once the window exists, so the allocations that build the form are not counted
    // and the failure falls in the rest of esc_edit.
    gmFailAfter(g_failAfter);
    return w;
}
}  // namespace

TEST_F(ExtCart, OutOfMemoryAfterTheFormOpenedLeavesNoWindow)
{
    RcmdHost h = {};
    h.openForm = openOrderThenFail;
    rcmdSetHost(&h);
    int failures = 0;
    const bool visible = IsWindowVisible(view) != FALSE;
    // Each pass lets one more allocation succeed, so every failure point is met in turn until the
    // edit gets through with 11.
    for (g_failAfter = 1; g_failAfter < 200; ++g_failAfter) {
        opened().clear();
        const int16_t result = line("esc_edit cart.qz");
        // Switched off at once, so that the checks and the opening of the next form do not run
        // short of memory.
        gmFailAfter(0);
        ASSERT_EQ(1u, opened().size()) << g_failAfter;
        if (result == 11) break;
        ++failures;
        EXPECT_EQ(0, result) << g_failAfter;
        // A failed edit must take back all it did: the form destroyed, no record, and the calling
        // window shown and enabled as before.
        EXPECT_FALSE(IsWindow(opened()[0])) << g_failAfter;
        EXPECT_EQ(nullptr, fisGetExtCart(view)) << g_failAfter;
        EXPECT_EQ(visible, IsWindowVisible(view) != FALSE) << g_failAfter;
        EXPECT_TRUE(IsWindowEnabled(view)) << g_failAfter;
    }
    // Shows that at least one allocation was really hit; the limit below shows that the loop ended
    // by success and not by running out.
    EXPECT_GT(failures, 0);
    ASSERT_LT(g_failAfter, 200);
    EXPECT_NE(nullptr, fisGetExtCart(view));
}

TEST_F(ExtCart, AFailedCopyBackKeepsTheCartFileAndSaysSo)
{
    ASSERT_EQ(11, line("esc_edit cart.qz"));
    EXPECT_EQ(1, line("sc_saveitem first", opened()[0]));
    EXPECT_EQ(1, end(9442));
    DestroyWindow(opened()[0]);
    // Only an edit of an existing cart makes a backup, hence the first round with one saved item.
    ASSERT_EQ(11, line("esc_edit cart.qz"));
    EXPECT_EQ(1, line("sc_saveitem second", opened()[1]));
    const std::string file = pathOf(record().cartFile), backup = pathOf(record().backupFile);
    // The backup gone: nothing can be copied back.
    ASSERT_TRUE(DeleteFileA(backup.c_str()));
    boxes.clear();
    // The edit still ends with 1 when the restore fails; the box tells the user, and both items
    // stay in the file.
    EXPECT_EQ(1, end(9443));
    ASSERT_EQ(1u, boxes.realBoxes());
    EXPECT_EQ("The shopping cart could not be restored.  It keeps the items of the last edit.", boxes.last().text);
    EXPECT_EQ("first,second,", namesIn(file));
    DestroyWindow(opened()[1]);
}

TEST(ExtCopyOver, TheTargetIsReplacedWholeOrNotAtAll)
{
    rdbtest::RdbDir dir;
    const std::string a = dir + "a.bin", b = dir + "b.bin";
    auto write = [](const std::string& path, const char* text) {
        HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD put = 0;
        WriteFile(f, text, static_cast<DWORD>(strlen(text)), &put, nullptr);
        CloseHandle(f);
    };
    auto read = [](const std::string& path) {
        char text[64] = "";
        HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        DWORD got = 0;
        if (f != INVALID_HANDLE_VALUE) ReadFile(f, text, sizeof text - 1, &got, nullptr);
        CloseHandle(f);
        return std::string(text, got);
    };
    write(a, "new items");
    write(b, "old items");
    EXPECT_FALSE(extCopyOver((dir + "missing.bin").c_str(), b.c_str()));
    // A missing source must be noticed before the target is touched.
    EXPECT_EQ("old items", read(b));
    EXPECT_TRUE(extCopyOver(a.c_str(), b.c_str()));
    EXPECT_EQ("new items", read(b));
    EXPECT_EQ("new items", read(a));
    // Nothing is left beside the target.
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((dir + "*").c_str(), &fd);
    int files = 0;
    if (h != INVALID_HANDLE_VALUE) {
        do {
            if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++files;
        } while (FindNextFileA(h, &fd));
        FindClose(h);
    }
    // Just a.bin and b.bin; a temporary file left by the copy would make it 3.
    EXPECT_EQ(2, files);
}
