// Presenting forms: open targets, go-to records, titles, the field-order
// walks, the required-field question, the wipe, the record commands over
// the thin and a fake record store, opening and closing forms.
#include "tests/runtime/rwstest_util.h"
#include "shell/envfile.h"
#include <cstdio>
#include <map>
#include <string>
#include <vector>
#include "fillin/fishooks.h"
#include "formlogic/fdo.h"
#include "foundation/flfile.h"
#include "model/frm.h"
#include "model/pfile.h"
#include "model/pgs.h"
#include "rtdatabase/rcdstore.h"
#include "runtime/rtstart.h"
#include "runtime/rwsforms.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"
#include "workspace/doc.h"
#include "workspace/rulpair.h"
#include "workspace/wspage.h"
#include "tests/runtime/rttest_help.h"

namespace {
// GetTempPathA returns the folder with its closing backslash, which is why callers append a file
// name directly.
std::string tempDir()
{
    char dir[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    return dir;
}

// Returns the path of a writable copy of the sample form, overwriting a leftover of the same name
// from an earlier run. The caller deletes the copy.
std::string tempCopyOfSample(const char* name)
{
    std::string path = tempDir() + name;
    CopyFileA(rtSamplePath().c_str(), path.c_str(), FALSE);
    // CopyFileA carries the attributes over, so a read-only sample would give a copy that the
    // tests could not replace or delete.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    return path;
}
}  // namespace

TEST(RtTargets, NumericTargetsTable)
{
    // A path with a blank in it is the hard case, because a blank may also stand before a page
    // number. The file is put on disk so that these rows run against an existing name.
    const std::string spaced = tempDir() + "rtforms a b.qz";
    putFile(spaced, Bytes(10, 1));
    // Page numbers in the text count from 1 and the parsed page from 0, so ",3" gives 2. A target
    // with no number gives 0, and so does ",0", which must not become -1.
    struct Case {
        std::string text, path;
        int page;
    } cases[] = {
        {"C:\\f\\x.qz", "C:\\f\\x.qz", 0},
        {"C:\\f\\x.qz,3", "C:\\f\\x.qz", 2},
        {"C:\\f\\x.qz,0", "C:\\f\\x.qz", 0},
        {"C:\\f\\x.qz\t4", "C:\\f\\x.qz", 3},
        {"  C:\\f\\x.qz , 2 ", "C:\\f\\x.qz", 1},
        {"x.qz 5", "x.qz", 4},
        {spaced, spaced, 0},
        {spaced + " 2", spaced, 1},
    };
    for (const Case& c : cases) {
        char path[MAX_PATH];
        // No row expects -9, so a parse that leaves the page unset fails instead of passing on an
        // old value.
        int16_t page = -9;
        rwsParseTargetText(c.text.c_str(), path, &page);
        EXPECT_EQ(c.path, path) << c.text;
        EXPECT_EQ(c.page, page) << c.text;
    }
    char folder[MAX_PATH], name[MAX_PATH];
    int16_t page = -9;
    // With no target both names must come back empty and the page 0. All three outputs are
    // written, since the page still holds -9 here.
    rwsParseTarget(nullptr, folder, name, &page);
    EXPECT_STREQ("", folder);
    EXPECT_STREQ("", name);
    EXPECT_EQ(0, page);
    // The handle form also splits the path. The folder keeps its closing backslash, so folder and
    // name join to the full path again. The target is still the test's own afterwards and is freed
    // below.
    GmHandle t = gmFromStr("C:\\f\\x.qz,2");
    rwsParseTarget(t, folder, name, &page);
    EXPECT_STREQ("C:\\f\\", folder);
    EXPECT_STREQ("x.qz", name);
    EXPECT_EQ(1, page);
    gmFree(t);
    DeleteFileA(spaced.c_str());
}

TEST(RtTargets, NamedSplitAndAppend)
{
    // A tab, a comma or a blank may separate the file from the page name, and blanks around the
    // name are dropped. Without a page name the second buffer must be an empty string, not left
    // unset.
    struct Case {
        const char* text;
        const char* file;
        const char* page;
    } cases[] = {{"f.qz\tDetails", "f.qz", "Details"}, {"f.qz, Details ", "f.qz", "Details"},
                 {"f.qz Details", "f.qz", "Details"}, {"f.qz", "f.qz", ""}};
    for (const Case& c : cases) {
        char file[MAX_PATH], page[MAX_PATH];
        rwsSplitNamedTarget(c.text, file, page);
        EXPECT_STREQ(c.file, file) << c.text;
        EXPECT_STREQ(c.page, page) << c.text;
    }
    // Declared ahead of the handles, so it goes out of scope only after they are freed.
    LeakCheck leaks;
    // The zero-based page 2 is written as ",3", the form the parser reads back as 2. The handle
    // passed in is not kept here and only the result is freed, so the call has to take it over.
    GmHandle p = rwsAppendPage(gmFromStr("C:\\a.qz"), 2);
    {
        // The inner block ends the lock before the handle is freed.
        GmLock<char> t(p);
        EXPECT_STREQ("C:\\a.qz,3", t.get());
    }
    gmFree(p);
}

TEST(RtTargets, GoToRecords)
{
    LeakCheck leaks;
    const std::string spaced = tempDir() + "rtforms go b.qz";
    putFile(spaced, Bytes(10, 1));
    // A page number fills the index, counted from 0, and leaves the name empty; a page name fills
    // the name and sets the index to -1. Text with no file part, such as "[Details]" or an empty
    // string, makes no record.
    struct Case {
        std::string text;
        bool made;
        std::string file, name;
        int index;
    } cases[] = {
        {"C:\\f.qz\t3", true, "C:\\f.qz", "", 2},
        {"C:\\f.qz\tDetails", true, "C:\\f.qz", "Details", -1},
        {"C:\\f.qz [Details]", true, "C:\\f.qz", "Details", -1},
        {"[Details]", false, "", "", 0},
        {spaced, true, spaced, "", 0},
        {spaced + " 2", true, spaced, "", 1},
        {spaced + ",Details", true, spaced, "Details", -1},
        {"C:\\missing\\nothing.qz", false, "", "", 0},
        {"", false, "", "", 0},
    };
    for (const Case& c : cases) {
        GmHandle g = rwsNewGoTo(c.text.c_str());
        EXPECT_EQ(c.made, g != nullptr) << c.text;
        // Rows that expect no record end here; their file, name and index columns are fillers.
        if (!g) continue;
        char file[MAX_PATH], name[MAX_PATH];
        EXPECT_TRUE(rwsGoToFile(g, file));
        EXPECT_EQ(c.file, file) << c.text;
        rwsGoToPageName(g, name);
        EXPECT_EQ(c.name, name) << c.text;
        EXPECT_EQ(c.index, rwsGoToPageIndex(g)) << c.text;
        // A new record starts with the flag at 0, whatever the text was.
        EXPECT_EQ(0, rwsGoToFlag(g));
        rwsSetGoToFlag(g, 1);
        EXPECT_EQ(1, rwsGoToFlag(g));
        rwsFreeGoTo(g);
    }
    // As an int16_t, 0x8003 is negative. The index read back must be 0, neither that negative
    // number nor the 3 in its low bits.
    GmHandle g = rwsNewGoToEx("x.qz", nullptr, static_cast<int16_t>(0x8003));
    EXPECT_EQ(0, rwsGoToPageIndex(g));
    rwsFreeGoTo(g);
    DeleteFileA(spaced.c_str());
}

TEST(RtTitle, TextsTable)
{
    // The current page counts from 0 and is shown from 1. The "Page x of y" part is left out when
    // there is a single page, an empty path gives "Untitled", and the star for a modified form
    // comes last, after the record name.
    struct Case {
        bool display;
        const char* path;
        int cur, count;
        const char* page;
        const char* rec;
        bool modified;
        const char* want;
    } cases[] = {
        {false, "C:\\f.qz", 0, 5, "Cover", "", false, "C:\\f.qz - Page 1 of 5 Cover"},
        {false, "C:\\f.qz", 0, 5, "Cover", "Smith", false, "C:\\f.qz - Page 1 of 5 Cover [Rec=Smith]"},
        {false, "C:\\f.qz", 0, 5, "Cover", "Smith", true, "C:\\f.qz - Page 1 of 5 Cover [Rec=Smith] *"},
        {false, "C:\\f.qz", 0, 1, "Only", "Smith", true, "C:\\f.qz Only [Rec=Smith] *"},
        {true, "C:\\r.qz", 1, 2, "B", "", false, "Report File: C:\\r.qz - Page 2 of 2 B"},
        {false, "", -1, 0, "", "", true, "Untitled *"},
    };
    for (const Case& c : cases) {
        char out[512];
        rwsTitleText(out, sizeof out, c.display, c.path, c.cur, c.count, c.page, c.rec, c.modified);
        EXPECT_STREQ(c.want, out);
    }
}

TEST(RtWalks, ForwardAndBackwardTable)
{
    // 0 field, 1 hidden button, 2 field without tab stop, 3 button, 4 check box (no tab stop), 5 field
    const RwsTabStop e[] = {{false, false, true, false}, {true, true, false, false}, {false, false, false, false},
                            {true, false, false, false}, {false, false, false, true},  {false, false, true, false}};
    const int n = 6;
    struct Case {
        // Columns are the start, the next stop and the previous stop, with -1 for none. A start of
        // -1 lies before the first entry and 6 past the last, so {6, -1, 5} finds the last stop.
        // From 1, forward skips entry 2, which has no tab stop, and lands on 3. The start need not
        // be a stop itself: from check box 4 the walk goes to 5 or back to 3.
        int from, next, prev;
    } cases[] = {{-1, 0, -1}, {0, 3, -1}, {1, 3, 0}, {3, 5, 0}, {4, 5, 3}, {5, -1, 4}, {6, -1, 5}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.next, rwsWalkNext(e, n, c.from)) << c.from;
        EXPECT_EQ(c.prev, rwsWalkPrev(e, n, c.from)) << c.from;
    }
    // Neither an entry index nor the -1 for none, so the check for 3 below proves that the step
    // wrote it.
    int to = -2;
    EXPECT_EQ(kRwsStepNextPage, rwsStepNext(e, n, 5, 1, 3, &to));   // middle page: no question
    // The arguments after the start are the current page and the page count. Past the last stop of
    // the last page a forward step stays, while a backward step before the first stop of the first
    // page asks whether to wrap.
    EXPECT_EQ(kRwsStepStay, rwsStepNext(e, n, 5, 2, 3, &to));
    EXPECT_EQ(kRwsStepFocus, rwsStepNext(e, n, 0, 0, 3, &to));
    EXPECT_EQ(3, to);
    EXPECT_EQ(kRwsStepPrevPage, rwsStepPrev(e, n, 0, 1, 3, &to));
    EXPECT_EQ(kRwsStepAskWrap, rwsStepPrev(e, n, 0, 0, 3, &to));
    // With no entries the array pointer may be null, so the count has to be looked at first.
    EXPECT_EQ(-1, rwsWalkNext(nullptr, 0, -1));
}

TEST(RtWalks, FirstEntryQuestionNoStays)
{
    MsgRecorder rec;
    // Answers are queued before the call that opens the box, since the call returns only after the
    // box is answered.
    rec.answer(IDNO);
    EXPECT_FALSE(rwsAskFirstEntry(nullptr));
    ASSERT_EQ(1u, rec.count()) << boxTexts(rec);
    EXPECT_EQ("You are at the first entry. Want to go to the last entry?", rec.last().text);
    rec.answer(IDYES);
    EXPECT_TRUE(rwsAskFirstEntry(nullptr));
}

TEST(RtRequired, ScanAndQuestion)
{
    // Each box is a pair: required, then filled. Only {true, false} counts as unfilled, so p0 has
    // none, p1 has boxes 0, 2 and 4, and p2 has box 0.
    const RcdReqBox p0[] = {{false, false}, {true, true}};
    const RcdReqBox p1[] = {{true, false}, {false, false}, {true, false}, {true, true}, {true, false}};
    const RcdReqBox p2[] = {{true, false}};
    const RcdReqBox* pages[] = {p0, p1, p2};
    const int counts[] = {2, 5, 1};
    int fp, fb, lc;
    int16_t list[8];
    // The form has four unfilled boxes in all, yet the result is 3: the count covers the first
    // page that has any, here page 1, and p2 is not added. The list is filled because page 1 is
    // also the current page.
    EXPECT_EQ(3, rcdFindUnfilledIn(pages, counts, 3, 1, &fp, &fb, list, 8, &lc));
    EXPECT_EQ(1, fp);
    EXPECT_EQ(0, fb);
    ASSERT_EQ(3, lc);
    EXPECT_EQ(0, list[0]);
    EXPECT_EQ(2, list[1]);
    EXPECT_EQ(4, list[2]);
    // Another current page: the count and first field, no list.
    EXPECT_EQ(3, rcdFindUnfilledIn(pages, counts, 3, 0, &fp, &fb, list, 8, &lc));
    EXPECT_EQ(0, lc);
    // The counts decide what is scanned. With 0 for the last two pages their boxes are ignored,
    // although the pointers are still there, and the first page found is -1.
    const int none[] = {2, 0, 0};
    EXPECT_EQ(0, rcdFindUnfilledIn(pages, none, 3, 0, &fp, &fb, list, 8, &lc));
    EXPECT_EQ(-1, fp);

    MsgRecorder rec;
    rec.answer(IDCANCEL);
    EXPECT_FALSE(rcdAskRequired(nullptr, 1));
    EXPECT_EQ("You have a field that must be filled. Go to that field now?", rec.last().text);
    // No answer is queued for this second box, so the recorder's own reply has to count as OK.
    // More than one field also changes the wording and adds the F4 hint.
    EXPECT_TRUE(rcdAskRequired(nullptr, 3));
    EXPECT_EQ("You have 3 fields that must be filled. Go to the first unfilled field now?\r\n"
              "You can use F4 to tab into the next required field.",
              rec.last().text);
    // Buttons and icon lie in the low byte. The mask leaves out higher bits such as the default
    // button and modality.
    EXPECT_EQ(static_cast<unsigned>(MB_OKCANCEL | MB_ICONQUESTION), rec.last().type & 0xFF);
}

namespace {
// The wipe observer is a plain function with no context argument, so the block sizes have to be
// collected in shared storage. A test clears it before use.
std::vector<uint32_t>& wipes()
{
    static std::vector<uint32_t> v;
    return v;
}
void noteWipe(uint32_t n) { wipes().push_back(n); }
}  // namespace

TEST(RtWipe, BlocksOf512ThenDeleted)
{
    const std::string path = tempDir() + "rtforms_wipe.bin";
    // 1300 bytes are two full blocks of 512 and a rest of 276. The last block must be cut to the
    // rest rather than written as a full 512.
    putFile(path, Bytes(1300, 0x5A));
    wipes().clear();
    rwsSetWipeObserver(noteWipe);
    EXPECT_TRUE(rwsWipeFile(path.c_str()));
    // Taken off again so that a wipe in a later test does not add to the list.
    rwsSetWipeObserver(nullptr);
    EXPECT_EQ((std::vector<uint32_t>{512, 512, 276}), wipes());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(path.c_str()));
}

// ---- Forms in windows ----
namespace {
// A record store kept in memory. It maps each record name to the number of times it was stored, so
// a test can tell a first save from an update. The map and the name to hand out are static because
// the store's functions get no object, and they outlive a single test.
struct FormsFakeStore {
    static std::map<std::string, int>& records()
    {
        static std::map<std::string, int> r;
        return r;
    }
    // The name askName hands out, in place of what a user would type.
    static std::string& asked()
    {
        static std::string s;
        return s;
    }
    static GmHandle make(HWND)
    {
        // One page record holding a value: the short 0.
        Bytes b(6 + 14, 0);
        // Records nest, each starting with its length in four bytes and its kind in two. The
        // lengths include those six bytes: 20 covers the whole image, 14 runs from byte 6 to the
        // end, and 8 from byte 12 holds its own header and the two bytes of the value. Changing
        // the value's size means changing all three.
        put32(b, 0, 20);
        put16(b, 4, 310);
        put32(b, 6, 14);
        put16(b, 10, 301);
        put32(b, 12, 8);
        put16(b, 16, 91);
        return gmFromBytes(b.data(), static_cast<int32_t>(b.size()));
    }
    // Counts the save and reports success. The image is not looked at, so these tests check when a
    // record is saved, not what is in it.
    static int store(HWND, const char*, const char* name, GmHandle) { return ++records()[name], 1; }
    // No buffer size is passed in, so a test must keep the name short.
    static int askName(HWND, const char*, char* name)
    {
        strcpy(name, asked().c_str());
        return 1;
    }
    // Builds a new image for a name that was stored and returns null for any other.
    static GmHandle read(HWND p, const char*, const char* name) { return records().count(name) ? make(p) : nullptr; }
    static int pick(HWND, const char*, char*) { return 0; }
    static int neighbor(HWND, const char*, const char*, int, char*) { return 0; }
    static int load(HWND, GmHandle) { return 1; }
    static int select(HWND, const char*, GmHandle*, char*, bool*) { return 0; }
    // Succeeds only if the name was there, since erase returns how many entries it removed.
    static int del(HWND, const char*, const char* name) { return records().erase(name) ? 1 : 0; }
    static int drop(HWND, const char*, POINT, const char*) { return kRcdNoRecords; }
};
// Filled by position, so the order must follow the members of RcdStore.
const RcdStore kFakeFormStore = {FormsFakeStore::make, FormsFakeStore::store,  FormsFakeStore::askName,
                                 FormsFakeStore::read, FormsFakeStore::pick,   FormsFakeStore::neighbor,
                                 FormsFakeStore::load, FormsFakeStore::select, FormsFakeStore::del,
                                 FormsFakeStore::drop};

// Gives each test a host window with an MDI client and its own copy of the sample form. Tests call
// open() and check the result before using the window.
struct RtForms : testing::Test {
    HWND host = nullptr;
    HWND client = nullptr;
    std::string path;
    void SetUp() override
    {
        appSetRuntime(1);
        envLoadSetup(nullptr);
        // Cleared after the setup is loaded, so the tests start with flags of 0 whatever the
        // loading did to them.
        envSetFlags(0);
        // The window classes must be registered before the first window of their kind is created.
        ensureRtClasses();
        rulRegisterClasses(GetModuleHandleA(nullptr));
        host = newHost();
        ASSERT_NE(host, nullptr);
        // An MDICLIENT window needs this structure as its creation parameter. It holds no window
        // menu, and 0x7F00 is the id of the first document window.
        CLIENTCREATESTRUCT ccs = {nullptr, 0x7F00};
        client = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 620, 440,
                                 host, nullptr, GetModuleHandleA(nullptr), &ccs);
        ASSERT_NE(client, nullptr);
        // Tests run side by side: each works on a copy of its own.
        const std::string own = std::string("rtforms_") + testing::UnitTest::GetInstance()->current_test_info()->name();
        path = tempCopyOfSample((own + ".qz").c_str());
    }
    void TearDown() override
    {
        // TearDown also runs after a failed ASSERT has left the test early, so resetting the store
        // here keeps the fake one out of the next test.
        rcdSetStore(nullptr);
        // Destroying the host takes the client and any open document with it. This comes before
        // the deletes because the form's log is written as its window closes.
        if (IsWindow(host)) DestroyWindow(host);
        DeleteFileA(path.c_str());
        // The form log its window wrote on closing.
        DeleteFileA((path.substr(0, path.rfind('.') + 1) + "xlg").c_str());
        appSetRuntime(0);
    }
    HWND open(int16_t page = 0)
    {
        HWND doc = rwsOpenNew(host, path.c_str(), page, true);
        // Lets messages posted during opening run, so that a test starts with a settled window.
        pump();
        return doc;
    }
};
}  // namespace

TEST_F(RtForms, OpensAtPageOneWithItsTitle)
{
    MsgRecorder rec;
    HWND doc = open();
    ASSERT_NE(doc, nullptr);
    HWND page = docGetView(doc);
    EXPECT_EQ(0, wsGetCurPageIndex(page));
    const int n = wsGetPageCount(page);
    // The checks below need a second page, and a form with a single page would have no "Page 1 of"
    // in its title.
    ASSERT_GT(n, 1);
    const std::string want = path + " - Page 1 of " + std::to_string(n) + " Cover";
    EXPECT_EQ(want, windowText(doc));
    // The same file again only activates and turns the open window.
    HWND again = rwsOpenNew(host, path.c_str(), 1, true);
    EXPECT_EQ(doc, again);
    EXPECT_EQ(1, wsGetCurPageIndex(page));
    EXPECT_EQ(0u, rec.count()) << boxTexts(rec);
}

TEST_F(RtForms, NextPageAtTheEndAsksForTheFirst)
{
    MsgRecorder rec;
    HWND doc = open();
    ASSERT_NE(doc, nullptr);
    HWND page = docGetView(doc);
    const int n = wsGetPageCount(page);
    // Command 618 goes one page forward and 617 one back, 619 takes the zero-based page in lParam,
    // and 685 goes to the last page.
    SendMessageA(page, WM_COMMAND, 618, 0);
    EXPECT_EQ(1, wsGetCurPageIndex(page));
    EXPECT_NE(std::string::npos, windowText(doc).find("Page 2 of"));
    EXPECT_EQ(0u, rec.count()) << boxTexts(rec);
    // Valid indexes end at n - 1, so n is the first one out of range.
    SendMessageA(page, WM_COMMAND, 619, n);   // past the last page: refused silently
    EXPECT_EQ(1, wsGetCurPageIndex(page));
    SendMessageA(page, WM_COMMAND, 685, 0);
    EXPECT_EQ(n - 1, wsGetCurPageIndex(page));
    // The last page is recalculated: its table's equation "B3+B4" reads
    // text cells, which are no entry cells, and is reported with a beep.
    ASSERT_EQ(1u, rec.count()) << boxTexts(rec);
    EXPECT_EQ(1u, rec.beeps());
    // Drops the equation's report, so that the count below covers only the question about the
    // first page.
    rec.clear();
    rec.answer(IDYES);
    SendMessageA(page, WM_COMMAND, 618, 0);
    ASSERT_EQ(1u, rec.count()) << boxTexts(rec);
    EXPECT_EQ("You are in the last page.  Want to go to the first page?", rec.last().text);
    EXPECT_EQ(0, wsGetCurPageIndex(page));
    rec.answer(IDNO);
    SendMessageA(page, WM_COMMAND, 617, 0);
    EXPECT_EQ("You are in the first page.  Want to go to the last page?", rec.last().text);
    EXPECT_EQ(0, wsGetCurPageIndex(page));
}

TEST_F(RtForms, UnknownPageNameOpensNothing)
{
    MsgRecorder rec;
    // The name decides here: an unknown one must fail and not fall back to page index 0.
    GmHandle g = rwsNewGoToEx(path.c_str(), "NoSuchPage", 0);
    EXPECT_EQ(nullptr, rwsGoToNew(host, g, true));
    ASSERT_EQ(1u, rec.count()) << boxTexts(rec);
    EXPECT_EQ("Can not find page NoSuchPage in file:\r\n " + path, rec.last().text);
    // A refused go-to may not leave an empty document window behind.
    EXPECT_EQ(nullptr, GetWindow(client, GW_CHILD));
}

TEST_F(RtForms, RecordsWithTheThinStore)
{
    MsgRecorder rec;
    HWND doc = open();
    ASSERT_NE(doc, nullptr);
    HWND page = docGetView(doc);
    EXPECT_EQ(1, rcdQuerySave(page));   // unmodified: silent
    EXPECT_EQ(0u, rec.count()) << boxTexts(rec);
    wsSetModified(page);
    // For the save question Cancel gives 0, which stops the caller, and No gives 1, which lets it
    // go on without saving.
    rec.answer(IDCANCEL);
    EXPECT_EQ(0, rcdQuerySave(page));
    EXPECT_EQ("Save current record?", rec.last().text);
    rec.answer(IDNO);
    EXPECT_EQ(1, rcdQuerySave(page));
    // Two boxes come in turn: Yes to saving, then Cancel to choosing a database. Giving up the
    // second must count as not saved, so the result is 0.
    rec.answer(IDYES);
    rec.answer(IDCANCEL);
    EXPECT_EQ(0, rcdQuerySave(page));
    EXPECT_EQ("You have not select a database to save to yet. Select (or create a new) database now?",
              rec.last().text);
    rec.clear();
    EXPECT_EQ(0, rcdUpdateRecord(page));
    EXPECT_EQ("Failed to update because no database was selected.", rec.last().text);
    rec.answer(IDCANCEL);
    EXPECT_EQ(0, rcdRetrieve(page));   // asks the save question first: Cancel stays
    // With the form unmodified the save question falls away, and the question about the database
    // comes first.
    wsClearModified(page);
    rec.answer(IDCANCEL);
    EXPECT_EQ(0, rcdRetrieve(page));
    EXPECT_EQ("First you must select a database. Select a database now?", rec.last().text);
    EXPECT_EQ(0, rcdDeleteRecord(page));
    EXPECT_EQ("Can not delete record because no record name is specified.", rec.last().text);
    // An image of another kind is refused; the record name stays.
    rcdSetRecordName(page, "Keep");
    // A bare header: its length is its own six bytes, and its kind is 311, where a proper image
    // has 310.
    Bytes b(6, 0);
    put32(b, 0, 6);
    put16(b, 4, 311);
    GmHandle img = gmFromBytes(b.data(), 6);
    EXPECT_EQ(0, rcdShowRecord(page, img, false));
    gmFree(img);
    EXPECT_EQ("Error at LoadMRPtoRcdList.", rec.last().text);
    // Room for the longest record name, 31 characters, and the closing zero.
    char name[32];
    fisGetRecordName(page, name);
    EXPECT_STREQ("Keep", name);
    // Names over 31 characters keep their first 31.
    rcdSetRecordName(page, "0123456789012345678901234567890123456789");
    fisGetRecordName(page, name);
    EXPECT_STREQ("0123456789012345678901234567890", name);
    // Every page's boxes are built with the values the form gives them, so
    // the image is not empty: it is stored in the form's database.
    const std::string db = path + ".xdb";
    ASSERT_EQ(1, rcdCreateFormDb(page, db.c_str()));
    EXPECT_EQ(1, rcdAttachDb(page, db.c_str()));
    rec.clear();
    EXPECT_EQ(1, rcdSaveImage(page, "Smith"));
    EXPECT_EQ(0u, rec.count()) << boxTexts(rec);
    EXPECT_EQ(0, rcdAttachDb(page, "C:\\no\\such.xdb"));
    EXPECT_EQ("Can not find database: C:\\no\\such.xdb", rec.last().text);
    DeleteFileA(db.c_str());
}

TEST_F(RtForms, RecordsWithAFakeStore)
{
    MsgRecorder rec;
    rcdSetStore(&kFakeFormStore);
    // The fake's statics may still hold entries from another test, and the counts below assume an
    // empty map.
    FormsFakeStore::records().clear();
    FormsFakeStore::asked() = "Smith";
    HWND doc = open();
    ASSERT_NE(doc, nullptr);
    HWND page = docGetView(doc);
    const std::string db = path + ".xdb";
    ASSERT_EQ(1, rcdCreateFormDb(page, db.c_str()));
    ASSERT_EQ(1, rcdAttachDb(page, db.c_str()));
    wsSetModified(page);
    rwsSetTitle(doc);
    EXPECT_EQ(" *", windowText(doc).substr(windowText(doc).size() - 2));
    // One answer is enough: the database is attached already, and the record name comes from the
    // fake's askName instead of a box.
    rec.answer(IDYES);
    EXPECT_EQ(1, rcdQuerySave(page));
    EXPECT_EQ(1, FormsFakeStore::records()["Smith"]);
    const std::string title = windowText(doc);
    // The 12 characters are the blank, the brackets, "Rec=" and "Smith". As they end the title,
    // this also shows that the star is gone after saving.
    EXPECT_EQ(" [Rec=Smith]", title.substr(title.size() - 12)) << title;
    EXPECT_FALSE(wsIsModified(page));
    rec.answer(IDOK);
    EXPECT_EQ(1, rcdUpdateRecord(page));
    EXPECT_EQ("Update record\r\n  Smith\r\nnow?", rec.last().text);
    // The same entry goes from 1 to 2, so the update wrote over "Smith" and did not make another
    // record.
    EXPECT_EQ(2, FormsFakeStore::records()["Smith"]);
    rec.answer(IDOK);
    EXPECT_EQ(1, rcdDeleteRecord(page));
    EXPECT_EQ("Delete record:\r\n  Smith?", rec.last().text);
    // Uses count() because reading with [] would insert the missing name.
    EXPECT_EQ(0u, FormsFakeStore::records().count("Smith"));
    char name[32];
    // Deleting the record also takes its name off the form.
    EXPECT_FALSE(fisGetRecordName(page, name));
    DeleteFileA(db.c_str());
}

TEST_F(RtForms, AutoSaveThatFailsStillAsks)
{
    MsgRecorder rec;
    HWND doc = open();
    ASSERT_NE(doc, nullptr);
    HWND page = docGetView(doc);
    // Starts from a new set of options and adds the one flag. The bytes are copied into a handle
    // that the test frees after fdoSet.
    FormDataOptions o;
    fdoNew(&o);
    o.flags |= kFdoAutoSave;
    GmHandle r = gmFromBytes(&o, sizeof o);
    fdoSet(wsGetForm(page), r);
    gmFree(r);
    wsSetModified(page);
    // The order of the two answers matters. If a failed automatic save ended the matter, the last
    // text would be the database question and not the save question.
    rec.answer(IDCANCEL);   // the automatic save's database question
    rec.answer(IDCANCEL);   // then the form asks
    EXPECT_EQ(0, rcdQuerySave(page));
    EXPECT_EQ("Save current record?", rec.last().text);
}

TEST_F(RtForms, WipeFormLeavesNoFile)
{
    MsgRecorder rec;
    HWND doc = open();
    ASSERT_NE(doc, nullptr);
    HWND page = docGetView(doc);
    FormDataOptions o;
    fdoNew(&o);
    o.flags |= kFdoWipeAfterView;
    GmHandle r = gmFromBytes(&o, sizeof o);
    fdoSet(wsGetForm(page), r);
    gmFree(r);
    // A copy with the same content under another name, which must survive: the wipe goes by the
    // form's own path.
    const std::string other = path + ".keep";
    CopyFileA(path.c_str(), other.c_str(), FALSE);
    rwsCloseFile(page);
    EXPECT_EQ("The current file was designed to be wiped clean now by the original file creator.", rec.last().text);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(path.c_str()));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(other.c_str()));
    DeleteFileA(other.c_str());
}


TEST_F(RtForms, ChangedFormFileAsksOnceOnFocus)
{
    MsgRecorder rec;
    HWND doc = open();
    ASSERT_NE(doc, nullptr);
    HWND page = docGetView(doc);
    SendMessageA(page, WM_SETFOCUS, 0, 0);
    pump();
    EXPECT_EQ(0u, rec.count()) << boxTexts(rec);   // the same file: nothing
    {
        // Plays another program that edits the form: it loads a separate copy, moves the update
        // time, saves under a side name and renames that over the original. The open window still
        // holds the old form.
        GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, nullptr);
        ASSERT_TRUE(form);
        {
            // The lock has to end before the form is saved and freed, hence the block.
            GmLock<FormRec> f(form);
            f->updateTime += 1000;
        }
        const std::string other = path + ".new";
        ASSERT_TRUE(qzfSaveForm(nullptr, other.c_str(), form, false, false));
        frmFree(form);
        ASSERT_TRUE(MoveFileExA(other.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING));
    }
    rec.answer(IDNO);
    // Two focus messages arrive before the queue is pumped. The first blocks the mouse, and the
    // second must not bring up another question, so the count afterwards is 1.
    SendMessageA(page, WM_SETFOCUS, 0, 0);
    EXPECT_TRUE(fisIsMouseBlocked(page));
    SendMessageA(page, WM_SETFOCUS, 0, 0);
    pump();
    ASSERT_EQ(1u, rec.count()) << boxTexts(rec);
    EXPECT_EQ("The current form has been changed.  Select Yes to reload, No to close the form.", rec.last().text);
    EXPECT_FALSE(IsWindow(doc));
}

TEST_F(RtForms, ChangedFormFileYesReloads)
{
    MsgRecorder rec;
    HWND doc = open();
    ASSERT_NE(doc, nullptr);
    HWND page = docGetView(doc);
    {
        GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, nullptr);
        ASSERT_TRUE(form);
        {
            GmLock<FormRec> f(form);
            f->updateTime += 1000;
        }
        const std::string other = path + ".new";
        ASSERT_TRUE(qzfSaveForm(nullptr, other.c_str(), form, false, false));
        frmFree(form);
        ASSERT_TRUE(MoveFileExA(other.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING));
    }
    rec.answer(IDYES);
    SendMessageA(page, WM_SETFOCUS, 0, 0);
    pump();
    ASSERT_EQ(1u, rec.count()) << boxTexts(rec);
    ASSERT_TRUE(IsWindow(doc));
    // After a reload the mouse must work again and the same window must hold a form.
    EXPECT_FALSE(fisIsMouseBlocked(page));
    EXPECT_TRUE(wsGetForm(page));
    // The reloaded form now matches the file, so another focus must stay silent. The count remains
    // 1.
    SendMessageA(page, WM_SETFOCUS, 0, 0);
    pump();
    EXPECT_EQ(1u, rec.count()) << boxTexts(rec);
}

TEST_F(RtForms, DeletedFormFileClosesTheWindow)
{
    MsgRecorder rec;
    HWND doc = open();
    ASSERT_NE(doc, nullptr);
    HWND page = docGetView(doc);
    // Asserted because it can fail while a handle to the file is open, and then the rest would
    // test nothing.
    ASSERT_TRUE(DeleteFileA(path.c_str()));
    SendMessageA(page, WM_SETFOCUS, 0, 0);
    pump();
    ASSERT_EQ(1u, rec.count()) << boxTexts(rec);
    EXPECT_EQ("The current form has been deleted.  The document window will be closed.", rec.last().text);
    EXPECT_FALSE(IsWindow(doc));
}

TEST_F(RtForms, PageReadsEndBeforeTheNextMessageAndTheFileWatch)
{
    MsgRecorder rec;
    HWND doc = open();
    ASSERT_NE(doc, nullptr);
    HWND page = docGetView(doc);
    ASSERT_GT(wsGetPageCount(page), 1);
    EXPECT_FALSE(pgdReading());
    // A page loaded the way the page commands load it: the form file's
    // handle stays shared until the action is over.
    ASSERT_NE(wsGetPage(page, 1), nullptr);
    EXPECT_TRUE(pgdReading());
    SendMessageA(page, WM_SETFOCUS, 0, 0);
    EXPECT_FALSE(pgdReading()) << "the file watch looks at the file with no handle of ours open";
    EXPECT_EQ(0u, rec.count()) << boxTexts(rec);

    // Page 1 is in memory by now. Without unloading it, the next wsGetPage would have no need to
    // read the file, and there would be no share to end.
    ASSERT_EQ(1, frmUnloadPage(wsGetState(page), 1));
    ASSERT_NE(wsGetPage(page, 1), nullptr);
    EXPECT_TRUE(pgdReading());
    // Posted first so that the loop meets WM_QUIT and returns at once instead of waiting. Its work
    // before taking a message is still done.
    PostQuitMessage(0);
    rtMessageLoop(nullptr, nullptr);
    EXPECT_FALSE(pgdReading()) << "the loop ends the share before it takes a message";

    // Another program may delete the file now; the watch notices.
    ASSERT_TRUE(DeleteFileA(path.c_str()));
    SendMessageA(page, WM_SETFOCUS, 0, 0);
    pump();
    ASSERT_EQ(1u, rec.count()) << boxTexts(rec);
    EXPECT_EQ("The current form has been deleted.  The document window will be closed.", rec.last().text);
    EXPECT_FALSE(IsWindow(doc));
}

TEST_F(RtForms, NamedPageTurnsTheOpenWindow)
{
    MsgRecorder rec;
    HWND doc = open();
    ASSERT_NE(doc, nullptr);
    HWND page = docGetView(doc);
    HWND again = rwsOpenNamedPageNew(host, gmFromStr((path + ",Details").c_str()));
    EXPECT_EQ(doc, again);
    EXPECT_EQ(1, wsGetCurPageIndex(page));
    int docs = 0;
    // Walks the MDI client's children to prove that the page turn did not open a second window for
    // the same file.
    for (HWND w = GetWindow(client, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) ++docs;
    EXPECT_EQ(1, docs);
    // The text is split at the tab, but the message shows the target as it was given, tab
    // included.
    EXPECT_EQ(nullptr, rwsOpenNamedPageNew(host, gmFromStr((path + "\tNoSuch").c_str())));
    EXPECT_EQ("Can not find " + path + "\tNoSuch", rec.last().text);
}

TEST_F(RtForms, UnreadableFileKeepsTheOldForm)
{
    MsgRecorder rec;
    HWND doc = open();
    ASSERT_NE(doc, nullptr);
    HWND page = docGetView(doc);
    // Comparing the handle itself shows that the old form was not swapped for another one.
    GmHandle before = wsGetForm(page);
    const std::string bad = path + ".bad.qz";
    putFile(bad, Bytes(300, 0x41));
    EXPECT_EQ(0, rwsOpenFileAt(page, bad.c_str(), 0));
    // At least one box must come up; how many is left open.
    EXPECT_GE(rec.count(), 1u);
    EXPECT_EQ(before, wsGetForm(page));
    EXPECT_EQ(nullptr, rwsGoToNew(host, nullptr, true));   // a go-to without a record: nothing
    DeleteFileA(bad.c_str());
}

TEST_F(RtForms, RequiredQuestionOkTurnsToTheFirstUnfilledPage)
{
    MsgRecorder rec;
    HWND doc = open();
    ASSERT_NE(doc, nullptr);
    HWND page = docGetView(doc);
    const RcdReqBox p0[] = {{true, true}};
    const RcdReqBox p2[] = {{false, false}, {true, false}};
    // The middle page has no boxes: its pointer is null and its count 0, so the scan must go by
    // the count and not touch the pointer.
    const RcdReqBox* pages[] = {p0, nullptr, p2};
    const int counts[] = {1, 0, 2};
    rec.answer(IDCANCEL);
    EXPECT_EQ(0, rcdCheckRequiredIn(page, pages, counts, 3));
    EXPECT_EQ("You have a field that must be filled. Go to that field now?", rec.last().text);
    EXPECT_EQ(0, wsGetCurPageIndex(page));
    FormDataOptions o;
    ASSERT_TRUE(fdoRead(wsGetForm(page), &o));
    EXPECT_EQ(0x8400, o.flags);
    rec.answer(IDOK);
    // OK turns to page 2, which holds the unfilled box, but the result is still 0, as for Cancel:
    // the caller must not go on while a field is empty.
    EXPECT_EQ(0, rcdCheckRequiredIn(page, pages, counts, 3));
    EXPECT_EQ(2, wsGetCurPageIndex(page));
    // Only p0 is counted now and its one box is filled, so the check passes with no box, and the
    // total stays at the two from Cancel and OK.
    const int one[] = {1, 0, 0};
    EXPECT_EQ(1, rcdCheckRequiredIn(page, pages, one, 3));
    EXPECT_EQ(2u, rec.count()) << boxTexts(rec);
}

TEST_F(RtForms, DisplayOnlyAndFullScreenCloseSilently)
{
    MsgRecorder rec;
    HWND doc = open();
    ASSERT_NE(doc, nullptr);
    HWND page = docGetView(doc);
    wsSetModified(page);
    wsSetFullScreen(page, true);
    EXPECT_EQ(1, rcdQuerySave(page));
    // Full screen is switched off before the display copy is set, so each of the two is shown to
    // be enough by itself to skip the save question.
    wsSetFullScreen(page, false);
    fdoSetDisplayCopy(wsGetForm(page), true);
    EXPECT_EQ(1, rcdQuerySave(page));
    rwsSetTitle(doc);
    // Position 0 means that the title starts with these words, not merely that it contains them.
    EXPECT_EQ(0u, windowText(doc).find("Report File: "));
    EXPECT_EQ(0u, rec.count()) << boxTexts(rec);
}

TEST_F(RtForms, TurningPostsTheFirstFieldCommand)
{
    MsgRecorder rec;
    HWND doc = open();
    ASSERT_NE(doc, nullptr);
    HWND page = docGetView(doc);
    // Opening the form may have posted commands of its own. They are drained first, so that what
    // is found afterwards comes from the turn.
    drainPosted(page);
    EXPECT_EQ(1, rwsTurnPageTo(page, 1, true, false));
    EXPECT_TRUE(hasCommand(drainPosted(page), 9135));
    // With false as the third argument the page still turns, but command 9135 is not posted.
    EXPECT_EQ(1, rwsTurnPageTo(page, 2, false, false));
    EXPECT_FALSE(hasCommand(drainPosted(page), 9135));
    EXPECT_EQ(0, rwsTurnPageTo(page, 2, true, false));   // the current page
    EXPECT_EQ(0, rwsTurnPageTo(page, -1, true, false));
}

namespace {
// The hook gets only a window, so the count has to live outside the test.
int g_rebuilt = 0;
void countRebuild(HWND) { ++g_rebuilt; }
}  // namespace

TEST_F(RtForms, ShowingARecordMakesTheReportTablesViewsAgain)
{
    MsgRecorder rec;
    HWND doc = open();
    ASSERT_NE(doc, nullptr);
    HWND page = docGetView(doc);
    const std::string db = path + "-views.xdb";
    ASSERT_EQ(1, rcdCreateFormDb(page, db.c_str()));
    ASSERT_EQ(1, rcdAttachDb(page, db.c_str()));
    ASSERT_EQ(1, rcdSaveImage(page, "Smith"));
    GmHandle img = rcdGetByName(page, "Smith");
    ASSERT_NE(nullptr, img);
    // Copies the whole hook table and replaces one entry, so everything else behaves as before.
    // The saved copy is put back at the end, or later tests would run with the counter.
    const FisHooks before = fisHooks();
    FisHooks counting = before;
    counting.rptbRebuildViews = countRebuild;
    fisSetHooks(&counting);
    g_rebuilt = 0;
    EXPECT_EQ(1, rcdShowRecord(page, img, false));
    EXPECT_EQ(1, g_rebuilt);
    // An image that does not load leaves the views as they are.
    Bytes b(6, 0);
    put32(b, 0, 6);
    put16(b, 4, 311);
    GmHandle other = gmFromBytes(b.data(), 6);
    EXPECT_EQ(0, rcdShowRecord(page, other, false));
    EXPECT_EQ(1, g_rebuilt);
    fisSetHooks(&before);
    gmFree(other);
    gmFree(img);
    // The recorder goes out of scope before TearDown destroys the window, so the form is left
    // unmodified for closing.
    wsClearModified(page);
    DeleteFileA(db.c_str());
}
