// The fixture of the cell-editing tests: a real window at 100 % (15 page
// units a pixel), an edit table opened on a table built by tbMakeTable (at
// (150, 150): pixel (10, 10); columns 900 wide, rows 450 high) and a
// recording stand-in for the editor and page-view hooks.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "foundation/map.h"
#include "richtext/txformat.h"
#include "richtext/txtext.h"
#include "richtext/txcode.h"
#include "tables/tbcur.h"
#include "tables/tbedit.h"
#include "tables/tbgeom.h"
#include "tables/tbhooks.h"
#include "tables/tbsel.h"
#include "tables/tbundo.h"
#include "tests/tables/tbtest_util.h"

// The hook lambdas below capture nothing, so whatever they record or answer passes through this
// struct. A test sets changed, result, dragOk and dragTo before the call it examines and reads the
// counters and recorded values afterwards.
struct TbFakeEditor {
    GmHandle obj = nullptr;        // the object the edit was opened on
    int opens = 0, closes = 0;
    bool changed = false;
    std::string result = "\x01";   // text the editor hands back; "\x01" keeps the object's
    PageRect moved = {};
    int scrolledX = 0, scrolledY = 0;
    int autoScrolls = 0;
    bool dragOk = true;
    PagePoint dragTo = {};
    std::string name;
    int32_t colours[3] = {};
    bool cutCopy = false;
    int modified = 0;
};
inline TbFakeEditor& tbFake()
{
    // A static local of an inline function is one object for the whole program, so the hooks and
    // the tests see the same state even from different source files.
    static TbFakeEditor f;
    return f;
}

inline void tbInstallFakeHooks()
{
    // Hooks that are not assigned below stay null.
    TbViewHooks h = {};
    h.startEdit = [](HWND, GmHandle obj, int32_t) {
        // The handle itself is kept, not a copy of the object; endEdit later gives the same handle
        // back, or the one editResult put in its place.
        tbFake().obj = obj;
        ++tbFake().opens;
        return 1;
    };
    h.editResult = [](HWND, bool* changed) -> GmHandle {
        TbFakeEditor& f = tbFake();
        *changed = f.changed;
        // New text means a new object: it takes over the rectangle and format of the old one,
        // which is then freed, so a handle the caller kept from before is stale.
        if (f.result != "\x01" && f.obj) {
            PageRect r;
            obGetRect(f.obj, &r);
            int32_t colours[3] = {0, 0, 0xFFFFFF};
            TxFormat fmt;
            TxFormat* p = txLockFormat(f.obj);
            // The format is copied out because the pointer into the object is good only while the
            // lock is held.
            fmt = *p;
            gmUnlock(f.obj);
            GmHandle fresh = txCreateObj(&r, colours, &fmt, f.result.empty() ? nullptr : f.result.c_str());
            gmFree(f.obj);
            f.obj = fresh;
            // Back to "\x01", so that a second call returns the replaced object instead of
            // building another.
            f.result = "\x01";
        }
        return f.obj;
    };
    h.endEdit = [](HWND) {
        TbFakeEditor& f = tbFake();
        ++f.closes;
        GmHandle o = f.obj;
        // The object belongs to the caller from here on. Clearing the field keeps TearDown from
        // freeing it a second time.
        f.obj = nullptr;
        return o;
    };
    h.editRect = [](PageRect* out) {
        if (!tbFake().obj) return false;
        obGetRect(tbFake().obj, out);
        return true;
    };
    h.editMove = [](HWND, const PageRect* r) { tbFake().moved = *r; };
    h.scrollH = [](HWND, int32_t n) {
        tbFake().scrolledX += n;
        // Answers that the whole distance was scrolled.
        return n;
    };
    h.scrollV = [](HWND, int32_t n) {
        tbFake().scrolledY += n;
        return n;
    };
    h.autoScroll = [](HWND, POINT*) {
        ++tbFake().autoScrolls;
        return 0;
    };
    h.setModified = [](HWND) { ++tbFake().modified; };
    h.trackDrag = [](HWND, UINT, LPARAM, PagePoint* pts, TbFeedbackFn, void*, COLORREF) {
        // Only the end point is written; pts[0] stays as the caller set it.
        pts[1] = tbFake().dragTo;
        return tbFake().dragOk;
    };
    h.showSelState = [](HWND, const int32_t colours[3], const LOGFONTA*, const char* name, bool, bool cutCopy) {
        TbFakeEditor& f = tbFake();
        f.name = name;
        for (int i = 0; i < 3; ++i) f.colours[i] = colours[i];
        f.cutCopy = cutCopy;
    };
    tbSetViewHooks(&h);
}

struct TbCellTest : testing::Test {
    HWND view = nullptr;
    GmHandle table = nullptr;
    void SetUp() override
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "tbCellView";
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        // From the second test in a process on, the class already exists and this call fails. The
        // result is ignored because the first registration still serves.
        RegisterClassA(&wc);
        view = CreateWindowExA(0, "tbCellView", "Cells", WS_POPUP | WS_VISIBLE, 40, 40, 300, 200, nullptr, nullptr,
                               wc.hInstance, nullptr);
        ASSERT_NE(view, nullptr);
        dcSetScrollOrg(0, 0);
        dcInitMapping(view);
        HDC dc = GetDC(view);
        dcSetZoomOnDC(dc, 100);
        ReleaseDC(view, dc);
        // The fake outlives each test, so counters and answers of the previous one are wiped here.
        tbFake() = TbFakeEditor{};
        tbInstallFakeHooks();
        tbUndoClear();
    }
    // Overwrites the table handle, so a test that opens several tables must close and free the
    // previous one first. A failed assertion here leaves only this function, not the test that
    // called it.
    void open(const TbSpec& s)
    {
        table = tbMakeTable(s);
        ASSERT_TRUE(tbOpenEdit(table));
        tbSetPixelSizes();
    }
    void TearDown() override
    {
        // A running cell edit is ended first, while the table, the hooks and the window it uses
        // still exist.
        if (tbHasCurCell()) tbEndCellEdit(view);
        tbCloseEdit();
        gmFree(table);
        gmFree(tbFake().obj);
        tbFake().obj = nullptr;
        tbSetViewHooks(nullptr);
        DestroyWindow(view);
        dcExitMapping();
    }
    static TbCell cell(int c, int r)
    {
        TbCell x;
        tbGetCellRec(&x, static_cast<int16_t>(c), static_cast<int16_t>(r));
        // The record has been copied into x, so the lock can go at once.
        tbUnlockCells();
        x.column = static_cast<uint8_t>(c);
        x.row = static_cast<uint8_t>(r);
        return x;
    }
    static void select(int c0, int r0, int c1, int r1)
    {
        const TbCell a = cell(c0, r0), e = cell(c1, r1);
        tbSelSet(&a, &e);
    }
    static std::vector<int> range()
    {
        int16_t v[4];
        tbSelRange(&v[0], &v[1], &v[2], &v[3]);
        return {v[0], v[1], v[2], v[3]};
    }
    static std::string cellText(int c, int r)
    {
        GmHandle t = tbTextDup(static_cast<int16_t>(c), static_cast<int16_t>(r));
        // Sets a cell without a text handle apart from one whose text is empty.
        if (!t) return "<none>";
        std::string s;
        {
            GmLock<char> p(t);
            s.assign(p.get(), static_cast<size_t>(txstrlen(p.get())));
        }
        gmFree(t);
        return s;
    }
    // Client pixel of a page point at 100 % with no scrolling.
    static LPARAM at(int32_t x, int32_t y) { return MAKELPARAM(x / 15, y / 15); }
};
