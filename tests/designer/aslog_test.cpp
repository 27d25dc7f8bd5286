// The backup log of auto save: its bytes at their offsets, entries added
// once per backup name and removed with their files, the reader that takes
// a log only when its length agrees with its count, the writer that renames
// a complete file in and reports a failure once, and damaged logs.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>
#include "designer/aslog.h"
#include "foundation/flfile.h"
#include "model/pgs.h"
#include "model/pgstmp.h"
#include "tests/designer/ashome.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

namespace {
// Each test gets an empty home folder and no log in memory, then installs a log with asSetLog or
// lays a file down for asReadLog. logBytes copies the block in memory, which the helpers below
// pick apart by offset; the same image is compared with the file after asWriteLog. Changes made
// through the entry functions are thus checked on the raw bytes as well as through the getters.
struct AsLog : testing::Test {
    AsHome home;
    void SetUp() override { home.enter("aslog"); }
    void TearDown() override { home.leave(); }
    std::vector<uint8_t> logBytes()
    {
        // The lock is held only while the bytes are copied out, so a test can change or free the
        // log while it keeps the copy. With nothing to lock the result is empty.
        GmLock<uint8_t> p(asGetLog());
        return p ? std::vector<uint8_t>(p.get(), p.get() + gmSize(asGetLog())) : std::vector<uint8_t>();
    }
};

// Reading past the end gives 0 instead of a fault. As 0 can also be an expected value, tests
// assert the size of the block first.
int32_t at32(const std::vector<uint8_t>& b, size_t at)
{
    int32_t v = 0;
    if (at + 4 <= b.size()) memcpy(&v, &b[at], 4);
    return v;
}
int16_t at16(const std::vector<uint8_t>& b, size_t at)
{
    int16_t v = 0;
    if (at + 2 <= b.size()) memcpy(&v, &b[at], 2);
    return v;
}
std::string textAt(const std::vector<uint8_t>& b, size_t at, size_t n)
{
    // A field without a terminator comes back with all its n characters, so a missing zero shows
    // up in the comparison.
    return at + n <= b.size() ? std::string(reinterpret_cast<const char*>(&b[at]), strnlen(reinterpret_cast<const char*>(&b[at]), n))
                              : "(out of range)";
}

FlOsHooks g_real;
// Stands in for WriteFile in the hook table and fails like it: FALSE, with no bytes reported as
// written.
BOOL WINAPI failingWrite(HANDLE, LPCVOID, DWORD, LPDWORD done, LPOVERLAPPED)
{
    if (done) *done = 0;
    return FALSE;
}
}  // namespace

TEST_F(AsLog, ANewLogIsItsEightByteHead)
{
    asSetLog(asNewLog(20));
    // Little-endian: the length 8 in four bytes, the interval 20 in two, the count 0 in two.
    EXPECT_EQ(logBytes(), (std::vector<uint8_t>{8, 0, 0, 0, 20, 0, 0, 0}));
    EXPECT_EQ(asGetInterval(), 20);
    EXPECT_EQ(asEntryCount(), 0);
}

TEST_F(AsLog, EntriesSitAtTheirOffsetsAndABackupNameIsListedOnce)
{
    asSetLog(asNewLog(20));
    asAddEntry(nullptr, 3, "C:\\forms\\a.qz", "C:\\temp\\~qz1.tmp");
    asAddEntry(nullptr, 0, "C:\\forms\\b.qz", "C:\\temp\\~qz2.tmp");
    asAddEntry(nullptr, 5, "C:\\forms\\c.qz", "c:\\TEMP\\~QZ1.TMP");   // the same backup
    std::vector<uint8_t> b = logBytes();
    ASSERT_EQ(b.size(), 8u + 2 * 532);
    EXPECT_EQ(at32(b, 0), 1072);
    EXPECT_EQ(at16(b, 4), 20);
    EXPECT_EQ(at16(b, 6), 2);
    // Page 3 and a.qz stay, not 5 and c.qz: adding a backup name again, whatever its case, leaves
    // the first entry as it was.
    EXPECT_EQ(at16(b, 8), 3);
    EXPECT_EQ(textAt(b, 10, 261), "C:\\temp\\~qz1.tmp");
    EXPECT_EQ(textAt(b, 8 + 263, 269), "C:\\forms\\a.qz");
    // The second entry starts at 8 + 532 = 540, with its name fields 2 and 263 bytes further on.
    EXPECT_EQ(at16(b, 540), 0);
    EXPECT_EQ(textAt(b, 542, 261), "C:\\temp\\~qz2.tmp");
    EXPECT_EQ(textAt(b, 540 + 263, 269), "C:\\forms\\b.qz");
    EXPECT_TRUE(asHasEntry("C:\\TEMP\\~qz2.TMP"));
    EXPECT_TRUE(asHasEntry(nullptr, "c:\\temp\\~qz1.tmp"));
    EXPECT_FALSE(asHasEntry("C:\\temp\\~qz3.tmp"));
    EXPECT_FALSE(asHasEntry(""));
}

TEST_F(AsLog, RemovingMovesLaterEntriesUpAndDeletesTheFile)
{
    std::string names[3];
    asSetLog(asNewLog(25));
    for (int i = 0; i < 3; ++i) {
        char name[kFlPathMax];
        // Real temporary names are needed here, because removing an entry deletes the file only
        // when its name passes for a backup.
        ASSERT_TRUE(pgNewTempName(name));
        names[i] = name;
        asPutFile(names[i], {1, 2, 3});
        asAddEntry(nullptr, static_cast<int16_t>(i), "doc", names[i].c_str());
    }
    asRemoveEntry(nullptr, names[1].c_str());
    std::vector<uint8_t> b = logBytes();
    ASSERT_EQ(b.size(), 8u + 2 * 532);
    EXPECT_EQ(at32(b, 0), 1072);
    EXPECT_EQ(at16(b, 4), 25);
    EXPECT_EQ(at16(b, 6), 2);
    EXPECT_EQ(textAt(b, 10, 261), names[0]);
    // The page numbers 0, 1, 2 mark the entries: page 2 at offset 540 shows that the third entry
    // moved into the place of the second.
    EXPECT_EQ(at16(b, 540), 2);
    EXPECT_EQ(textAt(b, 542, 261), names[2]);
    EXPECT_TRUE(flExists(names[0].c_str()));
    EXPECT_FALSE(flExists(names[1].c_str()));
    // Unlisted and empty names: nothing.
    asRemoveEntry(nullptr, names[1].c_str());
    asRemoveEntry(nullptr, "");
    asRemoveEntry(nullptr, nullptr);
    EXPECT_EQ(asEntryCount(), 2);
    // Clearing differs from removing: the entries go and the interval 25 stays, but no backup file
    // is deleted.
    asClearLog();
    EXPECT_EQ(logBytes(), (std::vector<uint8_t>{8, 0, 0, 0, 25, 0, 0, 0}));
    EXPECT_TRUE(flExists(names[2].c_str()));
    // Without a log nothing is listed and nothing removed.
    asFreeLog();
    asRemoveEntry(nullptr, names[2].c_str());
    EXPECT_TRUE(flExists(names[2].c_str()));
    EXPECT_FALSE(asHasEntry(names[2].c_str()));
    // The 25 went with the freed log; without one the interval reads as the default 20.
    EXPECT_EQ(asGetInterval(), 20);
    DeleteFileA(names[0].c_str());
    DeleteFileA(names[2].c_str());
}

TEST_F(AsLog, RemovingAListedNameThatIsNoBackupKeepsItsFile)
{
    // Names a damaged log might list: the entry goes, the file stays.
    char temp[kFlPathMax];
    ASSERT_TRUE(pgNewTempName(temp));
    // The name was wanted only for its folder, so the file made with it goes at once.
    DeleteFileA(temp);
    std::string tempDir(temp);
    tempDir.erase(tempDir.find_last_of('\\') + 1);
    // Each name misses the backup pattern in its own way: wrong folder and wrong form, right form
    // in the home folder, no "~qz" in front, and the wrong extension.
    const std::string names[] = {home.file("mine.qz"), home.file("~qzmine.tmp"), tempDir + "mine.tmp",
                                 tempDir + "~qzmine.qz"};
    asSetLog(asNewLog(20));
    for (const std::string& n : names) {
        asPutFile(n, {1, 2, 3});
        asAddEntry(nullptr, 0, "doc", n.c_str());
    }
    ASSERT_EQ(asEntryCount(), 4);
    for (const std::string& n : names) {
        asRemoveEntry(nullptr, n.c_str());
        EXPECT_FALSE(asHasEntry(n.c_str())) << n;
        EXPECT_TRUE(flExists(n.c_str())) << n;
        DeleteFileA(n.c_str());
    }
    EXPECT_EQ(asEntryCount(), 0);
}

TEST_F(AsLog, TheIntervalIsKeptInTheLogAndClampedToADay)
{
    asSetLog(asNewLog(20));
    // The upper bound is 24 * 60 = 1440 minutes and the lower bound 1, so 1441 becomes 1440, and 0
    // and -3 become 1.
    const struct { int16_t set, got; } cases[] = {{5, 5}, {90, 90}, {1440, 1440}, {1441, 1440}, {32767, 1440}, {0, 1}, {-3, 1}};
    for (const auto& c : cases) {
        asSetInterval(c.set);
        EXPECT_EQ(asGetInterval(), c.got) << c.set;
        // The clamped value must be in the block itself, since that is what gets written to the
        // file.
        EXPECT_EQ(at16(logBytes(), 4), c.got) << c.set;
    }
}

TEST_F(AsLog, TheParserTakesOnlyALengthThatAgreesWithTheCount)
{
    std::vector<uint8_t> good = asLogBytes(20, {{1, "C:\\t\\~qz1.tmp", "C:\\a.qz"}, {0, "C:\\t\\~qz2.tmp", "C:\\b.qz"}});
    struct Case {
        const char* what;
        int32_t length;
        int16_t count;
        size_t size;
        bool taken;
    };
    // Three numbers must agree: the length field, 8 + 532 * count, and the size of the block. A
    // length of 540 with a count of 1 is consistent in itself, yet refused because 1072 bytes were
    // passed; 1000 fits no count at all.
    const Case cases[] = {
        {"sound", 1072, 2, 1072, true},
        {"count one short", 1072, 1, 1072, false},
        {"count one more", 1072, 3, 1072, false},
        {"negative count", 1072, -2, 1072, false},
        {"length not the bytes", 540, 1, 1072, false},
        {"length between entries", 1000, 2, 1072, false},
        {"head only with a count", 8, 1, 8, false},
        {"head only", 8, 0, 8, true},
        {"shorter than a head", 6, 0, 6, false},
    };
    for (const Case& c : cases) {
        // Every case starts from the sound image and has only its size, length and count changed,
        // so a refusal can't come from the entries.
        std::vector<uint8_t> b(good.begin(), good.begin() + static_cast<long>(std::min(c.size, good.size())));
        b.resize(c.size, 0);
        // The six-byte case has no room for the count at offset 6 and keeps the bytes it was cut
        // with.
        if (b.size() >= 8) {
            memcpy(&b[0], &c.length, 4);
            memcpy(&b[6], &c.count, 2);
        }
        GmHandle log = asParseLog(b.data(), static_cast<uint32_t>(b.size()));
        EXPECT_EQ(log != nullptr, c.taken) << c.what;
        gmFree(log);
    }
    EXPECT_EQ(asParseLog(nullptr, 8), nullptr);
}

TEST_F(AsLog, BothNamesEndInsideTheirFields)
{
    std::vector<uint8_t> b = asLogBytes(20, {{0, "", ""}});
    // Both fields are filled to their last byte, leaving no terminator. The parser has to put one
    // in the last byte, which leaves 260 of the 261 and 268 of the 269 characters.
    memset(&b[10], 'A', 261);
    memset(&b[8 + 263], 'B', 269);
    // Counting starts before the parse. asSetLog takes the block over, so asFreeLog alone must
    // bring the balance back to zero.
    LeakCheck leaks;
    GmHandle log = asParseLog(b.data(), static_cast<uint32_t>(b.size()));
    ASSERT_NE(log, nullptr);
    asSetLog(log);
    AsLogEntry e;
    ASSERT_TRUE(asGetEntry(0, &e));
    EXPECT_EQ(std::string(e.backupName), std::string(260, 'A'));
    EXPECT_EQ(std::string(e.docName), std::string(268, 'B'));
    EXPECT_FALSE(asGetEntry(1, &e));
    EXPECT_FALSE(asGetEntry(-1, &e));
    asFreeLog();
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(AsLog, TheFileIsReadAsOnePacketAndShortOrBadFilesAreAbsent)
{
    MsgRecorder rec;
    EXPECT_EQ(asReadLog(), nullptr);   // no file
    // A message box belongs to a bad packet length: 0xE8, 3 is 1000 bytes in a file of 8, and 2 is
    // less than the four-byte length word itself. Files too short for a head, and a count of 1
    // where the length leaves no entry, are refused silently. Bytes after the packet are ignored.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        bool taken;
        size_t boxes;
    } cases[] = {
        {"empty", {}, false, 0},
        {"four bytes", {8, 0, 0, 0}, false, 0},
        {"head", {8, 0, 0, 0, 30, 0, 0, 0}, true, 0},
        {"head and trailing bytes", {8, 0, 0, 0, 30, 0, 0, 0, 9, 9}, true, 0},
        {"packet longer than the file", {0xE8, 3, 0, 0, 20, 0, 0, 0}, false, 1},
        {"packet length below its own word", {2, 0, 0, 0, 20, 0, 0, 0}, false, 1},
        {"count without entries", {8, 0, 0, 0, 20, 0, 1, 0}, false, 0},
    };
    for (const auto& c : cases) {
        // Cleared in each round, so the box count belongs to this case alone.
        rec.clear();
        asPutFile(home.log(), c.bytes);
        GmHandle log = asReadLog();
        EXPECT_EQ(log != nullptr, c.taken) << c.what;
        EXPECT_EQ(rec.realBoxes(), c.boxes) << c.what;
        gmFree(log);
    }
    asPutFile(home.log(), asLogBytes(33, {{4, "C:\\t\\~qz9.tmp", "C:\\f\\x.qz"}}));
    GmHandle log = asReadLog();
    ASSERT_NE(log, nullptr);
    asSetLog(log);
    AsLogEntry e;
    ASSERT_TRUE(asGetEntry(0, &e));
    EXPECT_EQ(e.page, 4);
    EXPECT_STREQ(e.backupName, "C:\\t\\~qz9.tmp");
    EXPECT_STREQ(e.docName, "C:\\f\\x.qz");
    EXPECT_EQ(asGetInterval(), 33);
}

TEST_F(AsLog, TheWriterRenamesACompleteFileInAndReportsAFailureOnce)
{
    MsgRecorder rec;
    asSetLog(asNewLog(20));
    asAddEntry(nullptr, 2, "C:\\f\\a.qz", "C:\\t\\~qz5.tmp");
    ASSERT_TRUE(asWriteLog());
    const std::vector<uint8_t> first = asFileBytes(home.log());
    EXPECT_EQ(first, logBytes());
    EXPECT_EQ(first.size(), 540u);
    // Nothing but the log is left in the folder, so the file written before the rename is gone.
    EXPECT_EQ(home.listing(), "~qzats.log|");
    // Writes that fail: the old file stays whole, one message for both.
    asAddEntry(nullptr, 0, "C:\\f\\b.qz", "C:\\t\\~qz6.tmp");
    FlOsHooks hooks = flGetOsHooks();
    g_real = hooks;
    // The table is a copy of the current hooks with only the write replaced; opening, renaming and
    // deleting still work as usual. flSetOsHooks hands back the previous table, which has to be
    // put back before the test ends.
    hooks.writeFile = failingWrite;
    FlOsHooks saved = flSetOsHooks(&hooks);
    EXPECT_FALSE(asWriteLog());
    EXPECT_FALSE(asWriteLog());
    flSetOsHooks(&saved);
    EXPECT_EQ(rec.realBoxes(), 1u);
    // The old log is replaced only by the rename after a complete write, so a failed write leaves
    // its bytes alone.
    EXPECT_EQ(asFileBytes(home.log()), first);
    EXPECT_EQ(home.listing(), "~qzats.log|");
    // A write that succeeds again, then fails again: reported again.
    ASSERT_TRUE(asWriteLog());
    // The entry added before the failures is now in the file: 8 + 2 * 532 = 1072. This success
    // also rearms the message, so the next failure shows a second box.
    EXPECT_EQ(asFileBytes(home.log()).size(), 1072u);
    flSetOsHooks(&hooks);
    EXPECT_FALSE(asWriteLog());
    flSetOsHooks(&saved);
    EXPECT_EQ(rec.realBoxes(), 2u);
    // No log: nothing written.
    asFreeLog();
    EXPECT_FALSE(asWriteLog());
    EXPECT_EQ(rec.realBoxes(), 2u);
}

TEST_F(AsLog, BackupsByConstructionAreTempFolderQzTmpFiles)
{
    char made[kFlPathMax];
    ASSERT_TRUE(pgNewTempName(made));
    EXPECT_TRUE(asIsBackupName(made)) << made;
    // pgNewTempName creates the file as well as the name, hence the delete at the end.
    EXPECT_TRUE(flExists(made));
    std::string name = made;
    const size_t slash = name.rfind('\\');
    ASSERT_NE(slash, std::string::npos);
    EXPECT_EQ(name.substr(slash + 1, 3), "~qz");
    EXPECT_EQ(name.substr(name.size() - 4), ".tmp");
    const std::string folder = name.substr(0, slash);
    // The first row shows that case does not matter. The others each break one condition: the
    // extension, the leading "~", at least one character between "~qz" and ".tmp", the temporary
    // folder, and having a folder or a name at all.
    const struct {
        std::string path;
        bool backup;
    } cases[] = {
        {folder + "\\~QZ12.TMP", true},
        {folder + "\\~qz12.qz", false},
        {folder + "\\qz12.tmp", false},
        {folder + "\\~qz.tmp", false},
        {home.file("~qz12.tmp"), false},
        {"~qz12.tmp", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(asIsBackupName(c.path.c_str()), c.backup) << c.path;
    DeleteFileA(made);
}

// Damaged logs from a fixed pseudo-random sequence: every one is refused or
// taken with a length that agrees with its count and names that end inside
// their fields; the file reader agrees with the parser and leaks nothing.
TEST_F(AsLog, DamagedLogsAreRefusedOrTakenSound)
{
    MsgRecorder rec;
    const std::vector<uint8_t> good = asLogBytes(
        20, {{1, "C:\\t\\~qz1.tmp", "C:\\a.qz"}, {0, "C:\\t\\~qz2.tmp", "C:\\b.qz"}, {7, "C:\\t\\~qz3.tmp", "C:\\c.qz"}});
    // The seed is fixed, so the round number printed by a failed check leads back to the same
    // damage.
    Rng rng(93);
    LeakCheck leaks;
    int taken = 0, refused = 0;
    for (int round = 0; round < 600; ++round) {
        Bytes b(good.begin(), good.end());
        const uint32_t kind = rng.below(6);
        const size_t at = rng.below(static_cast<uint32_t>(b.size()));
        // 8, 540, 1072 and 1604 are the true lengths for 0 to 3 entries, so some damage is
        // plausible and gets further than plain nonsense would.
        const int32_t values[] = {0, -1, 8, 540, 1072, 1604, 0x7FFFFFFF, 3, -532};
        const int32_t value = values[rng.below(9)];
        // Half of the positions beyond the head are folded back into it, as length and count
        // decide whether a log is taken; 1071 becomes 1071 % 8 = 7, the high byte of the count.
        // When damagePlain returns false, the size changes instead: kind 4 cuts the image short,
        // other kinds append bytes.
        if (!damagePlain(b, at < 8 ? at : (rng.below(2) ? at : at % 8), value, kind, rng)) {
            if (kind == 4) b.resize(rng.below(static_cast<uint32_t>(b.size())));
            else b.insert(b.end(), rng.below(600), static_cast<uint8_t>(rng.next()));
        }
        GmHandle log = asParseLog(b.data(), static_cast<uint32_t>(b.size()));
        if (log) {
            ++taken;
            // The lock ends with this block, before the log is freed below.
            GmLock<uint8_t> p(log);
            AsLogHead head;
            memcpy(&head, p.get(), sizeof head);
            EXPECT_EQ(head.length, 8 + 532 * head.count) << round;
            EXPECT_EQ(gmSize(log), static_cast<uint32_t>(head.length)) << round;
            for (int i = 0; i < head.count; ++i) {
                const AsLogEntry* e = reinterpret_cast<const AsLogEntry*>(p.get() + 8 + 532 * i);
                // A result below the size of the field means that a terminator was found inside
                // it.
                EXPECT_LT(strnlen(e->backupName, sizeof e->backupName), sizeof e->backupName) << round;
                EXPECT_LT(strnlen(e->docName, sizeof e->docName), sizeof e->docName) << round;
            }
        } else {
            ++refused;
        }
        gmFree(log);
        // Only 30 of the 600 rounds go through a file. The result is checked for itself and not
        // against the parser's, because the file reader ignores trailing bytes that make the
        // parser refuse the same image.
        if (round % 20 == 0) {
            asPutFile(home.log(), b);
            GmHandle read = asReadLog();
            if (read) {
                GmLock<AsLogHead> h(read);
                EXPECT_EQ(gmSize(read), 8u + 532u * static_cast<uint32_t>(h->count)) << round;
            }
            gmFree(read);
        }
    }
    // Both outcomes must occur, or the loop would pass without having tested one of them.
    EXPECT_GT(taken, 0);
    EXPECT_GT(refused, 0);
    EXPECT_EQ(leaks.delta(), 0);
}
