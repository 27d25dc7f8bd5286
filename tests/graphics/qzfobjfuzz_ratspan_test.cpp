// Damaged ratings, field placeholders and dimension spans in file layout,
// with sizes, values, points and flags replaced and the held bytes cut
// short, at places drawn from a fixed pseudo-random sequence. Each must be
// refused with "Reading object failed", or read into a record that is
// drawn, sized, rotated, scaled, mirrored, measured and outlined without a
// fault, stays well formed and leaks nothing.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>
#include "model/obdisp.h"
#include "model/obdraw.h"
#include "model/obgeo.h"
#include "model/obxform.h"
#include "model/objtree.h"
#include "model/qzfobj.h"
#include "foundation/map.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

namespace {
const size_t kSpanHead = kQzfHeadSize;

// Lays out one record as it lies in a file: fixed header, four-byte name, then the type data. b[7]
// holds the name's length with its terminator, and damageSpan reads it back to find where the data
// begin.
Bytes spanShapeRecord(int16_t type, const Bytes& data, uint8_t fillKind = 0, uint32_t flags = 0, int16_t rotation = 0)
{
    Bytes b(kSpanHead + 4);
    put16(b, 4, type);
    b[6] = 1;
    b[7] = 4;
    put32(b, 8, 2000);
    put32(b, 12, 1500);
    put32(b, 16, 1440);
    put32(b, 20, 720);
    put16(b, 24, rotation);
    put16(b, 28, 30);
    b[30] = fillKind;
    b[31] = 0x23;
    put32(b, 36, 0x0000FF);
    put32(b, 40, 0xFF0000);
    put32(b, 44, 0xFFFF);
    put32(b, 48, 0xFFFF);
    memcpy(&b[52], &flags, 4);
    memcpy(&b[kSpanHead], "Shp", 4);
    const size_t head = b.size();
    b.resize(head + data.size());
    if (!data.empty()) memcpy(&b[head], data.data(), data.size());
    put32(b, 0, static_cast<int32_t>(b.size()));
    return b;
}

void spanAdd32(Bytes& d, int32_t v) { d.insert(d.end(), reinterpret_cast<uint8_t*>(&v), reinterpret_cast<uint8_t*>(&v) + 4); }
void spanAdd16(Bytes& d, int16_t v) { d.insert(d.end(), reinterpret_cast<uint8_t*>(&v), reinterpret_cast<uint8_t*>(&v) + 2); }

// Built once, on the first call, and shared, so callers copy a sample before changing it. The
// order counts, as tests pick by index: 0 to 11 are ratings (four styles by three values), 12 and
// 13 placeholders without and with a shadow, 14 and 15 spans unturned and turned by 45 degrees.
const std::vector<Bytes>& spanSamples()
{
    static const std::vector<Bytes> all = [] {
        std::vector<Bytes> out;
        for (int16_t style : {0, 1, 41, 7}) {
            for (int16_t value : {0, 3, 10}) {
                Bytes d;
                spanAdd32(d, 34);
                spanAdd16(d, style);
                // The style ends at byte 6; zeros carry the data to 12, where the value goes, and
                // then to 34, the size the first word states.
                d.resize(12, 0);
                spanAdd16(d, value);
                d.resize(34, 0);
                out.push_back(spanShapeRecord(65, d));
            }
        }
        for (uint32_t flags : {0u, static_cast<uint32_t>(kObfShadow)}) {
            Bytes d;
            spanAdd32(d, 64);
            d.resize(62, 0);
            spanAdd16(d, 0);
            out.push_back(spanShapeRecord(55, d, 1, flags));
        }
        for (int16_t rotation : {0, 450}) {
            Bytes d;
            // Count, two points, two extension lengths, end kind and end size: 2 + 16 + 8 + 2 + 4
            // = 32 bytes.
            spanAdd16(d, 2);
            spanAdd32(d, -600);
            spanAdd32(d, -200);
            spanAdd32(d, 600);
            spanAdd32(d, 200);
            spanAdd32(d, 120);
            spanAdd32(d, 80);
            spanAdd16(d, 3);
            spanAdd32(d, 90);
            out.push_back(spanShapeRecord(31, d, 0, 0, rotation));
        }
        return out;
    }();
    return all;
}

// Values at the edges of the field widths, such as 0x7FFF and 0x8000 or 0xFFFF and 0x10000, with
// small counts, negatives and 3600, a full turn in tenths of a degree.
const int32_t kSpanInteresting[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 16, 24, 40, 0x7F, 0xFF, 0x7FFF, 0x8000,
                                0xFFFF, 0x10000, 0x20000, 0x30000, 0x7FFFFFFF, INT32_MIN, -1, -2, 1000,
                                32767, -32768, 3600};

// Makes one change per call. Once past the length check, the value, the place and the kind are
// drawn in that order, needed or not, so a seed gives the same damage on every run.
void damageSpan(Bytes& b, Rng& rng)
{
    // An earlier cut may have left too little: the fixed offsets below reach byte 55, and an empty
    // record has no place to draw.
    if (b.size() < kSpanHead + 8) return;
    const int32_t value = kSpanInteresting[rng.below(std::size(kSpanInteresting))];
    // b[7] may itself be damaged by now and point past the end, which the test in the word case
    // catches.
    const size_t data = kSpanHead + b[7];
    size_t at = rng.below(static_cast<uint32_t>(b.size()));
    switch (rng.below(9)) {
    case 0: b[at] ^= static_cast<uint8_t>(1u << rng.below(8)); break;
    case 1: b[at] = static_cast<uint8_t>(rng.next()); break;
    case 2: case 3:
        // A word of the type data, where counts, sizes and angles lie.
        if (data + 4 < b.size()) {
            // The last start drawn is size - 4, so a four-byte write still fits: 32 data bytes
            // give offsets 0 to 28.
            at = data + rng.below(static_cast<uint32_t>(b.size() - data - 3));
            if (rng.below(2)) put32(b, at, value);
            else put16(b, at, value);
        }
        break;
    case 4: b[30] = static_cast<uint8_t>(rng.below(6)); break;          // fill kind
    case 5: put32(b, 52, static_cast<int32_t>(rng.next() & 0x7001F)); break;   // line-end and join flags
    case 6: put16(b, 24, value); break;                                  // rotation
    case 7: put32(b, 8 + 4 * rng.below(4), value); break;                // centre and size
    // Cuts off at least one byte and perhaps all. The length word at the front is not brought into
    // line with the new size.
    default: b.resize(rng.below(static_cast<uint32_t>(b.size()))); break;
    }
}

// The record read, then every operation on it; empty when all went well.
std::string readAndUseSpan(const Bytes& b, GuardedBytes& guard, HDC dc, bool* read)
{
    MsgRecorder boxes;
    LeakCheck leaks;
    std::string fault;
    GmHandle m = qzfObjFromFile(guard.place(b.data(), b.size()), static_cast<uint32_t>(b.size()));
    *read = m != nullptr;
    if (!m) {
        // A damaged type word may name a type the reader does not know.
        if (boxes.count() != 1 ||
            (boxes.last().text != "Reading object failed" && boxes.last().text != "Unsupported object type"))
            fault += " refused without its message";
    } else if (!obIsWellFormed(m)) {
        fault += " not well formed";
        // The handle is cleared after freeing, so that the use below is skipped but the leak count
        // still runs.
        gmFree(m);
        m = nullptr;
    }
    if (m) {
        {
            GmLock<ObjRec> r(m);
            obClearLinks(r.get());
        }
        // Run after each step: the record must stay well formed, and its size must be above zero
        // and fit its memory block. Faults are gathered as text rather than asserted, so that
        // runSeed can add the seed and the bytes.
        auto check = [&](const char* step) {
            if (getenv("FUZZ_TRACE")) fprintf(stderr, "  %s\n", step);
            if (!obIsWellFormed(m)) fault += std::string(" ") + step + " spoiled the record";
            int32_t size = obGetRecSize(m, 0);
            if (size <= 0 || static_cast<uint32_t>(size) > gmSize(m)) fault += std::string(" ") + step + " size";
        };
        check("reading");
        obDraw(dc, m);
        check("drawn");
        obRotateByType(m, PagePoint{2000, 1500}, 450);
        check("rotating");
        obDraw(dc, m);
        check("drawn again");
        obScaleByType(m, 1.5, 0.5, 2000, 1500, 2100, 1400);
        check("scaling");
        obFlipHByType(m, 1000);
        obFlipVByType(m, 1000);
        check("mirroring");
        PageRect rect;
        obRecalcRectByType(&rect, m);
        check("rectangle");
        PageRect ext;
        obGetExtents(m, &ext);
        int16_t n = 0;
        gmFree(obGetOutline(m, &n));
        check("outline");
        gmFree(obGetFlatOutline(m, &n));
        check("measuring");
        obDraw(dc, m);
        // A message shown during a read that succeeded is caught here as well.
        if (!boxes.boxes().empty()) fault += " use showed '" + boxes.last().text + "'";
        obFreeTree(m);
    }
    if (leaks.delta() != 0) fault += " leaked " + std::to_string(leaks.delta()) + " blocks";
    return fault;
}

struct DamagedSpecials : testing::Test {
    HDC dc = nullptr;
    HBITMAP bm = nullptr;
    HGDIOBJ old = nullptr;
    void SetUp() override
    {
        dcInitMapping(nullptr);
        dc = CreateCompatibleDC(nullptr);
        // A fresh memory context holds a one-bit bitmap, so this one is monochrome too; that is
        // enough, as no pixel is read back.
        bm = CreateCompatibleBitmap(dc, 48, 48);
        old = SelectObject(dc, bm);
        dcSetZoomOnDC(dc, 25);
    }
    void TearDown() override
    {
        // A bitmap cannot be deleted while it is selected, so the first one goes back before that.
        SelectObject(dc, old);
        DeleteObject(bm);
        DeleteDC(dc);
        dcExitMapping();
    }
    // Reads and uses damaged copies drawn from one generator, so copy k depends on the draws
    // before it and is reached again by starting from the same seed. Stops at the first fault,
    // naming seed, copy and bytes.
    void runSeed(uint32_t seed, int copies)
    {
        GuardedBytes guard(4 * GuardedBytes::kPage);
        Rng rng(seed);
        int accepted = 0;
        for (int k = 0; k < copies; ++k) {
            const std::vector<Bytes>& all = spanSamples();
            Bytes b = all[rng.below(static_cast<uint32_t>(all.size()))];
            const int n = 1 + static_cast<int>(rng.below(3));
            for (int j = 0; j < n; ++j) damageSpan(b, rng);
            bool read = false;
            // With FUZZ_TRACE set every record is printed before it is used.
            if (getenv("FUZZ_TRACE")) fprintf(stderr, "%d %s\n", k, hexOf(b).c_str());
            const std::string fault = readAndUseSpan(b, guard, dc, &read);
            accepted += read;
            if (!fault.empty()) {
                ADD_FAILURE() << "seed " << seed << ", copy " << k << ":" << fault << "; record " << hexOf(b);
                return;
            }
        }
        // Keeps the run from passing by refusing nearly everything: of 80 copies more than 16 must
        // be read.
        EXPECT_GT(accepted, copies / 5);
    }
};
}  // namespace

TEST_F(DamagedSpecials, SoundRecordsAreReadAndUsed)
{
    GuardedBytes guard(4 * GuardedBytes::kPage);
    for (const Bytes& b : spanSamples()) {
        bool read = false;
        EXPECT_EQ(readAndUseSpan(b, guard, dc, &read), "") << hexOf(b);
        EXPECT_TRUE(read) << hexOf(b);
    }
}

TEST_F(DamagedSpecials, SizesThatDoNotFitAreRefused)
{
    Bytes rating = spanSamples()[1];
    put32(rating, kSpanHead + 4, 30000);                 // size word other than 34
    Bytes shortRating = spanSamples()[1];
    shortRating.resize(shortRating.size() - 2);      // 32 of 34 bytes
    // With the length word made to agree, the refusal must come from the data being short of 34
    // bytes.
    put32(shortRating, 0, static_cast<int32_t>(shortRating.size()));
    Bytes stub = spanSamples()[12];
    put32(stub, kSpanHead + 4, 5000);                    // more than it holds
    Bytes spanCount = spanSamples()[14];
    put16(spanCount, kSpanHead + 4, 7);                  // seven points in 32 bytes
    for (const Bytes& b : {rating, shortRating, stub, spanCount}) {
        MsgRecorder boxes;
        LeakCheck leaks;
        EXPECT_EQ(qzfObjFromFile(b.data(), static_cast<uint32_t>(b.size())), nullptr) << hexOf(b);
        ASSERT_EQ(boxes.count(), 1u);
        EXPECT_EQ(boxes.last().text, "Reading object failed");
        EXPECT_EQ(leaks.delta(), 0);
    }
}

// Each seed is its own test, so a fault that ends one sequence leaves the others running.
TEST_F(DamagedSpecials, FirstSequence) { runSeed(0x0C650001u, 80); }
TEST_F(DamagedSpecials, SecondSequence) { runSeed(0x0C650002u, 80); }
TEST_F(DamagedSpecials, ThirdSequence) { runSeed(0x0C650003u, 80); }
TEST_F(DamagedSpecials, FourthSequence) { runSeed(0x0C650004u, 80); }
