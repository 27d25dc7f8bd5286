// The drop-down of a linked box's keys against a real record database: the
// key field's values offered, and the chosen key's record imported.
#include "tests/rtdatabase/dbu_util.h"
#include <string>
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/ibfind.h"
#include "fillin/ibvalue.h"
#include "foundation/valtext.h"
#include "rtdatabase/rcdimage.h"
#include "rtdatabase/rcdstore.h"
#include "runtime/plist.h"
#include "tests/support/msgrecorder.h"

using namespace dbutest;

namespace {
int g_loads = 0;
std::string g_loadedCustomer;

int fakeLoad(HWND, GmHandle image)
{
    ++g_loads;
    char text[64] = "";
    rcdFieldText(text, image, 0, 63);
    g_loadedCustomer = text;
    return 1;
}

std::string comboText(HWND combo, int i)
{
    char text[64] = "";
    SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    return text;
}

class PlObjLink : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_loads = 0;
        g_loadedCustomer.clear();
        fake = rcdStore();
        fake.loadImage = fakeLoad;
        before = rcdSetStore(&fake);
    }
    void TearDown() override { rcdSetStore(before); }
    // Customer linked to the path and made current; its box.
    InputBoxRec linkCustomer(HWND view, const std::string& path)
    {
        const int16_t n = ibFindByName(view, "Customer");
        InputBoxRec* b = ibLockBox(view, n);
        EXPECT_NE(b, nullptr);
        gmFree(b->linkedDbPath);
        b->linkedDbPath = gmFromStr(path.c_str());
        ibPutValue(view, b, valSetText(nullptr, "r"), false);
        InputBoxRec copy = *b;
        ibUnlockList(view);
        ibSetCurrent(view, n);
        return copy;
    }
    RcdStore fake = {};
    const RcdStore* before = nullptr;
    MsgRecorder boxes;
};
}  // namespace

TEST_F(PlObjLink, TheKeysAreOfferedAndTheChosenRecordIsImported)
{
    OrderDb db({{"r1", "abc", "3", "n1"}, {"r2", "Harbour", "5", "n2"}, {"r3", "Cove", "1", "n3"}});
    InputBoxRec box = linkCustomer(db.view, db.path);
    ASSERT_TRUE(plDropDownObjLink(db.view, &box));
    HWND combo = GetDlgItem(db.view, 9633);
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(3, SendMessageA(combo, CB_GETCOUNT, 0, 0));
    // Sorted.
    EXPECT_EQ("abc", comboText(combo, 0));
    EXPECT_EQ("Cove", comboText(combo, 1));
    EXPECT_EQ("Harbour", comboText(combo, 2));
    SendMessageA(combo, CB_SETCURSEL, 2, 0);
    EXPECT_EQ(1, plOnObjLinkSelect(db.view, MAKEWPARAM(9633, CBN_SELENDOK), reinterpret_cast<LPARAM>(combo)));
    EXPECT_EQ(1, g_loads);
    EXPECT_EQ("Harbour", g_loadedCustomer);
}

TEST_F(PlObjLink, ACancelledListOrAMissingDatabaseDoesNothing)
{
    OrderDb db({{"r1", "abc", "3", "n1"}});
    InputBoxRec box = linkCustomer(db.view, db.path);
    ASSERT_TRUE(plDropDownObjLink(db.view, &box));
    HWND combo = GetDlgItem(db.view, 9633);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(0, plOnObjLinkSelect(db.view, MAKEWPARAM(9633, CBN_SELENDCANCEL), reinterpret_cast<LPARAM>(combo)));
    EXPECT_EQ(0, g_loads);
    InputBoxRec gone = linkCustomer(db.view, db.dir.path() + "gone.xdb");
    EXPECT_FALSE(plDropDownObjLink(db.view, &gone));
    EXPECT_FALSE(plDropDownObjLink(db.view, nullptr));
}
