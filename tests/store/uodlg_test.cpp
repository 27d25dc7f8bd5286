// The user object's "usrobj" dialog: its fields read from and written to the
// record, and the real dialog driven as a user would (kinds and their
// messages, options, size option, OK and Cancel).
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "store/uodlg.h"
#include "store/uoobj.h"
#include "model/obdata.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "tests/model/objtest_util.h"
#include "tests/support/dlgdriver.h"
#include "tests/store/uotest_util.h"

namespace {
// The rectangle's handle is handed over to uoCreate, and the tests free only the handle that comes
// back. The arguments 8, 1 and 0 are the alignment, border style and border value that later
// checks expect as the starting state.
GmHandle newPlainUo()
{
    GmHandle h = newObj(kObtRectangle, 10);
    const PageRect rc = {1000, 1000, 3000, 2000};
    obSetRect(h, &rc);
    LOGFONTA lf = {};
    lf.lfHeight = -200;
    strcpy(lf.lfFaceName, "Arial");
    return uoCreate(h, &lf, 8, 1, 0);
}

int32_t lengthOf(GmHandle h)
{
    GmLock<ObjRec> r(h);
    return r->length;
}

// Button ids do not follow the order of the kind values: kind 4 is button 112, while 2 and 8 are
// 113 and 114. An unknown kind or button maps to 0. Size options are single bits listed as 1, 8,
// 2, 4, so a list index cannot be shifted into an option; an index out of range falls back to 8.
TEST(UoFields, KindButtonsAndSizeOptionsBothWays)
{
    const struct {
        int32_t kind;
        int button;
    } kinds[] = {{1, 111}, {2, 113}, {8, 114}, {4, 112}};
    for (const auto& k : kinds) {
        EXPECT_EQ(uoKindButton(k.kind), k.button);
        EXPECT_EQ(uoButtonKind(k.button), k.kind);
    }
    EXPECT_EQ(uoKindButton(3), 0);
    EXPECT_EQ(uoButtonKind(110), 0);
    const struct {
        int16_t option;
        int index;
    } sizes[] = {{1, 0}, {8, 1}, {2, 2}, {4, 3}};
    for (const auto& s : sizes) {
        EXPECT_EQ(uoSizeIndex(s.option), s.index);
        EXPECT_EQ(uoIndexSize(s.index), s.option);
    }
    EXPECT_EQ(uoIndexSize(9), 8);
}

TEST(UoFields, ReadAndWriteEveryField)
{
    GmHandle uo = newPlainUo();
    UoFields f;
    ASSERT_TRUE(uoReadFields(uo, &f));
    EXPECT_EQ(f.kind, 1);
    EXPECT_EQ(f.sizeOption, 8);
    EXPECT_EQ(f.align, 8);
    EXPECT_EQ(f.borderStyle, 1);
    EXPECT_STREQ(f.message, "Click to enter text");
    f.kind = 4;
    f.options = 3;
    f.align = 0x12;
    f.activated = 1;
    f.borderStyle = 2;
    f.borderValue = 0x00500060;
    f.sizeOption = 4;
    strcpy(f.message, "ab");
    // Changing the message changes the record's length, so the returned handle is the one to keep
    // using.
    uo = uoWriteFields(uo, &f);
    ASSERT_NE(uo, nullptr);
    EXPECT_EQ(i32At(uo, 4), 4);
    EXPECT_EQ(i16At(uo, 8), 3);
    EXPECT_EQ(i16At(uo, 10), 0x12);
    EXPECT_EQ(i32At(uo, 12), 1);
    EXPECT_EQ(i16At(uo, 16), 2);
    EXPECT_EQ(i32At(uo, 18), 0x00500060);
    EXPECT_EQ(i16At(uo, 22), 4);
    EXPECT_EQ(messageOf(uo), "ab");
    // 192 + entry of 8 + "ab" and its NUL.
    EXPECT_EQ(lengthOf(uo), 203);
    // An empty message removes the key.
    f.message[0] = 0;
    uo = uoWriteFields(uo, &f);
    EXPECT_EQ(messageOf(uo), "<none>");
    EXPECT_EQ(lengthOf(uo), 192);
    // The int32 at data offset 90 counts the keys; the message was the only one, so it drops to 0.
    EXPECT_EQ(i32At(uo, 90), 0);
    obFreeTree(uo);
}

// An entry has an 8-byte head, so a size of 5 cannot be valid. Reading must fail, and writing must
// fail before it changes anything: the fields hold kind 0, yet the record keeps kind 1 and its old
// length.
TEST(UoFields, DamagedKeysAreRefused)
{
    GmHandle uo = newPlainUo();
    {
        GmLock<ObjRec> r(uo);
        obDataSetI32(r.get(), 106, 5);   // entry shorter than its head
    }
    UoFields f = {};
    EXPECT_FALSE(uoReadFields(uo, &f));
    strcpy(f.message, "x");
    const int32_t before = lengthOf(uo);
    // The null result is not assigned to uo, because the caller still owns the record and frees it
    // below.
    EXPECT_EQ(uoWriteFields(uo, &f), nullptr);
    EXPECT_EQ(lengthOf(uo), before);
    EXPECT_EQ(i32At(uo, 4), 1);
    obFreeTree(uo);
}

TEST(UoDialog, ChoosingDrawingSetsItsMessageAndOkStoresTheFields)
{
    GmHandle uo = newPlainUo();
    // The dialog gets the address of the handle, so after OK the test reads and frees the record
    // through slot, not uo.
    GmHandle slot = uo;
    // The driver must exist before the dialog opens, as the call returns only once the dialog is
    // closed. Setting a check mark does not notify the dialog in Win32, so the click is sent as a
    // separate command; that click is what swaps the message.
    DialogDriver d({DlgStep()
                        .check(kUoIdText, false)
                        .check(kUoIdDrawing)
                        .command(kUoIdDrawing, BN_CLICKED)
                        .check(kUoIdReusable)
                        .check(kUoIdActivate)
                        .check(kUoIdRetainFrame, false)
                        .select(kUoIdSizeOption, 3)
                        .select(kUoIdAlignH, 2)
                        .select(kUoIdAlignV, 2)
                        .press(IDOK)});
    ASSERT_TRUE(uoPropertiesDlg(nullptr, &slot));
    // Stops here if the step never ran, since seen(0) would then have nothing to return.
    ASSERT_EQ(d.stepsRun(), 1u);
    const DlgSnapshot& before = d.seen(0).before;
    EXPECT_EQ(before.caption, "User Object");
    // The record started with "Click to enter text", so this snapshot already reflects the click
    // on the drawing button.
    EXPECT_EQ(before.text(kUoIdMessage), "Click to insert drawing");
    EXPECT_EQ(before.items(kUoIdMessage),
              (std::vector<std::string>{"Click to enter text", "Click to insert image", "Click to insert drawing"}));
    EXPECT_EQ(before.items(kUoIdSizeOption),
              (std::vector<std::string>{"Original", "Original/Fit", "Fit (Preserve aspect ratio)", "Stretch"}));
    EXPECT_EQ(before.items(kUoIdAlignH), (std::vector<std::string>{"Left", "Center", "Right"}));
    EXPECT_EQ(before.items(kUoIdAlignV), (std::vector<std::string>{"Top", "Center", "Bottom"}));
    EXPECT_EQ(messageOf(slot), "Click to insert drawing");
    EXPECT_EQ(i32At(slot, 4), 4);
    // Bit 0 is the inverse of the retain-frame box, so clearing the box sets it; bit 1 is
    // reusable. Together 1 + 2 = 3.
    EXPECT_EQ(i16At(slot, 8), 3);      // no frame once filled, reusable
    EXPECT_EQ(i16At(slot, 10), 0x12);  // right, bottom
    EXPECT_EQ(i32At(slot, 12), 1);
    EXPECT_EQ(i16At(slot, 22), 4);     // Stretch
    obFreeTree(slot);
}

TEST(UoDialog, OpensOnTheRecordAndCancelChangesNothing)
{
    GmHandle uo = newPlainUo();
    GmHandle slot = uo;
    // Both edits differ from the record's values, so the checks after Cancel would notice if
    // either had been stored.
    DialogDriver d({DlgStep().check(kUoIdActivate).set(kUoIdMessage, "other").press(IDCANCEL)});
    EXPECT_FALSE(uoPropertiesDlg(nullptr, &slot));
    ASSERT_EQ(d.stepsRun(), 1u);
    const DlgSnapshot& before = d.seen(0).before;
    EXPECT_EQ(before.at(kUoIdText).checked, BST_CHECKED);
    EXPECT_EQ(before.at(kUoIdDrawing).checked, BST_UNCHECKED);
    EXPECT_EQ(before.at(kUoIdRetainFrame).checked, BST_CHECKED);
    EXPECT_EQ(before.at(kUoIdReusable).checked, BST_UNCHECKED);
    // Index 1 is "Original/Fit", the list position of the record's size option 8.
    ASSERT_EQ(before.at(kUoIdSizeOption).selected, std::vector<int>{1});
    ASSERT_EQ(before.at(kUoIdAlignV).selected, std::vector<int>{1});
    EXPECT_EQ(slot, uo);
    EXPECT_EQ(messageOf(uo), "Click to enter text");
    EXPECT_EQ(i32At(uo, 12), 0);
    obFreeTree(uo);
}
}  // namespace
