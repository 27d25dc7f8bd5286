// A page view of the sample form at 25 % in single-page style, for the paint
// and zoom tests, and the 32-bpp DIB section they paint it on.
#pragma once
#include "tests/designer/dview_util.h"
#include "model/envsetup.h"
#include "foundation/map.h"
#include "workspace/wszoom.h"
#include "tests/support/dib32.h"
#include "tests/support/msgrecorder.h"

struct SampleView : DocFrame {
    HWND doc = nullptr, view = nullptr;
    void SetUp() override
    {
        DocFrame::SetUp();
        MsgRecorder rec;
        loadDefaultSetup("dview_paintprobe.set");
        doc = docOpenPath(frame, samplePath().c_str());
        ASSERT_NE(doc, nullptr) << samplePath();
        view = docGetView(doc);
        ASSERT_NE(view, nullptr);
        envSetHiliteHidden(0);
        envSetFieldHilite(0);
        SendMessageA(view, WM_COMMAND, 440, 0);
        SendMessageA(view, WM_COMMAND, 188, 0);
        pump();
    }
    RECT client() const
    {
        RECT r;
        GetClientRect(view, &r);
        return r;
    }
    void capture(Dib32& d)
    {
        wsEraseBkgnd(view, d.dc);
        wsPaintOn(view, d.dc, nullptr);
    }
    // A page point in the view's device pixels.
    POINT dev(int32_t x, int32_t y)
    {
        dcPushMapping();
        wsSelectMapping(view);
        POINT p = {dcPageToDevX(x), dcPageToDevY(y)};
        dcPopMapping();
        return p;
    }
    PagePoint page(POINT d)
    {
        dcPushMapping();
        wsSelectMapping(view);
        PagePoint p;
        dcDevToPagePt(MAKELPARAM(d.x, d.y), &p);
        dcPopMapping();
        return p;
    }
};
