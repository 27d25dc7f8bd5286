// The order sample as a newcomer meets it: zolt opens order.qz with a title
// and a caption beside every box; after typing, the first Ctrl+S asks only
// the record's name and keeps the record in the form's own database, which
// the open made beside the form.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "tests/programs/progshot.h"
#include "tests/programs/zoltdbfiles.h"
#include "tests/programs/zoltpage.h"
#include "tests/programs/zoltuser.h"

using namespace zoltuser;
using namespace zoltdb;
using namespace zoltpage;

TEST(ZoltOrderSample, CaptionedBoxesAndTheFirstSaveAsksOnlyTheName)
{
    Install in("ordersample");
    ASSERT_TRUE(in.copyIn(sampleFile("order.qz"), "order.qz"));
    const std::string db = in.file("order.xdb");
    DeleteFileA(db.c_str());
    Zolt z(in.exe);
    ASSERT_TRUE(z.open(in.file("order.qz"))) << z.openDialogs();
    // The form's own database is made when the form opens, without a word.
    EXPECT_TRUE(poll([&] { return GetFileAttributesA(db.c_str()) != INVALID_FILE_ATTRIBUTES; })) << z.openDialogs();
    EXPECT_EQ(z.openDialogs(), "(no dialog)");
    mouseAside(z);
    Layout l;
    ASSERT_TRUE(steadyLayout(z, &l)) << "no red frames on the page";
    ASSERT_GE(l.x(720), 6);
    ASSERT_GE(l.y(120), 6);
    // Text left of every box and the title above them (page rectangles of
    // the captions).
    struct Caption {
        const char* what;
        RECT r;
    } captions[] = {
        {"title", {720, 120, 3600, 600}},      {"Customer", {720, 780, 1920, 1140}},
        {"Qty", {720, 1500, 1920, 1860}},      {"Price", {720, 2220, 1920, 2580}},
        {"Total", {720, 2940, 1920, 3300}},    {"Notes", {720, 3660, 1920, 4020}},
        {"Date", {720, 4380, 1920, 4740}},     {"Items", {720, 5100, 1920, 5460}},
        {"Order No.", {720, 8700, 1920, 9060}},
    };
    int w = 0, h = 0;
    std::vector<uint32_t> px = z.grab(&w, &h);
    for (const Caption& c : captions) {
        if (l.y(c.r.bottom) >= h) continue;   // below the window's bottom
        EXPECT_GT(darkInside(px, w, h, l, c.r.left, c.r.top, c.r.right, c.r.bottom), 10) << c.what;
    }
    if (const char* dir = getenv("QUILLVANE_SHOTS")) {
        progtest::Shot s;
        s.w = w;
        s.h = h;
        s.px = px;
        progtest::saveBmp(s, std::string(dir) + "\\ordersample.bmp");
    }
    // Type a customer and a quantity, then keep the record.
    progtest::postClick(z.view, l.at(4000, 960));
    ASSERT_TRUE(poll([&] { return messageLine(z) == "Customer"; })) << messageLine(z) << z.openDialogs();
    mouseAside(z);
    ASSERT_TRUE(typeUntil(z, "shift+h a r b o u r tab", "Qty")) << messageLine(z) << z.openDialogs();
    ASSERT_TRUE(typeUntil(z, "3 tab", "Price")) << messageLine(z) << z.openDialogs();
    ASSERT_TRUE(z.pressCtrl('S'));
    HWND ask = z.waitDialog("Save Record As");
    ASSERT_NE(nullptr, ask) << z.openDialogs();
    SetDlgItemTextA(ask, 105, "Harbour");
    press(ask, IDOK);
    EXPECT_TRUE(poll([&] { return windowTextOf(z.doc).find("[Rec=Harbour]") != std::string::npos; }))
        << windowTextOf(z.doc) << z.openDialogs();
    EXPECT_TRUE(poll([&] { return z.openDialogs() == "(no dialog)"; })) << z.openDialogs();
    EXPECT_EQ(0u, z.close()) << z.openDialogs();
    EXPECT_EQ("Harbour", storedText(in.file("order.qz"), db, "Harbour", "Customer"));
}
