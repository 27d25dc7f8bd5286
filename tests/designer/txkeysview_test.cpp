// Keys and commands of a text edited on a real page view: while the edit is
// open the view's procedure is the edit's, so the frame's Undo accelerator
// reaches the typing and not the object steps.
#include "tests/designer/dview_util.h"
#include "tests/designer/textsample.h"
#include "designer/mwcmd.h"
#include "editing/edcmds.h"
#include "editing/udstep.h"
#include "editor/txanywnd.h"
#include "editor/txedit.h"
#include "editor/txeditlife.h"
#include "model/pg.h"
#include "workspace/doc.h"
#include "workspace/wsmode.h"
#include "workspace/wsview.h"
#include "tests/support/msgrecorder.h"

namespace {
// The edited text's bytes, every line's joined.
std::string editText()
{
    std::string out;
    for (GmHandle h = txGetFirstLine(); h; h = txNextLineRec(h)) {
        GmLock<TxLine> l(h);
        out.append(txLineBytes(l.get()), static_cast<size_t>(l->info.n));
    }
    return out;
}

int viewObjectCount(HWND view)
{
    int n = 0;
    for (GmHandle h = pgGetFirstObj(wsGetCurPage(view)); h; h = GmLock<ObjRec>(h)->next) ++n;
    return n;
}
}  // namespace

TEST_F(DocFrame, CtrlZWhileATextIsEditedUndoesTheTyping)
{
    MsgRecorder rec;
    HWND doc = docOpenPath(frame, textSample().c_str());
    ASSERT_NE(nullptr, doc);
    HWND view = docGetView(doc);
    GmHandle text = objNamed(view, "Wrapped");
    ASSERT_NE(nullptr, text);
    const int objects = viewObjectCount(view);
    ASSERT_TRUE(edEditText(view, text));
    ASSERT_EQ(kTxEditMode, wsGetMode(view));
    const std::string before = editText();
    txSetCaret(txGetFirstLine(), 0);
    // Typed through the view's procedure, as the keyboard does.
    SendMessageA(view, WM_CHAR, 'Q', 0);
    SendMessageA(view, WM_CHAR, 'R', 0);
    ASSERT_EQ("QR" + before, editText());
    // An object step recorded meanwhile must not be what Ctrl+Z undoes.
    udRecordDelete(view, objNamed(view, "Right"));
    // The accelerator's command reaches the frame, which hands it on to the
    // active page view.
    mwCommand(frame, client, view, MAKEWPARAM(200, 1), 0);
    // The typed letters are gone (undo may stamp the paragraphs' own codes).
    const std::string after = editText();
    EXPECT_EQ(std::string::npos, after.find("QR"));
    EXPECT_EQ(0u, after.find("This paragraph wraps inside a fixed frame"));
    EXPECT_EQ(text, txGetEditObj());
    EXPECT_EQ(kTxEditMode, wsGetMode(view));
    EXPECT_EQ(objects, viewObjectCount(view));
    EXPECT_NE(nullptr, objNamed(view, "Right"));
    // Esc ends the edit through the view's own message 1025.
    SendMessageA(view, WM_CHAR, 27, 0);
    pump();
    EXPECT_EQ(nullptr, txGetEditObj());
    EXPECT_NE(kTxEditMode, wsGetMode(view));
    EXPECT_EQ(0u, rec.count());
}
