// Creating and storing into library containers: the bytes on disk after
// each kind of store, names, deleted entries and the whole-file writers.
#include "tests/store/olbtest_util.h"

namespace {
// Exercises the writing side of the container and checks the result byte by byte in the file. A
// store has two paths: appending in place while the directory has room, or rewriting the whole
// file, which closes up deleted entries and leaves 64 free slots. Most tests tell the paths apart
// by the slot count, since an append leaves it alone. Failures come in through replaced system
// hooks, and the usual check is that the file equals a copy taken beforehand and that no extra
// file stays in the folder. FixedClock makes the stored times predictable.
const size_t kEmptyDir = 44;   // header + empty identification block

TEST(OlbCreate, WritesHeaderBlockAndEmptyHead)
{
    OlbDir dir;
    FixedClock clock(1234567);
    GmHandle lib = newLib(dir.file("a.olb"));
    ASSERT_EQ(1, olbCreateFile(nullptr, lib, dir.file("a.olb").c_str()));
    Bytes b = fileBytes(dir.file("a.olb"));
    // 40 bytes of file header, an identification block of 4 and a directory head of 68 make 112.
    ASSERT_EQ(112u, b.size());
    EXPECT_EQ(0, memcmp(&b[8], "2.0\0", 4));
    EXPECT_EQ(0, memcmp(&b[16], "OLB\0", 4));
    // The block's length word counts itself, so an empty identification block has length 4 rather
    // than 0.
    EXPECT_EQ(4, get32(b, 40));
    EXPECT_EQ(68, get32(b, 44));
    EXPECT_EQ(332, b[48] | (b[49] << 8));
    EXPECT_EQ(0, get32(b, 44 + 28));
    EXPECT_EQ(0, get32(b, 44 + 32));
    EXPECT_EQ(1234567, get32(b, 44 + 36));
    olbFreeLib(lib);

    GmHandle id = gmPrefixFromBytes("FORMID", 6);
    lib = newLib(dir.file("b.xdb"), "FORMDB", id);
    ASSERT_EQ(1, olbCreateFile(nullptr, lib, dir.file("b.xdb").c_str()));
    b = fileBytes(dir.file("b.xdb"));
    // Six bytes of identification and their length word make a block of 10, which moves the
    // directory head from 44 to 50.
    EXPECT_EQ(40u + 10 + 68, b.size());
    EXPECT_EQ(10, get32(b, 40));
    EXPECT_EQ(0, memcmp(&b[44], "FORMID", 6));
    EXPECT_EQ(68, get32(b, 50));
    olbFreeLib(lib);
}

TEST(OlbStore, FirstRewritesSecondAppendsInPlace)
{
    OlbDir dir;
    FixedClock clock(1000);
    const std::string path = dir.file("a.olb");
    GmHandle lib = newLib(path);
    ASSERT_EQ(1, olbCreateFile(nullptr, lib, path.c_str()));
    olbTestNow() = 2000;
    ASSERT_EQ(1, store(lib, "First", "one"));
    Bytes b = fileBytes(path);
    LibHdr h = headOf(b, kEmptyDir);
    // A new library has no slots, so the first store must rewrite: one record plus 64 free slots
    // gives 65.
    EXPECT_EQ(65, h.slots);
    EXPECT_EQ(1, h.used);
    EXPECT_EQ(68u + 48 * 65, h.size);
    // The rewrite carries the creation time over and moves only the time of the last update.
    EXPECT_EQ(1000, h.created);
    EXPECT_EQ(2000, h.updated);
    LibEntry e0 = entryOf(b, kEmptyDir, 0);
    EXPECT_STREQ("First", e0.name);
    // Offsets count from the start of the file: 44 + 68 + 3120 = 3232, the first byte after the
    // directory.
    EXPECT_EQ(44 + 68 + 48 * 65, e0.offset);
    EXPECT_EQ(2000, e0.stored);
    EXPECT_EQ(10, get32(b, e0.offset));   // 4 + kind 2 + "one\0"
    EXPECT_EQ(10, h.largest);
    // Kept to show that the next store puts its record exactly at the present end of the file.
    const size_t oldEnd = b.size();

    olbTestNow() = 3000;
    ASSERT_EQ(1, store(lib, "Second", "a longer one"));
    b = fileBytes(path);
    h = headOf(b, kEmptyDir);
    EXPECT_EQ(65, h.slots);
    EXPECT_EQ(2, h.used);
    EXPECT_EQ(68u + 48 * 65, h.size);
    EXPECT_EQ(3000, h.updated);
    // Length word 4, kind 2 and the 12 letters with their NUL, 13, make 19, which replaces 10 as
    // the largest record.
    EXPECT_EQ(19, h.largest);
    LibEntry e1 = entryOf(b, kEmptyDir, 1);
    EXPECT_STREQ("Second", e1.name);
    EXPECT_EQ(static_cast<int32_t>(oldEnd), e1.offset);
    EXPECT_EQ(oldEnd + 19, b.size());
    // The first record has not moved, and neither have the slot count and the directory size: that
    // is what marks an append in place.
    EXPECT_EQ(e0.offset, entryOf(b, kEmptyDir, 0).offset);

    // The record was stored as Second, so the lookup ignores case.
    GmHandle r = olbReadObjNamed(nullptr, lib, "second");
    EXPECT_EQ("a longer one", recordText(r));
    gmFree(r);
    olbFreeLib(lib);
}

TEST(OlbStore, SameNameReplacesAndRewriteDropsOldBytes)
{
    OlbDir dir;
    FixedClock clock;
    const std::string path = dir.file("a.olb");
    GmHandle lib = newLib(path);
    olbCreateFile(nullptr, lib, path.c_str());
    store(lib, "Keep", "keep");
    store(lib, "Name", "OLD-CONTENT");
    // The name differs only in case, so this replaces the entry instead of adding a second one.
    ASSERT_EQ(1, store(lib, "NAME", "new content"));
    Bytes b = fileBytes(path);
    LibEntry e1 = entryOf(b, kEmptyDir, 1);
    EXPECT_EQ(1, e1.deleted);
    // Passes when all 32 bytes of the name are zero. A replaced entry loses its name, while one
    // removed by olbDeleteObj keeps it and can be restored.
    EXPECT_EQ(0, bufIsZero(e1.name, 32) ? 0 : 1);
    EXPECT_STREQ("NAME", entryOf(b, kEmptyDir, 2).name);
    EXPECT_EQ(2, headOf(b, kEmptyDir).used);
    std::string text(b.begin(), b.end());
    // An append in place reclaims nothing, so the replaced record's bytes are still in the file,
    // though no valid entry leads to them.
    EXPECT_NE(std::string::npos, text.find("OLD-CONTENT"));
    // A store into a "1.0"-free, full-slot case is forced by an empty store.
    ASSERT_EQ(1, olbAppendObj(nullptr, lib, nullptr, ""));
    b = fileBytes(path);
    text.assign(b.begin(), b.end());
    EXPECT_EQ(std::string::npos, text.find("OLD-CONTENT"));
    EXPECT_EQ(2, headOf(b, kEmptyDir).used);
    // The rewrite keeps the two valid records and adds 64 free slots. The deleted entry between
    // them is gone, so NAME moves from slot 2 to slot 1.
    EXPECT_EQ(66, headOf(b, kEmptyDir).slots);
    EXPECT_STREQ("Keep", entryOf(b, kEmptyDir, 0).name);
    EXPECT_STREQ("NAME", entryOf(b, kEmptyDir, 1).name);
    GmHandle r = olbReadObjNamed(nullptr, lib, "name");
    EXPECT_EQ("new content", recordText(r));
    gmFree(r);
    olbFreeLib(lib);
}

TEST(OlbStore, NamesAreTrimmedAndCut)
{
    // The field holds 32 bytes with the NUL, so the 40 digits are cut to 31 characters. Blanks and
    // line ends go from both ends, in any mixture.
    const struct { const char* given; const char* stored; } cases[] = {
        {"  Two blanks\r\n", "Two blanks"},
        {"1234567890123456789012345678901234567890", "1234567890123456789012345678901"},
        {"\n\rx\r", "x"},
        {"plain", "plain"},
    };
    for (const auto& c : cases) {
        char out[32];
        olbCleanName(c.given, out);
        EXPECT_STREQ(c.stored, out) << c.given;
    }
    OlbDir dir;
    FixedClock clock;
    GmHandle lib = newLib(dir.file("a.olb"));
    olbCreateFile(nullptr, lib, dir.file("a.olb").c_str());
    ASSERT_EQ(1, store(lib, "  Padded \r\n", "p"));
    GmHandle list = olbGetNameList(nullptr, lib, ',');
    GmLock<char> text(list);
    // The separator follows every name, the last one included.
    EXPECT_STREQ("Padded,", text.get());
    olbFreeLib(lib);
    gmFree(list);
}

TEST(OlbStore, RecordWithoutNameIsRefusedAndFileUnchanged)
{
    OlbDir dir;
    FixedClock clock;
    const std::string path = dir.file("a.olb");
    GmHandle lib = newLib(path);
    olbCreateFile(nullptr, lib, path.c_str());
    store(lib, "A", "a");
    store(lib, "B", "b");
    Bytes before = fileBytes(path);
    MsgRecorder rec;
    EXPECT_EQ(0, store(lib, "", "x"));
    // Blanks and line ends trim to nothing, so this counts as no name, just like the empty string.
    // An empty name is accepted only together with a null record, which asks for a compaction.
    EXPECT_EQ(0, store(lib, " \r\n", "x"));
    EXPECT_EQ(2u, rec.count());
    EXPECT_EQ("A record cannot be stored without a name.", rec.last().text);
    EXPECT_EQ(before, fileBytes(path));
    olbFreeLib(lib);
}

TEST(OlbNames, GeneratedNamesWrapAndSkipTaken)
{
    // The header is built in memory, as name generation needs no file. One of its two slots
    // already holds NM000001.
    GmHandle hdr = gmReAlloc(nullptr, 68 + 48 * 2);
    {
        GmLock<unsigned char> p(hdr);
        LibHdr* h = reinterpret_cast<LibHdr*>(p.get());
        h->size = 68 + 48 * 2;
        h->slots = 2;
        h->used = 1;
        // The highest number of six digits: the next one wraps round to 1, finds NM000001 taken
        // and goes on to 2.
        h->nameCounter = 999999;
        LibEntry* e = reinterpret_cast<LibEntry*>(p.get() + 68);
        strcpy(e[0].name, "NM000001");
        e[0].offset = 100;
    }
    char name[32];
    ASSERT_TRUE(olbNextName(hdr, name));
    EXPECT_STREQ("NM000002", name);
    {
        GmLock<LibHdr> h(hdr);
        // The counter keeps the number handed out, not the one first tried, so the search does not
        // start over at a taken name.
        EXPECT_EQ(2, h->nameCounter);
        h->nameCounter = 41;
    }
    ASSERT_TRUE(olbNextName(hdr, name));
    // Without a wrap or a collision the counter just goes up by one, from 41 to 42.
    EXPECT_STREQ("NM000042", name);
    gmFree(hdr);
}

TEST(OlbStore, FromThirtyTwoDeletedEveryStoreRewrites)
{
    OlbDir dir;
    FixedClock clock;
    const std::string path = dir.file("a.olb");
    GmHandle lib = newLib(path);
    olbCreateFile(nullptr, lib, path.c_str());
    // 33 records in 65 slots leave 32 free. The rewrite below is thus brought on by the number of
    // deleted entries, not by a lack of room.
    for (int i = 0; i < 33; ++i) store(lib, "R" + std::to_string(i), "record " + std::to_string(i));
    for (int i = 0; i < 32; ++i) EXPECT_EQ(0, olbDeleteObj(nullptr, lib, ("R" + std::to_string(i)).c_str()));
    Bytes b = fileBytes(path);
    EXPECT_EQ(1, headOf(b, kEmptyDir).used);
    // Deleting only marks entries; the slots are not given back until a rewrite.
    EXPECT_EQ(65, headOf(b, kEmptyDir).slots);
    ASSERT_EQ(1, store(lib, "After", "after"));
    b = fileBytes(path);
    EXPECT_EQ(2, headOf(b, kEmptyDir).used);
    // Two valid records, R32 and After, plus 64 free slots. R32 moves from slot 32 to slot 0.
    EXPECT_EQ(66, headOf(b, kEmptyDir).slots);
    EXPECT_STREQ("R32", entryOf(b, kEmptyDir, 0).name);
    EXPECT_STREQ("After", entryOf(b, kEmptyDir, 1).name);
    olbFreeLib(lib);
}

// A library whose next store is a full rewrite (32 deleted entries).
std::string rewriteCase(const OlbDir& dir, GmHandle* lib)
{
    const std::string path = dir.file("a.olb");
    *lib = newLib(path);
    olbCreateFile(nullptr, *lib, path.c_str());
    // Two records, R32 and R33, outlive the deletions, so the rewrite has old records to copy
    // besides the new one.
    for (int i = 0; i < 34; ++i) store(*lib, "R" + std::to_string(i), "record " + std::to_string(i));
    for (int i = 0; i < 32; ++i) olbDeleteObj(nullptr, *lib, ("R" + std::to_string(i)).c_str());
    return path;
}

TEST(OlbStore, FailedWriteAtEachStepLeavesFileIdentical)
{
    OlbDir dir;
    FixedClock clock;
    GmHandle lib = nullptr;
    const std::string path = rewriteCase(dir, &lib);
    const Bytes before = fileBytes(path);
    MsgRecorder rec;
    int failures = 0;
    // Each round fails one write later than the round before, so every write of the rewrite is the
    // first to fail once. The loop ends with the first store that gets through.
    for (int n = 1; n < 20; ++n) {
        int ok;
        {
            // The scope puts the real write function back before the file is compared.
            WriteFailure fail(n);
            ok = store(lib, "New", "new record");
        }
        if (ok) break;   // the n-th write is past the last one
        ++failures;
        EXPECT_EQ(before, fileBytes(path)) << "write " << n;
        // Only the library itself may be left: a rewrite that fails has to remove whatever it had
        // written beside it.
        EXPECT_EQ(1u, dir.files().size()) << "write " << n;
    }
    // Guards against a loop that proves nothing because the store succeeded at once.
    EXPECT_GE(failures, 5);
    olbFreeLib(lib);
}

TEST(OlbStore, FailedInPlaceAppendFallsBackToRewrite)
{
    OlbDir dir;
    FixedClock clock;
    const std::string path = dir.file("a.olb");
    GmHandle lib = newLib(path);
    olbCreateFile(nullptr, lib, path.c_str());
    store(lib, "A", "a");
    MsgRecorder rec;
    {
        // Only the first write (the record at the end of the file) fails.
        struct Once {
            static BOOL WINAPI write(HANDLE h, LPCVOID p, DWORD n, LPDWORD d, LPOVERLAPPED o)
            {
                static int calls = 0;
                // Failing just once is the point: WriteFailure keeps failing after its first hit
                // and would stop the rewrite as well.
                if (++calls == 1) {
                    if (d) *d = 0;
                    return FALSE;
                }
                return WriteFile(h, p, n, d, o);
            }
        };
        FlOsHooks saved = flGetOsHooks(), hooks = saved;
        hooks.writeFile = Once::write;
        flSetOsHooks(&hooks);
        // The store still answers 1, because the rewrite makes up for the failed append.
        EXPECT_EQ(1, store(lib, "B", "b"));
        flSetOsHooks(&saved);
    }
    Bytes b = fileBytes(path);
    EXPECT_EQ(2, headOf(b, kEmptyDir).used);
    // Two records plus 64 free slots. An append would have left the 65 slots of the first store.
    EXPECT_EQ(66, headOf(b, kEmptyDir).slots);   // rewritten, not appended
    // The failed write is reported even though the record was stored in the end.
    EXPECT_GE(rec.count(), 1u);
    GmHandle r = olbReadObjNamed(nullptr, lib, "B");
    EXPECT_EQ("b", recordText(r));
    gmFree(r);
    olbFreeLib(lib);
}

TEST(OlbStore, TooLittleSpaceAndHeldFileLeaveItUntouched)
{
    OlbDir dir;
    FixedClock clock;
    const std::string path = dir.file("a.olb");
    GmHandle lib = newLib(path);
    olbCreateFile(nullptr, lib, path.c_str());
    store(lib, "A", "a");
    const Bytes before = fileBytes(path);
    MsgRecorder rec;
    {
        FlOsHooks saved = flGetOsHooks(), hooks = saved;
        // Reports 100 bytes free for whatever path is asked about, less than the store demands
        // even though the record itself is only a few bytes long.
        hooks.diskFreeEx = [](LPCSTR, PULARGE_INTEGER a, PULARGE_INTEGER t, PULARGE_INTEGER f) -> BOOL WINAPI {
            a->QuadPart = t->QuadPart = f->QuadPart = 100;
            return TRUE;
        };
        flSetOsHooks(&hooks);
        EXPECT_EQ(0, store(lib, "B", "b"));
        flSetOsHooks(&saved);
    }
    // Exactly one message: unlike a failed write, a lack of space is not followed by an attempt to
    // rewrite.
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ("Not enough disk space for save.", rec.last().text);
    EXPECT_EQ(before, fileBytes(path));

    // The open cursor keeps hold of the library file, and this is what makes the next store fail.
    GmHandle cursor = olbOpenCursor(nullptr, lib);
    ASSERT_NE(nullptr, cursor);
    rec.clear();
    EXPECT_EQ(0, store(lib, "B", "b"));
    ASSERT_GE(rec.count(), 1u);
    EXPECT_EQ(before, fileBytes(path));
    // Closing also clears the caller's handle.
    olbCloseCursor(nullptr, &cursor);
    EXPECT_EQ(nullptr, cursor);
    olbFreeLib(lib);
}

// The disk-space message of a store into a library with room waits with the
// library closed: another program may open it meanwhile.
std::string& heldPath()
{
    // The message sink is a plain function with no argument for context, so the path and the
    // counter reach it through these function statics.
    static std::string path;
    return path;
}
int& opensDuringBox()
{
    static int n = 0;
    return n;
}
int openingSink(HWND, const char*, const char*, unsigned)
{
    // Share mode 0 succeeds only if no other handle to the file is open, in this process or
    // another. A store still holding the library during the message would make this open fail and
    // leave the counter as it was.
    HANDLE h = CreateFileA(heldPath().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        ++opensDuringBox();
        CloseHandle(h);
    }
    return IDOK;
}

TEST(OlbStore, TheDiskSpaceMessageWaitsWithTheLibraryClosed)
{
    OlbDir dir;
    FixedClock clock;
    const std::string path = dir.file("a.olb");
    GmHandle lib = newLib(path);
    olbCreateFile(nullptr, lib, path.c_str());
    store(lib, "A", "a");
    store(lib, "B", "b");
    const Bytes before = fileBytes(path);
    heldPath() = path;
    opensDuringBox() = 0;
    {
        FlOsHooks saved = flGetOsHooks(), hooks = saved;
        hooks.diskFreeEx = [](LPCSTR, PULARGE_INTEGER a, PULARGE_INTEGER t, PULARGE_INTEGER f) -> BOOL WINAPI {
            a->QuadPart = t->QuadPart = f->QuadPart = 100;
            return TRUE;
        };
        flSetOsHooks(&hooks);
        // Takes the place of MsgRecorder here, because the check has to run while the message is
        // up and not after it.
        MsgSinkFn previous = msgSetSink(openingSink);
        EXPECT_EQ(0, store(lib, "C", "c"));
        msgSetSink(previous);
        flSetOsHooks(&saved);
    }
    // One means both that a single message came and that the file could be opened exclusively
    // during it.
    EXPECT_EQ(1, opensDuringBox());
    EXPECT_EQ(before, fileBytes(path));
    olbFreeLib(lib);
}

TEST(OlbDelete, DeleteAndUndeleteChangeOnlyTheDirectory)
{
    OlbDir dir;
    FixedClock clock;
    const std::string path = dir.file("a.olb");
    GmHandle lib = newLib(path);
    olbCreateFile(nullptr, lib, path.c_str());
    store(lib, "A", "a");
    store(lib, "B", "b");
    const Bytes before = fileBytes(path);
    // A time unlike the earlier one, so that a delete touching the update time would show in the
    // comparison below.
    olbTestNow() = 5;
    EXPECT_EQ(0, olbDeleteObj(nullptr, lib, "b"));
    // Deleting a name that is not there also answers 0 and changes nothing, so the result does not
    // tell whether an entry was found.
    EXPECT_EQ(0, olbDeleteObj(nullptr, lib, "missing"));
    Bytes after = fileBytes(path);
    ASSERT_EQ(before.size(), after.size());
    EXPECT_EQ(1, entryOf(after, kEmptyDir, 1).deleted);
    EXPECT_EQ(1, headOf(after, kEmptyDir).used);
    EXPECT_EQ(headOf(before, kEmptyDir).updated, headOf(after, kEmptyDir).updated);
    for (size_t i = 0; i < after.size(); ++i) {
        // Byte 44 + 32 = 76 is the used count, which goes from 2 to 1, and 44 + 68 + 48 + 36 = 196
        // is the deleted flag in slot 1. Every other byte must stay, the record and its name among
        // them.
        const bool changes = i == kEmptyDir + 32 || i == kEmptyDir + 68 + 48 + 36;   // used count, deleted flag
        if (!changes) {
            EXPECT_EQ(before[i], after[i]) << i;
        }
    }

    GmHandle hdr = olbReadLibHdr(nullptr, lib);
    EXPECT_EQ(1, olbCountDeletedNamed(hdr));
    EXPECT_TRUE(olbUnmarkDeleted(hdr, 1));
    EXPECT_TRUE(olbWriteLibHdr(nullptr, lib, hdr));
    // The name, offset and record were never touched, so clearing the mark and raising the count
    // gives back the file byte for byte.
    EXPECT_EQ(before, fileBytes(path));
    // The 65 slots are numbered 0 to 64, so 65 is the first number out of range.
    EXPECT_FALSE(olbMarkDeleted(hdr, 65));
    EXPECT_FALSE(olbMarkDeleted(hdr, -1));
    gmFree(hdr);
    olbFreeLib(lib);
}

TEST(OlbDelete, UndeleteThatWouldDuplicateANameIsRefused)
{
    OlbDir dir;
    FixedClock clock;
    GmHandle lib = newLib(dir.file("a.olb"));
    olbCreateFile(nullptr, lib, dir.file("a.olb").c_str());
    store(lib, "A", "a");
    store(lib, "B", "b");
    GmHandle hdr = olbReadLibHdr(nullptr, lib);
    // These changes are made to the header in memory and never written; the stores further down
    // work on the untouched file.
    ASSERT_TRUE(olbMarkDeleted(hdr, 0));
    {
        GmLock<unsigned char> p(hdr);
        // Slot 1 takes the name of the deleted entry in the other case. Restoring slot 0 would
        // then give two valid entries that a lookup cannot tell apart.
        strcpy(reinterpret_cast<LibEntry*>(p.get() + 68)[1].name, "a");
    }
    EXPECT_FALSE(olbUnmarkDeleted(hdr, 0));
    {
        GmLock<LibHdr> h(hdr);
        // A refused undelete must leave the count alone too.
        EXPECT_EQ(1, h->used);
    }
    // Storing under the name clears deleted entries of that name as well.
    store(lib, "A", "a");
    olbDeleteObj(nullptr, lib, "A");
    // The delete left an entry that still carries the name A. This store clears that name, so the
    // old record can no longer be restored beside the new one.
    store(lib, "a", "again");
    gmFree(hdr);
    hdr = olbReadLibHdr(nullptr, lib);
    EXPECT_EQ(0, olbCountDeletedNamed(hdr));
    gmFree(hdr);
    olbFreeLib(lib);
}

TEST(OlbCopy, CompactCopyReadsBackRecordForRecord)
{
    OlbDir dir;
    FixedClock clock;
    GmHandle lib = newLib(dir.file("a.olb"));
    olbCreateFile(nullptr, lib, dir.file("a.olb").c_str());
    for (const char* n : {"A", "B", "C", "D"}) store(lib, n, std::string("rec ") + n);
    olbDeleteObj(nullptr, lib, "B");
    GmHandle sel = olbReadLibHdr(nullptr, lib);
    // The header passed in selects what is copied: B is marked deleted in it and stays out of the
    // new file.
    ASSERT_EQ(1, olbCopyFile(nullptr, lib, dir.file("copy.olb").c_str(), sel));
    gmFree(sel);
    GmHandle copy = newLib(dir.file("copy.olb"));
    GmHandle cursor = olbOpenCursor(nullptr, copy);
    std::vector<std::string> got;
    char name[32];
    int status = 0;
    // The status ends the loop, not the record: a null record before the end is passed over and
    // the walk goes on.
    for (GmHandle r = olbCursorFirst(cursor, name, &status); !olbCursorAtEnd(status);
         r = olbCursorNext(cursor, name, &status)) {
        if (r) got.push_back(std::string(name) + "=" + recordText(r));
        gmFree(r);
    }
    olbCloseCursor(nullptr, &cursor);
    EXPECT_EQ((std::vector<std::string>{"A=rec A", "C=rec C", "D=rec D"}), got);
    EXPECT_TRUE(olbVerify(nullptr, copy));
    olbFreeLib(copy);
    olbFreeLib(lib);
}

// A block file of n records, each with a name block when asked.
void writeBlockFile(const std::string& path, int n, bool names, int from = 0)
{
    Bytes b;
    for (int i = 0; i < n; ++i) {
        // The blanks around the name are deliberate: the batch must trim them, as the lookup of
        // N69 later shows.
        std::string name = " N" + std::to_string(from + i) + " ";
        if (names) {
            // The length word counts itself and the NUL: for N68 with its two blanks that is 4 + 5
            // + 1 = 10. The zero fill supplies the NUL.
            Bytes nb(4 + name.size() + 1, 0);
            put32(nb, 0, static_cast<int32_t>(nb.size()));
            memcpy(&nb[4], name.c_str(), name.size());
            b.insert(b.end(), nb.begin(), nb.end());
        }
        GmHandle r = makeRecord("batch " + std::to_string(from + i));
        GmLock<uint8_t> p(r);
        // A record already begins with its own length word, so it goes in as it is.
        b.insert(b.end(), p.get(), p.get() + gmPrefixSize(r));
        gmFree(r);
    }
    putFile(path, b);
}

TEST(OlbCopy, BatchAppendOfSeventyIntoTen)
{
    OlbDir dir;
    FixedClock clock;
    GmHandle lib = newLib(dir.file("a.olb"));
    olbCreateFile(nullptr, lib, dir.file("a.olb").c_str());
    for (int i = 0; i < 10; ++i) store(lib, "E" + std::to_string(i), "existing " + std::to_string(i));
    writeBlockFile(dir.file("blocks.bin"), 70, true);
    GmHandle hdr = olbReadLibHdr(nullptr, lib);
    // Ten records in 65 slots leave 55 free, too few for 70, so the batch has to enlarge the
    // directory.
    ASSERT_EQ(1, olbAppendFromFile(nullptr, lib, hdr, dir.file("blocks.bin").c_str(), 70, true));
    gmFree(hdr);
    LibHdr head;
    ASSERT_TRUE(olbReadLibHead(nullptr, lib, &head));
    EXPECT_EQ(128, head.slots);
    EXPECT_EQ(80, head.used);
    GmHandle r = olbReadObjNamed(nullptr, lib, "N69");
    EXPECT_EQ("batch 69", recordText(r));
    gmFree(r);
    r = olbReadObjNamed(nullptr, lib, "E3");
    EXPECT_EQ("existing 3", recordText(r));
    gmFree(r);
    EXPECT_TRUE(olbVerify(nullptr, lib));
    // The library and the block file: the batch leaves no working file behind.
    EXPECT_EQ(2u, dir.files().size());

    // A name already there refuses the whole batch.
    const Bytes before = fileBytes(dir.file("a.olb"));
    // Starting at 68 gives N68 and N69, both stored by the first batch.
    writeBlockFile(dir.file("again.bin"), 2, true, 68);
    MsgRecorder rec;
    EXPECT_EQ(0, olbAppendFromFile(nullptr, lib, nullptr, dir.file("again.bin").c_str(), 2, true));
    EXPECT_EQ(before, fileBytes(dir.file("a.olb")));
    // The library and the two block files, and nothing left from the refused batch.
    EXPECT_EQ(3u, dir.files().size());
    olbFreeLib(lib);
}

TEST(OlbCopy, ReplacingTheIdentificationBlockKeepsEveryRecord)
{
    OlbDir dir;
    FixedClock clock;
    GmHandle lib = newLib(dir.file("a.xdb"), "FORMDB");
    olbCreateFile(nullptr, lib, dir.file("a.xdb").c_str());
    for (const char* n : {"A", "B", "C"}) store(lib, n, std::string("rec ") + n);
    // 23 bytes and the length word make a block of 27 in place of one of 4, so the directory and
    // all records move up by 23 bytes. The reads below succeed only if every stored offset was
    // moved along with them.
    GmHandle id = gmPrefixFromBytes("a longer identification", 23);
    ASSERT_EQ(1, olbReplaceIdBlock(nullptr, lib, id));
    gmFree(id);
    EXPECT_EQ(0, olbCheckFile(lib));
    EXPECT_TRUE(olbVerify(nullptr, lib));
    for (const char* n : {"A", "B", "C"}) {
        GmHandle r = olbReadObjNamed(nullptr, lib, n);
        EXPECT_EQ(std::string("rec ") + n, recordText(r));
        gmFree(r);
    }
    EXPECT_EQ(1u, dir.files().size());
    olbFreeLib(lib);
}

TEST(OlbCopy, ReplacingWithAnUnreadableRecordKeepsTheOldFile)
{
    OlbDir dir;
    FixedClock clock;
    const std::string path = dir.file("a.olb");
    GmHandle lib = newLib(path);
    olbCreateFile(nullptr, lib, path.c_str());
    store(lib, "A", "a");
    store(lib, "B", "b");
    Bytes b = fileBytes(path);
    // The library is far shorter than 5000 bytes, so the record of B cannot be read, while the
    // directory still looks sound.
    put32(b, entryOf(b, kEmptyDir, 1).offset, 5000);   // record length past the end
    putFile(path, b);
    MsgRecorder rec;
    GmHandle id = gmPrefixFromBytes("xx", 2);
    EXPECT_EQ(0, olbReplaceIdBlock(nullptr, lib, id));
    gmFree(id);
    // The comparison is with the damaged bytes: the replacement gives up and leaves the file as it
    // found it, without dropping B or attempting a repair.
    EXPECT_EQ(b, fileBytes(path));
    EXPECT_EQ(1u, dir.files().size());
    olbFreeLib(lib);
}
}  // namespace
