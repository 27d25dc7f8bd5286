// The child edit window's command filter: the frame growth and the two ruler
// commands do nothing there, every other command reaches the editor and its
// answer comes back.
#include "tests/editor/txedit_fixture.h"
#include "editor/txsel.h"
#include "editor/txundo.h"
#include "editor/txwin.h"

class TxEditWndCommands : public TxEditFixture {};

TEST_F(TxEditWndCommands, FrameGrowthAndRulerCommandsAreSwallowed)
{
    open("Wrapped", "one");
    for (int id : {702, 2101, 2102}) {
        SCOPED_TRACE(id);
        setText("one");
        caretAt(0, 3);
        type("x");
        ASSERT_EQ(1, txCanUndo());
        EXPECT_EQ(0, txEditWndCommand(host, id, nullptr));
        // Passed on, 2101 and 2102 would have dropped the typing's undo step.
        EXPECT_EQ(1, txCanUndo());
        EXPECT_EQ("onex", lines());
    }
}

TEST_F(TxEditWndCommands, OtherCommandsReachTheEditor)
{
    open("Wrapped", "one\rtwo");
    EXPECT_EQ(0, txEditWndCommand(host, 215, nullptr));
    int32_t a = -1, b = -1;
    ASSERT_EQ(1, txGetSelOffsets(&a, &b));
    EXPECT_EQ(0, a);
    EXPECT_EQ(7, b);
    const std::string before = lines();
    caretAt(0, 3);
    type("x");
    ASSERT_NE(before, lines());
    EXPECT_EQ(0, txEditWndCommand(host, 200, nullptr));
    EXPECT_EQ(before, lines());
    // An id the editor has no use for comes back unhandled.
    EXPECT_EQ(1, txEditWndCommand(host, 9999, nullptr));
}
