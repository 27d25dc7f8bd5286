// Auto save on real page views in a frame: ticks (921) back a modified
// document up on the 21st, never an untouched one; the backup name is kept;
// a save deletes the backup and a Save As onto it is refused; a normal stop
// leaves the 8-byte head; the next start offers what a killed run left.
#include "tests/designer/dview_util.h"
#include <cstring>
#include <vector>
#include "designer/autosave.h"
#include "foundation/flfile.h"
#include "foundation/prnabort.h"
#include "model/frm.h"
#include "model/pfile.h"
#include "model/pgs.h"
#include "model/pgstmp.h"
#include "tests/designer/ashome.h"
#include "tests/support/msgrecorder.h"
#include "workspace/docframe.h"

namespace {
WNDPROC g_hostProc = nullptr;

HWND activeView(HWND frame)
{
    HWND client = FindWindowExA(frame, nullptr, "MDICLIENT", nullptr);
    return client ? docGetView(reinterpret_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0))) : nullptr;
}

// The frame opens a path block (111) and hands a page turn (619) to the
// active page view, as the program's frame does.
LRESULT CALLBACK openingFrame(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    if (m == WM_COMMAND && LOWORD(wp) == 111) {
        docOpenBlock(w, reinterpret_cast<GmHandle>(lp));
        return 0;
    }
    if (m == WM_COMMAND && LOWORD(wp) == 619) {
        if (HWND view = activeView(w)) SendMessageA(view, WM_COMMAND, wp, lp);
        return 0;
    }
    return CallWindowProcA(g_hostProc, w, m, wp, lp);
}

FlOsHooks g_realHooks;
BOOL WINAPI failingAutoWrite(HANDLE, LPCVOID, DWORD, LPDWORD done, LPOVERLAPPED)
{
    if (done) *done = 0;
    return FALSE;
}

struct AutoSave : DocFrame {
    AsHome home;
    void SetUp() override
    {
        DocFrame::SetUp();
        home.enter("asviews");
        g_hostProc = reinterpret_cast<WNDPROC>(SetWindowLongA(frame, GWL_WNDPROC, reinterpret_cast<LONG>(openingFrame)));
        asSetEnabled(1);
    }
    void TearDown() override
    {
        DocFrame::TearDown();
        home.leave();
    }
    std::string backupOf(HWND view)
    {
        char name[kFlPathMax] = "";
        wsGetBackupName(view, name);
        return name;
    }
    std::string fileOf(HWND view)
    {
        char name[kFlPathMax] = "";
        wsGetFileName(view, name);
        return name;
    }
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i) asTick(frame);
    }
    static int pagesIn(const std::string& path)
    {
        GmHandle form = qzfReadFormNamed(nullptr, path.c_str());
        const int n = form ? frmGetPageCount(form) : -1;
        frmFree(form);
        return n;
    }
    // A new backup name holding a form of n pages.
    static std::string backupWith(int n)
    {
        char name[kFlPathMax];
        EXPECT_TRUE(pgNewTempName(name));
        GmHandle form = formWith(n);
        EXPECT_TRUE(qzfSaveForm(nullptr, name, form, false, false));
        frmFree(form);
        return name;
    }
    // One more page at the end of the view's form, the form marked modified.
    static void addPage(HWND view)
    {
        GmHandle page = pageWith({newRect("Added", 4242)});
        ASSERT_TRUE(wsAppendPageStored(wsGetState(view), page));
        wsSetModified(view);
    }
};

const std::vector<uint8_t> kHead20 = {8, 0, 0, 0, 20, 0, 0, 0};
}  // namespace

TEST_F(AutoSave, AModifiedDocumentIsBackedUpOnThe21stTickUnderOneName)
{
    MsgRecorder rec;
    int opened = -1;
    ASSERT_TRUE(asInit(frame, kAsTimerId, &opened));
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(asFileBytes(home.log()), kHead20);
    const std::string path = savedForm("as_ticks.qz", 2), still = savedForm("as_still.qz", 1);
    HWND view = docGetView(docOpenPath(frame, path.c_str()));
    HWND untouched = docGetView(docOpenPath(frame, still.c_str()));
    ASSERT_NE(view, nullptr);
    ASSERT_NE(untouched, nullptr);
    // Modified: twenty ticks pass, the 21st writes the backup.
    addPage(view);
    ticks(20);
    EXPECT_EQ(backupOf(view), "");
    EXPECT_EQ(asFileBytes(home.log()), kHead20);
    ticks(1);
    const std::string backup = backupOf(view);
    ASSERT_NE(backup, "");
    EXPECT_TRUE(asIsBackupName(backup.c_str())) << backup;
    EXPECT_EQ(pagesIn(backup), 3);
    EXPECT_EQ(pagesIn(path), 2);
    EXPECT_TRUE(wsIsModified(view));
    EXPECT_EQ(fileOf(view), path);
    std::vector<uint8_t> log = asFileBytes(home.log());
    ASSERT_EQ(log.size(), 540u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&log[10])), backup);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&log[8 + 263])), path);
    EXPECT_EQ(log[8] | log[9] << 8, 0);
    // Modified again: the second backup reuses the name; one entry.
    addPage(view);
    ticks(21);
    // Never modified: never backed up, however many ticks passed.
    ticks(25);
    EXPECT_EQ(backupOf(untouched), "");
    EXPECT_EQ(backupOf(view), backup);
    EXPECT_EQ(pagesIn(backup), 4);
    EXPECT_EQ(asFileBytes(home.log()).size(), 540u);
    // The backup refused as a Save As target.
    FileDialogScript::get().answer = backup;
    EXPECT_EQ(docSaveAs(view), 0);
    ASSERT_EQ(rec.realBoxes(), 1u);
    EXPECT_EQ(rec.last().text, backup + " has been used as an auto-save file");
    EXPECT_EQ(pagesIn(backup), 4);
    // The save: the document written, the backup deleted and unlisted.
    asSetInterval(33);
    EXPECT_EQ(docSave(view), 1);
    EXPECT_EQ(pagesIn(path), 4);
    EXPECT_FALSE(flExists(backup.c_str()));
    EXPECT_EQ(asEntryCount(), 0);
    EXPECT_EQ(backupOf(view), "");
    // A normal stop: the head alone, interval kept.
    asStop(frame);
    EXPECT_EQ(asFileBytes(home.log()), (std::vector<uint8_t>{8, 0, 0, 0, 33, 0, 0, 0}));
    EXPECT_EQ(rec.realBoxes(), 1u);
    DeleteFileA(path.c_str());
    DeleteFileA(still.c_str());
}

TEST_F(AutoSave, AnUntitledDocumentIsLoggedAsUntitledInTheHomeFolderAtItsPage)
{
    int opened = -1;
    ASSERT_TRUE(asInit(frame, kAsTimerId, &opened));
    const std::string path = savedForm("as_pages.qz", 3);
    HWND view = docGetView(docOpenPath(frame, path.c_str()));
    ASSERT_NE(view, nullptr);
    SendMessageA(view, WM_COMMAND, 619, 2);
    ASSERT_EQ(wsGetCurPageIndex(view), 2);
    wsSetModified(view);
    // Command 716 backs the active page view up at once.
    SendMessageA(frame, WM_COMMAND, 716, 0);
    EXPECT_TRUE(asBackupDoc(view));
    HWND blank = docGetView(docNewBlank(frame));
    ASSERT_NE(blank, nullptr);
    wsSetModified(blank);
    EXPECT_TRUE(asBackupDoc(blank));
    std::vector<uint8_t> log = asFileBytes(home.log());
    ASSERT_EQ(log.size(), 8u + 2 * 532);
    EXPECT_EQ(log[8] | log[9] << 8, 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&log[8 + 263])), path);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&log[540 + 2])), backupOf(blank));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&log[540 + 263])), home.file("untitled"));
    // Disabled: nothing.
    asSetEnabled(0);
    EXPECT_FALSE(asBackupDoc(view));
    asSetEnabled(1);
    // Closing the documents drops their backups.
    const std::string b1 = backupOf(view), b2 = backupOf(blank);
    wsClearModified(view);
    wsClearModified(blank);
    EXPECT_FALSE(flExists(b1.c_str()));
    EXPECT_FALSE(flExists(b2.c_str()));
    EXPECT_EQ(asEntryCount(), 0);
    asStop(frame);
    DeleteFileA(path.c_str());
}

TEST_F(AutoSave, TheNextStartOffersEachBackupThatIsStillThere)
{
    const std::string target = savedForm("as_target.qz", 1);
    const std::string kept = backupWith(3), gone = backupWith(1), declined = backupWith(2), untitled = backupWith(2);
    DeleteFileA(gone.c_str());
    const std::string notBackup = home.file("mine.qz");
    asPutFile(notBackup, {1, 2, 3, 4});
    asPutFile(home.log(), asLogBytes(27, {{2, kept, target},
                                          {0, gone, home.file("gone.qz")},
                                          {1, declined, home.file("declined.qz")},
                                          {0, notBackup, home.file("other.qz")},
                                          {0, untitled, home.file("untitled")}}));
    MsgRecorder rec;
    rec.answer(IDOK);
    rec.answer(IDCANCEL);
    rec.answer(IDOK);
    int opened = -1;
    ASSERT_TRUE(asInit(frame, kAsTimerId, &opened));
    EXPECT_EQ(opened, 1);
    const char* tail = ". Open it now?\n (If you choose 'Cancel', the backup file will be deleted.)";
    // The gone backup and the logged file that is no backup are skipped
    // unasked.
    ASSERT_EQ(rec.realBoxes(), 3u);
    EXPECT_EQ(rec.boxes()[0].text, "You have a backup file, " + kept + ", for " + target + tail);
    EXPECT_EQ(rec.boxes()[1].text, "You have a backup file, " + declined + ", for " + home.file("declined.qz") + tail);
    EXPECT_EQ(rec.boxes()[2].text, "You have a backup file, " + untitled + ", for " + home.file("untitled") + tail);
    for (const RecordedBox& b : rec.boxes()) EXPECT_EQ(b.type, static_cast<unsigned>(MB_OKCANCEL | MB_ICONQUESTION));
    // Declined: the backup deleted; the file that is no backup neither
    // opened nor touched.
    EXPECT_FALSE(flExists(declined.c_str()));
    EXPECT_EQ(asFileBytes(notBackup), (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(docFindOpen(frame, notBackup.c_str()), nullptr);
    // The log is empty afterwards, its interval kept.
    EXPECT_EQ(asFileBytes(home.log()), (std::vector<uint8_t>{8, 0, 0, 0, 27, 0, 0, 0}));
    EXPECT_EQ(docCount(), 2);
    // The opened backup is the modified target at its logged page.
    HWND doc = docFindOpen(frame, target.c_str());
    ASSERT_NE(doc, nullptr);
    HWND view = docGetView(doc);
    EXPECT_TRUE(wsIsModified(view));
    EXPECT_EQ(wsGetPageCount(view), 3);
    EXPECT_EQ(wsGetCurPageIndex(view), 2);
    EXPECT_EQ(backupOf(view), kept);
    // The untitled one has no name.
    HWND other = docFindOpen(frame, untitled.c_str());
    EXPECT_EQ(other, nullptr);
    HWND blank = nullptr;
    for (HWND w = GetWindow(client, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        if (docGetView(w) && docGetView(w) != view) blank = docGetView(w);
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(fileOf(blank), "");
    EXPECT_TRUE(wsIsModified(blank));
    // Save writes the target, not the backup, and deletes the backup.
    rec.clear();
    EXPECT_EQ(docSave(view), 1);
    EXPECT_EQ(pagesIn(target), 3);
    EXPECT_FALSE(flExists(kept.c_str()));
    EXPECT_EQ(fileOf(view), target);
    // The untitled one asks for a name.
    const std::string named = dir + "as_named.qz";
    DeleteFileA(named.c_str());
    FileDialogScript::get().answer = named;
    EXPECT_EQ(docSave(blank), 1);
    EXPECT_EQ(FileDialogScript::get().title, "Save As");
    EXPECT_EQ(pagesIn(named), 2);
    EXPECT_FALSE(flExists(untitled.c_str()));
    EXPECT_EQ(rec.realBoxes(), 0u);
    asStop(frame);
    for (const std::string& p : {target, named}) DeleteFileA(p.c_str());
}

TEST_F(AutoSave, ABackupThatCannotBeWrittenIsReportedAndSkippedAtTheNextStart)
{
    MsgRecorder rec;
    int opened = -1;
    ASSERT_TRUE(asInit(frame, kAsTimerId, &opened));
    const std::string path = savedForm("as_fail.qz", 1);
    HWND view = docGetView(docOpenPath(frame, path.c_str()));
    ASSERT_NE(view, nullptr);
    wsSetModified(view);
    FlOsHooks hooks = flGetOsHooks();
    g_realHooks = hooks;
    hooks.writeFile = failingAutoWrite;
    FlOsHooks saved = flSetOsHooks(&hooks);
    EXPECT_FALSE(asBackupDoc(view));
    flSetOsHooks(&saved);
    EXPECT_GE(rec.realBoxes(), 1u);
    const std::string backup = backupOf(view);
    ASSERT_NE(backup, "");
    EXPECT_FALSE(flExists(backup.c_str()));
    EXPECT_EQ(asEntryCount(), 1);
    ASSERT_TRUE(asWriteLog());
    EXPECT_EQ(asFileBytes(home.log()).size(), 540u);
    // The run ends without its stop; the next start asks nothing.
    asFreeLog();
    rec.clear();
    ASSERT_TRUE(asInit(frame, kAsTimerId, &opened));
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(rec.realBoxes(), 0u);
    EXPECT_EQ(asFileBytes(home.log()), kHead20);
    asStop(frame);
    DeleteFileA(path.c_str());
}

TEST_F(AutoSave, ATickWhoseBackupCannotBeWrittenTellsItOnceNotEveryMinute)
{
    MsgRecorder rec;
    int opened = -1;
    ASSERT_TRUE(asInit(frame, kAsTimerId, &opened));
    const std::string path = savedForm("as_failticks.qz", 1);
    HWND view = docGetView(docOpenPath(frame, path.c_str()));
    ASSERT_NE(view, nullptr);
    wsSetModified(view);
    FlOsHooks hooks = flGetOsHooks();
    g_realHooks = hooks;
    hooks.writeFile = failingAutoWrite;
    FlOsHooks saved = flSetOsHooks(&hooks);
    ticks(20);
    EXPECT_EQ(rec.realBoxes(), 0u);
    ticks(1);
    const size_t told = rec.realBoxes();
    EXPECT_GE(told, 1u);
    // An hour of ticks with nothing changed: nothing more is said.
    ticks(60);
    EXPECT_EQ(rec.realBoxes(), told);
    flSetOsHooks(&saved);
    // A change and the next interval: the backup is written.
    wsSetModified(view);
    ticks(21);
    const std::string backup = backupOf(view);
    ASSERT_NE(backup, "");
    EXPECT_EQ(pagesIn(backup), 1);
    EXPECT_EQ(rec.realBoxes(), told);
    asStop(frame);
    DeleteFileA(path.c_str());
}

TEST_F(AutoSave, TicksWhileAJobPrintsAreNotCounted)
{
    int opened = -1;
    ASSERT_TRUE(asInit(frame, kAsTimerId, &opened));
    const std::string path = savedForm("as_printing.qz", 1);
    HWND view = docGetView(docOpenPath(frame, path.c_str()));
    ASSERT_NE(view, nullptr);
    wsSetModified(view);
    prnSetPrinting(true);
    ASSERT_TRUE(prnIsBusy());
    ticks(30);
    prnSetPrinting(false);
    EXPECT_EQ(backupOf(view), "");
    ticks(20);
    EXPECT_EQ(backupOf(view), "");
    ticks(1);
    EXPECT_NE(backupOf(view), "");
    asStop(frame);
    DeleteFileA(path.c_str());
}

TEST_F(AutoSave, ALoggedNameThatIsNoBackupIsNeverBound)
{
    const std::string path = savedForm("as_nobind.qz", 1);
    HWND view = docGetView(docOpenPath(frame, path.c_str()));
    ASSERT_NE(view, nullptr);
    AsLogEntry e;
    memset(&e, 0, sizeof e);
    strncpy(e.backupName, path.c_str(), sizeof e.backupName - 1);
    strncpy(e.docName, home.file("other.qz").c_str(), sizeof e.docName - 1);
    EXPECT_FALSE(asBindBackup(view, e));
    EXPECT_EQ(backupOf(view), "");
    EXPECT_EQ(fileOf(view), path);
    EXPECT_FALSE(wsIsModified(view));
    DeleteFileA(path.c_str());
}

TEST_F(AutoSave, DisabledItNeitherStartsNorStops)
{
    asSetEnabled(0);
    int opened = -1;
    EXPECT_FALSE(asInit(frame, kAsTimerId, &opened));
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(flExists(home.log().c_str()));
    asStop(frame);
    EXPECT_FALSE(flExists(home.log().c_str()));
}
