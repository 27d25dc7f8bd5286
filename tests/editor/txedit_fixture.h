// An open edit of one text of samples/text.qz on a window of its own, with
// the text replaced by the test's own rich text; what the editor asks of
// its host (the Undo, Cut and Copy buttons, scrolling, the end message) is
// recorded.
#pragma once
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "editor/txcaret.h"
#include "editor/txedit.h"
#include "editor/txeditdc.h"
#include "editor/txeditlife.h"
#include "editor/txeditstate.h"
#include "editor/txgeom.h"
#include "editor/txhost.h"
#include "editor/txsel.h"
#include "editor/txtype.h"
#include "editor/txundo.h"
#include "foundation/map.h"
#include "model/frm.h"
#include "model/objgeom.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "richtext/txtext.h"

// Collects what the editor asks of its host and gives each test an open edit with known content.
// The hooks are plain function pointers without a context argument, so they reach the log through
// one shared static instance. SetUp loads the page, makes the window and installs the hooks; a
// test then calls open, which starts the edit and hands over to setText. setText empties the log
// as its last step, so a test sees only the calls that its own actions cause.
struct TxHostLog {
    std::vector<int> undoButton;     // 1 enabled, 0 greyed, in order
    std::vector<int> cutCopy;
    std::vector<int32_t> scrolls;
    std::vector<std::string> messages;  // the message callback's texts ("" for none)
    std::vector<std::pair<WPARAM, LPARAM>> ends;  // 1025 posted
    static TxHostLog& get()
    {
        static TxHostLog log;
        return log;
    }
};

inline LRESULT CALLBACK txFixtureProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    // The edit window's dispatcher runs Undo (200) on the open edit.
    if (msg == WM_COMMAND && LOWORD(wp) == 200) {
        txUndo(w);
        return 0;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

class TxEditFixture : public ::testing::Test {
protected:
    GmHandle form = nullptr, page = nullptr;
    HWND host = nullptr;

    static HDC pageDC(HWND w) { return dcGetPage(w); }
    static void noteUndo(bool on) { TxHostLog::get().undoButton.push_back(on ? 1 : 0); }
    static void noteCutCopy(bool on) { TxHostLog::get().cutCopy.push_back(on ? 1 : 0); }
    // Besides recording the distance, this moves the scroll origin as a real view would, so later
    // caret and position sums see the scrolled page. The distance comes in page units and is
    // converted to device units first.
    static void scrollV(HWND, int32_t d)
    {
        TxHostLog::get().scrolls.push_back(d);
        int32_t x = 0, y = 0;
        dcGetScrollOrg(&x, &y);
        dcSetScrollOrg(x, y + dcPageToDevCY(d));
    }
    // A null text is stored as "", because a std::string cannot be built from a null pointer.
    static void message(HWND, int, int, const char* text) { TxHostLog::get().messages.push_back(text ? text : ""); }

    void SetUp() override
    {
        // The log outlives each test, so whatever the previous one left is dropped here.
        TxHostLog::get() = TxHostLog();
        dcSetScrollOrg(0, 0);
        form = qzfOpenForm(nullptr, SAMPLE_DIR "/text.qz", 0, &page);
        ASSERT_NE(nullptr, page);
        // The static initialiser runs once per process; a second registration of the same class
        // name would fail.
        static const bool registered = [] {
            WNDCLASSA wc = {};
            wc.lpfnWndProc = txFixtureProc;
            wc.hInstance = GetModuleHandleA(nullptr);
            wc.lpszClassName = "TxEditFixtureHost";
            wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
            return RegisterClassA(&wc) != 0;
        }();
        (void)registered;
        host = CreateWindowA("TxEditFixtureHost", "", WS_POPUP | WS_VISIBLE, 0, 0, 700, 500, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(nullptr, host);
        // Hooks not set below stay null.
        TxHostHooks h = {};
        h.getDC = pageDC;
        h.scrollV = scrollV;
        h.enableUndo = noteUndo;
        h.enableCutCopy = noteCutCopy;
        txSetHostHooks(&h);
    }
    void TearDown() override
    {
        // The edit is closed first, while its window, the hooks and the form that holds its object
        // still exist.
        if (txGetEditObj()) txCloseEdit(host);
        txSetHostHooks(nullptr);
        dcSetScrollOrg(0, 0);
        DestroyWindow(host);
        frmFree(form);
    }
    GmHandle named(const char* name)
    {
        // The temporary lock in the loop step lasts only while the next handle is read.
        for (GmHandle h = pgGetFirstObj(page); h; h = GmLock<ObjRec>(h)->next) {
            char n[32];
            obGetName(h, n);
            if (strcmp(n, name) == 0) return h;
        }
        return nullptr;
    }
    void setFormatFlags(const char* name, int32_t flag, bool on)
    {
        // The name must be on the page, as the record is used without a null check.
        GmLock<ObjRec> r(named(name));
        TxFormat* f = txFormatOf(r.get());
        if (on) f->flags |= flag;
        else f->flags &= ~flag;
    }
    // Opens the text and gives it the rich text (hard returns make lines);
    // the caret at the start, no selection, no undo step, insert mode.
    void open(const char* name, const std::string& rich, int32_t maxChars = 0)
    {
        GmHandle obj = named(name);
        ASSERT_NE(nullptr, obj) << name;
        ASSERT_EQ(1, txStartEdit(host, obj, maxChars, 0));
        setText(rich);
    }
    // Can be called again during an open edit to start over with other text.
    void setText(const std::string& rich)
    {
        GmHandle first = txGetFirstLine();
        // The first line is kept and emptied, so the list is never without a line and the caret
        // has a place to go before the insertion.
        if (txNextLineRec(first)) txDeleteLines(txNextLineRec(first), txGetLastLine());
        txSetLineText(first, "");
        txSetCaret(first, 0);
        if (!rich.empty()) txInsertRich(host, rich.c_str(), nullptr, nullptr);
        txSetCaret(txGetFirstLine(), 0);
        txClearSel();
        // The insertion above is itself an edit, so its selection and undo step are cleared away.
        txClearUndo();
        txSetInsertMode(1);
        TxHostLog::get() = TxHostLog();
    }
    // Every line's bytes, joined with '|' between lines.
    static std::string lines()
    {
        std::string out;
        for (GmHandle h = txGetFirstLine(); h; h = txNextLineRec(h)) {
            if (h != txGetFirstLine()) out += '|';
            GmLock<TxLine> l(h);
            // The stored count sets the length, not a terminator. Lines "ab\r" and "cd" give
            // "ab\r|cd".
            out.append(txLineBytes(l.get()), static_cast<size_t>(l->info.n));
        }
        return out;
    }
    static int lineCount()
    {
        int n = 0;
        for (GmHandle h = txGetFirstLine(); h; h = txNextLineRec(h)) ++n;
        return n;
    }
    // The index is looked up at the time of the call, so it follows lines added or removed before
    // it.
    static TxPos pos(int line, int32_t offset) { return TxPos{txLineAt(line), offset}; }
    static void caretAt(int line, int32_t offset) { txSetCaret(txLineAt(line), offset); }
    void type(const char* s)
    {
        // Without the cast, characters from 0x80 up would arrive as negative numbers.
        for (; *s; ++s) txTypeChar(host, static_cast<unsigned char>(*s));
    }
    // The 1025 messages posted to the host.
    std::vector<std::pair<WPARAM, LPARAM>> ends()
    {
        std::vector<std::pair<WPARAM, LPARAM>> out;
        MSG m;
        while (PeekMessageA(&m, host, WM_USER + 1, WM_USER + 1, PM_REMOVE)) out.push_back({m.wParam, m.lParam});
        return out;
    }
};
