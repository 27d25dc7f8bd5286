// The runtime's small helpers and its counterparts of design functions.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>
#include "foundation/app.h"
#include "shell/mwproc.h"
#include "foundation/str.h"
#include "foundation/wnd.h"
#include "model/layer.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/stubs.h"
#include "runtime/rtcounter.h"
#include "runtime/rws.h"
#include "tests/support/dib32.h"
#include "tests/support/dlgdriver.h"

namespace {
// Cuts a copy, since strTokenize writes into the text it is given. The first call passes the
// buffer and later calls pass nullptr to go on in it, so the buffer must stay alive and unmoved
// until the loop ends. The pieces are copied into strings before that.
std::vector<std::string> tokens(const char* text, const char* delims)
{
    // The + 1 takes the NUL along, so even an empty text gives a one-byte buffer and a valid
    // pointer.
    std::vector<char> buf(text, text + strlen(text) + 1);
    std::vector<std::string> out;
    for (char* t = strTokenize(buf.data(), delims); t; t = strTokenize(nullptr, delims)) out.push_back(t);
    return out;
}
}  // namespace

TEST(RtHelpers, TokenizeTable)
{
    struct Case {
        const char* text;
        const char* delims;
        std::vector<std::string> want;
    };
    // Empty pieces are treated by position: "a,,b" keeps the one in the middle, which strtok would
    // drop, while the leading blanks of "  x y" and the trailing comma of "a," give none. An empty
    // text gives no token at all.
    const Case cases[] = {
        {"a,,b", ",", {"a", "", "b"}},
        {"  x y", " ", {"x", "y"}},
        {"one;two", ";", {"one", "two"}},
        {"", ",", {}},
        {"a,", ",", {"a"}},
    };
    for (const Case& c : cases) EXPECT_EQ(tokens(c.text, c.delims), c.want) << c.text;
    // The text is cut in place.
    char text[] = "p,q";
    EXPECT_STREQ(strTokenize(text, ","), "p");
    // The comma at index 1 has become the NUL that ends "p". The next call has to continue behind
    // it, at "q".
    EXPECT_EQ(text[1], '\0');
    EXPECT_STREQ(strTokenize(nullptr, ","), "q");
    EXPECT_EQ(strTokenize(nullptr, ","), nullptr);
}

TEST(RtHelpers, FindNoCaseTable)
{
    struct Case {
        const char* text;
        const char* pattern;
        int32_t want;
    };
    // The result is the zero-based index of the match: "ABC" starts at 1 in "xabcx". An empty
    // pattern counts as not found, unlike strstr, which would match at the start. '[' lies between
    // the upper and lower case letters in ASCII and still has to match itself.
    const Case cases[] = {
        {"xabcx", "ABC", 1}, {"xabcx", "", -1}, {"ABC", "abc", 0}, {"abc", "abcd", -1},
        {"zzz", "y", -1},    {"a[b", "A[B", 0},  {"", "a", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(strFindNoCase(c.text, c.pattern), c.want) << c.text << " / " << c.pattern;
}

TEST(RtHelpers, PlaceBesideEndsAtTheWorkAreaBottom)
{
    RECT area;
    wndGetWorkArea(&area);
    // The window is 120 high, so this top leaves 50 pixels between its bottom edge and the end of
    // the work area, too few for the 100 high rectangle placed below.
    const int top = area.bottom - 50 - 120;
    HWND w = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, area.left + 300, top, 400, 120, nullptr,
                             nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(w, nullptr);
    RECT wr;
    GetWindowRect(w, &wr);
    // The expected numbers further down rest on these 50 pixels, so the test stops if the system
    // put the window elsewhere.
    ASSERT_EQ(wr.bottom, area.bottom - 50);
    RECT r = {0, 0, 200, 100};
    // The rectangle is moved in place and its own address returned; its 200 by 100 size is kept.
    EXPECT_EQ(wndPlaceBeside(w, &r, 17), &r);
    EXPECT_EQ(r.bottom, area.bottom);
    EXPECT_EQ(r.top, area.bottom - 100);
    EXPECT_EQ(wr.bottom - r.top, 50);   // overlaps the window by 50 pixels
    // The offset is half the difference of the widths: (400 - 200) / 2 = 100.
    EXPECT_EQ(r.left, area.left + 300 + 100);   // centred over the window
    EXPECT_EQ(r.right - r.left, 200);
    DestroyWindow(w);
}

TEST(RtHelpers, InvalidateChildrenSkipsButtonLists)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    // The class name is what sets this child apart from the plain one; its window procedure is
    // just the system default.
    wc.lpszClassName = "qz_btnlist";
    RegisterClassA(&wc);
    HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    HWND plain = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, parent, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    HWND list = CreateWindowExA(0, "qz_btnlist", "", WS_CHILD | WS_VISIBLE, 60, 0, 50, 50, parent, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(parent && plain && list);
    // New visible windows start with a pending update. It is painted away here, otherwise the
    // update rectangle found after the call would prove nothing.
    UpdateWindow(parent);
    UpdateWindow(plain);
    UpdateWindow(list);
    RECT r;
    EXPECT_FALSE(GetUpdateRect(plain, &r, FALSE));
    wndInvalidateChildren(parent);
    EXPECT_TRUE(GetUpdateRect(plain, &r, FALSE));
    EXPECT_FALSE(GetUpdateRect(list, &r, FALSE));
    // Destroying the parent destroys both children with it.
    DestroyWindow(parent);
}

TEST(RtHelpers, PathPickerOkCopiesCancelKeeps)
{
    char path[261] = "C:\\keep";
    {
        // The driver is set up before the call because the dialog is modal: dirPickDialog does not
        // return until the scripted step has pressed a button. The inner scope ends this driver
        // before the next dialog gets its own.
        DialogDriver d({dlgSetPress(100, "C:\\chosen", IDOK)});
        EXPECT_EQ(dirPickDialog(nullptr, path), IDOK);
        // Checked first because seen(0) needs a step that really ran.
        ASSERT_GE(d.stepsRun(), 1u);
        EXPECT_EQ(d.seen(0).before.caption, "Select a Path");
    }
    EXPECT_STREQ(path, "C:\\chosen");
    {
        DialogDriver d({dlgSetPress(100, "C:\\other", IDCANCEL)});
        // Cancel is reported as 0, not as IDCANCEL, and the path chosen in the first round has to
        // survive the text typed here.
        EXPECT_EQ(dirPickDialog(nullptr, path), 0);
    }
    EXPECT_STREQ(path, "C:\\chosen");
}

TEST(RtCounterparts, FixedAnswersTable)
{
    // The strings start non-empty, so the empty ones afterwards show that the call wrote to them.
    // Null buffers are accepted too.
    char text[3][16] = {"src", "usr", "pw"};
    EXPECT_EQ(rtOdbcGetConnStrings(nullptr, text[0], text[1], text[2]), 0);
    for (auto& t : text) EXPECT_STREQ(t, "");
    EXPECT_EQ(rtOdbcGetConnStrings(nullptr, nullptr, nullptr, nullptr), 0);
    unsigned char pattern[26];
    // A non-zero fill makes the cleared range visible: bytes 0 to 23 become zero and byte 24 must
    // keep 0xAB.
    memset(pattern, 0xAB, sizeof pattern);
    rtClearPatternRec(pattern);
    for (int i = 0; i < 24; ++i) EXPECT_EQ(pattern[i], 0) << i;
    EXPECT_EQ(pattern[24], 0xAB);
    int16_t id = 7;
    EXPECT_EQ(rtSkipCmdTableD("x", &id), 0);
    EXPECT_EQ(id, 0);

    struct Case {
        const char* name;
        long got, want;
    };
    // The calls run while this table is being built, before the first comparison. The loop below
    // merely compares stored results, and the name tells which row failed.
    const Case cases[] = {
        {"rtSkipEditStep", rtSkipEditStep(nullptr, nullptr, 3), 1},
        {"rtSkipUndoCheck", rtSkipUndoCheck(nullptr), 0},
        {"rtSkipAutoSaveB", rtSkipAutoSaveB(nullptr), 1},
        {"rtSkipAutoSaveC", rtSkipAutoSaveC(), 20},
        {"rtSkipAlignDlg", rtSkipAlignDlg(nullptr, nullptr), 0},
        {"rtSkipEditOptDlg", rtSkipEditOptDlg(nullptr, nullptr), 0},
        {"rtSkipFmtDlg", rtSkipFmtDlg(nullptr, nullptr), 0},
        {"rtSkipFieldDlgA", rtSkipFieldDlgA(nullptr, nullptr), 0},
        {"rtSkipFieldDlgB", rtSkipFieldDlgB(nullptr, nullptr), 0},
        {"rtSkipFieldDlgC", rtSkipFieldDlgC(nullptr, nullptr), 0},
        {"rtSkipCellStyleDlg", rtSkipCellStyleDlg(nullptr, nullptr), 0},
        {"rtSkipStyleMap", rtSkipStyleMap(5), 0},
        {"rtPassFieldFlags", static_cast<long>(rtPassFieldFlags(3, 0x1234)), 0x1234},
        {"rtOdbcFreeEnv", rtOdbcFreeEnv(nullptr), 1},
        {"rtSkipDrawItem", rtSkipDrawItem(nullptr, nullptr), 0},
        {"rtSkipSelectTool", rtSkipSelectTool(nullptr), 0},
        {"rtSkipDwgCall", rtSkipDwgCall(nullptr, 3, nullptr, "a.dwg", nullptr), 0},
        {"rmwCmdLineHook", rmwCmdLineHook("-x"), 0},
        {"rtSkipSearchA", rtSkipSearchA(nullptr), 1},
        {"rtSkipCmdHook", rtSkipCmdHook(nullptr), 1},
        {"rtSkipMergeHook", rtSkipMergeHook(nullptr), 0},
        {"rtSkipTabHook", rtSkipTabHook(nullptr), 0},
        {"rtFillHookFlag", rtFillHookFlag(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

// The same two functions answer by the program set with appSetRuntime: with 0 the strings stay and
// the result is 0, with 1 the strings are emptied and the result is 1. The 0 case runs first
// because it needs the strings still filled.
TEST(RtCounterparts, SharedStubsAnswerPerProgram)
{
    char s[8] = "s", u[8] = "u", p[8] = "p";
    appSetRuntime(0);
    EXPECT_EQ(odbcFreeEnv(nullptr), 0);
    odbcGetConnStrings(nullptr, s, u, p);
    EXPECT_STREQ(s, "s");
    appSetRuntime(1);
    EXPECT_EQ(odbcFreeEnv(nullptr), 1);
    odbcGetConnStrings(nullptr, s, u, p);
    EXPECT_STREQ(s, "");
    EXPECT_STREQ(p, "");
    // The setting outlives this test, so it is put back for the tests that follow.
    appSetRuntime(0);
}

TEST(RtCounterparts, MakeObjSetsHeaderAndRectOnly)
{
    // Sixteen bytes beyond the header stand for the object's own data; the 0x5A fill lets the test
    // see whether they were touched.
    GmHandle obj = gmReAlloc(nullptr, kObHeaderSize + 16);
    ASSERT_NE(obj, nullptr);
    {
        GmLock<unsigned char> b(obj);
        memset(b.get(), 0x5A, kObHeaderSize + 16);
    }
    // The points run from right to left, so the rectangle must be sorted, not copied: left is the
    // smaller x, 1000, and right the larger, 3000.
    const PagePoint pts[2] = {{3000, 200}, {1000, 900}};
    EXPECT_EQ(rtMakeObj(obj, 41, pts, 2), obj);
    {
        GmLock<ObjRec> r(obj);
        EXPECT_EQ(r->type, 41);
        EXPECT_EQ(r->layer, static_cast<uint8_t>(lyrGetCurrent()));
        EXPECT_EQ(r->nameLen, 0);
        EXPECT_EQ(r->fillKind, 0);
        EXPECT_EQ(r->xScale, 0xFFFF);
        EXPECT_EQ(r->yScale, 0xFFFF);
        GmLock<unsigned char> b(obj);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(b.get()[kObHeaderSize + i], 0x5A) << i;
    }
    PageRect rect;
    obGetRect(obj, &rect);
    EXPECT_EQ(rect.left, 1000);
    EXPECT_EQ(rect.top, 200);
    EXPECT_EQ(rect.right, 3000);
    EXPECT_EQ(rect.bottom, 900);
    gmFree(obj);
}

TEST(RtPaint, RequiredMarkIsARedBulletLeftOfTheBox)
{
    Dib32 d(400, 300, 0xFFFFFF);
    // One page unit to the pixel.
    const PageRect box = {300, 100, 380, 160};
    EXPECT_TRUE(rwsDrawRequiredMark(d.dc, &box, nullptr));
    // The square shares the box's top and ends at its left edge: x from 300 - 180 = 120 to 300, y
    // from 100 to 280. Its centre is (210, 190), and the samples at x 110 and y 290 lie 10 pixels
    // outside.
    EXPECT_EQ(d.at(210, 190), 0xFF0000u);   // centre of the 180 square left of the box
    EXPECT_EQ(d.at(310, 110), 0xFFFFFFu);   // the box itself stays
    EXPECT_EQ(d.at(110, 190), 0xFFFFFFu);   // left of the square
    EXPECT_EQ(d.at(210, 290), 0xFFFFFFu);   // below it
    // A square that misses the update rectangle is not drawn.
    const PageRect elsewhere = {0, 0, 100, 90};
    // A fresh white bitmap, as the first one already carries a bullet at the sampled point.
    Dib32 e(400, 300, 0xFFFFFF);
    EXPECT_FALSE(rwsDrawRequiredMark(e.dc, &box, &elsewhere));
    EXPECT_EQ(e.at(210, 190), 0xFFFFFFu);
    const PageRect meeting = {200, 180, 220, 200};
    EXPECT_TRUE(rwsDrawRequiredMark(e.dc, &box, &meeting));
    EXPECT_EQ(e.at(210, 190), 0xFF0000u);
}
