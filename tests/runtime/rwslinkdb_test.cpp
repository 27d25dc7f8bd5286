// Leaving a linked field against a real record database: the record whose
// key equals the field's text (case ignored) is imported through the record
// store; a key not found clears the form's other fields the linked database
// names when asked to; a linked database that is not there is said in the
// error report.
#include "tests/rtdatabase/dbu_util.h"
#include <string>
#include "fillin/ibaccess.h"
#include "fillin/ibfind.h"
#include "fillin/ibvalue.h"
#include "fillin/valnum.h"
#include "foundation/dw.h"
#include "foundation/valtext.h"
#include "rtdatabase/rcdimage.h"
#include "rtdatabase/rcdstore.h"
#include "runtime/rwslink.h"
#include "tests/support/msgrecorder.h"
#include "workspace/wsview.h"

using namespace dbutest;

namespace {
int g_dbLoads = 0;
std::string g_dbLoadedCustomer;

int fakeDbLoad(HWND, GmHandle image)
{
    ++g_dbLoads;
    char text[64] = "";
    rcdFieldText(text, image, 0, 63);
    g_dbLoadedCustomer = text;
    return 1;
}

class RwsLinkDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_dbLoads = 0;
        g_dbLoadedCustomer.clear();
        fake = rcdStore();
        fake.loadImage = fakeDbLoad;
        before = rcdSetStore(&fake);
    }
    void TearDown() override { rcdSetStore(before); }
    // Customer of the database's own form linked to the path, holding the
    // text; Qty and Note filled.
    InputBoxRec customer(HWND view, const std::string& path, const char* text)
    {
        for (const char* n : {"Qty", "Note"}) setText(view, n, n[0] == 'Q' ? nullptr : "note");
        InputBoxRec* b = ibLockBox(view, ibFindByName(view, "Customer"));
        EXPECT_NE(b, nullptr);
        gmFree(b->linkedDbPath);
        b->linkedDbPath = gmFromStr(path.c_str());
        ibPutValue(view, b, valSetText(nullptr, text), false);
        InputBoxRec copy = *b;
        ibUnlockList(view);
        return copy;
    }
    void setText(HWND view, const char* name, const char* text)
    {
        InputBoxRec* b = ibLockBox(view, ibFindByName(view, name));
        ASSERT_NE(b, nullptr);
        ibPutValue(view, b, text ? valSetText(nullptr, text) : valNewShort(nullptr, 7), false);
        ibUnlockList(view);
    }
    bool hasValue(HWND view, const char* name)
    {
        InputBoxRec* b = ibLockBox(view, ibFindByName(view, name));
        const bool has = b && b->value;
        if (b) ibUnlockList(view);
        return has;
    }
    RcdStore fake = {};
    const RcdStore* before = nullptr;
    // The runtime's fill-in hooks stay as this program installed them.
    MsgRecorder boxes;
};

std::vector<Row> dbRows() { return {{"r1", "abc", "3", "n1"}, {"r2", "Harbour", "5", "n2"}}; }
}  // namespace

TEST_F(RwsLinkDb, AKeyFoundImportsItsRecord)
{
    OrderDb db(dbRows());
    InputBoxRec box = customer(db.view, db.path, "harbour");
    EXPECT_TRUE(rwsLinkOnLeave(db.view, &box, true));
    EXPECT_EQ(1, g_dbLoads);
    EXPECT_EQ("Harbour", g_dbLoadedCustomer);
    EXPECT_TRUE(hasValue(db.view, "Note"));
}

TEST_F(RwsLinkDb, AKeyNotFoundClearsTheOtherNamedFieldsOnlyWhenAsked)
{
    OrderDb db(dbRows());
    InputBoxRec box = customer(db.view, db.path, "Nobody");
    EXPECT_FALSE(rwsLinkOnLeave(db.view, &box, false));
    EXPECT_TRUE(hasValue(db.view, "Qty"));
    EXPECT_TRUE(hasValue(db.view, "Note"));
    box = customer(db.view, db.path, "Nobody");
    EXPECT_FALSE(rwsLinkOnLeave(db.view, &box, true));
    EXPECT_EQ(0, g_dbLoads);
    EXPECT_FALSE(hasValue(db.view, "Qty"));
    EXPECT_FALSE(hasValue(db.view, "Note"));
    EXPECT_TRUE(hasValue(db.view, "Customer"));
}

TEST_F(RwsLinkDb, AMissingDatabaseIsSaidInTheErrorReport)
{
    OrderDb db(dbRows());
    const std::string missing = db.dir.path() + "gone.xdb";
    InputBoxRec box = customer(db.view, missing, "abc");
    EXPECT_FALSE(rwsLinkOnLeave(db.view, &box, true));
    EXPECT_EQ(0, g_dbLoads);
    HWND report = wsGetOutputWnd(db.view);
    ASSERT_NE(report, nullptr);
    GmHandle text = dwGetText(report);
    ASSERT_NE(text, nullptr);
    {
        GmLock<char> t(text);
        EXPECT_NE(std::string(t.get()).find("Could not find the database to link:\r\n " + missing +
                                            "\r\n at: \r\n Entry, Name = Customer\r\n"),
                  std::string::npos)
            << t.get();
    }
    gmFree(text);
    EXPECT_TRUE(hasValue(db.view, "Note"));
}
