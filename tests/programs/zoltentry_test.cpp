// The order form ready for entry in the real runtime window: the input
// frames and the required marks drawn in red, the stored text of Notes and
// the counter's first number drawn in their boxes, Customer blank; Tab makes
// Customer current and goes on to Qty, the message line's text part naming
// each; the Summary page repeats Notes through its entry reference; with
// "Show Debug Window" the error report window exists; closing writes the
// form log.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "tests/programs/userinput.h"
#include "tests/programs/zoltpage.h"
#include "tests/programs/zoltuser.h"

using namespace zoltuser;
using namespace zoltpage;

namespace {
std::vector<uint8_t> entryBytesOf(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

int32_t entryAt32(const std::vector<uint8_t>& b, size_t at)
{
    int32_t v = 0;
    if (at + 4 <= b.size()) memcpy(&v, &b[at], 4);
    return v;
}

// Turns on "Show Debug Window" (option bit 0x8) in the set-up file a first
// run wrote: its environment record {length, 1024, 0, option word}.
bool setDebugWindow(const std::string& path)
{
    std::vector<uint8_t> b = entryBytesOf(path);
    for (size_t p = 0; p + 10 <= b.size(); ++p) {
        int16_t code;
        memcpy(&code, &b[p + 4], 2);
        const int32_t length = entryAt32(b, p);
        if (code != 1024 || length < 162 || length > 4096) continue;
        b[p + 8] |= 0x08;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()),
                                                    static_cast<std::streamsize>(b.size()));
        return true;
    }
    return false;
}
}  // namespace

TEST(ZoltEntry, OrderFormReadyForEntry)
{
    Install in("entry");
    ASSERT_TRUE(in.copyIn(sampleFile("order.qz"), "order.qz"));
    Zolt z(in.exe);
    ASSERT_TRUE(z.open(in.file("order.qz"))) << z.openDialogs();
    mouseAside(z);
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    Layout l;
    // The page painted whole: a look while it paints finds only some of
    // its frames.
    ASSERT_TRUE(steadyLayout(z, &l)) << "no red frames or marks on the page";
    px = z.grab(&w, &h);
    // The mark sits left of Customer's corner: red at the mark's middle.
    const int markX = l.x(2070), markY = l.y(810);
    int redNearMark = 0;
    for (int y = markY - 3; y <= markY + 3 && y < h; ++y)
        for (int x = markX - 3; x <= markX + 3 && x < w; ++x) redNearMark += px[y * w + x] == kRed;
    EXPECT_GT(redNearMark, 0);
    // Customer blank inside; Notes "none" and No "100" drawn.
    EXPECT_EQ(0, darkInside(px, w, h, l, 2160, 720, 7200, 1200));
    EXPECT_GT(darkInside(px, w, h, l, 2160, 3600, 7200, 4080), 10);
    EXPECT_GT(darkInside(px, w, h, l, 2160, 8640, 7200, 9120), 10);
    // The page opens with Customer current, Tab moves on to Qty; the text
    // part names the field.
    EXPECT_TRUE(poll([&] { return messageLine(z) == "Customer"; })) << messageLine(z);
    EXPECT_TRUE(typeUntil(z, "tab", "Qty")) << messageLine(z);
    // The Summary page shows Notes' text through its reference.
    ASSERT_TRUE(z.pressCtrl(VK_NEXT));
    // Leaving Qty runs its rule, which reads the still empty Qty: that is
    // said before the page turns.
    EXPECT_TRUE(z.answerBox("No data for validation", IDOK)) << z.openDialogs();
    EXPECT_TRUE(poll([&] {
        px = z.grab(&w, &h);
        return darkInside(px, w, h, l, 2160, 720, 7200, 1200) > 10;
    })) << z.openDialogs();
    EXPECT_EQ(nullptr, FindWindowA(nullptr, "ZOLT Error Report: order.qz"));
    EXPECT_EQ(0u, z.close()) << z.openDialogs();
    // The form log: header, counter 99 and step 1 of a form that saved no record.
    const std::vector<uint8_t> log = entryBytesOf(in.file("order.xlg"));
    ASSERT_GE(log.size(), 40u + 68u);
    EXPECT_EQ(0, memcmp(&log[16], "KZFORMLOG", 9));
    EXPECT_EQ(99, entryAt32(log, 40 + 28));
    EXPECT_EQ(1, entryAt32(log, 40 + 32));
}

TEST(ZoltEntry, ErrorReportWindowOnlyWithShowDebugWindow)
{
    Install in("entrydebug");
    ASSERT_TRUE(in.copyIn(sampleFile("order.qz"), "order.qz"));
    {
        Zolt first(in.exe);
        ASSERT_TRUE(first.start()) << first.openDialogs();
        EXPECT_EQ(0u, first.close());
    }
    ASSERT_TRUE(setDebugWindow(in.file("~kzsetup")));
    Zolt z(in.exe);
    ASSERT_TRUE(z.open(in.file("order.qz"))) << z.openDialogs();
    EXPECT_TRUE(poll([&] { return FindWindowA(nullptr, "ZOLT Error Report: order.qz") != nullptr; }))
        << z.openDialogs();
    EXPECT_EQ(0u, z.close()) << z.openDialogs();
}
