// Stores through the descriptor's name index: what one store writes (the
// same bytes into a small library as into a large one), the directory grown
// geometrically by the rewrites, other writers between two stores of one
// descriptor, and stores into damaged directories.
#include "tests/store/olbtest_util.h"

namespace {
const size_t kDir = 44;   // header + empty identification block

// Counts the bytes and the calls of every write while it lives.
class WriteCount {
public:
    WriteCount()
    {
        saved_ = flGetOsHooks();
        FlOsHooks hooks = saved_;
        real() = saved_.writeFile;
        hooks.writeFile = counting;
        bytes() = calls() = 0;
        flSetOsHooks(&hooks);
    }
    ~WriteCount() { flSetOsHooks(&saved_); }
    static uint32_t& bytes()
    {
        static uint32_t n = 0;
        return n;
    }
    static uint32_t& calls()
    {
        static uint32_t n = 0;
        return n;
    }
private:
    static decltype(FlOsHooks::writeFile)& real()
    {
        static decltype(FlOsHooks::writeFile) fn = nullptr;
        return fn;
    }
    static BOOL WINAPI counting(HANDLE h, LPCVOID p, DWORD n, LPDWORD done, LPOVERLAPPED o)
    {
        bytes() += n;
        ++calls();
        return real()(h, p, n, done, o);
    }
    FlOsHooks saved_;
};

std::string recName(int i) { return "Rec" + std::to_string(i); }

// A library of n records stored one by one, the descriptor kept.
GmHandle filled(const std::string& path, int n)
{
    GmHandle lib = newLib(path);
    olbCreateFile(nullptr, lib, path.c_str());
    for (int i = 0; i < n; ++i) EXPECT_EQ(1, store(lib, recName(i), "text of " + recName(i)));
    return lib;
}

std::string readNamed(GmHandle lib, const std::string& name)
{
    GmHandle r = olbReadObjNamed(nullptr, lib, name.c_str());
    std::string s = r ? recordText(r) : "<absent>";
    gmFree(r);
    return s;
}
}  // namespace

// A store writes the record, its entry and the head, and for a name stored
// again the older entry: the same bytes whatever the library's size.
TEST(OlbIndexStore, WritesTheSameBytesIntoASmallAndALargeLibrary)
{
    const struct { int records; const char* name; uint32_t bytes; uint32_t calls; } cases[] = {
        // record 4 + 2 + "payload\0" = 14; hidden entry 48; first name byte 1;
        // head from the used count on 36; an older entry of the name 48
        {3, "New", 14 + 48 + 1 + 36, 4},
        {300, "New", 14 + 48 + 1 + 36, 4},
        {3, "Rec1", 14 + 48 + 1 + 48 + 36, 5},
        {300, "Rec1", 14 + 48 + 1 + 48 + 36, 5},
    };
    for (const auto& c : cases) {
        OlbDir dir;
        FixedClock clock;
        const std::string path = dir.file("a.olb");
        GmHandle lib = filled(path, c.records);
        // The directory has room: the next stores go in place.
        uint32_t bytes, calls;
        {
            WriteCount count;
            ASSERT_EQ(1, store(lib, c.name, "payload")) << c.records;
            bytes = WriteCount::bytes();
            calls = WriteCount::calls();
        }
        EXPECT_EQ(c.bytes, bytes) << c.records << " " << c.name;
        EXPECT_EQ(c.calls, calls) << c.records << " " << c.name;
        EXPECT_EQ("payload", readNamed(lib, c.name));
        EXPECT_EQ("text of Rec2", readNamed(lib, "Rec2"));
        EXPECT_TRUE(olbVerify(nullptr, lib));
        olbFreeLib(lib);
    }
}

// Each full rewrite leaves half the used count free (64 at least), so a
// library grown by stores is rewritten ever more rarely.
TEST(OlbIndexStore, RewritesGrowTheDirectoryByHalf)
{
    OlbDir dir;
    FixedClock clock;
    const std::string path = dir.file("a.olb");
    const struct { int records; int32_t slots; } cases[] = {
        {1, 65}, {65, 65}, {66, 130}, {130, 130}, {131, 196}, {197, 295}, {250, 295},
    };
    GmHandle lib = newLib(path);
    olbCreateFile(nullptr, lib, path.c_str());
    int stored = 0;
    for (const auto& c : cases) {
        while (stored < c.records) {
            ASSERT_EQ(1, store(lib, recName(stored), "text of " + recName(stored)));
            ++stored;
        }
        const LibHdr h = headOf(fileBytes(path), kDir);
        EXPECT_EQ(c.slots, h.slots) << c.records;
        EXPECT_EQ(c.records, h.used) << c.records;
    }
    for (int i = 0; i < stored; i += 37) EXPECT_EQ("text of " + recName(i), readNamed(lib, recName(i)));
    EXPECT_EQ(32, olbDeletedLimit(100));
    EXPECT_EQ(36, olbDeletedLimit(295));
    EXPECT_EQ(64, olbSpareSlots(100));
    EXPECT_EQ(5000, olbSpareSlots(10000));
    olbFreeLib(lib);
}

// Two descriptors of one file and the store's other writers take turns:
// each store sees what the others wrote.
TEST(OlbIndexStore, OtherWritersBetweenStoresAreSeen)
{
    OlbDir dir;
    FixedClock clock;
    const std::string path = dir.file("a.olb");
    GmHandle a = filled(path, 4);
    GmHandle b = newLib(path);
    ASSERT_EQ(1, store(a, "A1", "a one"));
    ASSERT_EQ(1, store(b, "B1", "b one"));
    ASSERT_EQ(1, store(a, "A2", "a two"));
    // b moves the last entry to the front and deletes Rec0; a stores Rec0
    // and B1 again.
    {
        GmHandle hdr = olbReadLibHdr(nullptr, b);
        ASSERT_TRUE(hdr);
        olbMoveEntry(hdr, 6, 0);
        ASSERT_TRUE(olbWriteLibHdr(nullptr, b, hdr));
        gmFree(hdr);
    }
    EXPECT_EQ(0, olbDeleteObj(nullptr, b, "Rec0"));
    ASSERT_EQ(1, store(a, "B1", "b one again"));
    ASSERT_EQ(1, store(a, "Rec0", "zero again"));
    // Another program's rewrite puts a new file at the path.
    ASSERT_EQ(1, olbAppendObj(nullptr, b, nullptr, ""));
    ASSERT_EQ(1, store(a, "A3", "a three"));
    const struct { const char* name; const char* text; } want[] = {
        {"Rec0", "zero again"}, {"Rec1", "text of Rec1"}, {"Rec3", "text of Rec3"}, {"A1", "a one"},
        {"A2", "a two"},        {"B1", "b one again"},  {"A3", "a three"},
    };
    for (const auto& w : want) EXPECT_EQ(w.text, readNamed(b, w.name)) << w.name;
    GmHandle hdr = olbReadLibHdr(nullptr, b);
    ASSERT_TRUE(hdr);
    int32_t valid = 0;
    {
        GmLock<unsigned char> p(hdr);
        const LibEntry* e = reinterpret_cast<const LibEntry*>(p.get() + kOlbHeadSize);
        for (int32_t i = 0; i < olbHdrSlots(hdr); ++i) valid += olbEntryIsValid(&e[i]) ? 1 : 0;
        EXPECT_EQ(valid, reinterpret_cast<const LibHdr*>(p.get())->used);
        // The moved entry stays first.
        EXPECT_STREQ("A2", e[0].name);
    }
    EXPECT_EQ(8, valid);
    gmFree(hdr);
    olbFreeLib(a);
    olbFreeLib(b);
}

// Directories damaged at places drawn from a fixed sequence, stored into by
// a descriptor that has stored into the sound file before: a store, a
// refusal or a message, never a crash; a record stored reads back.
TEST(OlbIndexStore, StoresIntoDamagedDirectoriesNeverCrash)
{
    OlbDir dir;
    FixedClock clock;
    const std::string path = dir.file("a.olb");
    GmHandle lib = filled(path, 6);
    const Bytes sound = fileBytes(path);
    const LibHdr h = headOf(sound, kDir);
    const size_t dirEnd = kDir + h.size;
    Rng rng(0x5eed0138u);
    MsgRecorder rec;
    for (int round = 0; round < 300; ++round) {
        Bytes b = sound;
        const int flips = 1 + static_cast<int>(rng.below(4));
        for (int i = 0; i < flips; ++i) {
            const size_t at = kDir + rng.below(static_cast<uint32_t>(dirEnd - kDir));
            b[at] = static_cast<uint8_t>(rng.next());
        }
        putFile(path, b);
        const int ok = store(lib, "Fresh" + std::to_string(round % 3), "fresh");
        if (ok) {
            EXPECT_EQ("fresh", readNamed(lib, "Fresh" + std::to_string(round % 3))) << round;
        }
        putFile(path, sound);
    }
    olbFreeLib(lib);
}

namespace {
// Counts the opens of the file layer while it lives.
class OpenCount {
public:
    OpenCount()
    {
        saved_ = flGetOsHooks();
        FlOsHooks hooks = saved_;
        real() = saved_.createFile;
        hooks.createFile = counting;
        calls() = 0;
        flSetOsHooks(&hooks);
    }
    ~OpenCount() { flSetOsHooks(&saved_); }
    static int& calls()
    {
        static int n = 0;
        return n;
    }
private:
    static decltype(FlOsHooks::createFile)& real()
    {
        static decltype(FlOsHooks::createFile) fn = nullptr;
        return fn;
    }
    static HANDLE WINAPI counting(LPCSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES sa, DWORD how,
                                  DWORD flags, HANDLE tmpl)
    {
        ++calls();
        return real()(path, access, share, sa, how, flags, tmpl);
    }
    FlOsHooks saved_;
};
}  // namespace

// A store into a directory with room opens the library once: the disk need
// is measured through the store's own handle.
TEST(OlbIndexStore, AStoreInPlaceOpensTheLibraryOnce)
{
    OlbDir dir;
    FixedClock clock;
    const std::string path = dir.file("a.olb");
    GmHandle lib = filled(path, 5);
    for (const char* name : {"New", "Rec2"}) {
        int opens;
        {
            OpenCount count;
            ASSERT_EQ(1, store(lib, name, std::string("again ") + name));
            opens = OpenCount::calls();
        }
        EXPECT_EQ(1, opens) << name;
        EXPECT_EQ(std::string("again ") + name, readNamed(lib, name));
    }
    EXPECT_EQ(65, headOf(fileBytes(path), kDir).slots);   // both stored in place
    EXPECT_TRUE(olbVerify(nullptr, lib));
    olbFreeLib(lib);
}

// Another program puts a new file at the path between two stores: the same
// size, the same write time, the same head and the same last entry as the
// file the descriptor stored into, one earlier entry deleted. Only the
// file's identity tells them apart; the store reads the new directory.
TEST(OlbIndexStore, AnotherFileOfTheSameSizeAndTimeIsSeen)
{
    OlbDir dir;
    FixedClock clock;
    const std::string path = dir.file("a.olb");
    GmHandle lib = filled(path, 4);
    ASSERT_EQ(1, store(lib, "Rec4", "text of Rec4"));
    Bytes b = fileBytes(path);
    const LibHdr head = headOf(b, kDir);
    ASSERT_EQ(5, head.used);
    // Rec1 deleted as the store deletes: the name cleared, the mark set.
    LibEntry e = entryOf(b, kDir, 1);
    ASSERT_STREQ("Rec1", e.name);
    memset(e.name, 0, sizeof e.name);
    e.deleted = 1;
    memcpy(&b[kDir + kOlbHeadSize + kOlbEntrySize], &e, sizeof e);
    FILETIME written = {};
    {
        HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, h);
        ASSERT_TRUE(GetFileTime(h, nullptr, nullptr, &written));
        CloseHandle(h);
    }
    const std::string other = dir.file("other.olb");
    putFile(other, b);
    {
        HANDLE h = CreateFileA(other.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, h);
        ASSERT_TRUE(SetFileTime(h, nullptr, nullptr, &written));
        CloseHandle(h);
    }
    ASSERT_TRUE(MoveFileExA(other.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING));
    ASSERT_EQ(b.size(), fileBytes(path).size());

    ASSERT_EQ(1, store(lib, "New", "new text"));
    const Bytes after = fileBytes(path);
    int32_t valid = 0;
    for (int32_t i = 0; i < headOf(after, kDir).slots; ++i) {
        const LibEntry x = entryOf(after, kDir, i);
        valid += olbEntryIsValid(&x) ? 1 : 0;
    }
    EXPECT_EQ(5, valid);
    EXPECT_EQ(5, headOf(after, kDir).used);
    EXPECT_EQ(65, headOf(after, kDir).slots);   // stored in place
    EXPECT_EQ("<absent>", readNamed(lib, "Rec1"));
    EXPECT_EQ("new text", readNamed(lib, "New"));
    EXPECT_EQ("text of Rec4", readNamed(lib, "Rec4"));
    EXPECT_TRUE(olbVerify(nullptr, lib));
    olbFreeLib(lib);
}

// A read-only library is not stored into in place: the store's open is
// refused with the file layer's message (what the store does then is the
// full rewrite's), and the library still reads whole.
TEST(OlbIndexStore, AReadOnlyLibraryIsNotStoredIntoInPlace)
{
    OlbDir dir;
    FixedClock clock;
    const std::string path = dir.file("a.olb");
    GmHandle lib = filled(path, 3);
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    MsgRecorder rec;
    store(lib, "New", "new text");
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    ASSERT_GE(rec.count(), 1u);
    EXPECT_EQ("File \r\n  " + path + "\r\nis read-only.", rec.boxes()[0].text);
    rec.clear();
    EXPECT_TRUE(olbVerify(nullptr, lib));
    for (int i = 0; i < 3; ++i) EXPECT_EQ("text of " + recName(i), readNamed(lib, recName(i)));
    EXPECT_EQ(0u, rec.count());
    olbFreeLib(lib);
}
