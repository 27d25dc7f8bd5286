// The record database load test: numbered test records saved through the
// page window's Save Record command, test texts of the box's length, and
// the error box without a database.
#include <gtest/gtest.h>
#include <string>
#include "rtcommands/rcmddbtest.h"
#include "rtcommands/rcmdexec.h"
#include "rtdatabase/rcdstore.h"
#include "tests/rtcommands/rcmdcart_util.h"

using namespace carttest;

namespace {
// The page window's procedure from before attach replaced it. savingPage hands on every message it
// does not handle itself, so this must be set before such a message arrives.
WNDPROC g_dbTestPageProc = nullptr;

// Save Record (9105) with a name block: the record stored under that name.
LRESULT CALLBACK savingPage(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND && LOWORD(wp) == 9105) {
        GmHandle name = reinterpret_cast<GmHandle>(lp);
        {
            // The inner block ends the lock before gmFree releases the handle. The handler owns
            // the name block it receives in lParam and frees it after use.
            GmLock<char> t(name);
            if (t) rcdSaveImage(w, t.get());
        }
        gmFree(name);
        return 0;
    }
    return CallWindowProcA(g_dbTestPageProc, w, msg, wp, lp);
}

struct DbTest : CartForm {
    // Call it once per window: a second call would read savingPage back as the previous procedure,
    // and forwarding would then call itself without end.
    void attach(int records)
    {
        const std::string db = dir + "order.xdb";
        std::vector<std::string> names;
        makeDb(db, {});
        ASSERT_EQ(1, rcdAttachDb(view, db.c_str()));
        GmHandle id = rcdFormIdOf(view);
        GmHandle lib = fisGetDatabase(view);
        for (int i = 0; i < records; ++i) {
            GmHandle img = rcdEmptyImage(id);
            img = rcdSetNamedText(img, id, "Note", "x");
            rcdDbAppend(view, lib, img, ("Old" + std::to_string(i)).c_str());
            gmFree(img);
        }
        gmFree(id);
        g_dbTestPageProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(view, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(savingPage)));
    }
};
}  // namespace

TEST_F(DbTest, ThreeRecordsFollowTheTenStored)
{
    attach(10);
    // Numbering goes on from the count of stored records: ten are there, so the first new one is
    // Test_000010.
    EXPECT_EQ(1, dbtSaveTestRecords(view, 3));
    EXPECT_EQ("Old0,Old1,Old2,Old3,Old4,Old5,Old6,Old7,Old8,Old9,Test_000010,Test_000011,Test_000012,",
              namesIn(dir + "order.xdb"));
    ASSERT_EQ(1u, boxes.realBoxes());
    // Only the start of the text is compared, because the elapsed time after it differs from run
    // to run.
    EXPECT_EQ(0u, boxes.last().text.find("3 records saved, Elapse time = ")) << boxes.last().text;
}

TEST_F(DbTest, TheCommandWordRunsIt)
{
    attach(0);
    EXPECT_EQ(1, line("dbtest_save 2"));
    // With no records stored the numbers start at 0.
    EXPECT_EQ("Test_000000,Test_000001,", namesIn(dir + "order.xdb"));
    EXPECT_EQ(1, line("dbtest_full"));
}

TEST_F(DbTest, WithoutADatabaseNothingIsSaved)
{
    EXPECT_EQ(0, dbtSaveTestRecords(view, 3));
    ASSERT_EQ(1u, boxes.realBoxes());
    EXPECT_EQ("Can not do DB test because no DB is currently selected.", boxes.last().text);
}

TEST(DbTestValues, TextsTakeTheBoxLength)
{
    const struct {
        int16_t max;
        // The length follows the box's maximum up to 64, so 200 gives 64. A maximum of -1 gives 24
        // characters and 0 gives an empty text.
        size_t length;
    } cases[] = {{5, 5}, {200, 64}, {63, 63}, {64, 64}, {-1, 24}, {0, 0}};
    for (const auto& c : cases) {
        const std::string t = dbtTestText(c.max);
        EXPECT_EQ(c.length, t.size()) << c.max;
        for (char ch : t) {
            // The cast keeps a char above 127 from turning negative where char is signed.
            const int code = static_cast<unsigned char>(ch);
            EXPECT_TRUE(code >= 32 && code <= 127) << code;
        }
    }
    // The number is padded with zeros to six digits.
    EXPECT_EQ("Test_000010", dbtTestName(10));
    EXPECT_EQ("Test_123456", dbtTestName(123456));
}

TEST_F(DbTest, ALineFromFieldDataAsksFirst)
{
    attach(0);
    // The answer is set before the script runs, because the question comes up while the line is
    // being run.
    boxes.answer(IDNO);
    rcmdRunDataScript(view, -1, gmFromStr("dbtest_save 2"));
    ASSERT_EQ(1u, boxes.realBoxes());
    EXPECT_NE(std::string::npos, boxes.last().text.find("dbtest_save 2")) << boxes.last().text;
    // After No the database is still empty, so the same line answered with Yes below starts at
    // Test_000000.
    EXPECT_EQ("", namesIn(dir + "order.xdb"));
    boxes.clear();
    boxes.answer(IDYES);
    rcmdRunDataScript(view, -1, gmFromStr("dbtest_save 2"));
    EXPECT_EQ("Test_000000,Test_000001,", namesIn(dir + "order.xdb"));
}
