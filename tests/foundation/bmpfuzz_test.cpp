// Damaged copies of BMP files: bytes flipped, overwritten, cut off or added
// at places drawn from a fixed pseudo-random sequence. Each copy must read
// into a picture whose sizes hold and that draws on a memory context, or be
// refused with the one message; no block may be left behind.
#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>
#include "foundation/bmp.h"
#include "foundation/dib.h"
#include "tests/foundation/dibcanvas.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

namespace {


// A 40-byte-header picture: the table of `colors` entries, then the pixels.
Bytes dib(int32_t width, int32_t height, int bits, uint32_t compression, int colors,
          const Bytes& pixels)
{
    Bytes b(40 + 4 * colors);
    put32(b, 0, 40);
    put32(b, 4, static_cast<uint32_t>(width));
    put32(b, 8, static_cast<uint32_t>(height));
    put16(b, 12, 1);
    put16(b, 14, static_cast<uint16_t>(bits));
    put32(b, 16, compression);
    put32(b, 20, static_cast<uint32_t>(pixels.size()));
    if (compression != BI_BITFIELDS && bits <= 8 && colors != (1 << bits)) put32(b, 32, colors);
    for (size_t i = 40; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 37);
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

Bytes pattern(size_t n)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 29 + 3);
    return b;
}

Bytes withBmpFileHeader(const Bytes& d, uint32_t pixelOffset)
{
    Bytes f(14);
    f[0] = 'B';
    f[1] = 'M';
    put32(f, 2, static_cast<uint32_t>(d.size() + 14));
    put32(f, 10, pixelOffset);
    f.insert(f.end(), d.begin(), d.end());
    return f;
}

// The pictures damaged: every depth, palettes full and partial, run-length
// rows, colour masks, top-down rows and the older 12-byte header; each with
// and without the file header.
const std::vector<Bytes>& samples()
{
    static std::vector<Bytes> all;
    if (!all.empty()) return all;
    std::vector<std::pair<Bytes, uint32_t>> d;   // DIB, table end
    d.push_back({dib(9, 5, 1, BI_RGB, 2, pattern(4 * 5)), 48});
    d.push_back({dib(7, 4, 4, BI_RGB, 16, pattern(4 * 4)), 104});
    d.push_back({dib(5, 3, 8, BI_RGB, 4, pattern(8 * 3)), 56});
    const Bytes rle8 = {3, 1, 0, 2, 2, 1, 0, 3, 5, 6, 7, 0, 2, 4, 0, 0, 8, 2, 0, 0, 1, 9, 0, 1};
    d.push_back({dib(8, 4, 8, BI_RLE8, 12, rle8), 88});
    const Bytes rle4 = {8, 0x12, 0, 0, 0, 4, 0x34, 0x56, 4, 0x77, 0, 1};
    d.push_back({dib(8, 2, 4, BI_RLE4, 16, rle4), 104});
    Bytes masks = dib(3, 2, 16, BI_BITFIELDS, 3, pattern(8 * 2));
    put32(masks, 40, 0xF800);
    put32(masks, 44, 0x07E0);
    put32(masks, 48, 0x001F);
    d.push_back({masks, 52});
    d.push_back({dib(3, 2, 16, BI_RGB, 0, pattern(8 * 2)), 40});
    d.push_back({dib(3, 3, 24, BI_RGB, 0, pattern(12 * 3)), 40});
    d.push_back({dib(2, -2, 32, BI_RGB, 0, pattern(8 * 2)), 40});
    Bytes core = {12, 0, 0, 0, 6, 0, 3, 0, 1, 0, 4, 0};
    for (int i = 0; i < 16 * 3; ++i) core.push_back(static_cast<uint8_t>(i * 11));
    Bytes corePixels = pattern(4 * 3);
    core.insert(core.end(), corePixels.begin(), corePixels.end());
    d.push_back({core, 12 + 48});
    for (const auto& one : d) {
        all.push_back(withBmpFileHeader(one.first, 14 + one.second));
        all.push_back(one.first);
    }
    return all;
}

const uint32_t kInteresting[] = {0, 1, 2, 3, 4, 8, 12, 14, 16, 24, 32, 40, 0x7F, 0x80, 0xFF,
                                 0x100, 0x7FFF, 0x8000, 0xFFFF, 0x10000, 0x7FFFFFFF,
                                 0x80000000u, 0xFFFFFFFFu, 0xFFFFFFFEu};

// One damage: a bit flipped, a byte or word overwritten, a header field of
// the file or the picture replaced, the file cut short or lengthened.
void damage(Bytes& b, Rng& rng)
{
    if (b.empty()) return;
    const uint32_t value = kInteresting[rng.below(std::size(kInteresting))];
    size_t at = rng.below(static_cast<uint32_t>(b.size()));
    const uint32_t kind = rng.below(7);
    if (damagePlain(b, at, static_cast<int32_t>(value), kind, rng)) return;
    switch (kind) {
    case 4: {
        // The header fields, at their offsets from the header's start.
        static const int fields[] = {0, 4, 8, 12, 14, 16, 20, 32, 36};
        static const int coreFields[] = {0, 4, 6, 8, 10};
        const size_t head = b[0] == 'B' && b[1] == 'M' ? 14 : 0;
        if (head && rng.below(4) == 0) {
            at = rng.below(2) ? 2 : 10;
        } else if (b.size() > head && b[head] == 12) {
            at = head + coreFields[rng.below(std::size(coreFields))];
            if (at + 2 <= b.size()) put16(b, at, static_cast<uint16_t>(value));
            break;
        } else {
            at = head + fields[rng.below(std::size(fields))];
        }
        if (at + 4 <= b.size()) {
            if (rng.below(3) == 0) put32(b, at, b[at] + rng.below(9) - 4);
            else if (at - head == 12 || at - head == 14) put16(b, at, static_cast<uint16_t>(value));
            else put32(b, at, value);
        }
        break;
    }
    case 5: b.resize(rng.below(static_cast<uint32_t>(b.size()))); break;
    default: {
        const Bytes more = pattern(1 + rng.below(40));
        b.insert(b.end(), more.begin(), more.end());
        break;
    }
    }
}

// Reads the bytes as a BMP file at a prefix of 0 or 6 and draws what it
// gives. Empty when all went as it must; else what went wrong.
std::string readAndDraw(const Bytes& b, const std::string& path, int32_t prefix,
                        bool* read = nullptr)
{
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD n = 0;
    if (!b.empty()) WriteFile(f, b.data(), static_cast<DWORD>(b.size()), &n, nullptr);
    CloseHandle(f);
    MsgRecorder boxes;
    LeakCheck leaks;
    std::string fault;
    GmHandle h = bmpReadFile(path.c_str(), prefix);
    if (read) *read = h != nullptr;
    if (!h) {
        if (boxes.count() != 1 || boxes.last().text != "Unrecognized file type ")
            fault = "no picture and " + std::to_string(boxes.count()) + " boxes";
    } else {
        GmHandle d = nullptr;
        {
            GmLock<> p(h);
            if (gmSize(h) < static_cast<uint32_t>(prefix + kDibHeaderSize)) fault = "short block";
            else d = gmFromBytes(p.get() + prefix, gmSize(h) - prefix);
        }
        if (!boxes.boxes().empty()) fault += " a picture and a message";
        if (d && dibTotalSizeOf(d) <= 0) fault += " sizes do not hold";
        if (fault.empty()) {
            DibCanvas canvas(16, 16);
            dibDrawAt(canvas.dc(), h, prefix, 1, 1, SRCCOPY);
            dibDrawBlockInRect(canvas.dc(), d, PageRect{0, 0, 16, 16}, SRCCOPY);
            dibDrawClippedRop(canvas.dc(), d, PageRect{2, 2, 12, 12}, PageRect{0, 0, 20, 20}, SRCCOPY);
        }
        gmFree(d);
        gmFree(h);
    }
    if (leaks.delta() != 0) fault += " leaked " + std::to_string(leaks.delta()) + " blocks";
    return fault;
}

// A crash would end the run without naming the copy: this names it first.
std::string g_current;
LONG WINAPI nameTheCopy(EXCEPTION_POINTERS*)
{
    fprintf(stderr, "crashed on %s\n", g_current.c_str());
    fflush(stderr);
    return EXCEPTION_CONTINUE_SEARCH;
}

// Tests run side by side: each has a file of its own.
std::string tempFile(uint32_t seed)
{
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    return std::string(dir) + "bmpfuzz_" + std::to_string(seed) + ".bmp";
}

void runSeed(uint32_t seed, int copies)
{
    const std::string path = tempFile(seed);
    LPTOP_LEVEL_EXCEPTION_FILTER previous = SetUnhandledExceptionFilter(nameTheCopy);
    Rng rng(seed);
    for (int k = 0; k < copies; ++k) {
        const std::vector<Bytes>& all = samples();
        Bytes b = all[rng.below(static_cast<uint32_t>(all.size()))];
        const int n = 1 + static_cast<int>(rng.below(3));
        for (int j = 0; j < n; ++j) damage(b, rng);
        const int32_t prefix = rng.below(2) ? 0 : 6;
        g_current = hexOf(b);
        const std::string fault = readAndDraw(b, path, prefix);
        if (!fault.empty()) {
            ADD_FAILURE() << "seed " << seed << ", copy " << k << ", prefix " << prefix << ":"
                          << fault << "; file " << g_current;
            break;
        }
    }
    SetUnhandledExceptionFilter(previous);
    DeleteFileA(path.c_str());
}
}  // namespace

TEST(BmpDamagedCopies, SamplesAreReadWhole)
{
    const std::string path = tempFile(0);
    for (const Bytes& b : samples()) {
        bool read = false;
        EXPECT_EQ(readAndDraw(b, path, 0, &read), "") << hexOf(b);
        EXPECT_TRUE(read) << hexOf(b);
    }
    DeleteFileA(path.c_str());
}

TEST(BmpDamagedCopies, FirstSequence) { runSeed(0xB3700001u, 1200); }
TEST(BmpDamagedCopies, SecondSequence) { runSeed(0xB3700002u, 1200); }
