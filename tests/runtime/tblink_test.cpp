// A table's database link against a real record database: the head box of
// a linked table reads the link again, and a picked record's values land in
// the cells of the row through the table's column links.
#include "tests/rtdatabase/dbu_util.h"
#include <cstring>
#include <string>
#include "fillin/fisbuild.h"
#include "fillin/fishooks.h"
#include "fillin/ibaccess.h"
#include "fillin/iblink.h"
#include "fillin/ibtable.h"
#include "fillin/ibvalue.h"
#include "formlogic/tagrec.h"
#include "foundation/flfile.h"
#include "foundation/valtext.h"
#include "model/objtypes.h"
#include "rtdatabase/rcdimage.h"
#include "rtdatabase/rcdxfer.h"
#include "rtdatabase/tblink.h"
#include "runtime/rtfillhooks.h"
#include "tables/tbblock.h"
#include "tables/tbops.h"
#include "tests/support/msgrecorder.h"

using namespace dbutest;

namespace {
std::vector<Row> linkRows() { return {{"r1", "Alder", "3", "n1"}, {"r2", "Harbour", "5", "n2"}}; }

// A page with a 3 x 3 table; the table's head box and object.
struct TablePage {
    TablePage()
    {
        using namespace ibtest;
        host = newHost();
        GmHandle form = formOf({{field("Other", 3, at(720, 0)), entryTable("Lines", 3, 3, 720, 1440)}});
        view = fistest::pageWindow(host, form);
        fisBuildPage(view, -1, false);
        const int16_t count = ibCount(view);
        InputBoxRec* b = ibLockList(view);
        for (int16_t i = 0; b && i < count && head < 0; ++i)
            if (b[i].kind == kObtTable && b[i].column == kIbTableHead) head = i;
        if (head >= 0) table = b[head].object;
        if (b) ibUnlockList(view);
    }
    ~TablePage() { DestroyWindow(host); }
    InputBoxRec headBox() const
    {
        InputBoxRec* b = ibLockBox(view, head);
        InputBoxRec copy = *b;
        ibUnlockList(view);
        return copy;
    }
    std::string cell(int16_t column, int16_t row) const
    {
        const int16_t count = ibCount(view);
        InputBoxRec* b = ibLockList(view);
        const int16_t n = b ? ibFindCellInTable(b, count, head, column, row) : -1;
        char text[64] = "<none>";
        if (n >= 0 && b[n].value && valKind(b[n].value) == kValText) valCopyText(b[n].value, text, sizeof text);
        if (b) ibUnlockList(view);
        return text;
    }
    HWND host = nullptr, view = nullptr;
    int16_t head = -1;
    GmHandle table = nullptr;
};

// Links the table to the database at path: key field Customer in column 0,
// the column links Customer, Note and a field the database lacks.
void linkTable(GmHandle table, const std::string& path)
{
    GmHandle rec = tagRecNew();
    rec = tagRecSet(rec, path.data(), static_cast<int16_t>(path.size()), kTbDbPath);
    TbFieldLink key = {};
    key.length = 46;
    key.minusOne = -1;
    key.column = 0;
    strcpy(key.field, "Customer");
    rec = tagRecSet(rec, &key, sizeof key, kTbDbKeyLink);
    GmHandle links = nullptr;
    int16_t column = 0;
    for (const char* name : {"Customer", "Note", "Nowhere"}) links = fieldLinkAppend(links, name, -1, column++, nullptr);
    ASSERT_NE(links, nullptr);
    rec = tagRecSet(rec, GmLock<unsigned char>(links).get(), static_cast<int16_t>(gmSize(links)), kTbDbColumnLinks);
    gmFree(links);
    tbSetDbLink(table, rec);
    gmFree(rec);
}

class TbLink : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = fisHooks();
        rtInstallFillInHooks();
    }
    void TearDown() override { fisSetHooks(&saved); }
    FisHooks saved = {};
    MsgRecorder boxes;
};
}  // namespace

TEST_F(TbLink, ALinkedTableReadsItsLinkAgain)
{
    OrderDb db(linkRows());
    TablePage page;
    ASSERT_GE(page.head, 0);
    // Not linked yet: nothing to read.
    EXPECT_FALSE(tbReloadLink(page.view, page.table));
    EXPECT_EQ(nullptr, page.headBox().linkedDbPath);
    linkTable(page.table, db.path);
    ASSERT_TRUE(tbReloadLink(page.view, page.table));
    const InputBoxRec head = page.headBox();
    ASSERT_NE(head.linkedDbPath, nullptr);
    EXPECT_EQ(db.path, std::string(GmLock<char>(head.linkedDbPath).get()));
    EXPECT_NE(head.keyList, nullptr);
    EXPECT_EQ(flStatMode(db.path.c_str()), ibLinkStatMode(&head));
    GmHandle id = ibLinkFormId(&head);
    ASSERT_NE(id, nullptr);
    ASSERT_EQ(gmSize(db.formId), gmSize(id));
    EXPECT_EQ(0, memcmp(GmLock<unsigned char>(id).get(), GmLock<unsigned char>(db.formId).get(), gmSize(id)));
    gmFree(id);
    // Another object, or none, is no table of the page.
    EXPECT_FALSE(tbReloadLink(page.view, nullptr));
    // A database that went away leaves the head without a link.
    linkTable(page.table, db.dir.path() + "gone.xdb");
    EXPECT_FALSE(tbReloadLink(page.view, page.table));
    EXPECT_EQ(nullptr, page.headBox().linkedDbPath);
    EXPECT_EQ(nullptr, page.headBox().keyList);
}

TEST_F(TbLink, APickedRecordFillsTheCellsOfItsRow)
{
    OrderDb db(linkRows());
    TablePage page;
    ASSERT_GE(page.head, 0);
    GmHandle image = rcdEmptyImage(db.formId);
    image = rcdSetNamedText(image, db.formId, "Customer", "Harbour");
    image = rcdSetNamedText(image, db.formId, "Note", "n2");
    GmHandle xfer = rcdNewXfer(db.formId, nullptr, image, "r2");
    ASSERT_NE(xfer, nullptr);
    // A table without a link has no columns to fill.
    EXPECT_FALSE(tbApplyXfer(page.view, page.table, 1, xfer));
    linkTable(page.table, db.path);
    ASSERT_TRUE(tbReloadLink(page.view, page.table));
    EXPECT_TRUE(tbApplyXfer(page.view, page.table, 1, xfer));
    const struct {
        int16_t column, row;
        const char* text;
    } cells[] = {{0, 1, "Harbour"}, {1, 1, "n2"}, {2, 1, "<none>"}, {0, 0, "<none>"}, {1, 2, "<none>"}};
    for (const auto& c : cells) EXPECT_EQ(c.text, page.cell(c.column, c.row)) << c.column << "," << c.row;
    // A block that is not a packet, a row before the first, or no table fill nothing.
    GmHandle junk = gmFromStr("not a packet");
    EXPECT_FALSE(tbApplyXfer(page.view, page.table, 2, junk));
    EXPECT_FALSE(tbApplyXfer(page.view, page.table, -1, xfer));
    EXPECT_FALSE(tbApplyXfer(page.view, nullptr, 2, xfer));
    EXPECT_EQ("<none>", page.cell(0, 2));
    gmFree(junk);
    rcdFreeXfer(xfer);
}
