// Updating database records from the items of a cart and of an external
// cart's file; the progress window of walks and commits over more than 50
// items; out of memory in the cart commands leaves form and cart as they
// were.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "foundation/valtext.h"
#include "rtcommands/rcmdcartcmds.h"
#include "rtcommands/rcmdextcart.h"
#include "rtcommands/rcmdhost.h"
#include "tests/rtcommands/rcmdcart_util.h"
#include "tests/support/prgstep.h"

using namespace carttest;

namespace {
// The captions dialogs made on this thread have once set up, while the
// watch lives; each step of the work meanwhile is a long one, so the
// progress window shows from the first.
std::vector<std::string> g_made;
// Runs after the window procedure has handled the message, so a caption that a dialog sets in its
// own WM_INITDIALOG handler is already in place when it is read here.
LRESULT CALLBACK watchInit(int code, WPARAM wp, LPARAM lp)
{
    const CWPRETSTRUCT* m = reinterpret_cast<const CWPRETSTRUCT*>(lp);
    char caption[64] = "";
    // GetWindowTextA returns 0 for an empty caption, so untitled dialogs leave no entry. Captions
    // of 64 or more characters would be stored cut to 63.
    if (code == HC_ACTION && m->message == WM_INITDIALOG && GetWindowTextA(m->hwnd, caption, sizeof caption))
        g_made.push_back(caption);
    return CallNextHookEx(nullptr, code, wp, lp);
}
// Use one at a time and keep it in a block around the command under test: the captions go to the
// shared g_made, and they stop being collected when the block ends.
struct CreateWatch {
    StepClock clock;
    HHOOK hook;
    // A null module with the current thread's id limits the hook to this thread, so a dialog made
    // on another thread would not be seen.
    CreateWatch() : hook(SetWindowsHookExA(WH_CALLWNDPROCRET, watchInit, nullptr, GetCurrentThreadId()))
    {
        // Without this, a caption left by an earlier watch would satisfy saw() in the next one.
        g_made.clear();
    }
    ~CreateWatch() { UnhookWindowsHookEx(hook); }
    // A copy would unhook the same handle a second time in its destructor.
    CreateWatch(const CreateWatch&) = delete;
    CreateWatch& operator=(const CreateWatch&) = delete;
    bool saw(const std::string& caption) const
    {
        for (const std::string& s : g_made)
            if (s == caption) return true;
        return false;
    }
};

// The openForm callback carries no fixture pointer, so SetUp leaves the host window here for
// openOrder, which ignores its own window argument.
HWND g_host = nullptr;
HWND openOrder(HWND, const char* path) { return rdbtest::orderWindow(g_host, path); }

struct CartWalk : CartForm {
    void SetUp() override
    {
        CartForm::SetUp();
        g_host = host;
        RcmdHost h = {};
        h.openForm = openOrder;
        rcmdSetHost(&h);
    }
    void TearDown() override
    {
        // The callback goes first, while the host window it opens forms in still exists.
        rcmdSetHost(nullptr);
        CartForm::TearDown();
    }
    // The text of a stored record's field in the database at the path.
    std::string storedText(const std::string& path, const char* record, const char* field)
    {
        // The descriptor takes over the form id passed to it, as in makeDb, so a second id is
        // fetched below for the field lookup and freed here.
        GmHandle lib = rcdNewDbDesc(view, rcdFormIdOf(view), path.c_str(), dbCompareLayout);
        GmHandle img = lib ? olbReadObjNamed(view, lib, record) : nullptr;
        GmHandle id = rcdFormIdOf(view);
        GmHandle v = img ? rcdGetNamedValue(img, id, field) : nullptr;
        char text[64] = "<none>";
        if (v && valKind(v) == kValText) valCopyText(v, text, sizeof text);
        gmFree(v);
        gmFree(id);
        gmFree(img);
        if (lib) olbFreeLib(lib);
        return text;
    }
    // Items named i1 ... in, each with Customer "r<k>" and Note "note <k>".
    void items(HWND w, int n)
    {
        // Box 0 is Customer and box 2 is Note; for k = 2 they get "r2" and "note 2" and the item
        // is saved as "i2". The lengths count the terminating zero.
        for (int k = 1; k <= n; ++k) {
            const std::string customer = "r" + std::to_string(k), note = "note " + std::to_string(k);
            ibSetValueTextAt(w, 0, customer.c_str(), static_cast<int32_t>(customer.size()) + 1);
            ibSetValueTextAt(w, 2, note.c_str(), static_cast<int32_t>(note.size()) + 1);
            // A failed ASSERT leaves only this helper; the calling test goes on with fewer items.
            ASSERT_EQ(1, line(("sc_saveitem i" + std::to_string(k)).c_str(), w)) << k;
        }
    }
};
}  // namespace

TEST_F(CartWalk, ItemsUpdateTheRecordsTheirNameFieldNames)
{
    const std::string db = dir + "orders.xdb";
    makeDb(db, {"r1", "r2"});
    line("sc_get");
    items(view, 3);
    // Only Customer is emptied; Note still holds "note 3" from the third item. The item "blank"
    // therefore has a note to store but names no record.
    type(0, "");
    line("sc_saveitem blank");
    EXPECT_EQ(1, line("sc_upfrcd1 \"orders.xdb\" Customer Note"));
    EXPECT_EQ("note 1", storedText(db, "r1", "Note"));
    EXPECT_EQ("note 2", storedText(db, "r2", "Note"));
    // Item i3 names r3, which the database lacks. The walk updates existing records and adds none,
    // as the name list below also shows.
    EXPECT_EQ("<none>", storedText(db, "r3", "Note"));
    EXPECT_EQ("r1,r2,", namesIn(db));
    EXPECT_EQ(0u, boxes.realBoxes());
}

TEST_F(CartWalk, TheWalkChecksItsWords)
{
    line("sc_get");
    // An empty error string means that no error text may be left, even where the result is 0, as
    // for "Customer + Note".
    const struct {
        const char* text;
        int result;
        const char* error;
    } cases[] = {
        {"sc_upfrcd1 orders.xdb Customer Note", 0, "Syntax error in sc_upfrcd1 command."},
        {"sc_upfrcd1 \"orders.xdb\"", 0, "Syntax error in sc_upfrcd1 command."},
        {"sc_upfrcd1 \"orders.xdb\" Count Note", 0, "Command upfrcd1 error. Can not find link field(s): "},
        {"sc_upfrcd1 \"orders.xdb\" Qty Note", 0,
         "Command sc_upfrcd1 error. The record name field must be a simple text type: "},
        {"sc_upfrcd1 \"orders.xdb\" Customer + Note", 0, ""},
        {"sc_upfrcd1 \"orders.xdb\" Customer Nosuch", 0, "Field name error (not found) in sc_upfrcd1 command."},
        // A database that does not exist: the walk runs, nothing is updated.
        {"sc_upfrcd1 \"none.xdb\" Customer Note", 1, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.result, line(c.text)) << c.text;
        // Reading the error also clears it, so each case is judged by its own message.
        const std::string error = takeError();
        if (c.error[0]) {
            EXPECT_NE(std::string::npos, error.find(c.error)) << c.text << ": " << error;
        } else {
            EXPECT_EQ("", error) << c.text;
        }
    }
    // Without a cart nothing is walked.
    line("sc_return");
    EXPECT_EQ(1, line("sc_upfrcd1 \"orders.xdb\" Customer Note"));
}

TEST_F(CartWalk, AnExternalCartsItemsUpdateTheRecords)
{
    const std::string db = dir + "orders.xdb";
    makeDb(db, {"r1", "r2"});
    ASSERT_EQ(11, line("esc_edit cart.qz"));
    // The command returns no window handle, so the new form is found among the host's children as
    // the one other than view that has a cart.
    HWND form = nullptr;
    for (HWND w = GetWindow(host, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        if (w != view && fisGetCart(w)) form = w;
    ASSERT_NE(nullptr, form);
    items(form, 2);
    // Run from view, not from the cart's form: the items come from the external cart.
    EXPECT_EQ(1, line("esc_upfrcd1 \"orders.xdb\" Customer Note"));
    EXPECT_EQ("note 1", storedText(db, "r1", "Note"));
    EXPECT_EQ("note 2", storedText(db, "r2", "Note"));
    EXPECT_EQ(0, line("esc_upfrcd1 \"orders.xdb\" Customer"));
    EXPECT_EQ(0, line("esc_upfrcd1 \"orders.xdb\" Customer - Note"));
    DestroyWindow(form);
}

TEST_F(CartWalk, OverFiftyItemsTheProgressWindowShows)
{
    const std::string db = dir + "orders.xdb";
    // The items name records that are not there, so nothing is updated; the window depends on the
    // number of items walked, not on records changed.
    makeDb(db, {});
    line("sc_get");
    items(view, 50);
    {
        CreateWatch watch;
        EXPECT_EQ(1, line("sc_upfrcd1 \"orders.xdb\" Customer Note"));
        EXPECT_FALSE(watch.saw("Updating records..."));
    }
    // Saves i1 to i50 again under the same names and adds i51, which takes the cart past the limit
    // of fifty.
    items(view, 51);
    {
        CreateWatch watch;
        EXPECT_EQ(1, line("sc_upfrcd1 \"orders.xdb\" Customer Note"));
        EXPECT_TRUE(watch.saw("Updating records..."));
    }
    {
        CreateWatch watch;
        EXPECT_EQ(1, line("sc_save orders.xdb"));
        EXPECT_TRUE(watch.saw("Saving records..."));
    }
    EXPECT_EQ("", namesIn(cartFile()));
}

TEST_F(CartWalk, OutOfMemoryLeavesFormAndCartAsTheyWere)
{
    const std::string db = dir + "orders.xdb";
    makeDb(db, {});
    line("sc_get");
    line("sc_saveitem a");
    type(2, "the form's note");
    // Taken now so that the same file can be read after each attempt and after the commit.
    const std::string file = cartFile();
    // Each command with its n-th allocation failing, until it works.
    const char* commands[] = {"sc_saveitem b", "sc_save orders.xdb"};
    for (const char* command : commands) {
        int16_t result = 0;
        int n = 1;
        for (; n < 400; ++n) {
            // Both lists are read afresh each round, before the failure is armed, since the first
            // command's success changes what the second starts from.
            const std::string before = namesIn(file), stored = namesIn(db);
            gmFailAfter(n);
            result = line(command);
            // Turned off at once, so the checks that follow can allocate.
            gmFailAfter(0);
            takeError();
            // Success ends the loop before the comparisons, because the command has now rightly
            // changed the cart or the database.
            if (result == 1) break;
            EXPECT_EQ(0, result) << command << " " << n;
            EXPECT_EQ(before, namesIn(file)) << command << " " << n;
            EXPECT_EQ(stored, namesIn(db)) << command << " " << n;
            EXPECT_NE(nullptr, fisGetCart(view)) << command << " " << n;
            GmHandle v = ibGetValueByName(view, "Note");
            char text[64] = "";
            if (v) valCopyText(v, text, sizeof text);
            gmFree(v);
            EXPECT_STREQ("the form's note", text) << command << " " << n;
        }
        // Reaching 400 would mean that the command never succeeded, however late the failing
        // allocation came.
        EXPECT_LT(n, 400) << command;
        EXPECT_EQ(1, result) << command;
    }
    // The first command ended by adding b to the cart beside a; the second moved both into the
    // database and emptied the cart.
    EXPECT_EQ("a,b,", namesIn(db));
    EXPECT_EQ("", namesIn(file));
}
