// A box's database link against real record databases: reading its key
// list, FormID and the file's stat mode; the check that reads it again only
// when the file changed; the list button's "Select a Record" list importing
// the chosen record; relinking a plain link and a token link, and a
// database that is not there leaving the link alone.
#include "tests/rtdatabase/dbu_util.h"
#include <cstring>
#include <string>
#include "fillin/ibaccess.h"
#include "fillin/iblink.h"
#include "fillin/ibfind.h"
#include "fillin/ibvalue.h"
#include "formlogic/tkn.h"
#include "foundation/flfile.h"
#include "foundation/valtext.h"
#include "rtdatabase/rcdimage.h"
#include "rtdatabase/rcdstore.h"
#include "runtime/rwslink.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

using namespace dbutest;

namespace {
int g_boxLoads = 0;
std::string g_boxLoadedCustomer;

int fakeBoxLoad(HWND, GmHandle image)
{
    ++g_boxLoads;
    char text[64] = "";
    rcdFieldText(text, image, 0, 63);
    g_boxLoadedCustomer = text;
    return 1;
}

std::vector<Row> boxRows() { return {{"r1", "Alder", "3", "n1"}, {"r2", "Harbour", "5", "n2"}}; }

class RwsLinkBox : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_boxLoads = 0;
        g_boxLoadedCustomer.clear();
        fake = rcdStore();
        fake.loadImage = fakeBoxLoad;
        before = rcdSetStore(&fake);
    }
    void TearDown() override { rcdSetStore(before); }
    // Customer linked to the reference, holding the text; a copy of its box.
    InputBoxRec link(HWND view, const std::string& ref, const char* text = nullptr)
    {
        InputBoxRec* b = ibLockBox(view, ibFindByName(view, "Customer"));
        EXPECT_NE(b, nullptr);
        gmFree(b->linkedDbPath);
        b->linkedDbPath = gmFromStr(ref.c_str());
        if (text) ibPutValue(view, b, valSetText(nullptr, text), false);
        InputBoxRec copy = *b;
        ibUnlockList(view);
        return copy;
    }
    InputBoxRec own(HWND view)
    {
        InputBoxRec* b = ibLockBox(view, ibFindByName(view, "Customer"));
        InputBoxRec copy = *b;
        ibUnlockList(view);
        return copy;
    }
    static std::string text(GmHandle h)
    {
        GmLock<char> t(h);
        return t ? std::string(t.get()) : std::string();
    }
    RcdStore fake = {};
    const RcdStore* before = nullptr;
    MsgRecorder boxes;
};
}  // namespace

TEST_F(RwsLinkBox, ReadingALinkKeepsItsKeysFormIdAndStatMode)
{
    OrderDb db(boxRows());
    InputBoxRec box = link(db.view, db.path);
    EXPECT_EQ(0u, ibLinkStatMode(&box));
    ASSERT_TRUE(rwsLinkRefresh(db.view, &box));
    const InputBoxRec kept = own(db.view);
    // The page's own record and the caller's copy hold the same new data.
    EXPECT_EQ(kept.keyList, box.keyList);
    EXPECT_EQ(kept.keyValues, box.keyValues);
    EXPECT_EQ(2, kept.keyCount);
    EXPECT_EQ(flStatMode(db.path.c_str()), ibLinkStatMode(&kept));
    EXPECT_NE(0u, ibLinkStatMode(&kept));
    GmHandle id = ibLinkFormId(&kept);
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(gmSize(db.formId), gmSize(id));
    {
        GmLock<unsigned char> a(id), b(db.formId);
        EXPECT_EQ(0, memcmp(a.get(), b.get(), gmSize(id)));
    }
    gmFree(id);
}

TEST_F(RwsLinkBox, TheCheckReadsTheLinkAgainOnlyWhenTheFileChanged)
{
    OrderDb db(boxRows());
    InputBoxRec none = own(db.view);
    EXPECT_FALSE(rwsCheckObjLink(db.view, &none));   // no link
    InputBoxRec box = link(db.view, db.path);
    // Never read: it is read now.
    EXPECT_TRUE(rwsCheckObjLink(db.view, &box));
    const GmHandle list = own(db.view).keyList;
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(rwsCheckObjLink(db.view, &box));
    EXPECT_EQ(list, own(db.view).keyList);   // the same file: not read again
    // A link read from a file of another mode is read again.
    {
        InputBoxRec* b = ibLockBox(db.view, ibFindByName(db.view, "Customer"));
        GmLock<IbLinkRead> head(b->keyValues);
        head->statMode ^= 0x80;
        ibUnlockList(db.view);
    }
    box = own(db.view);
    EXPECT_TRUE(rwsCheckObjLink(db.view, &box));
    EXPECT_EQ(flStatMode(db.path.c_str()), ibLinkStatMode(&box));
    // A linked database that went away fails the check.
    box = link(db.view, db.dir.path() + "gone.xdb");
    EXPECT_FALSE(rwsCheckObjLink(db.view, &box));
    EXPECT_EQ(0, own(db.view).keyCount);
}

TEST_F(RwsLinkBox, TheListButtonImportsTheRecordChosen)
{
    OrderDb db(boxRows());
    InputBoxRec box = link(db.view, db.path, "harbour");
    ASSERT_TRUE(rwsCheckObjLink(db.view, &box));
    {
        DialogDriver d({dlgPress(IDOK)});
        EXPECT_TRUE(rwsLinkPick(db.view, &box));
        EXPECT_EQ("Select a Record", d.seen(0).before.caption);
        EXPECT_EQ((std::vector<std::string>{"Alder", "Harbour"}), d.seen(0).before.items(1000));
    }
    EXPECT_EQ(1, g_boxLoads);
    EXPECT_EQ("Harbour", g_boxLoadedCustomer);   // the field's text was preselected
    {
        DialogDriver d({dlgPress(IDCANCEL)});
        EXPECT_FALSE(rwsLinkPick(db.view, &box));
    }
    EXPECT_EQ(1, g_boxLoads);
    InputBoxRec none = link(db.view, db.dir.path() + "gone.xdb");
    EXPECT_FALSE(rwsLinkPick(db.view, &none));
}

TEST_F(RwsLinkBox, RelinkingAPlainLinkTakesTheNewPath)
{
    OrderDb db(boxRows());
    const std::string other = db.dir.path() + "other.xdb";
    ASSERT_TRUE(CopyFileA(db.path.c_str(), other.c_str(), FALSE));
    InputBoxRec box = link(db.view, db.path);
    // Not there: the link stays as it was.
    EXPECT_EQ(0, rwsRelinkBox(db.view, &box, (db.dir.path() + "gone.xdb").c_str()));
    EXPECT_EQ(db.path, text(own(db.view).linkedDbPath));
    EXPECT_EQ(1, rwsRelinkBox(db.view, &box, other.c_str()));
    EXPECT_EQ(other, text(own(db.view).linkedDbPath));
    EXPECT_EQ(2, own(db.view).keyCount);
    // Without a link nothing is relinked; another object has no link to change.
    InputBoxRec plain = own(db.view);
    plain.linkedDbPath = nullptr;
    EXPECT_EQ(0, rwsRelinkBox(db.view, &plain, other.c_str()));
    EXPECT_EQ(0, rwsChangeLinkOf(db.view, nullptr));
    // Nothing is asked for yet, so nothing changes.
    EXPECT_EQ(0, rwsChangeLinkOf(db.view, own(db.view).object));
}

TEST_F(RwsLinkBox, RelinkingATokenRewritesTheToken)
{
    OrderDb db(boxRows());
    const std::string other = db.dir.path() + "other.xdb", token = db.dir.path() + "link.tkn";
    ASSERT_TRUE(CopyFileA(db.path.c_str(), other.c_str(), FALSE));
    ASSERT_TRUE(tknWriteFile(token.c_str(), db.path.c_str()));
    InputBoxRec box = link(db.view, token);
    ASSERT_TRUE(rwsLinkRefresh(db.view, &box));
    EXPECT_EQ(1, rwsRelinkBox(db.view, &box, other.c_str()));
    EXPECT_EQ(token, text(own(db.view).linkedDbPath));   // the box keeps its token
    char named[kTknNameMax + 1] = "";
    ASSERT_TRUE(tknReadDbName(db.view, token.c_str(), named, sizeof named, false));
    EXPECT_EQ(other, std::string(named));
}
