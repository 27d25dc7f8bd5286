// Linked fields and hiding at run time: a missing linked database reported
// once when the page's boxes are built, the link options of a field, and
// hiding and showing fields, controls and tables with their tab stops.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "fillin/fisbuild.h"
#include "fillin/ibhidden.h"
#include "fillin/iblink.h"
#include "fillin/ibsetup.h"
#include "formlogic/fldrec.h"
#include "model/objtree.h"
#include "tests/fillin/ibtest_util.h"

using namespace fistest;
using namespace ibtest;

namespace {
// Tests that need a page build one with show(), then read its boxes back by value with box() or as
// one short string with marks(). Link errors arrive through a replaced hook and collect as text
// lines in a single static list, which SetUp empties because it outlives each test. The hook has
// to be set before a page is built, since building is what raises the report. The link option test
// needs no page and works on a bare box record.
std::vector<std::string>& reports()
{
    static std::vector<std::string> r;
    return r;
}

void recordLinkError(HWND, InputBoxRec* box, const char* path, int code)
{
    reports().push_back(std::string(box ? box->name : "?") + " " + (path ? path : "") + " " + std::to_string(code));
}

struct IbLink : testing::Test {
    HWND host = nullptr;
    HWND view = nullptr;
    void SetUp() override
    {
        host = newHost();
        // Starts from the design hooks and replaces one entry, so the rest stay as fisDesignHooks
        // set them.
        FisHooks h = fisDesignHooks();
        h.rwsReportLinkError = recordLinkError;
        fisSetHooks(&h);
        reports().clear();
    }
    void TearDown() override
    {
        fisSetHooks(nullptr);
        if (IsWindow(host)) DestroyWindow(host);
    }
    // Sets view for the other helpers. The flags go on the form before its window is made, and the
    // page is entered only after its boxes are built.
    void show(const std::vector<GmHandle>& objects, uint32_t dataFlags = 0)
    {
        GmHandle form = formOf({objects});
        if (dataFlags) setDataFlags(form, dataFlags);
        view = pageWindow(host, form);
        fisBuildPage(view, -1, false);
        fisEnterPage(view);
    }
    InputBoxRec box(int16_t n)
    {
        // Stays zeroed when ibLockBox returns null. The handles in the copy still belong to the
        // page's box, so callers may compare them but must not free them.
        InputBoxRec copy = {};
        if (InputBoxRec* b = ibLockBox(view, n)) copy = *b;
        ibUnlockList(view);
        return copy;
    }
    // "T" tab stop, "H" hidden, "-" neither, per box.
    std::string marks()
    {
        std::string s;
        for (int16_t i = 0; i < ibCount(view); ++i) {
            const InputBoxRec b = box(i);
            s += (b.flags & kIbfHidden) ? ((b.flags & kIbfTabStop) ? "HT" : "H") : ((b.flags & kIbfTabStop) ? "T" : "-");
            s += i + 1 < ibCount(view) ? " " : "";
        }
        return s;
    }
};
}  // namespace

TEST_F(IbLink, MissingDatabaseReportedOnceWhenTheBoxesAreBuilt)
{
    GmHandle part = withProp(field("Part", 3, at(720, 720)), kFpLinkedDb, "C:\\nowhere\\parts.xdb");
    show({part, field("Note", 3, at(720, 1440))});
    // Comparing the whole list catches a missing report as well as a second one from fisEnterPage.
    EXPECT_EQ((std::vector<std::string>{"Part C:\\nowhere\\parts.xdb 1"}), reports());
    const InputBoxRec b = box(0);
    EXPECT_EQ(nullptr, b.keyList);
    EXPECT_EQ(nullptr, b.keyValues);
    EXPECT_EQ(0, b.keyCount);
    EXPECT_NE(nullptr, b.linkedDbPath);
    EXPECT_EQ(nullptr, box(1).linkedDbPath);
}

// The bits act separately: 0x1000000 is the return value, 0x2000000 turns clear from 1 to 0, 0x800
// turns must to 1, and 0x20 comes back from ibLinkPickOption. The last case lacks 0x1000000, so it
// returns 0 and still gives clear 0, must 1 and pick 0x20.
TEST_F(IbLink, LinkOptionsOfTheField)
{
    const struct {
        int32_t options;
        int32_t lookUp;
        int clear, must, pick;
    } cases[] = {
        {0, 0, 1, 0, 0},
        {0x1000000, 0x1000000, 1, 0, 0},
        {0x1000000 | 0x2000000, 0x1000000, 0, 0, 0},
        {0x1000000 | 0x800, 0x1000000, 1, 1, 0},
        {0x20 | 0x2000000 | 0x800, 0, 0, 1, 0x20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        GmHandle f = field("Part", 3, at(720, 720));
        dataIn<EntryFieldData>(f)->linkOptions = c.options;
        InputBoxRec b = {};
        b.object = f;
        // No case expects -1, so an output left unwritten fails the test.
        int clear = -1, must = -1;
        EXPECT_EQ(c.lookUp, ibLinkOptions(&b, &clear, &must));
        EXPECT_EQ(c.clear, clear);
        EXPECT_EQ(c.must, must);
        EXPECT_EQ(c.pick, ibLinkPickOption(&b));
        obFreeTree(f);
    }
    EXPECT_EQ(0, ibLinkOptions(nullptr, nullptr, nullptr));
}

TEST_F(IbLink, HideThenShowRestoresTheTabStop)
{
    GmHandle name = field("Name", 3, at(720, 720));
    GmHandle gift = control(kObtCheckbox, "Gift", at(720, 1440));
    GmHandle grid = entryTable("Grid", 2, 1, 720, 2160);
    show({name, gift, grid});
    ASSERT_EQ(Names({"Name", "Gift", "Grid(255,255)", "Grid(0,0)", "Grid(1,0)"}), shownNames(view));
    EXPECT_EQ("T T - T T", marks());
    // The rows share one page, each starting from the state the row before left. Box 2 is the
    // table's head: hiding it hides cells 3 and 4 too, and hiding cell 3 or showing cell 4
    // likewise acts on the whole table.
    const struct {
        int16_t box;
        bool hide;
        const char* after;
    } cases[] = {
        {0, true, "H T - T T"},  {0, false, "T T - T T"}, {1, true, "T H - T T"},
        {1, false, "T T - T T"}, {2, true, "T T H H H"},  {2, false, "T T - T T"},
        {3, true, "T T H H H"},  {4, false, "T T - T T"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.box) + (c.hide ? " hide" : " show"));
        EXPECT_TRUE(ibSetHidden(view, c.box, c.hide));
        EXPECT_EQ(c.after, marks());
    }
    EXPECT_TRUE(ibSetHidden(view, 0, true));
    // The hidden state reaches the field's object, not just the flags of its box.
    EXPECT_TRUE(ibObjIsHidden(name));
    EXPECT_TRUE(ibSetHidden(view, 0, false));
    EXPECT_FALSE(ibObjIsHidden(name));
    // The page has boxes 0 to 4, so 9 is refused.
    EXPECT_FALSE(ibSetHidden(view, 9, true));
}

TEST_F(IbLink, HiddenBoxesKeepTheTabStopWhenTheFormAllowsIt)
{
    show({field("Name", 3, at(720, 720)), field("Stamp", 9, at(720, 1440))}, kFdoHiddenBoxes);
    EXPECT_TRUE(ibSetHidden(view, 0, true));
    EXPECT_TRUE(ibSetHidden(view, 1, true));
    EXPECT_EQ("HT H", marks());   // a date is never a tab stop
}
