// The animated library control: its text, its entries by tick, Halt,
// Continue, Reset and Restart, a missing library, and the test dialog.
#include "tests/workspace/wstest_util.h"
#include "model/obpack.h"
#include "model/objtree.h"
#include "store/olb.h"
#include "tests/foundation/dibcanvas.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"
#include "workspace/aooc.h"

namespace {
std::string tempLib(const char* name)
{
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    return std::string(dir) + name;
}

// The colours of the library's three rectangles, entry by entry.
const COLORREF kEntryColour[] = {RGB(255, 0, 0), RGB(0, 160, 0), RGB(0, 0, 255)};

// A library of three rectangles, half an inch by a quarter, red, green and blue.
bool writeLib(const std::string& path)
{
    DeleteFileA(path.c_str());
    GmHandle lib = olbNewLib(nullptr, kOlbKind, nullptr, "OLB", "Quillvane Object Lib (*.olb)\0*.olb\0", "olb",
                             path.c_str());
    bool ok = lib && olbCreateFile(nullptr, lib, path.c_str()) == 1;
    for (int i = 0; ok && i < 3; ++i) {
        GmHandle obj = newFilledBox(("R" + std::to_string(i)).c_str(), PageRect{1000, 1000, 1720, 1360},
                                    kEntryColour[i]);
        GmHandle rec = obPackTree(obj);
        ok = rec && olbAppendObj(nullptr, lib, rec, ("R" + std::to_string(i)).c_str()) != 0;
        gmFree(rec);
        obFreeTree(obj);
    }
    olbFreeLib(lib);
    return ok;
}

struct Animated : testing::Test {
    HWND host = nullptr;
    std::string path = tempLib("aooc_test.olb");
    void SetUp() override
    {
        aoocRegister(GetModuleHandleA(nullptr));
        host = newHost();
        ShowWindow(host, SW_SHOW);
    }
    void TearDown() override
    {
        DestroyWindow(host);
        UnregisterClassA(kAoocClass, GetModuleHandleA(nullptr));
        DeleteFileA(path.c_str());
    }
    HWND control(const std::string& text)
    {
        return CreateWindowExA(0, kAoocClass, text.c_str(), WS_CHILD | WS_VISIBLE, 0, 0, 120, 120, host,
                               reinterpret_cast<HMENU>(200), GetModuleHandleA(nullptr), nullptr);
    }
    static int32_t current(HWND c)
    {
        AoocState* s = aoocLock(c);
        const int32_t v = s ? s->current : -1;
        aoocUnlock(c);
        return v;
    }
    // The colour at the middle of what the control shows now, and at a corner.
    static uint32_t shownColour(HWND c, uint32_t* corner = nullptr)
    {
        DibCanvas canvas(120, 120);
        SendMessageA(c, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT);
        if (corner) *corner = canvas.at(3, 3);
        return canvas.at(60, 60);
    }
    // One tick: the timer's repaint.
    static int32_t tick(HWND c)
    {
        SendMessageA(c, WM_TIMER, reinterpret_cast<WPARAM>(c), 0);
        UpdateWindow(c);
        return aoocLastDrawn(c);
    }
};
}  // namespace

TEST(AoocText, LibraryAndInterval)
{
    const struct { const char* text; const char* lib; int32_t interval; } cases[] = {
        {"aooctest.olb::500", "aooctest.olb", 500}, {"lib.olb", "lib.olb", 1000},
        {"c:\\x\\a.olb::20", "c:\\x\\a.olb", 20}, {"a.olb::", "a.olb", 0}, {"", "", 1000}};
    for (const auto& c : cases) {
        std::string lib;
        int32_t interval = -1;
        aoocParseText(c.text, &lib, &interval);
        EXPECT_EQ(lib, c.lib) << c.text;
        EXPECT_EQ(interval, c.interval) << c.text;
    }
    EXPECT_EQ(aoocResolvePath("c:\\x\\a.olb"), "c:\\x\\a.olb");
    const std::string resolved = aoocResolvePath("a.olb");
    EXPECT_NE(resolved, "a.olb");
    EXPECT_EQ(resolved.substr(resolved.size() - 6), "\\a.olb");
}

TEST(AoocText, StepsWrap)
{
    EXPECT_EQ(aoocNextEntry(0, 3), 1);
    EXPECT_EQ(aoocNextEntry(2, 3), 0);
    EXPECT_EQ(aoocNextEntry(0, 1), 0);
}

TEST_F(Animated, ContinueCyclesOneTwoZeroOne)
{
    ASSERT_TRUE(writeLib(path));
    HWND c = control(path + "::100000");
    ASSERT_NE(c, nullptr);
    {
        AoocState* s = aoocLock(c);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->size, 38);
        EXPECT_EQ(s->count, 3);
        EXPECT_EQ(s->halted, 1);
        EXPECT_EQ(s->interval, 100000);
        EXPECT_NE(s->timer, 0);
        aoocUnlock(c);
    }
    // Halted, every tick shows entry 0.
    EXPECT_EQ(tick(c), 0);
    EXPECT_EQ(tick(c), 0);
    aoocContinue(c);
    EXPECT_EQ(tick(c), 1);
    EXPECT_EQ(tick(c), 2);
    EXPECT_EQ(tick(c), 0);
    EXPECT_EQ(tick(c), 1);
    aoocHalt(c);
    EXPECT_EQ(tick(c), 2);
    EXPECT_EQ(tick(c), 2);
    // Reset shows 0 and stops; Restart shows 0 on the next tick and runs on.
    aoocReset(c);
    EXPECT_EQ(tick(c), 0);
    EXPECT_EQ(tick(c), 0);
    aoocRestart(c);
    EXPECT_EQ(tick(c), 0);
    EXPECT_EQ(tick(c), 1);
    DestroyWindow(c);
}

TEST_F(Animated, AMissingLibraryLeavesTheControlBlank)
{
    MsgRecorder rec;
    HWND c = control(tempLib("aooc_none.olb"));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(aoocLock(c), nullptr);
    EXPECT_EQ(tick(c), -1);
    aoocContinue(c);
    EXPECT_EQ(tick(c), -1);
    DestroyWindow(c);
    // A damaged library (not a library file at all) does the same.
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD n = 0;
    WriteFile(f, "not a library at all, just some bytes", 38, &n, nullptr);
    CloseHandle(f);
    c = control(path + "::50");
    EXPECT_EQ(aoocLock(c), nullptr);
    DestroyWindow(c);
}

TEST_F(Animated, TheTestDialogDrivesControl200)
{
    ASSERT_TRUE(writeLib(path));
    // The dialog's control names "aooctest.olb" beside the program; this
    // test gives it the temporary library instead before the buttons run.
    std::vector<int32_t> seen;
    DialogDriver driver({DlgStep()
                             .run([&](HWND dlg) {
                                 HWND c = GetDlgItem(dlg, kAoocTestControl);
                                 RECT r;
                                 GetWindowRect(c, &r);
                                 MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
                                 DestroyWindow(c);
                                 CreateWindowExA(0, kAoocClass, (path + "::100000").c_str(), WS_CHILD | WS_VISIBLE,
                                                 r.left, r.top, r.right - r.left, r.bottom - r.top, dlg,
                                                 reinterpret_cast<HMENU>(kAoocTestControl),
                                                 GetModuleHandleA(nullptr), nullptr);
                             })
                             .press(kAoocTestContinue),
                         DlgStep()
                             .run([&](HWND dlg) {
                                 HWND c = GetDlgItem(dlg, kAoocTestControl);
                                 seen.push_back(tick(c));
                                 seen.push_back(tick(c));
                             })
                             .press(kAoocTestReset),
                         DlgStep()
                             .run([&](HWND dlg) { seen.push_back(tick(GetDlgItem(dlg, kAoocTestControl))); })
                             .press(IDOK)});
    EXPECT_EQ(aoocTestDialog(nullptr), IDOK);
    EXPECT_EQ(driver.seen(0).before.caption, "OLB Animation test");
    // Running, each tick shows the entry after the one before (the dialog's
    // own paints step too); after Reset entry 0 stays.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1], (seen[0] + 1) % 3);
    EXPECT_EQ(seen[2], 0);
}

namespace {
uint32_t dib(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }
}  // namespace

TEST_F(Animated, EachTickDrawsItsEntryFittedInTheMiddle)
{
    ASSERT_TRUE(writeLib(path));
    HWND c = control(path + "::100000");
    ASSERT_NE(c, nullptr);
    const uint32_t face = dib(GetSysColor(COLOR_BTNFACE));
    const uint32_t red = dib(kEntryColour[0]), green = dib(kEntryColour[1]), blue = dib(kEntryColour[2]);
    uint32_t corner = 0;
    // Halted on entry 0: red, tick after tick, on the face colour.
    EXPECT_EQ(tick(c), 0);
    EXPECT_EQ(shownColour(c, &corner), red);
    EXPECT_EQ(corner, face);
    EXPECT_EQ(tick(c), 0);
    EXPECT_EQ(shownColour(c), red);
    // Running: green, blue, red, green.
    aoocContinue(c);
    const uint32_t running[] = {green, blue, red, green};
    for (uint32_t want : running) {
        tick(c);
        EXPECT_EQ(shownColour(c, &corner), want);
        EXPECT_EQ(corner, face);
    }
    // Reset: red and it stays; Restart: red, then green.
    aoocReset(c);
    tick(c);
    EXPECT_EQ(shownColour(c), red);
    tick(c);
    EXPECT_EQ(shownColour(c), red);
    aoocRestart(c);
    tick(c);
    EXPECT_EQ(shownColour(c), red);
    tick(c);
    EXPECT_EQ(shownColour(c), green);
    // The box (48 x 24 pixels) is drawn at its own size, centred: between
    // its one-pixel outline 47 x 23 green pixels, from 37 to 83 and 49 to 71.
    DibCanvas canvas(120, 120);
    SendMessageA(c, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT);
    EXPECT_EQ(canvas.countInRow(60, 0, 119, green), 47);
    EXPECT_EQ(canvas.countInColumn(60, 0, 119, green), 23);
    EXPECT_EQ(canvas.countInRow(60, 37, 83, green), 47);
    EXPECT_EQ(canvas.countInColumn(60, 49, 71, green), 23);
    DestroyWindow(c);
}

TEST_F(Animated, ABlankControlShowsOnlyTheFace)
{
    MsgRecorder rec;
    HWND c = control(tempLib("aooc_none.olb"));
    ASSERT_NE(c, nullptr);
    tick(c);
    uint32_t corner = 0;
    EXPECT_EQ(shownColour(c, &corner), dib(GetSysColor(COLOR_BTNFACE)));
    EXPECT_EQ(corner, dib(GetSysColor(COLOR_BTNFACE)));
    DestroyWindow(c);
}

namespace {
// Overwrites the length word of the named entry's record with one far
// beyond the file's end.
bool damageEntry(const std::string& path, const char* name)
{
    int code = 0;
    GmHandle hdr = olbReadHdrFile(nullptr, path.c_str(), &code);
    if (!hdr) return false;
    int32_t offset = -1;
    {
        GmLock<unsigned char> p(hdr);
        const LibEntry* e = reinterpret_cast<const LibEntry*>(p.get() + kOlbHeadSize);
        for (int32_t i = 0; i < olbHdrSlots(hdr); ++i)
            if (olbEntryIsValid(&e[i]) && strncmp(e[i].name, name, 32) == 0) offset = e[i].offset;
    }
    gmFree(hdr);
    if (offset < 0) return false;
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    const int32_t huge = 0x7FFFFFF0;
    DWORD n = 0;
    const bool ok = SetFilePointer(f, offset, nullptr, FILE_BEGIN) == static_cast<DWORD>(offset) &&
                    WriteFile(f, &huge, 4, &n, nullptr) && n == 4;
    CloseHandle(f);
    return ok;
}
}  // namespace

TEST_F(Animated, AnUnreadableEntryDrawsNothingThatTick)
{
    ASSERT_TRUE(writeLib(path));
    ASSERT_TRUE(damageEntry(path, "R1"));
    MsgRecorder rec;
    HWND c = control(path + "::100000");
    ASSERT_NE(c, nullptr);
    const uint32_t face = dib(GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(tick(c), 0);
    EXPECT_EQ(shownColour(c), dib(kEntryColour[0]));
    aoocContinue(c);
    // Entry 1 cannot be read: nothing is drawn, and the run goes on.
    EXPECT_EQ(tick(c), -1);
    EXPECT_EQ(shownColour(c), face);
    EXPECT_EQ(tick(c), 2);
    EXPECT_EQ(shownColour(c), dib(kEntryColour[2]));
    EXPECT_EQ(tick(c), 0);
    // Quietly: no box on a timer tick.
    EXPECT_EQ(rec.count(), 0u) << (rec.count() ? rec.last().text : "");
    DestroyWindow(c);
}
