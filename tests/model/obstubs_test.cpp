/*
 * Pins down what callers get from services that do nothing: null, zero or their own argument back,
 * with text buffers left as they were. The drawing call is different: for two operations it
 * answers 1, but only while the program switch is 0. That test changes shared state, so a guard
 * puts the switch back and the test closes the mapping it opened.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "model/stubs.h"
#include "foundation/app.h"
#include "foundation/map.h"
#include "tests/foundation/dibcanvas.h"

namespace {
// Restores the program switch however a test ends.
struct ProgramGuard {
    int was = appIsRuntime();
    ~ProgramGuard() { appSetRuntime(was); }
};
}  // namespace

TEST(Stubs, DataSourceLinkFindsNothing)
{
    EXPECT_EQ(odbcAllocEnv(), nullptr);
    EXPECT_EQ(odbcFreeEnv(nullptr), 0);
    int dummy = 0;
    void* connection = &dummy;
    odbcDisconnect(&connection);
    EXPECT_EQ(connection, &dummy);   // the caller clears its slot itself
    EXPECT_EQ(odbcFreeHandle(3, nullptr), 0);
    // Filled beforehand, so that a call which cleared the buffers would show.
    char source[256] = "keep", user[256] = "keep", password[256] = "keep";
    EXPECT_EQ(odbcGetConnStrings(nullptr, source, user, password), 0);
    EXPECT_STREQ(source, "keep");
    EXPECT_STREQ(password, "keep");
    EXPECT_EQ(stubGetNull(nullptr, nullptr), nullptr);
    EXPECT_EQ(odbcConnect(nullptr, "a", "b", "c"), nullptr);
    EXPECT_EQ(odbcListSources(nullptr, nullptr), 0);
    // Starts at 7 so that the 0 checked below must have been written by the call.
    int16_t count = 7;
    EXPECT_EQ(odbcGetColumnDescs(nullptr, &count), nullptr);
    EXPECT_EQ(count, 0);
}

TEST(Stubs, ReportAndFrameServicesAnswerNothing)
{
    stubDrawReportRows(nullptr, nullptr, 0);
    EXPECT_EQ(stubReportValueText(nullptr, nullptr), 0);
    EXPECT_EQ(stubRunSelect(nullptr, "select", 10), nullptr);
    EXPECT_EQ(stubDefaultDataOptions(), nullptr);
    GmHandle options = gmReAlloc(nullptr, 8);
    EXPECT_EQ(stubPassDataOptions(options, 5), options);
    gmFree(options);
    EXPECT_EQ(stubReportDefault(nullptr), 0);
    // Only the low 16 bits are compared; the upper half of the result is left open.
    EXPECT_EQ(stubFrameHook(1, nullptr, 1, 0, 0) & 0xFFFF, 0);
    stubFrameInit(0);
    stubSetFrameData(42);
    char title[16] = "default";
    EXPECT_EQ(stubWsQuery(nullptr, 2036, title), 0);
    EXPECT_STREQ(title, "default");
}

TEST(Stubs, DrawingFileShowsThePlaceholderOnlyInTheDesignProgram)
{
    ProgramGuard guard;
    DibCanvas canvas(100, 100);
    dcInitMapping(nullptr);
    dcSetZoomOnDC(canvas.dc(), 100);
    PageRect box = {150, 150, 1200, 1200};
    appSetRuntime(0);
    EXPECT_EQ(dwgCall(canvas.dc(), kDwgDrawFile, nullptr, "plan.dwg", &box), 1);
    EXPECT_GT(canvas.countSet(), 0);
    EXPECT_EQ(dwgCall(canvas.dc(), kDwgOp8, nullptr, "plan.dwg", &box), 1);
    EXPECT_EQ(dwgCall(canvas.dc(), 1, nullptr, "plan.dwg", &box), 0);
    // Wipes what the first half drew, so the final count of 0 speaks for the second half alone.
    canvas.clear();
    appSetRuntime(1);
    for (int16_t op : {1, 3, 8}) EXPECT_EQ(dwgCall(canvas.dc(), op, nullptr, "plan.dwg", &box), 0);
    EXPECT_EQ(canvas.countSet(), 0);
    dcExitMapping();
}
