// External cart round trip: a calling form with a report table "items" and a
// button "Done" opens the cart form, items are saved there, and the accept
// command of the cart form fills the calling form's table with the cart's
// records and presses its button.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "fillin/fisbuild.h"
#include "fillin/ibaccess.h"
#include "fillin/ibbutton.h"
#include "formlogic/btnobj.h"
#include "model/objgeom.h"
#include "model/objtypes.h"
#include "rtcommands/rcmdcartcmds.h"
#include "rtcommands/rcmdextcart.h"
#include "rtcommands/rcmdfield.h"
#include "rtcommands/rcmdhost.h"
#include "rtdatabase/rptbdata.h"
#include "tests/rtcommands/rcmdcart_util.h"
#include "tests/rtdatabase/rptbtable.h"
#include "workspace/wsview.h"

using namespace carttest;

namespace {
// Done goes to the next page (618), Back to the previous one (617).
enum : WPARAM { kCmdGoPrev = 617, kCmdGoNext = 618 };
enum : int16_t { kActionGoNext = 63, kActionGoPrev = 64 };
typedef std::vector<std::vector<std::string>> Rows;

HWND g_flowHost = nullptr;
std::vector<HWND> g_opened;
WNDPROC g_flowPageProc = nullptr;
std::vector<std::string> g_pageCommands;

HWND openCart(HWND, const char* path)
{
    HWND w = rdbtest::orderWindow(g_flowHost, path);
    g_opened.push_back(w);
    return w;
}

// The calling page as the runtime routes it: the cart commands to the
// external cart, the button's "next page" only written down.
LRESULT CALLBACK callingPage(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND) {
        const WPARAM id = LOWORD(wp);
        g_pageCommands.push_back(std::to_string(id));
        if (id >= 9440 && id <= 9443) return escPageCommand(w, wp, lp);
        if (id == kCmdGoNext || id == kCmdGoPrev) return 0;
    }
    return CallWindowProcA(g_flowPageProc, w, msg, wp, lp);
}

GmHandle button(const char* name, int16_t action, int32_t left, int32_t top)
{
    LOGFONTA font = {};
    font.lfHeight = -240;
    strcpy(font.lfFaceName, "Arial");
    const PageRect at = ibtest::at(left, top);
    GmHandle h = btnNew(name, &font, &at, 0x00C0C0C0);
    GmLock<ObjRec> r(h);
    if (ButtonData* d = r ? btnDataOf(r.get()) : nullptr) d->action = action;
    return h;
}

// A report table "items" of two columns linked to the cart form's Customer
// (the key) and Qty, and the buttons "Done" and "Back".
HWND callingWindow(HWND host, const std::string& file, const std::string& db)
{
    GmHandle table = rptbtest::linked(rptbtest::table(2, -200, 0, false), db, "Customer",
                                      {{"Customer", 0, 3}, {"Qty", 1, 4}});
    const PageRect r = {720, 1440, 2720, 1440 + 240 + 3000};
    obSetRect(table, &r);
    table = ibtest::named(table, "items");
    GmHandle form = ibtest::formOf(
        {{ibtest::field("Customer", 3, ibtest::at(720, 720)), table, button("Done", kActionGoNext, 720, 5040),
          button("Back", kActionGoPrev, 2880, 5040)}});
    HWND v = fistest::pageWindow(host, form);
    wsSetFileName(v, file.c_str());
    fisBuildPage(v, 0, false);
    return v;
}

// Every row of a report table's data as texts ("#n" for a short number).
Rows rowsOf(GmHandle data)
{
    Rows out;
    GmLock<uint8_t> p(data);
    if (!p) return out;
    for (const uint8_t* r = rptbFirstRow(p.get(), gmSize(data)); r; r = rptbNextRow(p.get(), r)) {
        std::vector<std::string> row;
        for (int16_t i = 0; i < rptbRowCount(r); ++i) {
            const uint8_t* v = rptbRowValue(r, i);
            int16_t kind;
            memcpy(&kind, v + 4, 2);
            if (kind == 300) row.push_back(reinterpret_cast<const char*>(v + 6));
            else if (kind == 0) row.push_back("");
            else if (kind == 91) {
                int16_t n;
                memcpy(&n, v + 6, 2);
                row.push_back("#" + std::to_string(n));
            } else row.push_back("?" + std::to_string(kind));
        }
        out.push_back(row);
    }
    return out;
}

struct ExtCartFlow : CartForm {
    HWND caller = nullptr;
    void SetUp() override
    {
        CartForm::SetUp();
        g_flowHost = host;
        g_opened.clear();
        g_pageCommands.clear();
        caller = callingWindow(host, dir + "calling.qz", dir + "orders.xdb");
        g_flowPageProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(caller, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(callingPage)));
        view = caller;
        RcmdHost h = {};
        h.openForm = openCart;
        rcmdSetHost(&h);
    }
    void TearDown() override
    {
        rcmdSetHost(nullptr);
        if (IsWindow(caller)) SetWindowLongPtrA(caller, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_flowPageProc));
        CartForm::TearDown();
    }
    int16_t tableBox()
    {
        int16_t p = -1, n = -1;
        return rcmdFindFieldBox(caller, "items", &p, &n) && p == 0 ? n : -1;
    }
    Rows tableRows()
    {
        Rows out;
        InputBoxRec* b = ibLockBox(caller, tableBox());
        if (b) out = rowsOf(b->value);
        ibUnlockList(caller);
        return out;
    }
    // One item saved in the cart form: Customer and Qty set, then sc_saveitem.
    void saveItem(HWND form, const char* customer, const char* qty)
    {
        ibSetValueTextAt(form, 0, customer, static_cast<int32_t>(strlen(customer)) + 1);
        ibSetValueTextAt(form, 1, qty, static_cast<int32_t>(strlen(qty)) + 1);
        EXPECT_EQ(1, line("sc_saveitem", form)) << customer;
    }
    // Hands the calling page what the cart form posted to it; the command ids.
    std::vector<WPARAM> deliverToCaller()
    {
        std::vector<WPARAM> ids;
        MSG m;
        while (PeekMessageA(&m, caller, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
            ids.push_back(LOWORD(m.wParam));
            DispatchMessageA(&m);
        }
        return ids;
    }
};
}  // namespace

TEST_F(ExtCartFlow, TheFixtureHasATableBoxAndButtons)
{
    const int16_t n = tableBox();
    ASSERT_GE(n, 0);
    {
        InputBoxRec* b = ibLockBox(caller, n);
        ASSERT_NE(nullptr, b);
        EXPECT_EQ(kObtReport, b->kind);
        ibUnlockList(caller);
    }
    EXPECT_TRUE(tableRows().empty());
    EXPECT_TRUE(ibPressNamedButton(caller, "Done"));
    EXPECT_TRUE(ibPressNamedButton(caller, "Back"));
    EXPECT_EQ((std::vector<std::string>{"618", "617"}), g_pageCommands);
}

TEST_F(ExtCartFlow, AcceptLoadsTheItemsIntoTheTableAndPressesDone)
{
    EXPECT_EQ(11, line("esc_edit -RPTB[items] -OK[Done] -CANCEL[Back] cart.qz"));
    ASSERT_EQ(1u, g_opened.size());
    HWND form = g_opened[0];
    EXPECT_FALSE(IsWindowVisible(caller));
    EXPECT_FALSE(IsWindowEnabled(caller));
    saveItem(form, "Bob", "2");
    saveItem(form, "Ann", "3");
    saveItem(form, "Carl", "15");
    EXPECT_EQ("SC_0001,SC_0002,SC_0003,", namesIn(cartFile(form)));
    EXPECT_TRUE(tableRows().empty());
    EXPECT_TRUE(g_pageCommands.empty());

    EXPECT_EQ(1, line("sc_r_OK", form));
    EXPECT_EQ((std::vector<WPARAM>{9442}), deliverToCaller());
    // The rows sorted by the key column; Done pressed once, Back never.
    const Rows want = {{"Ann", "#3"}, {"Bob", "#2"}, {"Carl", "#15"}};
    EXPECT_EQ(want, tableRows());
    EXPECT_EQ((std::vector<std::string>{"9442", "618"}), g_pageCommands);
    {
        GmLock<ExtCartRec> p(fisGetExtCart(caller));
        ASSERT_TRUE(p);
        EXPECT_EQ(nullptr, p->backupFile);
    }
    DestroyWindow(form);
}

TEST_F(ExtCartFlow, CancelOfASecondEditKeepsTheFirstItemsAndPressesBack)
{
    ASSERT_EQ(11, line("esc_edit -RPTB[items] -OK[Done] -CANCEL[Back] cart.qz"));
    saveItem(g_opened[0], "Bob", "2");
    EXPECT_EQ(1, line("sc_r_OK", g_opened[0]));
    EXPECT_EQ((std::vector<WPARAM>{9442}), deliverToCaller());
    DestroyWindow(g_opened[0]);
    EXPECT_EQ((Rows{{"Bob", "#2"}}), tableRows());
    g_pageCommands.clear();

    ASSERT_EQ(11, line("esc_edit -RPTB[items] -OK[Done] -CANCEL[Back] cart.qz"));
    ASSERT_EQ(2u, g_opened.size());
    saveItem(g_opened[1], "Ann", "3");
    EXPECT_EQ(1, line("sc_r_Cancel", g_opened[1]));
    EXPECT_EQ((std::vector<WPARAM>{9443}), deliverToCaller());
    // Back pressed, the table and the cart file as before.
    EXPECT_EQ((std::vector<std::string>{"9443", "617"}), g_pageCommands);
    EXPECT_EQ((Rows{{"Bob", "#2"}}), tableRows());
    GmLock<ExtCartRec> p(fisGetExtCart(caller));
    ASSERT_TRUE(p);
    char file[MAX_PATH];
    ASSERT_TRUE(extPathOf(p->cartFile, file));
    EXPECT_EQ("SC_0001,", namesIn(file));
    DestroyWindow(g_opened[1]);
}
