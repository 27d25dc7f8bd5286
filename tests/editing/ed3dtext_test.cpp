// The 3-D text tool and the edit command on a real page view: the new text
// opens its dialog, Cancel deletes it again, OK keeps it selected; the edit
// command opens the dialog on a 3-D text.
#include "tests/editing/seltest_util.h"
#include "editing/eddraw.h"
#include "richtext/tx3d.h"
#include "tests/support/dlgdriver.h"

namespace {
struct Tool3D : SelView {};

TEST_F(Tool3D, CancelDeletesTheNewText)
{
    const size_t before = top().size();
    DialogDriver d({dlgPress(IDCANCEL)});
    edChooseTool(view, 1355, kObt3DText);
    settle();
    ASSERT_EQ(d.stepsRun(), 1u);
    EXPECT_EQ(d.seen(0).before.text(kTx3dIdText), "text");
    EXPECT_EQ(top().size(), before);
    EXPECT_EQ(current(), nullptr);
}

TEST_F(Tool3D, OkKeepsTheNewTextSelectedAndTheEditCommandOpensIt)
{
    const size_t before = top().size();
    DialogDriver d({DlgStep().set(kTx3dIdText, "Raised").press(IDOK)});
    edChooseTool(view, 1355, kObt3DText);
    settle();
    ASSERT_EQ(top().size(), before + 1);
    GmHandle obj = current();
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obGetType(obj), kObt3DText);
    {
        GmLock<ObjRec> r(obj);
        int32_t held = 0;
        const Tx3dData* dd = tx3dDataOf(r.get(), &held);
        ASSERT_NE(dd, nullptr);
        EXPECT_STREQ(tx3dGetText(dd, held), "Raised") << dd->count << " " << dd->mask << " " << dd->size << " "
                                                      << held << " " << r->length << " " << d.stepsRun();
    }
    DialogDriver e({DlgStep().select(kTx3dIdStyle, 1).press(IDOK)});
    command(401);
    ASSERT_EQ(e.stepsRun(), 1u);
    EXPECT_EQ(e.seen(0).before.text(kTx3dIdText), "Raised");
    GmLock<ObjRec> r(current());
    EXPECT_EQ(tx3dDataOf(r.get(), nullptr)->style, 0x115);
}
}  // namespace
