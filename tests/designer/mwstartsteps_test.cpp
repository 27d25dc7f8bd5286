// Steps of the design program's start-up, creation, shutdown and message
// loop: the transfer folders, the export format of a path, the private
// clipboard formats, the pattern library's name, the field sheet in the
// loop and the trace window.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <cstring>
#include <string>
#include "foundation/appenv.h"
#include "foundation/cfg.h"
#include "foundation/mwrec.h"
#include "designer/mwsteps.h"
#include "designer/wsproc.h"
#include "editing/clipfmt.h"
#include "editing/ptnlib.h"
#include "editor/txedit.h"
#include "formlogic/dlgrect.h"
#include "formlogic/fldpropwnd.h"
#include "foundation/dw.h"
#include "graphics/imppath.h"
#include "graphics/xptpath.h"
#include "tests/model/objtest_util.h"
#include "tests/support/cliplock.h"

namespace {
// Ends in a backslash so that TearDown can append the title and delete just this process's key.
const char kStartKey[] = "Software\\Tallowmere\\Quillvane Pro\\";

// Each test process keys its own settings title and removes the key after.
struct StartSteps : testing::Test {
    std::string title = "Start steps " + std::to_string(GetCurrentProcessId());
    void SetUp() override
    {
        cfgSetKeyNames("Quillvane Pro", title.c_str());
        // The remembered paths and the export format outlive a single test, so they are cleared
        // both here and in TearDown. Otherwise a path left by one test could pass for one loaded
        // from the settings in the next.
        impSetLastPath(nullptr);
        xptSetLastPath(nullptr);
        xptSetFormat(kXptNone);
    }
    void TearDown() override
    {
        // The result is ignored on purpose: a test that stored no setting may have no key to
        // delete.
        RegDeleteKeyA(HKEY_CURRENT_USER, (std::string(kStartKey) + title).c_str());
        appFreePaths();
        cfgSetKeyNames("", "");
        impSetLastPath(nullptr);
        xptSetLastPath(nullptr);
        xptSetFormat(kXptNone);
    }
    static std::string setting(const char* name)
    {
        // Starts empty so that the returned string is terminated even if cfgGetStr writes nothing.
        char text[kCfgMaxText] = "";
        cfgGetStr(name, text);
        return text;
    }
};

std::string lastImport()
{
    // MAX_PATH is enough because impSetLastPath refuses anything longer than MAX_PATH - 1
    // characters plus the terminator.
    char path[MAX_PATH];
    impGetLastPath(path);
    return path;
}

std::string lastExport()
{
    char path[MAX_PATH];
    xptGetLastPath(path);
    return path;
}
}  // namespace

TEST_F(StartSteps, TransferFoldersAreReadAtStartAndWrittenAtShutdown)
{
    cfgSetStr("ImportDir", "C:\\pictures\\in\\logo.bmp");
    cfgSetStr("ExportDir", "C:\\out\\page.pcx");
    // Loading takes each setting whole, file name included, and also picks the export format from
    // the extension: page.pcx gives 3, checked below.
    mwLoadTransferDirs();
    EXPECT_EQ("C:\\pictures\\in\\logo.bmp", lastImport());
    EXPECT_EQ("C:\\out\\page.pcx", lastExport());
    EXPECT_EQ(3, xptGetFormat());
    // What the run chose goes back at shutdown.
    impSetLastPath("D:\\scans\\a.tif");
    xptSetLastPath("D:\\export\\b.bmp");
    // Both paths were changed after loading, so finding the new values in the settings proves that
    // the store writes the current paths and does not just leave the old entries.
    mwStoreTransferDirs();
    EXPECT_EQ("D:\\scans\\a.tif", setting("ImportDir"));
    EXPECT_EQ("D:\\export\\b.bmp", setting("ExportDir"));
}

TEST_F(StartSteps, EmptyTransferSettingsLeaveThePathsAlone)
{
    impSetLastPath("C:\\kept\\in.bmp");
    xptSetLastPath("C:\\kept\\out.tif");
    xptSetFormat(kXptTif);
    // ImportDir is written empty while ExportDir is not written at all, so the empty and the
    // absent setting are both covered. Neither may clear a path, and the format must stay at 4
    // instead of turning into the 2 that an empty path would give.
    cfgSetStr("ImportDir", "");
    mwLoadTransferDirs();
    EXPECT_EQ("C:\\kept\\in.bmp", lastImport());
    EXPECT_EQ("C:\\kept\\out.tif", lastExport());
    EXPECT_EQ(4, xptGetFormat());
}

TEST_F(StartSteps, TheExportPathChoosesTheFormatOfTheNextExport)
{
    // The rows also fix how the extension is found: case does not matter (.JPG gives 2), a dot in
    // a folder name does not count (out.d\page has no extension, so 2), and the whole extension
    // must match (.tif gives 4 but .tiff gives 0).
    struct Case {
        const char* exportDir;
        int format;
    } cases[] = {
        {"C:\\out\\page.bmp", 1}, {"C:\\out\\page.JPG", 2}, {"C:\\out\\page.pcx", 3}, {"C:\\out\\page.tif", 4},
        // Without an extension a picture goes out as JPEG.
        {"C:\\out\\page", 2},      {"C:\\out\\", 2},        {"C:\\out.d\\page", 2},
        // No entry of the save dialog writes these.
        {"C:\\out\\page.png", 0},  {"C:\\out\\page.tiff", 0}, {"C:\\out\\page.gif", 0},
    };
    for (const Case& c : cases) {
        // Cleared for each row, so that no row can pass with the format left by the one before.
        xptSetFormat(kXptNone);
        cfgSetStr("ExportDir", c.exportDir);
        mwLoadTransferDirs();
        EXPECT_EQ(c.exportDir, lastExport());
        EXPECT_EQ(c.format, xptGetFormat()) << c.exportDir;
    }
    EXPECT_EQ(2, mwExportFormatOfPath(nullptr));
    EXPECT_EQ(2, mwExportFormatOfPath(""));
}

TEST_F(StartSteps, RememberedPathsRefuseWhatDoesNotFit)
{
    // With MAX_PATH at 260, 259 characters and the terminator just fit and 260 do not. A refused
    // path returns false and leaves the earlier one in place.
    const std::string fits(MAX_PATH - 1, 'a'), tooLong(MAX_PATH, 'b');
    EXPECT_TRUE(impSetLastPath(fits.c_str()));
    EXPECT_EQ(fits, lastImport());
    EXPECT_FALSE(impSetLastPath(tooLong.c_str()));
    EXPECT_EQ(fits, lastImport());
    EXPECT_TRUE(xptSetLastPath("C:\\x.bmp"));
    EXPECT_FALSE(xptSetLastPath(tooLong.c_str()));
    EXPECT_EQ("C:\\x.bmp", lastExport());
    // A null buffer asks for the length only: C:\x.bmp has 8 characters, the terminator not
    // counted.
    EXPECT_EQ(8u, xptGetLastPath(nullptr));
}

TEST_F(StartSteps, ThePatternLibraryLivesInTheProgramFolder)
{
    ASSERT_TRUE(appInitPaths("Quillvane Pro", title.c_str(), "C:\\Program Files\\Quillvane", "522"));
    // Must follow appInitPaths, since the library's path is built from the program folder given
    // there.
    mwNamePatternLib();
    char path[MAX_PATH];
    ptnGetLibPath(path);
    EXPECT_STREQ("C:\\Program Files\\Quillvane\\qzptn.evl", path);
    // A null name is accepted and falls back to the bare file name without a folder, while a name
    // that is too long is refused and changes nothing.
    EXPECT_TRUE(ptnSetLibPath(nullptr));
    ptnGetLibPath(path);
    EXPECT_STREQ("qzptn.evl", path);
    const std::string tooLong(MAX_PATH, 'p');
    EXPECT_FALSE(ptnSetLibPath(tooLong.c_str()));
    ptnGetLibPath(path);
    EXPECT_STREQ("qzptn.evl", path);
    ptnFreeLibPath();
    // After the free there is no default either: the length is 0 and the buffer gets an empty
    // string instead of keeping the old path.
    EXPECT_EQ(0u, ptnGetLibPath(path));
    EXPECT_STREQ("", path);
}

TEST(StartClipboard, BothPrivateFormatsAreRegisteredByName)
{
    ASSERT_TRUE(mwRegisterClipFormats());
    char name[64] = "";
    ASSERT_NE(0u, clipObjFormat());
    GetClipboardFormatNameA(clipObjFormat(), name, sizeof name);
    EXPECT_STREQ("QZ32OBJFormat", name);
    // Registering a name again returns the number it already has, so equality shows that the
    // program's format is the one other processes get under this name.
    EXPECT_EQ(RegisterClipboardFormatA("QZ32OBJFormat"), clipObjFormat());
    ASSERT_NE(0u, clipTextFormat());
    GetClipboardFormatNameA(clipTextFormat(), name, sizeof name);
    EXPECT_STREQ("QZ32Text", name);
    EXPECT_NE(clipObjFormat(), clipTextFormat());
}

TEST(StartClipboard, ShutdownEmptiesOnlyWhatIsOurs)
{
    ClipboardTestLock lock;
    ASSERT_TRUE(clipInit(nullptr));
    HWND w = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, w);
    ASSERT_TRUE(testOpenClipboard(w));
    // EmptyClipboard makes the window that opened the clipboard its owner, so the data set next
    // belongs to w, the window later passed to clipEmptyOwn.
    EmptyClipboard();
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, 8);
    ASSERT_NE(nullptr, data);
    // Once this succeeds the system owns the memory, so the test must not free it.
    ASSERT_NE(nullptr, SetClipboardData(clipObjFormat(), data));
    CloseClipboard();
    ASSERT_TRUE(IsClipboardFormatAvailable(clipObjFormat()));
    clipEmptyOwn(w);
    EXPECT_FALSE(IsClipboardFormatAvailable(clipObjFormat()));
    DestroyWindow(w);
}

namespace {
// Filled by recordingStartFrame for each WM_COMMAND and reset in StartLoop::SetUp; a command of 0
// means that none arrived.
HWND g_frameSaw = nullptr;
int g_frameCommand = 0;

LRESULT CALLBACK recordingStartFrame(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND) {
        g_frameSaw = w;
        g_frameCommand = LOWORD(wp);
        return 0;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

INT_PTR CALLBACK sheetProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

// A modeless dialog with two edit lines, built in memory.
HWND makeSheet(HWND owner)
{
    // A dialog template must start on a DWORD boundary. The zero fill supplies every field not set
    // below, and the finished template takes 55 of the 256 words.
    alignas(4) WORD t[256] = {};
    WORD* p = t;
    auto* dt = reinterpret_cast<DLGTEMPLATE*>(p);
    // DS_SETFONT announces the font size and face name after the title; the flag and those words
    // must be kept or dropped together, or the items would be read from the wrong place.
    dt->style = WS_POPUP | WS_VISIBLE | DS_SETFONT | WS_CAPTION;
    dt->cdit = 2;
    dt->cx = 120;
    dt->cy = 60;
    p = reinterpret_cast<WORD*>(dt + 1);
    *p++ = 0;   // no menu
    *p++ = 0;   // default class
    *p++ = 0;   // no title
    *p++ = 8;   // font size
    // Strings in a template are UTF-16 even for the A function; widening each char is enough for
    // this ASCII name.
    for (const char* f = "MS Sans Serif"; *f; ++f) *p++ = static_cast<WORD>(*f);
    *p++ = 0;
    for (int i = 0; i < 2; ++i) {
        // Each item must start on a DWORD boundary too. The header and font end at byte 54, so the
        // first item starts at 56; it ends at 82, so the second starts at 84.
        p = reinterpret_cast<WORD*>((reinterpret_cast<ULONG_PTR>(p) + 3) & ~ULONG_PTR(3));
        auto* it = reinterpret_cast<DLGITEMTEMPLATE*>(p);
        it->style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
        it->x = 5;
        it->y = static_cast<short>(5 + 20 * i);
        it->cx = 100;
        it->cy = 12;
        // Gives 101 and 102. The frame's Ctrl+O command is also 101, but the edit lines notify the
        // sheet, their parent, so they cannot set g_frameCommand.
        it->id = static_cast<WORD>(101 + i);
        p = reinterpret_cast<WORD*>(it + 1);
        *p++ = 0xFFFF;
        *p++ = 0x0081;   // edit
        *p++ = 0;        // no text
        *p++ = 0;        // no creation data
    }
    return CreateDialogIndirectParamA(GetModuleHandleA(nullptr), reinterpret_cast<DLGTEMPLATE*>(t), owner,
                                      sheetProc, 0);
}

struct StartLoop : testing::Test {
    HWND frame = nullptr, sheet = nullptr;
    HACCEL keys = nullptr;
    BYTE saved[256] = {};
    void SetUp() override
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = recordingStartFrame;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "LoopTestFrame";
        // The class stays registered, so this fails from the second test on; the result is not
        // checked because the existing class serves as well.
        RegisterClassA(&wc);
        frame = CreateWindowA("LoopTestFrame", "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
        ACCEL a[] = {{FVIRTKEY | FCONTROL, 'O', 101}, {FVIRTKEY, VK_F9, 460}};
        keys = CreateAcceleratorTableA(a, 2);
        sheet = makeSheet(frame);
        // holdCtrl changes the key state of the whole thread, so TearDown puts this copy back.
        GetKeyboardState(saved);
        g_frameSaw = nullptr;
        g_frameCommand = 0;
    }
    void TearDown() override
    {
        SetKeyboardState(saved);
        fldPropSetWnd(nullptr);
        // Some tests destroy the sheet themselves, hence the check. It goes before the frame,
        // which owns it and would take it along.
        if (sheet && IsWindow(sheet)) DestroyWindow(sheet);
        DestroyAcceleratorTable(keys);
        DestroyWindow(frame);
    }
    void holdCtrl(bool on)
    {
        // Accelerators read Ctrl from the thread's key state and not from the message, so a
        // made-up key message needs this; the high bit, 0x80, means held down.
        BYTE k[256];
        GetKeyboardState(k);
        k[VK_CONTROL] = on ? 0x80 : 0;
        SetKeyboardState(k);
    }
    static MSG key(HWND to, WPARAM vk)
    {
        MSG m = {};
        m.hwnd = to;
        m.message = WM_KEYDOWN;
        m.wParam = vk;
        m.lParam = 1;
        return m;
    }
};
}  // namespace

TEST_F(StartLoop, TheOpenSheetTakesItsKeysBeforeTheFrame)
{
    ASSERT_NE(nullptr, frame);
    ASSERT_NE(nullptr, sheet);
    HWND first = GetDlgItem(sheet, 101), second = GetDlgItem(sheet, 102);
    ASSERT_NE(nullptr, first);
    fldPropSetWnd(sheet);
    EXPECT_EQ(sheet, fldPropWnd());
    // Tab moves on from the control that has the focus, so the focus must really be in the first
    // line.
    SetFocus(first);
    ASSERT_EQ(first, GetFocus());
    // Tab moves within the sheet.
    MSG m = key(first, VK_TAB);
    EXPECT_TRUE(mwTranslateLoopMessage(frame, nullptr, keys, &m));
    EXPECT_EQ(second, GetFocus());
    // Ctrl+O typed in the sheet never reaches the frame's keys.
    holdCtrl(true);
    m = key(second, 'O');
    // True with no command recorded means that the sheet consumed the key before the accelerator
    // table was tried.
    EXPECT_TRUE(mwTranslateLoopMessage(frame, nullptr, keys, &m));
    EXPECT_EQ(0, g_frameCommand);
    // The same key elsewhere is the frame's Open.
    m = key(frame, 'O');
    // The accelerator's WM_COMMAND is sent, not posted, so the frame has recorded it when the call
    // returns.
    EXPECT_TRUE(mwTranslateLoopMessage(frame, nullptr, keys, &m));
    EXPECT_EQ(frame, g_frameSaw);
    EXPECT_EQ(101, g_frameCommand);
}

TEST_F(StartLoop, WithoutASheetTheFrameKeysWorkAndOtherMessagesPass)
{
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(nullptr, fldPropWnd());
    holdCtrl(true);
    // The sheet's window exists, but it was not passed to fldPropSetWnd. The loop therefore does
    // not treat it as the open sheet, and the frame's accelerator applies even to a key typed in
    // it.
    MSG m = key(GetDlgItem(sheet, 101), 'O');
    EXPECT_TRUE(mwTranslateLoopMessage(frame, nullptr, keys, &m));
    EXPECT_EQ(101, g_frameCommand);
    holdCtrl(false);
    m = key(frame, 'A');
    EXPECT_FALSE(mwTranslateLoopMessage(frame, nullptr, keys, &m));
    EXPECT_FALSE(mwTranslateLoopMessage(frame, nullptr, nullptr, &m));
}

TEST_F(StartLoop, AClosedSheetIsForgotten)
{
    fldPropSetWnd(sheet);
    fldPropClose();
    EXPECT_FALSE(IsWindow(sheet));
    EXPECT_EQ(nullptr, fldPropWnd());
    // One destroyed behind its back reads as none too.
    sheet = makeSheet(frame);
    fldPropSetWnd(sheet);
    DestroyWindow(sheet);
    EXPECT_EQ(nullptr, fldPropWnd());
    // Closing when no live sheet is left must pass quietly.
    fldPropClose();
}

TEST_F(StartLoop, RemovingAnEntryFieldClosesTheSheet)
{
    const WsCmdRow* row = wsCmdFind(397);
    ASSERT_NE(nullptr, row);
    struct Case {
        int16_t type;
        bool closes;
    } cases[] = {{kObtEntry, true}, {kObtListField, true}, {kObtEquationField, true},
                 {kObtText, false}, {kObtRectangle, false}};
    for (const Case& c : cases) {
        // A row that closes the sheet destroys its window, so the next row needs a new one.
        if (!IsWindow(sheet)) sheet = makeSheet(frame);
        fldPropSetWnd(sheet);
        GmHandle obj = newObj(c.type);
        WsCmdCtx ctx = {nullptr, nullptr, 0, 397, reinterpret_cast<LPARAM>(obj)};
        EXPECT_EQ(0, row->run(ctx));
        EXPECT_EQ(c.closes, fldPropWnd() == nullptr) << c.type;
        EXPECT_EQ(!c.closes, IsWindow(sheet) != FALSE) << c.type;
        // The command does not take over the object, so the test frees it.
        gmFree(obj);
    }
    WsCmdCtx none = {nullptr, nullptr, 0, 397, 0};
    EXPECT_EQ(0, row->run(none));
}

namespace {
struct StartTrace : testing::Test {
    HWND w = nullptr;
    void SetUp() override
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        // Reserves the extra window bytes before mwCreateFrameInfo attaches the frame's records to
        // the window.
        wc.cbWndExtra = kMwExtraBytes;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "TraceFrameTest";
        RegisterClassA(&wc);
        w = CreateWindowA("TraceFrameTest", "", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr,
                          GetModuleHandleA(nullptr), nullptr);
        ASSERT_TRUE(mwCreateFrameInfo(w));
    }
    void TearDown() override
    {
        // The trace flag outlives the window, so it is switched off here for later tests.
        txSetTraceFlag(false);
        dwClose();
        mwFreeFrameInfo(w);
        DestroyWindow(w);
    }
};
}  // namespace

TEST_F(StartTrace, NoDataWindowWithoutTracing)
{
    txSetTraceFlag(false);
    EXPECT_EQ(nullptr, mwOpenTraceWindow(w));
    EXPECT_EQ(nullptr, mwGetDataWnd(w));
    EXPECT_EQ(nullptr, dwGetDataWindow());
}

TEST_F(StartTrace, TracingOpensTheDataWindowAndTheFrameKeepsIt)
{
    txSetTraceFlag(true);
    HWND data = mwOpenTraceWindow(w);
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(data, mwGetDataWnd(w));
    EXPECT_EQ(data, dwGetDataWindow());
    char text[32] = "";
    GetClassNameA(data, text, sizeof text);
    EXPECT_STREQ("vx_Data", text);
    GetWindowTextA(data, text, sizeof text);
    EXPECT_STREQ("Data", text);
    // Once closed, the kept handle reads as none.
    dwClose();
    EXPECT_EQ(nullptr, mwGetDataWnd(w));
}

TEST(StartPlaces, TheSheetKeepsOnlyFourNumbersOfARealRectangle)
{
    // Blanks or commas may separate the numbers, but there must be exactly four with nothing after
    // them, and right must exceed left: 100 to 100 has no width and is refused.
    struct Case {
        const char* text;
        bool kept;
    } cases[] = {
        {"100, 120, 400, 380", true}, {"100 120 400 380", true}, {" 100,120,400,380 ", true},
        {"100, 120, 400", false},     {"100, 120, 400, 380, 5", false}, {"100, 120, 100, 380", false},
        {"400, 120, 100, 380", false}, {"a, 120, 400, 380", false},     {"", false},
        {"100, 120, 400, 380x", false},
    };
    char out[64];
    for (const Case& c : cases) {
        fldPropLoadPos(c.text);
        // A refused text also drops the place loaded before it: the fourth row follows three that
        // were kept and still saves nothing.
        EXPECT_EQ(c.kept, fldPropSavePos(out, sizeof out)) << c.text;
        if (c.kept) EXPECT_STREQ("100, 120, 400, 380", out) << c.text;
        else EXPECT_STREQ("", out) << c.text;
    }
    // A place off the screen comes back onto the work area, size kept.
    RECT area;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    fldPropLoadPos("-5000, -5000, -4700, -4800");
    ASSERT_TRUE(fldPropSavePos(out, sizeof out));
    long v[4];
    ASSERT_EQ(4, sscanf(out, "%ld, %ld, %ld, %ld", &v[0], &v[1], &v[2], &v[3]));
    // The size comes from the text: -4700 less -5000 is 300 wide, and -4800 less -5000 is 200
    // high.
    EXPECT_EQ(300, v[2] - v[0]);
    EXPECT_EQ(200, v[3] - v[1]);
    EXPECT_GE(v[0], area.left);
    EXPECT_GE(v[1], area.top);
    // Too small a buffer writes nothing.
    EXPECT_FALSE(fldPropSavePos(out, 5));
    // The buffer held the last rectangle until now, so a failed save clears it.
    EXPECT_STREQ("", out);
    fldPropSetPos(nullptr);
    EXPECT_FALSE(fldPropSavePos(out, sizeof out));
}

TEST_F(StartSteps, DialogPlacesGoThroughTheSettings)
{
    fldPropSetPos(nullptr);
    dlgRectLoad(nullptr);
    cfgSetStr("entry_prop_dlg", "10, 20, 310, 220");
    cfgSetStr("entrydlg", "40,50,240,150");
    mwRestoreDialogPlaces();
    // Overwritten after the restore, so the values found later must come from the store. The
    // second returns with a blank after each comma, which shows it was formatted anew from the
    // numbers.
    cfgSetStr("entry_prop_dlg", "changed");
    cfgSetStr("entrydlg", "changed");
    mwStoreDialogPlaces();
    EXPECT_EQ("10, 20, 310, 220", setting("entry_prop_dlg"));
    EXPECT_EQ("40, 50, 240, 150", setting("entrydlg"));
    // Nothing known: the settings stay as they were.
    fldPropSetPos(nullptr);
    // An empty rectangle counts as no place, just like the null given to the other dialog.
    dlgRectLoad("0, 0, 0, 0");
    mwStoreDialogPlaces();
    EXPECT_EQ("10, 20, 310, 220", setting("entry_prop_dlg"));
    EXPECT_EQ("40, 50, 240, 150", setting("entrydlg"));
    dlgRectLoad(nullptr);
}
