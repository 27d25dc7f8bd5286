// The sample form's fields page, read back from the file the sample tool
// wrote, painted by the design program: frames, cell dividers, rules, check
// marks and radio dots where the page places them. Positions come from two
// backgrounds: the pink of the first rectangle field (from (3600, 720)) and
// the cyan of the entry reference (to (8640, 11520)); each probe is taken
// from the nearer one. Colours are the sample's: lines navy, backgrounds
// grey, rules red, marks green.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstring>
#include <string>
#include "tests/programs/progrun.h"
#include "tests/programs/progshot.h"

using namespace progtest;

namespace {
const uint32_t kNavy = 0x000080, kGrey = 0xE0E0E0, kFieldsPink = 0xFFC0C0, kFieldsCyan = 0xC0FFFF,
               kFieldsRed = 0xFF0000, kFieldsGreen = 0x008000;

struct FieldsMapping {
    double ox = 0, oy = 0, sx = 0, sy = 0;   // pixel = origin + (page - anchor) * scale
    int32_t ax = 0, ay = 0;
    int x(int32_t page) const { return static_cast<int>(ox + (page - ax) * sx + 0.5); }
    int y(int32_t page) const { return static_cast<int>(oy + (page - ay) * sy + 0.5); }
};

// Pixels of the colour in the page rectangle, shrunk by inset pixels.
int fieldsCountIn(const Shot& sh, const FieldsMapping& m, int32_t l, int32_t t, int32_t r, int32_t b, uint32_t rgb,
                  int inset)
{
    int n = 0;
    for (int y = std::max(0, m.y(t) + inset); y < std::min(sh.h, m.y(b) - inset); ++y)
        for (int x = std::max(0, m.x(l) + inset); x < std::min(sh.w, m.x(r) - inset); ++x)
            n += sh.px[y * sh.w + x] == rgb ? 1 : 0;
    return n;
}

// Whether the colour is within r pixels of the page point.
bool nearColour(const Shot& sh, const FieldsMapping& m, int32_t px, int32_t py, uint32_t rgb, int r = 3)
{
    const int cx = m.x(px), cy = m.y(py);
    for (int y = std::max(0, cy - r); y <= std::min(sh.h - 1, cy + r); ++y)
        for (int x = std::max(0, cx - r); x <= std::min(sh.w - 1, cx + r); ++x)
            if (sh.px[y * sh.w + x] == rgb) return true;
    return false;
}
}  // namespace

TEST(ProgramFields, DesignProgramPaintsTheFieldsPage)
{
    // Started in the form's folder: linked picture names resolve there.
    Program p(kDesign, sampleDir());
    ASSERT_TRUE(p.start(sampleForm()));
    PostMessageA(p.view, WM_COMMAND, 619, 3);   // the fourth page
    PostMessageA(p.view, WM_COMMAND, 189, 0);   // the whole page in the view
    Shot sh;
    RECT pink = {}, cyan = {}, last = {1, 1, 1, 1};
    bool settled = false;
    for (int round = 0; round < 150 && !settled; ++round) {
        Sleep(200);
        sh = grabClient(p.view);
        settled = boxOf(sh, kFieldsPink, 0, &pink) && pink.right - pink.left > 20 && boxOf(sh, kFieldsCyan, 0, &cyan) &&
                  memcmp(&pink, &last, sizeof pink) == 0;
        last = pink;
    }
    ASSERT_TRUE(settled);
    FieldsMapping top;
    top.sx = (cyan.right - pink.left) / 5040.0;
    top.sy = (cyan.bottom - pink.top) / 10800.0;
    top.ox = pink.left;
    top.oy = pink.top;
    top.ax = 3600;
    top.ay = 720;
    FieldsMapping bottom = top;
    bottom.ox = cyan.right;
    bottom.oy = cyan.bottom;
    bottom.ax = 8640;
    bottom.ay = 11520;
    FieldsMapping m = top;
    // Rectangle frame round the pink field; none round kind 0.
    EXPECT_TRUE(nearColour(sh, m, 3600, 1080, kNavy));
    EXPECT_EQ(fieldsCountIn(sh, m, 720, 720, 2880, 1440, kNavy, 3), 0);
    EXPECT_GT(fieldsCountIn(sh, m, 720, 720, 2880, 1440, kGrey, 3), 20);
    // Kind 7: neither background nor frame.
    EXPECT_EQ(fieldsCountIn(sh, m, 9360, 1800, 11520, 2520, kGrey, 3), 0);
    EXPECT_EQ(fieldsCountIn(sh, m, 9360, 1800, 11520, 2520, kNavy, 3), 0);
    // Kind 8: dividers every 432, no background; kind 9: background and base line.
    EXPECT_TRUE(nearColour(sh, m, 720 + 432, 3240, kNavy));
    EXPECT_TRUE(nearColour(sh, m, 720 + 864, 3240, kNavy));
    EXPECT_EQ(fieldsCountIn(sh, m, 720, 2880, 2880, 3600, kGrey, 3), 0);
    EXPECT_GT(fieldsCountIn(sh, m, 3600, 2880, 5760, 3600, kGrey, 3), 20);
    EXPECT_TRUE(nearColour(sh, m, 4680, 3600, kNavy));
    // Kind 32: a grey arrow without an outline, the corners left white.
    EXPECT_TRUE(nearColour(sh, m, 7560, 4320, kGrey, 1));
    EXPECT_EQ(fieldsCountIn(sh, m, 6480, 3960, 8640, 4680, kNavy, 3), 0);
    EXPECT_FALSE(nearColour(sh, m, 6480 + 100, 3960 + 60, kGrey, 1));
    // Red rules across the ruled field.
    int rows = 0;
    for (int y = m.y(6120); y < m.y(7560); ++y) {
        int n = 0;
        for (int x = m.x(1080); x < m.x(4680); ++x) n += sh.px[y * sh.w + x] == kFieldsRed ? 1 : 0;
        rows += n > (m.x(4680) - m.x(1080)) / 2 ? 1 : 0;
    }
    EXPECT_GE(rows, 2);
    m = bottom;
    // Check marks: in the checked 3-D boxes, not in the unchecked ones.
    for (int i = 0; i < 3; ++i) {
        const int32_t x = 720 + i * 1800;
        EXPECT_GT(fieldsCountIn(sh, m, x, 8280, x + 360, 8640, kFieldsGreen, 0), 0) << i;
        // Inside the box only: its label starts within 360 units at larger scales.
        EXPECT_GT(fieldsCountIn(sh, m, x + 30, 8340, x + 180, 8580, kFieldsGreen, 0), 0) << i;
        EXPECT_EQ(fieldsCountIn(sh, m, x + 30, 9060, x + 180, 9300, kFieldsGreen, 0), 0) << i;
    }
    // Flat boxes (the mark 210 units from x + 10, centred on the row): a
    // cross, a check sign or a circle inside the checked ones, nothing inside
    // the outline of the unchecked ones.
    for (int i = 3; i < 6; ++i) {
        const int32_t x = 720 + i * 1800;
        EXPECT_GT(fieldsCountIn(sh, m, x + 40, 8395, x + 190, 8525, kFieldsGreen, 0), 0) << i;
        EXPECT_EQ(fieldsCountIn(sh, m, x + 60, 9130, x + 160, 9230, kFieldsGreen, 0), 0) << i;
        EXPECT_TRUE(nearColour(sh, m, x + 10, 9180, kFieldsGreen, 2)) << i;   // its outline
    }
    // Radio dots: the checked flat one has its dot, the unchecked one none.
    EXPECT_TRUE(nearColour(sh, m, 3280, 10440, kFieldsGreen, 1));
    EXPECT_FALSE(nearColour(sh, m, 3280, 10980, kFieldsGreen, 1));
    EXPECT_TRUE(nearColour(sh, m, 3280 - 210, 10980, kFieldsGreen, 2));   // its circle
    // Group box top line, counter and entry reference frames.
    EXPECT_TRUE(nearColour(sh, m, 3600, 9816, kNavy));
    EXPECT_TRUE(nearColour(sh, m, 5760, 10080, kNavy));
    EXPECT_GT(fieldsCountIn(sh, m, 5760, 9720, 8640, 10440, kGrey, 4), 20);
    EXPECT_TRUE(nearColour(sh, m, 5760, 11160, kNavy));
    EXPECT_EQ(p.close(), 0u);
}
