// User object records: creation, keys and messages, properties, content
// embedded and resized, and the drawing of frame, message and content.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "store/uoobj.h"
#include "model/obdata.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "tests/model/objtest_util.h"
#include "tests/support/dib32.h"
#include "tests/support/msgrecorder.h"
#include "tests/store/uotest_util.h"

namespace {
LOGFONTA arial(int32_t height)
{
    LOGFONTA lf = {};
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    strcpy(lf.lfFaceName, "Arial");
    return lf;
}

// A user object made from a rectangle record drawn at the rectangle.
GmHandle newUo(const PageRect& rc, int16_t border = 1)
{
    GmHandle h = newObj(kObtRectangle, 10);
    obSetRect(h, &rc);
    const LOGFONTA lf = arial(-16);
    return uoCreate(h, &lf, 8, border, 0);
}

GmHandle filledBox(const PageRect& rc, int32_t colour)
{
    GmHandle b = newObj(kObtRectangle, 10);
    obSetRect(b, &rc);
    GmLock<ObjRec> r(b);
    // Box shapes keep their unrotated size in their type data as well.
    obDataSetI32(r.get(), 0, r->width);
    obDataSetI32(r.get(), 4, r->height);
    r->fillKind = kFillSolid;
    r->fillColor = colour;
    r->lineColor = colour;
    return b;
}

void colours(GmHandle h, int32_t line, int32_t fill, int32_t back)
{
    GmLock<ObjRec> r(h);
    r->lineColor = line;
    r->fillColor = fill;
    r->backColor = back;
}
}  // namespace

// 192 bytes of header and fixed data, then the 28-byte entry of the message
// "Click to enter text" (8 + 19 + NUL): 220 in all.
TEST(UserObject, NewRecordLayout)
{
    LeakCheck leaks;
    GmHandle h = newUo({100, 200, 1100, 700});
    ASSERT_NE(h, nullptr);
    {
        GmLock<ObjRec> r(h);
        EXPECT_EQ(r->type, 210);
        EXPECT_EQ(r->fillKind, 1);
        EXPECT_EQ(r->length, 220);
        EXPECT_EQ(uoRecordSize(r.get()), 220);
    }
    EXPECT_EQ(i32At(h, 0), 134);   // data size
    EXPECT_EQ(i32At(h, 4), 1);     // kind: text
    EXPECT_EQ(i16At(h, 8), 0);     // options
    EXPECT_EQ(i16At(h, 10), 8);    // alignment
    EXPECT_EQ(i32At(h, 12), 0);    // not activated
    EXPECT_EQ(i16At(h, 16), 1);    // border style
    EXPECT_EQ(i32At(h, 18), 0);    // border value
    EXPECT_EQ(i16At(h, 22), 8);    // size option: original/fit
    EXPECT_EQ(i32At(h, 26), -16);  // font height
    EXPECT_EQ(i32At(h, 86), 2);    // key mask: the message
    EXPECT_EQ(i32At(h, 90), 1);
    EXPECT_EQ(i32At(h, 94), 28);
    EXPECT_EQ(i32At(h, 106), 28);  // the entry: size, key, text
    EXPECT_EQ(i32At(h, 110), 2);
    EXPECT_EQ(messageOf(h), "Click to enter text");
    EXPECT_FALSE(uoIsActivated(h));
    EXPECT_FALSE(uoIsReusable(h));
    EXPECT_FALSE(uoHasContent(h));
    PageRect rc;
    obGetRect(h, &rc);
    EXPECT_EQ(rc.left, 100);
    EXPECT_EQ(rc.right, 1100);
    obFreeTree(h);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(UserObject, MessagesByKind)
{
    struct Row {
        int32_t kind;
        const char* text;
        int32_t length;
    } rows[] = {
        {1, "Click to enter text", 220},
        {2, "Click to insert image", 222},
        {8, "Click to insert image", 222},
        {4, "Click to insert drawing", 224},
        {3, "", 192},
    };
    LeakCheck leaks;
    GmHandle h = newUo({0, 0, 100, 100});
    for (const Row& c : rows) {
        EXPECT_STREQ(uoPlaceholder(c.kind), c.text);
        h = uoSetMessage(h, uoPlaceholder(c.kind));
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(messageOf(h), *c.text ? c.text : "<none>");
        EXPECT_EQ(i32At(h, 0), c.length - 86);
        EXPECT_EQ(i32At(h, 86), *c.text ? 2 : 0);
        EXPECT_EQ(i32At(h, 90), *c.text ? 1 : 0);
        GmLock<ObjRec> r(h);
        EXPECT_EQ(r->length, c.length);
    }
    // At most 255 characters are kept.
    const std::string longText(300, 'x');
    h = uoSetMessage(h, longText.c_str());
    EXPECT_EQ(messageOf(h), std::string(255, 'x'));
    EXPECT_EQ(i32At(h, 94), 264);
    obFreeTree(h);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(UserObject, PropertiesByCode)
{
    GmHandle h = newUo({0, 0, 100, 100});
    UoPropValue v = {};
    ASSERT_EQ(uoProperty(h, kUoPropGetAlign, &v), 1);
    EXPECT_EQ(v.align, 8);
    ASSERT_EQ(uoProperty(h, kUoPropGetBorder, &v), 1);
    EXPECT_EQ(v.borderStyle, 1);
    EXPECT_EQ(v.borderValue, 0);
    ASSERT_EQ(uoProperty(h, kUoPropGetFrameWidth, &v), 1);
    EXPECT_EQ(v.frameWidth, 5);   // thin line
    ASSERT_EQ(uoProperty(h, kUoPropGetFont, &v), 1);
    EXPECT_STREQ(v.font.lfFaceName, "Arial");
    v.align = 0x101 | 16;
    v.borderStyle = 0x0203;   // rounded, thick
    v.borderValue = 0x00200020;
    v.font = arial(-40);
    EXPECT_EQ(uoProperty(h, kUoPropSetAlign, &v), 1);
    EXPECT_EQ(uoProperty(h, kUoPropSetBorder, &v), 1);
    EXPECT_EQ(uoProperty(h, kUoPropSetFont, &v), 1);
    EXPECT_EQ(i16At(h, 10), 0x111);
    EXPECT_EQ(i16At(h, 16), 0x0203);
    EXPECT_EQ(i32At(h, 18), 0x00200020);
    EXPECT_EQ(i32At(h, 26), -40);
    UoPropValue w = {};
    ASSERT_EQ(uoProperty(h, kUoPropGetFrameWidth, &w), 1);
    EXPECT_EQ(w.frameWidth, 20);
    EXPECT_EQ(uoProperty(h, 104, &w), 0);
    GmHandle other = newObj(kObtRectangle, 200);
    EXPECT_EQ(uoProperty(other, kUoPropGetAlign, &w), 0);
    obFreeTree(other);
    obFreeTree(h);
}

// Content wider and taller than the object widens it to the left and
// heightens it upwards; right and bottom edges stay.
TEST(UserObject, WiderContentKeepsTheRightEdge)
{
    LeakCheck leaks;
    GmHandle h = newUo({1000, 1000, 1200, 1100});
    GmHandle box = filledBox({900, 950, 1200, 1100}, 0x0000FF);
    ASSERT_NE(uoSetContent(h, box), nullptr);
    EXPECT_TRUE(uoHasContent(h));
    EXPECT_EQ(i32At(h, 86), 3);
    EXPECT_EQ(i32At(h, 90), 2);
    PageRect rc;
    obGetRect(h, &rc);
    EXPECT_EQ(rc.left, 900);
    EXPECT_EQ(rc.right, 1200);
    EXPECT_EQ(rc.top, 950);     // the content is 150 high, the object 100
    EXPECT_EQ(rc.bottom, 1100);
    // The caller's content is left where it was.
    PageRect b;
    obGetRect(box, &b);
    EXPECT_EQ(b.left, 900);
    EXPECT_EQ(b.top, 950);
    // Stored about the centre the object had: (1100, 1050).
    GmHandle got = uoGetContent(h);
    ASSERT_NE(got, nullptr);
    obGetRect(got, &b);
    EXPECT_EQ(b.left, -200);
    EXPECT_EQ(b.top, -100);
    EXPECT_EQ(b.right, 100);
    EXPECT_EQ(b.bottom, 50);
    obFreeTree(got);
    // Removing key 1 leaves the message alone.
    ASSERT_NE(uoSetContent(h, nullptr), nullptr);
    EXPECT_FALSE(uoHasContent(h));
    EXPECT_EQ(i32At(h, 86), 2);
    EXPECT_EQ(messageOf(h), "Click to enter text");
    obFreeTree(box);
    obFreeTree(h);
    EXPECT_EQ(leaks.delta(), 0);
}

// Doubling the width scales the content with the object.
TEST(UserObject, ResizeScalesTheContent)
{
    LeakCheck leaks;
    GmHandle h = newUo({0, 0, 400, 200});
    GmHandle box = filledBox({100, 50, 300, 150}, 0x0000FF);
    ASSERT_NE(uoSetContent(h, box), nullptr);
    obFreeTree(box);
    const PageRect twice = {0, 0, 800, 200};
    uoResize(h, &twice);
    PageRect rc;
    obGetRect(h, &rc);
    EXPECT_EQ(rc.right, 800);
    GmHandle got = uoGetContent(h);
    ASSERT_NE(got, nullptr);
    PageRect b;
    obGetRect(got, &b);
    EXPECT_EQ(b.right - b.left, 400);
    EXPECT_EQ(b.bottom - b.top, 100);
    // About the new centre (400, 100): from 200 to 600 across.
    EXPECT_EQ(b.left, -200);
    EXPECT_EQ(b.top, -50);
    obFreeTree(got);
    obFreeTree(h);
    EXPECT_EQ(leaks.delta(), 0);
}

// Frame and message: the black frame on the rectangle, the white
// background filled, the red message centred both ways inside.
TEST(UserObject, DrawsFrameAndCentredMessage)
{
    GmHandle h = newUo({10, 10, 310, 70});
    colours(h, 0x000000, 0x0000FF, 0xFFFFFF);
    Dib32 c(320, 80, 0x808080);
    {
        GmLock<ObjRec> r(h);
        uoDraw(c.dc, r.get());
    }
    EXPECT_EQ(c.at(10, 40), 0x000000u);     // left edge of the frame
    EXPECT_EQ(c.at(309, 40), 0x000000u);
    EXPECT_EQ(c.at(15, 15), 0xFFFFFFu);     // background
    EXPECT_EQ(c.at(5, 5), 0x808080u);       // outside untouched
    const int red = c.count(0xFF0000);
    EXPECT_GT(red, 100);
    int minX = 320, maxX = -1, minY = 80, maxY = -1;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 320; ++x)
            if (c.at(x, y) == 0xFF0000u) {
                if (x < minX) minX = x;
                if (x > maxX) maxX = x;
                if (y < minY) minY = y;
                if (y > maxY) maxY = y;
            }
    // Centred about (160, 40) within a few pixels.
    EXPECT_NEAR((minX + maxX) / 2.0, 160.0, 3.0);
    EXPECT_NEAR((minY + maxY) / 2.0, 40.0, 3.0);
    EXPECT_GT(minX, 40);
    obFreeTree(h);
}

// With content the message goes and the content is drawn about the centre.
TEST(UserObject, DrawsContentInsteadOfTheMessage)
{
    GmHandle h = newUo({10, 10, 110, 70});
    colours(h, 0x000000, 0x0000FF, 0xFFFFFF);
    GmHandle box = filledBox({40, 30, 80, 50}, 0x00FF00);
    ASSERT_NE(uoSetContent(h, box), nullptr);
    obFreeTree(box);
    Dib32 c(120, 80, 0x808080);
    {
        GmLock<ObjRec> r(h);
        uoDraw(c.dc, r.get());
    }
    EXPECT_EQ(c.count(0xFF0000), 0);               // no message
    EXPECT_EQ(c.at(60, 40), 0x00FF00u);             // the content
    EXPECT_EQ(c.countIn(0x00FF00, 0, 0, 120, 80), c.countIn(0x00FF00, 40, 30, 81, 51));
    EXPECT_EQ(c.at(10, 40), 0x000000u);             // the frame stays (option bit 0 clear)
    obFreeTree(h);
}
