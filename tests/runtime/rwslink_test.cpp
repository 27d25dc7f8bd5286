// Linked fields: the named fields cleared when a key is not found (the name
// to skip and names that are no field left alone), and link errors as
// entries of the page window's error report.
#include "tests/runtime/rwstest_util.h"
#include <string>
#include "fillin/fisbuild.h"
#include "fillin/ibaccess.h"
#include "fillin/ibfind.h"
#include "fillin/ibvalue.h"
#include "foundation/dw.h"
#include "foundation/valtext.h"
#include "model/frm.h"
#include "model/objtypes.h"
#include "model/pg.h"
#include "runtime/rwslink.h"
#include "tests/formlogic/fldmake.h"

namespace {
struct RwsLink : testing::Test {
    HWND host = nullptr;
    HWND view = nullptr;
    void SetUp() override
    {
        appSetRuntime(1);
        host = newHost();
        ASSERT_NE(host, nullptr);
        GmHandle form = frmNew();
        GmHandle page = pgNewRecord(nullptr);
        const char* names[] = {"Code", "Name", "City", "Phone"};
        for (int i = 0; i < 4; ++i)
            pgAppendObj(page, makeField(kObtEntry, 1, 0, -240, PageRect{720, 720 + i * 720, 4320, 1200 + i * 720},
                                        names[i]));
        frmAddPage(form, page);
        view = newRtView(host, form);
        ASSERT_NE(view, nullptr);
        fisCreate(view);
        fisBuildPage(view, 0, false);
        fisEnterPage(view);
        ASSERT_EQ(4, ibCount(view));
        for (const char* n : names) setText(n, "x");
    }
    void TearDown() override
    {
        if (IsWindow(host)) DestroyWindow(host);
        appSetRuntime(0);
    }
    void setText(const char* name, const char* text)
    {
        InputBoxRec* b = ibLockBox(view, ibFindByName(view, name));
        ASSERT_NE(b, nullptr);
        ibPutValue(view, b, valSetText(nullptr, text), false);
        ibUnlockList(view);
    }
    bool hasValue(const char* name)
    {
        InputBoxRec* b = ibLockBox(view, ibFindByName(view, name));
        const bool has = b && b->value;
        if (b) ibUnlockList(view);
        return has;
    }
};
}  // namespace

TEST_F(RwsLink, NamedFieldsAreClearedButTheSkippedOne)
{
    EXPECT_EQ(1, rwsClearNamedFields(view, "CODE\nname\n\nNoSuchField\ncity", '\n', "code", true));
    EXPECT_TRUE(hasValue("Code"));
    EXPECT_FALSE(hasValue("Name"));
    EXPECT_FALSE(hasValue("City"));
    EXPECT_TRUE(hasValue("Phone"));
    // Nothing left to clear in those.
    EXPECT_EQ(0, rwsClearNamedFields(view, "Name\nCity", '\n', "", false));
    EXPECT_EQ(0, rwsClearNamedFields(view, nullptr, '\n', nullptr, false));
    // Another separator; a name longer than 32 characters is cut at 32.
    EXPECT_EQ(1, rwsClearNamedFields(view, "Phone;PhonePhonePhonePhonePhonePhoneXYZ", ';', nullptr, false));
    EXPECT_FALSE(hasValue("Phone"));
}

TEST_F(RwsLink, LinkErrorsNameTheDatabaseTheTypeAndTheField)
{
    InputBoxRec box = {};
    box.kind = kObtEntry;
    strcpy(box.name, "Customer");
    EXPECT_EQ("Could not find the database to link:\r\n C:\\db\\cust.xdb\r\n at: \r\n Entry, Name = Customer\r\n",
              rwsLinkErrorText(view, &box, "C:\\db\\cust.xdb", 1));
    EXPECT_EQ("Database link error:\r\n C:\\db\\cust.xdb\r\n at: \r\n Entry, Name = Customer\r\n",
              rwsLinkErrorText(view, &box, "C:\\db\\cust.xdb", 0));
    // The entry lands in the window's error report.
    box.index = 0;
    rwsLinkReport(view, &box, "C:\\db\\cust.xdb", 1);
    HWND report = wsGetOutputWnd(view);
    ASSERT_NE(report, nullptr);
    GmHandle text = dwGetText(report);
    ASSERT_NE(text, nullptr);
    {
        GmLock<char> t(text);
        EXPECT_NE(std::string(t.get()).find("Could not find the database to link:\r\n C:\\db\\cust.xdb"), std::string::npos)
            << t.get();
    }
    gmFree(text);
}
