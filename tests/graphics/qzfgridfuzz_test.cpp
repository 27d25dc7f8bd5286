// Damaged grid (35, 491, 492) and page reference (1006) records in file
// layout: counts, sizes, fill kinds, rotations and bytes replaced and the
// held bytes cut short at places drawn from a fixed pseudo-random sequence.
// Each is refused with "Reading object failed" or read into a record that
// is drawn, sized, turned, scaled, measured and outlined without a fault and
// leaks nothing. Etched rules and the rule record are never read.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>
#include "graphics/grpgref.h"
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
const size_t kGridHead = kQzfHeadSize;

// Builds one record in file layout: a fixed head, a 4-byte name and then the type data. Byte 7
// holds the name length, which damageGrid uses to find the data, so the two functions must agree
// on it.
Bytes record(int16_t type, const Bytes& data, uint8_t fillKind = 0, int16_t rotation = 0)
{
    Bytes b(kGridHead + 4);
    put16(b, 4, type);
    b[6] = 1;
    b[7] = 4;
    put32(b, 8, 2000);
    put32(b, 12, 1500);
    put32(b, 16, 1440);
    put32(b, 20, 720);
    put16(b, 24, rotation);
    put16(b, 28, 15);
    b[30] = fillKind;
    b[31] = 0x23;
    put32(b, 36, 0x0000FF);
    put32(b, 40, 0xFF0000);
    put32(b, 44, 0xFFFF);
    put32(b, 48, 0xFFFF);
    // Four bytes, so the terminating zero is part of the name.
    memcpy(&b[kGridHead], "Grd", 4);
    const size_t head = b.size();
    b.resize(head + data.size());
    // With no data, b[head] would lie past the end, so empty data skips the copy.
    if (!data.empty()) memcpy(&b[head], data.data(), data.size());
    // The size word counts the whole record and can be set once the data is attached.
    put32(b, 0, static_cast<int32_t>(b.size()));
    return b;
}

// Appends the value's bytes in the machine's own order, which is low byte first on Windows.
void gridAdd32(Bytes& d, int32_t v) { d.insert(d.end(), reinterpret_cast<uint8_t*>(&v), reinterpret_cast<uint8_t*>(&v) + 4); }
void gridAdd16(Bytes& d, int16_t v) { d.insert(d.end(), reinterpret_cast<uint8_t*>(&v), reinterpret_cast<uint8_t*>(&v) + 2); }

// Makes 20 bytes of grid data, 12 written and 8 zero, followed by what the fill kind needs. Kind 2
// adds 24 bytes and kind 3 adds 40; the other kinds add nothing.
Bytes gridData(int32_t w, int32_t h, int16_t cols, int16_t rows, uint8_t fill)
{
    Bytes d;
    gridAdd32(d, w);
    gridAdd32(d, h);
    gridAdd16(d, cols);
    gridAdd16(d, rows);
    d.resize(20, 0);
    if (fill == 2) {
        // The size word counts itself: 4 + 2 + 2 + 16 bytes = 24.
        gridAdd32(d, 24);
        gridAdd16(d, 8);
        gridAdd16(d, 8);
        for (int i = 0; i < 16; ++i) d.push_back(static_cast<uint8_t>(i % 2 ? 0xAA : 0x55));
    } else if (fill == 3) {
        gridAdd16(d, 3);
        gridAdd16(d, 0);
        gridAdd16(d, 300);
        gridAdd16(d, 6);
        gridAdd32(d, 50);
        gridAdd32(d, -40);
        gridAdd16(d, 0);
        gridAdd16(d, 80);
        // Five words bring this part to 8 + 8 + 4 + 20 = 40 bytes.
        for (int i = 0; i < 5; ++i) gridAdd32(d, i == 1 ? 400 : i == 2 ? 300 : 0);
    }
    return d;
}

// Sound records that the damage starts from: three grid types with five fill kinds each, plus one
// page reference, 16 in all. They are built on the first call and then kept, so callers may hold
// the reference but must copy a record before changing it. Adding or reordering samples changes
// what a given seed produces.
const std::vector<Bytes>& gridSamples()
{
    static std::vector<Bytes> all;
    if (!all.empty()) return all;
    for (int16_t t : {35, 491, 492})
        for (uint8_t fill : {0, 1, 2, 3, 4})
            all.push_back(record(t, gridData(1440, 720, t == 491 ? 1 : 4, t == 492 ? 1 : 3, fill), fill,
                                 fill == 4 ? 300 : 0));
    Bytes ref;
    // The size word includes its own 4 bytes: 4 + 2 = 6.
    gridAdd32(ref, 6);
    gridAdd16(ref, 1);
    all.push_back(record(1006, ref));
    return all;
}

// Values at the edges of 16-bit and 32-bit words, next to real sizes from the samples such as 6,
// 20, 24 and 40. Written as 16 bits, 0x10000 becomes 0.
const int32_t kGridInteresting[] = {0, 1, -1, 2, 3, 6, 20, 24, 40, 127, 128, 129, 500, 0x7FFF, -32768, 0xFFFF,
                                0x10000, 0x7FFFFFFF, INT32_MIN, 1000, 3600};

// Applies one random change to the record. The value and the place are drawn before the switch
// even where a case does not use them, so adding or moving an rng call changes all records that
// follow for that seed.
void damageGrid(Bytes& b, Rng& rng)
{
    // An earlier cut may have left too few bytes for the fixed offsets written below, or none at
    // all.
    if (b.size() < kGridHead + 8) return;
    const int32_t value = kGridInteresting[rng.below(std::size(kGridInteresting))];
    const size_t data = kGridHead + b[7];
    size_t at = rng.below(static_cast<uint32_t>(b.size()));
    switch (rng.below(8)) {
    case 0: b[at] ^= static_cast<uint8_t>(1u << rng.below(8)); break;
    case 1: case 2: case 3:
        if (data + 4 < b.size()) {
            // The last start leaves room for a 4-byte write: with 20 data bytes, below(17) gives 0
            // to 16, and 16 + 4 = 20.
            at = data + rng.below(static_cast<uint32_t>(b.size() - data - 3));
            if (rng.below(2)) put32(b, at, value);
            else put16(b, at, value);
        }
        break;
    case 4: b[30] = static_cast<uint8_t>(rng.below(6)); break;
    case 5: put16(b, 24, value); break;
    case 6: put32(b, 8 + 4 * rng.below(4), value); break;
    // Cuts the bytes but leaves the size word as it was, so the two disagree.
    default: b.resize(rng.below(static_cast<uint32_t>(b.size()))); break;
    }
}

// Stands in for the drawing of a referenced page, and reports success without drawing.
bool drawOnePage(HWND, HDC, int16_t) { return true; }

// Reads one record and, if it is accepted, runs the model operations on it. Returns an empty
// string when all went well, otherwise the faults joined together, and sets read to whether the
// reader gave a record.
std::string readAndUseGrid(const Bytes& b, GuardedBytes& guard, HDC dc, bool* read)
{
    MsgRecorder boxes;
    // Starts before the read, so the count at the end covers the reader, the operations and the
    // freeing.
    LeakCheck leaks;
    std::string fault;
    GmHandle m = qzfObjFromFile(guard.place(b.data(), b.size()), static_cast<uint32_t>(b.size()));
    *read = m != nullptr;
    if (!m) {
        // A refusal must show exactly one message. A flipped bit in the type word can also lead to
        // the unsupported type message.
        if (boxes.count() != 1 ||
            (boxes.last().text != "Reading object failed" && boxes.last().text != "Unsupported object type"))
            fault += " refused without its message";
    } else if (!obIsWellFormed(m)) {
        fault += " not well formed";
        // Frees the one block, as links in a malformed record must not be followed. Clearing m
        // skips the use, but the leak count below still runs.
        gmFree(m);
        m = nullptr;
    }
    if (m) {
        {
            GmLock<ObjRec> r(m);
            // The record stands alone here, so its links are emptied before drawing or obFreeTree
            // can follow them.
            obClearLinks(r.get());
        }
        auto check = [&](const char* step) {
            if (!obIsWellFormed(m)) fault += std::string(" ") + step + " spoiled the record";
            int32_t size = obGetRecSize(m, 0);
            // The size found for the record must be positive and fit in its block; a count that
            // outgrew the block shows up here.
            if (size <= 0 || static_cast<uint32_t>(size) > gmSize(m)) fault += std::string(" ") + step + " size";
        };
        check("reading");
        obDraw(dc, m);
        check("drawn");
        obRotateByType(m, PagePoint{2000, 1500}, 450);
        check("rotating");
        // Has no check of its own, so damage done by this draw is reported under the scaling step.
        obDraw(dc, m);
        obScaleByType(m, 1.5, 0.5, 2000, 1500, 2100, 1400);
        check("scaling");
        PageRect rect;
        obRecalcRectByType(&rect, m);
        check("rectangle");
        int16_t n = 0;
        gmFree(obGetOutline(m, &n));
        gmFree(obGetFlatOutline(m, &n));
        check("outline");
        obDraw(dc, m);
        // An accepted record has to be usable without any message box.
        if (!boxes.boxes().empty()) fault += " use showed '" + boxes.last().text + "'";
        obFreeTree(m);
    }
    if (leaks.delta() != 0) fault += " leaked " + std::to_string(leaks.delta()) + " blocks";
    return fault;
}

struct DamagedGrids : testing::Test {
    HDC dc = nullptr;
    HBITMAP bm = nullptr;
    HGDIOBJ old = nullptr;
    void SetUp() override
    {
        dcInitMapping(nullptr);
        dc = CreateCompatibleDC(nullptr);
        bm = CreateCompatibleBitmap(dc, 48, 48);
        old = SelectObject(dc, bm);
        dcSetZoomOnDC(dc, 25);
        pgrSetPageDrawer(drawOnePage);
    }
    void TearDown() override
    {
        // The page drawer outlives the fixture, so it is reset here. The old bitmap goes back
        // first because GDI does not delete one that is still selected into a DC.
        pgrSetPageDrawer(nullptr);
        SelectObject(dc, old);
        DeleteObject(bm);
        DeleteDC(dc);
        dcExitMapping();
    }
    // Uses up to copies damaged records from one seed, each with one to three changes, and stops
    // at the first fault. The message gives seed, copy number and bytes, which is enough to repeat
    // the case.
    void runSeed(uint32_t seed, int copies)
    {
        GuardedBytes guard(4 * GuardedBytes::kPage);
        Rng rng(seed);
        int accepted = 0;
        for (int k = 0; k < copies; ++k) {
            const std::vector<Bytes>& all = gridSamples();
            Bytes b = all[rng.below(static_cast<uint32_t>(all.size()))];
            const int n = 1 + static_cast<int>(rng.below(3));
            for (int j = 0; j < n; ++j) damageGrid(b, rng);
            bool read = false;
            const std::string fault = readAndUseGrid(b, guard, dc, &read);
            accepted += read;
            if (!fault.empty()) {
                ADD_FAILURE() << "seed " << seed << ", copy " << k << ":" << fault << "; record " << hexOf(b);
                return;
            }
        }
        // Guards against a run that tests little because nearly all records are refused: 120
        // copies need at least 25 accepted.
        EXPECT_GT(accepted, copies / 5);
    }
};
}  // namespace

TEST_F(DamagedGrids, SoundRecordsAreReadAndUsed)
{
    GuardedBytes guard(4 * GuardedBytes::kPage);
    for (const Bytes& b : gridSamples()) {
        bool read = false;
        EXPECT_EQ(readAndUseGrid(b, guard, dc, &read), "") << hexOf(b);
        EXPECT_TRUE(read) << hexOf(b);
    }
}

TEST_F(DamagedGrids, RecordsShorterThanTheirDataAreRefused)
{
    const Bytes noFill = record(35, Bytes(12, 0));                   // 12 of 20 bytes
    // The head says fill kind 3, but the data was made for kind 0 and ends after 20 bytes.
    Bytes gradient = record(491, gridData(1440, 720, 1, 3, 0), 3);   // no 40 bytes behind
    Bytes ref;
    gridAdd32(ref, 60);
    gridAdd16(ref, 1);
    const Bytes longRef = record(1006, ref);                        // size word beyond the record
    for (const Bytes& b : {noFill, gradient, longRef}) {
        MsgRecorder boxes;
        LeakCheck leaks;
        EXPECT_EQ(qzfObjFromFile(b.data(), static_cast<uint32_t>(b.size())), nullptr) << hexOf(b);
        ASSERT_EQ(boxes.count(), 1u);
        EXPECT_EQ(boxes.last().text, "Reading object failed");
        EXPECT_EQ(leaks.delta(), 0);
    }
}

TEST_F(DamagedGrids, RulesAreNotRead)
{
    // The point list itself is complete, so the refusal must come from the type, as the message
    // below confirms.
    Bytes pts;
    gridAdd16(pts, 2);
    for (int32_t v : {-500, 0, 500, 0}) gridAdd32(pts, v);
    for (int16_t t : {411, 412, 414}) {
        const Bytes b = record(t, pts, 11);
        MsgRecorder boxes;
        LeakCheck leaks;
        EXPECT_EQ(qzfObjFromFile(b.data(), static_cast<uint32_t>(b.size())), nullptr) << t;
        ASSERT_EQ(boxes.count(), 1u);
        EXPECT_EQ(boxes.last().text, "Unsupported object type");
        EXPECT_EQ(leaks.delta(), 0);
    }
}

TEST_F(DamagedGrids, FirstSequence) { runSeed(0x80A00001u, 120); }
TEST_F(DamagedGrids, SecondSequence) { runSeed(0x80A00002u, 120); }
TEST_F(DamagedGrids, ThirdSequence) { runSeed(0x80A00003u, 120); }
