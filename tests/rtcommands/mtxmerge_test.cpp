// Text merge: records of a data file placed as text objects on the pages of
// a form, the state word after good and failed merges, and the batch words
// acting on the target window.
#include "tests/support/prgstep.h"
#include "tests/fillin/ibtest_util.h"
#include <gtest/gtest.h>
#include <commctrl.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "fillin/fishooks.h"
#include "fillin/fisstate.h"
#include "fillin/valobj.h"
#include "foundation/valtext.h"
#include "model/frm.h"
#include "model/obgeo.h"
#include "model/objtypes.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "model/pgs.h"
#include "foundation/fldlg.h"
#include "rtcommands/mtxbatch.h"
#include "rtcommands/mtxconf.h"
#include "rtcommands/mtxmerge.h"
#include "tests/support/msgrecorder.h"
#include "workspace/wspage.h"

using namespace ibtest;
using namespace fistest;

namespace {
// GetTempPathA ends its result with a backslash, so the name is appended without one. An empty
// name therefore gives the folder with that backslash at its end.
std::string tempFile(const std::string& name)
{
    char dir[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    return std::string(dir) + name;
}

// Binary mode matters: text mode would turn each \r\n of the test data into \r\r\n. Empty bytes
// still leave an empty file behind.
void writeTextBytes(const std::string& path, const std::string& bytes)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

// A window procedure takes no pointer to the fixture, so the recorded commands live in a function
// static. It outlives each test, which is why open() clears it.
std::vector<std::string>& commands()
{
    static std::vector<std::string> c;
    return c;
}
WNDPROC g_pageProc = nullptr;
// Takes the place of the view's window procedure and notes each WM_COMMAND as "id lparam", for
// example "1203 3". The message stops here, so the page does not carry the command out. Command
// 619 and other messages go on to the procedure saved in g_pageProc.
LRESULT CALLBACK recordingPage(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND && LOWORD(wp) != 619) {
        // The cast to long brings a negative argument back as a signed number: an lParam of -2 is
        // noted as "-2".
        commands().push_back(std::to_string(LOWORD(wp)) + " " + std::to_string(static_cast<long>(lp)));
        return 0;
    }
    return CallWindowProcA(g_pageProc, w, msg, wp, lp);
}

// The window testOpenNew hands back. open() sets it to the fixture's view, so a batch that opens a
// form ends up on the window the test already watches.
HWND g_window = nullptr;
std::vector<std::string>& mergeHostLog()
{
    static std::vector<std::string> l;
    return l;
}
HWND testOpenNew(HWND, const char* path)
{
    mergeHostLog().push_back(std::string("new ") + path);
    return g_window;
}
HWND testReload(HWND page)
{
    mergeHostLog().push_back("reload");
    return page;
}
void testViewOnly(HWND, HWND) { mergeHostLog().push_back("view-only"); }

// The tests call open() themselves instead of relying on SetUp, because the number of pages
// differs from test to test.
struct Merge : testing::Test {
    HWND host = nullptr;
    HWND view = nullptr;
    GmHandle form = nullptr;
    std::string formPath, dataPath;
    MsgRecorder boxes;

    // Builds a form, saves it and loads it again, so the configuration can name a real form file
    // while the test works on the loaded copy. An ASSERT that fails in here leaves open() alone;
    // the calling test runs on.
    void open(int pages)
    {
        formPath = tempFile("mtxmerge_" + std::to_string(pages) + ".qz");
        dataPath = tempFile("mtxmerge.txt");
        GmHandle made = formWith(pages);
        ASSERT_TRUE(qzfSaveForm(nullptr, formPath.c_str(), made, false, false));
        frmFree(made);
        GmHandle loaded = nullptr;
        form = qzfOpenForm(nullptr, formPath.c_str(), 0, &loaded);
        ASSERT_NE(nullptr, form);
        host = newHost();
        view = pageWindow(host, form);
        ASSERT_NE(nullptr, view);
        fisCreate(view);
        // The old procedure is kept because recordingPage must pass on what it does not record.
        g_pageProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(view, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(recordingPage)));
        g_window = view;
        // Both logs are emptied after the windows are made, so neither an earlier test nor the
        // set-up shows up in the expected lists.
        commands().clear();
        mergeHostLog().clear();
        const MtxHost h = {nullptr, testOpenNew, testReload, testViewOnly, nullptr, nullptr, nullptr};
        mtxSetHost(&h);
    }
    // May run more than once for one test: the IsWindow checks skip handles that are null or
    // already destroyed, and DeleteFileA on a missing file just fails. The test with the cancelled
    // merge depends on this.
    void TearDown() override
    {
        mtxSetHost(nullptr);
        mtxSetBlockAfterFailure(false);
        fisSetHooks(nullptr);
        if (IsWindow(view)) fisFree(view);
        if (IsWindow(host)) DestroyWindow(host);
        DeleteFileA(formPath.c_str());
        DeleteFileA(dataPath.c_str());
    }
    // The caller frees the returned handle. The data name is an argument so that a test can give a
    // missing file or a bare name. mtxSetText returns the handle to go on with, so its result must
    // replace c each time.
    GmHandle conf(const std::string& data)
    {
        GmHandle c = mtxNewConf();
        c = mtxSetText(c, kMtxFormFile, formPath.c_str());
        c = mtxSetText(c, kMtxDataFile, data.c_str());
        GmLock<MtxConf> p(c);
        // These become the top left corner of the placed text: the first test finds its objects at
        // 720 and 1440.
        p->left = 720;
        p->top = 1440;
        return c;
    }
    // Per page: the texts of its text objects joined by "|".
    std::vector<std::string> pageTexts(std::vector<PageRect>* rects = nullptr)
    {
        std::vector<std::string> out;
        GmHandle ws = wsGetState(view);
        const int16_t n = frmGetPageCount(form);
        for (int16_t i = 0; i < n; ++i) {
            GmHandle page = wsGetPageOf(ws, frmGetPgd(form), i);
            std::string texts;
            int count = 0;
            // A page that cannot be found gives a null start and so an empty string. The result
            // thus keeps one entry per page, and its index is the page number.
            for (GmHandle h = page ? pgGetFirstObj(page) : nullptr; h; h = obGetNext(h)) {
                if (obGetType(h) != kObtText) continue;
                // The extents are collected across the pages in the same order as the texts,
                // without a mark where a page ends.
                if (rects) {
                    PageRect r;
                    obGetExtents(h, &r);
                    rects->push_back(r);
                }
                GmHandle t = valFromTextObject(h);
                // The buffer is zero-filled and a little longer than the value, so the copied text
                // has its terminator.
                std::vector<char> buf(static_cast<size_t>(valLength(t)) + 8, 0);
                valCopyText(t, buf.data(), static_cast<int32_t>(buf.size()));
                gmFree(t);
                std::string shown;
                // Control characters are dropped, so line ends inside a text object do not show:
                // "a\r\n\r\nb" is compared as "ab".
                for (char ch : std::string(buf.data()))
                    if (static_cast<unsigned char>(ch) >= 32) shown += ch;
                // The count is tested before it grows, so the first text gets no bar in front and
                // the second gives "Ann|Ann".
                texts += (count++ ? "|" : "") + shown;
            }
            out.push_back(texts);
        }
        return out;
    }
    // Runs one batch word and returns its code. The target goes in and comes back out, so a window
    // opened by one word is there for the next. The starting values 99 and true are ones no caller
    // expects: a word that left either output unwritten would fail the test.
    int16_t word(int16_t id, const char* arg, HWND* target)
    {
        int16_t code = 99;
        bool stop = true;
        *target = mtxBatchCmd(host, *target, id, arg, &code, &stop);
        EXPECT_FALSE(stop);
        return code;
    }
};
}  // namespace

// A form feed parts the records, so the data holds three and the form with one page must gain two.
// The code starts at 5 to show that a good merge writes 0 into it.
TEST_F(Merge, OnePageFormGrowsToOnePagePerRecordInTheWholePageArea)
{
    open(1);
    writeTextBytes(dataPath, "Ann\r\n\fBob\r\n\fCid\r\n");
    GmHandle c = conf(dataPath);
    int16_t code = 5;
    EXPECT_EQ(1, mtxMerge(host, view, c, &code));
    EXPECT_EQ(0, code);
    EXPECT_EQ(3, frmGetPageCount(form));
    std::vector<PageRect> rects;
    EXPECT_EQ((std::vector<std::string>{"Ann", "Bob", "Cid"}), pageTexts(&rects));
    ASSERT_EQ(3u, rects.size());
    for (const PageRect& r : rects) {
        EXPECT_EQ(720, r.left);
        EXPECT_EQ(1440, r.top);
        EXPECT_EQ(720 + 12240, r.right);   // the text object keeps its text's height
        EXPECT_EQ(1890, r.bottom);
    }
    EXPECT_EQ(0u, boxes.count());
    gmFree(c);
}

namespace {
// Watches for the merge's progress window; with cancelAtOnce a click on its
// Cancel waits in the queue as soon as it is made.
struct ProgressWatch {
    // A hook procedure gets no user pointer, so the watch is found through this static. That
    // allows one live watch at a time.
    static ProgressWatch*& current()
    {
        static ProgressWatch* p = nullptr;
        return p;
    }
    bool seen = false;
    int32_t range = 0;
    bool cancelAtOnce = false;
    HHOOK hook = nullptr;
    StepClock clock;
    // WH_CALLWNDPROCRET reports a sent message after its window has handled it. On WM_INITDIALOG
    // the dialog has therefore already set its caption and its bar's range. The hook covers the
    // current thread, so no module handle is needed.
    explicit ProgressWatch(bool cancel) : cancelAtOnce(cancel)
    {
        current() = this;
        hook = SetWindowsHookExA(WH_CALLWNDPROCRET, onReturn, nullptr, GetCurrentThreadId());
    }
    // The hook goes first, so that no callback runs for a watch that is being destroyed.
    ~ProgressWatch()
    {
        UnhookWindowsHookEx(hook);
        current() = nullptr;
    }
    static LRESULT CALLBACK onReturn(int code, WPARAM wp, LPARAM lp)
    {
        const CWPRETSTRUCT* m = reinterpret_cast<const CWPRETSTRUCT*>(lp);
        ProgressWatch* w = current();
        char caption[64] = "";
        // GetWindowTextA returns 0 for a window without a caption, which ends the test before the
        // comparison. Other dialogs of the thread are passed over by their caption.
        if (code == HC_ACTION && w && m->message == WM_INITDIALOG && GetWindowTextA(m->hwnd, caption, sizeof caption) &&
            strcmp(caption, "Merging text...") == 0) {
            w->seen = true;
            // With FALSE as its wParam, PBM_GETRANGE returns the upper limit of the bar. The test
            // compares it with the number of records.
            w->range = static_cast<int32_t>(SendDlgItemMessageA(m->hwnd, 100, PBM_GETRANGE, FALSE, 0));
            if (w->cancelAtOnce) {
                // What a click on Cancel sends (the button's own press and
                // capture are the system's; under load another window of
                // the display may take the capture between them).
                HWND cancel = GetDlgItem(m->hwnd, IDCANCEL);
                // Posted, not sent: the message waits until the merge next looks at its queue.
                // Sent, it would arrive while the dialog is still being set up.
                PostMessageA(m->hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
            }
        }
        return CallNextHookEx(nullptr, code, wp, lp);
    }
};

// The form feed stands between records and not after the last: records(3) gives
// "1\r\n\f2\r\n\f3\r\n". A closing form feed could otherwise read as one more, empty record.
std::string records(int n)
{
    std::string text;
    for (int i = 1; i <= n; ++i) text += (i > 1 ? "\f" : "") + std::to_string(i) + "\r\n";
    return text;
}
}  // namespace

TEST_F(Merge, MoreThanTwentyRecordsShowProgressAndCancelKeepsWhatWasPlaced)
{
    struct Case {
        int records;
        bool cancel;
        bool shown;
        int pages;   // Cancel is seen after the first record: that one stays placed
    };
    // Twenty records must pass without a progress window and 25 must show it. The third case
    // repeats the 25 with Cancel waiting and keeps one page.
    const Case cases[] = {{20, false, false, 20}, {25, false, true, 25}, {25, true, true, 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.records) + (k.cancel ? " cancelled" : ""));
        open(1);
        writeTextBytes(dataPath, records(k.records));
        GmHandle c = conf(dataPath);
        int16_t code = 5;
        {
            // The inner block ends the watch, and with it the hook, before the pages are looked
            // at.
            ProgressWatch watch(k.cancel);
            EXPECT_EQ(1, mtxMerge(host, view, c, &code));
            EXPECT_EQ(k.shown, watch.seen);
            if (k.shown) EXPECT_EQ(k.records, watch.range);
        }
        // Cancelling is no failure: mtxMerge still returns 1 and the code is 0.
        EXPECT_EQ(0, code);
        EXPECT_EQ(k.pages, frmGetPageCount(form));
        if (k.cancel) EXPECT_EQ((std::vector<std::string>{"1"}), pageTexts());
        // The progress window must be gone when the merge returns, after a cancel as well.
        EXPECT_EQ(nullptr, FindWindowA(nullptr, "Merging text..."));
        gmFree(c);
        // Each round opens a new form and new windows, so this round's are put away by hand. The
        // test framework calls TearDown once more after the last round.
        TearDown();
    }
}

// Growth is for the form with one page. Here three pages meet five records: the form stays at
// three pages and records 4 and 5 are left out, with the merge still returning 1.
TEST_F(Merge, ALongerFormTakesOnlyAsManyRecordsAsPages)
{
    open(3);
    writeTextBytes(dataPath, "1\r\n\f2\r\n\f3\r\n\f4\r\n\f5\r\n");
    GmHandle c = conf(dataPath);
    int16_t code = 5;
    EXPECT_EQ(1, mtxMerge(host, view, c, &code));
    EXPECT_EQ(3, frmGetPageCount(form));
    EXPECT_EQ((std::vector<std::string>{"1", "2", "3"}), pageTexts());
    gmFree(c);
}

// One configuration goes through a merge that fails and then one that works. The state must become
// 1 and go back to 0, so an old failure does not stick.
TEST_F(Merge, StateBitFollowsTheLastMerge)
{
    open(1);
    const std::string missing = tempFile("mtxmerge_gone.txt");
    GmHandle c = conf(missing);
    int16_t code = 0;
    EXPECT_EQ(0, mtxMerge(host, view, c, &code));
    EXPECT_EQ(kMtxNoData, code);
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ("Can not open " + missing, boxes.last().text);
    {
        // The lock sits in its own block so that it is released before mtxSetText works on the
        // same handle.
        GmLock<MtxConf> p(c);
        EXPECT_EQ(1, p->state);
    }
    writeTextBytes(dataPath, "only\r\n");
    c = mtxSetText(c, kMtxDataFile, dataPath.c_str());
    EXPECT_EQ(1, mtxMerge(host, view, c, &code));
    EXPECT_EQ(0, code);
    {
        GmLock<MtxConf> p(c);
        EXPECT_EQ(0, p->state);
    }
    gmFree(c);
}

TEST_F(Merge, ARelativeDataNameIsFoundInTheSourceFolder)
{
    open(1);
    writeTextBytes(dataPath, "A\r\n\fB\r\n");
    GmHandle c = conf("mtxmerge.txt");
    // The empty name gives the temporary folder with its closing backslash, which is taken off so
    // that the merge has to join folder and file name itself.
    std::string folder = tempFile("");
    folder.pop_back();
    // The blanks around the folder are part of the test: the file must still be found.
    c = mtxSetText(c, kMtxSourceFolder, ("  " + folder + " ").c_str());
    int16_t code = 5;
    EXPECT_EQ(1, mtxMerge(host, view, c, &code));
    EXPECT_EQ((std::vector<std::string>{"A", "B"}), pageTexts());
    gmFree(c);
}

TEST_F(Merge, LineMatchWithoutTextMakesOneRecord)
{
    open(1);
    // The blank line between a and b must not part them, because no text to match is set. The
    // whole file becomes one record, shown as "ab" since pageTexts drops the line ends.
    writeTextBytes(dataPath, "a\r\n\r\nb\r\n");
    GmHandle c = conf(dataPath);
    {
        GmLock<MtxConf> p(c);
        p->breakOption = kMtxBreakLineMatch;
    }
    int16_t code = 5;
    EXPECT_EQ(1, mtxMerge(host, view, c, &code));
    EXPECT_EQ(1, frmGetPageCount(form));
    EXPECT_EQ((std::vector<std::string>{"ab"}), pageTexts());
    gmFree(c);
}

TEST_F(Merge, BatchWordsOnTheTarget)
{
    open(1);
    const std::string confPath = tempFile("mtxmerge.mcf");
    // This data file is not written anywhere in the test, so the first 31507 fails at the data and
    // not at the form.
    GmHandle c = conf(tempFile("mtxmerge_gone.txt"));
    ASSERT_EQ(1, mtxWriteConf(confPath.c_str(), c));
    gmFree(c);
    HWND target = nullptr;
    // Before any configuration: nothing to act on.
    EXPECT_EQ(kMtxNotDone, word(31509, "", &target));
    // Without a target these two words return 0 and do nothing, while 31509 above reports
    // kMtxNotDone.
    EXPECT_EQ(0, word(31508, "x.txt", &target));
    EXPECT_EQ(0, word(31500, "", &target));
    EXPECT_EQ(nullptr, target);
    EXPECT_EQ(0, word(31517, "0", &target));   // exec_optn 0
    // The configuration's data file is missing: -4, no box in a batch.
    EXPECT_EQ(kMtxNoData, word(31507, confPath.c_str(), &target));
    // The form was opened before the data was found missing, so the target is set although the
    // word failed. The host log below shows the order: first the window, then view-only.
    EXPECT_EQ(view, target);
    EXPECT_EQ((std::vector<std::string>{"new " + formPath, "view-only"}), mergeHostLog());
    EXPECT_EQ(0u, boxes.count());
    // There is a target now, but no data has been merged into it, so printing is still refused.
    EXPECT_EQ(kMtxNotDone, word(31509, "", &target));
    // A data file that opens: the target prints again.
    writeTextBytes(dataPath, "Ann\r\n\fBob\r\n");
    EXPECT_EQ(0, word(31508, dataPath.c_str(), &target));
    EXPECT_EQ(view, target);
    EXPECT_EQ(0, word(31509, "", &target));
    // The argument of 31515 picks the command: "3" gives "1203 3", "-2" gives "1203 -2", and "x",
    // which is no number, gives "1201 0". The list below holds one command for each word from
    // 31509 to 31510, in the order given.
    EXPECT_EQ(0, word(31515, "3", &target));
    EXPECT_EQ(0, word(31515, "x", &target));
    EXPECT_EQ(0, word(31515, "-2", &target));
    EXPECT_EQ(0, word(31514, "", &target));
    EXPECT_EQ(0, word(31510, "", &target));
    EXPECT_EQ((std::vector<std::string>{"137 0", "1203 3", "1201 0", "1203 -2", "1202 0", "114 0"}), commands());
    // Merging again adds every record once more.
    EXPECT_EQ(0, word(31500, "", &target));
    // The first text on each page came from 31508, which merges as soon as it has its file; the
    // second came from 31500.
    EXPECT_EQ((std::vector<std::string>{"Ann|Ann", "Bob|Bob"}), pageTexts());
    // Words of the batch processor do nothing here; others are unknown.
    for (int16_t id : {31513, 20479, 31516, 31520, 31521, 31522, 31523}) EXPECT_EQ(0, word(id, "", &target)) << id;
    EXPECT_EQ(kMtxUnknown, word(22100, "", &target));   // enablelog
    EXPECT_EQ(kMtxUnknown, word(22101, "", &target));
    EXPECT_EQ(view, target);
    EXPECT_EQ(0u, boxes.count());
    DeleteFileA(confPath.c_str());
}

// A configuration is refused for a missing form name or data name before any window is opened, so
// the target stays null. Each gives its own code and no box.
TEST_F(Merge, ConfWordWithoutFormOrDataName)
{
    open(1);
    const std::string confPath = tempFile("mtxmerge_noform.mcf");
    GmHandle c = mtxNewConf();
    c = mtxSetText(c, kMtxDataFile, "x.txt");
    ASSERT_EQ(1, mtxWriteConf(confPath.c_str(), c));
    HWND target = nullptr;
    EXPECT_EQ(kMtxNoFormName, word(31507, confPath.c_str(), &target));
    EXPECT_EQ(nullptr, target);
    c = mtxSetText(c, kMtxDataFile, "");
    c = mtxSetText(c, kMtxFormFile, "f.qz");
    ASSERT_EQ(1, mtxWriteConf(confPath.c_str(), c));
    EXPECT_EQ(kMtxNoDataName, word(31507, confPath.c_str(), &target));
    // A configuration file that does not exist is the third case, and the one that brings up the
    // single box counted below.
    EXPECT_EQ(kMtxNoConf, word(31507, tempFile("mtxmerge_none.mcf").c_str(), &target));
    ASSERT_EQ(1u, boxes.count());   // only the reader's message
    gmFree(c);
    DeleteFileA(confPath.c_str());
}

namespace {
// Takes the place of the system file dialog. FALSE is what that dialog returns when the user
// cancels.
BOOL cancelFileDialog(bool, OPENFILENAMEA*) { return FALSE; }
}  // namespace

TEST_F(Merge, AskingCancelledStopsTheBatchAndSave2WritesTheForm)
{
    open(1);
    writeTextBytes(dataPath, "Ann\r\n\fBob\r\n");
    const std::string confPath = tempFile("mtxmerge_ask.mcf");
    GmHandle c = conf(dataPath);
    ASSERT_EQ(1, mtxWriteConf(confPath.c_str(), c));
    gmFree(c);
    HWND target = nullptr;
    EXPECT_EQ(0, word(31507, confPath.c_str(), &target));
    ASSERT_EQ(view, target);
    // The earlier runner is put back after the loop. The loop uses EXPECT and not ASSERT, so a
    // failure cannot leave the test before that.
    FlDialogRunFn before = flSetDialogRunner(cancelFileDialog);
    for (int16_t id : {31518, 31519}) {
        // word() expects stop to be false, so these two words are called directly. Here stop
        // starts as false and must be set to true.
        int16_t code = 99;
        bool stop = false;
        EXPECT_EQ(view, mtxBatchCmd(host, target, id, "", &code, &stop)) << id;
        EXPECT_EQ(0, code) << id;
        EXPECT_TRUE(stop) << id;
    }
    flSetDialogRunner(before);
    const std::string saved = tempFile("mtxmerge_saved.qz");
    // A file left by an earlier run would otherwise be there for the first save; the second save
    // below is the one meant to meet an existing file.
    DeleteFileA(saved.c_str());
    EXPECT_EQ(0, word(31512, saved.c_str(), &target));
    GmHandle loaded = nullptr;
    GmHandle back = qzfOpenForm(nullptr, saved.c_str(), 0, &loaded);
    ASSERT_NE(nullptr, back);
    // Two pages show that the merged form was written, not the one-page form it was opened from.
    EXPECT_EQ(2, frmGetPageCount(back));
    frmFree(back);
    // Written again without a question.
    EXPECT_EQ(0, word(31512, saved.c_str(), &target));
    EXPECT_EQ(0u, boxes.count());
    DeleteFileA(saved.c_str());
    DeleteFileA(confPath.c_str());
}
