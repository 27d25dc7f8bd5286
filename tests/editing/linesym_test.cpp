// The line-end dialogs driven as a user would: the 26 offered kinds in list
// order, a choice from a list, sizes typed and stepped (0.05 from 0 to 5.0,
// wrapping), text that is no number refused with its message and the focus
// on that box, a kind not offered keeping the previous list place; and the
// dimension span's End Style command with its undo step.
#include "tests/editing/edtest_util.h"
#include <cstring>
#include <string>
#include <vector>
#include "editing/edmake.h"
#include "editing/linesym.h"
#include "editing/udstep.h"
#include "graphics/grlnend.h"
#include "graphics/grratspandata.h"
#include "model/objtypes.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"
#include "workspace/wsobj.h"

namespace {
// Each dialog test hands its DlgSteps to a DialogDriver and only then calls lnEndsDialog, because
// the driver must exist before the dialog opens. The call gives 1 after OK and 0 after Cancel, and
// hands kinds and sizes back through the caller's variables. The snapshots kept for each step are
// checked after the call has returned. The last test goes through dimEndStyleCmd on a span placed
// in the view and compares copies of its data taken before, after and after the undo.
const int16_t kInches = 3, kCentimetres = 6;

// Copies the span's data out, so copies taken at different times can be compared. A record shorter
// than DimSpanData gives all zeros instead of a read past its end.
DimSpanData spanOf(GmHandle h)
{
    DimSpanData d = {};
    const std::vector<unsigned char> bytes = typeData(h);
    if (bytes.size() >= sizeof d) memcpy(&d, bytes.data(), sizeof d);
    return d;
}
}  // namespace

TEST(LineEndsDialog, ListsChoicesAndSizes)
{
    MsgRecorder boxes;
    const int16_t offered[] = {0, 7, 8, 9, 1, 2, 3, 4, 5, 263, 264, 265, 257, 258, 259, 260, 261, 31, 40, 42, 41, 45, 47, 46, 50, 51};
    for (int i = 0; i < kLneOfferedCount; ++i) EXPECT_EQ(offered[i], lneOfferedKind(i)) << i;
    int16_t left = 8, right = 263;
    double leftSize = 0.25, rightSize = 0.5;
    // List places count from 0, so place 4 is offered[4], kind 1, which is what left holds after
    // OK. The right list is not touched and right stays 263.
    DialogDriver d({DlgStep().select(kLsIdLeftList, 4).set(kLsIdRightSize, "1.5").press(kLsIdOk)});
    EXPECT_EQ(1, lnEndsDialog(nullptr, &left, &leftSize, &right, &rightSize, kInches));
    const DlgSnapshot& s = d.seen(0).before;
    EXPECT_EQ("Line End Style", s.caption);
    EXPECT_EQ(26u, s.items(kLsIdLeftList).size());
    EXPECT_EQ(26u, s.items(kLsIdRightList).size());
    EXPECT_TRUE(s.at(kLsIdRightList).selected.empty() || s.at(kLsIdRightList).selected[0] < 0);
    EXPECT_EQ("0.25", s.text(kLsIdLeftSize));
    EXPECT_EQ("inches", s.text(kLsIdUnit));
    EXPECT_EQ(1, left);
    EXPECT_EQ(263, right);
    EXPECT_DOUBLE_EQ(0.25, leftSize);
    EXPECT_DOUBLE_EQ(1.5, rightSize);
    EXPECT_EQ(0u, boxes.count());
}

TEST(LineEndsDialog, SizesStepAndWrap)
{
    MsgRecorder boxes;
    int16_t left = 1, right = 2;
    double leftSize = 4.95, rightSize = 0;
    // Left goes from 4.95 to 5.0 on the first step and wraps to 0 on the second; right steps down
    // from 0 and wraps to 5.0. The snapshot called before already shows the step's own scroll, so
    // seen(0) has 5.0 and not 4.95.
    DialogDriver d({DlgStep().scroll(kLsIdLeftSpin, SB_LINEUP), DlgStep().scroll(kLsIdLeftSpin, SB_LINEUP),
                    DlgStep().scroll(kLsIdRightSpin, SB_LINEDOWN).press(kLsIdOk)});
    EXPECT_EQ(1, lnEndsDialog(nullptr, &left, &leftSize, &right, &rightSize, kCentimetres));
    ASSERT_EQ(3u, d.seen().size());
    EXPECT_DOUBLE_EQ(5.0, std::stod(d.seen(0).before.text(kLsIdLeftSize)));
    EXPECT_DOUBLE_EQ(0.0, std::stod(d.seen(1).before.text(kLsIdLeftSize)));
    EXPECT_DOUBLE_EQ(5.0, std::stod(d.seen(2).before.text(kLsIdRightSize)));
    EXPECT_DOUBLE_EQ(0.0, leftSize);
    EXPECT_DOUBLE_EQ(5.0, rightSize);
}

TEST(LineEndsDialog, TextThatIsNoNumberIsRefused)
{
    MsgRecorder boxes;
    int16_t left = 1, right = 2;
    double leftSize = 1, rightSize = 2;
    HWND focusAfterTyping = nullptr, focusAfterOk = nullptr, rightBox = nullptr, leftBox = nullptr;
    // The recorder is cleared after "y" is typed and before OK is pressed, so the single box and
    // single beep counted below belong to the OK press and not to the typing.
    DialogDriver d({DlgStep().set(kLsIdLeftSize, "x").run([&](HWND dlg) {
                        focusAfterTyping = GetFocus();
                        leftBox = GetDlgItem(dlg, kLsIdLeftSize);
                    }),
                    DlgStep().set(kLsIdRightSize, "y").run([&](HWND) { boxes.clear(); }).press(kLsIdOk),
                    DlgStep().run([&](HWND dlg) {
                        focusAfterOk = GetFocus();
                        rightBox = GetDlgItem(dlg, kLsIdRightSize);
                    }).press(kLsIdCancel)});
    EXPECT_EQ(0, lnEndsDialog(nullptr, &left, &leftSize, &right, &rightSize, kInches));
    ASSERT_EQ(3u, d.seen().size());
    EXPECT_EQ(leftBox, focusAfterTyping);
    // A refused OK leaves the dialog open, which is why a third step has to cancel it.
    EXPECT_TRUE(d.seen(1).after.open);
    ASSERT_EQ(1u, boxes.realBoxes());
    EXPECT_EQ("Must enter a number", boxes.last().text);
    EXPECT_EQ(1u, boxes.beeps());
    EXPECT_EQ(rightBox, focusAfterOk);
    EXPECT_EQ(1, left);
    EXPECT_DOUBLE_EQ(1.0, leftSize);
    EXPECT_DOUBLE_EQ(2.0, rightSize);
}

TEST(LineEndsDialog, AKindNotOfferedKeepsThePreviousPlace)
{
    MsgRecorder boxes;
    int16_t left = 259, right = 50;
    double a = 1, b = 1;
    {
        // This first OK sets the places that the second dialog falls back to, so the result does
        // not depend on which tests ran earlier.
        DialogDriver d({dlgPress(kLsIdOk)});
        ASSERT_EQ(1, lnEndsDialog(nullptr, &left, &a, &right, &b, kInches));
    }
    // Neither 999 nor -4 is among the offered kinds. The places outlive the dialog call, so OK
    // returns 259 and 50 from the round before.
    left = 999;
    right = -4;
    {
        DialogDriver d({dlgPress(kLsIdOk)});
        ASSERT_EQ(1, lnEndsDialog(nullptr, &left, &a, &right, &b, kInches));
    }
    EXPECT_EQ(259, left);
    EXPECT_EQ(50, right);
}

struct DimEndStyle : ActiveView {};

TEST_F(DimEndStyle, OkStoresTheEndAndRecordsUndo)
{
    MsgRecorder boxes;
    const PagePoint pts[2] = {{1000, 1000}, {3000, 1000}};
    GmHandle span = edMakeObj(nullptr, kObtDimensionSpan, pts, 2);
    ASSERT_NE(span, nullptr);
    wsAppendObj(view, span);
    const DimSpanData before = spanOf(span);
    // Place 18 of the list is kind 40. The typed 0.5 inch is stored as 720, that is 1440 units to
    // the inch.
    DialogDriver d({DlgStep().select(kLsIdLeftList, 18).set(kLsIdLeftSize, "0.5").press(kLsIdSingleOk)});
    EXPECT_EQ(1, dimEndStyleCmd(view, span, kInches));
    EXPECT_EQ("End Style", d.seen(0).before.caption);
    const DimSpanData after = spanOf(span);
    EXPECT_EQ(40, after.endKind);
    EXPECT_EQ(720, after.endSize);
    EXPECT_EQ(before.p0, after.p0);
    EXPECT_TRUE(udCheck(view));
    // The checks from here on use the handle udUndo returns, not span.
    GmHandle back = udUndo(view, span);
    ASSERT_NE(back, nullptr);
    const DimSpanData undone = spanOf(back);
    EXPECT_EQ(before.endKind, undone.endKind);
    EXPECT_EQ(before.endSize, undone.endSize);
    {
        DialogDriver none({dlgPress(kLsIdCancel)});
        EXPECT_EQ(0, dimEndStyleCmd(view, back, kInches));
    }
    EXPECT_EQ(before.endKind, spanOf(back).endKind);
}
