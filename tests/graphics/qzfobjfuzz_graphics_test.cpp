// Damaged records of the drawn shapes in file layout: point lists with
// their line ends and fill records, box shapes, arrows, groups, chains and
// composites, with counts, flags, fill kinds and bytes replaced and the held
// bytes cut short, at places drawn from a fixed pseudo-random sequence. Each
// must be refused with "Reading object failed", or read into a record that
// is drawn, sized, rotated, scaled, mirrored, measured and outlined without
// a fault, stays well formed and leaks nothing.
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
const size_t kObjHead = kQzfHeadSize;

// Builds a record as the reader expects it: the fixed head, a 4-byte name, then the type data. The
// flags at offset 52 and the fill kind at 30 announce line ends and fill records, so the caller
// must append matching data or the record is refused.
Bytes shapeRecord(int16_t type, const Bytes& data, uint8_t fillKind = 0, uint32_t flags = 0, int16_t rotation = 0)
{
    Bytes b(kObjHead + 4);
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
    memcpy(&b[kObjHead], "Shp", 4);
    const size_t head = b.size();
    b.resize(head + data.size());
    // Types 80 and 84 pass no data, and b[head] would then be past the end.
    if (!data.empty()) memcpy(&b[head], data.data(), data.size());
    // The total is written last, when the length of the data is known.
    put32(b, 0, static_cast<int32_t>(b.size()));
    return b;
}

void objAdd32(Bytes& d, int32_t v) { d.insert(d.end(), reinterpret_cast<uint8_t*>(&v), reinterpret_cast<uint8_t*>(&v) + 4); }
void objAdd16(Bytes& d, int16_t v) { d.insert(d.end(), reinterpret_cast<uint8_t*>(&v), reinterpret_cast<uint8_t*>(&v) + 2); }

// Gives the bytes that follow a shape's own data for a fill kind: 24 for kind 2, 40 for kind 3 and
// none for the others. The 24 is also the record's first word and counts itself.
Bytes fillBytes(uint8_t kind)
{
    Bytes f;
    if (kind == 2) {
        objAdd32(f, 24);
        objAdd16(f, 8);
        objAdd16(f, 8);
        for (int i = 0; i < 16; ++i) f.push_back(static_cast<uint8_t>(i % 2 ? 0xAA : 0x55));
    } else if (kind == 3) {
        objAdd16(f, 3);
        objAdd16(f, 0);
        objAdd16(f, 300);
        objAdd16(f, 6);
        objAdd32(f, 50);
        objAdd32(f, -40);
        objAdd16(f, 0);
        objAdd16(f, 80);
        objAdd32(f, 0);
        objAdd32(f, 400);
        objAdd32(f, 300);
        objAdd32(f, 0);
        objAdd32(f, 0);
    }
    return f;
}

// A 16-bit count and then 8 bytes a point, so three points make 26 bytes. Coordinates are offsets
// from the centre held in the head.
Bytes points(std::initializer_list<PagePoint> pts)
{
    Bytes d;
    objAdd16(d, static_cast<int16_t>(pts.size()));
    for (PagePoint p : pts) {
        objAdd32(d, p.x);
        objAdd32(d, p.y);
    }
    return d;
}

// Sound records for each shape family, built once and kept for the whole run. damageObj works on
// copies, so the samples stay intact. Their order matters twice: seeds pick them by index, and the
// refusal test takes the last one as its composite.
const std::vector<Bytes>& objSamples()
{
    static std::vector<Bytes> all;
    if (!all.empty()) return all;
    const uint32_t ends = kObfLineEndAtStart | kObfLineEndAtEnd;
    for (int16_t t : {2, 3, 4, 5, 14, 17, 18}) {
        // Type 18 gets four points where the other open shapes get three.
        Bytes d = t == 18 ? points({{-700, 0}, {-300, -300}, {300, 300}, {700, 0}})
                          : points({{-700, -300}, {0, 300}, {700, -300}});
        // Two line ends of 6 bytes each, a 16-bit and a 32-bit word, as both end flags are set.
        objAdd16(d, 3);
        objAdd32(d, 200);
        objAdd16(d, 0x132);
        objAdd32(d, 150);
        all.push_back(shapeRecord(t, d, 0, ends | (t == 14 ? static_cast<uint32_t>(kObfJoinPairs) : 0u)));
    }
    for (int16_t t : {15, 19, 36}) {
        for (uint8_t fill : {1, 2, 3, 4}) {
            // The point count depends on the type: seven for 19, six for 36 and three for 15. The
            // fill bytes follow directly after the last point.
            Bytes d = t == 19 ? points({{700, 0}, {700, -300}, {-700, -300}, {-700, 0}, {-700, 300}, {700, 300}, {700, 0}})
                    : t == 36 ? points({{-700, 0}, {-500, -300}, {700, -300}, {700, 200}, {500, 300}, {-700, 300}})
                              : points({{-700, -300}, {700, -300}, {0, 300}});
            Bytes f = fillBytes(fill);
            d.insert(d.end(), f.begin(), f.end());
            all.push_back(shapeRecord(t, d, fill));
        }
    }
    for (int16_t t : {6, 7, 8, 9, 10, 11, 12, 13}) {
        for (uint8_t fill : {1, 2, 3, 4}) {
            Bytes d;
            objAdd32(d, 1440);
            objAdd32(d, 720);
            // Behind the two size words, type 8 has 8 more bytes, types 11 and 12 have 12, and the
            // others have none.
            if (t == 8) {
                objAdd32(d, 200);
                objAdd32(d, 160);
            } else if (t == 11 || t == 12) {
                objAdd32(d, 100);
                objAdd32(d, -50);
                objAdd16(d, 300);
                objAdd16(d, 2100);
            }
            // Type 12 carries no fill, so its head is given kind 0 below and no fill bytes are
            // added.
            if (t != 12) {
                Bytes f = fillBytes(fill);
                d.insert(d.end(), f.begin(), f.end());
            }
            // Fill kind 4 comes with a rotation of 30 degrees, so turned records are among the
            // samples as well.
            all.push_back(shapeRecord(t, d, t == 12 ? 0 : fill, 0, fill == 4 ? 300 : 0));
        }
    }
    for (uint8_t fill : {1, 3}) {
        // The data before the fill is 6 zero bytes, eight words and then fourteen words: 6 + 32 +
        // 56 = 94 bytes.
        Bytes d(6, 0);
        objAdd32(d, -700);
        objAdd32(d, 0);
        objAdd32(d, 700);
        objAdd32(d, 0);
        objAdd32(d, 30);
        objAdd32(d, 60);
        objAdd32(d, 240);
        objAdd32(d, 80);
        // Gives pairs of opposite sign that grow by 100: 0 and 0, -100 and 100, up to -600 and
        // 600.
        for (int i = 0; i < 14; ++i) objAdd32(d, (i % 2 ? 100 : -100) * (i / 2));
        Bytes f = fillBytes(fill);
        d.insert(d.end(), f.begin(), f.end());
        all.push_back(shapeRecord(402, d, fill));
    }
    all.push_back(shapeRecord(80, Bytes()));
    all.push_back(shapeRecord(84, Bytes()));
    for (int16_t t : {85, 500}) {
        for (int16_t kind : {0, 2, 3, 4, 5, 6, 7, 8}) {
            Bytes d;
            // The size word counts the whole type data, itself included. The fields written here
            // come to 50 bytes and the resize below adds 8 zero bytes.
            objAdd32(d, 58);
            objAdd16(d, kind);
            objAdd16(d, 3);
            objAdd16(d, 300);
            objAdd32(d, 200);
            objAdd32(d, 100);
            objAdd32(d, 500);
            objAdd32(d, 400);
            float s = 0.9f;
            // Copies the float's bit pattern; objAdd32 would convert 0.9 to 0.
            d.insert(d.end(), reinterpret_cast<uint8_t*>(&s), reinterpret_cast<uint8_t*>(&s) + 4);
            d.insert(d.end(), reinterpret_cast<uint8_t*>(&s), reinterpret_cast<uint8_t*>(&s) + 4);
            objAdd32(d, 0x10);
            objAdd32(d, 0x1000);
            objAdd32(d, 0x100000);
            objAdd16(d, 2);
            objAdd16(d, 1);
            d.resize(58, 0);
            all.push_back(shapeRecord(t, d));
        }
    }
    return all;
}

// Small numbers that pass for counts and kinds, the sizes 24 and 40, and the edges of signed and
// unsigned words. Written as 32 bits, 0x30000 sets one 16-bit field to 0 and the next to 3.
const int32_t kObjInteresting[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 16, 24, 40, 0x7F, 0xFF, 0x7FFF, 0x8000,
                                0xFFFF, 0x10000, 0x20000, 0x30000, 0x7FFFFFFF, INT32_MIN, -1, -2, 1000,
                                32767, -32768, 3600};

// Makes one random change. Both the value and the place are drawn before the case is chosen, so
// the sequence of a seed depends on the order of these calls, and a new call changes the records
// of all later copies.
void damageObj(Bytes& b, Rng& rng)
{
    // A cut made by an earlier change can leave the record shorter than the offsets written below.
    if (b.size() < kObjHead + 8) return;
    const int32_t value = kObjInteresting[rng.below(std::size(kObjInteresting))];
    // The name length is read from the record, where it may itself be damaged, so the data cases
    // test the result against the size before using it.
    const size_t data = kObjHead + b[7];
    size_t at = rng.below(static_cast<uint32_t>(b.size()));
    switch (rng.below(9)) {
    case 0: b[at] ^= static_cast<uint8_t>(1u << rng.below(8)); break;
    case 1: b[at] = static_cast<uint8_t>(rng.next()); break;
    case 2: case 3:
        // A word of the type data, where counts, sizes and angles lie.
        if (data + 4 < b.size()) {
            // A 4-byte write must end inside the record: with 26 data bytes, below(23) gives 0 to
            // 22, and 22 + 4 = 26.
            at = data + rng.below(static_cast<uint32_t>(b.size() - data - 3));
            if (rng.below(2)) put32(b, at, value);
            else put16(b, at, value);
        }
        break;
    case 4: b[30] = static_cast<uint8_t>(rng.below(6)); break;          // fill kind
    // The mask keeps bits 0 to 4 and 16 to 18 and clears the rest of the flag word.
    case 5: put32(b, 52, static_cast<int32_t>(rng.next() & 0x7001F)); break;   // line-end and join flags
    case 6: put16(b, 24, value); break;                                  // rotation
    case 7: put32(b, 8 + 4 * rng.below(4), value); break;                // centre and size
    // Leaves from 0 bytes to one less than before. The size word keeps its old value and so
    // promises more than is held.
    default: b.resize(rng.below(static_cast<uint32_t>(b.size()))); break;
    }
}

// The record read, then every operation on it; empty when all went well.
std::string readAndUseObj(const Bytes& b, GuardedBytes& guard, HDC dc, bool* read)
{
    MsgRecorder boxes;
    // Counts from before the read to after obFreeTree, so a block lost by a refused read is
    // noticed too.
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
        // A plain gmFree, since the links of a malformed record must not be walked. The leak count
        // still applies to this path.
        gmFree(m);
        m = nullptr;
    }
    if (m) {
        {
            GmLock<ObjRec> r(m);
            // Nothing else belongs to this record, so the links are cleared before any call can
            // follow them. The lock ends with the scope, ahead of the operations.
            obClearLinks(r.get());
        }
        auto check = [&](const char* step) {
            // The name is printed after its operation has returned. When a run crashes, the fault
            // therefore lies after the last step shown.
            if (getenv("FUZZ_TRACE")) fprintf(stderr, "  %s\n", step);
            if (!obIsWellFormed(m)) fault += std::string(" ") + step + " spoiled the record";
            // The record's size must be above 0 and no larger than its block, or later calls would
            // reach past the end.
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
        // Mirrors in both directions before the one check, so a fault in either is reported as
        // mirroring.
        obFlipHByType(m, 1000);
        obFlipVByType(m, 1000);
        check("mirroring");
        PageRect rect;
        obRecalcRectByType(&rect, m);
        check("rectangle");
        PageRect ext;
        // Checked together with the outline, since no check stands between the two.
        obGetExtents(m, &ext);
        int16_t n = 0;
        // The outline belongs to the caller and is freed at once; what counts here is that making
        // it does no harm.
        gmFree(obGetOutline(m, &n));
        check("outline");
        gmFree(obGetFlatOutline(m, &n));
        check("measuring");
        // Draws once more after all changes. No check follows, so this call shows its faults by
        // crashing, by a message box or in the leak count.
        obDraw(dc, m);
        if (!boxes.boxes().empty()) fault += " use showed '" + boxes.last().text + "'";
        obFreeTree(m);
    }
    if (leaks.delta() != 0) fault += " leaked " + std::to_string(leaks.delta()) + " blocks";
    return fault;
}

struct DamagedShapes : testing::Test {
    HDC dc = nullptr;
    HBITMAP bm = nullptr;
    HGDIOBJ old = nullptr;
    void SetUp() override
    {
        // The mapping has to be set up before the zoom is set on the DC, and TearDown ends it
        // after the DC is gone.
        dcInitMapping(nullptr);
        dc = CreateCompatibleDC(nullptr);
        bm = CreateCompatibleBitmap(dc, 48, 48);
        old = SelectObject(dc, bm);
        dcSetZoomOnDC(dc, 25);
    }
    void TearDown() override
    {
        // A bitmap cannot be deleted while it is selected into a DC, so the old one is put back
        // first.
        SelectObject(dc, old);
        DeleteObject(bm);
        DeleteDC(dc);
        dcExitMapping();
    }
    // Damages copies of randomly picked samples, one to three changes each, and ends at the first
    // fault. Since the sequence is fixed by the seed, the reported seed and copy number lead back
    // to the same record.
    void runSeed(uint32_t seed, int copies)
    {
        GuardedBytes guard(4 * GuardedBytes::kPage);
        Rng rng(seed);
        int accepted = 0;
        for (int k = 0; k < copies; ++k) {
            const std::vector<Bytes>& all = objSamples();
            Bytes b = all[rng.below(static_cast<uint32_t>(all.size()))];
            const int n = 1 + static_cast<int>(rng.below(3));
            for (int j = 0; j < n; ++j) damageObj(b, rng);
            bool read = false;
            // With FUZZ_TRACE set every record is printed before it is used.
            if (getenv("FUZZ_TRACE")) fprintf(stderr, "%d %s\n", k, hexOf(b).c_str());
            const std::string fault = readAndUseObj(b, guard, dc, &read);
            accepted += read;
            if (!fault.empty()) {
                ADD_FAILURE() << "seed " << seed << ", copy " << k << ":" << fault << "; record " << hexOf(b);
                return;
            }
        }
        // With 80 copies at least 17 must be accepted, or the operations would hardly be
        // exercised.
        EXPECT_GT(accepted, copies / 5);
    }
};
}  // namespace

TEST_F(DamagedShapes, SoundRecordsAreReadAndUsed)
{
    GuardedBytes guard(4 * GuardedBytes::kPage);
    // Proves the samples themselves sound, so that a refusal in the seeded runs comes from the
    // damage.
    for (const Bytes& b : objSamples()) {
        bool read = false;
        EXPECT_EQ(readAndUseObj(b, guard, dc, &read), "") << hexOf(b);
        EXPECT_TRUE(read) << hexOf(b);
    }
}

TEST_F(DamagedShapes, CountsFlagsAndFillKindsThatDoNotFitAreRefused)
{
    const Bytes line = shapeRecord(14, points({{0, 0}, {100, 0}}), 0, kObfLineEndAtEnd);   // no record behind
    Bytes tooMany = shapeRecord(15, points({{0, 0}, {100, 0}, {0, 100}}), 1);
    // The data begins after the 4-byte name, so this overwrites the point count. Four points need
    // 32 bytes, but 24 follow.
    put16(tooMany, kObjHead + 4, 4);
    const Bytes gradient = shapeRecord(7, Bytes(8, 0), 3);                                  // no 40 bytes
    // Relies on the last sample being a composite of type 500; one appended after it would change
    // what is tested.
    Bytes composite = objSamples().back();
    put32(composite, kObjHead + 4, 50);                                                        // size word 50 of 58
    for (const Bytes& b : {line, tooMany, gradient, composite}) {
        MsgRecorder boxes;
        LeakCheck leaks;
        EXPECT_EQ(qzfObjFromFile(b.data(), static_cast<uint32_t>(b.size())), nullptr) << hexOf(b);
        ASSERT_EQ(boxes.count(), 1u);
        EXPECT_EQ(boxes.last().text, "Reading object failed");
        EXPECT_EQ(leaks.delta(), 0);
    }
}

// Fixed seeds repeat the same records on each run. Separate tests let the other sequences go on
// when one stops at a fault.
TEST_F(DamagedShapes, FirstSequence) { runSeed(0x0C200001u, 80); }
TEST_F(DamagedShapes, SecondSequence) { runSeed(0x0C200002u, 80); }
TEST_F(DamagedShapes, ThirdSequence) { runSeed(0x0C200003u, 80); }
TEST_F(DamagedShapes, FourthSequence) { runSeed(0x0C200004u, 80); }
