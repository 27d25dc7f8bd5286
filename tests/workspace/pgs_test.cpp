// The page store: directory entries, adding and inserting pages, temporary
// page files, loading, storing, unloading and their failures.
#include <gtest/gtest.h>
#include <algorithm>
#include "model/fopen.h"
#include "tests/model/pfiletest_util.h"
#include "tests/support/msgrecorder.h"
#include "workspace/ws.h"

namespace {
// A workspace over a new form with n pages, page i holding one rectangle
// named "R<i>" and titled "Page <i>".
GmHandle workspaceWith(int n)
{
    // pgSetTitle answers the handle to use from then on, so the title is set before frmAddPage
    // records the handle in the directory. Neither call returns the page to the caller: the form
    // owns it, and the workspace owns the form.
    GmHandle form = frmNew();
    for (int i = 0; i < n; ++i) {
        std::string name = "R" + std::to_string(i);
        GmHandle page = pageWith({newRect(name.c_str(), 1000 + i)});
        page = pgSetTitle(page, ("Page " + std::to_string(i)).c_str());
        frmAddPage(form, page);
    }
    return wsNew(form);
}

// Temporary page files present now but not in the earlier listing. The caller must take that
// listing before its first store, or files already made would go uncounted; files deleted since
// simply do not appear.
std::vector<std::string> newTempFiles(const std::vector<std::string>& before)
{
    std::vector<std::string> now = tempPageFiles(), out;
    for (const std::string& f : now)
        if (std::find(before.begin(), before.end(), f) == before.end()) out.push_back(f);
    return out;
}

// Free space of the temporary drive, as the free-space query reports it.
ULONGLONG g_free = 0;
// Stands in for GetDiskFreeSpaceEx. All three answers carry the same number, so it does not matter
// which of them the store compares with the size it needs.
BOOL WINAPI fakeFree(LPCSTR, PULARGE_INTEGER avail, PULARGE_INTEGER total, PULARGE_INTEGER free)
{
    avail->QuadPart = total->QuadPart = free->QuadPart = g_free;
    return TRUE;
}

// Makes the temporary drive look as full as the test wants while it lives. The number is one
// global for all instances and only the hook is put back at the end, so use one at a time, in a
// scope of its own.
class FreeSpace {
public:
    explicit FreeSpace(ULONGLONG bytes)
    {
        g_free = bytes;
        // The current table is copied and one entry changed, so every other call of the file layer
        // still reaches what it reached before.
        FlOsHooks h = flGetOsHooks();
        h.diskFreeEx = fakeFree;
        old_ = flSetOsHooks(&h);
    }
    ~FreeSpace() { flSetOsHooks(&old_); }
private:
    FlOsHooks old_;
};
class PageStore : public WarmTest {
protected:
    OwnTempFolder temp_;
};
}  // namespace

// Indexes answered by frmAddPage and frmInsertPage, and who owns a page they refuse.
TEST_F(PageStore, AddAndInsertAnswerIndexesAndCount)
{
    LeakCheck leaks;
    {
        GmHandle ws = workspaceWith(2);
        GmHandle form = wsGetForm(ws);
        EXPECT_EQ(frmAddPage(form, pgNewRecord(nullptr)), 2);
        EXPECT_EQ(frmGetPageCount(form), 3);
        // Run in order, each on the result of the one before, starting from three pages. Index -1
        // appends at 3; with four pages, 4 lies just past the end and appends too; with five,
        // "after 4" gives 5. The last two go before and after page 0. Five insertions make 3 + 5 =
        // 8 pages.
        struct { int index; bool after; int expected; } cases[] = {
            {-1, false, 3}, {4, false, 4}, {4, true, 5}, {0, false, 0}, {0, true, 1},
        };
        for (const auto& c : cases) {
            GmHandle page = pgNewRecord(nullptr);
            EXPECT_EQ(frmInsertPage(form, page, c.index, c.after), c.expected) << c.index;
            EXPECT_EQ(pgdGetPage(frmGetPgd(form), c.expected), page);
            EXPECT_EQ(entryOf(form, c.expected).state, kPgdInMemory);
        }
        EXPECT_EQ(frmGetPageCount(form), 8);
        GmHandle stray = pgNewRecord(nullptr);
        // A refused page stays with the caller, so the test frees it itself; the leak count would
        // show it otherwise.
        EXPECT_EQ(frmAddPage(nullptr, stray), -1);
        pgFree(stray);
        EXPECT_EQ(frmAddPage(form, nullptr), -1);
        wsFree(ws);
    }
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(PageStore, SizeArrayBytesAndAccessorsOfMissingThings)
{
    // Up to one page there is no size array. From two pages on it takes four bytes a page and four
    // more: 2 gives 4 * 3 = 12, 3 gives 4 * 4 = 16.
    struct { int n; int32_t bytes; } cases[] = {{0, 0}, {1, 0}, {2, 12}, {3, 16}};
    for (const auto& c : cases) EXPECT_EQ(pgdSizeArrayBytes(c.n), c.bytes) << c.n;
    EXPECT_EQ(pgdGetOffset(nullptr, 0), -1);
    EXPECT_EQ(pgdGetPage(nullptr, -1), nullptr);
    EXPECT_EQ(pgdTotalSize(nullptr, 3), 0);
    EXPECT_EQ(frmGetPgd(nullptr), nullptr);
    EXPECT_EQ(frmLockPgd(nullptr), nullptr);
    EXPECT_EQ(wsGetPageOf(nullptr, nullptr, 0), nullptr);
}

TEST_F(PageStore, StoreMakesOneTempFileReusedAndFrmFreeDeletesIt)
{
    LeakCheck leaks;
    std::vector<std::string> before = tempPageFiles();
    GmHandle ws = workspaceWith(3);
    GmHandle form = wsGetForm(ws);
    GmHandle page1 = pgdGetPage(frmGetPgd(form), 1);
    ASSERT_TRUE(frmStorePage(ws, page1, 1));
    // A copy of the entry, taken before the second store, so that the file name then can be
    // compared with the name now.
    PageEntry e = entryOf(form, 1);
    EXPECT_EQ(e.state, kPgdInTemp);
    std::vector<std::string> made = newTempFiles(before);
    ASSERT_EQ(made.size(), 1u);
    // Windows file names ignore case, so the listing may spell the name differently from the
    // entry.
    EXPECT_EQ(_stricmp(made[0].c_str(), e.tempName), 0);
    EXPECT_EQ(_strnicmp(e.tempName, "~qz", 3), 0);
    EXPECT_EQ(e.size, pgStoredSize(page1));
    EXPECT_EQ(e.offset, 40 + kQzfFormPacketSize + kQzfWsbSize);

    // The second store goes to the same name and leaves no other file.
    pgAppendObj(page1, newRect("More", 3000));
    ASSERT_TRUE(frmStorePage(ws, page1, 1));
    EXPECT_STREQ(entryOf(form, 1).tempName, e.tempName);
    EXPECT_EQ(newTempFiles(before).size(), 1u);

    // Unloaded and loaded again: the same records come back.
    ASSERT_EQ(frmUnloadPage(ws, 1), 1);
    // Unloading clears the handle in the directory, so page1 must not be used from here on.
    // wsGetPageOf finds no handle and reads the page back from its temporary file, with both R1
    // and the rectangle added before the second store.
    EXPECT_EQ(pgdGetPage(frmGetPgd(form), 1), nullptr);
    GmHandle again = wsGetPageOf(ws, frmGetPgd(form), 1);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(obCountList(pgGetFirstObj(again)), 2);
    char title[64];
    pgGetTitleBuf(again, title, 63);
    EXPECT_STREQ(title, "Page 1");

    // Each stored page has a file of its own, so a second page makes a second file. Freeing the
    // workspace frees the form, which takes both files along.
    ASSERT_TRUE(frmStorePage(ws, pgdGetPage(frmGetPgd(form), 2), 2));
    EXPECT_EQ(newTempFiles(before).size(), 2u);
    wsFree(ws);
    EXPECT_TRUE(newTempFiles(before).empty());
    EXPECT_EQ(leaks.delta(), 0);
}

// Unloading a page that has no stored copy would lose it, so the call answers 0 and the handle
// stays. Index -1 answers 1 although the directory has no such entry; without a workspace the
// answer is 0.
TEST_F(PageStore, PageOnlyInMemoryIsNeverUnloaded)
{
    LeakCheck leaks;
    GmHandle ws = workspaceWith(1);
    GmHandle form = wsGetForm(ws);
    GmHandle page = pgdGetPage(frmGetPgd(form), 0);
    EXPECT_EQ(frmUnloadPage(ws, 0), 0);
    EXPECT_EQ(pgdGetPage(frmGetPgd(form), 0), page);
    EXPECT_EQ(frmUnloadPage(ws, -1), 1);
    EXPECT_EQ(frmUnloadPage(nullptr, 0), 0);
    wsFree(ws);
    EXPECT_EQ(leaks.delta(), 0);
}

// Two outcomes of a full drive: a plain store fails and leaves the entry alone, while saving the
// current page gives up the stored copy and keeps the page in memory.
TEST_F(PageStore, StoreShortOfSpaceKeepsTheEntryWhole)
{
    LeakCheck leaks;
    std::vector<std::string> before = tempPageFiles();
    GmHandle ws = workspaceWith(1);
    GmHandle form = wsGetForm(ws);
    GmHandle page = pgdGetPage(frmGetPgd(form), 0);
    ASSERT_TRUE(frmStorePage(ws, page, 0));
    PageEntry stored = entryOf(form, 0);
    pgAppendObj(page, newRect("Bigger", 5000));
    {
        // The recorder and the small drive end with this block, so the checks after it run with
        // the real free-space query again.
        MsgRecorder boxes;
        FreeSpace tight(100);
        EXPECT_FALSE(frmStorePage(ws, page, 0));
        ASSERT_EQ(boxes.count(), 1u);
        EXPECT_EQ(boxes.last().text.find("Not enough space in "), 0u);
        EXPECT_NE(boxes.last().text.find(" drive for writing temporary file"), std::string::npos);
    }
    PageEntry after = entryOf(form, 0);
    // The whole entry is compared byte for byte: state, name, offset and size must still describe
    // the first copy, which stays on disk.
    EXPECT_EQ(memcmp(&after, &stored, sizeof after), 0);

    // The current page that cannot be stored lives on in memory only.
    {
        // frmSaveCurPage takes the page from the form record's curPage, so that must name page 0
        // first. The lock ends with the block, before the call.
        GmLock<FormRec> f(form);
        f->curPage = 0;
    }
    {
        MsgRecorder boxes;
        FreeSpace tight(100);
        EXPECT_EQ(frmSaveCurPage(ws), 0);
    }
    after = entryOf(form, 0);
    // The stored copy lacks the "Bigger" rectangle, so it must not be read again: its name is
    // cleared and its file deleted. With the page in memory only, the unload below is refused.
    EXPECT_EQ(after.state, kPgdInMemory);
    EXPECT_EQ(after.tempName[0], 0);
    EXPECT_EQ(after.page, page);
    EXPECT_TRUE(newTempFiles(before).empty());
    EXPECT_EQ(frmUnloadPage(ws, 0), 0);
    wsFree(ws);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(PageStore, FailedLoadSaysReadErrorAndLeavesEntryUnloaded)
{
    LeakCheck leaks;
    GmHandle ws = workspaceWith(2);
    GmHandle form = wsGetForm(ws);
    ASSERT_TRUE(frmStorePage(ws, pgdGetPage(frmGetPgd(form), 1), 1));
    ASSERT_EQ(frmUnloadPage(ws, 1), 1);
    PageEntry e = entryOf(form, 1);
    char path[MAX_PATH];
    tmpPath(path, e.tempName);
    // The stored copy is cut short: the page no longer lies inside it.
    Bytes b = readBytes(path);
    // Five bytes off the end are enough, because the page's records run to the end of its file.
    // The file itself still exists, so pgdFileMissing answers 0 until it is deleted below.
    b.resize(b.size() - 5);
    writeBytes(path, b);
    EXPECT_EQ(pgdFileMissing(ws, &e), 0);
    {
        MsgRecorder boxes;
        EXPECT_EQ(wsGetPageOf(ws, frmGetPgd(form), 1), nullptr);
        ASSERT_GE(boxes.count(), 1u);
        EXPECT_EQ(boxes.last().text, "Read error");
    }
    // A failed load leaves no half-read page behind in the directory; a later call would try the
    // file again.
    EXPECT_EQ(pgdGetPage(frmGetPgd(form), 1), nullptr);
    DeleteFileA(path);
    EXPECT_EQ(pgdFileMissing(ws, &e), 1);
    wsFree(ws);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(PageStore, FindByTitleIgnoresCaseAndReadsUnloadedPages)
{
    LeakCheck leaks;
    GmHandle ws = workspaceWith(3);
    GmHandle form = wsGetForm(ws);
    ASSERT_TRUE(frmStorePage(ws, pgdGetPage(frmGetPgd(form), 2), 2));
    ASSERT_EQ(frmUnloadPage(ws, 2), 1);
    EXPECT_EQ(wsFindPageByTitle(ws, "page 2"), 2);
    EXPECT_EQ(wsFindPageByTitle(ws, "PAGE 0"), 0);
    EXPECT_EQ(wsFindPageByTitle(ws, "Page 9"), -1);
    // The search read page 2 from its file to compare the title, yet the page is not left loaded.
    EXPECT_EQ(pgdGetPage(frmGetPgd(form), 2), nullptr);
    wsFree(ws);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(PageStore, CopyOutAppendAndDelete)
{
    LeakCheck leaks;
    std::vector<std::string> before = tempPageFiles();
    GmHandle ws = workspaceWith(2);
    GmHandle other = workspaceWith(1);
    // The entry comes in a block of its own that the caller frees. Appending it gives the other
    // workspace a page with its own temporary file, so both workspaces can be freed independently.
    GmHandle entry = wsCopyPageOut(ws, 1);
    ASSERT_NE(entry, nullptr);
    EXPECT_NE(pgdGetPage(frmGetPgd(wsGetForm(ws)), 1), nullptr);   // it was loaded before
    EXPECT_EQ(wsAppendEntry(other, entry), 1);
    gmFree(entry);
    GmHandle copied = wsGetPage(other, 1);
    ASSERT_NE(copied, nullptr);
    char name[32];
    obGetName(pgGetFirstObj(copied), name);
    EXPECT_STREQ(name, "R1");

    // The new page is written to a temporary file and released at once, so its directory entry
    // holds no handle. With the copied page that makes two files.
    EXPECT_TRUE(wsAppendPageStored(other, pageWith({newRect("M", 10)})));
    EXPECT_EQ(wsGetPageCount(other), 3);
    EXPECT_EQ(pgdGetPage(frmGetPgd(wsGetForm(other)), 2), nullptr);
    EXPECT_EQ(newTempFiles(before).size(), 2u);

    // With three pages the valid indexes are 0 to 2, so 3 and -1 are refused. Deleting page 1
    // removes its file, and the entry of page "M" moves down from 2 to 1, still pointing at the
    // remaining file.
    EXPECT_EQ(wsDeletePage(other, 3), 0);
    EXPECT_EQ(wsDeletePage(other, -1), 0);
    EXPECT_EQ(wsDeletePage(other, 1), 1);
    EXPECT_EQ(wsGetPageCount(other), 2);
    EXPECT_EQ(newTempFiles(before).size(), 1u);
    EXPECT_EQ(entryOf(wsGetForm(other), 1).state, kPgdInTemp);
    wsFree(ws);
    wsFree(other);
    EXPECT_TRUE(newTempFiles(before).empty());
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(PageStore, WorkspaceRecordHoldsFormPageFileTypesAndChange)
{
    LeakCheck leaks;
    GmHandle empty = wsNew(nullptr);
    EXPECT_EQ(wsGetCurPageIndex(empty), kWsNoForm);
    EXPECT_EQ(wsGetPageCount(empty), 0);
    EXPECT_EQ(wsGetCurPage(empty), nullptr);
    wsFree(empty);

    GmHandle ws = workspaceWith(2);
    GmHandle form = wsGetForm(ws);
    GmHandle base = pageWith({});
    // The form takes over the base page and frees it with itself, so the test never does.
    frmSetBasePage(form, base);
    // The current index is the form record's own.
    wsSetCurPageIndex(ws, kWsBasePage);
    EXPECT_EQ(wsGetCurPageIndex(ws), kWsBasePage);
    {
        GmLock<FormRec> f(form);
        EXPECT_EQ(f->curPage, kWsBasePage);
    }
    EXPECT_EQ(wsGetCurPage(ws), base);
    wsSetCurPageIndex(ws, 1);
    EXPECT_EQ(wsGetCurPage(ws), pgdGetPage(frmGetPgd(form), 1));
    // wsGetPage answers the base page for -1, but null for 2, one past the last page.
    EXPECT_EQ(wsGetPage(ws, -1), base);
    EXPECT_EQ(wsGetPage(ws, 2), nullptr);
    EXPECT_EQ(nameOf(wsGetFirstObj(ws)), "R1");

    char path[MAX_PATH];
    EXPECT_FALSE(wsGetFileName(ws, path));
    EXPECT_EQ(wsGetFolder(ws, path), 0);
    EXPECT_TRUE(wsSetFileName(ws, "C:\\forms\\a.qz"));
    ASSERT_TRUE(wsGetFileName(ws, path));
    EXPECT_STREQ(path, "C:\\forms\\a.qz");
    EXPECT_EQ(wsGetFolder(ws, path), 1);
    EXPECT_STREQ(path, "C:\\forms\\");

    // Starts at -1 to prove that the call writes the count even when it answers null.
    int16_t n = -1;
    EXPECT_EQ(wsGetHiddenTypes(ws, &n), nullptr);
    EXPECT_EQ(n, 0);
    const int16_t types[2] = {kObtRectangle, kObtText};
    ASSERT_TRUE(wsSetHiddenTypes(ws, types, 2));
    // The pointer leads into the workspace's own storage and holds until wsReleaseHiddenTypes;
    // read what is needed before that call.
    const int16_t* held = wsGetHiddenTypes(ws, &n);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(held[1], kObtText);
    wsReleaseHiddenTypes(ws);

    // Changing the current page, the file name and the hidden types has not marked the document as
    // modified; only wsSetModified does so here.
    EXPECT_FALSE(wsIsModified(ws));
    wsSetModified(ws);
    EXPECT_TRUE(wsIsModified(ws));
    wsClearModified(ws);
    EXPECT_FALSE(wsIsModified(ws));
    wsFree(ws);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(PageStore, WorkspaceFileIsTheFormsFile)
{
    LeakCheck leaks;
    ScratchDir dir;
    const std::string path = dir.file("mine.qz");
    {
        GmHandle ws = workspaceWith(2);
        ASSERT_TRUE(qzfSaveForm(nullptr, path.c_str(), wsGetForm(ws), false, true));
        wsFree(ws);
    }
    // A form read from its file brings the file along to its document.
    GmHandle ws = wsNew(qzfOpenForm(nullptr, path.c_str(), 0, nullptr));
    char out[MAX_PATH];
    ASSERT_TRUE(wsGetFileName(ws, out));
    EXPECT_EQ(std::string(out), path);
    ASSERT_EQ(wsGetFolder(ws, out), 1);
    EXPECT_EQ(std::string(out), dir.path() + "\\");
    // Naming the document names the file the page store reads pages from.
    const std::string other = dir.file("other.qz");
    ASSERT_TRUE(wsSetFileName(ws, other.c_str()));
    ASSERT_TRUE(frmGetFileName(wsGetForm(ws), out));
    EXPECT_EQ(std::string(out), other);
    ASSERT_TRUE(wsSetFileName(ws, ""));
    EXPECT_FALSE(frmHasFileName(wsGetForm(ws)));
    EXPECT_FALSE(wsGetFileName(ws, out));
    wsFree(ws);
    // The file name is kept with the form, so a workspace without one refuses to take a name.
    GmHandle empty = wsNew(nullptr);
    EXPECT_FALSE(wsSetFileName(empty, path.c_str()));
    EXPECT_FALSE(wsGetFileName(empty, out));
    wsFree(empty);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(PageStore, TitlesOfTheDocumentLoadStoredPagesAndSkipLostOnes)
{
    LeakCheck leaks;
    GmHandle ws = workspaceWith(3);
    GmHandle form = wsGetForm(ws);
    // Page 0 loses its title; pages 1 and 2 go to their temporary files,
    // and the file of page 2 is lost.
    GmHandle page0 = pgSetTitle(pgdGetPage(frmGetPgd(form), 0), "");
    {
        // The handle pgSetTitle answered is written back into the directory, since the entry must
        // name the block that now holds the page.
        PageEntry* d = frmLockPgd(form);
        d[0].page = page0;
        frmUnlockPgd(form);
    }
    // The order matters: a page not stored yet is in memory only, and unloading it would be
    // refused.
    for (int i : {1, 2}) {
        ASSERT_TRUE(frmStorePage(ws, pgdGetPage(frmGetPgd(form), i), i));
        ASSERT_EQ(frmUnloadPage(ws, i), 1);
    }
    char path[MAX_PATH];
    tmpPath(path, entryOf(form, 2).tempName);
    ASSERT_TRUE(DeleteFileA(path));
    MsgRecorder boxes;
    GmHandle titles = qzfPageTitles(ws);
    {
        GmLock<char> t(titles);
        ASSERT_TRUE(t);
        // The length is bounded by the block's size in case no terminating zero follows. Each
        // title is numbered from 1 and ended by \x1b; the literals are split because "\x1b2" would
        // be read as one longer hex escape. Page 2 is left out altogether.
        EXPECT_EQ(std::string(t.get(), strnlen(t.get(), gmSize(titles))), "1. \x1b" "2. Page 1\x1b");
    }
    gmFree(titles);
    ASSERT_GE(boxes.count(), 1u);   // the file layer's, then the store's
    EXPECT_EQ(boxes.last().text, "Read error");
    EXPECT_EQ(pgdGetPage(frmGetPgd(form), 1), nullptr);   // loaded for the call only
    wsFree(ws);
    EXPECT_EQ(leaks.delta(), 0);
}
