// Snap subdivisions of the workspace's current page and the snap step in
// the current display unit.
#include <gtest/gtest.h>
#include "foundation/map.h"
#include "model/frm.h"
#include "model/pg.h"
#include "tests/model/pfiletest_util.h"
#include "tests/support/msgrecorder.h"
#include "workspace/ws.h"

namespace {
// A workspace over a form with a base page and two pages whose snap
// subdivisions are 16 (the default), then 5; the second page is current.
GmHandle workspace()
{
    GmHandle form = frmNew();
    frmSetBasePage(form, pgNewRecord(nullptr));
    frmAddPage(form, pgNewRecord(nullptr));
    GmHandle second = pgNewRecord(nullptr);
    {
        GmLock<unsigned char> p(second);
        int16_t five = 5;
        memcpy(p.get() + kObHeaderSize + offsetof(PageData, snapDivs), &five, 2);
    }
    frmAddPage(form, second);
    GmHandle ws = wsNew(form);
    wsSetCurPageIndex(ws, 1);
    return ws;
}

// Keeps the program-wide mapping as the test found it.
class Snap : public WarmTest {
protected:
    void SetUp() override
    {
        WarmTest::SetUp();
        dcSaveMapping(&saved_);
    }
    void TearDown() override { dcRestoreMapping(&saved_); }
    OwnTempFolder temp_;
private:
    MappingState saved_ = {};
};
}  // namespace

TEST_F(Snap, SubdivisionsAreThoseOfTheCurrentPage)
{
    LeakCheck leaks;
    GmHandle ws = workspace();
    EXPECT_EQ(pgGetSnapDivs(ws), 5);
    wsSetCurPageIndex(ws, 0);
    EXPECT_EQ(pgGetSnapDivs(ws), 16);
    pgSetSnapDivs(ws, 8);
    EXPECT_EQ(pgGetSnapDivs(ws), 8);
    wsSetCurPageIndex(ws, 1);
    EXPECT_EQ(pgGetSnapDivs(ws), 5);
    wsSetCurPageIndex(ws, kWsBasePage);
    pgSetSnapDivs(ws, 4);
    EXPECT_EQ(pgGetSnapDivs(ws), 4);
    int16_t divs = -1;
    {
        GmLock<unsigned char> p(frmGetBasePage(wsGetForm(ws)));
        memcpy(&divs, p.get() + kObHeaderSize + 30, 2);   // the stored field
    }
    EXPECT_EQ(divs, 4);
    wsFree(ws);
}

TEST_F(Snap, WithoutAPageThereAreNoSubdivisions)
{
    LeakCheck leaks;
    EXPECT_EQ(pgGetSnapDivs(nullptr), 0);
    pgSetSnapDivs(nullptr, 3);
    GmHandle empty = wsNew(nullptr);
    EXPECT_EQ(pgGetSnapDivs(empty), 0);
    pgSetSnapDivs(empty, 3);
    EXPECT_EQ(pgGetSnapDivs(empty), 0);
    wsFree(empty);
    // A page index past the end names no page either.
    GmHandle ws = workspace();
    wsSetCurPageIndex(ws, 7);
    EXPECT_EQ(pgGetSnapDivs(ws), 0);
    wsFree(ws);
}

TEST_F(Snap, StepIsOneUnitOverTheSubdivisionsRoundedOnce)
{
    LeakCheck leaks;
    GmHandle ws = workspace();
    wsSetCurPageIndex(ws, 0);
    struct Case {
        int16_t unit, divs;
        int32_t step;
    } cases[] = {
        {kUnitInches, 16, 90},          // 1440 / 16
        {kUnitInches, 64, 23},          // 22.5 goes away from zero
        {kUnitInches, 7, 206},          // 205.71
        {kUnitInches, 1, 1440},
        {kUnitInches, 0, 1440},         // not positive: one whole unit
        {kUnitInches, -3, 1440},
        {kUnitCentimetres, 16, 35},     // 566.93 / 16 = 35.43
        {kUnitCentimetres, 2, 283},     // 283.46, not 567 / 2 = 283.5 -> 284
        {kUnitFeet, 16, 1080},
    };
    for (const Case& c : cases) {
        unSetUnit(nullptr, c.unit);
        pgSetSnapDivs(ws, c.divs);
        int32_t dx = -1, dy = -1;
        pgGetSnapStep(ws, &dx, &dy);
        EXPECT_EQ(dx, c.step) << "unit " << c.unit << ", " << c.divs << " subdivisions";
        EXPECT_EQ(dy, c.step) << "unit " << c.unit << ", " << c.divs << " subdivisions";
    }
    wsFree(ws);
}

TEST_F(Snap, StepWithoutAPageIsOneUnit)
{
    unSetUnit(nullptr, kUnitCentimetres);
    int32_t dx = 0, dy = 0;
    pgGetSnapStep(nullptr, &dx, &dy);
    EXPECT_EQ(dx, 567);
    EXPECT_EQ(dy, 567);
    pgGetSnapStep(nullptr, nullptr, nullptr);
}
