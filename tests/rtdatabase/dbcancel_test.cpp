// Cancel pressed on the progress window while the long database steps run:
// the scan keeps what it found before and says it was stopped; a cancelled
// recovery or port leaves no partial file behind and changes nothing else
// (an existing target keeps its bytes, the source is only read).
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include <commctrl.h>
#include "tests/support/prgstep.h"
#include "foundation/flfile.h"
#include "foundation/prg.h"
#include "rtdatabase/dbport.h"
#include "rtdatabase/dbrepair.h"
#include "store/olb.h"
#include "tests/rtdatabase/dbu_util.h"
#include "tests/support/msgrecorder.h"

using namespace dbutest;

namespace {
// Presses Cancel on the progress window captioned `caption` once its bar is
// moved to `at` or further, as a user would while the step runs.
class CancelAt {
public:
    // A Windows hook procedure is a plain callback without a user pointer, so caption, threshold
    // and result are static. Two live CancelAt objects would therefore overwrite each other's
    // state. The fields are set before the hook goes in, so the first message it sees already
    // meets the new values.
    CancelAt(const char* caption, int32_t at)
    {
        caption_ = caption;
        at_ = at;
        pressed_ = false;
        // WH_CALLWNDPROC shows messages sent to a window before its procedure runs; posted
        // messages do not pass here. The hook covers the current thread alone, so the step and its
        // window must run on the test's thread.
        hook_ = SetWindowsHookExA(WH_CALLWNDPROC, onCall, nullptr, GetCurrentThreadId());
    }
    ~CancelAt() { UnhookWindowsHookEx(hook_); }
    CancelAt(const CancelAt&) = delete;
    CancelAt& operator=(const CancelAt&) = delete;
    // The flag is static and outlives the object, yet the tests read it inside the scope so that
    // it belongs to the current case. The next constructor clears it.
    static bool pressed() { return pressed_; }
private:
    static LRESULT CALLBACK onCall(int code, WPARAM wp, LPARAM lp)
    {
        const CWPSTRUCT* m = reinterpret_cast<const CWPSTRUCT*>(lp);
        // The test on pressed_ limits an object to one press, although the bar goes on moving.
        // With at_ 0 the first position message is enough; with 120 the positions 0 to 119 pass
        // by.
        if (code == HC_ACTION && m->message == PBM_SETPOS && !pressed_ &&
            static_cast<int32_t>(m->wParam) >= at_) {
            HWND window = GetParent(m->hwnd);
            char text[80] = "";
            GetWindowTextA(window, text, sizeof text);
            // The message goes to the bar, while the caption belongs to its parent. The buffer
            // holds 79 characters and the terminator, so a longer caption would never match.
            if (caption_ == text) {
                pressed_ = true;
                // The click is posted, not sent: it waits in the queue until the running step
                // fetches messages, as a real click would. A step that never pumps its queue would
                // run to the end.
                PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                             reinterpret_cast<LPARAM>(GetDlgItem(window, IDCANCEL)));
            }
        }
        return CallNextHookEx(nullptr, code, wp, lp);
    }
    static std::string caption_;
    static int32_t at_;
    static bool pressed_;
    HHOOK hook_ = nullptr;
};
std::string CancelAt::caption_;
int32_t CancelAt::at_ = 0;
bool CancelAt::pressed_ = false;

// 200 records of about a kilobyte each: the file spans several of the
// scan's 64 KiB blocks.
std::vector<Row> bigRows()
{
    // The rows are built from c_str() pointers into this vector. Being static, it keeps them valid
    // after the return, until the next call clears it. Record i owns the entries 3i, 3i+1 and
    // 3i+2, so record 2 uses 6, 7 and 8. The pointers are taken in a second loop, after the last
    // push_back, so growth of the vector can't invalidate them.
    static std::vector<std::string> texts;
    texts.clear();
    texts.reserve(600);
    for (int i = 0; i < 200; ++i) {
        char name[16], cust[16];
        snprintf(name, sizeof name, "R%03d", i);
        snprintf(cust, sizeof cust, "Cust%03d", i);
        texts.push_back(name);
        texts.push_back(cust);
        texts.push_back(std::string(900, static_cast<char>('a' + i % 26)));
    }
    std::vector<Row> rows;
    for (int i = 0; i < 200; ++i)
        rows.push_back({texts[static_cast<size_t>(3 * i)].c_str(), texts[static_cast<size_t>(3 * i + 1)].c_str(), "1",
                        texts[static_cast<size_t>(3 * i + 2)].c_str()});
    return rows;
}

// Names of the plain files in `dir`, sorted so that two listings compare equal whatever order the
// system returns them in. The pattern is appended directly, so `dir` has to end with a separator.
// No match gives an empty list.
std::vector<std::string> filesIn(const std::string& dir)
{
    std::vector<std::string> out;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((dir + "*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return out;
    do {
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) out.push_back(fd.cFileName);
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    std::sort(out.begin(), out.end());
    return out;
}

// The record offsets of the directory, read by hand.
std::vector<int32_t> directoryOffsets(const Bytes& f)
{
    std::vector<int32_t> out;
    const size_t hdr = OrderDb::hdrAt(f);
    const int32_t slots = get32(f, hdr + 28);
    for (int32_t i = 0; i < slots; ++i) {
        const size_t e = OrderDb::entryAt(f, i);
        // An entry counts when its name is not empty and its byte 36 is zero; the record offset
        // lies at byte 32. Sorting afterwards turns slot order into file order, the order in which
        // a scan meets the records.
        if (f[e] && !f[e + 36]) out.push_back(get32(f, e + 32));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The database is built once for the suite, as two hundred large records are costly to write and
// the tests must not alter it. TearDown enforces this by comparing the whole file with the bytes
// taken in SetUp; a test that changed it would spoil the ones after it.
class Cancelled : public ::testing::Test {
protected:
    static void SetUpTestSuite() { db = new OrderDb(bigRows()); }
    static void TearDownTestSuite()
    {
        delete db;
        db = nullptr;
    }
    void SetUp() override
    {
        source = fileBytes(db->path);
        clock = prgSetClock(prgStepClock);
    }
    void TearDown() override
    {
        prgSetClock(clock);
        EXPECT_EQ(source, fileBytes(db->path));   // only read
        // The recorder lives as long as the test, so this covers every step in it: a cancel has to
        // end quietly, without a message box.
        EXPECT_EQ(0u, boxes.count());
    }
    static OrderDb* db;
    Bytes source;
    MsgRecorder boxes;
    PrgClockFn clock = nullptr;
};
OrderDb* Cancelled::db = nullptr;

// Stands in for the caller's window where the tested step takes a DbrpProgress argument. It is
// declared after CancelAt in the tests, so it closes first and the hook is still in place while it
// does.
struct ProgressWindow {
    explicit ProgressWindow(const char* caption, int32_t high) { p.window = prgOpen(nullptr, caption, 0, high, true); }
    ~ProgressWindow() { prgClose(p.window); }
    DbrpProgress p;
};
}  // namespace

TEST_F(Cancelled, TheScanKeepsTheRecordsOfTheBlocksBeforeCancel)
{
    const std::vector<int32_t> all = directoryOffsets(source);
    ASSERT_EQ(200u, all.size());
    ASSERT_GT(source.size(), 3u * 65536u);
    const int32_t start = static_cast<int32_t>(OrderDb::hdrAt(source));
    struct Case {
        int32_t cancelAt;   // bar position (kilobytes scanned) when Cancel is pressed
        int32_t blocks;     // 64 KiB blocks scanned by then
    };
    // Two blocks are 131072 bytes, about 131 on the bar and short of 140; three are 196608, about
    // 196. So the second case is pressed at the third block, and the first as soon as the bar
    // leaves zero.
    const Case cases[] = {{1, 1}, {140, 3}};
    for (const Case& c : cases) {
        uint32_t size = 0;
        HANDLE h = flOpenReadEx(db->path.c_str(), &size, false);
        ASSERT_TRUE(h && h != INVALID_HANDLE_VALUE);
        DbrpScan scan;
        {
            CancelAt cancel("Scanning the database...", c.cancelAt);
            ProgressWindow w("Scanning the database...", static_cast<int32_t>(size) / 1000);
            dbrpScanRecords(h, static_cast<int32_t>(size), start, &scan, w.p);
            EXPECT_TRUE(CancelAt::pressed()) << c.cancelAt;
        }
        flClose(h);
        EXPECT_TRUE(scan.cancelled) << c.cancelAt;
        std::vector<int32_t> want;
        // Blocks are counted from `start`, the place where the scan begins, not from the top of
        // the file. What decides is where a record begins: with three blocks, offsets below start
        // + 196608 are expected.
        for (int32_t off : all)
            if (off < start + c.blocks * 65536) want.push_back(off);
        EXPECT_EQ(want, scan.offsets) << c.cancelAt;
        // Guards the case itself: if the cancel came too late, the expected list could hold all
        // 200 records and the comparison above would prove nothing.
        EXPECT_LT(scan.offsets.size(), all.size()) << c.cancelAt;
    }
}

TEST_F(Cancelled, ARecoveryLeavesNoFileAndAnExistingTargetAsItWas)
{
    uint32_t size = 0;
    HANDLE h = flOpenReadEx(db->path.c_str(), &size, false);
    ASSERT_TRUE(h && h != INVALID_HANDLE_VALUE);
    DbrpScan scan;
    // This scan gets a default DbrpProgress and runs to the end, so the recovery below has all 200
    // records to write.
    dbrpScanRecords(h, static_cast<int32_t>(size), static_cast<int32_t>(OrderDb::hdrAt(source)), &scan, DbrpProgress());
    ASSERT_EQ(200u, scan.offsets.size());
    const std::vector<std::string> before = filesIn(db->dir.path());
    struct Case {
        const char* target;
        bool exists;
        int32_t cancelAt;   // record being written when Cancel is pressed
    };
    // Position 120 of 200 stops a recovery that is well under way, with a target that does not
    // exist yet. Position 0 stops at the first bar update, with a target whose four bytes must
    // survive.
    const Case cases[] = {{"new.xdb", false, 120}, {"old.xdb", true, 0}};
    const Bytes old = {'k', 'e', 'p', 't'};
    for (const Case& c : cases) {
        const std::string target = db->dir + c.target;
        if (c.exists) putFile(target, old);
        // Both cases share one scan result, and the cancel of the first leaves this flag set.
        // Without the reset the second case could pass on the old value.
        scan.cancelled = false;
        int32_t written = -1;
        {
            CancelAt cancel("Recovering records...", c.cancelAt);
            ProgressWindow w("Recovering records...", 200);
            written = dbrpWriteRecovered(h, static_cast<int32_t>(size), db->formId, &scan, target.c_str(), "Customer",
                                         1700000000, w.p);
            EXPECT_TRUE(CancelAt::pressed()) << c.cancelAt;
        }
        EXPECT_EQ(0, written) << c.cancelAt;
        EXPECT_TRUE(scan.cancelled) << c.cancelAt;
        std::vector<std::string> want = before;
        if (c.exists) {
            EXPECT_EQ(old, fileBytes(target));
            want.push_back(c.target);
            std::sort(want.begin(), want.end());
        }
        // The whole directory is compared, not just the target, so a temporary file left under
        // some other name shows up too.
        EXPECT_EQ(want, filesIn(db->dir.path())) << c.cancelAt;
        DeleteFileA(target.c_str());
    }
    flClose(h);
}

TEST_F(Cancelled, APortLeavesNoFileAndTheTargetAsItWas)
{
    const std::vector<std::string> before = filesIn(db->dir.path());
    struct Case {
        const char* target;   // null: port to self
        int32_t cancelAt;
    };
    const Case cases[] = {{"ported.xdb", 150}, {nullptr, 0}};
    const Bytes old = {'o', 'l', 'd'};
    for (const Case& c : cases) {
        const std::string target = c.target ? db->dir + c.target : db->path;
        if (c.target) putFile(target, old);
        int code = -1;
        int result = -1;
        {
            // dbPortDb takes no progress argument and shows its own window, so the hook has to be
            // in place before the call and finds that window by its caption.
            CancelAt cancel("Porting database...", c.cancelAt);
            result = dbPortDb(db->view, db->formId, target.c_str(), db->path.c_str(), &code);
            EXPECT_TRUE(CancelAt::pressed()) << c.cancelAt;
        }
        EXPECT_EQ(0, result) << c.cancelAt;
        EXPECT_EQ(kDbPortCancelled, code) << c.cancelAt;
        // For a port to self the target is the source, which `before` already lists, so nothing is
        // added. That its bytes are unchanged is checked in TearDown.
        std::vector<std::string> want = before;
        if (c.target) {
            EXPECT_EQ(old, fileBytes(target)) << c.cancelAt;
            want.push_back(c.target);
            std::sort(want.begin(), want.end());
        }
        EXPECT_EQ(want, filesIn(db->dir.path())) << c.cancelAt;
        if (c.target) DeleteFileA(target.c_str());
    }
}
