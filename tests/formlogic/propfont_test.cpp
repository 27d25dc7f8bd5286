// Fonts by object kind, the font copy over a group, the font size command,
// font attributes of controls and buttons, and control labels.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "formlogic/btnfit.h"
#include "formlogic/btnobj.h"
#include "formlogic/cmdpair.h"
#include "formlogic/ctlobj.h"
#include "formlogic/propfont.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "richtext/txattr.h"
#include "richtext/txtext.h"
#include "tests/formlogic/btnmake.h"
#include "tests/formlogic/fldmake.h"
#include "tests/foundation/fltestdir.h"

namespace {
const PageRect kFontRect = {0, 0, 2000, 400};

// The face name must fit lfFaceName, which holds 32 bytes with its closing zero, because strcpy
// does not check. Height and face are the parts the tests vary; the weight stays at 400, the plain
// weight the attribute test comes back to.
LOGFONTA font(int32_t height, const char* face = "Times New Roman")
{
    LOGFONTA lf = {};
    lf.lfHeight = height;
    lf.lfWeight = 400;
    strcpy(lf.lfFaceName, face);
    return lf;
}

std::string labelOf(GmHandle h)
{
    GmHandle l = ctlGetLabelDup(h);
    if (!l) return "<none>";
    std::string s;
    {
        GmLock<char> p(l);
        s = p.get();
    }
    gmFree(l);
    return s;
}

// Takes the bytes the record itself claims through its length field, so two calls can be compared
// byte for byte and the size checked against ctlCalcSizeOf.
std::vector<unsigned char> recBytesOf(GmHandle h)
{
    GmLock<ObjRec> r(h);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(r.get());
    return std::vector<unsigned char>(p, p + r->length);
}

int32_t widthOf(GmHandle h)
{
    PageRect r;
    obGetRect(h, &r);
    return r.right - r.left;
}
}  // namespace

TEST(PropertyFonts, EachKindAnswersItsOwnFont)
{
    GmHandle field = makeField(kObtEntry, 1, 0, -300, kFontRect);
    GmHandle list = makeField(kObtListField, 1, 0, -320, kFontRect);
    GmHandle box = makeControl(kObtGroupBox, 0, -340, "Group", kFontRect);
    GmHandle counter = makeCounter(1, 0, kFontRect);
    GmHandle ref = makeEntryRef(1, 0, "F1", kFontRect);
    GmHandle button = makeButton("B1", kFontRect, 0, nullptr, "Go");
    const LOGFONTA labelFont = font(-360, "Arial");
    GmHandle label = txNewSimpleText(nullptr, &labelFont, 0, 1, 0);
    GmHandle rect = makeRecord(kObtRectangle, nullptr, 0, kFontRect);
    // Field, list, box and label carry heights given when they were made. Counter, reference and
    // button were made without one and are expected to answer -240.
    const struct { GmHandle h; int32_t height; } cases[] = {
        {field, -300}, {list, -320}, {box, -340}, {counter, -240}, {ref, -240}, {button, -240}, {label, -360}};
    for (const auto& c : cases) {
        // Height 1 belongs to none of the cases, so a call that returned true without filling the
        // font would show up in the height check.
        LOGFONTA lf = font(1);
        EXPECT_TRUE(propGetFont(c.h, &lf)) << obGetType(c.h);
        EXPECT_EQ(lf.lfHeight, c.height) << obGetType(c.h);
    }
    // A rectangle has no font: the call must answer false and leave the caller's LOGFONTA as it
    // was, height 1 included.
    LOGFONTA lf = font(1);
    EXPECT_FALSE(propGetFont(rect, &lf));
    EXPECT_EQ(lf.lfHeight, 1);
    EXPECT_FALSE(propGetFont(nullptr, &lf));

    const LOGFONTA big = font(-480);
    for (const auto& c : cases) {
        // The same font goes to every kind through one call. The face is checked too, since the
        // label started with Arial and must lose it along with its height.
        propSetFont(nullptr, c.h, &big);
        LOGFONTA got = font(1);
        EXPECT_TRUE(propGetFont(c.h, &got));
        EXPECT_EQ(got.lfHeight, -480) << obGetType(c.h);
        EXPECT_STREQ(got.lfFaceName, "Times New Roman") << obGetType(c.h);
    }
    for (const auto& c : cases) obFreeRecord(c.h);
    obFreeRecord(rect);
}

// The group holds a field from 0 to 400 and below it a check box from 600 to 700, so after the
// change the box alone decides the group's lower edge.
TEST(PropertyFonts, FontSizeOnAGroupChangesBothAndTheCheckBoxGrows)
{
    GmHandle field = makeField(kObtEntry, 1, 0, -240, kFontRect, "A");
    GmHandle box = makeControl(kObtCheckbox, kCtl3D, -200, "Accept the terms", {0, 600, 200, 700});
    GmHandle g = obMakeGroup(kObtGroup, field, box, nullptr);
    ASSERT_NE(g, nullptr);
    // The width is read before the change because the larger text is expected to widen the check
    // box.
    const int32_t before = widthOf(box);
    propSetFontSizeTree(nullptr, g, -480);
    LOGFONTA lf;
    ASSERT_TRUE(propGetFont(field, &lf));
    EXPECT_EQ(lf.lfHeight, -480);
    ASSERT_TRUE(ctlGetLogFont(box, &lf));
    EXPECT_EQ(lf.lfHeight, -480);
    EXPECT_GT(widthOf(box), before);
    PageRect r;
    obGetRect(box, &r);
    // The box was only 100 high, and characters of height 480 need at least that much. It grows to
    // the right and downwards: left stays 0 and top stays 600.
    EXPECT_GE(r.bottom - r.top, 480);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 600);
    // The group took its members' rectangle again.
    PageRect gr;
    obGetRect(g, &gr);
    EXPECT_EQ(gr.bottom, r.bottom);
    // Freeing the tree from the group also covers field and box, so neither is freed on its own
    // here.
    obFreeTree(g);
}

TEST(PropertyFonts, FindAndTreeHasFont)
{
    GmHandle rect = makeRecord(kObtRectangle, nullptr, 0, kFontRect);
    GmHandle box = makeControl(kObtRadioButton, 0, -260, "One", kFontRect);
    GmHandle g = obMakeGroup(kObtGroup, rect, box, nullptr);
    LOGFONTA lf;
    // The rectangle comes first in the group and has no font, so the search has to go on to the
    // radio button and bring back its -260.
    EXPECT_TRUE(propFindFont(g, &lf));
    EXPECT_EQ(lf.lfHeight, -260);
    EXPECT_TRUE(obTreeHasFont(g));
    GmHandle lone = makeRecord(kObtRectangle, nullptr, 0, kFontRect);
    EXPECT_FALSE(obTreeHasFont(lone));
    EXPECT_FALSE(propFindFont(lone, &lf));
    GmHandle counter = makeCounter(1, 0, kFontRect);
    EXPECT_FALSE(obTreeHasFont(counter));   // counters are not among the font kinds of the font menu
    // The wider search still finds the counter's font, so the two calls may disagree about the
    // same object.
    EXPECT_TRUE(propFindFont(counter, &lf));
    obFreeTree(g);
    obFreeRecord(lone);
    obFreeRecord(counter);
}

TEST(PropertyFonts, ControlAndButtonAttributes)
{
    GmHandle box = makeControl(kObtCheckbox, 0, -240, "Yes", kFontRect);
    GmHandle button = makeButton("B1", kFontRect, 0, nullptr, "Go");
    // Nothing is switched off again inside the loop, so each attribute is set on top of the
    // earlier ones and all four are on when it ends.
    for (int attr : {kPropAttrBold, kPropAttrItalic, kPropAttrUnderline, kPropAttrStrike}) {
        EXPECT_FALSE(ctlGetFontAttr(box, attr)) << attr;
        ctlSetFontAttr(nullptr, box, attr, true);
        EXPECT_TRUE(ctlGetFontAttr(box, attr)) << attr;
        EXPECT_FALSE(btnGetFontAttr(button, attr)) << attr;
        btnSetFontAttr(nullptr, button, attr, true);
        EXPECT_TRUE(btnGetFontAttr(button, attr)) << attr;
    }
    LOGFONTA lf;
    ASSERT_TRUE(ctlGetLogFont(box, &lf));
    // Bold is kept as the weight: on gives 700 and off gives 400. The other three are flags of the
    // LOGFONTA.
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfUnderline, 1);
    EXPECT_EQ(lf.lfStrikeOut, 1);
    // Bold and italic are cleared through the two different setters. Underline has to survive
    // both, which shows that a setter changes just its own attribute.
    ctlSetFontAttrEx(nullptr, box, kPropAttrBold, false);
    ctlSetFontAttr(nullptr, box, kPropAttrItalic, false);
    ASSERT_TRUE(ctlGetLogFont(box, &lf));
    EXPECT_EQ(lf.lfWeight, 400);
    EXPECT_EQ(lf.lfItalic, 0);
    EXPECT_EQ(lf.lfUnderline, 1);
    btnSetFontAttr(nullptr, button, kPropAttrBold, false);
    ASSERT_TRUE(propGetFont(button, &lf));
    EXPECT_EQ(lf.lfWeight, 400);
    EXPECT_FALSE(ctlGetFontAttr(button, kPropAttrBold));
    obFreeRecord(box);
    obFreeRecord(button);
}

TEST(PropertyFonts, ControlLabelsKeepTheCommandsBehindThem)
{
    GmHandle box = makeControl(kObtCheckbox, 0, -240, "Yes", kFontRect);
    GmHandle pair = cmdPairMake(nullptr, "beep", "quit");
    ctlSetCommands(box, pair);
    // The pair is freed at once, yet the commands are read back in every round below, so the
    // control has to hold its own copy.
    gmFree(pair);
    // Taken once the commands are in. Each new label must leave this byte count unchanged,
    // whatever happens to the length of the text.
    const int16_t propBytes = dataIn<CtlFieldData>(box)->propBytes;
    ASSERT_GT(propBytes, 18);
    // labelLen counts the closing zero, so "No" gives 3, while an empty or null label gives 0 and
    // no label at all. The order makes the record grow, shrink, lose its label and get one again.
    const struct { const char* label; const char* shown; int32_t labelLen; } cases[] = {
        {"A much longer label", "A much longer label", 20}, {"No", "No", 3}, {"", "<none>", 0}, {nullptr, "<none>", 0},
        {"Back", "Back", 5}};
    for (const auto& c : cases) {
        ASSERT_TRUE(ctlSetLabel(box, c.label));
        EXPECT_EQ(labelOf(box), c.shown);
        EXPECT_EQ(dataIn<CtlFieldData>(box)->labelLen, c.labelLen);
        EXPECT_EQ(dataIn<CtlFieldData>(box)->propBytes, propBytes);
        // Only the label part may vary. For "No" the sum is 166 + 3 + 3 = 172 plus the property
        // bytes; without a label it is 169 plus the same bytes.
        EXPECT_EQ(ctlCalcSizeOf(box), 166 + 3 + c.labelLen + propBytes);
        EXPECT_EQ(static_cast<size_t>(ctlCalcSizeOf(box)), recBytesOf(box).size());
        GmHandle cmds = ctlGetCommands(box);
        // Both halves come out as handles of their own, so they are unlocked and freed separately
        // from the pair.
        GmHandle on = cmdPairChecked(cmds), off = cmdPairUnchecked(cmds);
        ASSERT_NE(on, nullptr);
        ASSERT_NE(off, nullptr);
        EXPECT_STREQ(static_cast<const char*>(gmLock(on)), "beep");
        EXPECT_STREQ(static_cast<const char*>(gmLock(off)), "quit");
        gmUnlock(on);
        gmUnlock(off);
        gmFree(on);
        gmFree(off);
        gmFree(cmds);
    }
    obFreeRecord(box);
}

TEST(PropertyFonts, LabelUnderFailingMemoryLeavesTheControlWhole)
{
    bool sawFailure = false;
    // Each round starts with a fresh control and moves the point of failure one step on, so
    // different allocations inside ctlSetLabel get their turn to fail.
    for (int k = 1; k <= 3; ++k) {
        GmHandle box = makeControl(kObtCheckbox, 0, -240, "Yes", kFontRect);
        const std::vector<unsigned char> before = recBytesOf(box);
        gmFailAfter(k);
        const bool ok = ctlSetLabel(box, "A label far longer than the block's room");
        // Failing is switched off before the checks, because labelOf needs memory for its
        // duplicate of the label.
        gmFailAfter(0);
        if (ok) {
            EXPECT_EQ(labelOf(box), "A label far longer than the block's room");
        } else {
            sawFailure = true;
            // A refused label must leave no trace: the record is compared byte for byte with its
            // state before the call.
            EXPECT_EQ(recBytesOf(box), before);
        }
        EXPECT_EQ(static_cast<size_t>(ctlCalcSizeOf(box)), recBytesOf(box).size());
        obFreeRecord(box);
    }
    // Without this the test would also pass if no round had ever hit a failing allocation.
    EXPECT_TRUE(sawFailure);
}

namespace {
// A bitmap file of w x h pixels, 24 bits, one colour.
void writeGreyBmp(const std::string& path, int32_t w, int32_t h)
{
    // Bitmap rows are padded to a multiple of four bytes. 40 pixels need 120 bytes and stay at
    // 120; 41 would need 123 and take 124.
    const int32_t row = (w * 3 + 3) & ~3;
    // Everything starts as 0x80, which is the grey of the pixels, and the writes below then
    // replace all 54 header bytes. For 40 x 20 the file has 54 + 120 * 20 = 2454 bytes.
    std::vector<uint8_t> bytes(54 + static_cast<size_t>(row * h), 0x80);
    // The header fields sit at offsets such as 2 and 10 that are not aligned for 32 bits, hence
    // memcpy instead of a cast pointer.
    auto p32 = [&](size_t at, uint32_t v) { memcpy(&bytes[at], &v, 4); };
    auto p16 = [&](size_t at, uint16_t v) { memcpy(&bytes[at], &v, 2); };
    bytes[0] = 'B';
    bytes[1] = 'M';
    p32(2, static_cast<uint32_t>(bytes.size()));
    p32(6, 0);
    // The pixels start after the 14-byte file header and the 40-byte info header.
    p32(10, 54);
    p32(14, 40);
    p32(18, static_cast<uint32_t>(w));
    p32(22, static_cast<uint32_t>(h));
    p16(26, 1);
    p16(28, 24);
    p32(30, 0);
    p32(34, static_cast<uint32_t>(row * h));
    p32(38, 2835);
    p32(42, 2835);
    p32(46, 0);
    p32(50, 0);
    FILE* f = fopen(path.c_str(), "wb");
    // ASSERT_NE returns from this helper only, so the calling test runs on after a failure here.
    // It also needs the helper to return void.
    ASSERT_NE(f, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}
}  // namespace

TEST(ButtonPicture, TheButtonTakesThePicturesSizeAroundItsCentre)
{
    FlTestDir dir;
    const std::string bmp = dir.dir() + "face.bmp";
    writeGreyBmp(bmp, 40, 20);
    GmHandle h = makeButton("B1", {1000, 1000, 3000, 2000}, 0, nullptr, "Go");
    // The handle is taken back from btnSetProp and replaces the old one. The size passed includes
    // the closing zero of the path.
    h = btnSetProp(h, kBtnPictureTag, bmp.c_str(), static_cast<int32_t>(bmp.size() + 1));
    EXPECT_TRUE(btnFitPicture(nullptr, h));
    PageRect r;
    obGetRect(h, &r);
    // 96 pixels to the inch at 100 %: 15 twips a pixel.
    EXPECT_EQ(r.right - r.left, 600);
    EXPECT_EQ(r.bottom - r.top, 300);
    // The centre of the 2000 x 1000 button is (2000, 1500). Half of 600 and half of 300 taken off
    // gives left 1700 and top 1350.
    EXPECT_EQ(r.left, 1700);
    EXPECT_EQ(r.top, 1350);
    EXPECT_FALSE(btnFitPicture(nullptr, h));   // already that size

    GmHandle none = makeButton("B2", {0, 0, 2000, 1000}, 0, nullptr, "Go");
    EXPECT_FALSE(btnFitPicture(nullptr, none));
    const std::string gone = dir.dir() + "gone.bmp";
    none = btnSetProp(none, kBtnPictureTag, gone.c_str(), static_cast<int32_t>(gone.size() + 1));
    // A path to a file that was never written counts like no picture: the answer is false and the
    // width stays 2000.
    EXPECT_FALSE(btnFitPicture(nullptr, none));
    obGetRect(none, &r);
    EXPECT_EQ(r.right - r.left, 2000);
    gmFree(h);
    gmFree(none);
}
