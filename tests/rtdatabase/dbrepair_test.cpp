// Repair of damaged record databases: the record head test, the check's log,
// the scan, the recovery's names and bytes, and seeded damage (cuts, flipped
// bytes, interrupted writes) over a database of 200 known records.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <map>
#include <string>
#include <vector>
#include "foundation/fldlg.h"
#include "formlogic/fdb.h"
#include "foundation/flfile.h"
#include "rtdatabase/dbrepair.h"
#include "rtdatabase/rcdimage.h"
#include "store/olb.h"
#include "tests/rtdatabase/dbu_util.h"
#include "tests/support/damage.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

using namespace dbutest;

namespace {
// A constant time lets the tests compare the stamps in a recovered file exactly.
int32_t repairClock() { return 1700000000; }

// Builds the first 12 bytes of a record image: length n and code k1 of the whole record, then
// length m and code k2 of its first page. Each pair is a 32-bit length followed by a 16-bit code,
// 6 bytes together.
Bytes head12(int32_t n, int16_t k1, int32_t m, int16_t k2)
{
    Bytes b(12, 0);
    put32(b, 0, n);
    put16(b, 4, k1);
    put32(b, 6, m);
    put16(b, 10, k2);
    return b;
}

// The records of a database file read by hand: name -> bytes (every valid
// entry, so two entries of one name both count).
std::multimap<std::string, Bytes> recordsOf(const Bytes& f)
{
    std::multimap<std::string, Bytes> out;
    // The smallest file that can be read has the 40-byte header and the 4-byte length word of the
    // FormID.
    if (f.size() < 44) return out;
    // The length word counts itself, so the library head begins at 40 plus its value. The head
    // takes 68 bytes and the 48-byte entries follow it: entry 2 starts at hdr + 68 + 96.
    const size_t hdr = 40 + static_cast<size_t>(get32(f, 40));
    if (hdr + 68 > f.size()) return out;
    const int32_t slots = get32(f, hdr + 28);
    for (int32_t i = 0; i < slots; ++i) {
        const size_t e = hdr + 68 + 48 * static_cast<size_t>(i);
        // A directory cut off by the end of the file gives the entries that are still whole.
        if (e + 48 > f.size()) break;
        // The name field holds 32 bytes and may fill them without a terminator, so the length is
        // bounded.
        const std::string name(reinterpret_cast<const char*>(&f[e]), strnlen(reinterpret_cast<const char*>(&f[e]), 32));
        const int32_t off = get32(f, e + 32);
        // Entries without a name, with a nonzero byte at 36, or with an offset outside the file
        // are passed over, and the reading goes on with the next one.
        if (name.empty() || f[e + 36] || off <= 0 || static_cast<size_t>(off) + 4 > f.size()) continue;
        const int32_t n = get32(f, static_cast<size_t>(off));
        // A block's length includes its own 6-byte head, so a smaller number cannot belong to a
        // record.
        if (n < 6 || static_cast<size_t>(off) + static_cast<size_t>(n) > f.size()) continue;
        out.emplace(name, Bytes(f.begin() + off, f.begin() + off + n));
    }
    return out;
}

// Searches the whole file and not the directory, so a record whose entry is destroyed still counts
// as present.
bool contains(const Bytes& hay, const Bytes& needle)
{
    return std::search(hay.begin(), hay.end(), needle.begin(), needle.end()) != hay.end();
}

std::string fieldText(const Bytes& image, int32_t n)
{
    GmHandle h = blockOf(image);
    char text[64] = "";
    rcdFieldText(text, h, n, 63);
    gmFree(h);
    return text;
}

// Scans and recovers the file into target with the naming field; the
// number written.
int32_t recoverFile(const std::string& path, const std::string& target, const char* field, GmHandle formId,
                    DbrpScan* scan)
{
    uint32_t size = 0;
    HANDLE h = flOpenReadEx(path.c_str(), &size, false);
    // -1 means that the file could not be opened, which differs from a recovery that wrote 0
    // records.
    if (!h || h == INVALID_HANDLE_VALUE) return -1;
    DbrpReport report;
    dbrpExamine(path.c_str(), &report);
    // When the check stops before it has found where records can start, the scan begins right
    // behind the 40-byte file header.
    const int32_t start = report.start > 0 ? report.start : 40;
    dbrpScanRecords(h, static_cast<int32_t>(size), start, scan, DbrpProgress());
    // The file's own FormID is preferred. The caller's is used only when the check could not read
    // one.
    const int32_t n = dbrpWriteRecovered(h, static_cast<int32_t>(size), report.formId ? report.formId : formId, scan,
                                         target.c_str(), field, repairClock(), DbrpProgress());
    flClose(h);
    return n;
}

// Makes n rows with predictable texts: row 57 has R057, Cust057 and quantity 7, and every seventh
// row has an empty note. The rows point into a static vector, so they stay valid after the return,
// but only until the next call clears it.
std::vector<Row> rowsOf(int n)
{
    static std::vector<std::string> texts;
    texts.clear();
    texts.reserve(static_cast<size_t>(n) * 3);
    std::vector<Row> rows;
    for (int i = 0; i < n; ++i) {
        char name[16], cust[16], qty[16];
        snprintf(name, sizeof name, "R%03d", i);
        snprintf(cust, sizeof cust, "Cust%03d", i);
        snprintf(qty, sizeof qty, "%d", i % 50);
        texts.push_back(name);
        texts.push_back(cust);
        texts.push_back(qty);
    }
    // The pointers are taken in a second pass, after the last string has been added, so no later
    // growth of the vector can move the texts.
    for (int i = 0; i < n; ++i)
        rows.push_back({texts[static_cast<size_t>(3 * i)].c_str(), texts[static_cast<size_t>(3 * i + 1)].c_str(),
                        texts[static_cast<size_t>(3 * i + 2)].c_str(), i % 7 == 0 ? "" : "note"});
    return rows;
}
}  // namespace

TEST(DbRepair, RecordHeadPattern)
{
    struct Case {
        Bytes head;
        int32_t left;
        bool is;
    };
    // left is the number of bytes from the head to the end of the file. The first row needs
    // exactly what is left and passes; most of the others change one thing that must make the test
    // fail.
    const Case cases[] = {
        {head12(72, 310, 30, 301), 72, true},
        {head12(72, 310, 30, 301), 100, true},
        {head12(72, 310, 30, 301), 71, false},   // longer than the file
        {head12(72, 310, 72, 301), 100, false},  // first page not smaller
        {head12(72, 311, 30, 301), 100, false},
        {head12(72, 310, 30, 300), 100, false},
        {head12(72, 310, 30, 301), 11, false},   // fewer than 12 bytes
        {head12(-1, 310, 30, 301), 0x7FFFFFFF, false},
    };
    for (const Case& c : cases) EXPECT_EQ(dbrpIsRecordHead(c.head.data(), c.left), c.is) << c.left;
    // A null pointer is answered with false and not read, even when bytes are said to be left.
    EXPECT_FALSE(dbrpIsRecordHead(nullptr, 100));
}

TEST(DbRepair, SoundDatabaseNeedsNoRecovery)
{
    OrderDb db({{"a", "Harbour", "3", "x"}, {"b", "Mill", "4", ""}, {"c", "Quay", "5", "y"}});
    DbrpReport r;
    // False means there is nothing to recover, not that the check failed; the log and r.recover
    // tell the two apart.
    EXPECT_FALSE(dbrpExamine(db.path.c_str(), &r));
    EXPECT_EQ(r.log, "Header passed\r\nFormID passed\r\nRead LibHdr passed\r\n"
                     "3 records successfully verified.  No need to recover.\r\n");
    EXPECT_FALSE(r.recover);
    EXPECT_EQ(r.version, "2.0");
    EXPECT_EQ(r.records, "3");
    EXPECT_EQ(r.size, std::to_string(fileBytes(db.path).size()));
    EXPECT_EQ(r.fields, (std::vector<std::string>{"Customer", "Qty", "Note", "Count", "Price"}));
}

TEST(DbRepair, FilesThatCannotBeChecked)
{
    RdbDir dir;
    struct Case {
        const char* name;
        Bytes bytes;
        const char* log;
    };
    // Carries a plausible start but "FORM" where "FORMDB" is expected, so it must be turned away
    // at the header.
    Bytes foreign(60, 0);
    memcpy(&foreign[0], "Quvane", 6);
    memcpy(&foreign[8], "2.0", 3);
    memcpy(&foreign[16], "FORM", 4);
    // The same bytes with the header put right, so the check gets one step further and stops at
    // the FormID: its length says 500 in a file of 60 bytes.
    Bytes cutId = foreign;
    memcpy(&cutId[16], "FORMDB\0\0", 8);
    put32(cutId, 40, 500);   // the FormID would reach past the end
    const Case cases[] = {
        {"empty.xdb", Bytes(), "No data in file.\r\n"},
        {"foreign.xdb", foreign, "Error in file header.  Can not recover.\r\n"},
        {"cutid.xdb", cutId, "Header passed\r\nRead FormID failed.  DB corrupted.  Can not recover.\r\n"},
    };
    for (const Case& c : cases) {
        putFile(dir + c.name, c.bytes);
        DbrpReport r;
        EXPECT_FALSE(dbrpExamine((dir + c.name).c_str(), &r)) << c.name;
        EXPECT_EQ(r.log, c.log) << c.name;
    }
    // A file that does not exist must be logged differently from an empty one.
    DbrpReport missing;
    EXPECT_FALSE(dbrpExamine((dir + "none.xdb").c_str(), &missing));
    EXPECT_EQ(missing.log, "Open file failed.\r\n");
}

TEST(DbRepair, EntryPastTheEndIsLoggedAndTheScanFindsEveryRecord)
{
    OrderDb db({{"a", "Harbour", "3", "x"}, {"b", "Mill", "4", ""}, {"c", "Quay", "5", "y"}});
    db.remove("b");   // its bytes stay in the file
    Bytes f = fileBytes(db.path);
    // The offsets are read before the damage, because recordAt finds them through the directory
    // entries.
    const int32_t offsets[] = {OrderDb::recordAt(f, 0), OrderDb::recordAt(f, 1), OrderDb::recordAt(f, 2)};
    // The offset lies 32 bytes into an entry. It now points 100 bytes past the end of the file.
    put32(f, OrderDb::entryAt(f, 2) + 32, static_cast<int32_t>(f.size()) + 100);
    putFile(db.path, f);
    DbrpReport r;
    EXPECT_TRUE(dbrpExamine(db.path.c_str(), &r));
    EXPECT_TRUE(r.recover);
    EXPECT_EQ(r.log, "Header passed\r\nFormID passed\r\nRead LibHdr passed\r\n"
                     "LOPtr Offset exceed file length at index = 2\r\n"
                     "Error reading 1 objects.  Possible directory error.  Trying to recover...\r\n");
    uint32_t size = 0;
    HANDLE h = flOpenReadEx(db.path.c_str(), &size, false);
    DbrpScan scan;
    // Three records are found although b was removed and the entry of c is broken: the scan looks
    // for record heads in the file and does not use the directory.
    EXPECT_EQ(3, dbrpScanRecords(h, static_cast<int32_t>(size), r.start, &scan, DbrpProgress()));
    flClose(h);
    EXPECT_EQ(scan.offsets, (std::vector<int32_t>{offsets[0], offsets[1], offsets[2]}));
    EXPECT_EQ(fileBytes(db.path), f);   // only read
}

TEST(DbRepair, RecoveredNamesComeFromTheChosenFieldOrCount)
{
    OrderDb db({{"a", "Harbour", "3", "x"}, {"b", "Harbour", "4", ""}, {"c", "", "5", "y"}});
    const Bytes original = fileBytes(db.path);
    const auto before = recordsOf(original);
    DbrpScan scan;
    const std::string named = db.dir + "named.xdb";
    EXPECT_EQ(3, recoverFile(db.path, named, "Customer", db.formId, &scan));
    EXPECT_EQ(scan.newPath, named);
    const Bytes got = fileBytes(named);
    const auto after = recordsOf(got);
    std::vector<std::string> names;
    // The multimap sorts by name, and digits come before letters, so "3" leads although it belongs
    // to the third record.
    for (const auto& kv : after) names.push_back(kv.first);
    // Two equal names kept; an empty naming text gives the ordinal.
    EXPECT_EQ(names, (std::vector<std::string>{"3", "Harbour", "Harbour"}));
    // Only the name is new; the record's bytes are the ones stored in the damaged file under "c".
    EXPECT_EQ(after.find("3")->second, before.find("c")->second);
    // Head: one slot per candidate, code 332, both times the start.
    const size_t hdr = 40 + static_cast<size_t>(get32(got, 40));
    // The head's length covers the directory: 68 bytes and three entries of 48 make 212.
    EXPECT_EQ(get32(got, hdr), 68 + 48 * 3);
    EXPECT_EQ(get32(got, hdr + 28), 3);
    EXPECT_EQ(get32(got, hdr + 32), 3);
    EXPECT_EQ(get32(got, hdr + 36), repairClock());
    EXPECT_EQ(get32(got, hdr + 40), repairClock());
    // The time of an entry lies 38 bytes into it, here in the first entry.
    EXPECT_EQ(get32(got, hdr + 68 + 38), repairClock());
    // The FormID is copied as read.
    EXPECT_TRUE(std::equal(got.begin() + 40, got.begin() + static_cast<long>(hdr),
                           original.begin() + 40));

    // With no naming field every record gets its ordinal, even those that have a customer.
    DbrpScan plain;
    const std::string numbered = db.dir + "numbered.xdb";
    EXPECT_EQ(3, recoverFile(db.path, numbered, "", db.formId, &plain));
    names.clear();
    for (const auto& kv : recordsOf(fileBytes(numbered))) names.push_back(kv.first);
    EXPECT_EQ(names, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(fileBytes(db.path), original);
}

TEST(DbRepair, NestedImageIsLoggedAndSkipped)
{
    // A note whose text is a whole record image: a candidate inside a record
    // already taken.
    const Bytes inner = twoPageImage();
    OrderDb db({{"a", "Harbour", "3", "x"}});
    const Bytes f = fileBytes(db.path);
    const int32_t at = OrderDb::recordAt(f, 0);
    // The database's head, then an outer image holding the inner one as a
    // block of its own kind.
    const Bytes outer = join(310, {join(301, {typed(999, inner)})});
    // Everything before the first record is kept, so the header, FormID and directory are real and
    // the outer image stands where that record stood.
    Bytes file(f.begin(), f.begin() + at);
    const size_t outerAt = file.size();
    file.insert(file.end(), outer.begin(), outer.end());
    putFile(db.path, file);
    DbrpScan scan;
    HANDLE h = flOpenReadEx(db.path.c_str(), nullptr, false);
    EXPECT_EQ(1, dbrpScanRecords(h, static_cast<int32_t>(file.size()), 40, &scan, DbrpProgress()));
    flClose(h);
    EXPECT_EQ(scan.offsets, std::vector<int32_t>{static_cast<int32_t>(outerAt)});
    char line[128];
    // Three block heads of 6 bytes, for record, page and the 999 block, come before the inner
    // image, so it starts 18 bytes into the outer one.
    snprintf(line, sizeof line, "Record head at offset %d lies inside the record at offset %d; skipped.\r\n",
             static_cast<int>(outerAt + 18), static_cast<int>(outerAt));
    EXPECT_EQ(scan.log, line);
}

// Images placed by hand in a file of zeros: a head across the border of two
// 64 KiB blocks is tested whole, and the last offset tested is size - 12
// (a 12-byte image of one empty page ends the file).
TEST(DbRepair, HeadsAcrossABlockBorderAndAtTheLastOffset)
{
    RdbDir dir;
    const Bytes image = twoPageImage();
    const Bytes smallest = join(310, {join(301, {})});
    ASSERT_EQ(12u, smallest.size());
    struct Case {
        const char* what;
        std::vector<size_t> at;   // where the images go (the last one: smallest)
        size_t size;
    };
    // The scan starts at 40 and reads 65536 bytes at a time, so the first border lies at offset
    // 65576.
    const size_t border = 40 + 65536;
    // The first row leaves 5 bytes of a head before the border and 7 behind it. The next two put
    // the whole head directly before or directly behind it, where an error of one byte would lose
    // the record or find it twice.
    const Case cases[] = {
        {"across the border", {border - 5, 200000 - 12}, 200000},
        {"head ends at the border", {border - 12, 100000 - 12}, 100000},
        {"head starts at the border", {border, border + 400 - 12}, border + 400},
        {"only the smallest, at the end", {70000 - 12}, 70000},
    };
    for (const Case& c : cases) {
        Bytes f(c.size, 0);
        for (size_t i = 0; i < c.at.size(); ++i) {
            // The last position in each row is the size less 12, so the smallest image, 12 bytes
            // long, ends exactly with the file.
            const Bytes& b = i + 1 == c.at.size() ? smallest : image;
            std::copy(b.begin(), b.end(), f.begin() + static_cast<long>(c.at[i]));
        }
        const std::string path = dir + "placed.xdb";
        putFile(path, f);
        DbrpScan scan;
        HANDLE h = flOpenReadEx(path.c_str(), nullptr, false);
        const int32_t n = dbrpScanRecords(h, static_cast<int32_t>(f.size()), 40, &scan, DbrpProgress());
        flClose(h);
        EXPECT_EQ(static_cast<int32_t>(c.at.size()), n) << c.what;
        std::vector<int32_t> want;
        for (size_t a : c.at) want.push_back(static_cast<int32_t>(a));
        EXPECT_EQ(want, scan.offsets) << c.what;
    }
}

// ---- seeded damage over 200 known records ----
namespace {
// One record of the undamaged file, with the name a recovery by Customer must give it.
struct Known {
    std::string name;
    Bytes bytes;
};

// Holds an undamaged database of 200 records and the exact bytes of each. A test passes a damaged
// copy to checkRecovery, which writes it to disk, recovers it and compares the outcome; lastIntact
// then tells how many records were really compared.
class Damaged : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = new OrderDb(rowsOf(200));
        original = fileBytes(db->path);
        // The name is the text of field 0, Customer, and not the entry's name in the file: the
        // record stored as R005 must come back as Cust005.
        for (const auto& kv : recordsOf(original)) known.push_back({fieldText(kv.second, 0), kv.second});
        ASSERT_EQ(known.size(), 200u);
    }
    void TearDown() override { delete db; }
    // Every known record whose bytes the damaged file still holds comes back
    // byte-identical under its name; the damaged file is unchanged.
    void checkRecovery(const Bytes& damaged, const std::string& what)
    {
        putFile(db->path, damaged);
        DbrpReport report;
        dbrpExamine(db->path.c_str(), &report);   // never crashes
        const std::string target = db->dir + "rec.xdb";
        // The target of the round before must go, or a recovery that wrote nothing would be judged
        // by old records.
        DeleteFileA(target.c_str());
        DbrpScan scan;
        recoverFile(db->path, target, "Customer", db->formId, &scan);
        const auto got = recordsOf(fileBytes(target));
        int intact = 0;
        for (const Known& k : known) {
            // A record that the damage has touched cannot be expected back, so only those still
            // present byte for byte are checked.
            if (!contains(damaged, k.bytes)) continue;
            ++intact;
            bool found = false;
            // Several recovered records can share a name, so the whole range of equal names is
            // searched for the right bytes.
            for (auto it = got.lower_bound(k.name); it != got.end() && it->first == k.name; ++it)
                found = found || it->second == k.bytes;
            EXPECT_TRUE(found) << what << ": " << k.name;
        }
        EXPECT_EQ(fileBytes(db->path), damaged) << what;
        // Lets the tests ask for a minimum, since with no intact records the loop above would pass
        // without checking anything.
        lastIntact = intact;
    }
    OrderDb* db = nullptr;
    Bytes original;
    std::vector<Known> known;
    int lastIntact = 0;
};
}  // namespace

TEST_F(Damaged, CutAtRandomOffsets)
{
    Rng rng(104);
    for (int i = 0; i < 12; ++i) {
        // The cut can fall anywhere, also inside the header or the FormID, where no record is left
        // to find.
        const size_t cut = rng.below(static_cast<uint32_t>(original.size()));
        checkRecovery(Bytes(original.begin(), original.begin() + static_cast<long>(cut)), "cut " + std::to_string(cut));
    }
    // The uncut file must give back all 200, which shows that the comparison itself finds every
    // record.
    checkRecovery(original, "whole");
    EXPECT_EQ(lastIntact, 200);
}

TEST_F(Damaged, FlippedBytesInDirectoryAndRecords)
{
    Rng rng(1040);
    const size_t hdr = OrderDb::hdrAt(original);
    const size_t firstRecord = static_cast<size_t>(OrderDb::recordAt(original, 0));
    for (int i = 0; i < 12; ++i) {
        Bytes b = original;
        for (int k = 0; k < 6; ++k) {
            // Even values of k aim at the library head and directory, odd ones at the records, so
            // each round damages three places in either part.
            const bool inDir = k % 2 == 0;
            const size_t at = inDir ? hdr + rng.below(static_cast<uint32_t>(firstRecord - hdr))
                                    : firstRecord + rng.below(static_cast<uint32_t>(b.size() - firstRecord));
            damagePlain(b, at, static_cast<int32_t>(rng.next()), rng.below(4), rng);
        }
        checkRecovery(b, "flips " + std::to_string(i));
        // Few places are hit, so most records must survive. A lower number would mean that the
        // round tested much less than intended.
        EXPECT_GE(lastIntact, 150);
    }
}

namespace {
// Valid entries a reader finds in the database file, -1 when it refuses it.
int32_t readBack(const std::string& path)
{
    // The FormID is read first, so a file with records but an unreadable FormID counts as refused.
    GmHandle id = fdbRead(path.c_str());
    if (!id) return -1;
    gmFree(id);
    int code = 0;
    GmHandle hdr = olbReadHdrFile(nullptr, path.c_str(), &code);
    const int32_t slots = olbHdrSlots(hdr);
    int32_t valid = 0;
    for (int32_t i = 0; i < slots; ++i) {
        char name[32] = "";
        // Only entries with a name count, so unused slots do not raise the number.
        if (olbGetEntryName(hdr, i, name) && name[0]) ++valid;
    }
    gmFree(hdr);
    return hdr ? valid : -1;
}
}  // namespace

TEST_F(Damaged, ADamagedFormIdIsRefusedAndWhatIsWrittenReadsBack)
{
    // Bytes of the FormID block (its length word kept) damaged at places of
    // a fixed pseudo-random sequence: the recovery either refuses with its
    // log line and leaves no file, or writes records that a reader gets back
    // to the last one.
    Rng rng(1041);
    const size_t hdr = OrderDb::hdrAt(original);
    const std::string target = db->dir + "rec.xdb";
    int refused = 0;
    for (int i = 0; i < 16; ++i) {
        Bytes b = original;
        // The places run from 44, just behind the length word at 40, up to the library head. With
        // the length intact the directory can still be found, so the FormID's content is the only
        // thing wrong.
        for (int k = 0; k < 3; ++k)
            damagePlain(b, 44 + rng.below(static_cast<uint32_t>(hdr - 44)), static_cast<int32_t>(rng.next()),
                        rng.below(4), rng);
        putFile(db->path, b);
        // Removes the file of the last round, because the check for a refusal relies on no target
        // being there.
        DeleteFileA(target.c_str());
        DbrpScan scan;
        // Catches message boxes that would otherwise wait for a click.
        MsgRecorder boxes;
        const int32_t n = recoverFile(db->path, target, "Customer", db->formId, &scan);
        if (n > 0) {
            EXPECT_EQ(n, readBack(target)) << i;
        } else {
            ++refused;
            EXPECT_FALSE(flExists(target.c_str())) << i;
            EXPECT_NE(std::string::npos, scan.log.find("FormID damaged.  Can not recover.")) << i << scan.log;
        }
    }
    // Makes sure the sequence contains at least one refusal, so that the branch for it has really
    // run.
    EXPECT_GT(refused, 0);
    // The sound file recovers whole.
    putFile(db->path, original);
    DeleteFileA(target.c_str());
    DbrpScan scan;
    EXPECT_EQ(200, recoverFile(db->path, target, "Customer", db->formId, &scan));
    EXPECT_EQ(200, readBack(target));
}

namespace {
// Counts the writes that still pass whole. At 0 the next write is torn, and below 0 nothing
// reaches the file. Starting at 2, two writes go through, the third is halved and the rest vanish.
int g_writesLeft = 0;
BOOL(WINAPI* g_realWrite)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED) = nullptr;
// The process stops at a write: that write puts half its bytes down, none
// after it reach the file, and every call reports success as a killed
// process's last moments would never see.
BOOL WINAPI stoppingWrite(HANDLE h, LPCVOID p, DWORD n, LPDWORD done, LPOVERLAPPED o)
{
    if (g_writesLeft > 0) {
        --g_writesLeft;
        return g_realWrite(h, p, n, done, o);
    }
    if (g_writesLeft == 0) {
        // Going below zero closes both branches for later calls and also tells the test that the
        // stop was reached.
        --g_writesLeft;
        DWORD half = 0;
        g_realWrite(h, p, n / 2, &half, o);
    }
    // The full length is reported even for a torn or dropped write, so the caller carries on as if
    // it had succeeded.
    if (done) *done = n;
    return TRUE;
}
}  // namespace

TEST_F(Damaged, WritesStoppedAtEachWriteInTurn)
{
    // The real hooks are kept for two uses: stoppingWrite passes its data on through them, and
    // they are put back after each round.
    const FlOsHooks real = flGetOsHooks();
    g_realWrite = real.writeFile;
    for (int stopAt = 0; stopAt < 12; ++stopAt) {
        // Every round starts from the sound file, so the damage of one stop does not add to the
        // next.
        putFile(db->path, original);
        FlOsHooks hooks = real;
        hooks.writeFile = stoppingWrite;
        g_writesLeft = stopAt;
        flSetOsHooks(&hooks);
        // Three appends give enough writes for the stop to fall at different stages of adding a
        // record.
        for (int i = 0; i < 3; ++i) {
            GmHandle img = rcdEmptyImage(db->formId);
            img = rcdSetNamedText(img, db->formId, "Customer", ("Late" + std::to_string(i)).c_str());
            rcdDbAppend(db->view, db->lib, img, ("L" + std::to_string(i)).c_str());
            gmFree(img);
        }
        // Has to come before checkRecovery, which writes files itself and would otherwise lose
        // those writes too.
        flSetOsHooks(&real);
        const bool stopped = g_writesLeft < 0;
        checkRecovery(fileBytes(db->path), "stopped at write " + std::to_string(stopAt));
        // All 200 old records must survive at every stop, so an append may not overwrite the bytes
        // of an existing record at any moment.
        EXPECT_EQ(lastIntact, 200) << stopAt;
        // The counter never fell below zero, so the three appends need no more than stopAt writes
        // and higher values would only repeat this round.
        if (!stopped) break;   // every write went through: all turns taken
    }
}

// ---- the dialog ----
namespace {
std::vector<std::string> g_saveAnswers;
GmHandle g_opened = nullptr;
// Takes over the handle that arrives in lp with the open command. A handle kept from an earlier
// command is freed first, so at most one is held, and the test frees the last.
LRESULT CALLBACK ownerProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND && wp == kDbrpOpenDbCmd) {
        gmFree(g_opened);
        g_opened = reinterpret_cast<GmHandle>(lp);
        return 0;
    }
    return DefWindowProcA(w, msg, wp, lp);
}
// Answers only save requests, each with the next queued path; a request to open a file or an empty
// queue counts as cancelled.
BOOL fakeDialog(bool save, OPENFILENAMEA* ofn)
{
    if (!save || g_saveAnswers.empty()) return FALSE;
    lstrcpynA(ofn->lpstrFile, g_saveAnswers.front().c_str(), static_cast<int>(ofn->nMaxFile));
    g_saveAnswers.erase(g_saveAnswers.begin());
    return TRUE;
}
}  // namespace

TEST(DbRepairDlg, RecoveryRefusesTheDamagedFileAndOpensTheNewOne)
{
    OrderDb db({{"a", "Harbour", "3", "x"}, {"b", "Mill", "4", ""}, {"c", "Quay", "5", "y"}});
    Bytes f = fileBytes(db.path);
    put32(f, OrderDb::entryAt(f, 2) + 32, static_cast<int32_t>(f.size()) + 100);
    putFile(db.path, f);
    const std::string target = db.dir + "saved.xdb";
    std::string damagedOther = db.path;
    // The same file spelled in capitals, so the refusal must recognise it without relying on equal
    // text. The cast to unsigned char is needed because toupper is undefined for negative values.
    for (char& c : damagedOther) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    // The first answer must be refused and asked again, and the second is then used.
    g_saveAnswers = {damagedOther, target};
    FlDialogRunFn before = flSetDialogRunner(fakeDialog);
    MsgRecorder rec;
    rec.answer(IDOK);       // recover now
    rec.answer(IDOK);       // into itself: refused
    rec.answer(IDOK);       // open it now
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ownerProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "dbrpTestOwner";
    RegisterClassA(&wc);
    HWND owner = CreateWindowA("dbrpTestOwner", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    std::string log;
    // The first step starts the check itself and copies the log while the dialog still exists. The
    // second step chooses Customer in the list of naming fields.
    DialogDriver drv({DlgStep()
                          .set(kDbrpPath, db.path)
                          .run([&](HWND d) {
                              dbrpCheckFile(d);
                              char buf[4096] = "";
                              GetDlgItemTextA(d, kDbrpLog, buf, sizeof buf);
                              log = buf;
                          })
                          .press(0),
                      DlgStep().selectText(101, "Customer").press(IDOK)});
    dbrpShowDlg(owner);
    flSetDialogRunner(before);
    // The command to open the database is posted, so it still waits in the owner's queue when the
    // dialog returns. Pumping the messages delivers it to ownerProc before the window is
    // destroyed.
    MSG m;
    while (PeekMessageA(&m, owner, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    // The handle is moved out of the global, so that a later command could not free it a second
    // time.
    GmHandle posted = g_opened;
    g_opened = nullptr;
    DestroyWindow(owner);
    UnregisterClassA("dbrpTestOwner", GetModuleHandleA(nullptr));
    EXPECT_NE(posted, nullptr) << log;
    if (posted) {
        GmLock<char> p(posted);
        EXPECT_EQ(std::string(p.get()), target);
    }
    gmFree(posted);
    std::vector<std::string> texts;
    for (const auto& b : rec.boxes()) texts.push_back(b.text);
    ASSERT_EQ(texts.size(), 3u) << texts[0] << "|" << texts.back();
    EXPECT_EQ(texts[0], "Found possible 3 records to recover.\r\nRecover the database now?");
    EXPECT_EQ(texts[1], "Can not recover a database into itself.  Please choose another file.");
    EXPECT_EQ(texts[2], "3 records recovered.\r\nOpen the DB now?");
    EXPECT_NE(log.find("Found possible 3 records to recover.\r\n3 records recovered.\r\n"), std::string::npos) << log;
    std::vector<std::string> names;
    for (const auto& kv : recordsOf(fileBytes(target))) names.push_back(kv.first);
    EXPECT_EQ(names, (std::vector<std::string>{"Harbour", "Mill", "Quay"}));
    // Neither the refused attempt nor the recovery may have changed the damaged file.
    EXPECT_EQ(fileBytes(db.path), f);
}

namespace {
WNDPROC g_barProc = nullptr;
int g_barSets = 0;
// Counts the position messages on their way to the bar and passes every message on, so the bar
// still moves and its final position can be read.
LRESULT CALLBACK countingBar(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == PBM_SETPOS) ++g_barSets;
    return CallWindowProcA(g_barProc, w, msg, wp, lp);
}
}  // namespace

// The dialog's bar is stepped once a record by the scan and the writer; it
// takes a position at most every tenth of a second, and always the last.
TEST(DbRepair, TheDialogsBarTakesAPositionAtMostTenTimesASecond)
{
    // The progress bar class must be registered before a window of it can be created.
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&icc);
    HWND bar = CreateWindowExA(0, PROGRESS_CLASSA, nullptr, WS_POPUP, 0, 0, 200, 20, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(bar, nullptr);
    // The bar's own procedure is kept, because countingBar hands every message on to it.
    g_barProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(bar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(countingBar)));
    DbrpProgress p;
    p.bar = bar;
    p.range(5000);
    // Reset after range(), so that only the messages from the steps are counted.
    g_barSets = 0;
    const DWORD start = GetTickCount();
    for (int32_t i = 1; i <= 5000; ++i) p.at(i);
    const DWORD took = GetTickCount() - start;
    // The limit follows the time really taken, so a slow machine does not fail the test. Two extra
    // positions are allowed, for the first and the last; with an interval of 100 ms, a run of 250
    // ms may set four.
    EXPECT_LE(g_barSets, 2 + static_cast<int>(took / kPrgInterval)) << took << " ms";
    EXPECT_GE(g_barSets, 1);
    // Steps in between may be left out, but the bar must end full.
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 5000);
    DestroyWindow(bar);
}
