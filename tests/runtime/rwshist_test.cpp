// The page history: the list block (adding, dropping the entries after the
// current one, the oldest at 32,000, damaged blocks), and a page window's
// history under Back, Forward, kept records and the text of its values.
#include "tests/runtime/rwstest_util.h"
#include "shell/envfile.h"
#include <cstdio>
#include <string>
#include <vector>
#include "fillin/fisbuild.h"
#include "fillin/ibaccess.h"
#include "fillin/ibbuild.h"
#include "fillin/ibrec.h"
#include "fillin/valnum.h"
#include "foundation/flpath.h"
#include "model/objtypes.h"
#include "rtcommands/rcmdhost.h"
#include "rtdatabase/rcdstore.h"
#include "runtime/rwsforms.h"
#include "runtime/rwshist.h"
#include "tests/support/damage.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"
#include "workspace/doc.h"
#include "workspace/rulpair.h"
#include "workspace/wspage.h"

namespace {
// A list block made by hand: the targets in order, the current entry, and
// the head's count (kAsMany: the number of targets).
const int kAsMany = -100000;
// Builds the block byte by byte instead of through rwsHistAdd, so a test can start from any
// current entry or a wrong count, and can then damage single fields at known offsets.
Bytes listBytes(const std::vector<std::string>& targets, int16_t current, int count = kAsMany)
{
    // The head is 10 bytes: the total length as 32 bits at 0, the entry count at 6 and the current
    // index at 8. Bytes 4 and 5 stay zero.
    Bytes b(10, 0);
    for (const std::string& t : targets) {
        // Each entry starts where the block ends so far, with its own 32-bit length at 0, the kind
        // at 6 and the text from 14. For "a,1" the length is 14 + 3 + 1 = 18, so the first entry
        // lies at 10 and a second one at 28.
        const size_t at = b.size();
        b.resize(at + 14 + t.size() + 1, 0);
        put32(b, at, static_cast<int32_t>(14 + t.size() + 1));
        put16(b, at + 6, 1);
        memcpy(&b[at + 14], t.c_str(), t.size() + 1);
    }
    // The total can only be written once the entries are in place. Two targets of three characters
    // give 10 + 18 + 18 = 46.
    put32(b, 0, static_cast<int32_t>(b.size()));
    // Negative counts are test values themselves (-3 below), so the marker for "use the real
    // number" lies outside the 16-bit range.
    put16(b, 6, count == kAsMany ? static_cast<int>(targets.size()) : count);
    put16(b, 8, current);
    return b;
}

GmHandle listOf(const Bytes& b) { return gmFromBytes(b.data(), static_cast<int32_t>(b.size())); }

// Reads the list back through the public calls. A target that cannot be read is left out, so the
// result comes out shorter than expected and the comparison in the test fails.
std::vector<std::string> targetsOf(GmHandle list)
{
    std::vector<std::string> out;
    for (int16_t i = 0; i < rwsHistCount(list); ++i) {
        char t[300];
        if (rwsHistTarget(list, i, t, sizeof t)) out.push_back(t);
    }
    return out;
}

// Writes the text as it is, in binary mode, over a file of the same name. The path is returned
// even when the file could not be opened, so only a later check on the file shows that failure.
std::string tempFile(const char* name, const char* text)
{
    char dir[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    const std::string path = std::string(dir) + name;
    FILE* f = fopen(path.c_str(), "wb");
    if (f) {
        fputs(text, f);
        fclose(f);
    }
    return path;
}

bool pathExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }
}  // namespace

// ---- the list block ----

TEST(RwsHistList, AddingTable)
{
    struct Case {
        const char* what;
        std::vector<std::string> before;   // empty: no list
        int16_t current;
        std::vector<std::string> after;
        int16_t afterCurrent;
    } cases[] = {
        {"no list", {}, 0, {"new"}, 0},
        {"at the end", {"a,1", "a,2"}, 1, {"a,1", "a,2", "new"}, 2},
        {"after Back: the Forward entry goes", {"a,1", "a,2", "a,3"}, 1, {"a,1", "a,2", "new"}, 2},
        {"at the first", {"a,1", "a,2", "a,3"}, 0, {"a,1", "new"}, 1},
        {"current out of range: the last", {"a,1", "a,2"}, 7, {"a,1", "a,2", "new"}, 2},
    };
    for (const Case& c : cases) {
        GmHandle list = c.before.empty() ? nullptr : listOf(listBytes(c.before, c.current));
        // The handle returned replaces the one passed in, and the list must be used and freed
        // through it from here on. With "a,1", "a,2", "a,3" and current 1, the entry at 2 is
        // dropped and "new" takes index 2 as the current one.
        list = rwsHistAdd(list, "new", kRwsHistPage);
        ASSERT_NE(nullptr, list) << c.what;
        EXPECT_EQ(c.after, targetsOf(list)) << c.what;
        EXPECT_EQ(c.afterCurrent, rwsHistCurrent(list)) << c.what;
        PageHistoryEntry e;
        ASSERT_TRUE(rwsHistEntry(list, c.afterCurrent, &e)) << c.what;
        EXPECT_EQ(18, e.length) << c.what;   // 14 + "new" + NUL
        EXPECT_EQ(1, e.kind) << c.what;
        EXPECT_EQ(0, e.recordKind) << c.what;
        rwsHistFree(list);
    }
}

TEST(RwsHistList, BytesOfANewList)
{
    GmHandle list = rwsHistAdd(nullptr, "C:\\f.qz,3", kRwsHistPage);
    ASSERT_NE(nullptr, list);
    // The target has 9 characters, so the entry takes 14 + 9 + 1 = 24 bytes and the block 10 + 24
    // = 34.
    const Bytes want = {34, 0, 0, 0, 0, 0, 1, 0, 0, 0,                          // head: 34, 0, 1 entry, current 0
                        24, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0,              // entry: 24, 0, kind 1, none
                        'C', ':', '\\', 'f', '.', 'q', 'z', ',', '3', 0};
    GmLock<uint8_t> p(list);
    // The memory block may be larger than its contents, so only the first 34 bytes are compared.
    ASSERT_GE(gmSize(list), want.size());
    EXPECT_EQ(hexOf(want), hexOf(Bytes(p.get(), p.get() + want.size())));
    rwsHistFree(list);
}

TEST(RwsHistList, DroppedEntriesTakeTheirFilesAlong)
{
    const std::string forward = tempFile("rwshist_forward.tmp", "x");
    const std::string kept = tempFile("rwshist_kept.tmp", "y");
    GmHandle list = listOf(listBytes({"a,1", "a,2", "a,3"}, 1));
    // The kept record is a handle holding the file's path. The list takes it over and deletes the
    // named file when the entry is dropped or the list is freed, which is why the test frees
    // neither handle.
    ASSERT_TRUE(rwsHistKeep(list, 2, kRwsHistRecordFile, gmFromStr(forward.c_str())));
    ASSERT_TRUE(rwsHistKeep(list, 0, kRwsHistRecordFile, gmFromStr(kept.c_str())));
    // Index 3 is one past the last entry and must be refused. Null is passed so that no handle is
    // left without an owner.
    EXPECT_FALSE(rwsHistKeep(list, 3, kRwsHistRecordFile, nullptr));
    // Entry 1 is current, so adding drops entry 2 together with its file. Entry 0 lies before the
    // current one and keeps its file until rwsHistFree.
    list = rwsHistAdd(list, "a,4", kRwsHistPage);
    EXPECT_FALSE(pathExists(forward));
    EXPECT_TRUE(pathExists(kept));
    EXPECT_EQ((std::vector<std::string>{"a,1", "a,2", "a,4"}), targetsOf(list));
    rwsHistFree(list);
    EXPECT_FALSE(pathExists(kept));
}

TEST(RwsHistList, TheOldestGoesAt32000)
{
    // With 32,000 entries of at least 18 bytes each the block is far larger than 64 KB, so lengths
    // and offsets in the list code need 32 bits, while the count still fits a signed 16-bit
    // number.
    std::vector<std::string> many;
    for (int i = 0; i < 32000; ++i) many.push_back("f," + std::to_string(i + 1));
    GmHandle list = listOf(listBytes(many, 31999));
    ASSERT_EQ(32000, rwsHistCount(list));
    const std::string oldest = tempFile("rwshist_oldest.tmp", "z");
    ASSERT_TRUE(rwsHistKeep(list, 0, kRwsHistRecordFile, gmFromStr(oldest.c_str())));
    // The last entry is current, so there is no Forward entry to drop and room has to come from
    // the front. Entry 0 goes with its file and the others move down by one: "f,2" is now at 0,
    // "f,32000" at 31998 and the new target at 31999.
    list = rwsHistAdd(list, "f,new", kRwsHistPage);
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(32000, rwsHistCount(list));
    EXPECT_EQ(31999, rwsHistCurrent(list));
    EXPECT_FALSE(pathExists(oldest));
    char t[32];
    ASSERT_TRUE(rwsHistTarget(list, 0, t, sizeof t));
    EXPECT_STREQ("f,2", t);
    ASSERT_TRUE(rwsHistTarget(list, 31998, t, sizeof t));
    EXPECT_STREQ("f,32000", t);
    ASSERT_TRUE(rwsHistTarget(list, 31999, t, sizeof t));
    EXPECT_STREQ("f,new", t);
    // Once more: still 32,000, never a wrapped count.
    list = rwsHistAdd(list, "f,again", kRwsHistPage);
    EXPECT_EQ(32000, rwsHistCount(list));
    ASSERT_TRUE(rwsHistTarget(list, 0, t, sizeof t));
    EXPECT_STREQ("f,3", t);
    rwsHistFree(list);
}

TEST(RwsHistList, CurrentAndTakingRecords)
{
    GmHandle list = listOf(listBytes({"a,1", "a,2"}, 1));
    // An index outside 0 to count - 1 is refused and leaves the current entry as it was.
    EXPECT_FALSE(rwsHistSetCurrent(list, 2));
    EXPECT_FALSE(rwsHistSetCurrent(list, -1));
    EXPECT_EQ(1, rwsHistCurrent(list));
    EXPECT_TRUE(rwsHistSetCurrent(list, 0));
    EXPECT_EQ(0, rwsHistCurrent(list));
    GmHandle image = gmFromStr("image");
    ASSERT_TRUE(rwsHistKeep(list, 0, kRwsHistNoRecord, image));
    int16_t kind = -1;
    // Taking hands back the very handle that was kept and empties the entry, so a second take
    // gives null. From then on the caller owns the handle and has to free it, since rwsHistFree no
    // longer knows of it.
    EXPECT_EQ(image, rwsHistTake(list, 0, &kind));
    EXPECT_EQ(0, kind);
    EXPECT_EQ(nullptr, rwsHistTake(list, 0, &kind));
    gmFree(image);
    GmHandle joined = rwsHistJoinTargets(list);
    {
        // The inner block ends the lock before the joined text is freed.
        GmLock<char> t(joined);
        ASSERT_TRUE(t);
        EXPECT_STREQ("a,1\na,2", t.get());
    }
    gmFree(joined);
    EXPECT_EQ(nullptr, rwsHistJoinTargets(nullptr));
    rwsHistFree(list);
}

TEST(RwsHistList, DamagedHeadsAndEntriesTable)
{
    // Each row breaks one field of a sound block. The expected count is the number of entries that
    // can still be walked from the front, and the expected current is -1 when the stored index
    // does not fall on one of them.
    struct Case {
        const char* what;
        Bytes bytes;
        int16_t count;
        int16_t current;
    } cases[] = {
        {"short block", Bytes(6, 0), 0, -1},
        {"total past the block", [] { Bytes b = listBytes({"a,1"}, 0); put32(b, 0, 400); return b; }(), 0, -1},
        {"total below the head", [] { Bytes b = listBytes({"a,1"}, 0); put32(b, 0, 4); return b; }(), 0, -1},
        {"count above the entries", listBytes({"a,1", "a,2"}, 1, 9), 2, 1},
        {"negative count", listBytes({"a,1"}, 0, -3), 0, -1},
        {"entry of 3 bytes", [] { Bytes b = listBytes({"a,1", "a,2"}, 0); put32(b, 10, 3); return b; }(), 0, -1},
        {"second entry past the end",
         [] { Bytes b = listBytes({"a,1", "a,2"}, 1); put32(b, 28, 200); return b; }(), 1, -1},
        {"target without its NUL",
         [] { Bytes b = listBytes({"a,1"}, 0); b[10 + 14 + 3] = 'x'; return b; }(), 0, -1},
    };
    for (const Case& c : cases) {
        GmHandle list = listOf(c.bytes);
        // The head's count is only an upper bound. A count of 9 over two sound entries gives 2. A
        // second entry at 28 claiming 200 bytes runs past the total of 46, so the count is 1 and
        // the stored current index 1 no longer fits.
        EXPECT_EQ(c.count, rwsHistCount(list)) << c.what;
        EXPECT_EQ(c.current, rwsHistCurrent(list)) << c.what;
        // Adding to a damaged list keeps its sound entries and the new one.
        list = rwsHistAdd(list, "n,1", kRwsHistPage);
        EXPECT_EQ(c.count + 1, rwsHistCount(list)) << c.what;
        // The new entry follows the sound ones, so its index equals the old count. A current of -1
        // is treated like one out of range, as the last entry, and therefore nothing sound is
        // dropped.
        EXPECT_EQ(c.count, rwsHistCurrent(list)) << c.what;
        rwsHistFree(list);
    }
}

TEST(RwsHistList, SeededDamageNeverReadsPastTheBlock)
{
    const Bytes sound = listBytes({"C:\\forms\\a.qz,1", "C:\\forms\\a.qz,2", "C:\\b.qz,12"}, 1);
    // The fixed seed gives the same damage on each run, and the failing block is printed in hex,
    // so a failure can be repeated.
    Rng rng(0x4857);
    for (int round = 0; round < 400; ++round) {
        Bytes b = sound;
        const int hits = 1 + static_cast<int>(rng.below(4));
        for (int h = 0; h < hits; ++h) {
            const size_t at = rng.below(static_cast<uint32_t>(b.size()));
            // The values sit at the edges of the length checks: 14 is an entry head without text,
            // 15 the shortest entry, with just a NUL, then the largest 32-bit number, which
            // overflows when added to an offset, and the block's own size.
            const int32_t values[] = {0, -1, 3, 14, 15, 0x7FFFFFFF, static_cast<int32_t>(b.size())};
            damagePlain(b, at, values[rng.below(7)], rng.below(4), rng);
        }
        // Records of damaged entries are not trusted to be blocks: none.
        for (size_t off = 10; off + 14 <= b.size();) {
            const int32_t n = get32(b, off);
            put32(b, off + 10, 0);
            // A length under 15 ends the walk, as no entry can follow it. Without this stop a
            // length of 0 would loop for ever and -1 would step backward.
            if (n < 15) break;
            off += static_cast<size_t>(n);
        }
        GmHandle list = listOf(b);
        const int16_t n = rwsHistCount(list);
        EXPECT_GE(n, 0);
        // The sound block has three entries, and damage to the count or the lengths must not make
        // the list report more.
        EXPECT_LE(n, 3) << hexOf(b);
        for (int16_t i = 0; i < n; ++i) {
            char t[64];
            // An entry that is counted must also be readable: the count and the target lookup have
            // to apply the same checks.
            EXPECT_TRUE(rwsHistTarget(list, i, t, sizeof t)) << hexOf(b);
        }
        list = rwsHistAdd(list, "z,1", kRwsHistPage);
        EXPECT_GE(rwsHistCount(list), 1) << hexOf(b);
        rwsHistFree(list);
    }
}

// ---- a page window's history ----
namespace {
std::string histTempDir()
{
    char dir[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    return dir;
}

// Stands in for the record store behind the page window. It hands out one fixed record, counts the
// loads and can be told to have no record. The two settings are statics shared by the tests, so
// SetUp resets them.
struct StoreLog {
    static int& loads()
    {
        static int n = 0;
        return n;
    }
    static bool& noImage()
    {
        static bool no = false;
        return no;
    }
    static GmHandle make(HWND)
    {
        if (noImage()) return nullptr;
        // One page record holding the short 7.
        Bytes b(22, 0);
        // Three nested pieces, each starting with its 32-bit length and a 16-bit number. They
        // begin at 0, 6 and 12, and each runs to the end of the block: 6 + 16 = 22 and 12 + 10 =
        // 22.
        put32(b, 0, 22);
        put16(b, 4, 310);
        put32(b, 6, 16);
        put16(b, 10, 301);
        put32(b, 12, 10);
        put16(b, 16, 91);
        put16(b, 18, 7);
        return gmFromBytes(b.data(), static_cast<int32_t>(b.size()));
    }
    static int store(HWND, const char*, const char*, GmHandle) { return 1; }
    static int askName(HWND, const char*, char*) { return 0; }
    // "Jones" is the one name that finds a record. Any other gives null, which the import test
    // uses for a record that does not exist.
    static GmHandle read(HWND p, const char*, const char* name) { return strcmp(name, "Jones") == 0 ? make(p) : nullptr; }
    static int pick(HWND, const char*, char*) { return 0; }
    static int neighbor(HWND, const char*, const char*, int, char*) { return 0; }
    static int load(HWND, GmHandle image)
    {
        // Counts the call before looking at the image, so a load with a null image would show up
        // in the tests as well.
        ++loads();
        return image ? 1 : 0;
    }
    static int select(HWND, const char*, GmHandle*, char*, bool*) { return 0; }
    static int del(HWND, const char*, const char*) { return 0; }
    static int drop(HWND, const char*, POINT, const char*) { return kRcdNoRecords; }
};
// The functions are matched to the members of RcdStore by position, so the order here has to
// follow that struct.
const RcdStore kStore = {StoreLog::make, StoreLog::store,    StoreLog::askName, StoreLog::read, StoreLog::pick,
                         StoreLog::neighbor, StoreLog::load, StoreLog::select,  StoreLog::del,  StoreLog::drop};

struct RtHistory : testing::Test {
    HWND host = nullptr;
    HWND client = nullptr;
    std::string path;
    void SetUp() override
    {
        appSetRuntime(1);
        envLoadSetup(nullptr);
        envSetFlags(0);
        ensureRtClasses();
        rulRegisterClasses(GetModuleHandleA(nullptr));
        rcdSetStore(&kStore);
        StoreLog::loads() = 0;
        StoreLog::noImage() = false;
        host = newHost();
        ASSERT_NE(host, nullptr);
        CLIENTCREATESTRUCT ccs = {nullptr, 0x7F00};
        client = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 620, 440,
                                 host, nullptr, GetModuleHandleA(nullptr), &ccs);
        ASSERT_NE(client, nullptr);
        // Each test works on its own copy of the sample form, named after the test, so what one
        // leaves behind cannot disturb another.
        const std::string own = std::string("rwshist_") + testing::UnitTest::GetInstance()->current_test_info()->name();
        path = histTempDir() + own + ".qz";
        CopyFileA(rtSamplePath().c_str(), path.c_str(), FALSE);
        // CopyFileA carries the attributes over. A read-only sample would give a copy that
        // TearDown could not delete.
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    void TearDown() override
    {
        rcdSetStore(nullptr);
        // A failed assertion in SetUp may leave no host, hence the check. Destroying the host also
        // destroys the MDI client and the pages in it, and that comes before their file is
        // deleted.
        if (IsWindow(host)) DestroyWindow(host);
        DeleteFileA(path.c_str());
        // Deletes the file of the same base name with the extension "xlg": the path is cut just
        // after its last dot, and the new extension is put there.
        DeleteFileA((path.substr(0, path.rfind('.') + 1) + "xlg").c_str());
        appSetRuntime(0);
    }
    HWND openPage()
    {
        HWND doc = rwsOpenNew(host, path.c_str(), 0, true);
        pump();
        return doc ? docGetView(doc) : nullptr;
    }
    // Targets number the pages from 1, while rwsTurnPageTo and wsGetCurPageIndex count from 0.
    // Turning to index 2 therefore adds target(3).
    std::string target(int page) const { return path + "," + std::to_string(page); }
    std::vector<std::string> targets(HWND page) const { return targetsOf(fisGetHistory(page)); }
};
}  // namespace

TEST_F(RtHistory, BackAndForwardWalkTheTurnedPages)
{
    MsgRecorder rec;
    HWND page = openPage();
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(std::vector<std::string>{target(1)}, targets(page));
    EXPECT_FALSE(rwsHistCanBack(page));
    ASSERT_EQ(1, rwsTurnPageTo(page, 2, true, false));
    pump();
    EXPECT_EQ((std::vector<std::string>{target(1), target(3)}), targets(page));
    EXPECT_TRUE(rwsHistCanBack(page));
    EXPECT_FALSE(rwsHistCanForward(page));
    // The command language asks the same.
    EXPECT_TRUE(rcmdHost().canStepHistory(page, -1));
    EXPECT_FALSE(rcmdHost().canStepHistory(page, 1));

    // Command 9191 is Back. It only moves the current index to 0. The list keeps both entries,
    // which is what makes Forward possible.
    SendMessageA(page, WM_COMMAND, 9191, 0);
    pump();
    EXPECT_EQ(0, wsGetCurPageIndex(page));
    EXPECT_EQ(0, rwsHistCurrent(fisGetHistory(page)));
    EXPECT_EQ(2, rwsHistCount(fisGetHistory(page)));
    EXPECT_TRUE(rwsHistCanForward(page));

    // Command 9192 is Forward. Going to an entry already in the list must not add one, so the
    // targets stay the same and only the current index changes.
    SendMessageA(page, WM_COMMAND, 9192, 0);
    pump();
    EXPECT_EQ(2, wsGetCurPageIndex(page));
    EXPECT_EQ((std::vector<std::string>{target(1), target(3)}), targets(page));
    EXPECT_EQ(1, rwsHistCurrent(fisGetHistory(page)));

    // Back, then another page: the Forward entry is gone.
    SendMessageA(page, WM_COMMAND, 9191, 0);
    pump();
    // Command 618 goes to the next page, from index 0 to 1. This counts as a new page, so
    // target(3) after the current entry is dropped and target(2) takes its place.
    SendMessageA(page, WM_COMMAND, 618, 0);
    pump();
    EXPECT_EQ(1, wsGetCurPageIndex(page));
    EXPECT_EQ((std::vector<std::string>{target(1), target(2)}), targets(page));
    EXPECT_EQ(0u, rec.count());
}

TEST_F(RtHistory, ANewPageAfterBackDropsTheForwardFiles)
{
    MsgRecorder rec;
    HWND page = openPage();
    ASSERT_NE(nullptr, page);
    ASSERT_EQ(1, rwsTurnPageTo(page, 2, true, false));
    // Saves the record with the current entry, which is entry 1 after the turn. That entry becomes
    // the Forward entry once Back is used.
    ASSERT_EQ(1, rwsHistSaveRecord(page));
    PageHistoryEntry e;
    ASSERT_TRUE(rwsHistEntry(fisGetHistory(page), 1, &e));
    ASSERT_EQ(kRwsHistRecordFile, e.recordKind);
    std::string file;
    {
        GmLock<char> t(e.record);
        ASSERT_TRUE(t);
        // The path is copied because e.record still belongs to the list and is gone once the entry
        // is dropped.
        file = t.get();
    }
    SendMessageA(page, WM_COMMAND, 9191, 0);
    pump();
    EXPECT_TRUE(pathExists(file));   // kept with the Forward entry
    SendMessageA(page, WM_COMMAND, 618, 0);
    pump();
    EXPECT_FALSE(pathExists(file));
    EXPECT_EQ((std::vector<std::string>{target(1), target(2)}), targets(page));
    EXPECT_EQ(0u, rec.count());
}

TEST_F(RtHistory, ClosingTheFormDeletesTheKeptFiles)
{
    MsgRecorder rec;
    HWND page = openPage();
    ASSERT_NE(nullptr, page);
    ASSERT_EQ(1, rwsHistSaveRecord(page));
    PageHistoryEntry e;
    ASSERT_TRUE(rwsHistEntry(fisGetHistory(page), 0, &e));
    std::string file;
    {
        GmLock<char> t(e.record);
        ASSERT_TRUE(t);
        file = t.get();
    }
    EXPECT_TRUE(pathExists(file));
    // Closing the form frees the whole history, which deletes the files of its entries. The page
    // must not hold the old handle afterwards, so fisGetHistory gives null.
    rwsCloseForm(page);
    EXPECT_EQ(nullptr, fisGetHistory(page));
    EXPECT_FALSE(pathExists(file));
}

TEST_F(RtHistory, NothingBeforeOrAfterSaysSo)
{
    MsgRecorder rec;
    HWND page = openPage();
    ASSERT_NE(nullptr, page);
    // With a single entry there is nothing on either side. Both calls return 0 and show an
    // information box, and neither changes the page or the list.
    EXPECT_EQ(0, rwsHistBack(page));
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ("No page to go backward.", rec.last().text);
    EXPECT_EQ(static_cast<unsigned>(MB_OK | MB_ICONINFORMATION), rec.last().type);
    EXPECT_EQ(0, rwsHistForward(page));
    EXPECT_EQ("No page to go forward.", rec.last().text);
    pump();
    EXPECT_EQ(0, wsGetCurPageIndex(page));
    EXPECT_EQ(1, rwsHistCount(fisGetHistory(page)));
}

TEST_F(RtHistory, AFormWithoutAFileNameAddsNothing)
{
    HWND view = newRtView(host, formWith(3));
    ASSERT_NE(nullptr, view);
    fisCreate(view);
    // A target is made of the file's path and the page number. Without a file name there is
    // nothing to come back to, so no list is even created.
    rwsHistPush(view);
    EXPECT_EQ(nullptr, fisGetHistory(view));
    DestroyWindow(view);
}

TEST_F(RtHistory, AKeptRecordComesBackAndItsFileGoes)
{
    MsgRecorder rec;
    HWND page = openPage();
    ASSERT_NE(nullptr, page);
    ASSERT_EQ(1, rwsHistSaveRecord(page));
    PageHistoryEntry e;
    ASSERT_TRUE(rwsHistEntry(fisGetHistory(page), 0, &e));
    ASSERT_EQ(kRwsHistRecordFile, e.recordKind);
    std::string file;
    {
        GmLock<char> t(e.record);
        ASSERT_TRUE(t);
        file = t.get();
    }
    EXPECT_TRUE(pathExists(file));
    // The record file reads back raw with the form's FormID.
    ASSERT_EQ(1, rwsTurnPageTo(page, 1, true, false));
    GmHandle formId = nullptr;
    // Reads the record of the entry before the current one, which is why the page was turned
    // first. The caller frees both handles, and the entry keeps its file, so the record can be
    // read again and still be restored by Back.
    GmHandle raw = rwsHistPrevRecord(page, &formId);
    EXPECT_NE(nullptr, raw);
    EXPECT_NE(nullptr, formId);
    gmFree(raw);
    gmFree(formId);
    raw = rwsHistRecordOf(page, target(1).c_str(), &formId);
    EXPECT_NE(nullptr, raw);
    gmFree(raw);
    gmFree(formId);
    // target(2) is in the list as the current entry, but no record was saved with it, so the
    // lookup gives null.
    EXPECT_EQ(nullptr, rwsHistRecordOf(page, target(2).c_str(), &formId));
    EXPECT_TRUE(pathExists(file));

    // Gives the page a record name and a modified mark, so that the checks after Back can show
    // that both are cleared when the kept record comes back.
    rcdSetRecordName(page, "Smith");
    wsSetModified(page);
    SendMessageA(page, WM_COMMAND, 9191, 0);
    pump();
    EXPECT_EQ(0, wsGetCurPageIndex(page));
    EXPECT_EQ(1, StoreLog::loads());
    EXPECT_FALSE(pathExists(file));
    char name[32];
    EXPECT_FALSE(fisGetRecordName(page, name));
    EXPECT_FALSE(wsIsModified(page));
    // Restoring takes the record out of the entry and deletes its file, so a record is put back
    // once at most and the entry stays in the list without one.
    ASSERT_TRUE(rwsHistEntry(fisGetHistory(page), 0, &e));
    EXPECT_EQ(0, e.recordKind);
    EXPECT_EQ(nullptr, e.record);
    EXPECT_EQ(0u, rec.count());
}

TEST_F(RtHistory, ARecordNotWrittenLeavesTheEntryWithoutOne)
{
    MsgRecorder rec;
    HWND page = openPage();
    ASSERT_NE(nullptr, page);
    // The entry already holds an older record file. It must not survive a failed save, or Back
    // would later bring back outdated values.
    const std::string before = tempFile("rwshist_before.tmp", "kept before");
    ASSERT_TRUE(rwsHistKeep(fisGetHistory(page), 0, kRwsHistRecordFile, gmFromStr(before.c_str())));
    StoreLog::noImage() = true;
    // The store has no image to give, yet the call returns 1 and shows no message. The entry is
    // simply left without a record.
    EXPECT_EQ(1, rwsHistSaveRecord(page));
    PageHistoryEntry e;
    ASSERT_TRUE(rwsHistEntry(fisGetHistory(page), 0, &e));
    EXPECT_EQ(0, e.recordKind);
    EXPECT_EQ(nullptr, e.record);
    EXPECT_FALSE(pathExists(before));
    EXPECT_EQ(0u, rec.count());
}

TEST_F(RtHistory, AnUnreadableRecordFileLeavesThePageAsOpened)
{
    MsgRecorder rec;
    HWND page = openPage();
    ASSERT_NE(nullptr, page);
    const std::string bad = tempFile("rwshist_unreadable.tmp", "not a record file");
    ASSERT_TRUE(rwsHistKeep(fisGetHistory(page), 0, kRwsHistRecordFile, gmFromStr(bad.c_str())));
    ASSERT_EQ(1, rwsTurnPageTo(page, 1, true, false));
    // Back still reaches the page when the kept file cannot be read. Nothing is loaded, and the
    // file and the entry's record go all the same, so the bad file is not tried again.
    SendMessageA(page, WM_COMMAND, 9191, 0);
    pump();
    EXPECT_EQ(0, wsGetCurPageIndex(page));
    EXPECT_EQ(0, StoreLog::loads());
    EXPECT_FALSE(pathExists(bad));
    PageHistoryEntry e;
    ASSERT_TRUE(rwsHistEntry(fisGetHistory(page), 0, &e));
    EXPECT_EQ(nullptr, e.record);
}

TEST_F(RtHistory, ATargetThatCannotOpenLeavesNoMarkBehind)
{
    MsgRecorder rec;
    HWND page = openPage();
    ASSERT_NE(nullptr, page);
    ASSERT_EQ(1, rwsTurnPageTo(page, 1, true, false));
    // The form file is gone: Back's target cannot be opened.
    GmHandle list = fisGetHistory(page);
    GmHandle other = rwsHistAdd(nullptr, (path + ".gone.qz,1").c_str(), kRwsHistPage);
    other = rwsHistAdd(other, target(2).c_str(), kRwsHistPage);
    // The new list is set before the old one is freed, so the page does not hold a freed handle in
    // between. The setter leaves the old list to the caller.
    fisSetHistory(page, other);
    rwsHistFree(list);
    SendMessageA(page, WM_COMMAND, 9191, 0);
    pump();
    // The position noted for a step through the history has to be cleared when the target fails to
    // open. Otherwise the next page turned to would be taken for that step and not be added.
    EXPECT_EQ(0, fisGetHistoryPos(page));
    // The next page counts again.
    SendMessageA(page, WM_COMMAND, 618, 0);
    pump();
    // Two entries and not three: Back had already made entry 0 the current one, so adding
    // target(3) drops target(2) first.
    EXPECT_EQ(2, rwsHistCount(fisGetHistory(page)));
    EXPECT_EQ(target(3), targets(page).back());
}

TEST_F(RtHistory, GoMenuFollowsTheHistoryAndThePages)
{
    HWND page = openPage();
    ASSERT_NE(nullptr, page);
    HMENU go = CreatePopupMenu();
    HMENU pages = CreatePopupMenu();
    AppendMenuA(pages, MF_STRING, 617, "&Previous Page");
    AppendMenuA(go, MF_STRING, 9191, "&Back");
    AppendMenuA(go, MF_STRING, 9192, "&Forward");
    AppendMenuA(go, MF_STRING, 9194, "Navigation &History...");
    AppendMenuA(go, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(go, MF_STRING, 9195, "&Start (Home) Page");
    AppendMenuA(go, MF_POPUP, reinterpret_cast<UINT_PTR>(pages), "&Page");
    AppendMenuA(go, MF_STRING, 626, "Select Page");
    envSetStartFile("");
    // Asks by position, because the separator and the submenu have no command number of their own
    // to ask by.
    auto grey = [&](int pos) { return (GetMenuState(go, static_cast<UINT>(pos), MF_BYPOSITION) & MF_GRAYED) != 0; };
    struct Row {
        const char* what;
        bool turn;
        bool start;
        // One flag per menu position, true for grey: Back, Forward, the history list, the
        // separator, the start page, the page submenu and Select Page. The separator is grey in
        // both rows, as Windows disables separators itself.
        bool want[7];
    } rows[] = {
        {"opened", false, false, {true, true, false, true, true, false, false}},
        {"turned, with a start file", true, true, {false, true, false, true, false, false, false}},
    };
    for (const Row& r : rows) {
        if (r.turn) {
            // The second row builds on the first with the same page: after the turn there is an
            // entry to go back to, but still none to go forward to.
            ASSERT_EQ(1, rwsTurnPageTo(page, 1, true, false));
        }
        envSetStartFile(r.start ? "welcome.qz" : "");
        rwsInitGoMenu(page, go);
        for (int i = 0; i < 7; ++i) EXPECT_EQ(r.want[i], grey(i)) << r.what << " " << i;
    }
    envSetStartFile("");
    // Without a page nothing can be chosen, so each position is grey.
    rwsInitGoMenu(nullptr, go);
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(grey(i)) << i;
    // Destroying a menu also destroys its submenus, so the page submenu needs no call of its own.
    DestroyMenu(go);
}

TEST_F(RtHistory, HistoryListOpensTheChosenPage)
{
    MsgRecorder rec;
    HWND page = openPage();
    ASSERT_NE(nullptr, page);
    ASSERT_EQ(1, rwsTurnPageTo(page, 2, true, false));
    pump();
    // The list shows the targets in order; the first chosen opens page 1
    // as a new page of the history.
    DialogDriver d({DlgStep().select(1000, 0).press(IDOK)});
    EXPECT_EQ(1, rwsHistShow(page));
    ASSERT_GE(d.seen().size(), 1u);
    EXPECT_EQ("History", d.seen(0).before.caption);
    // These are the items as they were before the driver chose one.
    EXPECT_EQ((std::vector<std::string>{target(1), target(3)}), d.seen(0).before.items(1000));
    pump();
    EXPECT_EQ(0, wsGetCurPageIndex(page));
    // Choosing from the list adds an entry, unlike Back and Forward. The last entry was current,
    // so nothing is dropped, and the same target may stand in the list twice.
    EXPECT_EQ((std::vector<std::string>{target(1), target(3), target(1)}), targets(page));
    // Cancel opens nothing.
    DialogDriver cancel({DlgStep().press(IDCANCEL)});
    EXPECT_EQ(0, rwsHistShow(page));
    pump();
    EXPECT_EQ(3, rwsHistCount(fisGetHistory(page)));
    EXPECT_EQ(0u, rec.count());
}

namespace {
// Makes a text value: the 32-bit length, the number 300 at 4, then the text from 6 with its NUL,
// already there from the zero fill. "a" gives 8 bytes. An empty text still gives a block of 7
// bytes, which differs from having no value at all.
GmHandle histTextValue(const std::string& text)
{
    Bytes b(6 + text.size() + 1, 0);
    put32(b, 0, static_cast<int32_t>(b.size()));
    put16(b, 4, 300);
    memcpy(&b[6], text.c_str(), text.size());
    return gmFromBytes(b.data(), static_cast<int32_t>(b.size()));
}
}  // namespace

// Returns a copy of the page text, or an empty string when there is none. The lock ends before the
// handle is freed.
std::string dataText(HWND page)
{
    GmHandle text = rwsPageDataText(page);
    std::string all;
    {
        GmLock<char> t(text);
        if (t) all = t.get();
    }
    gmFree(text);
    return all;
}

TEST_F(RtHistory, PageTextOfTheSampleForm)
{
    HWND page = openPage();
    ASSERT_NE(nullptr, page);
    const std::string all = dataText(page);
    // Every box a line, in page and box order; the sample's one table has
    // no filled row, its report table no rows.
    EXPECT_EQ(0u, all.find("Kind0=\r\nKind1=\r\n")) << all;
    EXPECT_NE(std::string::npos, all.find("Check1=1\r\nCheck2=1\r\n")) << all;
    EXPECT_NE(std::string::npos, all.find("\r\nTable=\r\nReport=\r\n")) << all;
}

TEST_F(RtHistory, PageTextGivesALinePerFilledTableRow)
{
    HWND page = openPage();
    ASSERT_NE(nullptr, page);
    // Boxes 0 to 6 of a page made into a table "Tbl" of two columns
    // and three rows: its head, then the cells row by row; rows 1 and 2
    // filled, row 3 empty.
    struct Cell {
        // A null value means that the cell has none, while "" is a value with empty text. The
        // expected lines depend on this difference.
        int16_t column, row;
        const char* value;
    } cells[] = {{0, 0, "a"}, {1, 0, "b"}, {0, 1, "c"}, {1, 1, ""}, {0, 2, nullptr}, {1, 2, nullptr}};
    // The first page with eight boxes or more.
    int16_t p = 0, count = 0;
    while (p < wsGetPageCount(page) && (fisGetPageBoxes(page, p, &count), count < 8)) ++p;
    // The loop stops at the page count when no page has enough boxes, and the index would then be
    // out of range.
    ASSERT_LT(p, wsGetPageCount(page));
    {
        // The boxes are changed in place under the lock. The inner block releases it before the
        // values are set.
        GmHandle list = fisGetPageBoxes(page, p, &count);
        GmLock<InputBoxRec> b(list);
        ASSERT_TRUE(b);
        strcpy(b.get()[0].name, "Tbl");
        b.get()[0].kind = kObtTable;
        // The head marker in both column and row makes box 0 the table itself. The cells are the
        // boxes right after it, and box i + 1 takes cell i.
        b.get()[0].column = b.get()[0].row = kIbTableHead;
        for (int i = 0; i < 6; ++i) {
            b.get()[i + 1].kind = kObtTable;
            b.get()[i + 1].column = cells[i].column;
            b.get()[i + 1].row = cells[i].row;
        }
        // Names the first box after the table, so the test can see that the text goes straight on
        // from the last filled row.
        strcpy(b.get()[7].name, "After");
    }
    for (int i = 0; i < 6; ++i)
        ibSetPageValue(page, p, static_cast<int16_t>(i + 1), cells[i].value ? histTextValue(cells[i].value) : nullptr);
    const std::string all = dataText(page);
    // Rows are numbered from 1, and each cell is put in quotes with a tab after it. Row 2 has a
    // line with "" for its second cell, while row 3 has no values and so gets no line.
    EXPECT_EQ(0u, all.find("Tbl(1)=\"a\"\t\"b\"\t\r\nTbl(2)=\"c\"\t\"\"\t\r\nAfter=")) << all;
}

TEST_F(RtHistory, ImportingARecordOfAnotherDatabase)
{
    MsgRecorder rec;
    HWND page = openPage();
    ASSERT_NE(nullptr, page);
    // A database of the same form: its FormID fits, so the record loads as
    // it is.
    const std::string db = path + ".other.xdb";
    ASSERT_EQ(1, rcdCreateFormDb(page, db.c_str()));
    EXPECT_EQ(1, rcdImportFromDb(page, db.c_str(), "Jones"));
    EXPECT_EQ(1, StoreLog::loads());
    // From here on each import has to fail: an unknown name, a database file that does not exist,
    // an empty name, and by field a missing file and a null value.
    EXPECT_EQ(0, rcdImportFromDb(page, db.c_str(), "Nobody"));
    EXPECT_EQ(0, rcdImportFromDb(page, (path + ".none.xdb").c_str(), "Jones"));
    EXPECT_EQ(0, rcdImportFromDb(page, db.c_str(), ""));
    GmHandle value = gmFromStr("x");
    EXPECT_EQ(0, rcdImportByField(page, (path + ".none.xdb").c_str(), "Name", value));
    EXPECT_EQ(0, rcdImportByField(page, db.c_str(), "Name", nullptr));
    gmFree(value);
    // Still the one load from "Jones", so none of the failed imports touched the page's values.
    EXPECT_EQ(1, StoreLog::loads());
    // TearDown does not know of this file, so the test removes it itself.
    DeleteFileA(db.c_str());
}
