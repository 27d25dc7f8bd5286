// The pattern library file: reading, writing beside and renaming, the
// damaged files a reader must survive (a negative count, records that are
// not whole 8 × 8 patterns, a short file), failing memory and writes, and
// the default pattern of new pages.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>
#include "editing/ptnlib.h"
#include "foundation/flfile.h"
#include "model/envdefaults.h"
#include "model/qzfhdr.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

namespace {
std::string libTempPath(const char* name)
{
    char dir[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    return std::string(dir) + name;
}

Bytes libReadAll(const std::string& path)
{
    Bytes b;
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return b;
    b.resize(GetFileSize(h, nullptr));
    DWORD got = 0;
    if (!b.empty()) ReadFile(h, b.data(), static_cast<DWORD>(b.size()), &got, nullptr);
    CloseHandle(h);
    // Cutting to the bytes really read makes a short read show up as a wrong size. A missing file
    // and an empty one both come back as no bytes.
    b.resize(got);
    return b;
}

// CREATE_ALWAYS empties a file that is already there, so each case of a loop replaces the one
// before it, even when the new content is shorter.
void writeAll(const std::string& path, const Bytes& b)
{
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD put = 0;
    if (!b.empty()) WriteFile(h, b.data(), static_cast<DWORD>(b.size()), &put, nullptr);
    CloseHandle(h);
}

// A record: length, columns, rows, then rows of (pixels, pad).
Bytes pattern(uint8_t seed, int columns = 8, int rows = 8, int length = 24)
{
    // The block is 24 bytes whatever length claims. A caller that wants 20 or 28 real bytes passes
    // the result through cut.
    Bytes b(24);
    put32(b, 0, length);
    put16(b, 4, columns);
    put16(b, 6, rows);
    for (int r = 0; r < 8; ++r) {
        // Pixels count up from the seed, so pattern(3) holds 3 to 10 in its rows and a pattern in
        // the wrong place or order fails the comparison.
        b[8 + 2 * r] = static_cast<uint8_t>(seed + r);
        b[9 + 2 * r] = 0xFF;
    }
    return b;
}

// A library file: header, count, then the records as given.
Bytes libraryFile(int count, const std::vector<Bytes>& records)
{
    Bytes b(42);
    memcpy(&b[0], "Quvane", 6);
    memcpy(&b[8], "3.0", 3);
    memcpy(&b[16], "PTNLIB", 6);
    // The count is written as given and not taken from the records, so a file can claim -3 or 5
    // patterns over two real ones.
    put16(b, 40, count);
    for (const Bytes& r : records) b.insert(b.end(), r.begin(), r.end());
    return b;
}

// Also lengthens: to 28 it adds four zero bytes to a 24-byte record, to 20 it drops the last two
// rows.
Bytes cut(Bytes b, size_t n)
{
    b.resize(n);
    return b;
}

// The names of the files in the temporary folder.
std::vector<std::string> tempFiles()
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(libTempPath("*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return names;
    do
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(fd.cFileName);
    while (FindNextFileA(h, &fd));
    FindClose(h);
    return names;
}

// The new block belongs to the caller until ptnLibAdd or ptnLibReplace accepts it; after a refusal
// the caller must free it.
GmHandle block(const Bytes& b) { return gmFromBytes(b.data(), static_cast<int32_t>(b.size())); }

Bytes libBytesOf(GmHandle h)
{
    GmLock<uint8_t> p(h);
    return p ? Bytes(p.get(), p.get() + gmSize(h)) : Bytes();
}

// Every pattern in the library, in order.
std::vector<Bytes> library()
{
    // The bytes are copied out, so the result can be compared without holding any library block
    // locked.
    std::vector<Bytes> v;
    for (int i = 0; i < ptnLibCount(); ++i) v.push_back(libBytesOf(ptnLibGet(i)));
    return v;
}

// Removes a leftover file before the test, and afterwards drops the library without writing it.
// The destructor runs after the checks at the end of a test, so a test that counts leaks must free
// the library itself or close an inner scope first.
struct LibFile {
    std::string path;
    explicit LibFile(const char* name) : path(libTempPath(name)) { DeleteFileA(path.c_str()); }
    ~LibFile()
    {
        ptnLibFree(nullptr, false);
        DeleteFileA(path.c_str());
    }
};
}  // namespace

TEST(PtnLib, NoFileGivesAnEmptyLibraryAndWritingCreatesIt)
{
    MsgRecorder boxes;
    LeakCheck leaks;
    {
        // The inner scope ends before the leak count, so the library loaded last is freed by then.
        LibFile f("ptn_none.evl");
        EXPECT_EQ(0, ptnLibLoad(nullptr, f.path.c_str()));
        EXPECT_EQ(0, ptnLibCount());
        EXPECT_EQ(nullptr, ptnLibGet(0));
        // Writing is not skipped for an empty library: the file gets its 40-byte header and a
        // count of zero, 42 bytes in all.
        EXPECT_TRUE(ptnLibFree(f.path.c_str(), true));
        const Bytes empty = libReadAll(f.path);
        ASSERT_EQ(42u, empty.size());
        EXPECT_EQ(0, memcmp(&empty[16], "PTNLIB\0\0\0\0\0\0", 12));
        EXPECT_EQ(0, memcmp(&empty[0], "Quvane\0\0", 8));
        EXPECT_EQ(0, empty[40]);
        EXPECT_EQ(0, empty[41]);

        EXPECT_EQ(0, ptnLibLoad(nullptr, f.path.c_str()));
        EXPECT_EQ(0, ptnLibAdd(block(pattern(1))));
        EXPECT_EQ(1, ptnLibAdd(block(pattern(2))));
        EXPECT_EQ(2, ptnLibAdd(block(pattern(3))));
        // Patterns 1, 2, 3 become 1, 3; replacing index 0 then gives 9, 3, the order expected in
        // the file and after reading it back.
        ptnLibDelete(1);
        EXPECT_TRUE(ptnLibReplace(0, block(pattern(9))));
        // Only indexes 0 and 1 are left after the delete. No block is passed, so the refusal
        // leaves nothing to free.
        EXPECT_FALSE(ptnLibReplace(2, nullptr));
        EXPECT_TRUE(ptnLibFree(f.path.c_str(), true));
        const Bytes two = libReadAll(f.path);
        ASSERT_EQ(40u + 2u + 24u * 2u, two.size());
        EXPECT_EQ(2, two[40]);
        EXPECT_EQ(pattern(9), Bytes(two.begin() + 42, two.begin() + 66));
        EXPECT_EQ(pattern(3), Bytes(two.begin() + 66, two.end()));

        EXPECT_EQ(2, ptnLibLoad(nullptr, f.path.c_str()));
        EXPECT_EQ((std::vector<Bytes>{pattern(9), pattern(3)}), library());
    }
    EXPECT_EQ(0u, boxes.count());
    EXPECT_EQ(0, leaks.delta());
}

TEST(PtnLib, DamagedFilesSkipBadRecordsAndStopAtTheEnd)
{
    MsgRecorder boxes;
    LeakCheck leaks;
    LibFile f("ptn_bad.evl");
    const Bytes wide = pattern(5, 16, 8), tall = pattern(6, 8, 9);
    // Here the length field and the real size agree, so the reader can find pattern 2 behind them
    // only by stepping 28 and then 20 bytes, not a fixed 24.
    const Bytes longer = cut(pattern(7, 8, 8, 28), 28), shorter = cut(pattern(8, 8, 8, 20), 20);
    // The cut record case keeps 85 of 90 bytes, so the second record has 19 of its 24. In the
    // length case, offset 66 is 42 + 24, the length field of the second record; the pattern before
    // it must still be read.
    struct Case {
        const char* what;
        Bytes file;
        std::vector<Bytes> read;
    } cases[] = {
        {"negative count", libraryFile(-3, {pattern(1), pattern(2)}), {}},
        {"count beyond the records", libraryFile(5, {pattern(1), pattern(2)}), {pattern(1), pattern(2)}},
        {"records not 8 x 8 or not 24 bytes", libraryFile(6, {wide, pattern(1), tall, longer, shorter, pattern(2)}),
         {pattern(1), pattern(2)}},
        {"cut inside a record", [] { Bytes b = libraryFile(2, {pattern(1), pattern(2)}); b.resize(b.size() - 5); return b; }(),
         {pattern(1)}},
        {"cut inside the count", [] { Bytes b = libraryFile(2, {}); b.resize(41); return b; }(), {}},
        {"a length beyond the file", [] { Bytes b = libraryFile(2, {pattern(1), pattern(2)}); put32(b, 66, 0x7FFFFFF0); return b; }(),
         {pattern(1)}},
    };
    for (const Case& c : cases) {
        writeAll(f.path, c.file);
        EXPECT_EQ(static_cast<int>(c.read.size()), ptnLibLoad(nullptr, f.path.c_str())) << c.what;
        EXPECT_EQ(c.read, library()) << c.what;
        ptnLibFree(nullptr, false);
    }
    // A foreign file gets the header's message and an empty library.
    Bytes foreign = libraryFile(1, {pattern(1)});
    // Seven letters cover the six of PTNLIB, so the kind named in the header is a different one
    // while the count and the record stay good.
    memcpy(&foreign[16], "PALETTE", 7);
    writeAll(f.path, foreign);
    EXPECT_EQ(0, ptnLibLoad(nullptr, f.path.c_str()));
    // The recorder has run since the start of the test, so a count of one also shows that the
    // damaged files above raised no message.
    EXPECT_EQ(1u, boxes.realBoxes());
    ptnLibFree(nullptr, false);
    EXPECT_EQ(0, leaks.delta());
}

TEST(PtnLib, FailedMemoryLeavesTheLibraryUnchanged)
{
    MsgRecorder boxes;
    LeakCheck leaks;
    LibFile f("ptn_mem.evl");
    writeAll(f.path, libraryFile(3, {pattern(1), pattern(2), pattern(3)}));
    // Each round lets the load get further before memory fails. Wherever it stops, the patterns
    // read so far must be a run from the start of the file, with the return value equal to the
    // library's count.
    for (int n = 1; n <= 8; ++n) {
        gmFailAfter(n);
        const int read = ptnLibLoad(nullptr, f.path.c_str());
        gmFailAfter(0);
        EXPECT_EQ(read, ptnLibCount()) << n;
        const std::vector<Bytes> all = {pattern(1), pattern(2), pattern(3)};
        EXPECT_EQ(std::vector<Bytes>(all.begin(), all.begin() + read), library()) << n;
        ptnLibFree(nullptr, false);
    }
    // Without a path the load just begins an empty library to add to.
    EXPECT_EQ(0, ptnLibLoad(nullptr, nullptr));
    GmHandle p = block(pattern(4));
    EXPECT_EQ(0, ptnLibAdd(p));
    GmHandle q = block(pattern(5));
    gmFailAfter(1);
    // A refused add returns -1 and leaves the block with the caller, hence the gmFree of q below;
    // p went to the library and is freed with it.
    EXPECT_EQ(-1, ptnLibAdd(q));
    gmFailAfter(0);
    EXPECT_EQ((std::vector<Bytes>{pattern(4)}), library());
    gmFree(q);
    ptnLibFree(nullptr, false);
    EXPECT_EQ(0, leaks.delta());
}

namespace {
FlOsHooks g_realHooks;
// Behaves as WriteFile does on a full disk: nothing written, the error set and FALSE returned.
BOOL WINAPI refuseWrite(HANDLE, LPCVOID, DWORD, LPDWORD written, LPOVERLAPPED)
{
    if (written) *written = 0;
    SetLastError(ERROR_DISK_FULL);
    return FALSE;
}
}  // namespace

TEST(PtnLib, AFailedWriteLeavesTheOldFileAndIsReported)
{
    MsgRecorder boxes;
    LibFile f("ptn_keep.evl");
    const Bytes old = libraryFile(1, {pattern(1)});
    writeAll(f.path, old);
    EXPECT_EQ(1, ptnLibLoad(nullptr, f.path.c_str()));
    EXPECT_EQ(1, ptnLibAdd(block(pattern(2))));
    // Listed after the old file exists and before the write is tried, so a temporary file left
    // behind would show as an extra name.
    const std::vector<std::string> before = tempFiles();
    g_realHooks = flGetOsHooks();
    FlOsHooks failing = g_realHooks;
    failing.writeFile = refuseWrite;
    flSetOsHooks(&failing);
    const bool written = ptnLibFree(f.path.c_str(), true);
    // The real hooks go back before the checks, so the failing set, a local, is out of use before
    // it goes out of scope.
    flSetOsHooks(&g_realHooks);
    EXPECT_FALSE(written);
    EXPECT_EQ(old, libReadAll(f.path));
    EXPECT_EQ(1u, boxes.realBoxes());
    // Nothing is left beside the file.
    EXPECT_EQ(before, tempFiles());
}

TEST(PtnLib, NewPagesTakeTheFirstWholePattern)
{
    MsgRecorder boxes;
    LeakCheck leaks;
    LibFile f("ptn_first.evl");
    char saved[MAX_PATH];
    ptnGetLibPath(saved);
    ASSERT_TRUE(ptnSetLibPath(f.path.c_str()));
    EnvPatternSource old = envSetPatternSource(ptnLibDefault);
    // The pattern expected when the file gives none: a sound 8 × 8 record of 24 bytes with every
    // pixel and pad byte 0xFF.
    const Bytes empty = [] { Bytes b = pattern(0); for (int i = 8; i < 24; ++i) b[i] = 0xFF; return b; }();
    // Only the first record counts. Unlike ptnLibLoad, which skips a bad record, the default does
    // not move on to pattern(4) when the 16 x 8 one before it fails.
    struct Case {
        const char* what;
        Bytes file;
        Bytes expected;
    } cases[] = {
        {"no file", {}, empty},
        {"a whole first pattern", libraryFile(2, {pattern(3), pattern(4)}), pattern(3)},
        {"a first record of 16 x 8", libraryFile(2, {pattern(3, 16, 8), pattern(4)}), empty},
        {"a first record of 20 bytes", libraryFile(1, {cut(pattern(3, 8, 8, 20), 20)}), empty},
        {"no records", libraryFile(0, {}), empty},
    };
    for (const Case& c : cases) {
        if (c.file.empty())
            DeleteFileA(f.path.c_str());
        else
            writeAll(f.path, c.file);
        // Filled with 0x11, which no expected result is made of, so bytes left unwritten are
        // noticed.
        Bytes out(24, 0x11);
        ptnDefaultPattern(out.data());
        EXPECT_EQ(c.expected, out) << c.what;
    }
    envSetPatternSource(old);
    if (saved[0])
        ptnSetLibPath(saved);
    else
        ptnFreeLibPath();
    // Making a new page must stay quiet: neither a missing file nor an unusable first record
    // raises a message.
    EXPECT_EQ(0u, boxes.count());
    EXPECT_EQ(0, leaks.delta());
}
