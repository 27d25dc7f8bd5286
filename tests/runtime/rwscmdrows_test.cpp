// The page window's dispatcher rows, each by its effect on the order form:
// Recalculate, Update All Date and Time Fields, Close Database, Database
// Properties, the current check box's toggle, the box listing, Cut, Paste
// into a picture box, Select Item, the stranger database for View Mode, the
// first field after a page opened, and the page changed flag.
#include "tests/runtime/rwstest_util.h"
#include "shell/envfile.h"
#include <string>
#include <vector>
#include "fillin/fisbuild.h"
#include "fillin/ibnumber.h"
#include "fillin/ibcheck.h"
#include "fillin/ibinplace.h"
#include "fillin/ibquery.h"
#include "fillin/ibvalue.h"
#include "model/pg.h"
#include "rtdatabase/rcddb.h"
#include "runtime/rwsboxcmds.h"
#include "runtime/rwsforms.h"
#include "tests/support/msgrecorder.h"
#include "workspace/doc.h"
#include "workspace/rulpair.h"
#include "workspace/wszoom.h"
#include "tests/runtime/rttest_help.h"
#include "tests/support/cliplock.h"

namespace {
// The captions of the dialogs and popup menus of this thread that the
// timer found shown; each is cancelled.
std::vector<std::string> g_seen;
BOOL CALLBACK cancelShown(HWND w, LPARAM)
{
    char cls[16] = "";
    GetClassNameA(w, cls, sizeof cls);
    if (!IsWindowVisible(w)) return TRUE;
    if (lstrcmpA(cls, "#32770") == 0) {
        char title[128] = "";
        GetWindowTextA(w, title, sizeof title);
        g_seen.push_back(title);
        PostMessageA(w, WM_COMMAND, IDCANCEL, 0);
    } else if (lstrcmpA(cls, "#32768") == 0 || lstrcmpA(cls, "ComboLBox") == 0) {
        g_seen.push_back(cls);
        EndMenu();
    }
    return TRUE;
}
void CALLBACK closeShown(HWND, UINT, UINT_PTR, DWORD) { EnumThreadWindows(GetCurrentThreadId(), cancelShown, 0); }

struct RtRows : testing::Test {
    HWND host = nullptr;
    std::string path, db;
    HWND page = nullptr;
    void SetUp() override
    {
        appSetRuntime(1);
        envLoadSetup(nullptr);
        envSetFlags(0);
        ensureRtClasses();
        rulRegisterClasses(GetModuleHandleA(nullptr));
        host = newHost();
        ASSERT_NE(host, nullptr);
        CLIENTCREATESTRUCT ccs = {nullptr, 0x7F00};
        HWND client = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 620,
                                      440, host, nullptr, GetModuleHandleA(nullptr), &ccs);
        ASSERT_NE(client, nullptr);
        char dir[MAX_PATH];
        GetTempPathA(sizeof dir, dir);
        const std::string own = std::string(dir) + "rtrows_" + testing::UnitTest::GetInstance()->current_test_info()->name();
        path = own + ".qz";
        db = own + ".xdb";
        ASSERT_TRUE(CopyFileA(orderSample().c_str(), path.c_str(), FALSE));
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        HWND doc = rwsOpenNew(host, path.c_str(), 0, true);
        pump();
        ASSERT_NE(doc, nullptr);
        page = docGetView(doc);
        ASSERT_NE(page, nullptr);
        // The form opens with its first field's edit open; each test starts
        // from no current box.
        send(932);
        ASSERT_FALSE(fisIsTextEditing(page));
        ASSERT_EQ(-1, fisCurBox(page));
        g_seen.clear();
    }
    void TearDown() override
    {
        if (IsWindow(host)) DestroyWindow(host);
        DeleteFileA(path.c_str());
        DeleteFileA((path.substr(0, path.rfind('.') + 1) + "xlg").c_str());
        DeleteFileA(db.c_str());
        appSetRuntime(0);
        envSetFlags(0);
    }
    int16_t send(int id, LPARAM lp = 0)
    {
        SendMessageA(page, WM_COMMAND, static_cast<WPARAM>(id), lp);
        return wsGetCmdResult(page);
    }
    // Sends the command while a timer cancels what it opens.
    int16_t sendCancelling(int id)
    {
        const UINT_PTR t = SetTimer(nullptr, 0, 300, closeShown);
        const int16_t r = send(id);
        KillTimer(nullptr, t);
        return r;
    }
    std::string text(const char* ref)
    {
        char out[64] = "";
        ibGetTextByRef(page, ref, out, sizeof out);
        return out;
    }
};
}  // namespace

TEST_F(RtRows, RecalculateRunsTheEquationsOfThePage)
{
    MsgRecorder rec;
    // Set without recalculating: Total still shows nothing.
    EXPECT_EQ(1, ibSetValueTextAt(page, 1, "3", 1));
    EXPECT_EQ(1, ibSetValueTextAt(page, 2, "2.5", 3));
    EXPECT_EQ("", text("Total"));
    EXPECT_EQ(1, send(9242));
    EXPECT_EQ("7.50", text("Total"));
    EXPECT_EQ(0u, rec.count());
}

TEST_F(RtRows, UpdateDatesStampsTheDateBoxWithToday)
{
    MsgRecorder rec;
    ASSERT_EQ(1, ibSetValueTextAt(page, 5, "January 2, 2001", 16));
    EXPECT_EQ("January 2, 2001", text("Date"));
    EXPECT_EQ(1, send(9240));
    // Today's day and year end the stamp (the month's name is the
    // program's, loaded with the frame).
    SYSTEMTIME t;
    GetLocalTime(&t);
    char today[24];
    snprintf(today, sizeof today, " %d, %04d", t.wDay, t.wYear);
    const std::string now = text("Date");
    ASSERT_GE(now.size(), strlen(today));
    EXPECT_EQ(today, now.substr(now.size() - strlen(today))) << now;
}

TEST_F(RtRows, CloseDatabaseLetsGoOfTheAttachedDatabase)
{
    MsgRecorder rec;
    ASSERT_EQ(1, rcdCreateFormDb(page, db.c_str()));
    ASSERT_EQ(1, rcdAttachDb(page, db.c_str()));
    ASSERT_NE(nullptr, fisGetDatabase(page));
    EXPECT_EQ(1, send(9181));
    EXPECT_EQ(nullptr, fisGetDatabase(page));
    EXPECT_EQ(0u, rec.count());
}

// The order form keeps its records in its own database, made beside it
// when it opens: Database Properties shows that database's dialog.
TEST_F(RtRows, DatabasePropertiesShowsTheFormsOwnDatabase)
{
    MsgRecorder rec;
    g_seen.clear();
    EXPECT_EQ(1, sendCancelling(9179));
    ASSERT_EQ(1u, g_seen.size());
    EXPECT_EQ("Database Property", g_seen[0]);
    EXPECT_EQ(0u, rec.count());
    // Another database attached: its dialog.
    ASSERT_EQ(1, rcdCreateFormDb(page, db.c_str()));
    ASSERT_EQ(1, rcdAttachDb(page, db.c_str()));
    g_seen.clear();
    EXPECT_EQ(1, sendCancelling(9179));
    ASSERT_EQ(1u, g_seen.size());
    EXPECT_EQ("Database Property", g_seen[0]);
    EXPECT_EQ(0u, rec.count());
}

TEST_F(RtRows, ToggleTurnsTheCurrentCheckBoxOnly)
{
    MsgRecorder rec;
    // No current box: nothing to toggle.
    EXPECT_EQ(1, send(9170));
    const int16_t gift = 14;
    ASSERT_EQ(kObtCheckbox, ibGetKind(page, gift));
    char before[16] = "", after[16] = "", again[16] = "";
    ibStateText(ibGetValue(page, gift), before);
    ibSetCurrent(page, gift);
    ASSERT_EQ(gift, fisCurBox(page));
    EXPECT_EQ(1, send(9170));
    ibStateText(ibGetValue(page, gift), after);
    EXPECT_STRNE(before, after);
    send(9170);
    ibStateText(ibGetValue(page, gift), again);
    EXPECT_STREQ(before, again);
}

TEST_F(RtRows, BoxListingNamesEveryBoxOfThePage)
{
    const std::string listing = rwsBoxListing(page);
    EXPECT_EQ(0u, listing.find("0. Customer.  Type=41, DT=3\r\n1. Qty.  Type=41, DT=4\r\n2. Price.  Type=41, DT=7\r\n"))
        << listing;
    EXPECT_NE(std::string::npos, listing.find("\r\n14. Gift.  Type=44, DT="));
    size_t lines = 0;
    for (char c : listing) lines += c == '\n';
    EXPECT_EQ(18u, lines);
    EXPECT_EQ(1, send(9300));
}

TEST_F(RtRows, PasteAndCutOfThePictureBox)
{
    ClipboardTestLock lock;
    MsgRecorder rec;
    const int16_t picture = 16;
    ASSERT_EQ(11, ibGetDataType(page, picture));
    ASSERT_EQ(nullptr, ibGetValue(page, picture));
    // A 24 by 16 picture of 24-bit pixels, as another program offers one.
    const int cx = 24, cy = 16, stride = cx * 3;
    HGLOBAL dib = GlobalAlloc(GMEM_MOVEABLE, sizeof(BITMAPINFOHEADER) + stride * cy);
    ASSERT_NE(nullptr, dib);
    {
        BITMAPINFOHEADER* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
        memset(h, 0x80, sizeof(BITMAPINFOHEADER) + stride * cy);
        *h = BITMAPINFOHEADER{};
        h->biSize = sizeof(BITMAPINFOHEADER);
        h->biWidth = cx;
        h->biHeight = cy;
        h->biPlanes = 1;
        h->biBitCount = 24;
        h->biCompression = BI_RGB;
        h->biSizeImage = stride * cy;
        GlobalUnlock(dib);
    }
    ASSERT_TRUE(testOpenClipboard(page));
    EmptyClipboard();
    SetClipboardData(CF_DIB, dib);
    CloseClipboard();
    // Without a current box neither does anything.
    EXPECT_EQ(2, send(203));
    EXPECT_EQ(1, send(201));
    ibSetCurrent(page, picture);
    ASSERT_EQ(picture, fisCurBox(page));
    ASSERT_FALSE(fisIsTextEditing(page));
    EXPECT_EQ(1, send(203));
    EXPECT_NE(nullptr, ibGetValue(page, picture));
    EXPECT_TRUE(wsIsModified(page));
    // Cut: the picture to the clipboard, the box empty.
    ASSERT_TRUE(testOpenClipboard(page));
    EmptyClipboard();
    CloseClipboard();
    EXPECT_EQ(1, send(201));
    EXPECT_EQ(nullptr, ibGetValue(page, picture));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP) || IsClipboardFormatAvailable(CF_DIB));
}

TEST_F(RtRows, SelectItemOpensTheCurrentBoxsList)
{
    MsgRecorder rec;
    EXPECT_EQ(2, send(9201));   // no current box
    ibSetCurrent(page, 17);     // Colour, with its list
    sendCancelling(9201);
    EXPECT_FALSE(g_seen.empty());
}

TEST_F(RtRows, StrangerDatabaseForViewIsATemporaryCopy)
{
    for (int id : {9427, 9429}) {
        fisSetStrangerDbTemp(page, false);
        fisSetStrangerForView(page, 0);
        EXPECT_EQ(1, send(id)) << id;
        EXPECT_TRUE(fisStrangerDbTemp(page)) << id;
        EXPECT_EQ(1, fisGetStrangerForView(page)) << id;
    }
}

TEST_F(RtRows, FirstFieldAfterAPageOpensWhenItIsShown)
{
    MsgRecorder rec;
    ibSetCurrent(page, -1);
    EXPECT_EQ(1, send(9135));
    EXPECT_EQ(0, fisCurBox(page));   // Customer, the first tab stop
    // Scrolled away from it: the focus stays where it is.
    ibSetCurrent(page, -1);
    wsScrollToPageEnd(page);
    pump();
    EXPECT_EQ(0, rwsFocusFirstVisible(page, 0));
    EXPECT_EQ(-1, fisCurBox(page));
}

TEST_F(RtRows, PageChangedFlagIsSetAndClearedOnThePageRecord)
{
    GmHandle pg = wsGetCurPage(page);
    ASSERT_NE(nullptr, pg);
    uint32_t flags = 0;
    rwsMarkPageChanged(pg, true);
    ASSERT_TRUE(pgGetAttr(pg, kPgaFlags, &flags));
    EXPECT_EQ(0x1000u, flags & 0x1000);
    rwsMarkPageChanged(pg, false);
    ASSERT_TRUE(pgGetAttr(pg, kPgaFlags, &flags));
    EXPECT_EQ(0u, flags & 0x1000);
    rwsMarkPageChanged(nullptr, true);
}
