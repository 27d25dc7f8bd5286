// Button faces on a 32-bpp DIB section mapped ten page units to the pixel:
// every border style, the shadow, the label alone, and picture faces.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <string>
#include <vector>
#include "formlogic/btnobj.h"
#include "model/obj.h"
#include "model/obdraw.h"
#include "model/objtree.h"
#include "model/shadow.h"
#include "tests/formlogic/btnmake.h"
#include "tests/formlogic/fldpix.h"
#include "tests/foundation/fltestdir.h"

namespace {
// Pixels 10 ... 210 across, 10 ... 110 down.
const PageRect kPixRect = {100, 100, 2100, 1100};
const uint32_t kWhitePixel = 0xFFFFFF, kFace = 0xC0C0C0;

GmHandle styled(int16_t style, const char* label = nullptr)
{
    GmHandle h = makeButton("B", kPixRect, 0, nullptr, label);
    btnData(h)->border = style;
    return h;
}

// A 4 x 4 24-bit bitmap file of one colour.
void writeBmp(const std::string& path, uint8_t r, uint8_t g, uint8_t b)
{
    std::vector<uint8_t> bytes(54 + 4 * 4 * 3, 0);
    auto p32 = [&](size_t at, uint32_t v) { memcpy(&bytes[at], &v, 4); };
    auto p16 = [&](size_t at, uint16_t v) { memcpy(&bytes[at], &v, 2); };
    bytes[0] = 'B';
    bytes[1] = 'M';
    p32(2, static_cast<uint32_t>(bytes.size()));
    p32(10, 54);
    p32(14, 40);
    p32(18, 4);
    p32(22, 4);
    p16(26, 1);
    p16(28, 24);
    p32(34, 4 * 4 * 3);
    for (size_t i = 54; i + 2 < bytes.size(); i += 3) {
        bytes[i] = b;
        bytes[i + 1] = g;
        bytes[i + 2] = r;
    }
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}
}  // namespace

TEST(ButtonPixels, FacesByBorderStyle)
{
    struct Case {
        int16_t style;
        uint32_t face;       // at (40, 30), inside the bevel
        uint32_t corner;     // at (11, 11), on the bevel of a rectangle
        bool cornerInked;
    } cases[] = {
        {0, kFace, 0, true}, {1, kFace, 0, true}, {6, kFace, 0, true}, {3, kFace, kWhitePixel, false},
        {4, kWhitePixel, kWhitePixel, false}, {2, kWhitePixel, kWhitePixel, false},
        {5, kWhitePixel, kWhitePixel, false}, {7, kWhitePixel, kWhitePixel, false},
    };
    for (const Case& c : cases) {
        PageCanvas canvas(240, 140);
        ASSERT_TRUE(canvas.mapped());
        GmHandle h = styled(c.style);
        btnDrawHandle(canvas.dc(), h);
        if (c.style == 4) {
            EXPECT_EQ(canvas.at(110, 60), kFace) << c.style;   // the centre of the ellipse
        } else {
            EXPECT_EQ(canvas.at(40, 30), c.face) << c.style;
        }
        if (c.cornerInked) EXPECT_NE(canvas.at(11, 11), kWhitePixel) << c.style;
        else EXPECT_EQ(canvas.at(11, 11), c.corner) << c.style;
        EXPECT_EQ(canvas.at(5, 5), kWhitePixel) << c.style;
        EXPECT_EQ(canvas.at(230, 130), kWhitePixel) << c.style;
        gmFree(h);
    }
}

TEST(ButtonPixels, RaisedAndRecessedBevelsDiffer)
{
    PageCanvas raised(240, 140), recessed(240, 140);
    GmHandle a = styled(1), b = styled(6);
    btnDrawHandle(raised.dc(), a);
    btnDrawHandle(recessed.dc(), b);
    // The top band is light on a raised face and dark on a recessed one.
    EXPECT_NE(raised.at(60, 11), recessed.at(60, 11));
    EXPECT_NE(raised.at(60, 108), recessed.at(60, 108));
    gmFree(a);
    gmFree(b);
}

TEST(ButtonPixels, ShadowOnlyWithAFace)
{
    ShadowSpec grey = {};
    shdSetDefault(&grey);
    const ShadowSpec before = shdSetCurrent(&grey);
    for (int16_t style : {1, 7}) {
        PageCanvas canvas(240, 140);
        GmHandle h = styled(style);
        {
            GmLock<ObjRec> r(h);
            r->flags |= kObfShadow;
        }
        btnDrawHandle(canvas.dc(), h);
        // Five points right and down: the shadow shows past the right edge.
        if (style == 1) {
            EXPECT_NE(canvas.at(213, 60), kWhitePixel);
        } else {
            EXPECT_EQ(canvas.at(213, 60), kWhitePixel);
        }
        gmFree(h);
    }
    ShadowSpec back = before;
    shdSetCurrent(&back);
}

TEST(ButtonPixels, LabelWithoutFace)
{
    PageCanvas canvas(240, 140);
    GmHandle h = styled(7, "WWWW");
    btnDrawHandle(canvas.dc(), h);
    RECT ink;
    ASSERT_TRUE(canvas.inkBox(&ink));
    // Centred both ways in the object's rectangle.
    EXPECT_GT(ink.left, 60);
    EXPECT_LT(ink.right, 160);
    EXPECT_GT(ink.top, 35);
    EXPECT_LT(ink.bottom, 85);
    EXPECT_EQ(canvas.at(40, 30), kWhitePixel);
    gmFree(h);
}

TEST(ButtonPixels, PictureFaceAndMissingPicture)
{
    FlTestDir dir;
    const std::string bmp = dir.dir() + "face.bmp";
    writeBmp(bmp, 0xFF, 0, 0);
    PageCanvas canvas(240, 140);
    GmHandle h = styled(1, "Go");
    h = btnSetProp(h, kBtnPictureTag, bmp.c_str(), static_cast<int32_t>(bmp.size() + 1));
    btnDrawHandle(canvas.dc(), h);
    EXPECT_EQ(canvas.at(40, 30), 0xFF0000u);
    EXPECT_EQ(canvas.at(15, 100), 0xFF0000u);
    gmFree(h);

    PageCanvas missing(240, 140);
    const std::string gone = dir.dir() + "gone.bmp";
    GmHandle m = styled(1);
    m = btnSetProp(m, kBtnPictureTag, gone.c_str(), static_cast<int32_t>(gone.size() + 1));
    btnDrawHandle(missing.dc(), m);
    // The placeholder: a white face in a dotted grey frame, no bevel.
    EXPECT_EQ(missing.at(40, 30), kWhitePixel);
    EXPECT_NE(missing.at(40, 30), kFace);
    gmFree(m);
}

// A page of buttons drawn through the page's object list: every border
// style, a picture face and a default button, each where its rectangle says.
TEST(ButtonPixels, PageOfButtons)
{
    FlTestDir dir;
    const std::string bmp = dir.dir() + "green.bmp";
    writeBmp(bmp, 0, 0xFF, 0);
    const int16_t styles[] = {1, 3, 4, 6, 7, 1, 1};
    std::vector<GmHandle> buttons;
    GmHandle first = nullptr, last = nullptr;
    for (int i = 0; i < 7; ++i) {
        // Row i: pixels 10 + 40 i ... 40 + 40 i down, 10 ... 210 across.
        const PageRect rect = {100, 100 + 400 * i, 2100, 400 + 400 * i};
        GmHandle h = makeButton(("B" + std::to_string(i)).c_str(), rect, 22, "nextpage", "Go");
        btnData(h)->border = styles[i];
        if (i == 5) h = btnSetProp(h, kBtnPictureTag, bmp.c_str(), static_cast<int32_t>(bmp.size() + 1));
        if (i == 6) btnData(h)->options = kBtnDefault;
        if (last) obLink(last, h);
        else first = h;
        last = h;
        buttons.push_back(h);
    }
    PageCanvas canvas(240, 300);
    obDrawList(nullptr, canvas.dc(), first, nullptr);
    const uint32_t faces[] = {kFace, kFace, kFace, kFace, kWhitePixel, 0x00FF00, kFace};
    for (int i = 0; i < 7; ++i) {
        const int y = 25 + 40 * i;
        EXPECT_EQ(canvas.at(30, y), faces[i]) << i;
        EXPECT_EQ(canvas.at(220, y), kWhitePixel) << i;
    }
    EXPECT_TRUE(btnIsDefault(buttons[6]));
    for (GmHandle h : buttons) obUnlink(h);
    for (GmHandle h : buttons) gmFree(h);
}
