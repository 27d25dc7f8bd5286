// An edit opened on a text of samples/text.qz on a window of its own, with
// rulers kept by the test: the markers the editor puts on them, which are
// shown and whether their edges move, and markers a user moved.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>
#include "editor/txedit.h"
#include "editor/txeditlife.h"
#include "editor/txeditstate.h"
#include "editor/txhost.h"
#include "foundation/map.h"
#include "model/frm.h"
#include "model/obj.h"
#include "model/pfile.h"
#include "model/pg.h"

namespace paratest {

// Gives tests a fixture that opens an edit on a named text of the sample form and keeps the ruler
// state in plain memory in place of real rulers. SetUp opens the form, makes the host window and
// installs hooks, through which the editor's ruler calls land in one shared Rulers that a test
// reads or fills itself. open() needs the page and window from SetUp. The reading helpers copy
// lines, tabs and frame out of the open edit, so their results can be compared after it changes.
struct Rulers {
    // The ruler number indexes all three arrays, so it has to be 0 to 2.
    std::vector<int32_t> marks[3];
    int32_t step[3] = {0, 0, 0};
    int shown[3] = {0, 0, 0};
    // -1 means the hook was not called for that ruler, which keeps "left alone" apart from 0,
    // switched off.
    int movable[3] = {-1, -1, -1};
};

inline Rulers& rulers()
{
    static Rulers r;
    return r;
}

inline void setMarks(HWND, int ruler, const int32_t* marks, int count, int32_t step)
{
    // Null marks or a count of zero or less gives the range an end equal to its start, which
    // empties the list.
    rulers().marks[ruler].assign(marks, marks + (marks && count > 0 ? count : 0));
    rulers().step[ruler] = step;
}

inline int getMarks(HWND, int ruler, int32_t* marks, int max, int32_t* step)
{
    const std::vector<int32_t>& m = rulers().marks[ruler];
    // Copies no more than max marks but answers the full count: with 5 marks and a max of 3, three
    // are written and 5 is returned. Null marks just asks for the count.
    for (int i = 0; marks && i < max && i < static_cast<int>(m.size()); ++i) marks[i] = m[i];
    if (step) *step = rulers().step[ruler];
    return static_cast<int>(m.size());
}

inline void showMarks(HWND, int ruler, int word) { rulers().shown[ruler] = word; }
inline void edgesMovable(HWND, int ruler, bool on) { rulers().movable[ruler] = on ? 1 : 0; }
inline HDC pageDC(HWND w) { return dcGetPage(w); }
// The DC is handed back at once, so none stays checked out between calls.
inline void selectMapping(HWND w) { ReleaseDC(w, dcGetPage(w)); }

inline HWND makeHost()
{
    // Registered once per process, since a second registration of the same class name would fail.
    static const bool registered = [] {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "TxParaHost";
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        return RegisterClassA(&wc) != 0;
    }();
    (void)registered;
    return CreateWindowA("TxParaHost", "", WS_POPUP | WS_VISIBLE, 0, 0, 700, 500, nullptr, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

class ParaEdit : public ::testing::Test {
protected:
    GmHandle form = nullptr, page = nullptr;
    HWND host = nullptr;
    void SetUp() override
    {
        // The rulers are a function static and outlive a test, so what the last one left is
        // dropped here.
        rulers() = Rulers();
        dcSetScrollOrg(0, 0);
        unSetUnit(nullptr, kUnitInches);
        form = qzfOpenForm(nullptr, SAMPLE_DIR "/text.qz", 0, &page);
        ASSERT_NE(nullptr, page);
        host = makeHost();
        ASSERT_NE(nullptr, host);
        TxHostHooks h = {};
        h.getDC = pageDC;
        h.selectMapping = selectMapping;
        h.setRulerMarks = setMarks;
        h.getRulerMarks = getMarks;
        h.showRulerMarks = showMarks;
        h.setRulerEdgesMovable = edgesMovable;
        txSetHostHooks(&h);
    }
    void TearDown() override
    {
        // The edit ends first, while its window, its hooks and the form holding its object still
        // exist.
        if (txGetEditObj()) txCloseEdit(host);
        txSetHostHooks(nullptr);
        DestroyWindow(host);
        frmFree(form);
    }
    // The sample read again, its objects as the file has them.
    void reload()
    {
        // The edit stands on an object of the form about to be freed. Handles taken from named()
        // before a reload are stale after it.
        if (txGetEditObj()) txCloseEdit(host);
        frmFree(form);
        // Cleared so that a failed opening cannot pass the check below with the old page.
        page = nullptr;
        form = qzfOpenForm(nullptr, SAMPLE_DIR "/text.qz", 0, &page);
        ASSERT_NE(nullptr, page);
    }
    GmHandle named(const char* name)
    {
        for (GmHandle h = pgGetFirstObj(page); h; h = GmLock<ObjRec>(h)->next) {
            char n[32];
            obGetName(h, n);
            if (strcmp(n, name) == 0) return h;
        }
        return nullptr;
    }
    void open(const char* name)
    {
        GmHandle obj = named(name);
        ASSERT_NE(nullptr, obj) << name;
        ASSERT_EQ(1, txStartEdit(host, obj, 0, 0));
    }
    static std::vector<GmHandle> lines()
    {
        std::vector<GmHandle> out;
        for (GmHandle h = txGetFirstLine(); h; h = txNextLineRec(h)) out.push_back(h);
        return out;
    }
    static std::string bytesOf(GmHandle line)
    {
        // The length comes from the line's own count, so a zero byte inside a code does not cut
        // the string short. A line that cannot be locked gives an empty string.
        GmLock<TxLine> l(line);
        return l ? std::string(txLineBytes(l.get()), static_cast<size_t>(l->info.n)) : std::string();
    }
    static std::vector<std::string> texts()
    {
        std::vector<std::string> out;
        for (GmHandle h : lines()) out.push_back(bytesOf(h));
        return out;
    }
    static std::vector<int32_t> table()
    {
        std::vector<int32_t> out;
        // Unlocked only when the lock gave a table; otherwise the result stays empty.
        if (const int32_t* t = txLockTabs()) {
            out.assign(t, t + txGetTabCount());
            txUnlockTabs();
        }
        return out;
    }
    static RECT frame()
    {
        RECT f;
        txGetFrameRect(&f);
        return f;
    }
};

}  // namespace paratest
