// The "Graph Type" dialog driven as a real window: the four kinds in their
// order, the preselected kind, OK without a choice kept open with its
// message, a choice handed back, Cancel and the double-click.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "graphics/grfsel.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

namespace {

const char kNoKind[] = "You did not select a graph type.";
// This is the order on screen, not that of the kind numbers: the entries stand for 134, 136, 137
// and 135. Several tests rely on the index.
const std::vector<std::string> kNames = {"X-Y Plot", "Time-Series", "Pie Chart", "Bar Chart"};

// Nothing selected in the list, as after a click beside every item.
DlgStep noChoice()
{
    // LB_SETCURSEL with -1 takes away the selection of a single-selection list box.
    return DlgStep().run([](HWND d) { SendDlgItemMessageA(d, kGrfSelIdList, LB_SETCURSEL, static_cast<WPARAM>(-1), 0); });
}

struct GraphType : testing::Test {
    MsgRecorder boxes;
};

// The kind starts as 134 and the last entry is picked, so reading 135 shows that the choice was
// written back and not just the preselection kept.
TEST_F(GraphType, ListsTheFourKindsAndHandsBackTheChosenOne)
{
    int16_t kind = 134;
    DialogDriver d({DlgStep().selectText(kGrfSelIdList, "Bar Chart").press(IDOK)});
    EXPECT_EQ(IDOK, grfSelectKind(nullptr, &kind));
    ASSERT_EQ(1u, d.stepsRun());
    const DlgSnapshot& s = d.seen(0).before;
    EXPECT_EQ("Graph Type", s.caption);
    EXPECT_EQ(kNames, s.items(kGrfSelIdList));
    EXPECT_EQ("LISTBOX", s.at(kGrfSelIdList).className);
    EXPECT_FALSE(d.seen(0).after.open);
    EXPECT_EQ(135, kind);
    EXPECT_EQ(0u, boxes.count());
}

// A kind of 0 preselects the first entry, so plain OK turns it into 134. The other kinds come back
// unchanged although their list positions follow another order.
TEST_F(GraphType, PreselectsTheGivenKind)
{
    struct Case {
        int16_t given;
        std::vector<int> selected;
        int16_t answered;   // after OK with the preselection
    };
    const Case cases[] = {
        {0, {0}, 134}, {134, {0}, 134}, {136, {1}, 136}, {137, {2}, 137}, {135, {3}, 135},
    };
    for (const Case& c : cases) {
        int16_t kind = c.given;
        DialogDriver d({dlgPress(IDOK)});
        EXPECT_EQ(IDOK, grfSelectKind(nullptr, &kind)) << c.given;
        ASSERT_EQ(1u, d.stepsRun()) << c.given;
        EXPECT_EQ(c.selected, d.seen(0).before.at(kGrfSelIdList).selected) << c.given;
        EXPECT_EQ(c.answered, kind) << c.given;
    }
    EXPECT_EQ(0u, boxes.count());
}

TEST_F(GraphType, OkWithoutAChoiceSaysSoAndKeepsTheDialogOpen)
{
    int16_t kind = 134;
    // The second step can run because the first OK is refused and the same dialog stays up.
    DialogDriver d({noChoice().press(IDOK), DlgStep().selectText(kGrfSelIdList, "Pie Chart").press(IDOK)});
    EXPECT_EQ(IDOK, grfSelectKind(nullptr, &kind));
    ASSERT_EQ(2u, d.stepsRun());
    EXPECT_TRUE(d.seen(0).after.open);
    EXPECT_EQ("Graph Type", d.seen(0).after.caption);
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ(kNoKind, boxes.last().text);
    // The masks cut the type down to its buttons and icon, so other flags of the box do not matter
    // here.
    EXPECT_EQ(static_cast<unsigned>(MB_OK | MB_ICONINFORMATION), boxes.last().type & (MB_TYPEMASK | MB_ICONMASK));
    EXPECT_FALSE(d.seen(1).after.open);
    EXPECT_EQ(137, kind);
}

// Unlike 0, an unknown kind such as 99 selects no entry. OK is then refused with the message, and
// Cancel leaves the 99 in place.
TEST_F(GraphType, AKindOutsideTheListPreselectsNothing)
{
    int16_t kind = 99;
    DialogDriver d({dlgPress(IDOK), dlgPress(IDCANCEL)});
    EXPECT_EQ(0, grfSelectKind(nullptr, &kind));
    ASSERT_EQ(2u, d.stepsRun());
    EXPECT_TRUE(d.seen(0).before.at(kGrfSelIdList).selected.empty());
    EXPECT_TRUE(d.seen(0).after.open);
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ(kNoKind, boxes.last().text);
    EXPECT_EQ(99, kind);
}

// The entry picked before Cancel must not reach the caller: the answer is 0 and the kind is still
// 136.
TEST_F(GraphType, CancelAnswersNoneAndLeavesTheKind)
{
    int16_t kind = 136;
    DialogDriver d({DlgStep().selectText(kGrfSelIdList, "Bar Chart").press(IDCANCEL)});
    EXPECT_EQ(0, grfSelectKind(nullptr, &kind));
    ASSERT_EQ(1u, d.stepsRun());
    EXPECT_FALSE(d.seen(0).after.open);
    EXPECT_EQ(136, kind);
    EXPECT_EQ(0u, boxes.count());
}

TEST_F(GraphType, ADoubleClickInTheListChooses)
{
    int16_t kind = 0;
    // press(0) presses no button, so the double-click message alone has to close the dialog as OK
    // does.
    DialogDriver d({DlgStep().selectText(kGrfSelIdList, "Time-Series").command(kGrfSelIdList, LBN_DBLCLK).press(0)});
    EXPECT_EQ(IDOK, grfSelectKind(nullptr, &kind));
    ASSERT_EQ(1u, d.stepsRun());
    EXPECT_FALSE(d.seen(0).after.open);
    EXPECT_EQ(136, kind);
}

// The double-click goes through the same check as OK: without a selection it brings the message
// and the dialog waits for the next step.
TEST_F(GraphType, ADoubleClickWithoutAChoiceKeepsTheDialogOpen)
{
    int16_t kind = 0;
    DialogDriver d({noChoice().command(kGrfSelIdList, LBN_DBLCLK).press(0),
                    DlgStep().selectText(kGrfSelIdList, "X-Y Plot").press(IDOK)});
    EXPECT_EQ(IDOK, grfSelectKind(nullptr, &kind));
    ASSERT_EQ(2u, d.stepsRun());
    EXPECT_TRUE(d.seen(0).after.open);
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ(kNoKind, boxes.last().text);
    EXPECT_EQ(134, kind);
}

// The list on a window of the test's own, as the runtime's wizard page uses it.
TEST_F(GraphType, TheKindListFillsAnyListBoxAndReadsItsChoice)
{
    HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, parent);
    HWND list = CreateWindowExA(0, "LISTBOX", "", WS_CHILD | LBS_NOTIFY, 0, 0, 150, 150, parent,
                                reinterpret_cast<HMENU>(321), nullptr, nullptr);
    ASSERT_NE(nullptr, list);
    struct Case {
        int16_t given;
        int16_t read;
    };
    // Here 0 selects nothing and reads back as 0, whereas the dialog turns a 0 into the first
    // entry. 133 and -1 lie outside the list and read as 0 too.
    const Case cases[] = {{134, 134}, {136, 136}, {137, 137}, {135, 135}, {0, 0}, {133, 0}, {-1, 0}};
    for (const Case& c : cases) {
        grfFillKindList(list, c.given);
        // The same list box is filled seven times, so the count stays at 4 only if each fill
        // clears the old entries first.
        EXPECT_EQ(4, SendMessageA(list, LB_GETCOUNT, 0, 0)) << c.given;
        EXPECT_EQ(c.read, grfGetSelKind(parent, 321)) << c.given;
    }
    char text[32] = "";
    SendMessageA(list, LB_GETTEXT, 3, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ("Bar Chart", text);
    // A control number without a window and a null parent both read as 0, the same answer as no
    // selection.
    EXPECT_EQ(0, grfGetSelKind(parent, 999));
    EXPECT_EQ(0, grfGetSelKind(nullptr, 321));
    grfFillKindList(nullptr, 134);
    // Destroying the parent destroys the list box with it.
    DestroyWindow(parent);
}

TEST(GraphTypeNames, TheKindsInListOrder)
{
    const int16_t kinds[] = {134, 136, 137, 135};
    for (int i = 0; i < 4; ++i) {
        int16_t k = 0;
        ASSERT_STREQ(kNames[static_cast<size_t>(i)].c_str(), grfKindListName(i, &k));
        EXPECT_EQ(kinds[i], k);
    }
    // An index outside 0 to 3 gives null, and the pointer for the kind may then be null as well.
    EXPECT_EQ(nullptr, grfKindListName(4, nullptr));
    EXPECT_EQ(nullptr, grfKindListName(-1, nullptr));
}
}  // namespace
