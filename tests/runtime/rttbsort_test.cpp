// Edit > Sort Column and Undo in a real runtime page window: the order
// form's Report page, its entry-cell table Stock filled with b 1, A 2, c 3,
// the Item of the last row current; the question, the rows moved whole both
// ways, and the page's Undo putting every row back.
#include "tests/runtime/rwstest_util.h"
#include <string>
#include <vector>
#include "fillin/ibaccess.h"
#include "fillin/ibenter.h"
#include "fillin/ibinplace.h"
#include "fillin/ibvalue.h"
#include "rtdatabase/tbsort.h"
#include "runtime/rcdreset.h"
#include "runtime/rwsforms.h"
#include "shell/envfile.h"
#include "tests/support/msgrecorder.h"
#include "workspace/doc.h"
#include "workspace/rulpair.h"
#include "workspace/wspage.h"

namespace {
// The test works on a copy in the temp folder, so samples/order.qz itself is not the file that
// gets opened. GetTempPathA ends its result with a backslash, which is why the file name is
// appended directly.
std::string sortOrderCopy()
{
    std::string from = std::string("Z:") + QUILLVANE_SOURCE_DIR + "/samples/order.qz";
    for (char& c : from)
        if (c == '/') c = '\\';
    char dir[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    const std::string to = std::string(dir) + "rttbsort.qz";
    CopyFileA(from.c_str(), to.c_str(), FALSE);
    // CopyFileA carries the source's attributes over, and a read-only copy would make DeleteFileA
    // fail in TearDown.
    SetFileAttributesA(to.c_str(), FILE_ATTRIBUTE_NORMAL);
    return to;
}

// The box of Stock's cell (column, row); -1 none.
int16_t cellBox(HWND page, int column, int row)
{
    const int16_t count = ibCount(page);
    InputBoxRec* b = ibLockList(page);
    int16_t found = -1;
    // The first match ends the loop. A list that can't be locked skips it and gives -1, the same
    // answer as a cell without a box.
    for (int16_t i = 0; b && i < count && found < 0; ++i)
        if (b[i].column == column && b[i].row == row) found = i;
    if (b) ibUnlockList(page);
    return found;
}

// Stock's values row by row: "Item Qty|...".
std::string stockRows(HWND page)
{
    std::string out;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 2; ++c) {
            const int16_t n = cellBox(page, c, r);
            // "?" stays when the cell has no box, "-" when the box holds no value beyond the
            // 6-byte head, so a failed comparison shows which it was.
            std::string v = "?";
            if (InputBoxRec* b = n >= 0 ? ibLockBox(page, n) : nullptr) {
                v = "-";
                // A value block has its kind as 16 bits at offset 4 and its data from offset 6.
                // Kind 300 is NUL-terminated text, kind 91 a 16-bit integer, which needs 8 bytes
                // in all; a Qty of 2 comes out as "2".
                if (b->value && gmSize(b->value) > 6) {
                    GmLock<uint8_t> p(b->value);
                    int16_t kind = 0;
                    memcpy(&kind, p.get() + 4, 2);
                    if (kind == 300) v = reinterpret_cast<const char*>(p.get() + 6);
                    else if (kind == 91 && gmSize(b->value) >= 8) {
                        int16_t s = 0;
                        memcpy(&s, p.get() + 6, 2);
                        v = std::to_string(s);
                    } else v = "kind" + std::to_string(kind);
                }
                ibUnlockList(page);
            }
            out += (c ? " " : "") + v;
        }
        out += r < 2 ? "|" : "";
    }
    return out;
}

struct RtTbSort : testing::Test {
    HWND host = nullptr, client = nullptr, page = nullptr;
    std::string path;
    void SetUp() override
    {
        appSetRuntime(1);
        envLoadSetup(nullptr);
        envSetFlags(0);
        ensureRtClasses();
        rulRegisterClasses(GetModuleHandleA(nullptr));
        host = newHost();
        ASSERT_NE(host, nullptr);
        CLIENTCREATESTRUCT ccs = {nullptr, 0x7F00};
        client = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 620, 440,
                                 host, nullptr, GetModuleHandleA(nullptr), &ccs);
        ASSERT_NE(client, nullptr);
        path = sortOrderCopy();
        HWND doc = rwsOpenNew(host, path.c_str(), 0, true);
        pump();
        ASSERT_NE(doc, nullptr);
        page = docGetView(doc);
        ASSERT_NE(page, nullptr);
        // Page indexes start at 0, so 2 is the third page.
        wsSwitchPage(page, 2);
        pump();
    }
    void TearDown() override
    {
        // Destroying the host takes the MDI client and its child windows along, before the files
        // are deleted. The check covers a SetUp that stopped early.
        if (IsWindow(host)) DestroyWindow(host);
        DeleteFileA(path.c_str());
        // The name is cut just after its last dot, so rttbsort.qz gives rttbsort.xlg.
        DeleteFileA((path.substr(0, path.rfind('.') + 1) + "xlg").c_str());
        appSetRuntime(0);
        envSetFlags(0);
    }
    void fill()
    {
        // Each Qty is unique and tells which row an Item started in, so an Item that moved without
        // its Qty shows up in stockRows.
        const char* texts[3][2] = {{"b", "1"}, {"A", "2"}, {"c", "3"}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 2; ++c) {
                const int16_t n = cellBox(page, c, r);
                // A failed ASSERT leaves only fill, not the test that called it; the row
                // comparison after the call is what stops the test.
                ASSERT_GE(n, 0) << c << "," << r;
                ibSetValueTextAt(page, n, texts[r][c], 2);
            }
    }
};
}  // namespace

TEST_F(RtTbSort, SortColumnMovesWholeRowsAndUndoPutsThemBack)
{
    MsgRecorder boxes;
    fill();
    ASSERT_EQ("b 1|A 2|c 3", stockRows(page));
    // Column 0 of row 2 makes Item the current column, and that is the column both sorts go by.
    ASSERT_TRUE(ibActivate(page, cellBox(page, 0, 2), PagePoint{0, 0}));
    pump();
    // The cell's text edit is open, as after typing into it.
    if (!fisIsTextEditing(page)) ibStartEdit(page, cellBox(page, 0, 2), PagePoint{0, 0});
    pump();
    EXPECT_TRUE(fisIsTextEditing(page));
    // Cancel on the question: nothing moves.
    boxes.answer(IDCANCEL);
    EXPECT_FALSE(tbSortColumn(page, true));
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ("OK to sort the current column?", boxes.last().text);
    EXPECT_EQ("b 1|A 2|c 3", stockRows(page));
    // The recorder starts again from zero, so the count of 1 below belongs to the second question
    // alone.
    boxes.clear();
    EXPECT_TRUE(tbSortColumn(page, true));
    EXPECT_EQ(1u, boxes.count());
    EXPECT_EQ("A 2|b 1|c 3", stockRows(page));
    // The Sort Column submenu's check mark follows the direction.
    EXPECT_TRUE(fisIsSortAscending(page));
    rcdUndo(page, 0);
    EXPECT_EQ("b 1|A 2|c 3", stockRows(page));
    // This sort starts from the restored order, with the Item column still current. The undo after
    // it must give b, A, c again, not the ascending order of the first sort.
    EXPECT_TRUE(tbSortColumn(page, false));
    EXPECT_EQ("c 3|b 1|A 2", stockRows(page));
    EXPECT_FALSE(fisIsSortAscending(page));
    rcdUndo(page, 0);
    EXPECT_EQ("b 1|A 2|c 3", stockRows(page));
}
