// The sample form's pictures page, read back from the file the sample tool
// wrote: each picture paints in the program's page view where the page
// places it, the linked ones from their files beside the form.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include "tests/programs/progrun.h"
#include "tests/programs/progshot.h"

using namespace progtest;

namespace {
// Waits until the view shows the colour.
bool waitColour(HWND view, uint32_t rgb, int tol)
{
    RECT r;
    return poll([&] { return boxOf(grabClient(view), rgb, tol, &r); });
}

struct Picture {
    const char* name;
    uint32_t rgb;
    int tol;
    int column, row;   // place on the page: 2880 page units apart across, 2160 down
                       // (pictures 2160 x 1440)
};
const Picture kPictures[] = {
    {"bitmap", 0xC82828, 0, 0, 0},     {"linked PNG", 0x28C828, 0, 1, 0},
    {"linked JPEG", 0x2828C8, 24, 2, 0}, {"stored PNG", 0xC8C828, 0, 3, 0},
    {"metafile", 0x7828A0, 0, 0, 1},   {"enhanced metafile", 0x28A0A0, 0, 1, 1},
};

void checkPictures(const ProgramKind& kind)
{
    const char* exe = kind.exe;
    // Started in the form's folder: linked picture names resolve there.
    Program p(kind, sampleDir());
    ASSERT_TRUE(p.start(sampleForm())) << exe;
    // Command 619 turns to the page of that index: the pictures are the third.
    PostMessageA(p.view, WM_COMMAND, 619, 2);
    // The whole page in the view, whatever size the frame was left at and
    // wherever the view's origin starts.
    PostMessageA(p.view, WM_COMMAND, 189, 0);
    ASSERT_TRUE(waitColour(p.view, kPictures[0].rgb, 0)) << exe;
    // Pictures are decoded as the page paints: wait until every one shows
    // whole (two grabs alike).
    Shot s;
    RECT boxes[6], last[6] = {};
    bool settled = false;
    for (int round = 0; round < 100 && !settled; ++round) {
        Sleep(200);
        s = grabClient(p.view);
        bool all = true;
        // Whole means 3 : 2; anything laid over the view for a moment (the
        // page indicator after a turn) cuts a picture.
        for (int i = 0; i < 6; ++i)
            all = boxOf(s, kPictures[i].rgb, kPictures[i].tol, &boxes[i]) &&
                  std::abs((boxes[i].right - boxes[i].left) * 2 - (boxes[i].bottom - boxes[i].top) * 3) <= 9 && all;
        settled = all && memcmp(boxes, last, sizeof boxes) == 0;
        memcpy(last, boxes, sizeof boxes);
    }
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(boxOf(s, kPictures[i].rgb, kPictures[i].tol, &boxes[i])) << exe << ": " << kPictures[i].name;
    // Every picture is 2160 x 1440 page units: 3 : 2 on the screen as well,
    // and they keep the page's order and spacing.
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(kPictures[i].name);
        long w = boxes[i].right - boxes[i].left, h = boxes[i].bottom - boxes[i].top;
        EXPECT_NEAR(w * 2.0 / 3.0, h, 3.0);
        long dx = boxes[i].left - boxes[0].left, dy = boxes[i].top - boxes[0].top;
        long unitW = boxes[0].right - boxes[0].left;   // 2160 page units
        EXPECT_NEAR(dx, kPictures[i].column * unitW * 4 / 3, 3);
        EXPECT_NEAR(dy, kPictures[i].row * unitW, 3);
    }
    // The missing link shows the placeholder's grey frame in its place,
    // two columns right of the metafile.
    long unitW = boxes[0].right - boxes[0].left;
    long mx = boxes[4].left + 2 * unitW * 4 / 3, my = boxes[4].top;
    int grey = 0;
    for (long y = my; y < my + unitW * 2 / 3 && y < s.h; ++y)
        for (long x = mx; x < mx + unitW && x < s.w; ++x) grey += s.px[y * s.w + x] == 0x808080;
    EXPECT_GT(grey, 20) << exe;
    EXPECT_EQ(p.close(), 0u);
}
}  // namespace

TEST(ProgramPictures, DesignProgramPaintsThePicturesPage) { checkPictures(kDesign); }

TEST(ProgramPictures, RuntimePaintsThePicturesPage) { checkPictures(kRuntime); }
