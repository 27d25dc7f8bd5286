// Record printing of the order form (three pages) on the fake printer: a
// print-all run cancelled in its abort window stops quietly and leaves the
// stop note in the home folder; Special Print shows its picture, never asks
// for labels on a form of more than one page and says how many records it
// could not read, and by the record search wizard prints only the records
// found; Print All says which record it could not read and which database
// it could not open; the fax asks for its set-up first.
#include "tests/runtime/rwstest_util.h"
#include "shell/envfile.h"
#include <string>
#include <vector>
#include "foundation/appenv.h"
#include "foundation/fax.h"
#include "foundation/flfile.h"
#include <commctrl.h>
#include <prsht.h>
#include "rtdatabase/dbsrhwiz.h"
#include "rtdatabase/rcddb.h"
#include "rtdatabase/rcdimage.h"
#include "runtime/prtrecords.h"
#include "runtime/rwsforms.h"
#include "runtime/rwspagecmd.h"
#include "runtime/vmode.h"
#include "store/olb.h"
#include "tests/foundation/fakeprinter.h"
#include "tests/foundation/prnhome.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"
#include "workspace/doc.h"
#include "workspace/rulpair.h"
#include "tests/runtime/rttest_help.h"

namespace {
std::string fileText(const std::string& path)
{
    std::string s;
    HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return "<none>";
    char buf[512];
    DWORD got = 0;
    if (ReadFile(f, buf, sizeof buf, &got, nullptr)) s.assign(buf, got);
    CloseHandle(f);
    return s;
}

BOOL CALLBACK findAbortWindow(HWND w, LPARAM lp)
{
    char cls[16] = "";
    GetClassNameA(w, cls, sizeof cls);
    if (IsWindowVisible(w) && lstrcmpA(cls, "#32770") == 0 && GetDlgItem(w, 200) && GetDlgItem(w, IDCANCEL)) {
        *reinterpret_cast<HWND*>(lp) = w;
        return FALSE;
    }
    return TRUE;
}

// This thread's abort window of a running job.
HWND abortWindow()
{
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), findAbortWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

struct PrnStarted {
    PrnStarted() = default;
    PrnStarted(const PrnStarted&) = delete;
    PrnStarted& operator=(const PrnStarted&) = delete;
    ~PrnStarted() { prnFree(); }
};

// The order form in a page window over a database of three records (First,
// Second, Third), with a home folder, settings and a printer of the test's own.
struct RtPrint : testing::Test {
    PrnHome* home = nullptr;
    FakePrinter* printer = nullptr;
    PrnStarted* started = nullptr;
    HWND host = nullptr, client = nullptr, page = nullptr;
    std::string path, db;
    void SetUp() override
    {
        home = new PrnHome;
        printer = new FakePrinter;
        started = new PrnStarted;
        ASSERT_TRUE(prnStart(nullptr, nullptr));
        appSetRuntime(1);
        envLoadSetup(nullptr);
        envSetFlags(0);
        ensureRtClasses();
        rulRegisterClasses(GetModuleHandleA(nullptr));
        host = newHost();
        ASSERT_NE(host, nullptr);
        CLIENTCREATESTRUCT ccs = {nullptr, 0x7F00};
        client = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 620, 440,
                                 host, nullptr, GetModuleHandleA(nullptr), &ccs);
        ASSERT_NE(client, nullptr);
        path = home->path("order.qz");
        db = home->path("order.xdb");
        ASSERT_TRUE(CopyFileA(orderSample().c_str(), path.c_str(), FALSE));
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        HWND doc = rwsOpenNew(host, path.c_str(), 0, true);
        pump();
        ASSERT_NE(doc, nullptr);
        page = docGetView(doc);
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(1, rcdCreateFormDb(page, db.c_str()));
        ASSERT_EQ(1, rcdAttachDb(page, db.c_str()));
        for (const char* name : {"First", "Second", "Third"}) ASSERT_EQ(1, store(name));
        printer->calls.clear();
    }
    void TearDown() override
    {
        if (IsWindow(host)) DestroyWindow(host);
        appSetRuntime(0);
        envSetFlags(0);
        delete started;
        delete printer;
        delete home;
    }
    int store(const char* name)
    {
        GmHandle id = rcdFormIdOf(page);
        GmHandle img = rcdSetNamedText(rcdEmptyImage(id), id, "Customer", name);
        GmHandle lib = rcdDescWithPath(page, db.c_str());
        const int ok = img ? rcdDbAppend(page, lib, img, name) : 0;
        olbFreeLib(lib);
        gmFree(img);
        gmFree(id);
        return ok;
    }
};
}  // namespace

TEST_F(RtPrint, CancelInTheAbortWindowStopsTheRunQuietlyAndNotesWhere)
{
    MsgRecorder rec;
    // The form has three pages: the fourth sheet is the second record's first.
    int sheets = 0;
    bool cancelled = false;
    printer->onEndPage = [&] {
        if (++sheets != 4) return;
        HWND abort = abortWindow();
        if (abort) cancelled = PostMessageA(abort, WM_COMMAND, IDCANCEL, 0) != 0;
    };
    EXPECT_EQ(0, prtPrintDbRecords(page, reinterpret_cast<LPARAM>(gmFromStr(db.c_str()))));
    EXPECT_TRUE(cancelled);
    EXPECT_EQ("", boxTexts(rec));   // no success message, no error
    EXPECT_EQ(1, printer->count("EndDoc"));
    EXPECT_EQ(nullptr, abortWindow());
    // The note: the database, the run's record count and the position it stopped at.
    EXPECT_EQ(db + "\n3\n1\n", fileText(home->path("~kzprt.txt")));
    char exe[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, exe, sizeof exe);
    std::string programFolder = exe;
    programFolder.resize(programFolder.find_last_of('\\') + 1);
    EXPECT_FALSE(flExists((programFolder + "~kzprt.txt").c_str()));

    // Uncancelled, every record prints and the run says so.
    printer->onEndPage = nullptr;
    printer->calls.clear();
    EXPECT_EQ(1, prtPrintDbRecords(page, reinterpret_cast<LPARAM>(gmFromStr(db.c_str()))));
    EXPECT_EQ("[A total of 3 records were printed successfully.]", boxTexts(rec));
    EXPECT_EQ(3, printer->count("EndDoc"));
    EXPECT_EQ(9, printer->count("StartPage"));
}

TEST_F(RtPrint, SpecialPrintShowsItsPictureAndCancelEndsIt)
{
    MsgRecorder rec;
    int width = 0, height = 0;
    DialogDriver driver({DlgStep()
                             .run([&](HWND dlg) {
                                 HBITMAP bmp = reinterpret_cast<HBITMAP>(
                                     SendDlgItemMessageA(dlg, 120, STM_GETIMAGE, IMAGE_BITMAP, 0));
                                 BITMAP b = {};
                                 if (bmp && GetObjectA(bmp, sizeof b, &b)) width = b.bmWidth, height = b.bmHeight;
                             })
                             .press(IDCANCEL)});
    EXPECT_EQ(0, prtSpecialPrint(page));
    ASSERT_EQ(1u, driver.stepsRun());
    EXPECT_EQ("Special Print", driver.seen(0).before.caption);
    EXPECT_EQ(32, width);
    EXPECT_EQ(32, height);
    EXPECT_NE(kVmMode, wsGetMode(page));
    EXPECT_EQ(0u, rec.count());
}

TEST_F(RtPrint, SpecialPrintOfAFormOfSeveralPagesPrintsRecordsAndSaysWhatItSkipped)
{
    MsgRecorder rec;
    std::vector<DlgStep> steps = {
        dlgPress(IDOK),   // Special Print
        dlgPress(IDOK),   // Selecting Records: by names
        DlgStep()
            .multiSelect(100, {0, 1, 2})
            // Second goes from the database while the user chooses.
            .run([&](HWND) {
                GmHandle lib = rcdDescWithPath(page, db.c_str());
                olbDeleteObj(page, lib, "Second");
                olbFreeLib(lib);
            })
            .press(IDOK),
    };
    // The abort window of the print runs may come up under the driver: it
    // only looks at it.
    for (int i = 0; i < 500; ++i) steps.push_back(dlgPress(0));
    DialogDriver driver(steps);
    EXPECT_EQ(1, prtSpecialPrint(page));
    ASSERT_GE(driver.stepsRun(), 3u);
    EXPECT_EQ("Special Print", driver.seen(0).before.caption);
    EXPECT_EQ("Selecting Records", driver.seen(1).before.caption);
    EXPECT_EQ("Select Records to Print", driver.seen(2).before.caption);
    for (size_t i = 3; i < driver.stepsRun(); ++i)
        EXPECT_NE("Choose an Option", driver.seen(i).before.caption) << "labels offered on a form of three pages";
    EXPECT_FALSE(driver.overran());
    EXPECT_EQ("[2 of 3 records were passed over to the printer; 1 could not be read.]", boxTexts(rec));
    EXPECT_EQ(2, printer->count("EndDoc"));
    EXPECT_EQ(6, printer->count("StartPage"));
    // View Mode is over again.
    EXPECT_NE(kVmMode, wsGetMode(page));
}

TEST_F(RtPrint, FaxWithoutItsSetupAsksForItFirst)
{
    MsgRecorder rec;
    const std::string setup = home->path("~qzfax.dat");
    ASSERT_FALSE(flExists(setup.c_str()));
    // Cancelled: no port, no job.
    printer->setupCancels = true;
    EXPECT_EQ(0, rwsFax(page, true));
    ASSERT_EQ(1u, printer->dialogTemplates.size());
    EXPECT_EQ("faxsetup", printer->dialogTemplates[0]);
    EXPECT_EQ(0, printer->count("StartDoc"));
    EXPECT_NE(std::string::npos, boxTexts(rec).find("[Failed to setup fax port]")) << boxTexts(rec);
    // Chosen: the set-up is written and the pages go to the fax device.
    rec.clear();
    printer->setupCancels = false;
    printer->setupChoice = "Other Printer";
    EXPECT_EQ(1, rwsFax(page, true));
    ASSERT_EQ(2u, printer->dialogTemplates.size());
    EXPECT_EQ("faxsetup", printer->dialogTemplates[1]);
    EXPECT_TRUE(flExists(setup.c_str()));
    EXPECT_EQ(1, printer->count("StartDoc"));
    EXPECT_FALSE(faxPortSwitched());
    // Set up once, the fax asks no more.
    EXPECT_EQ(1, rwsFax(page, true));
    EXPECT_EQ(2u, printer->dialogTemplates.size());
    EXPECT_EQ(2, printer->count("StartDoc"));
}

TEST_F(RtPrint, NoDatabaseOrAnEmptyOnePrintsNothingAndSaysWhy)
{
    MsgRecorder rec;
    const std::string empty = home->path("empty.xdb");
    ASSERT_EQ(1, rcdCreateFormDb(page, empty.c_str()));
    EXPECT_EQ(0, prtPrintDbRecords(page, reinterpret_cast<LPARAM>(gmFromStr(empty.c_str()))));
    EXPECT_EQ("[No records in database \r\n  " + empty + "\r\nfor printing.]", boxTexts(rec));
    rec.clear();
    EXPECT_EQ(0, prtPrintDbRecords(page, 0));
    EXPECT_EQ("[No DB file specified for print.]", boxTexts(rec));
    EXPECT_EQ(0, printer->count("StartDoc"));
}

// A record that cannot be read stops Print All Records with a word of where
// it stopped, never with the success message; a file that is no database
// is said to be one that could not be opened, not an empty one.
TEST_F(RtPrint, PrintAllSaysWhichRecordItCouldNotRead)
{
    MsgRecorder rec;
    // The last record stored lies at the end of the file: cut short, it
    // cannot be read.
    HANDLE f = CreateFileA(db.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, f);
    const DWORD size = GetFileSize(f, nullptr);
    SetFilePointer(f, static_cast<LONG>(size - 6), nullptr, FILE_BEGIN);
    SetEndOfFile(f);
    CloseHandle(f);
    EXPECT_EQ(0, prtPrintDbRecords(page, reinterpret_cast<LPARAM>(gmFromStr(db.c_str()))));
    const std::string said = boxTexts(rec);
    EXPECT_NE(std::string::npos,
              said.find("[Record 3 of the database \r\n  " + db + "\r\ncould not be read.  2 of 3 records were printed.]"))
        << said;
    EXPECT_EQ(std::string::npos, said.find("successfully")) << said;
    EXPECT_EQ(2, printer->count("EndDoc"));

    rec.clear();
    const std::string junk = home->path("junk.xdb");
    HANDLE j = CreateFileA(junk.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, j);
    DWORD wrote = 0;
    WriteFile(j, "not a database at all", 21, &wrote, nullptr);
    CloseHandle(j);
    EXPECT_EQ(0, prtPrintDbRecords(page, reinterpret_cast<LPARAM>(gmFromStr(junk.c_str()))));
    EXPECT_NE(std::string::npos,
              boxTexts(rec).find("[Could not open the database \r\n  " + junk + "\r\nfor printing.]"))
        << boxTexts(rec);
    EXPECT_EQ(std::string::npos, boxTexts(rec).find("No records")) << boxTexts(rec);
    EXPECT_EQ(2, printer->count("EndDoc"));
    DeleteFileA(junk.c_str());
}

// The search's hits are entry slots; printing reads records by their place
// among the valid entries: a deleted entry counts for neither.
TEST_F(RtPrint, SearchHitsBecomePositionsAmongTheRecords)
{
    GmHandle lib = rcdDescWithPath(page, db.c_str());
    ASSERT_EQ(0, olbDeleteObj(page, lib, "Second"));
    GmHandle hdr = olbReadLibHdr(page, lib);
    olbFreeLib(lib);
    const struct {
        std::vector<int32_t> slots;
        std::vector<int32_t> positions;
    } cases[] = {{{0, 1, 2}, {0, 1}}, {{2, 0}, {1, 0}}, {{1}, {}}, {{-1, 7, 2}, {1}}, {{}, {}}};
    for (const auto& c : cases)
        EXPECT_EQ(c.positions, dbsrhSlotsToPositions(hdr, c.slots.data(), static_cast<int32_t>(c.slots.size())));
    gmFree(hdr);
}

// Special Print by search: the record-name search for "Second" finds one
// record, and only its three pages are printed.
TEST_F(RtPrint, SpecialPrintBySearchPrintsOnlyTheRecordsFound)
{
    MsgRecorder rec;
    const int kNext = 0x3024, kFinish = 0x3025;
    auto sheetPage = [](HWND s) { return PropSheet_GetCurrentPageHwnd(s); };
    std::vector<DlgStep> steps = {
        dlgPress(IDOK),   // Special Print
        DlgStep().run([](HWND d) { CheckRadioButton(d, 100, 101, 101); }).press(IDOK),   // by the wizard
        DlgStep().run([&](HWND s) { CheckRadioButton(sheetPage(s), 100, 102, 100); }).press(kNext),
        DlgStep()
            .run([&](HWND s) {
                HWND p = sheetPage(s);
                SetDlgItemTextA(p, 200, "Second");
                CheckDlgButton(p, 201, BST_UNCHECKED);
                CheckRadioButton(p, 800, 802, 800);
            })
            .press(kFinish),
    };
    for (int i = 0; i < 500; ++i) steps.push_back(dlgPress(0));
    DialogDriver driver(steps);
    EXPECT_EQ(1, prtSpecialPrint(page));
    ASSERT_GE(driver.stepsRun(), 4u);
    EXPECT_EQ("Selecting Records", driver.seen(1).before.caption);
    EXPECT_EQ("Record Search", driver.seen(2).before.caption);
    EXPECT_EQ("[Print job passed over to printer successfully.]", boxTexts(rec));
    EXPECT_EQ(1, printer->count("EndDoc"));
    EXPECT_EQ(3, printer->count("StartPage"));
    EXPECT_NE(kVmMode, wsGetMode(page));
}
