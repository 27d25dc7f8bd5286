// A text edited in place on a real page view: the edit takes the view over
// as mode 20, parks its state in the view while the view does not have the
// focus, comes back with it, and ends when another document takes over,
// with the object as it was.
#include "tests/designer/dview_util.h"
#include "tests/designer/textsample.h"
#include "designer/mwtxmenu.h"
#include "editor/txanywnd.h"
#include "editor/txedit.h"
#include "editor/txeditlife.h"
#include "foundation/gm.h"
#include "model/pg.h"
#include "workspace/doc.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"
#include "tests/support/msgrecorder.h"

namespace {
std::string recordBytes(GmHandle h)
{
    GmLock<ObjRec> r(h);
    return r ? std::string(reinterpret_cast<const char*>(r.get()), static_cast<size_t>(r->length)) : std::string();
}

}  // namespace

TEST_F(DocFrame, TextEditedOnThePageViewParksAndEndsWithTheDocument)
{
    MsgRecorder rec;
    HWND doc = docOpenPath(frame, textSample().c_str());
    ASSERT_NE(nullptr, doc);
    HWND view = docGetView(doc);
    GmHandle text = objNamed(view, "Wrapped");
    ASSERT_NE(nullptr, text);
    const std::string before = recordBytes(text);
    ASSERT_EQ(1, txEditObject(view, text, 701, 0, 1));
    EXPECT_EQ(kTxEditMode, wsGetMode(view));
    EXPECT_EQ(text, txGetEditObj());
    EXPECT_EQ(view, txGetEditWnd());
    // The Edit menu's filler reads the open edit.
    const MenuTxState s = menuReadTxState();
    EXPECT_FALSE(s.canUndo);
    EXPECT_FALSE(s.hasSelection);
    EXPECT_FALSE(s.plainEdit);
    EXPECT_EQ(400, s.fmt.weight);

    // The focus goes to a window of the frame and comes back, as the system
    // tells the view of it: the state is parked in the view meanwhile.
    txSetCaret(txGetFirstLine(), 3);
    SendMessageA(view, WM_KILLFOCUS, reinterpret_cast<WPARAM>(frame), 0);
    EXPECT_NE(nullptr, wsGetTextEditState(view));
    // What the rest of the program does meanwhile.
    txSetCaret(txGetLastLine(), 0);
    SendMessageA(view, WM_SETFOCUS, reinterpret_cast<WPARAM>(frame), 0);
    EXPECT_EQ(nullptr, wsGetTextEditState(view));
    EXPECT_EQ(text, txGetEditObj());
    EXPECT_EQ(txGetFirstLine(), txGetCaretLine());
    EXPECT_EQ(3, txGetCaretOffset());

    // Another document taking over ends the view's mode, and so the edit,
    // with the text written back.
    HWND other = docNewBlank(frame);
    ASSERT_NE(nullptr, other);
    EXPECT_EQ(nullptr, txGetEditObj());
    EXPECT_NE(kTxEditMode, wsGetMode(view));
    EXPECT_EQ(nullptr, wsGetTextEditState(view));
    EXPECT_EQ(before, recordBytes(text));
    EXPECT_EQ(0u, rec.count());
    pump();
}
