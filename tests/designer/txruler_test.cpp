// Markers moved on the real rulers of a page view while a text is edited on
// it: the view hands the rulers' commands to the edit, whose frame and stops
// follow; without an edit the commands change nothing.
#include "tests/designer/dview_util.h"
#include "tests/designer/textsample.h"
#include "editor/txanywnd.h"
#include "editor/txedit.h"
#include "editor/txeditlife.h"
#include "editor/txtabs.h"
#include "foundation/gm.h"
#include "model/objgeom.h"
#include "model/pg.h"
#include "workspace/doc.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"
#include "tests/support/msgrecorder.h"

namespace {
std::vector<int32_t> marksOf(HWND view, int ruler)
{
    int32_t step = 0;
    std::vector<int32_t> m(std::max(0, rulGetMarks(view, ruler, nullptr, 0, &step)));
    if (!m.empty()) rulGetMarks(view, ruler, m.data(), static_cast<int>(m.size()), &step);
    return m;
}

int32_t widthOf(GmHandle obj)
{
    PageRect r;
    obGetRect(obj, &r);
    return r.right - r.left;
}
}  // namespace

TEST_F(DocFrame, RulerMarkersMovedWhileATextIsEditedReshapeItsFrame)
{
    MsgRecorder rec;
    HWND doc = docOpenPath(frame, textSample().c_str());
    ASSERT_NE(nullptr, doc);
    HWND view = docGetView(doc);
    GmHandle text = objNamed(view, "Wrapped");
    ASSERT_NE(nullptr, text);
    const int32_t width = widthOf(text);

    // Without an edit the rulers' command changes nothing.
    SendMessageA(view, WM_COMMAND, kTxCmdRulerH, 0);
    EXPECT_EQ(width, widthOf(text));

    ASSERT_EQ(1, txEditObject(view, text, 701, 0, 1));
    EXPECT_EQ(std::vector<int32_t>({4320, 5040, 5760, 6480, 7200, 7320}), marksOf(view, kTxRulerH));
    EXPECT_EQ(std::vector<int32_t>({720, 2340}), marksOf(view, kTxRulerV));

    // As the ruler's drag leaves them: the right edge 720 in, the stop past
    // it gone; the ruler posts its command to the view.
    const int32_t narrower[] = {4320, 5040, 5760, 6480, 6600};
    rulSetMarks(view, kTxRulerH, narrower, 5, 720);
    SendMessageA(view, WM_COMMAND, kTxCmdRulerH, 0);
    EXPECT_EQ(width - 720, widthOf(text));
    RECT f;
    txGetFrameRect(&f);
    EXPECT_EQ(6600, f.right);
    // Seven lines now: the frame and the vertical ruler grew with them.
    EXPECT_EQ(2610, f.bottom);
    EXPECT_EQ(std::vector<int32_t>({720, 2610}), marksOf(view, kTxRulerV));
    EXPECT_EQ(std::vector<int32_t>({4320, 5040, 5760, 6480, 6600}), marksOf(view, kTxRulerH));

    txDetachEdit(view, 0, 0);
    EXPECT_EQ(nullptr, txGetEditObj());
    EXPECT_TRUE(marksOf(view, kTxRulerH).empty());
    EXPECT_EQ(0u, rec.count());
    pump();
}
