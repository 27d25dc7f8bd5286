// Helpers of the object-editing tests: a frame with its records whose MDI
// client shows one document, so that its page view (a bare one: state and
// nothing else) is the active page view, with a one-page form attached.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>
#include "foundation/app.h"
#include "foundation/mwrec.h"
#include "model/frm.h"
#include "model/obdata.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/pg.h"
#include "tests/graphics/grtest_util.h"
#include "tests/support/msgrecorder.h"
#include "tests/workspace/wstest_util.h"
#include "workspace/docframe.h"
#include "workspace/rulpair.h"
#include "workspace/wsobj.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

// Builds a real window chain for object-editing tests and offers readers for record data.
// ActiveView creates a frame, an MDI client and a document whose view uses this procedure, then
// attaches a form with one page; tests derive from it and call its SetUp before touching the view.
// The view procedure handles creation and destruction and leaves the rest to Windows. The current
// frame is shared state, so TearDown puts the earlier one back before it destroys the windows. The
// free functions lock a record, copy out what is asked and unlock on return.
inline LRESULT CALLBACK edTestViewProc(HWND view, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE: wsOnCreate(view); return 0;
    case WM_DESTROY: wsOnDestroy(view); return 0;
    default: return DefWindowProcA(view, msg, wp, lp);
    }
}

inline LRESULT CALLBACK edTestFrameProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    return DefWindowProcA(w, msg, wp, lp);
}

struct ActiveView : testing::Test {
    HWND frame = nullptr, client = nullptr, doc = nullptr, view = nullptr, previous = nullptr;
    bool ownRulers = false;

    void SetUp() override
    {
        appSetRuntime(0);
        ensureClasses();
        HINSTANCE inst = GetModuleHandleA(nullptr);
        WNDCLASSA ruler = {};
        // The ruler classes may already be registered in this process; ownRulers records whether
        // this fixture added them, so that TearDown unregisters just its own.
        ownRulers = !GetClassInfoA(inst, "qz_ruler", &ruler);
        if (ownRulers) rulRegisterClasses(inst);
        wsRegisterClass(inst, "edtest_view", edTestViewProc);
        WNDCLASSA wc = {};
        wc.lpfnWndProc = edTestFrameProc;
        // Extra window bytes are fixed when the class is registered, so they must be asked for
        // here, before any frame exists.
        wc.cbWndExtra = kMwExtraBytes;
        wc.hInstance = inst;
        wc.lpszClassName = "EdTestFrame";
        RegisterClassA(&wc);
        frame = CreateWindowA("EdTestFrame", "", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 640, 480, nullptr,
                              nullptr, inst, nullptr);
        CLIENTCREATESTRUCT ccs = {nullptr, 0x7F00};
        client = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 620, 440,
                                 frame, nullptr, inst, &ccs);
        mwCreateFrameInfo(frame);
        mwSetMDIClient(frame, client);
        // Kept so that TearDown can restore the frame that was current before the test.
        previous = mwGetFrame();
        mwSetFrame(frame);
        doc = docCreateWindow(frame, client, "edtest_view", "a.qz", nullptr);
        view = docGetView(doc);
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(mwGetActiveWs(), view);
        GmHandle form = frmNew();
        frmAddPage(form, pgNewRecord(nullptr));
        ASSERT_TRUE(wsAttachForm(view, form, 0));
    }
    void TearDown() override
    {
        mwSetFrame(previous);
        mwFreeFrameInfo(frame);
        // Destroying the frame destroys its child windows too, the client, document and view among
        // them. That has to come first, because Windows refuses to unregister a class that still
        // has windows.
        DestroyWindow(frame);
        HINSTANCE inst = GetModuleHandleA(nullptr);
        UnregisterClassA("EdTestFrame", inst);
        UnregisterClassA("edtest_view", inst);
        if (ownRulers) {
            UnregisterClassA("qz_ruler", inst);
            UnregisterClassA("qz_rulerbtn", inst);
        }
    }

    template <class T>
    void setProp(int code, const T& value)
    {
        // The property is passed as a bare address, so T must be the exact type that belongs to
        // the code.
        ASSERT_EQ(wsSetPageProp(view, code, &value), 1);
    }
    ObjRec pageHeader()
    {
        ObjRec h = {};
        wsGetPageProp(view, kPgaHeader, &h);
        return h;
    }
};

// The record's bytes from the start of its type data to its length.
inline std::vector<unsigned char> typeData(GmHandle h)
{
    GmLock<ObjRec> r(h);
    if (!r) return {};
    const unsigned char* p = reinterpret_cast<const unsigned char*>(r.get());
    // The name lies between the fixed header and the type data, hence the added nameLen: with a
    // name of 4 bytes the copy starts at kObHeaderSize + 4. A handle that gives no record yields
    // an empty vector.
    return std::vector<unsigned char>(p + kObHeaderSize + r->nameLen, p + r->length);
}

inline int32_t dataI32(GmHandle h, int32_t off)
{
    GmLock<ObjRec> r(h);
    return obDataI32(r.get(), off, -12345);
}

inline int16_t dataI16(GmHandle h, int32_t off)
{
    GmLock<ObjRec> r(h);
    return obDataI16(r.get(), off, -12345);
}

inline PageRect rectOf(GmHandle h)
{
    // Zeroed first, so the result is defined even if nothing is written to it.
    PageRect r = {};
    obGetRect(h, &r);
    return r;
}
