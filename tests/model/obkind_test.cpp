// The table of operations per object type: a kind's row is what the model's
// dispatchers call for its types, and a type without a row takes the
// dispatchers' default.
#include "model/obdisp.h"
#include "model/obkind.h"
#include "model/objtypes.h"
#include "tests/model/objtest_util.h"

namespace {
int g_draws = 0;
int16_t g_drawnType = 0;

// Takes the place of a kind's draw function; the counter and the type it leaves behind show that
// the dispatcher reached the row and passed on the right record.
bool countDraw(HDC, ObjRec* r)
{
    ++g_draws;
    g_drawnType = r->type;
    return true;
}

// Three differs from the four corners of the default, so the count alone tells which path gave the
// outline. The block passes to the caller, who frees it.
bool threePoints(ObjRec*, int16_t* count, GmHandle* out)
{
    *out = gmReAlloc(nullptr, 3 * sizeof(POINT));
    *count = 3;
    return true;
}

struct KindTable : ::testing::Test {
    HDC dc = CreateCompatibleDC(nullptr);
    GmHandle obj = newObj(kObtLine, 16);
    // Read before a test changes the row. TearDown registers it again, or later tests would find a
    // test's row or none.
    const ObKindOps* saved = obKindOps(kObtLine);
    void SetUp() override
    {
        g_draws = 0;
        g_drawnType = 0;
        obResetUnknownTypeCount();
    }
    void TearDown() override
    {
        obRegisterKind(kObtLine, saved);
        gmFree(obj);
        DeleteDC(dc);
    }
};
}  // namespace

TEST_F(KindTable, RowIsFoundByTypeAndRemovedByNull)
{
    static const ObKindOps row = {};
    obRegisterKind(kObtLine, &row);
    EXPECT_EQ(obKindOps(kObtLine), &row);
    EXPECT_EQ(obKindSlot(kObtLine, &ObKindOps::draw), nullptr);
    obRegisterKind(kObtLine, nullptr);
    EXPECT_EQ(obKindOps(kObtLine), nullptr);
    EXPECT_EQ(obKindOps(-1), nullptr);
}

TEST_F(KindTable, DispatcherDrawsThroughTheRow)
{
    // Static because the table keeps the address it is given, as the first test's pointer
    // comparison shows; the row must live until TearDown replaces it.
    static ObKindOps row = {};
    row.draw = countDraw;
    obRegisterKind(kObtLine, &row);
    obDrawByTypeH(dc, obj);
    EXPECT_EQ(g_draws, 1);
    EXPECT_EQ(g_drawnType, kObtLine);
    EXPECT_EQ(obUnknownTypeCount(), 0);
}

TEST_F(KindTable, ListedTypeWithoutRowDrawsNothing)
{
    obRegisterKind(kObtLine, nullptr);
    obDrawByTypeH(dc, obj);
    EXPECT_EQ(g_draws, 0);
    EXPECT_EQ(obUnknownTypeCount(), 0);   // a known type, only not registered
}

TEST_F(KindTable, OutlineComesFromTheRowElseTheCorners)
{
    static ObKindOps row = {};
    row.outline = threePoints;
    obRegisterKind(kObtLine, &row);
    int16_t count = 0;
    GmHandle pts = obGetOutline(obj, &count);
    EXPECT_EQ(count, 3);
    gmFree(pts);

    obRegisterKind(kObtLine, nullptr);
    pts = obGetOutline(obj, &count);
    EXPECT_EQ(count, 4);   // the four corners
    gmFree(pts);
}
