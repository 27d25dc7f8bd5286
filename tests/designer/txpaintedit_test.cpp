// An open edit painted with the page on a real page view: untouched, the
// growing and the vertical text look as the object's own drawing draws
// them, pixel for pixel; a dirty line range repaints only its lines.
#include "tests/designer/dview_util.h"
#include "tests/designer/textsample.h"
#include "editor/txanywnd.h"
#include "editor/txedit.h"
#include "editor/txeditstate.h"
#include "editor/txgeom.h"
#include "editor/txredraw.h"
#include "foundation/gm.h"
#include "foundation/map.h"
#include "model/pg.h"
#include "richtext/txpaint.h"
#include "workspace/doc.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"
#include "workspace/wszoom.h"
#include "tests/support/dib32.h"
#include "tests/support/msgrecorder.h"
#include <cstring>
#include <string>
#include <vector>

namespace {
std::vector<uint32_t> capture(HWND view, int w, int h)
{
    Dib32 d(w, h);
    wsEraseBkgnd(view, d.dc);
    wsPaintOn(view, d.dc, nullptr);
    return std::vector<uint32_t>(d.bits, d.bits + w * h);
}

int differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
    return n;
}
}  // namespace

TEST_F(DocFrame, UntouchedEditPaintsAsTheObjectDrawsItself)
{
    MsgRecorder rec;
    HWND doc = docOpenPath(frame, textSample().c_str());
    ASSERT_NE(nullptr, doc);
    HWND view = docGetView(doc);
    pump();
    RECT c;
    GetClientRect(view, &c);
    // The wrapped and the right-aligned texts lie over the page's margin
    // guides, which show through a text without a background; made opaque,
    // the wrapped one hides the guide under its background in both
    // drawings. (The two-column text is left out: the edit lays its lines out
    // across the whole frame, one column.)
    const struct {
        const char* name;
        bool opaque;
    } cases[] = {{"Growing", false}, {"Wrapped", false}, {"Right", false}, {"Vertical", false}, {"Wrapped", true}};
    for (const auto& t : cases) {
        SCOPED_TRACE(std::string(t.name) + (t.opaque ? " opaque" : ""));
        GmHandle text = objNamed(view, t.name);
        ASSERT_NE(nullptr, text);
        txSetOpaque(text, t.opaque);
        wsSetSelObj(view, text);
        const std::vector<uint32_t> before = capture(view, c.right, c.bottom);
        ASSERT_EQ(1, txEditObject(view, text, 701, 0, 1));
        EXPECT_EQ(kTxEditMode, wsGetMode(view));
        const std::vector<uint32_t> editing = capture(view, c.right, c.bottom);
        EXPECT_EQ(0, differing(before, editing));
        ASSERT_EQ(1, txDetachEdit(view, 0, 0));
        pump();
    }
    EXPECT_EQ(0u, rec.count());
}

TEST_F(DocFrame, DirtyLinesRepaintOnlyTheirLines)
{
    MsgRecorder rec;
    HWND doc = docOpenPath(frame, textSample().c_str());
    ASSERT_NE(nullptr, doc);
    HWND view = docGetView(doc);
    pump();
    GmHandle text = objNamed(view, "Wrapped");
    ASSERT_EQ(1, txEditObject(view, text, 701, 0, 1));
    RECT c;
    GetClientRect(view, &c);
    Dib32 d(c.right, c.bottom);
    wsEraseBkgnd(view, d.dc);
    wsPaintOn(view, d.dc, nullptr);
    const std::vector<uint32_t> full(d.bits, d.bits + c.right * c.bottom);
    // The second line's text changes in memory; only it is redrawn, on the
    // capture's DC in the view's mapping.
    GmHandle second = txNextLineRec(txGetFirstLine());
    {
        GmLock<TxLine> l(second);
        txLineBytes(l.get())[0] = 'X';
    }
    txResetRedraw();
    txAddDirtyLines(second, second);
    dcPushMapping();
    wsSelectMapping(view);
    const int saved = SaveDC(d.dc);
    dcPreparePage(d.dc);
    SetTextAlign(d.dc, TA_BASELINE | TA_LEFT);
    SetBkMode(d.dc, TRANSPARENT);
    txDrawLines(d.dc, second, second);
    RECT lines;
    txGetRangeLinesRect(second, second, &lines);
    POINT box[2] = {{lines.left, lines.top}, {lines.right, lines.bottom}};
    LPtoDP(d.dc, box, 2);
    RestoreDC(d.dc, saved);
    dcPopMapping();
    int inside = 0, outside = 0;
    for (int y = 0; y < c.bottom; ++y)
        for (int x = 0; x < c.right; ++x) {
            const size_t i = static_cast<size_t>(y) * c.right + x;
            if (full[i] == d.bits[i]) continue;
            if (x >= box[0].x && x <= box[1].x && y >= box[0].y && y <= box[1].y) ++inside;
            else ++outside;
        }
    EXPECT_GT(inside, 0);
    EXPECT_EQ(0, outside);
    ASSERT_EQ(1, txDetachEdit(view, 0, 0));
    pump();
}
