// The runtime page window's dispatcher: every id of its table with the
// result it records, the undo keep list, box-relative ids, unknown ids and
// sends from other threads.
#include "tests/runtime/rwstest_util.h"
#include "shell/envfile.h"
#include <algorithm>
#include <set>
#include <atomic>
#include <thread>
#include <vector>
#include "editor/txedit.h"
#include "tests/foundation/fakeprinter.h"
#include "tests/support/msgrecorder.h"
#include "model/pg.h"
#include "store/gw.h"
#include "workspace/thumb.h"
#include "runtime/rmwcmd.h"

namespace {
struct RtCmd : testing::Test {
    HWND host = nullptr;
    HWND view = nullptr;
    void SetUp() override
    {
        appSetRuntime(1);
        envLoadSetup(nullptr);
        envSetZoomCode(-1);
        envSetZoom(100);
        host = newHost();
        ASSERT_NE(host, nullptr);
        view = newRtView(host, formWith(3));
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(wsGetPageCount(view), 3);
    }
    void TearDown() override
    {
        if (IsWindow(host)) DestroyWindow(host);
        appSetRuntime(0);
    }
    LRESULT send(int id, LPARAM lp = 0) { return SendMessageA(view, WM_COMMAND, static_cast<WPARAM>(id), lp); }
};

// Cancels a dialog of this thread that a command runs ("File Option").
BOOL CALLBACK cancelDialog(HWND w, LPARAM)
{
    char cls[16] = "";
    GetClassNameA(w, cls, sizeof cls);
    if (lstrcmpA(cls, "#32770") == 0 && IsWindowVisible(w)) PostMessageA(w, WM_COMMAND, IDCANCEL, 0);
    return TRUE;
}

// Closes any popup menu or dialog a command opens, so no test waits on it.
void CALLBACK closeMenus(HWND, UINT, UINT_PTR, DWORD)
{
    EndMenu();
    EnumThreadWindows(GetCurrentThreadId(), cancelDialog, 0);
}

std::set<int> idSet(std::initializer_list<std::pair<int, int>> ranges)
{
    std::set<int> s;
    for (auto r : ranges)
        for (int i = r.first; i <= r.second; ++i) s.insert(i);
    return s;
}
}  // namespace

TEST_F(RtCmd, EveryIdRecordsItsResultAndDoneFlag)
{
    // The result lists, by id.
    const std::set<int> oneOrTwo = idSet({{106, 106}, {113, 115}, {137, 137}, {150, 150}, {156, 156}, {160, 160},
                                          {203, 203}, {617, 619}, {626, 626}, {680, 680}, {684, 685},
                                          {1201, 1203}, {1220, 1221}, {9101, 9101}, {9114, 9114}, {9134, 9134},
                                          {9136, 9136}, {9143, 9143}, {9150, 9151}, {9153, 9153}, {9171, 9171},
                                          {9191, 9192}, {9194, 9194}, {9200, 9201}, {9205, 9206}, {9229, 9229},
                                          {9260, 9260}, {9270, 9271}, {9401, 9401}, {9428, 9428},
                                          {9631, 9633}, {9712, 9712}});
    const std::set<int> oneOrZero = idSet(
        {{111, 111}, {130, 130}, {143, 143}, {701, 701}, {9094, 9094}, {9102, 9102}, {9104, 9105}, {9108, 9109},
         {9115, 9116}, {9118, 9118}, {9122, 9122}, {9124, 9129}, {9140, 9141}, {9180, 9180}, {9182, 9183},
         {9187, 9189}, {9197, 9197}, {9211, 9211}, {9261, 9261}, {9264, 9264}, {9310, 9310}, {9410, 9411},
         {9413, 9413}, {9422, 9422}, {9426, 9426}, {9450, 9450}, {9700, 9700}, {9702, 9703}, {9710, 9710},
         {9207, 9207}, {9209, 9209}, {9425, 9425}, {9731, 9731}, {9440, 9443}});
    const std::set<int> alwaysOne = idSet(
        {{1, 2}, {5, 6}, {176, 176}, {180, 189}, {200, 202}, {216, 216}, {439, 442}, {486, 486}, {625, 625},
         {720, 720}, {729, 729}, {810, 810}, {866, 866}, {877, 877}, {891, 891}, {894, 894}, {911, 911},
         {931, 932}, {942, 942}, {960, 960}, {1100, 1100}, {1130, 1130}, {2100, 2100}, {2250, 2251},
         {5000, 5001}, {9006, 9007}, {9010, 9012}, {9078, 9081}, {9087, 9088}, {9113, 9113}, {9117, 9117},
         {9119, 9119}, {9135, 9135}, {9170, 9170}, {9179, 9179}, {9181, 9181}, {9219, 9219}, {9222, 9227},
         {9235, 9235}, {9240, 9240}, {9242, 9242}, {9254, 9254}, {9262, 9262}, {9300, 9300}, {9400, 9400},
         {9427, 9427}, {9429, 9429}, {9431, 9431}, {9620, 9620}, {9713, 9714}, {9720, 9720}});
    const std::set<int> stays = idSet({{30, 32}, {34, 37}, {39, 39}, {179, 179}, {1225, 1225}, {2220, 2220},
                                       {5003, 5003}, {9004, 9005}, {9220, 9220}});
    // What the services that work today answer with lParam 0 on page 1 of 3
    // (a new record and the data check succeed on an unchanged form; taking
    // a hand-over succeeds with none pending): the rest fail (their modules
    // have not landed) or miss their argument.
    const std::set<int> succeed = {618, 619, 684, 685, 1220, 1221, 9118, 9151, 9153, 9197, 9200, 9260, 9442, 9443, 9700, 9710, 9731};
    const std::set<int> noArgument = {9088, 9209, 9211, 9425, 9431};
    const std::set<int> closesForm = {9101, 9117, 9119};

    MsgRecorder boxes;
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, closeMenus);
    int n = 0;
    const int* ids = rwsCommandIds(&n);
    ASSERT_GT(n, 180);
    for (int i = 0; i < n; ++i) {
        const int id = ids[i];
        const int lists = oneOrTwo.count(id) + oneOrZero.count(id) + alwaysOne.count(id) + stays.count(id);
        ASSERT_EQ(lists, 1) << "id " << id << " belongs to exactly one result list";
        // These close the form (and with it the fill-in state): tried on their own.
        if (closesForm.count(id)) continue;
        wsSetCmdResult(view, 77);
        fisSetCmdResult(view, 77);
        EXPECT_EQ(send(id), 0) << id;
        int16_t want;
        if (stays.count(id) || noArgument.count(id)) want = -1;
        else if (alwaysOne.count(id)) want = 1;
        else if (oneOrTwo.count(id)) want = succeed.count(id) ? 1 : 2;
        else want = succeed.count(id) ? 1 : 0;
        EXPECT_EQ(wsGetCmdResult(view), want) << "id " << id;
        EXPECT_EQ(fisGetCmdResult(view), want == -1 ? -1 : (want != 0 ? 1 : 0)) << "id " << id;
    }
    KillTimer(nullptr, timer);
    txSetTraceFlag(false);
    // Every id the lists name is in the table.
    std::set<int> table(ids, ids + n);
    for (const auto* s : {&oneOrTwo, &oneOrZero, &alwaysOne, &stays})
        for (int id : *s) EXPECT_TRUE(table.count(id)) << id;
    int userObject = 0;
    for (const RecordedBox& b : boxes.boxes()) userObject += b.text == "Got user object completed.";
    EXPECT_EQ(userObject, 1);
}

TEST_F(RtCmd, PrinterSetupRunsForThePageWindow)
{
    FakePrinter fake;
    MsgRecorder rec;
    ASSERT_TRUE(prnStart(nullptr, nullptr));
    const size_t before = fake.dialogFlags.size();
    send(113);
    ASSERT_EQ(fake.dialogFlags.size(), before + 1);
    EXPECT_EQ(fake.dialogFlags.back(), static_cast<DWORD>(PD_PRINTSETUP | PD_RETURNIC));
    EXPECT_EQ(rec.count(), 0u);
}

TEST_F(RtCmd, CloseRecordsDoneAndDropsTheForm)
{
    MsgRecorder boxes;
    wsSetCmdResult(view, 77);
    EXPECT_EQ(send(9101), 0);
    EXPECT_EQ(wsGetCmdResult(view), 1);
    EXPECT_EQ(wsGetForm(view), nullptr);
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(RtCmd, BoxRelativeUnknownAndAcceptedIds)
{
    send(891);
    ASSERT_EQ(wsGetCmdResult(view), 1);
    EXPECT_EQ(send(20000), 1);   // no boxes: box 0 is still a notification
    EXPECT_EQ(wsGetCmdResult(view), 1);
    struct Case {
        int id;
        LRESULT answer;
        int16_t result;
    };
    const Case cases[] = {{20001, 1, -1}, {1950, 1, -1}, {431, 1, -1}, {432, 1, -1}, {9004, 0, -1}, {891, 0, 1}};
    for (const Case& c : cases) {
        wsSetCmdResult(view, 5);
        EXPECT_EQ(send(c.id), c.answer) << c.id;
        EXPECT_EQ(wsGetCmdResult(view), c.result) << c.id;
    }
}

TEST_F(RtCmd, UndoSnapshotKeptOrDropped)
{
    const int keep[] = {0, 30, 176, 191, 200, 216, 439, 602, 1225, 2251, 9113, 9300};
    const int drop[] = {617, 1, 9150, 1950, 20001};
    for (int id : keep) EXPECT_TRUE(rwsKeepsUndo(id)) << id;
    for (int id : drop) EXPECT_FALSE(rwsKeepsUndo(id)) << id;
    fisSetUndo(view, gmFromStr("snapshot"), 2);
    send(216);
    int16_t kind = 0;
    EXPECT_NE(fisGetUndo(view, &kind), nullptr);
    EXPECT_EQ(kind, 2);
    send(617);
    EXPECT_EQ(fisGetUndo(view, &kind), nullptr);
    EXPECT_EQ(kind, 0);
}

TEST_F(RtCmd, PageTurnsRecordTheirResults)
{
    struct Case {
        int id;
        LPARAM lp;
        int16_t page, result;
    };
    const Case cases[] = {{617, 0, 0, 2}, {618, 0, 1, 1}, {618, 0, 2, 1}, {618, 0, 2, 2},
                          {1220, 0, 0, 1}, {1221, 0, 2, 1}, {619, 1, 1, 1}, {619, 9, 1, 2}};
    for (const Case& c : cases) {
        send(c.id, c.lp);
        EXPECT_EQ(wsGetCurPageIndex(view), c.page) << c.id;
        EXPECT_EQ(wsGetCmdResult(view), c.result) << c.id;
    }
}

TEST_F(RtCmd, TestComboIsAnInchSquareAnInchIn)
{
    send(9620);
    HWND combo = wndFindChild(view, "combobox", nullptr);
    ASSERT_NE(combo, nullptr);
    RECT r;
    GetWindowRect(combo, &r);
    EXPECT_EQ(r.right - r.left, 96);   // 1440 page units at 100 % on a 96-dpi screen
    EXPECT_EQ(r.bottom - r.top, 96);
    dcPushMapping();
    wsSelectMapping(view);
    const int32_t x0 = dcPageToDevX(0), y0 = dcPageToDevY(0);
    dcPopMapping();
    POINT tl = {r.left, r.top};
    ScreenToClient(view, &tl);
    EXPECT_EQ(tl.x - x0, 96);
    EXPECT_EQ(tl.y - y0, 96);
}

TEST_F(RtCmd, PointerIdsFromAnotherThreadAreIgnored)
{
    GmHandle obj = reinterpret_cast<GmHandle>(0x1234);
    LRESULT answers[2] = {-9, -9};
    // The second send waits until the first result has been read, or the
    // pumping loop could run both before it looks.
    std::atomic<bool> second(false);
    std::thread t([&] {
        answers[0] = SendMessageA(view, WM_COMMAND, 9713, reinterpret_cast<LPARAM>(obj));
        while (!second) Sleep(1);
        answers[1] = SendMessageA(view, WM_COMMAND, 891, 0);
    });
    // Both sends arrive while this thread pumps; record the result of each.
    int16_t results[2] = {0, 0};
    wsSetCmdResult(view, 5);
    for (int i = 0; i < 2000 && answers[0] == -9; ++i) {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
        Sleep(1);
    }
    results[0] = wsGetCmdResult(view);
    second = true;
    for (int i = 0; i < 2000 && answers[1] == -9; ++i) {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
        Sleep(1);
    }
    results[1] = wsGetCmdResult(view);
    t.join();
    EXPECT_EQ(answers[0], 1);
    EXPECT_EQ(results[0], -1);
    EXPECT_EQ(answers[1], 0);
    EXPECT_EQ(results[1], 1);
    EXPECT_TRUE(rwsArgIsPointer(9713));
    EXPECT_TRUE(rwsArgIsPointer(150));
    EXPECT_FALSE(rwsArgIsPointer(891));
}

TEST_F(RtCmd, WindowWithoutStateRecordsNothing)
{
    EXPECT_EQ(rwsCommand(host, 891, 0), 0);
    EXPECT_EQ(wsGetCmdResult(host), -1);
    EXPECT_EQ(fisGetCmdResult(host), -1);
    EXPECT_EQ(rwsCommand(nullptr, 1950, 0), 1);
}

namespace {
// A result block as the thumbnail grid hands it out, items of the view.
GmHandle gridResult(HWND view, std::initializer_list<int16_t> pages, int32_t selected)
{
    std::vector<ThumbItem> items;
    for (int16_t p : pages) items.push_back(ThumbItem{view, p});
    GmHandle d = gwNewData(view, 0, kThumbKind);
    gwSetElements(d, gmFromBytes(items.data(), static_cast<int32_t>(items.size() * kThumbItemSize)),
                  static_cast<int32_t>(items.size()), kThumbItemSize, selected);
    GmHandle r = gwdMakeResult(d, nullptr);
    gwFreeData(d);
    return r;
}

std::string pageTitle(HWND view, int i)
{
    char t[64] = "";
    pgGetTitleBuf(wsGetPage(view, static_cast<int16_t>(i)), t, 60);
    return t;
}
}  // namespace

TEST_F(RtCmd, PanoramicViewChoosesClosesAndIgnoresReorders)
{
    EXPECT_EQ(send(866), 0);
    EXPECT_EQ(wsGetCmdResult(view), 1);
    HWND grid = wsGetPanoramicWnd(view);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(gwGetCount(grid), 3);
    EXPECT_EQ(gwGetSelected(grid), 0);
    // A second 866 answers the open one.
    send(866);
    EXPECT_EQ(wsGetPanoramicWnd(view), grid);

    // The reorder notice changes nothing here; its block is freed all the same.
    GmHandle reorder = gridResult(view, {2, 1, 0}, 0);
    wsSetCmdResult(view, 77);
    send(5003, reinterpret_cast<LPARAM>(reorder));
    EXPECT_EQ(wsGetCmdResult(view), -1);
    EXPECT_FALSE(gwIsResult(reorder));
    EXPECT_EQ(pageTitle(view, 0), "Page 0");
    EXPECT_EQ(pageTitle(view, 2), "Page 2");

    // Choosing the current page posts nothing; choosing page 3 turns to it.
    send(5000, reinterpret_cast<LPARAM>(gridResult(view, {0, 1, 2}, 0)));
    EXPECT_FALSE(hasCommand(drainPosted(view), 619));
    send(5000, reinterpret_cast<LPARAM>(gridResult(view, {0, 1, 2}, 2)));
    pump();
    EXPECT_EQ(wsGetCurPageIndex(view), 2);

    // Closing the grid makes the page window forget it.
    send(5001);
    EXPECT_EQ(wsGetPanoramicWnd(view), nullptr);
    DestroyWindow(grid);
}

TEST_F(RtCmd, AShownPanoramicViewHoldsBackTheFramesOtherCommands)
{
    send(866);
    HWND grid = wsGetPanoramicWnd(view);
    ASSERT_NE(grid, nullptr);
    // Next Page, Last Page and 100 % from the frame are dropped with 0.
    const int held[] = {618, 685, 185};
    for (int id : held) {
        wsSetCmdResult(view, 77);
        EXPECT_EQ(rmwCommand(host, nullptr, view, static_cast<WPARAM>(id), 0), 0) << id;
        EXPECT_EQ(wsGetCmdResult(view), 77) << id;
        EXPECT_FALSE(thumbPassesCommand(view, id)) << id;
    }
    pump();
    EXPECT_EQ(wsGetCurPageIndex(view), 0);
    // The grid's own notices go on: choosing page 2 turns to it.
    EXPECT_TRUE(thumbPassesCommand(view, 5003));
    rmwCommand(host, nullptr, view, 5000, reinterpret_cast<LPARAM>(gridResult(view, {0, 1, 2}, 1)));
    pump();
    EXPECT_EQ(wsGetCurPageIndex(view), 1);
    // Once the grid is closed, Next Page reaches the page window again.
    rmwCommand(host, nullptr, view, 5001, 0);
    EXPECT_EQ(wsGetPanoramicWnd(view), nullptr);
    EXPECT_TRUE(thumbPassesCommand(view, 618));
    rmwCommand(host, nullptr, view, 618, 0);
    pump();
    EXPECT_EQ(wsGetCurPageIndex(view), 2);
    DestroyWindow(grid);
}
