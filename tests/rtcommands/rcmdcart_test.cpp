// The shopping cart: items stored in a temporary "~" database named after
// the form's definition, the cart window, its font, the commit into a
// database (only the stored items leave the cart), emptying and freeing.
#include <gtest/gtest.h>
#include <string>
#include "fillin/fisstate.h"
#include "rtcommands/rcmdcart.h"
#include "rtcommands/rcmdcartcmds.h"
#include "rtcommands/rcmdexec.h"
#include "foundation/valtext.h"
#include "fillin/fislogextra.h"
#include "rtdatabase/dvcart.h"
#include "rtdatabase/dvint.h"
#include "tests/rtcommands/rcmdcart_util.h"

using namespace carttest;

namespace {
struct RcmdCart : CartForm {};

// The result ends in a backslash. The first test uses its length as the index of the file name's
// first character.
std::string tempFolder()
{
    char t[MAX_PATH];
    GetTempPathA(sizeof t, t);
    return t;
}

bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The rectangle is in screen coordinates, and it is all zero if the window is gone.
RECT rectOf(HWND w)
{
    RECT r = {};
    GetWindowRect(w, &r);
    return r;
}
}  // namespace

TEST_F(RcmdCart, TwoItemsWithoutNamesAreNumberedInATemporaryFile)
{
    EXPECT_EQ(1, line("sc_get"));
    const std::string file = cartFile();
    ASSERT_FALSE(file.empty());
    // The folder is compared without regard to case, since Windows paths do not depend on it. The
    // character right after it must be the "~" that marks a temporary cart file.
    EXPECT_EQ(0, _strnicmp(tempFolder().c_str(), file.c_str(), tempFolder().size())) << file;
    EXPECT_EQ('~', file[tempFolder().size()]) << file;
    EXPECT_EQ(1, line("sc_saveitem"));
    EXPECT_EQ(1, line("sc_saveitem"));
    // namesIn puts a comma after each name, the last one too, so an empty database gives an empty
    // string.
    EXPECT_EQ("SC_0001,SC_0002,", namesIn(file));
    // The identification block is the form's FormID.
    GmHandle lib = rcdNewDbDesc(view, olbNewEmptyId(), file.c_str(), dbCompareLayout);
    olbNoIdCheck(lib);
    GmHandle fromFile = nullptr;
    // The returned handle is not needed and is freed at once. The block to compare comes back
    // through the third argument.
    gmFree(olbReadLibHdrId(view, lib, &fromFile));
    olbFreeLib(lib);
    GmHandle own = rcdBuildFormId(view);
    ASSERT_NE(nullptr, fromFile);
    // An ASSERT, because the memcmp below would read past the shorter block if the sizes differed.
    ASSERT_EQ(gmSize(own), gmSize(fromFile));
    {
        GmLock<unsigned char> a(own), b(fromFile);
        EXPECT_EQ(0, memcmp(a.get(), b.get(), gmSize(own)));
    }
    gmFree(own);
    gmFree(fromFile);
    EXPECT_EQ(0u, boxes.realBoxes());
}

TEST_F(RcmdCart, ItemNamesComeFromTheArgumentTheRecordNameOrTheCounter)
{
    line("sc_get");
    // The blanks before and after the name are dropped; the one inside stays.
    EXPECT_EQ(1, line("sc_saveitem  First item  "));
    fisSetRecordName(view, "Current");
    EXPECT_EQ(1, line("sc_saveitem"));
    // With the record name taken away, a save without an argument falls back to the counter.
    fisSetRecordName(view, nullptr);
    // The stored name ends after "thirty-one", so a long name is cut and not refused.
    EXPECT_EQ(1, line("sc_saveitem A name of more than thirty-one characters"));
    EXPECT_EQ(1, line("sc_saveitem"));
    // The counter runs with the items: the fourth save gets SC_0004 although no earlier one used a
    // number.
    EXPECT_EQ("First item,Current,A name of more than thirty-one,SC_0004,", namesIn(cartFile()));
}

TEST_F(RcmdCart, WithoutACartNothingIsStored)
{
    EXPECT_EQ(0, line("sc_saveitem"));
    EXPECT_EQ(0, line("sc_empty"));
    // Returning a cart that is not there counts as done, while saving or emptying one does not.
    EXPECT_EQ(1, line("sc_return"));
    EXPECT_EQ(0, line("sc_save"));
    EXPECT_NE(std::string::npos, takeError().find("sc_save command error.\r\nNo shopping cart."));
}

// The cart remembers its file by name. When that file is deleted, the next save makes it again:
// item one is lost with the old file, and item two is stored as usual.
TEST_F(RcmdCart, AVanishedCartFileIsWrittenAgainEmpty)
{
    line("sc_get");
    line("sc_saveitem one");
    const std::string file = cartFile();
    ASSERT_TRUE(DeleteFileA(file.c_str()));
    EXPECT_EQ(1, line("sc_saveitem two"));
    EXPECT_EQ("two,", namesIn(file));
}

TEST_F(RcmdCart, EmptyAndReturn)
{
    line("sc_get");
    line("sc_saveitem one");
    const std::string file = cartFile();
    // Emptying removes the items and keeps the cart and its file. sc_return then frees the cart
    // and deletes the file.
    EXPECT_EQ(1, line("sc_empty"));
    EXPECT_EQ("", namesIn(file));
    EXPECT_EQ(1, line("sc_return"));
    EXPECT_EQ(nullptr, fisGetCart(view));
    EXPECT_FALSE(exists(file));
}

TEST_F(RcmdCart, AKeptFileOutlivesItsCart)
{
    line("sc_get");
    line("sc_saveitem one");
    const std::string file = cartFile();
    {
        // The block ends the lock before sc_return frees the cart it belongs to.
        GmLock<CartRec> p(fisGetCart(view));
        p->keepFile = 1;
    }
    line("sc_return");
    EXPECT_TRUE(exists(file));
    // With keepFile set the cart leaves the file in the temporary folder, so the test has to
    // remove it.
    DeleteFileA(file.c_str());
}

TEST_F(RcmdCart, AFileTheUserNamedIsNeverDeleted)
{
    // A cart over a database that is not a "~" file keeps that file.
    const std::string named = dir + "named.xdb";
    makeDb(named, {"kept"});
    GmHandle id = rcdFormIdOf(view);
    GmHandle cart = cartOpenFile(view, named.c_str(), id);
    gmFree(id);
    ASSERT_NE(nullptr, cart);
    {
        GmLock<CartRec> p(cart);
        // keepFile is cleared on purpose: what protects the file from cartFree must then be its
        // name, which does not start with "~".
        p->keepFile = 0;
    }
    cartFree(cart);
    EXPECT_EQ("kept,", namesIn(named));
}

TEST_F(RcmdCart, CommitSkipsNamesTheDatabaseHoldsAndKeepsThem)
{
    const std::string db = dir + "orders.xdb";
    makeDb(db, {"SC_0001"});
    line("sc_get");
    // The typed name makes the cart's records differ from the one in the database, so an overwrite
    // would show.
    type(0, "Smith");
    line("sc_saveitem");
    line("sc_saveitem");
    line("sc_saveitem");
    const std::string file = cartFile();
    EXPECT_EQ(1, line("sc_save orders.xdb"));
    ASSERT_EQ(1u, boxes.realBoxes());
    EXPECT_EQ("1 record(s) in the shopping cart have record names already used in the target database.  "
              "They were not saved and stay in the shopping cart.",
              boxes.last().text);
    // Only SC_0001 clashes. The other two are stored and leave the cart, while SC_0001 stays in
    // the cart and can be saved later.
    EXPECT_EQ("SC_0001,SC_0002,SC_0003,", namesIn(db));
    EXPECT_EQ("SC_0001,", namesIn(file));
    // The stored record kept its old values.
    GmHandle lib = rcdNewDbDesc(view, rcdFormIdOf(view), db.c_str(), dbCompareLayout);
    GmHandle img = olbReadObjNamed(view, lib, "SC_0001");
    char text[32] = "";
    GmHandle id = rcdFormIdOf(view);
    GmHandle v = rcdGetNamedValue(img, id, "Note");
    valCopyText(v, text, sizeof text);
    // The Note still holds the text from before the commit, so the clash was not settled by
    // overwriting the record.
    EXPECT_STREQ("stored before", text);
    gmFree(v);
    gmFree(id);
    gmFree(img);
    olbFreeLib(lib);
}

TEST_F(RcmdCart, ACommitOfEveryItemEmptiesTheCart)
{
    const std::string db = dir + "orders.xdb";
    makeDb(db, {});
    line("sc_get");
    line("sc_saveitem a");
    line("sc_saveitem b");
    // With no name clash there is no box, and the cart's file is left without items.
    EXPECT_EQ(1, line("sc_save orders.xdb"));
    EXPECT_EQ(0u, boxes.realBoxes());
    EXPECT_EQ("a,b,", namesIn(db));
    EXPECT_EQ("", namesIn(cartFile()));
}

TEST_F(RcmdCart, CommitMakesAMissingDatabase)
{
    line("sc_get");
    line("sc_saveitem a");
    // The target does not exist beforehand. The commit makes it beside the form instead of
    // failing.
    EXPECT_EQ(1, line("sc_save new.xdb"));
    EXPECT_EQ("a,", namesIn(dir + "new.xdb"));
}

TEST_F(RcmdCart, CommitWithoutATargetFails)
{
    line("sc_get");
    line("sc_saveitem a");
    // A file that is no database of this form.
    HANDLE f = CreateFileA((dir + "text.xdb").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD put = 0;
    WriteFile(f, "plain text", 10, &put, nullptr);
    CloseHandle(f);
    // The file exists but holds plain text, so it is no usable target. The command reports that no
    // database was given, and the item stays in the cart.
    EXPECT_EQ(0, line("sc_save text.xdb"));
    EXPECT_NE(std::string::npos, takeError().find("sc_save command error.\r\nNo database specified."));
    EXPECT_EQ("a,", namesIn(cartFile()));
}

TEST_F(RcmdCart, ShowPlacesTheWindow)
{
    EXPECT_EQ(0, line("sc_show 10 20"));
    EXPECT_NE(std::string::npos, takeError().find("sc_show\r\nNo shopping cart defined."));
    line("sc_get");
    line("sc_saveitem one");
    line("sc_saveitem two");
    const struct {
        const char* text;
        int result;
    } silent[] = {{"sc_show 5", 0}, {"sc_show 5 6 7", 0}};
    // One number or three are refused without a message, and no window is made. A missing cart, as
    // above, does leave an error text.
    for (const auto& c : silent) {
        EXPECT_EQ(c.result, line(c.text)) << c.text;
        EXPECT_EQ("", takeError()) << c.text;
        EXPECT_EQ(nullptr, cartWindow(fisGetCart(view))) << c.text;
    }
    // The four numbers are left, top, width and height: the right edge is 10 + 300 = 310 and the
    // bottom is 20 + 200 = 220.
    EXPECT_EQ(1, line("sc_show 10 20 300 200"));
    HWND w = cartWindow(fisGetCart(view));
    ASSERT_NE(nullptr, w);
    char title[300] = "";
    GetWindowTextA(w, title, sizeof title);
    // The cart's view names its file.
    EXPECT_EQ(0u, std::string(title).rfind("Shopping Cart - ", 0)) << title;
    EXPECT_TRUE(IsWindowVisible(w));
    RECT r = rectOf(w);
    EXPECT_EQ(10, r.left);
    EXPECT_EQ(20, r.top);
    EXPECT_EQ(310, r.right);
    EXPECT_EQ(220, r.bottom);
    char names[256];
    EXPECT_EQ(2, dvListedNames(w, names, sizeof names));
    EXPECT_STREQ("one\ntwo\n", names);
    // Two numbers only show it; four move and size it.
    EXPECT_EQ(1, line("sc_show 50 60"));
    r = rectOf(w);
    EXPECT_EQ(10, r.left);
    // The open window is moved and sized, not made again: its bottom is now 40 + 100 = 140.
    EXPECT_EQ(1, line("sc_show 30 40 200 100"));
    r = rectOf(w);
    EXPECT_EQ(30, r.left);
    EXPECT_EQ(140, r.bottom);
    // A new item shows in the open window.
    line("sc_saveitem three");
    EXPECT_EQ(3, dvListedNames(w, names, sizeof names));
    // With -X the command answers as if there were no cart, although one is open.
    EXPECT_EQ(0, line("sc_show -X 1 2"));
    EXPECT_NE(std::string::npos, takeError().find("sc_show\r\nNo shopping cart defined."));
}

TEST_F(RcmdCart, ShowWithoutNumbersUsesTheCornerOfTheWorkArea)
{
    line("sc_get");
    // A word that is not a number counts as no numbers at all, so the window takes its default
    // place and is not refused.
    EXPECT_EQ(1, line("sc_show abc"));
    HWND w = cartWindow(fisGetCart(view));
    ASSERT_NE(nullptr, w);
    RECT area;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    const RECT r = rectOf(w);
    // The default window is 500 by 260 and keeps 10 pixels away from the right and bottom edges of
    // the work area.
    EXPECT_EQ(area.right - 10, r.right);
    EXPECT_EQ(area.bottom - 10, r.bottom);
    EXPECT_EQ(500, r.right - r.left);
    EXPECT_EQ(260, r.bottom - r.top);
    // Returning the cart also closes its window.
    line("sc_return");
    EXPECT_FALSE(IsWindow(w));
}

TEST_F(RcmdCart, FontNeedsASize)
{
    const struct {
        const char* text;
        int result;
        bool error;
    } cases[] = {
        {"sc_setfont \"Arial\"", 0, true}, {"sc_setfont", 0, true},           {"sc_setfont \"Arial\" 12", 1, false},
        {"sc_setfont 10", 1, false},       {"sc_setfont \"Arial\" x", 0, true}, {"sc_setfont \"Arial", 0, true},
    };
    line("sc_get");
    for (const auto& c : cases) {
        EXPECT_EQ(c.result, line(c.text)) << c.text;
        const std::string e = takeError();
        // The text is looked for in every case, so a command that works must also leave no syntax
        // error behind.
        EXPECT_EQ(c.error, e.find("sc_setfont command error.\r\nSyntax error.") != std::string::npos) << c.text << e;
    }
}

TEST_F(RcmdCart, ListsOfTheWindow)
{
    line("sc_get");
    EXPECT_EQ(1, line("sc_showflds Customer Qty"));
    EXPECT_EQ(0, line("sc_showflds"));
    // The second name has 32 characters, one more than a field name may have, and that fails the
    // whole list.
    EXPECT_EQ(0, line("sc_showflds Customer AFieldNameOfThirtyTwoCharacters_"));
    // A width that is no number does not fail this command, unlike a bad name in sc_showflds. None
    // of these commands needs the cart window to be open.
    EXPECT_EQ(1, line("sc_colwidths 10 20 x"));
    EXPECT_EQ(1, line("sc_uniformw 40"));
}


TEST_F(RcmdCart, AShownCartTakesBackTheColumnsChosenWhenItLastClosed)
{
    line("sc_get");
    line("sc_saveitem one");
    EXPECT_EQ(1, line("sc_show 10 20 300 200"));
    HWND w = cartWindow(fisGetCart(view));
    ASSERT_NE(nullptr, w);
    EXPECT_EQ(0, dvGetFlags(w) & kDvFieldSubset);
    // The fields are named in the reverse of their order in the form, so the check below can tell
    // a kept order from a kept choice.
    EXPECT_EQ(1, line("sc_showflds Qty Customer"));
    ASSERT_EQ(2, DvRef(w)->columnCount);
    // Closing the window is what stores the chosen columns with the view; the check on
    // fisGetLogExtra shows it.
    SendMessageA(w, WM_CLOSE, 0, 0);
    ASSERT_FALSE(IsWindow(w));
    ASSERT_NE(nullptr, fisGetLogExtra(view));
    // The new window shows Qty, then Customer, as chosen.
    EXPECT_EQ(1, line("sc_show 10 20 300 200"));
    w = cartWindow(fisGetCart(view));
    ASSERT_NE(nullptr, w);
    EXPECT_EQ(kDvFieldSubset, dvGetFlags(w) & kDvFieldSubset);
    ASSERT_EQ(2, DvRef(w)->columnCount);
    // Field 1 is Qty and field 0 is Customer, so both the choice and its order came back.
    EXPECT_EQ(1, dvGetColumn(w, 0).field);
    EXPECT_EQ(0, dvGetColumn(w, 1).field);
    // Every field shown again: nothing is kept, the next window shows all.
    dvResetColumns(w);
    SendMessageA(w, WM_CLOSE, 0, 0);
    EXPECT_EQ(nullptr, fisGetLogExtra(view));
    EXPECT_EQ(1, line("sc_show 10 20 300 200"));
    w = cartWindow(fisGetCart(view));
    ASSERT_NE(nullptr, w);
    EXPECT_EQ(0, dvGetFlags(w) & kDvFieldSubset);
    // All six fields of the form are shown again.
    EXPECT_EQ(6, DvRef(w)->columnCount);
}

TEST_F(RcmdCart, ALineFromFieldDataAsksBeforeItCommits)
{
    const std::string db = dir + "orders.xdb";
    makeDb(db, {});
    line("sc_get");
    line("sc_saveitem a");
    boxes.answer(IDNO);
    // The line runs as if it came from field data, so it is shown to the user first. The answer No
    // gives 0 and leaves both the database and the cart as they were.
    EXPECT_EQ(0, rcmdRunDataScript(view, -1, gmFromStr("sc_save orders.xdb")));
    ASSERT_EQ(1u, boxes.realBoxes());
    EXPECT_NE(std::string::npos, boxes.last().text.find("sc_save orders.xdb")) << boxes.last().text;
    EXPECT_EQ("", namesIn(db));
    EXPECT_EQ("a,", namesIn(cartFile()));
    boxes.answer(IDYES);
    // The Yes given above lets the same line through. The earlier No is not remembered against it.
    EXPECT_EQ(1, rcmdRunDataScript(view, -1, gmFromStr("sc_save orders.xdb")));
    EXPECT_EQ("a,", namesIn(db));
}

TEST_F(RcmdCart, TheClosePromptOffersTheItems)
{
    // No cart, an empty cart: nothing asked.
    EXPECT_EQ(0, scClosePrompt(view));
    line("sc_get");
    EXPECT_EQ(0, scClosePrompt(view));
    EXPECT_EQ(0u, boxes.realBoxes());
    const std::string db = dir + "order.xdb";
    makeDb(db, {});
    // The attached database is where the prompt's Yes will store the items; no name is asked for.
    ASSERT_EQ(1, rcdAttachDb(view, db.c_str()));
    line("sc_saveitem a");
    boxes.answer(IDNO);
    // No gives 0 and keeps the item: the Yes below still finds it and stores it.
    EXPECT_EQ(0, scClosePrompt(view));
    ASSERT_EQ(1u, boxes.realBoxes());
    EXPECT_EQ("There are items in the shopping cart. Save them?", boxes.last().text);
    boxes.answer(IDYES);
    EXPECT_EQ(1, scClosePrompt(view));
    EXPECT_EQ("a,", namesIn(db));
    // A cart with no prompt set is not offered.
    line("sc_saveitem b");
    {
        GmLock<CartRec> p(fisGetCart(view));
        // The cart holds an item again here, so this flag alone must keep the prompt away.
        p->noPrompt = 1;
    }
    // The boxes counted so far are dropped, so the 0 below speaks for the last call alone.
    boxes.clear();
    EXPECT_EQ(0, scClosePrompt(view));
    EXPECT_EQ(0u, boxes.realBoxes());
}
