// The page's label layout as read back from its resource: a record that
// could only have come damaged from a file is refused like a missing one.
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include "model/envdefaults.h"
#include "model/pg.h"
#include "tests/support/labelsheet.h"
#include "tests/support/msgrecorder.h"

namespace {
// The default page is created on first use and then stays for the run. Asking for it here keeps
// its blocks out of the balance that each test's LeakCheck takes afterwards.
class PageLabel : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(envGetDefPage(), nullptr); }
};
}  // namespace

TEST_F(PageLabel, DamagedLayoutsAreRefused)
{
    // Each case changes one sound record in memory; expected is what pgGetLabelSpec must answer.
    // The grid cases pin the limit from both sides: 100 columns pass, 101 do not.
    struct Case {
        const char* what;
        std::function<void(LabelLayoutRec&)> change;
        int expected;
    } cases[] = {
        {"sound", [](LabelLayoutRec&) {}, 1},
        {"no layout yet", [](LabelLayoutRec& r) { r.unit = 0; r.columns = 0; r.rows = 0; }, 1},
        {"largest grid", [](LabelLayoutRec& r) { r.columns = 100; r.rows = 100; }, 1},
        {"longest names", [](LabelLayoutRec& r) {
             // The NUL goes right behind the longest name, so a full name is still accepted. The
             // cases without a NUL fill the whole array instead.
             memset(r.maker, 'M', kLblMakerMax); r.maker[kLblMakerMax] = 0;
             memset(r.type, 'T', kLblTypeMax); r.type[kLblTypeMax] = 0; }, 1},
        {"length word 0", [](LabelLayoutRec& r) { r.length = 0; }, 0},
        {"length word 180", [](LabelLayoutRec& r) { r.length = 180; }, 0},
        {"101 columns", [](LabelLayoutRec& r) { r.columns = 101; }, 0},
        {"negative rows", [](LabelLayoutRec& r) { r.rows = -1; }, 0},
        {"huge rows", [](LabelLayoutRec& r) { r.rows = 0x7FFFFFFF; }, 0},
        {"maker without its NUL", [](LabelLayoutRec& r) { memset(r.maker, 'M', sizeof r.maker); }, 0},
        {"type without its NUL", [](LabelLayoutRec& r) { memset(r.type, 'T', sizeof r.type); }, 0},
    };
    for (const Case& c : cases) {
        LeakCheck leaks;
        LabelLayoutRec stored = testLabelSheet();
        c.change(stored);
        GmHandle page = pgNewRecord(nullptr);
        ASSERT_NE(page, nullptr);
        // The resource has the right size in every case, so a refusal can only come from the
        // contents, including the record's own length word.
        page = pgSetRes(page, kPgResLabel, &stored, kLblRecSize);
        ASSERT_EQ(pgGetResLen(page, kPgResLabel), kLblRecSize) << c.what;
        LabelLayoutRec out;
        // The pattern makes a partial write visible: a refused record must leave all of these
        // bytes standing.
        memset(&out, 0xAB, sizeof out);
        EXPECT_EQ(pgGetLabelSpec(page, &out), c.expected) << c.what;
        if (c.expected) {
            EXPECT_EQ(memcmp(&out, &stored, kLblRecSize), 0) << c.what;
        } else {
            // A refused record leaves the caller's buffer as it was.
            unsigned char untouched[kLblRecSize];
            memset(untouched, 0xAB, sizeof untouched);
            EXPECT_EQ(memcmp(&out, untouched, kLblRecSize), 0) << c.what;
        }
        pgFree(page);
    }
}

TEST_F(PageLabel, MissingLayoutOrBufferAnswersZero)
{
    LeakCheck leaks;
    LabelLayoutRec out = {};
    EXPECT_EQ(pgGetLabelSpec(nullptr, &out), 0);
    GmHandle page = pgNewRecord(nullptr);
    EXPECT_EQ(pgGetLabelSpec(page, &out), 0);
    LabelLayoutRec stored = testLabelSheet();
    page = pgSetRes(page, kPgResLabel, &stored, kLblRecSize);
    // The layout is sound by now, as the next call proves, so this 0 is due to the null buffer
    // alone.
    EXPECT_EQ(pgGetLabelSpec(page, nullptr), 0);
    EXPECT_EQ(pgGetLabelSpec(page, &out), 1);
    pgFree(page);
}
