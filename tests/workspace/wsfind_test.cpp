// Find in form pages over text objects, entry fields, buttons and tables.
#include "tests/workspace/wstest_util.h"
#include <cstring>
#include "formlogic/fldquery.h"
#include "model/pgs.h"
#include "richtext/txtext.h"
#include "tables/tbblock.h"
#include "tests/support/msgrecorder.h"
#include "workspace/ws.h"
#include "workspace/wsfind.h"

namespace {
GmHandle textObj(const char* text)
{
    PageRect r = {0, 0, 2000, 1000};
    int32_t colors[3] = {0, 0xFFFFFF, 0xFFFFFF};
    TxFormat f = {};
    return txCreateObj(&r, colors, &f, text);
}

// An entry field (or button) whose tagged list holds one tag-2 text.
GmHandle tagged(int16_t type, const char* text, uint32_t buttonFlags = 4)
{
    bool button = type == 43;
    int32_t listAt = button ? kBtnPropListAt : kFldPropListAt;
    int16_t n = static_cast<int16_t>(strlen(text) + 1);
    GmHandle h = newObj(type, listAt + 6 + n);
    GmLock<ObjRec> r(h);
    unsigned char* d = reinterpret_cast<unsigned char*>(r.get()) + kObHeaderSize;
    int16_t count = 1;
    memcpy(d + (button ? kBtnPropCountAt : kFldPropCountAt), &count, 2);
    if (button) memcpy(d + kBtnFlagsAt, &buttonFlags, 4);
    uint32_t tag = 2;
    memcpy(d + listAt, &tag, 4);
    memcpy(d + listAt + 4, &n, 2);
    memcpy(d + listAt + 6, text, n);
    return h;
}

// A table of columns x rows whose cells hold the texts (none for null).
GmHandle table(int16_t columns, int16_t rows, const std::vector<const char*>& texts)
{
    std::string pool;
    std::vector<int32_t> offsets;
    for (const char* t : texts) {
        if (!t) {
            offsets.push_back(-1);
            continue;
        }
        // The offset is taken before the text is appended, so it points at the first character.
        offsets.push_back(static_cast<int32_t>(pool.size()));
        pool += t;
        pool += '\0';
    }
    int32_t cells = columns * rows;
    int32_t data = kTbHeadSize + 4 * (columns + rows) + cells * kTbCellSize + static_cast<int32_t>(pool.size());
    GmHandle h = newObj(45, data);
    GmLock<ObjRec> r(h);
    unsigned char* d = reinterpret_cast<unsigned char*>(r.get()) + kObHeaderSize;
    TbHead head = {};
    head.columns = columns;
    head.rows = rows;
    head.cellBytes = cells * kTbCellSize;
    head.textBytes = static_cast<int32_t>(pool.size());
    head.format = 3;
    memcpy(d, &head, sizeof head);
    unsigned char* c = d + kTbHeadSize + 4 * (columns + rows);
    for (int32_t i = 0; i < cells; ++i) {
        TbCell cell = {};
        // Cells count across first: in a table of two columns index 2 is column 0, row 1.
        cell.column = static_cast<uint8_t>(i % columns);
        cell.row = static_cast<uint8_t>(i / columns);
        // Cells beyond the end of the given texts are empty too, as if null had been passed for
        // them.
        cell.textOffset = i < static_cast<int32_t>(offsets.size()) ? offsets[i] : -1;
        cell.extraOffset = -1;
        memcpy(c + i * kTbCellSize, &cell, sizeof cell);
    }
    memcpy(c + cells * kTbCellSize, pool.data(), pool.size());
    return h;
}

// The search state is shared by the whole program and survives a call, so it is reset before each
// test and freed after it. Without that, a kind filter or a last hit from one test would steer the
// next.
struct Find : testing::Test {
    GmHandle ws = nullptr;
    void SetUp() override { findResetState(); }
    void TearDown() override
    {
        findFreeState();
        wsFree(ws);
    }
    // Each inner list becomes one page, in order, and page 0 is made current. The object order
    // within a list is the order in which the search visits them.
    void make(const std::vector<std::vector<GmHandle>>& pages)
    {
        GmHandle form = frmNew();
        for (const auto& objs : pages) frmAddPage(form, pageWith(objs));
        ws = wsNew(form);
        ASSERT_TRUE(ws);
        wsSetCurPageIndex(ws, 0);
    }
    static FindState state()
    {
        FindState s;
        findGetState(&s);
        return s;
    }
};
}  // namespace

TEST(FindState, ResetValues)
{
    findResetState();
    FindState s;
    findGetState(&s);
    EXPECT_EQ(s.length, 48);
    // All bits set means that no kind of object is left out. The -1 values further down stand for
    // no page, object or cell.
    EXPECT_EQ(s.kinds, -1);
    EXPECT_EQ(s.mode, 1);
    EXPECT_EQ(s.reset, 1);
    EXPECT_EQ(s.pageIndex, -1);
    EXPECT_EQ(s.objectIndex, -1);
    EXPECT_EQ(s.tableColumn, -1);
    EXPECT_EQ(s.tableRow, -1);
    EXPECT_EQ(s.object, nullptr);
}

TEST_F(Find, CaseFoldedWordInATableCellAndATextObject)
{
    GmHandle t = table(2, 2, {"Name", nullptr, "JOHN SMITH", "x"});
    GmHandle txt = textObj("Mr SMITH wrote");
    make({{t}, {txt}});
    // The third argument switches case matching on, and the fourth is 1 for a new search and 2 for
    // the next hit. In "JOHN SMITH" the word covers 5 to 10, with the end exclusive. The text is
    // the third one given, hence column 0, row 1.
    EXPECT_TRUE(findInDoc(ws, "smith", 0, 1));
    FindState s = state();
    EXPECT_EQ(s.pageIndex, 0);
    EXPECT_EQ(s.object, t);
    EXPECT_EQ(s.tableColumn, 0);
    EXPECT_EQ(s.tableRow, 1);
    EXPECT_EQ(s.start, 5);
    EXPECT_EQ(s.end, 10);
    EXPECT_TRUE(findInDoc(ws, "smith", 0, 2));
    s = state();
    EXPECT_EQ(s.pageIndex, 1);
    EXPECT_EQ(s.object, txt);
    EXPECT_EQ(s.start, 3);
    // Case counts: no hit, the state reset.
    EXPECT_FALSE(findInDoc(ws, "smith", 1, 1));
    s = state();
    EXPECT_EQ(s.pageIndex, -1);
    EXPECT_EQ(s.object, nullptr);
    EXPECT_TRUE(findInDoc(ws, "", 0, 1));   // empty: true at once
}

TEST_F(Find, NextGoesOnInTheObjectThenLaterObjectsAndPages)
{
    GmHandle a = textObj("ab ab");
    GmHandle field = tagged(41, "lab");
    GmHandle line = newObj(2, 16);
    GmHandle b = textObj("cab");
    make({{a, field}, {line}, {b}});
    // The steps run against one shared state, so their order matters. "ab ab" gives 0 and 3, "lab"
    // gives 1, page 1 holds no text and is passed over, and "cab" gives 1. The miss after that
    // resets the state, so the next mode 2 search starts again at the first object.
    struct Step {
        int16_t mode;
        bool hit;
        int16_t page;
        GmHandle obj;
        int32_t start;
    } steps[] = {{1, true, 0, a, 0},   {2, true, 0, a, 3},   {2, true, 0, field, 1},
                 {2, true, 2, b, 1},   {2, false, -1, nullptr, 0}, {2, true, 0, a, 0}};
    for (const Step& st : steps) {
        EXPECT_EQ(findInDoc(ws, "AB", 0, st.mode), st.hit);
        FindState s = state();
        EXPECT_EQ(s.pageIndex, st.page);
        EXPECT_EQ(s.object, st.obj);
        if (st.hit) {
            EXPECT_EQ(s.start, st.start);
        }
    }
}

TEST_F(Find, KindsLimitTheObjectsSearched)
{
    GmHandle field = tagged(41, "total");
    GmHandle t = table(1, 1, {"total"});
    GmHandle btnOn = tagged(43, "total");
    GmHandle btnOff = tagged(43, "total", 0);
    GmHandle txt = textObj("the total");
    make({{field, t, btnOff, btnOn, txt}});
    // The filter is kept between searches, so it has to be set anew for each part. The text object
    // stands last on the page, so it can be found only if the four objects before it are skipped.
    findSetKinds(kFindKindText);
    EXPECT_TRUE(findInDoc(ws, "total", 0, 1));
    EXPECT_EQ(state().object, txt);
    findSetKinds(kFindKindButton);
    EXPECT_TRUE(findInDoc(ws, "total", 0, 1));
    EXPECT_EQ(state().object, btnOn);   // the button without flag bit 2 shows no text
    findSetKinds(-1);
    EXPECT_TRUE(findInDoc(ws, "total", 0, 1));
    EXPECT_EQ(state().object, field);
}

TEST_F(Find, OnlyPagesTheSearchLoadedAreUnloaded)
{
    make({{textObj("one")}, {textObj("two")}, {textObj("three")}});
    // Pages 1 and 2 go to their temporary files; page 1 is loaded again by
    // someone else before the search.
    GmHandle dir = frmGetPgd(wsGetForm(ws));
    // A page has to be stored before it is unloaded, because the later load reads it back from its
    // temporary file.
    ASSERT_TRUE(frmStorePage(ws, pgdGetPage(dir, 1), 1));
    ASSERT_TRUE(frmStorePage(ws, pgdGetPage(dir, 2), 2));
    ASSERT_EQ(frmUnloadPage(ws, 1), 1);
    ASSERT_EQ(frmUnloadPage(ws, 2), 1);
    // wsGetPage loads the page, whereas pgdGetPage only tells whether it is in memory. The checks
    // below therefore use the latter, so as not to load what they test.
    ASSERT_TRUE(wsGetPage(ws, 1));
    EXPECT_FALSE(findInDoc(ws, "four", 0, 1));
    EXPECT_TRUE(pgdGetPage(dir, 0));   // the current page
    EXPECT_TRUE(pgdGetPage(dir, 1));   // loaded before the search
    EXPECT_FALSE(pgdGetPage(dir, 2));  // loaded by the search
    EXPECT_TRUE(findInDoc(ws, "three", 0, 1));
    EXPECT_TRUE(pgdGetPage(dir, 2));   // the page of the hit stays
}

TEST_F(Find, APageThatCannotBeLoadedIsPassedOver)
{
    make({{textObj("one")}, {textObj("two")}, {textObj("three")}});
    GmHandle dir = frmGetPgd(wsGetForm(ws));
    ASSERT_TRUE(frmStorePage(ws, pgdGetPage(dir, 1), 1));
    ASSERT_EQ(frmUnloadPage(ws, 1), 1);
    {
        // Its temporary file goes away: the store reports, the search goes on.
        PageEntry* e = frmLockPgd(wsGetForm(ws));
        ASSERT_TRUE(e);
        // The name field may fill its whole width without a NUL, so the buffer is one byte longer
        // and zeroed.
        char name[sizeof e[1].tempName + 1] = {};
        memcpy(name, e[1].tempName, sizeof e[1].tempName);
        // The directory is unlocked before the next ASSERT, which could otherwise leave the test
        // with the lock held.
        frmUnlockPgd(wsGetForm(ws));
        char path[MAX_PATH];
        ASSERT_TRUE(tmpPath(path, name));
        ASSERT_TRUE(DeleteFileA(path));
    }
    MsgRecorder rec;
    EXPECT_TRUE(findInDoc(ws, "three", 0, 1));
    EXPECT_EQ(state().pageIndex, 2);
    // The number of reports is left open, since one failed load may be announced more than once.
    EXPECT_GE(rec.count(), 1u);
}

TEST(FindObjects, ValueBlocksTablesAndDamagedRecords)
{
    // Counts from the start of the test to the last line, so the blocks made here and any left
    // behind by the searches must be gone by then.
    LeakCheck leaks;
    // A text value block.
    GmHandle v = gmReAlloc(nullptr, 6 + 6);
    {
        GmLock<unsigned char> p(v);
        // The length covers the whole block: 6 bytes of header plus "hello" and its NUL make 12.
        int32_t len = 12;
        int16_t type = 300;
        memcpy(p.get(), &len, 4);
        memcpy(p.get() + 4, &type, 2);
        memcpy(p.get() + 6, "hello", 6);
    }
    int32_t s = -1, e = -1;
    EXPECT_EQ(findInObject(v, -1, -1, 0, "LL", 0, &s, &e), 1);
    // Hits are counted from the start of the text and not of the block, so "ll" is at 2. Starting
    // from 4 leaves just "o", and nothing is found.
    EXPECT_EQ(s, 6 - 6 + 2);
    EXPECT_EQ(findInObject(v, -1, -1, 4, "LL", 0, &s, &e), 0);
    gmFree(v);
    // Tables from a start cell and offset.
    GmHandle t = table(2, 2, {"aXa", "b", nullptr, "aXb"});
    int16_t col = 0, row = 0;
    // The start offset applies to the first cell only. The X in "aXa" lies at 1, before offset 2,
    // and is passed over; the one in cell (1, 1) is also at 1 but counts.
    EXPECT_EQ(findInTable(t, &col, &row, 2, "x", 0, &s, &e), 1);
    EXPECT_EQ(col, 1);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(s, 1);
    // A pool offset past the pool and a cell count beyond the block: none.
    {
        GmLock<ObjRec> r(t);
        // The 16 bytes are the 4 * (2 + 2) between head and cells, and the write goes into the
        // fourth cell. The pool is 10 bytes long, so an offset of 1000 lies far outside and the
        // cell must count as empty.
        unsigned char* d = reinterpret_cast<unsigned char*>(r.get()) + kObHeaderSize;
        int32_t bad = 1000;
        memcpy(d + kTbHeadSize + 16 + 3 * kTbCellSize + 82, &bad, 4);
    }
    col = row = -1;
    EXPECT_EQ(findInTable(t, &col, &row, 0, "axb", 0, &s, &e), 0);
    {
        GmLock<ObjRec> r(t);
        unsigned char* d = reinterpret_cast<unsigned char*>(r.get()) + kObHeaderSize;
        int16_t many = 300;
        memcpy(d + 8, &many, 2);
    }
    // The text "b" is still in the second cell, but once the head does not fit the block the whole
    // table is refused.
    EXPECT_EQ(findInTable(t, &col, &row, 0, "b", 0, &s, &e), 0);
    obFreeRecord(t);
    // An entry field whose tag entry runs past the record: no text.
    GmHandle f = tagged(41, "abc");
    {
        GmLock<ObjRec> r(f);
        unsigned char* d = reinterpret_cast<unsigned char*>(r.get()) + kObHeaderSize;
        // The entry claims 500 bytes while the record holds 4 for it, so the length must be
        // checked before the text is used.
        int16_t n = 500;
        memcpy(d + kFldPropListAt + 4, &n, 2);
    }
    EXPECT_EQ(fldGetTag2Text(f), nullptr);
    EXPECT_EQ(findInObject(f, -1, -1, 0, "abc", 0, &s, &e), 0);
    // The early return on a damaged record has to release its lock as well.
    EXPECT_EQ(gmLockCount(f), 0);
    obFreeRecord(f);
    EXPECT_EQ(leaks.delta(), 0);
}
