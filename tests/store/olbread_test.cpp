// Reading library containers: checks, the older layout, entries, cursors,
// lists, searches and verification, on files whose bytes the tests build.
#include <ctime>
#include "tests/store/olbtest_util.h"

namespace {
// A "2.0" or "1.0" file with the given entries; records hold "rec <name>".
struct Slot {
    // A null name leaves the name bytes zero. With stored false the entry keeps offset 0, which
    // the readers take as no record.
    const char* name;
    bool deleted;
    bool stored;
    int32_t time;
};

// Builds a file as a head, a directory and then the records in slot order. The current layout has
// 4 more bytes in the head, so its directory starts at 44 instead of 40. The directory takes 68
// bytes plus 48 for each slot: with one slot in the current layout the first record starts at 44 +
// 68 + 48 = 160.
Bytes buildFile(const std::vector<Slot>& slots, bool old = false, const char* type = "OLB")
{
    Bytes b(40, 0);
    memcpy(&b[0], "Quvane", 6);
    memcpy(&b[8], old ? "1.0" : "2.0", 3);
    memcpy(&b[16], type, strlen(type));
    if (!old) {
        b.resize(44);
        put32(b, 40, 4);
    }
    const size_t dir = b.size();
    const int n = static_cast<int>(slots.size());
    b.resize(dir + 68 + 48 * n, 0);
    put32(b, dir, 68 + 48 * n);
    put16(b, dir + 4, 332);
    int used = 0;
    for (int i = 0; i < n; ++i) {
        const Slot& s = slots[i];
        // Inside an entry the name is at 0, the record offset at 32, the deleted mark at 36 and
        // the time at 38.
        const size_t e = dir + 68 + 48 * i;
        if (s.name) memcpy(&b[e], s.name, strlen(s.name));
        b[e + 36] = s.deleted ? 1 : 0;
        put32(b, e + 38, s.time);
        if (s.stored) {
            std::string text = std::string("rec ") + (s.name ? s.name : "");
            // Must come before the insert: the present size of the file is the place where the
            // record will start.
            put32(b, e + 32, static_cast<int32_t>(b.size()));
            // A record is 6 bytes of prefix, the text and a NUL, and its first 4 bytes give the
            // whole length: 12 for "rec A".
            Bytes r(6 + text.size() + 1, 0);
            put32(r, 0, static_cast<int32_t>(r.size()));
            put16(r, 4, 7);
            memcpy(&r[6], text.c_str(), text.size());
            b.insert(b.end(), r.begin(), r.end());
            // The used count takes in only entries that have a name and a record and are not
            // deleted. The slot count n covers all of them.
            if (s.name && s.name[0] && !s.deleted) ++used;
        }
    }
    // The older layout keeps both counts as 16-bit values at 44 and 46 of the directory, the
    // current one as 32-bit values at 28 and 32.
    if (old) {
        put16(b, dir + 44, n);
        put16(b, dir + 46, used);
    } else {
        put32(b, dir + 28, n);
        put32(b, dir + 32, used);
    }
    return b;
}

// Puts the given bytes on disk and holds a library handle for them. dir must be declared before
// path, whose initializer uses it. The handle is freed in the destructor's body, before the
// members and with them dir are destroyed.
struct Lib {
    OlbDir dir;
    std::string path;
    GmHandle lib;
    explicit Lib(const Bytes& b, const char* type = "OLB") : path(dir.file("t.olb"))
    {
        putFile(path, b);
        lib = newLib(path, type);
    }
    ~Lib() { olbFreeLib(lib); }
};

TEST(OlbCheck, CodesOfTheFileCheck)
{
    MsgRecorder rec;
    EXPECT_EQ(kOlbErrNoLib, olbCheckFile(nullptr));
    OlbDir dir;
    // A handle can be made for a file that does not exist. The absence shows only when the file is
    // checked.
    GmHandle missing = newLib(dir.file("none.olb"));
    EXPECT_EQ(kOlbErrOpen, olbCheckFile(missing));
    EXPECT_EQ(kOlbErrOpen, olbGetLastErr());
    olbFreeLib(missing);
    {
        Lib ok(buildFile({{"A", false, true, 0}}));
        EXPECT_EQ(kOlbOk, olbCheckFile(ok.lib));
    }
    {
        Lib old(buildFile({{"A", false, true, 0}}, true));
        // The file check refuses the older layout, although olbReadLibHdr reads it.
        EXPECT_EQ(kOlbErrRead, olbCheckFile(old.lib));
    }
    {
        Lib other(buildFile({{"A", false, true, 0}}, false, "FORMDB"));
        EXPECT_EQ(kOlbErrRead, olbCheckFile(other.lib));
    }
    {
        Lib id(buildFile({{"A", false, true, 0}}));
        GmHandle own = gmPrefixFromBytes("ID", 2);
        olbFreeIdBlock(id.lib);
        // The file was built without this block, so the comparison fails until the check is
        // switched off.
        olbSetIdBlock(id.lib, own);
        EXPECT_EQ(kOlbErrId, olbCheckFile(id.lib));
        olbNoIdCheck(id.lib);   // object libraries open whatever their block
        EXPECT_EQ(kOlbOk, olbCheckFile(id.lib));
        // With the check on again, a comparison function that answers 1 lets the same file
        // through.
        olbSetIdCheck(id.lib, true);
        olbSetCompare(id.lib, [](GmHandle, GmHandle) { return 1; });
        EXPECT_EQ(kOlbOk, olbCheckFile(id.lib));
    }
    {
        Bytes b = buildFile({{"A", false, true, 0}});
        // Offset 40 holds the 4 that is found only in the current head. With 0 there the code is
        // the same as for a wrong type, but a message is shown too.
        put32(b, 40, 0);
        Lib bad(b);
        rec.clear();
        EXPECT_EQ(kOlbErrRead, olbCheckFile(bad.lib));
        ASSERT_EQ(1u, rec.count());
        EXPECT_EQ(0u, rec.last().text.find("Read packet error"));
    }
}

TEST(OlbRead, BadFilesGiveTheirMessagesAndNoDirectory)
{
    Bytes good = buildFile({{"A", false, true, 0}});
    Bytes empty;
    // 30 bytes end inside the head, which needs 40 even in the older layout.
    Bytes shortHdr(good.begin(), good.begin() + 30);
    Bytes foreignLogo = good;
    memcpy(&foreignLogo[0], "Other", 6);
    Bytes foreignType = good;
    // The eighth byte is the NUL that ends the new type.
    memcpy(&foreignType[16], "PALETTE", 8);
    const Bytes* cases[] = {&empty, &shortHdr, &foreignLogo, &foreignType};
    for (const Bytes* b : cases) {
        Lib lib(*b);
        MsgRecorder rec;
        GmHandle hdr = olbReadLibHdr(nullptr, lib.lib);
        EXPECT_EQ(nullptr, hdr);
        ASSERT_EQ(1u, rec.count());
        EXPECT_EQ("Error reading (olb): " + lib.path, rec.last().text);
        EXPECT_EQ(*b, fileBytes(lib.path));
        // Storing must fail as well and leave the file byte for byte as it was, or a foreign file
        // could be overwritten. This holds for the empty file too.
        EXPECT_EQ(0, store(lib.lib, "B", "b"));
        EXPECT_EQ(*b, fileBytes(lib.path));
    }
    Bytes longDir = good;
    // The directory's own length, at offset 44, now reaches far past the end of the file. The head
    // is good, so the message is a different one and names the code.
    put32(longDir, 44, 100000);
    Lib lib(longDir);
    MsgRecorder rec;
    EXPECT_EQ(nullptr, olbReadLibHdr(nullptr, lib.lib));
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ("Error reading LibHdr, err code = -1", rec.last().text);
}

TEST(OlbRead, SizeRuleHoldsForEveryReader)
{
    Bytes b = buildFile({{"A", false, true, 0}, {"B", false, true, 0}, {"C", false, true, 0}});
    put32(b, 44 + 32, 4);   // used count above the slot count
    Lib lib(b);
    MsgRecorder rec;
    int code = 0;
    // The readers below share one rule for the directory, and each reports a breach with one box,
    // which makes four.
    EXPECT_EQ(nullptr, olbReadHdrFile(nullptr, lib.path.c_str(), &code));
    EXPECT_EQ(-1, code);
    EXPECT_EQ(nullptr, olbReadLibHdr(nullptr, lib.lib));
    EXPECT_EQ(nullptr, olbOpenCursor(nullptr, lib.lib));
    EXPECT_EQ(0, olbGetObjCount(nullptr, lib.lib));
    ASSERT_EQ(4u, rec.count());
    for (const RecordedBox& box : rec.boxes()) EXPECT_EQ("Error reading (olb): " + lib.path, box.text);
    rec.clear();
    // A file that cannot be found gives its own code, -4, and no box, so the caller has to report
    // it.
    EXPECT_EQ(nullptr, olbReadHdrFile(nullptr, (lib.path + "x").c_str(), &code));
    EXPECT_EQ(-4, code);
    EXPECT_EQ(0u, rec.count());
}

TEST(OlbRead, OlderLayoutReadsAndBecomesCurrentOnStore)
{
    FixedClock clock;
    // Five slots, but only three count as used: one is empty, and "D" is deleted although it has a
    // record.
    Lib lib(buildFile({{"A", false, true, 0}, {"B", false, true, 0}, {"C", false, true, 0}, {"", false, false, 0},
                       {"D", true, true, 0}},
                      true));
    GmHandle hdr = olbReadLibHdr(nullptr, lib.lib);
    ASSERT_NE(nullptr, hdr);
    {
        GmLock<LibHdr> h(hdr);
        EXPECT_EQ(5, h->slots);
        EXPECT_EQ(3, h->used);
        // Reading moves the 16-bit counts into the fields of the current layout and clears the old
        // ones, so later code needs to look in one place only.
        EXPECT_EQ(0, h->oldSlots);
        EXPECT_EQ(0, h->oldUsed);
    }
    gmFree(hdr);
    EXPECT_TRUE(olbIsOldVersion(nullptr, lib.lib));
    ASSERT_EQ(1, store(lib.lib, "E", "rec E"));
    Bytes b = fileBytes(lib.path);
    EXPECT_EQ(0, memcmp(&b[8], "2.0", 4));
    EXPECT_EQ(4, get32(b, 40));
    // The directory now starts at 44, and "E" raises the used count from 3 to 4.
    EXPECT_EQ(4, headOf(b, 44).used);
    // The longer head shifts what follows it. Reading each entry by name shows that its offset
    // still leads to its own record.
    for (const char* n : {"A", "B", "C", "E"}) {
        GmHandle r = olbReadObjNamed(nullptr, lib.lib, n);
        EXPECT_EQ(std::string("rec ") + n, recordText(r));
        gmFree(r);
    }
}

TEST(OlbRead, DirectoryWriteOnOlderLayoutReappliesByName)
{
    FixedClock clock;
    Lib lib(buildFile({{"A", false, true, 0}, {"B", false, true, 0}, {"C", false, true, 0}}, true));
    // Here 0 means success. A delete writes only the directory, yet it too brings an older file to
    // the current layout first.
    EXPECT_EQ(0, olbDeleteObj(nullptr, lib.lib, "B"));
    EXPECT_FALSE(olbIsOldVersion(nullptr, lib.lib));
    GmHandle hdr = olbReadLibHdr(nullptr, lib.lib);
    ASSERT_NE(nullptr, hdr);
    EXPECT_EQ(-1, olbFindEntry(hdr, "B"));
    EXPECT_EQ(2, olbFindEntry(hdr, "C"));   // B keeps its slot, marked deleted
    gmFree(hdr);
    GmHandle r = olbReadObjNamed(nullptr, lib.lib, "C");
    EXPECT_EQ("rec C", recordText(r));
    gmFree(r);
    EXPECT_TRUE(olbVerify(nullptr, lib.lib));
}

TEST(OlbEntries, OrdinalsLookupsAndValidity)
{
    // Valid entries are A, B and C in slots 0, 3 and 5, with the ordinals 0, 1 and 2. The others
    // are empty, deleted or without a record, and take a slot but no ordinal.
    Lib lib(buildFile({{"A", false, true, 0}, {"", false, false, 0}, {"X", true, true, 0}, {"B", false, true, 0},
                       {"Zero", false, false, 0}, {"C", false, true, 0}}));
    GmHandle hdr = olbReadLibHdr(nullptr, lib.lib);
    ASSERT_NE(nullptr, hdr);
    // The same entry has ordinal 2 and slot 5, so the two numbers must not be exchanged. Both
    // lookups ignore case where it differs.
    EXPECT_EQ(2, olbFindOrdinal(hdr, "c"));
    EXPECT_EQ(5, olbFindEntry(hdr, "C"));
    EXPECT_EQ(-1, olbFindEntry(hdr, ""));
    EXPECT_EQ(-1, olbFindEntry(hdr, "Zero"));
    EXPECT_EQ(-1, olbFindEntry(hdr, "X"));
    EXPECT_EQ(1, olbGetOrdinalByName(nullptr, lib.lib, "b"));
    LibEntry e;
    memset(&e, 0, sizeof e);
    strcpy(e.name, "N");
    // An offset of zero or below means that there is no record, even when the name is set.
    EXPECT_FALSE(olbEntryIsValid(&e));
    e.offset = -1;
    EXPECT_FALSE(olbEntryIsValid(&e));
    e.offset = 1;
    EXPECT_TRUE(olbEntryIsValid(&e));
    char name[32] = "untouched";
    EXPECT_FALSE(olbGetEntryName(hdr, -1, name));
    gmFree(hdr);
    // Ordinal 1 skips the empty and the deleted slot and arrives at slot 3.
    GmHandle r = olbReadNthObj(nullptr, lib.lib, 1, name);
    EXPECT_STREQ("B", name);
    EXPECT_EQ("rec B", recordText(r));
    gmFree(r);
}

TEST(OlbCursor, WalksValidSlotsAndEndsWithStatus)
{
    Lib lib(buildFile({{"A", true, true, 0}, {"B", true, true, 0}, {"C", false, true, 0}}));
    GmHandle cursor = olbOpenCursor(nullptr, lib.lib);
    ASSERT_NE(nullptr, cursor);
    EXPECT_EQ(1, olbCursorUsedCount(cursor));
    EXPECT_EQ(lib.lib, olbCursorGetLib(cursor));
    char name[32];
    // Starts at a value that is neither 0 nor -1, so that the checks show it was written.
    int status = 5;
    // The first two slots are deleted, so the walk starts at slot 2.
    GmHandle r = olbCursorFirst(cursor, name, &status);
    EXPECT_EQ(0, status);
    EXPECT_STREQ("C", name);
    EXPECT_EQ("rec C", recordText(r));
    gmFree(r);
    EXPECT_EQ(2, olbCursorSlot(cursor));
    r = olbCursorNext(cursor, name, &status);
    EXPECT_EQ(nullptr, r);
    EXPECT_EQ(-1, status);
    EXPECT_TRUE(olbCursorAtEnd(status));
    // At the end the cursor stands at the slot count, one past the last slot.
    EXPECT_EQ(3, olbCursorSlot(cursor));
    // Slot 0 is deleted, so nothing is read, and the failed call leaves the cursor where it was.
    EXPECT_EQ(nullptr, olbCursorAt(cursor, 0, name, &status));
    EXPECT_EQ(3, olbCursorSlot(cursor));
    // Finding by name works from the end position too, with no need to go back to the first entry.
    r = olbCursorByName(cursor, "c", &status);
    EXPECT_EQ("rec C", recordText(r));
    gmFree(r);
    r = olbCursorNth(cursor, 0, name, &status);
    EXPECT_EQ("rec C", recordText(r));
    gmFree(r);
    olbCloseCursor(nullptr, &cursor);
    EXPECT_EQ(nullptr, cursor);
    // Closing has set the handle to null, and a second close must accept that.
    olbCloseCursor(nullptr, &cursor);
}

TEST(OlbCursor, NthQuietReadsWithoutABoxAndAnswersNoneForACutRecord)
{
    Bytes b = buildFile({{"A", false, true, 0}, {"B", false, true, 0}});
    // The second record claims more bytes than the file holds.
    b.resize(b.size() - 3);
    Lib lib(b);
    // The directory is whole, so the cursor opens. The damage shows only when the second record is
    // read.
    GmHandle cursor = olbOpenCursor(nullptr, lib.lib);
    ASSERT_NE(nullptr, cursor);
    MsgRecorder rec;
    char name[32];
    int status = 5;
    GmHandle r = olbCursorNthQuiet(cursor, 0, name, &status);
    EXPECT_EQ("rec A", recordText(r));
    EXPECT_STREQ("A", name);
    EXPECT_EQ(0, status);
    gmFree(r);
    // The first call meets the cut record, and the second asks for an ordinal past the last entry.
    // Both give null without a box.
    EXPECT_EQ(nullptr, olbCursorNthQuiet(cursor, 1, name, &status));
    EXPECT_EQ(nullptr, olbCursorNthQuiet(cursor, 2, name, &status));
    EXPECT_EQ(0u, rec.count());
    // The reporting read says so.
    EXPECT_EQ(nullptr, olbCursorNth(cursor, 1, name, &status));
    EXPECT_EQ(1u, rec.count());
    olbCloseCursor(nullptr, &cursor);
}

TEST(OlbLists, NamesSlotsAndSearches)
{
    Lib lib(buildFile({{"A", false, true, 0}, {"Tab", false, true, 0}, {"gone", true, true, 0}, {"B", false, true, 0},
                       {"ABC", false, true, 0}}));
    GmHandle list = olbGetNameList(nullptr, lib.lib, ',');
    {
        GmLock<char> t(list);
        // Each name is followed by the separator, the last one too, and the deleted entry is left
        // out.
        EXPECT_STREQ("A,Tab,B,ABC,", t.get());
    }
    gmFree(list);
    int32_t n = 0;
    // The slots come in the order of the names asked for, not in file order. "X" is unknown and is
    // skipped without leaving a gap.
    GmHandle slots = olbSlotsFromNames(nullptr, lib.lib, "B;X;A", ';', &n);
    ASSERT_EQ(2, n);
    {
        GmLock<int32_t> s(slots);
        EXPECT_EQ(3, s.get()[0]);
        EXPECT_EQ(0, s.get()[1]);
    }
    gmFree(slots);
    GmHandle hdr = olbReadLibHdr(nullptr, lib.lib);
    // The text may stand anywhere and in either case: "Tab" in slot 1 and "ABC" in slot 4 both
    // match.
    slots = olbSearchNames(hdr, "ab", false, &n);
    ASSERT_EQ(2, n);
    {
        GmLock<int32_t> s(slots);
        EXPECT_EQ(1, s.get()[0]);
        EXPECT_EQ(4, s.get()[1]);
    }
    gmFree(slots);
    // With true only slot 1 comes back, the first match in slot order and the one that holds the
    // text exactly as written.
    slots = olbSearchNames(hdr, "ab", true, &n);
    ASSERT_EQ(1, n);
    {
        GmLock<int32_t> s(slots);
        EXPECT_EQ(1, s.get()[0]);
    }
    gmFree(slots);
    // No match gives a null handle and a count of zero, so there is nothing to free.
    EXPECT_EQ(nullptr, olbSearchNames(hdr, "zz", true, &n));
    EXPECT_EQ(0, n);
    gmFree(hdr);
}

TEST(OlbLists, SearchByDayOfStoring)
{
    struct tm day = {};
    day.tm_year = 2026 - 1900;
    // Months count from zero, so 2 is March, both here and in the calls to olbSearchByDate.
    day.tm_mon = 2;
    day.tm_mday = 1;
    day.tm_hour = 0;
    day.tm_min = 5;
    // Lets mktime find out whether daylight saving time applies.
    day.tm_isdst = -1;
    const int32_t firstMarch = static_cast<int32_t>(mktime(&day));
    // "On" is stored five minutes after local midnight and "Before" ten minutes earlier, at 23:55
    // of the previous day. Only a limit at local midnight separates them.
    Lib lib(buildFile({{"Before", false, true, firstMarch - 600}, {"On", false, true, firstMarch},
                       {"After", false, true, firstMarch + 86400 * 3}}));
    int32_t n = 0;
    GmHandle slots = olbSearchByDate(lib.lib, 2026, 2, 1, true, &n);
    ASSERT_EQ(2, n);
    {
        GmLock<int32_t> s(slots);
        EXPECT_EQ(1, s.get()[0]);
        EXPECT_EQ(2, s.get()[1]);
    }
    gmFree(slots);
    // Two entries lie on the day or earlier, just as two lie on it or later. Only the count is
    // checked here.
    slots = olbSearchByDate(lib.lib, 2026, 2, 1, false, &n);
    EXPECT_EQ(2, n);
    gmFree(slots);
}

TEST(OlbVerify, FailsWhenTheLastRecordIsCutShort)
{
    Bytes b = buildFile({{"A", false, true, 0}, {"B", false, true, 0}});
    {
        Lib whole(b);
        EXPECT_TRUE(olbVerify(nullptr, whole.lib));
    }
    // The record of "B" still claims 12 bytes, but 9 are left. It is the last record, so "A" and
    // the directory are untouched.
    b.resize(b.size() - 3);
    Lib cut(b);
    MsgRecorder rec;
    EXPECT_FALSE(olbVerify(nullptr, cut.lib));
    GmHandle r = olbReadObjNamed(nullptr, cut.lib, "B");
    EXPECT_EQ(nullptr, r);
}

TEST(OlbListBox, FillsNamesInSlotOrderOrEmptiesTheBox)
{
    // Without the LBS_SORT style the box keeps its rows in the order they were added, which the
    // check of slot order needs.
    HWND box = CreateWindowA("LISTBOX", "", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, box);
    SendMessageA(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("stale"));
    {
        Lib none(buildFile({{"A", true, true, 0}}));
        GmHandle hdr = olbReadLibHdr(nullptr, none.lib);
        // No valid entry gives -2, and the old row must still go, or the box would show names from
        // another library.
        EXPECT_EQ(-2, olbFillListBoxFrom(box, hdr, nullptr, 0));
        EXPECT_EQ(0, SendMessageA(box, LB_GETCOUNT, 0, 0));
        gmFree(hdr);
    }
    EXPECT_EQ(-3, olbFillListBoxFrom(box, nullptr, nullptr, 0));
    Lib lib(buildFile({{"One", false, true, 0}, {"x", true, true, 0}, {"Two", false, true, 0}}));
    // The deleted entry gets no row, so row 1 stands for slot 2 and a row number is not a slot
    // number.
    EXPECT_EQ(2, olbFillListBoxLib(box, lib.lib));
    ASSERT_EQ(2, SendMessageA(box, LB_GETCOUNT, 0, 0));
    char text[64];
    SendMessageA(box, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ("One", text);
    SendMessageA(box, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ("Two", text);
    // Filling selects the first row, so olbReadSelected has an entry to read although nothing was
    // clicked.
    EXPECT_EQ(0, SendMessageA(box, LB_GETCURSEL, 0, 0));
    GmHandle r = olbReadSelected(box, lib.lib);
    EXPECT_EQ("rec One", recordText(r));
    gmFree(r);
    DestroyWindow(box);
}
}  // namespace
