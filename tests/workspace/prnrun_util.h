// Print runs of a real page view against the fake printer: every job call
// and every page drawn (with the scroll origin it was drawn at) in one log.
#pragma once
#include <cstring>
#include <string>
#include <vector>
#include "foundation/map.h"
#include "foundation/prn.h"
#include "foundation/prnabort.h"
#include "model/pgdraw.h"
#include "tests/foundation/fakeprinter.h"
#include "tests/foundation/prnhome.h"
#include "tests/support/msgrecorder.h"
#include "tests/workspace/wstest_util.h"
#include "workspace/prnrun.h"

inline FakePrinter*& printLogOwner()
{
    static FakePrinter* f = nullptr;
    return f;
}

// "Draw <index> <x> <y>": the page and the scroll origin it was drawn at.
inline void recordDraw(HWND, HDC, GmHandle, int index)
{
    int32_t x, y;
    dcGetScrollOrg(&x, &y);
    if (printLogOwner())
        printLogOwner()->calls.push_back("Draw " + std::to_string(index) + " " +
                                         std::to_string(x) + " " + std::to_string(y));
}

struct PrintRun : testing::Test {
    PrnHome* home = nullptr;
    FakePrinter* fake = nullptr;
    MsgRecorder* boxes = nullptr;
    HWND host = nullptr;
    HWND view = nullptr;
    GmHandle form = nullptr;

    void SetUp() override
    {
        appSetRuntime(0);
        home = new PrnHome;
        fake = new FakePrinter;
        boxes = new MsgRecorder;
        printLogOwner() = fake;
        pgSetFillInHooks(nullptr, recordDraw);
        ASSERT_TRUE(prnStart(nullptr, nullptr));
        host = newHost();
        view = newView(host);
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override
    {
        pgSetFillInHooks(nullptr, nullptr);
        printLogOwner() = nullptr;
        if (host) DestroyWindow(host);
        delete boxes;
        delete fake;
        delete home;
    }
    void attach(GmHandle f, int16_t current = 0)
    {
        form = f;
        ASSERT_TRUE(wsAttachForm(view, form, current));
        fake->calls.clear();
    }
    // The log without the abort procedure's installation.
    std::vector<std::string> log() const
    {
        std::vector<std::string> out;
        for (const std::string& c : fake->calls)
            if (c != "SetAbortProc") out.push_back(c);
        return out;
    }
    std::vector<std::string> draws() const
    {
        std::vector<std::string> out;
        for (const std::string& c : fake->calls)
            if (c.compare(0, 5, "Draw ") == 0) out.push_back(c);
        return out;
    }
    PrintJobRec allPages(int copies = 1)
    {
        PrintJobRec job;
        prnInitJob(&job, view, kPrnJobPrint, wsGetPageCount(view), wsGetCurPageIndex(view),
                   nullptr, nullptr, nullptr);
        job.range = kPrnRangeAll;
        job.copies = static_cast<int16_t>(copies);
        return job;
    }
};

typedef std::vector<std::string> Calls;

struct OwnWindowSearch {
    const char* caption;
    HWND found;
};

inline BOOL CALLBACK ownWindowStep(HWND w, LPARAM lp)
{
    OwnWindowSearch* s = reinterpret_cast<OwnWindowSearch*>(lp);
    char text[128] = "";
    GetWindowTextA(w, text, sizeof text);
    if (strcmp(text, s->caption) != 0) return TRUE;
    s->found = w;
    return FALSE;
}

// A window of this thread with the caption; tests run side by side under one
// window server, so FindWindow could answer another test's window.
inline HWND ownWindow(const char* caption)
{
    OwnWindowSearch s = {caption, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), ownWindowStep, reinterpret_cast<LPARAM>(&s));
    return s.found;
}
