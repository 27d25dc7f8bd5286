/*
 * Checks the file that keeps a printer choice: a name with its DEVMODE and DEVNAMES blocks, packed
 * into one record and written after a fixed header. The first test pins the layout byte by byte
 * and reads the file back, and the next checks how a long name is cut. Two more damage a good
 * file, by chosen edits and then at random, and require the reader to refuse it or return valid
 * structures without leaking. The last two replace the system write with one that falls short and
 * require the old file to survive.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <fstream>
#include <string>
#include "foundation/drvfile.h"
#include "foundation/flfile.h"
#include "foundation/prn.h"
#include "tests/foundation/fakeprinter.h"
#include "tests/foundation/prnhome.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

namespace {
// Compares whole blocks, using the allocated size rather than a length stored in the data. A
// failed lock gives an empty vector.
Bytes driverBytes(GmHandle h)
{
    GmLock<unsigned char> p(h);
    return p ? Bytes(p.get(), p.get() + gmSize(h)) : Bytes();
}

// A good file: header, then a record for "Office Laser" on "Fake Printer".
Bytes goodFile(const std::string& path)
{
    GmHandle dm = FakePrinter::makeDevMode("Fake Printer");
    GmHandle dn = FakePrinter::makeDevNames("fakedrv", "Fake Printer", "FILE:");
    GmHandle rec = drvPack("Office Laser", dm, dn);
    // The record goes through the normal writer, and the bytes on disk are returned so that tests
    // can damage copies of them.
    EXPECT_TRUE(drvWrite(nullptr, path.c_str(), rec));
    gmFree(rec);
    gmFree(dm);
    gmFree(dn);
    return fileBytes(path);
}

// Writes up to 8 bytes fewer than asked but still returns the system's result, so only the count
// in done shows the shortfall: a request for 50 writes 42, and one for 8 or less writes nothing.
BOOL WINAPI shortWrite(HANDLE h, LPCVOID p, DWORD n, LPDWORD done, LPOVERLAPPED o)
{
    return WriteFile(h, p, n > 8 ? n - 8 : 0, done, o);
}
}  // namespace

TEST(DrvFile, WrittenAndReadBackIdentical)
{
    PrnHome home;
    LeakCheck leaks;
    char path[MAX_PATH];
    ASSERT_TRUE(drvFilePath(path));
    EXPECT_EQ(std::string(path), home.path(("~" + home.title() + "ddmngr").c_str()));
    GmHandle dm = FakePrinter::makeDevMode("Fake Printer");
    GmHandle dn = FakePrinter::makeDevNames("fakedrv", "Fake Printer", "FILE:");
    const int32_t d = static_cast<int32_t>(gmSize(dm)), n = static_cast<int32_t>(gmSize(dn));
    GmHandle rec = drvPack("Office Laser", dm, dn);
    ASSERT_TRUE(rec);
    // 47 is the fixed part of the record: 46 bytes in front of the DEVMODE and one closing zero
    // byte. The name is at offset 6, the two sizes at 38 and 42, the DEVMODE at 46, and the
    // DEVNAMES follows it directly.
    EXPECT_EQ(gmPrefixSize(rec), 47 + d + n);
    // The block itself may be larger than the record, so the length has to come from the prefix
    // and not from gmSize.
    EXPECT_GE(static_cast<int32_t>(gmSize(rec)), 47 + d + n);
    ASSERT_TRUE(drvWrite(nullptr, path, rec));
    Bytes file = fileBytes(path);
    // The 50-byte header and the record follow each other with no padding, and spare bytes at the
    // end of the block are not written.
    ASSERT_EQ(file.size(), static_cast<size_t>(50 + 47 + d + n));
    // The header packet, byte for byte.
    Bytes head(file.begin(), file.begin() + 50);
    // The first four bytes are 50 in little-endian order, the header's own size. 18 bytes are
    // spelled out and 64 hex zeros stand for the other 32, 50 in all.
    EXPECT_EQ(hexOf(head), "320000000000436587FE563412EF01000000" + std::string(64, '0'));
    EXPECT_EQ(get32(file, 50), 47 + d + n);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[56])), "Office Laser");
    EXPECT_EQ(get32(file, 50 + 38), d);
    EXPECT_EQ(get32(file, 50 + 42), n);
    EXPECT_EQ(file.back(), 0);

    char name[32];
    GmHandle rm = nullptr, rn = nullptr;
    ASSERT_TRUE(drvRead(nullptr, path, name, &rm, &rn));
    EXPECT_STREQ(name, "Office Laser");
    EXPECT_EQ(driverBytes(rm), driverBytes(dm));
    EXPECT_EQ(driverBytes(rn), driverBytes(dn));
    // drvExists and drvRemove are given no path, so this part works only because the file was
    // written where drvFilePath said.
    EXPECT_TRUE(drvExists(nullptr));
    EXPECT_TRUE(drvRemove());
    EXPECT_FALSE(drvExists(nullptr));
    // The two blocks that drvRead hands out belong to the caller, just like those the test made
    // itself.
    for (GmHandle h : {dm, dn, rec, rm, rn}) gmFree(h);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(DrvFile, NameIsCutToThirtyOneCharacters)
{
    GmHandle dm = FakePrinter::makeDevMode("Fake Printer");
    GmHandle dn = FakePrinter::makeDevNames("fakedrv", "Fake Printer", "FILE:");
    // The name field has 32 bytes including its NUL. The 36 characters here are cut to 31: the 26
    // letters and the digits 0 to 4.
    GmHandle rec = drvPack("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", dm, dn);
    char name[32];
    GmHandle rm, rn;
    ASSERT_TRUE(drvUnpack(rec, name, &rm, &rn));
    EXPECT_STREQ(name, "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234");
    for (GmHandle h : {dm, dn, rec, rm, rn}) gmFree(h);
}

TEST(DrvFile, BrokenFilesHoldNoCommand)
{
    PrnHome home;
    MsgRecorder rec;
    std::string path = home.path("drv.dat");
    const Bytes good = goodFile(path);
    const size_t r = 50;   // the record packet
    // Each row spoils one thing in a copy of the good file. The second argument is where the
    // record starts, so at + 6 is the name, at + 38 and at + 42 are the sizes, and at + 46 + 36 is
    // the DEVMODE's dmSize. The sizes must fill the packet exactly: one byte too many and two too
    // few are both refused.
    struct Case { const char* what; void (*change)(Bytes&, size_t); } cases[] = {
        {"header of 49", [](Bytes& b, size_t) { put32(b, 0, 49); }},
        {"first signature", [](Bytes& b, size_t) { b[6] ^= 1; }},
        {"second signature", [](Bytes& b, size_t) { b[13] ^= 0x80; }},
        {"negative DEVMODE size", [](Bytes& b, size_t at) { put32(b, at + 38, -4); }},
        {"sizes beyond the packet", [](Bytes& b, size_t at) { put32(b, at + 42, get32(b, at + 42) + 1); }},
        {"sizes short of the packet", [](Bytes& b, size_t at) { put32(b, at + 38, get32(b, at + 38) - 2); }},
        {"empty name", [](Bytes& b, size_t at) { b[at + 6] = 0; }},
        {"name without its NUL", [](Bytes& b, size_t at) { memset(&b[at + 6], 'A', 32); }},
        {"DEVNAMES offsets outside", [](Bytes& b, size_t at) { put16(b, b.size() - 1 - (get32(b, at + 42)), 900); }},
        {"DEVMODE size word", [](Bytes& b, size_t at) { put16(b, at + 46 + 36, 9000); }},
        {"cut record", [](Bytes& b, size_t) { b.resize(b.size() - 5); }},
        {"header only", [](Bytes& b, size_t) { b.resize(50); }},
        {"empty", [](Bytes& b, size_t) { b.clear(); }},
    };
    for (const Case& c : cases) {
        Bytes b = good;
        c.change(b, r);
        putFile(path, b);
        LeakCheck leaks;
        // Starts non-empty so that the check below proves a refused file clears the name.
        char name[32] = "x";
        GmHandle dm = nullptr, dn = nullptr;
        EXPECT_FALSE(drvRead(nullptr, path.c_str(), name, &dm, &dn)) << c.what;
        EXPECT_EQ(dm, nullptr) << c.what;
        EXPECT_EQ(dn, nullptr) << c.what;
        EXPECT_STREQ(name, "") << c.what;
        EXPECT_EQ(leaks.delta(), 0) << c.what;
    }
}

TEST(DrvFile, DamagedFilesGiveACommandOrNone)
{
    PrnHome home;
    MsgRecorder rec;
    std::string path = home.path("drv.dat");
    const Bytes good = goodFile(path);
    // The fixed seed is there to repeat the same damage on each run, and a failed check prints the
    // file's bytes in hex.
    Rng rng(2601);
    int read = 0;
    for (int i = 0; i < 400; ++i) {
        Bytes b = good;
        int flips = 1 + static_cast<int>(rng.below(4));
        // The mask runs from 1 to 255 and is never 0, so each step really changes the byte it
        // picks.
        for (int k = 0; k < flips; ++k) b[rng.below(static_cast<uint32_t>(b.size()))] ^= static_cast<uint8_t>(1 + rng.below(255));
        // About one file in five is also cut, to anything from nothing up to one byte short.
        if (rng.below(5) == 0) b.resize(rng.below(static_cast<uint32_t>(b.size())));
        putFile(path, b);
        LeakCheck leaks;
        char name[32];
        GmHandle dm = nullptr, dn = nullptr;
        // Success is allowed, because a flipped byte may fall where any value is acceptable. What
        // comes back must then pass the validity checks and carry a name of 1 to 31 characters.
        if (drvRead(nullptr, path.c_str(), name, &dm, &dn)) {
            ++read;
            // These locks end with the if block, before the handles are freed.
            GmLock<unsigned char> m(dm), n(dn);
            EXPECT_TRUE(prnDevModeValid(m.get(), gmSize(dm))) << hexOf(b);
            EXPECT_TRUE(prnDevNamesValid(n.get(), gmSize(dn))) << hexOf(b);
            EXPECT_GT(strlen(name), 0u);
            EXPECT_LT(strlen(name), 32u);
        }
        gmFree(dm);
        gmFree(dn);
        EXPECT_EQ(leaks.delta(), 0) << hexOf(b);
    }
    // At least one damaged file must have been refused, otherwise the loop would prove nothing
    // about the checks.
    EXPECT_LT(read, 400);
}

TEST(DrvFile, AShortWriteLeavesTheOldFileWhole)
{
    PrnHome home;
    MsgRecorder rec;
    std::string path = home.path("drv.dat");
    const Bytes good = goodFile(path);
    GmHandle dm = FakePrinter::makeDevMode("Other Printer");
    GmHandle dn = FakePrinter::makeDevNames("fakedrv", "Other Printer", "LPT1:");
    GmHandle record = drvPack("Other", dm, dn);
    // The saved copy is taken before the hook is replaced, so the earlier functions can be put
    // back.
    FlOsHooks hooks = flGetOsHooks(), saved = hooks;
    hooks.writeFile = shortWrite;
    flSetOsHooks(&hooks);
    // Forgets earlier messages, so the count below belongs to the failing write alone.
    rec.clear();
    EXPECT_FALSE(drvWrite(nullptr, path.c_str(), record));
    // Restored before the next ASSERT, which leaves the function on failure and would otherwise
    // carry the short write into later tests.
    flSetOsHooks(&saved);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "Error writing file\r\n  " + path);
    // The old content must still be there in full, so a failed write may neither empty the target
    // nor leave it partly overwritten.
    EXPECT_EQ(fileBytes(path), good);
    for (GmHandle h : {dm, dn, record}) gmFree(h);
}

TEST(DrvFile, SetupFileWritesAreSafeToo)
{
    PrnHome home;
    MsgRecorder rec;
    std::string path = home.path("~qzfax.dat");
    GmHandle dm = FakePrinter::makeDevMode("Fake Printer");
    GmHandle dn = FakePrinter::makeDevNames("fakedrv", "Fake Printer", "FILE:");
    ASSERT_TRUE(prnWriteSetupFile(path.c_str(), dm, dn));
    Bytes before = fileBytes(path);
    // The setup file has another layout: the two blocks and 8 more bytes, without the 50-byte
    // header.
    ASSERT_EQ(before.size(), gmSize(dm) + gmSize(dn) + 8);
    // A different DEVMODE makes the new content differ from the old, so a file that had been
    // replaced would show in the last comparison.
    GmHandle om = FakePrinter::makeDevMode("Other Printer");
    FlOsHooks hooks = flGetOsHooks(), saved = hooks;
    hooks.writeFile = shortWrite;
    flSetOsHooks(&hooks);
    rec.clear();
    EXPECT_FALSE(prnWriteSetupFile(path.c_str(), om, dn));
    flSetOsHooks(&saved);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "Error writing file\r\n  " + path);
    EXPECT_EQ(fileBytes(path), before);
    for (GmHandle h : {dm, dn, om}) gmFree(h);
}
