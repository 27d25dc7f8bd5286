// Loading a run of pages with one open of the form's file.
#include <gtest/gtest.h>
#include "tests/model/pfiletest_util.h"
#include "tests/support/msgrecorder.h"
#include "workspace/ws.h"

namespace {
class PageRun : public WarmTest {};
}  // namespace

// Pages loaded in runs are compared, record by record, with the form they were saved from. The
// leak check starts after that form is built and ends before it is freed, so its blocks do not
// count.
TEST_F(PageRun, EveryPageOfTheRunIsLoadedAsSaved)
{
    ScratchDir dir;
    const std::string path = dir.file("run.qz");
    GmHandle original = richForm();
    ASSERT_TRUE(qzfSaveForm(nullptr, path.c_str(), original, false, false));
    LeakCheck leaks;
    {
        // Opened with -1, the form has its directory but no page loaded, so whatever is found
        // loaded later came from wsLoadPages.
        GmHandle form = qzfOpenForm(nullptr, path.c_str(), -1, nullptr);
        ASSERT_NE(form, nullptr);
        GmHandle ws = wsNew(form);
        // The arguments are the first page and the number of pages: three from page 1 would end at
        // page 3, and the form has 0 to 2. The whole run is refused before a page of it is loaded.
        EXPECT_FALSE(wsLoadPages(ws, 1, 3)) << "beyond the last page";
        EXPECT_EQ(pgdGetPage(frmGetPgd(form), 1), nullptr);
        ASSERT_TRUE(wsLoadPages(ws, 1, 2));
        EXPECT_EQ(pgdGetPage(frmGetPgd(form), 0), nullptr);
        for (int i = 1; i < 3; ++i) {
            GmHandle page = pgdGetPage(frmGetPgd(form), i);
            ASSERT_NE(page, nullptr) << i;
            expectSameRecords(page, pgdGetPage(frmGetPgd(original), i), "page " + std::to_string(i));
        }
        // This run includes pages 1 and 2, loaded already; that is no failure, and page 0 joins
        // them.
        ASSERT_TRUE(wsLoadPages(ws, 0, 3));
        expectSameRecords(pgdGetPage(frmGetPgd(form), 0), pgdGetPage(frmGetPgd(original), 0), "page 0");
        wsFree(ws);
    }
    EXPECT_EQ(leaks.delta(), 0);
    frmFree(original);
}

TEST_F(PageRun, AMissingFileLoadsNothing)
{
    ScratchDir dir;
    const std::string path = dir.file("gone.qz");
    GmHandle original = richForm();
    ASSERT_TRUE(qzfSaveForm(nullptr, path.c_str(), original, false, false));
    frmFree(original);
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), -1, nullptr);
    ASSERT_NE(form, nullptr);
    // Opening has already read the directory, so the form stays usable and the loss shows only
    // when a page is wanted.
    DeleteFileA(path.c_str());
    GmHandle ws = wsNew(form);
    MsgRecorder boxes;
    EXPECT_FALSE(wsLoadPages(ws, 0, 3));
    ASSERT_FALSE(boxes.boxes().empty());
    EXPECT_EQ(boxes.last().text, "Read error");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(pgdGetPage(frmGetPgd(form), i), nullptr);
    wsFree(ws);
}

namespace {
// Counts the opens of the file layer while it lives.
int g_opens = 0;
// Counts each attempt, failed ones too, then opens the file for real, so the tests run on true
// files.
HANDLE WINAPI countingOpen(LPCSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES sa, DWORD how,
                           DWORD flags, HANDLE templ)
{
    ++g_opens;
    return CreateFileA(path, access, share, sa, how, flags, templ);
}

// Counting begins at zero when the object is made. Where it is placed decides what is counted:
// made before qzfOpenForm it includes that open, made after it does not.
class CountOpens {
public:
    CountOpens()
    {
        g_opens = 0;
        FlOsHooks h = flGetOsHooks();
        h.createFile = countingOpen;
        old_ = flSetOsHooks(&h);
    }
    ~CountOpens() { flSetOsHooks(&old_); }
    int count() const { return g_opens; }
private:
    FlOsHooks old_;
};

// A form file of n pages, page i holding one rectangle named "R<i>".
void writeFormOf(const std::string& path, int n)
{
    GmHandle form = frmNew();
    for (int i = 0; i < n; ++i)
        frmAddPage(form, pageWith({newRect(("R" + std::to_string(i)).c_str(), 1000 + i)}));
    // ASSERT_TRUE returns from this helper only, and compiles only because the helper returns
    // void. The calling test goes on, and notices at its own open.
    ASSERT_TRUE(qzfSaveForm(nullptr, path.c_str(), form, false, false));
    frmFree(form);
}

std::string nameOfFirst(GmHandle page)
{
    char name[64] = "";
    obGetName(pgGetFirstObj(page), name);
    return name;
}
}  // namespace

TEST_F(PageRun, PageByPageRoundOf200PagesOpensTheFormFileOnce)
{
    ScratchDir dir;
    const std::string path = dir.file("turns.qz"), saved = dir.file("turns_saved.qz");
    writeFormOf(path, 200);
    LeakCheck leaks;
    {
        CountOpens opens;
        GmHandle page = nullptr;
        GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &page);
        ASSERT_NE(form, nullptr);
        GmHandle ws = wsNew(form);
        // Opening the form loads page 0 with the same open. The round below then finds page 0 in
        // memory and reads the other 199 through one shared open; the save adds two, 1 + 1 + 2 =
        // 4.
        const int atOpen = opens.count();
        EXPECT_EQ(atOpen, 1);
        for (int16_t i = 0; i < 200; ++i) {
            GmHandle p = wsGetPage(ws, i);
            ASSERT_NE(p, nullptr) << i;
            EXPECT_EQ(nameOfFirst(p), "R" + std::to_string(i));
        }
        EXPECT_EQ(opens.count() - atOpen, 1) << "one open for the 199 pages not loaded yet";
        ASSERT_TRUE(qzfSaveForm(nullptr, saved.c_str(), form, false, false));
        EXPECT_EQ(opens.count(), 4) << "open, the loads, the source and the target of the save";
        EXPECT_FALSE(pgdReading());
        wsFree(ws);
    }
    EXPECT_EQ(leaks.delta(), 0);
    EXPECT_EQ(readBytes(saved).size(), readBytes(path).size()) << "every page copied whole";
}

// The store keeps the form's file open between loads, and pgdReading tells whether it does. Each
// part ends that share in another way and then checks that it is gone or that the next load opens
// the file once more.
TEST_F(PageRun, TheShareEndsWithTheActionTheSaveTheFormAndAFailedRead)
{
    ScratchDir dir;
    const std::string path = dir.file("share.qz");
    writeFormOf(path, 8);
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), -1, nullptr);
    ASSERT_NE(form, nullptr);
    GmHandle ws = wsNew(form);
    CountOpens opens;
    ASSERT_NE(wsGetPage(ws, 1), nullptr);
    ASSERT_NE(wsGetPage(ws, 2), nullptr);
    EXPECT_TRUE(pgdReading());
    EXPECT_EQ(opens.count(), 1);

    // The next action opens the file again.
    pgdEndReads();
    EXPECT_FALSE(pgdReading());
    ASSERT_NE(wsGetPage(ws, 3), nullptr);
    EXPECT_EQ(opens.count(), 2);

    // A save over the form's own file moves it aside while a load holds
    // it; the loads after it read the new file at the new places.
    ASSERT_TRUE(qzfSaveForm(nullptr, path.c_str(), form, false, false));
    // The save must end the share, or later loads would read the file moved aside with offsets
    // meant for the new one. R4 coming back shows that file and offsets agree.
    EXPECT_FALSE(pgdReading());
    GmHandle p4 = wsGetPage(ws, 4);
    ASSERT_NE(p4, nullptr);
    EXPECT_EQ(nameOfFirst(p4), "R4");
    EXPECT_TRUE(pgdReading());

    // A page that cannot be read ends the share: the next load opens afresh.
    PageEntry bad = entryOf(form, 6);
    {
        // An offset of 1 << 30, about a thousand million bytes, lies far past the end of this
        // small file, so the read must fail. The lock is released before the load needs the
        // directory.
        GmLock<PageEntry> d(frmGetPgd(form));
        d.get()[6].offset = 1 << 30;
    }
    MsgRecorder boxes;
    EXPECT_EQ(wsGetPage(ws, 6), nullptr);
    EXPECT_EQ(boxes.last().text, "Read error");
    EXPECT_FALSE(pgdReading());
    {
        GmLock<PageEntry> d(frmGetPgd(form));
        // Despite its name, bad holds the entry as it was before the damage. With it back the page
        // loads, so the failed read left nothing that prevents another try.
        d.get()[6] = bad;
    }
    const int before = opens.count();
    ASSERT_NE(wsGetPage(ws, 6), nullptr);
    EXPECT_EQ(opens.count(), before + 1);

    // Freeing the form closes its share.
    EXPECT_TRUE(pgdReading());
    wsFree(ws);
    EXPECT_FALSE(pgdReading());
    // Windows refuses to delete a file held open without delete sharing, so this also checks that
    // no such handle is left.
    EXPECT_TRUE(DeleteFileA(path.c_str()));
}
