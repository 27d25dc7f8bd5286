// Fitting a picture file's size into a rectangle: enhanced metafiles by
// their header frame, placeable metafiles by their box, objects stored in an
// object library; the metafile header reader on damaged bytes.
#include "tests/designer/dview_util.h"
#include "shell/fdlg.h"
#include "model/objtypes.h"
#include "store/olb.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

namespace {
std::string tmpFile(const char* name) { return tempDir() + name; }

// An enhanced metafile of the frame (0.01 mm) with one rectangle in it.
void makeEmf(const std::string& path, const RECT& frame)
{
    // Removes a file left from an earlier run, so that the bytes read later can only come from
    // this one.
    DeleteFileA(path.c_str());
    HDC dc = CreateEnhMetaFileA(nullptr, path.c_str(), &frame, nullptr);
    ASSERT_NE(dc, nullptr);
    // The frame was given when the metafile was created, so this drawing does not affect the
    // picture's stated size.
    Rectangle(dc, 0, 0, 100, 50);
    HENHMETAFILE mf = CloseEnhMetaFile(dc);
    ASSERT_NE(mf, nullptr);
    // Frees only the handle. The metafile on disk stays for the tests to read.
    DeleteEnhMetaFile(mf);
}

// A placeable header with the box and units per inch, then a metafile of
// nothing but its end record.
Bytes placeableWmf(int16_t left, int16_t top, int16_t right, int16_t bottom, uint16_t perInch)
{
    // 22 bytes of placeable header, 18 of metafile header and 6 for the end record. Fields not
    // written below stay zero.
    Bytes b(22 + 18 + 6, 0);
    put32(b, 0, static_cast<int32_t>(0x9AC6CDD7u));
    put16(b, 6, left);
    put16(b, 8, top);
    put16(b, 10, right);
    put16(b, 12, bottom);
    put16(b, 14, perInch);
    // The checksum is the exclusive or of the header's first ten 16-bit words, low byte first. It
    // has to follow the writes to bytes 0 to 19, or it would not match them.
    uint16_t sum = 0;
    for (int i = 0; i < 10; ++i) sum ^= static_cast<uint16_t>(b[2 * i] | b[2 * i + 1] << 8);
    put16(b, 20, sum);
    put16(b, 22, 1);        // in a file
    put16(b, 24, 9);        // header words
    put16(b, 26, 0x300);
    // The size counts words from the metafile header on, without the placeable header: (18 + 6) /
    // 2 = 12.
    put32(b, 28, 12);       // words in all
    put16(b, 32, 0);        // objects
    put32(b, 34, 3);        // largest record
    put32(b, 40, 3);        // end record: 3 words, function 0
    return b;
}

// Gives the bytes of a good 2 x 1 inch enhanced metafile, which the header tests use whole or
// damage on purpose.
Bytes emfBytes()
{
    const std::string path = tmpFile("dview_fit_base.emf");
    makeEmf(path, RECT{0, 0, 5080, 2540});
    Bytes b = fileBytes(path);
    DeleteFileA(path.c_str());
    return b;
}

// One fit to try. Only the size of want is compared; the position merely has to stay inside into.
struct FitCase {
    const char* what;
    PageRect into;
    uint16_t fit;
    PageRect want;
};
}  // namespace

TEST(FitRect, EnhancedMetafileFitsByItsFrame)
{
    // 2 x 1 inches (5080 x 2540 hundredths of a millimetre).
    const std::string path = tmpFile("dview_fit.emf");
    makeEmf(path, RECT{0, 0, 5080, 2540});
    // The picture is twice as wide as high. Fit 2 keeps that shape, so a width of 1000 gives a
    // height of 500 and a width of 600 gives 300. Fit 4 fills the box whatever the shape, here 600
    // x 800.
    const FitCase cases[] = {
        {"fit 2, wide box", {0, 0, 1000, 1000}, 2, {0, 0, 1000, 500}},
        {"fit 2, tall box", {0, 0, 600, 2000}, 2, {0, 0, 600, 300}},
        {"fit 4 takes the box", {100, 100, 700, 900}, 4, {100, 100, 700, 900}},
    };
    for (const FitCase& c : cases) {
        // The call writes its result over the rectangle it is given, so it works on a copy and the
        // case keeps its bounds.
        PageRect r = c.into;
        ASSERT_TRUE(imgGetFitRect(path.c_str(), &r, c.fit)) << c.what;
        EXPECT_EQ(r.right - r.left, c.want.right - c.want.left) << c.what;
        EXPECT_EQ(r.bottom - r.top, c.want.bottom - c.want.top) << c.what;
        EXPECT_GE(r.left, c.into.left) << c.what;
        EXPECT_GE(r.top, c.into.top) << c.what;
        EXPECT_LE(r.right, c.into.right) << c.what;
        EXPECT_LE(r.bottom, c.into.bottom) << c.what;
    }
    DeleteFileA(path.c_str());
}

TEST(FitRect, PlaceableMetafileFitsByItsBox)
{
    // 3 x 1 inches at 1000 units an inch.
    const std::string path = tmpFile("dview_fit.wmf");
    // A box of 3000 x 1000 units is three times as wide as high, so the full width of 900 leaves a
    // height of 300.
    putFile(path, placeableWmf(0, 0, 3000, 1000, 1000));
    PageRect r = {0, 0, 900, 900};
    ASSERT_TRUE(imgGetFitRect(path.c_str(), &r, 2));
    EXPECT_EQ(r.right - r.left, 900);
    EXPECT_EQ(r.bottom - r.top, 300);
    DeleteFileA(path.c_str());
}

TEST(FitRect, HeaderFramesInPageUnits)
{
    PageRect r;
    const Bytes emf = emfBytes();
    ASSERT_TRUE(imgMetafileFrame(emf.data(), static_cast<uint32_t>(emf.size()), &r));
    // Page units are 1440 to the inch: 5080 hundredths of a millimetre are 2 inches, which makes
    // 2880, and 2540 make 1440.
    EXPECT_EQ(r.right, 2880);
    EXPECT_EQ(r.bottom, 1440);
    // The box runs from -500 to 1500, that is 2000 units or 2 inches, and from 100 to 600, half an
    // inch or 720 page units. The frame is moved to start at 0, so the negative left edge does not
    // show.
    const Bytes wmf = placeableWmf(-500, 100, 1500, 600, 1000);
    ASSERT_TRUE(imgMetafileFrame(wmf.data(), static_cast<uint32_t>(wmf.size()), &r));
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, 2880);
    EXPECT_EQ(r.bottom, 720);
}

TEST(FitRect, LibraryEntryAfterALineFeed)
{
    const std::string lib = tmpFile("dview_fit.olb");
    DeleteFileA(lib.c_str());
    GmHandle d = olbNewLib(nullptr, kOlbKind, nullptr, "OLB", "Quillvane Object Lib (*.olb)\0*.olb\0", "olb",
                           lib.c_str());
    ASSERT_EQ(olbCreateFile(nullptr, d, lib.c_str()), 1);
    // A 4 x 1 inch rectangle record.
    GmHandle obj = gmNewCounted(kObHeaderSize + 8);
    {
        GmLock<ObjRec> o(obj);
        o->type = kObtRectangle;
        o->layer = 1;
        o->xScale = o->yScale = kObScaleOne;
    }
    const PageRect box = {0, 0, 5760, 1440};
    obSetRect(obj, &box);
    ASSERT_EQ(olbAppendObj(nullptr, d, obj, "Bar"), 1);
    // The library keeps the object independently of this handle, so it can be freed before the
    // entry is looked up.
    gmFree(obj);
    // With the library closed, the fit below has to find the entry through the file.
    olbFreeLib(d);
    PageRect r = {0, 0, 800, 800};
    // A line feed separates the library's path from the entry's name. The object is 5760 x 1440,
    // four to one, so 800 wide gives 200 high. An unknown entry and the library's path alone are
    // both refused.
    ASSERT_TRUE(imgGetFitRect((lib + "\nBar").c_str(), &r, 2));
    EXPECT_EQ(r.right - r.left, 800);
    EXPECT_EQ(r.bottom - r.top, 200);
    PageRect none = {0, 0, 800, 800};
    EXPECT_FALSE(imgGetFitRect((lib + "\nMissing").c_str(), &none, 2));
    EXPECT_FALSE(imgGetFitRect(lib.c_str(), &none, 2));
    DeleteFileA(lib.c_str());
}

TEST(FitRect, RefusedHeaders)
{
    const Bytes emf = emfBytes();
    struct Bad {
        const char* what;
        Bytes bytes;
    };
    std::vector<Bad> bad;
    bad.push_back({"empty", Bytes()});
    const Bytes whole = placeableWmf(0, 0, 10, 10, 1000);
    // One byte short of the 22-byte placeable header.
    bad.push_back({"placeable cut", Bytes(whole.begin(), whole.begin() + 21)});
    bad.push_back({"no units", placeableWmf(0, 0, 10, 10, 0)});
    // Left and right are both 10, so the box has no width. In the next case the bottom, 0, lies
    // above the top, 10.
    bad.push_back({"empty box", placeableWmf(10, 0, 10, 10, 1000)});
    bad.push_back({"upside-down box", placeableWmf(0, 10, 10, 0, 1000)});
    Bytes e = emf;
    // Offset 48 holds the metafile's total size in bytes, here claimed to be one more than there
    // are.
    put32(e, 48, static_cast<int32_t>(e.size() + 1));
    bad.push_back({"emf longer than its bytes", e});
    e = emf;
    // Offset 4 holds the header's own size. 40 is below the 88 bytes of the smallest enhanced
    // metafile header.
    put32(e, 4, 40);
    bad.push_back({"emf header too small", e});
    e = emf;
    put32(e, 4, static_cast<int32_t>(e.size() + 4));
    bad.push_back({"emf header past the bytes", e});
    e = emf;
    // Offset 32 is the frame's right edge. At 0 it meets the left edge and the width is gone.
    put32(e, 32, 0);
    bad.push_back({"emf empty frame", e});
    e = emf;
    // Multiplied by 1440 before the division by 2540, this width leaves the 32-bit range.
    put32(e, 32, 0x7FFFFFFF);
    bad.push_back({"emf frame beyond page units", e});
    // 87 bytes stop one short of the smallest header.
    e = Bytes(emf.begin(), emf.begin() + 87);
    bad.push_back({"emf cut inside its header", e});
    for (const Bad& b : bad) {
        // The copy ends at an inaccessible page, so a reader that looks past the given size faults
        // at once instead of passing by luck.
        GuardedBytes g;
        const unsigned char* p = g.place(b.bytes);
        PageRect r = {1, 2, 3, 4};
        EXPECT_FALSE(imgMetafileFrame(p, static_cast<uint32_t>(b.bytes.size()), &r)) << b.what;
    }
}

// Header words overwritten and flipped and the bytes cut short at places of
// a fixed sequence; the bytes end at an inaccessible page. A frame the reader
// accepts is a real size; a file of such bytes fits or is refused, quietly.
TEST(FitRect, DamagedMetafileHeaders)
{
    MsgRecorder rec;
    const Bytes bases[] = {emfBytes(), placeableWmf(0, 0, 3000, 1000, 1000)};
    // Exactly eight values, to match the rng.below(8) that picks one; change both together.
    const int32_t interesting[] = {0, 1, -1, 0x7FFFFFFF, static_cast<int32_t>(0x80000000u), 88, static_cast<int32_t>(0x9AC6CDD7u), 1000};
    Rng rng(0x5EEDF17u);
    const std::string path[2] = {tmpFile("dview_fitdmg.emf"), tmpFile("dview_fitdmg.wmf")};
    for (int round = 0; round < 400; ++round) {
        // Even rounds damage the enhanced metafile, odd rounds the placeable one.
        const int kind = round & 1;
        Bytes b = bases[kind];
        const int edits = 1 + static_cast<int>(rng.below(4));
        for (int i = 0; i < edits && !b.empty(); ++i) {
            // Damage goes into the first 100 bytes at most, where the headers lie. The loop stops
            // on an empty buffer, which has no position to choose.
            const size_t at = rng.below(static_cast<uint32_t>(std::min<size_t>(b.size(), 100)));
            switch (rng.below(3)) {
            case 0: b[at] ^= static_cast<uint8_t>(1u << rng.below(8)); break;
            case 1:
                // The place is rounded down to an even offset to hit whole header words. The check
                // on at already keeps the four bytes inside, and rounding down cannot break that.
                if (at + 4 <= b.size()) put32(b, at & ~size_t(1), interesting[rng.below(8)]);
                break;
            default: b.resize(rng.below(static_cast<uint32_t>(b.size() + 1))); break;
            }
        }
        GuardedBytes g;
        const unsigned char* p = g.place(b);
        PageRect r = {0, 0, 0, 0};
        if (imgMetafileFrame(p, static_cast<uint32_t>(b.size()), &r)) {
            EXPECT_EQ(r.left, 0) << hexOf(b);
            EXPECT_GT(r.right, 0) << hexOf(b);
            EXPECT_GT(r.bottom, 0) << hexOf(b);
        }
        // Files are written in only two of every twenty rounds, such as 0 and 1 or 20 and 21. Over
        // 400 rounds that makes 20 files of each kind.
        if (round % 20 < 2) {
            putFile(path[kind], b);
            PageRect into = {0, 0, 1000, 1000};
            if (imgGetFitRect(path[kind].c_str(), &into, 2)) {
                EXPECT_LE(into.right - into.left, 1000) << hexOf(b);
                EXPECT_LE(into.bottom - into.top, 1000) << hexOf(b);
            }
        }
    }
    // Refusing a damaged file must not bring up a message box.
    EXPECT_EQ(rec.count(), 0u);
    DeleteFileA(path[0].c_str());
    DeleteFileA(path[1].c_str());
}
