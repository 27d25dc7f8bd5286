// The drop-down of a linked box's keys against a real record database: the
// key field's values offered, and the chosen key's record imported; a
// record's fields copied into a table row by its column links.
#include "tests/rtdatabase/dbu_util.h"
#include <string>
#include "fillin/fisbuild.h"
#include "fillin/fisstate.h"
#include "fillin/ibtable.h"
#include "formlogic/tagrec.h"
#include "model/objtypes.h"
#include "workspace/wsview.h"
#include <cstring>
#include "fillin/ibaccess.h"
#include "fillin/ibfind.h"
#include "fillin/ibvalue.h"
#include "foundation/valtext.h"
#include "rtdatabase/rcdimage.h"
#include "rtdatabase/rcdstore.h"
#include "runtime/plist.h"
#include "runtime/rtfillhooks.h"
#include "fillin/fishooks.h"
#include "tests/support/msgrecorder.h"

using namespace dbutest;

namespace {
// Runs drop-down and table-fill code against record databases and form windows built for the test.
// The fixture swaps in a record store whose image loader merely notes what it was given, in
// g_loads and g_loadedCustomer, so a test can tell which record was chosen without a form being
// filled. A drop-down test links a box, opens the list, then passes the list's notification on by
// hand. The table test builds a page and its box list first, then feeds a record image and a link
// list straight to the fill call and reads the cells back.
int g_loads = 0;
std::string g_loadedCustomer;

// Stands in for the store's loader: counts the call and keeps the text of field 0. It returns 1 so
// that the caller takes the import as done.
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
        // The working store is copied first, so every entry but loadImage still reaches the real
        // database. The copy is a fixture member because the installed pointer must stay valid
        // until TearDown puts the old store back.
        fake = rcdStore();
        fake.loadImage = fakeLoad;
        before = rcdSetStore(&fake);
        // The runtime's own hooks, whatever a test before left installed.
        savedHooks = fisHooks();
        rtInstallFillInHooks();
    }
    void TearDown() override
    {
        rcdSetStore(before);
        fisSetHooks(&savedHooks);
    }
    // Customer linked to the path and made current; its box.
    InputBoxRec linkCustomer(HWND view, const std::string& path)
    {
        const int16_t n = ibFindByName(view, "Customer");
        InputBoxRec* b = ibLockBox(view, n);
        EXPECT_NE(b, nullptr);
        // The box owns its path handle, so the old one is freed before the new one takes its
        // place.
        gmFree(b->linkedDbPath);
        b->linkedDbPath = gmFromStr(path.c_str());
        ibPutValue(view, b, valSetText(nullptr, "r"), false);
        // A plain copy, taken while the list is locked because b may not be used after the unlock.
        // Its handles are still those of the box in the list, so the caller must not free them.
        InputBoxRec copy = *b;
        ibUnlockList(view);
        ibSetCurrent(view, n);
        return copy;
    }
    RcdStore fake = {};
    const RcdStore* before = nullptr;
    FisHooks savedHooks = {};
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
    // The order ignores case: by byte values "Cove" and "Harbour" would both come before "abc".
    EXPECT_EQ("Cove", comboText(combo, 1));
    EXPECT_EQ("Harbour", comboText(combo, 2));
    // Place 2 in the sorted list is "Harbour", while the third record stored is "Cove". Importing
    // by list place instead of by key would therefore load the wrong record. CB_SETCURSEL sends no
    // notification, so the next call delivers CBN_SELENDOK itself.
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
    // Linking again frees the path handle that the earlier copy, box, still holds, so box is not
    // used from here on.
    InputBoxRec gone = linkCustomer(db.view, db.dir.path() + "gone.xdb");
    EXPECT_FALSE(plDropDownObjLink(db.view, &gone));
    EXPECT_FALSE(plDropDownObjLink(db.view, nullptr));
}

namespace {
// Column links (tag 8 of a table's link record) of the field names, column
// by column from 0.
GmHandle columnLinks(std::initializer_list<const char*> names)
{
    const int16_t count = static_cast<int16_t>(names.size());
    // An 8-byte head, then 46 bytes for each link: three names take 8 + 138 = 146 bytes, with
    // links at 8, 54 and 100.
    const int32_t bytes = 8 + 46 * count;
    GmHandle h = gmReAlloc(nullptr, bytes);
    GmLock<unsigned char> p(h);
    memset(p.get(), 0, static_cast<size_t>(bytes));
    const TbLinkList head = {bytes, 0, count};
    memcpy(p.get(), &head, sizeof head);
    int16_t column = 0;
    for (const char* name : names) {
        TbFieldLink link = {};
        link.column = column++;
        // The struct starts zeroed and one byte less than the field is copied, so a long name is
        // cut but still ends in a null.
        strncpy(link.field, name, sizeof link.field - 1);
        memcpy(p.get() + 8 + 46 * link.column, &link, sizeof link);
    }
    return h;
}

std::string cellText(HWND view, int16_t head, int16_t column, int16_t row)
{
    const int16_t count = ibCount(view);
    InputBoxRec* b = ibLockList(view);
    const int16_t n = b ? ibFindCellInTable(b, count, head, column, row) : -1;
    char text[64] = "<none>";
    if (n >= 0 && b[n].value && valKind(b[n].value) == kValText) valCopyText(b[n].value, text, sizeof text);
    ibUnlockList(view);
    return text;
}
}  // namespace

TEST(PlFillFromRecord, TheLinkedFieldsGoIntoTheirColumnsOfTheRow)
{
    using namespace ibtest;
    HWND host = newHost();
    GmHandle form = formOf({{field("Customer", 3, at(720, 0)), field("Note", 3, at(720, 480)),
                             entryTable("Lines", 3, 3, 720, 1440)}});
    HWND view = fistest::pageWindow(host, form);
    fisBuildPage(view, -1, false);
    // The head's index in the box list is what names the table to the cell search and to the fill.
    int16_t head = -1;
    {
        const int16_t count = ibCount(view);
        InputBoxRec* b = ibLockList(view);
        for (int16_t i = 0; b && i < count && head < 0; ++i)
            if (b[i].kind == kObtTable && b[i].column == kIbTableHead) head = i;
        ibUnlockList(view);
    }
    ASSERT_GE(head, 0);
    // A cell that the record has no value for is emptied.
    {
        const int16_t count = ibCount(view);
        InputBoxRec* b = ibLockList(view);
        const int16_t n = ibFindCellInTable(b, count, head, 1, 1);
        ASSERT_GE(n, 0);
        ibPutValue(view, &b[n], valSetText(nullptr, "old"), false);
        ibUnlockList(view);
    }
    GmHandle formId = rcdFormIdOf(view);
    ASSERT_NE(formId, nullptr);
    GmHandle image = rcdEmptyImage(formId);
    image = rcdSetNamedText(image, formId, "Customer", "Harbour");
    // "Nowhere" is no field of the form; a link to it must not make the fill fail.
    GmHandle links = columnLinks({"Customer", "Note", "Nowhere"});
    EXPECT_TRUE(plFillFromRecord(view, head, image, links, 1));
    EXPECT_EQ("Harbour", cellText(view, head, 0, 1));
    EXPECT_EQ("<none>", cellText(view, head, 1, 1));
    EXPECT_EQ("<none>", cellText(view, head, 0, 0));   // other rows keep theirs
    EXPECT_EQ("<none>", cellText(view, head, 0, 2));
    EXPECT_TRUE(wsIsModified(view));
    // A damaged link list (count beyond its bytes) fills nothing.
    {
        GmLock<TbLinkList> l(links);
        // Forty links would need 8 + 46 * 40 = 1848 bytes, but the block has 146. Row 2 is still
        // empty, so any cell filled from the damaged list would show.
        l->count = 40;
    }
    EXPECT_FALSE(plFillFromRecord(view, head, image, links, 2));
    EXPECT_EQ("<none>", cellText(view, head, 0, 2));
    EXPECT_FALSE(plFillFromRecord(view, head, nullptr, links, 2));
    gmFree(links);
    gmFree(image);
    gmFree(formId);
    DestroyWindow(host);
}
