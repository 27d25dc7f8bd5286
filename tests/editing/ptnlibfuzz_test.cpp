// Damaged pattern library files: a sound library with bits flipped, words
// overwritten and the file cut short at places drawn from a fixed
// pseudo-random sequence. Every read must end, hold only whole 8 × 8
// patterns, and free everything it made.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <iterator>
#include <string>
#include "editing/ptnlib.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

namespace {
Bytes soundLibrary(Rng& rng)
{
    Bytes b(42);
    memcpy(&b[0], "Quvane", 6);
    memcpy(&b[8], "3.0", 3);
    memcpy(&b[16], "PTNLIB", 6);
    // One to five patterns, so the sound file is 66 to 162 bytes long.
    const int n = 1 + static_cast<int>(rng.below(5));
    put16(b, 40, n);
    for (int i = 0; i < n; ++i) {
        Bytes r(24);
        put32(r, 0, 24);
        put16(r, 4, 8);
        put16(r, 6, 8);
        for (int k = 8; k < 24; ++k) r[k] = static_cast<uint8_t>(rng.next());
        b.insert(b.end(), r.begin(), r.end());
    }
    return b;
}

// Values at and near those of a sound record, such as 24 for the length and 8 for a side, along
// with zero, negative numbers and the ends of the 16 and 32 bit ranges.
const int32_t kLibFuzzInteresting[] = {0, 1, 4, 8, 16, 20, 24, 28, 0x7FFF, -0x8000, -1, 0x7FFFFFFF};
}  // namespace

TEST(PtnLibFuzz, DamagedLibrariesReadOnlyWholePatterns)
{
    MsgRecorder boxes;
    LeakCheck leaks;
    char dir[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    const std::string path = std::string(dir) + "ptn_fuzz.evl";
    // The fixed seed makes every run damage the files alike, so the round number printed by a
    // failure is enough to find the same file again.
    Rng rng(0x5eed116u);
    for (int round = 0; round < 300; ++round) {
        Bytes b = soundLibrary(rng);
        const int damages = 1 + static_cast<int>(rng.below(3));
        // A cut may leave just the 40 header bytes; the loop then stops, since there is no place
        // left to draw.
        for (int d = 0; d < damages && b.size() > 40; ++d) {
            // Damage starts behind the header, so the file still passes as a pattern library and
            // the count and records are what gets tested.
            const size_t at = 40 + rng.below(static_cast<uint32_t>(b.size() - 40));
            const int32_t value = kLibFuzzInteresting[rng.below(std::size(kLibFuzzInteresting))];
            // When damagePlain does not apply the damage, the file is cut instead, to anything
            // from 40 bytes up to its present size.
            if (!damagePlain(b, at, value, rng.below(5), rng)) b.resize(40 + rng.below(static_cast<uint32_t>(b.size() - 39)));
        }
        HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD put = 0;
        WriteFile(h, b.data(), static_cast<DWORD>(b.size()), &put, nullptr);
        CloseHandle(h);

        const int read = ptnLibLoad(nullptr, path.c_str());
        ASSERT_EQ(read, ptnLibCount()) << round;
        ASSERT_LE(read, static_cast<int>((b.size() - 42) / 24)) << round;
        for (int i = 0; i < read; ++i) {
            GmHandle p = ptnLibGet(i);
            GmLock<unsigned char> bytes(p);
            ASSERT_TRUE(ptnIsSound(bytes.get(), static_cast<int32_t>(gmSize(p)))) << round << " " << i;
        }
        // Null is a valid answer here, as the first record may be the damaged one. A block that
        // does come back belongs to the test.
        GmHandle first = ptnLibReadFirst(path.c_str());
        if (first) {
            GmLock<unsigned char> bytes(first);
            EXPECT_TRUE(ptnIsSound(bytes.get(), static_cast<int32_t>(gmSize(first)))) << round;
        }
        gmFree(first);
        // Each round must start from an empty library and leave nothing for the leak count.
        ptnLibFree(nullptr, false);
    }
    DeleteFileA(path.c_str());
    EXPECT_EQ(0, leaks.delta());
}
