// Damaged brush line records in file layout: segment sizes, counts,
// profile sizes and the type-data size replaced and the held bytes cut
// short, at places drawn from a fixed pseudo-random sequence. Each must be
// refused with "Reading object failed", or read into a record that is
// drawn, sized, rotated, scaled, mirrored and measured without a fault,
// stays well formed and leaks nothing.
#include <gtest/gtest.h>
#include <windows.h>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>
#include "foundation/map.h"
#include "graphics/grbrush.h"
#include "model/obdisp.h"
#include "model/obdraw.h"
#include "model/obgeo.h"
#include "model/obxform.h"
#include "model/objtree.h"
#include "model/qzfobj.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

namespace {
// Builds sound records from the inside out, segment within brushRecord within samples, and lets
// the tests patch copies of them by offset. readAndUse takes a copy through reading, use and
// freeing and returns what went wrong as text; an empty string means that it was properly refused
// or used without a fault, and the read flag tells which. The fixed cases demand a refusal for
// each named damage, while runSeed damages at random and needs a share of the records to survive.
// Type data starts at kHead plus the length in byte 7, and the offsets in the tests build on that.
const size_t kHead = kQzfHeadSize;

void add32(Bytes& d, int32_t v) { d.insert(d.end(), reinterpret_cast<uint8_t*>(&v), reinterpret_cast<uint8_t*>(&v) + 4); }

Bytes segment(int32_t kind, int32_t samples, std::initializer_list<PagePoint> pts, uint32_t flags = 0)
{
    Bytes s(58, 0);
    // Only kind 100 carries its samples in the record, 20 bytes each: position, factor and a spare
    // word. For other kinds the sample count stands alone, with no bytes behind it.
    const int32_t profile = kind == 100 ? 20 * samples : 0;
    put32(s, 6, static_cast<int32_t>(flags));
    put32(s, 10, 0x0000FF);
    put32(s, 14, 0x00FF00);
    put32(s, 22, 60);
    put32(s, 30, kind);
    put32(s, 34, samples);
    put32(s, 38, profile);
    put32(s, 42, static_cast<int32_t>(pts.size()));
    for (int32_t i = 0; i < profile / 20; ++i) {
        // Positions run evenly from 0 to 1 and factors from 0.5 to 1, so three samples give (0,
        // 0.5), (0.5, 0.75) and (1, 1). A single sample would divide by zero, hence the test.
        double t = samples > 1 ? double(i) / (samples - 1) : 0, f = 0.5 + t / 2;
        s.insert(s.end(), reinterpret_cast<uint8_t*>(&t), reinterpret_cast<uint8_t*>(&t) + 8);
        s.insert(s.end(), reinterpret_cast<uint8_t*>(&f), reinterpret_cast<uint8_t*>(&f) + 8);
        add32(s, 0);
    }
    for (PagePoint p : pts) {
        add32(s, p.x);
        add32(s, p.y);
    }
    // Written last, once the profile and points are in. Three inline samples and seven points make
    // 58 + 60 + 56 = 174.
    put32(s, 0, static_cast<int32_t>(s.size()));
    return s;
}

Bytes brushRecord(const std::vector<Bytes>& segs)
{
    Bytes d(12, 0);
    for (const Bytes& s : segs) d.insert(d.end(), s.begin(), s.end());
    put32(d, 0, static_cast<int32_t>(d.size()));
    put32(d, 4, static_cast<int32_t>(segs.size()));
    put32(d, 8, -1);
    Bytes b(kHead + 4);
    put16(b, 4, 26);
    b[6] = 1;
    b[7] = 4;
    put32(b, 8, 2000);
    put32(b, 12, 1500);
    put32(b, 16, 1440);
    put32(b, 20, 720);
    put32(b, 44, 0xFFFF);
    put32(b, 48, 0xFFFF);
    // Four bytes with the terminating zero, matching the length put in byte 7. The type data must
    // follow directly, since the tests find it through that byte.
    memcpy(&b[kHead], "Brs", 4);
    b.insert(b.end(), d.begin(), d.end());
    put32(b, 0, static_cast<int32_t>(b.size()));
    return b;
}

// Built once and then shared, so callers that change a record must copy it. The order matters: two
// tests take index 2 by number, and the seeded runs pick by index, so adding a sample changes what
// each seed produces.
const std::vector<Bytes>& samples()
{
    static std::vector<Bytes> all;
    if (!all.empty()) return all;
    all.push_back(brushRecord({}));
    all.push_back(brushRecord({segment(3, 17, {{-700, -300}, {-200, 300}, {200, -300}, {700, 300}})}));
    // The refusal tests rely on this shape: a 90-byte segment without inline samples, then an
    // inline one with three samples. The doubled middle point gives control points that coincide.
    all.push_back(brushRecord({segment(0, 17, {{-700, 0}, {0, 0}, {0, 0}, {700, 0}}, 1),
                               segment(100, 3, {{0, -300}, {100, 0}, {-100, 0}, {0, 300}, {100, 400},
                                                {200, 400}, {300, 300}})}));
    // Degenerate but sound: a stroke of a single point, and one with both control points on the
    // same spot.
    all.push_back(brushRecord({segment(7, 1, {{5, 5}}), segment(100, 2, {{-50, 0}, {0, 0}, {0, 0}, {50, 0}})}));
    return all;
}

// Values around the sizes in play, such as the 58-byte head, the 20-byte sample and kind 100,
// along with the limits of 16 and 32 bits and negative numbers.
const int32_t kInteresting[] = {0, 1, 2, 3, 4, 8, 12, 20, 40, 58, 59, 60, 90, 100, 0x7FFF, 0x8000, 0xFFFF,
                                0x10000, 0x7FFFFFFF, INT32_MIN, -1, -2, -58, 3600, 32767, -32768};

void damage(Bytes& b, Rng& rng)
{
    // An earlier round may have cut the record short, and the fixed offsets below need the head to
    // be there.
    if (b.size() < kHead + 8) return;
    const int32_t value = kInteresting[rng.below(std::size(kInteresting))];
    // Byte 7 may itself be damaged by now, so the cases that use this start check it against the
    // size first.
    const size_t data = kHead + b[7];
    switch (rng.below(8)) {
    case 0: case 1: {
        size_t at = rng.below(static_cast<uint32_t>(b.size()));
        damagePlain(b, at, value, rng.below(2), rng);
        break;
    }
    case 2: case 3: case 4:
        // A word of the type data, where sizes, counts and points lie.
        if (data + 4 < b.size()) {
            // The last possible place is size - 4, so a four-byte write still fits. With 100 bytes
            // and data at 90, below(7) gives 0 to 6 and the write ends at byte 99 at the latest.
            size_t at = data + rng.below(static_cast<uint32_t>(b.size() - data - 3));
            if (rng.below(3)) put32(b, at, value);
            else put16(b, at, value);
        }
        break;
    case 5:
        // One of the head fields: sizes and counts of the type data.
        if (data + 12 <= b.size()) put32(b, data + 4 * rng.below(3), value);
        break;
    case 6: put32(b, 8 + 4 * rng.below(4), value); break;   // centre and size
    // The new size is below the old one, so this cuts at least one byte and may leave nothing.
    default: b.resize(rng.below(static_cast<uint32_t>(b.size()))); break;
    }
}

std::string readAndUse(const Bytes& b, GuardedBytes& guard, HDC dc, bool* read)
{
    MsgRecorder boxes;
    LeakCheck leaks;
    std::string fault;
    GmHandle m = qzfObjFromFile(guard.place(b.data(), b.size()), static_cast<uint32_t>(b.size()));
    *read = m != nullptr;
    if (!m) {
        // A refusal must show exactly one box. The second text is accepted too, because damage can
        // also hit the type number in the head.
        if (boxes.count() != 1 ||
            (boxes.last().text != "Reading object failed" && boxes.last().text != "Unsupported object type"))
            fault += " refused without its message";
    } else if (!obIsWellFormed(m)) {
        fault += " not well formed";
        gmFree(m);
        // Cleared so that the use below is skipped while the leak count still runs.
        m = nullptr;
    }
    if (m) {
        {
            GmLock<ObjRec> r(m);
            obClearLinks(r.get());
        }
        // Runs after each step, so the text names the step that first spoiled the record. The
        // stated size must be positive and must not exceed the block that holds it, or later steps
        // would run past its end.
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
        obScaleByType(m, 1.5, 0.5, 2000, 1500, 2100, 1400);
        check("scaling");
        obFlipHByType(m, 1000);
        obFlipVByType(m, 1000);
        check("mirroring");
        PageRect rect;
        obRecalcRectByType(&rect, m);
        check("rectangle");
        int16_t n = 0;
        // The outlines belong to the caller; if kept, they would show up in the leak count.
        gmFree(obGetOutline(m, &n));
        gmFree(obGetFlatOutline(m, &n));
        check("outline");
        obDraw(dc, m);
        // The recorder has run since before the read, so a box shown while reading an accepted
        // record counts as a fault as well.
        if (!boxes.boxes().empty()) fault += " use showed '" + boxes.last().text + "'";
        obFreeTree(m);
    }
    if (leaks.delta() != 0) fault += " leaked " + std::to_string(leaks.delta()) + " blocks";
    return fault;
}

struct DamagedBrushLines : testing::Test {
    HDC dc = nullptr;
    HBITMAP bm = nullptr;
    HGDIOBJ old = nullptr;
    void SetUp() override
    {
        dcInitMapping(nullptr);
        dc = CreateCompatibleDC(nullptr);
        // Taken from a fresh memory DC, the bitmap is monochrome. That is enough here, as no
        // pixels are checked.
        bm = CreateCompatibleBitmap(dc, 48, 48);
        old = SelectObject(dc, bm);
        dcSetZoomOnDC(dc, 25);
    }
    void TearDown() override
    {
        // The old bitmap goes back in first, because one that is still selected into a DC cannot
        // be deleted.
        SelectObject(dc, old);
        DeleteObject(bm);
        DeleteDC(dc);
        dcExitMapping();
    }
    void runSeed(uint32_t seed, int copies)
    {
        GuardedBytes guard(4 * GuardedBytes::kPage);
        Rng rng(seed);
        int accepted = 0;
        for (int k = 0; k < copies; ++k) {
            // A copy by value, so the shared samples stay sound for the next round.
            Bytes b = samples()[rng.below(static_cast<uint32_t>(samples().size()))];
            const int n = 1 + static_cast<int>(rng.below(3));
            for (int j = 0; j < n; ++j) damage(b, rng);
            bool read = false;
            // With FUZZ_TRACE set every record is printed before it is used.
            if (getenv("FUZZ_TRACE")) fprintf(stderr, "%d %s\n", k, hexOf(b).c_str());
            const std::string fault = readAndUse(b, guard, dc, &read);
            accepted += read;
            if (!fault.empty()) {
                // The run stops at its first fault; seed, copy number and record bytes are enough
                // to repeat it.
                ADD_FAILURE() << "seed " << seed << ", copy " << k << ":" << fault << "; record " << hexOf(b);
                return;
            }
        }
        // Of 400 copies more than 40 must be read. Otherwise a reader that refused everything
        // would pass without the use steps ever running.
        EXPECT_GT(accepted, copies / 10);
    }
};
}  // namespace

// The ground for the other tests: if sound records were refused, a refusal of damaged ones would
// prove nothing.
TEST_F(DamagedBrushLines, SoundRecordsAreReadAndUsed)
{
    GuardedBytes guard(4 * GuardedBytes::kPage);
    for (const Bytes& b : samples()) {
        bool read = false;
        EXPECT_EQ(readAndUse(b, guard, dc, &read), "") << hexOf(b);
        EXPECT_TRUE(read) << hexOf(b);
    }
}

TEST_F(DamagedBrushLines, SizesThatDoNotAddUpAreRefused)
{
    GuardedBytes guard(4 * GuardedBytes::kPage);
    const Bytes good = samples()[2];
    const size_t data = kHead + good[7];
    const size_t seg1 = data + 12;
    // Each case breaks one field of a record with 12 + 90 + 174 bytes of type data: three segments
    // claimed where two exist, five points where 32 bytes hold four, or 50 profile bytes where
    // three samples need 60.
    struct Case {
        const char* what;
        size_t at;
        int32_t value;
    } cases[] = {
        {"type-data size one short", data, get32(good, data) - 1},
        {"one segment more", data + 4, 3},
        {"zero-size segment", seg1, 0},
        {"segment short of its points", seg1 + 42, 5},
        {"inline profile bytes not 20 a sample", seg1 + get32(good, seg1) + 38, 50},
        {"negative point count", seg1 + 42, -1},
    };
    for (const Case& c : cases) {
        Bytes b = good;
        put32(b, c.at, c.value);
        // Starts as true, so the check below passes only if readAndUse has cleared it.
        bool read = true;
        EXPECT_EQ(readAndUse(b, guard, dc, &read), "") << c.what;
        EXPECT_FALSE(read) << c.what;
    }
}

TEST_F(DamagedBrushLines, ProfileSamplesOutsideTheirRangeAreRefused)
{
    GuardedBytes guard(4 * GuardedBytes::kPage);
    const Bytes good = samples()[2];
    const size_t data = kHead + good[7];
    const size_t seg2 = data + 12 + get32(good, data + 12);
    const size_t prof = seg2 + 58;  // three inline samples {t, factor, spare}
    auto putDouble = [](Bytes& b, size_t at, double v) { memcpy(&b[at], &v, 8); };
    // Samples lie 20 bytes apart with the factor 8 bytes in, so prof + 28 is the second factor,
    // prof + 48 the third, and prof + 40 the third position.
    struct Case {
        const char* what;
        size_t at;
        double value;
    } cases[] = {
        {"a factor wider than any pen", prof + 8, 5.5e129},
        {"a factor that is no number", prof + 28, std::nan("")},
        {"a negative factor", prof + 48, -0.5},
        {"a position past the end", prof + 40, 1.5},
        {"positions going back", prof + 20, 0.0},
        {"an endless position", prof, HUGE_VAL},
    };
    for (const Case& c : cases) {
        Bytes b = good;
        putDouble(b, c.at, c.value);
        // The first position is 0 already, so a second one of 0 would only equal it. Raising the
        // first to 0.75 makes the row really go back.
        if (std::string(c.what) == "positions going back") putDouble(b, prof, 0.75);
        bool read = true;
        EXPECT_EQ(readAndUse(b, guard, dc, &read), "") << c.what;
        EXPECT_FALSE(read) << c.what;
    }
}

// Fixed seeds in tests of their own: a failure repeats exactly, and a fault under one seed does
// not stop the others.
TEST_F(DamagedBrushLines, Seed1) { runSeed(1, 400); }
TEST_F(DamagedBrushLines, Seed2) { runSeed(0x5EED, 400); }
TEST_F(DamagedBrushLines, Seed3) { runSeed(80, 400); }
