// Packed objects (the clipboard's object format, which another process may
// have written) whose geometry is damaged: centres, sizes and rotations
// overwritten at places and with values of a fixed pseudo-random sequence.
// Each unpacks into a record whose geometry lies in the drawable range with
// its rotation mended into 0 to 3599, which is then drawn, or is refused
// with the one "Input file data error".
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include "foundation/map.h"
#include "model/obdraw.h"
#include "model/obpack.h"
#include "model/objtree.h"
#include "model/qzfobj.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

namespace {
void packAdd32(Bytes& d, int32_t v) { d.insert(d.end(), reinterpret_cast<uint8_t*>(&v), reinterpret_cast<uint8_t*>(&v) + 4); }

// A packed tree of one box shape (ellipse 10, rectangle 7) in file layout:
// 1440 x 720 at (2000, 1500), solid fill.
Bytes packedShape(int16_t type)
{
    Bytes b(kQzfHeadSize + 4);
    put16(b, 4, type);
    b[6] = 1;
    b[7] = 4;
    put32(b, 8, 2000);
    put32(b, 12, 1500);
    put32(b, 16, 1440);
    put32(b, 20, 720);
    put16(b, 28, 30);
    b[30] = 1;
    put32(b, 44, 0xFFFF);
    put32(b, 48, 0xFFFF);
    memcpy(&b[kQzfHeadSize], "Shp", 4);
    packAdd32(b, 1440);
    packAdd32(b, 720);
    put32(b, 0, static_cast<int32_t>(b.size()));
    Bytes p(4);
    p.insert(p.end(), b.begin(), b.end());
    put32(p, 0, static_cast<int32_t>(p.size()));
    return p;
}

class DibDc {
public:
    DibDc()
    {
        dcInitMapping(nullptr);
        dc_ = CreateCompatibleDC(nullptr);
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = 640;
        bi.bmiHeader.biHeight = 480;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        bm_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        old_ = SelectObject(dc_, bm_);
        dcSetZoomOnDC(dc_, 100);
    }
    ~DibDc()
    {
        SelectObject(dc_, old_);
        DeleteObject(bm_);
        DeleteDC(dc_);
        dcExitMapping();
    }
    HDC get() const { return dc_; }
private:
    HDC dc_ = nullptr;
    HBITMAP bm_ = nullptr;
    HGDIOBJ old_ = nullptr;
};
}  // namespace

TEST(PackedGeometry, DamagedCentresSizesAndRotationsAreRefusedOrMended)
{
    const int32_t values[] = {0, 1, -1, 1440, 3599, 3600, 5000, -900, 32767, -32768, (1 << 26) - 1, 1 << 26,
                              1 << 27, -(1 << 26), 0x7FFFFFFF, static_cast<int32_t>(0x80000000)};
    // Header offsets of the packed record: centre x, y, width, height, rotation.
    const size_t fields[] = {8, 12, 16, 20, 24};
    DibDc dc;
    Rng rng(0x9e0);
    int refused = 0, mended = 0;
    for (int round = 0; round < 400; ++round) {
        Bytes b = packedShape(rng.below(2) ? 10 : 7);
        for (int k = 1 + static_cast<int>(rng.below(2)); k > 0; --k) {
            const size_t at = 4 + fields[rng.below(5)];
            const int32_t v = values[rng.below(sizeof values / sizeof values[0])];
            if (at == 4 + 24) put16(b, at, v);
            else put32(b, at, v);
        }
        const int16_t rotation = static_cast<int16_t>(b[4 + 24] | (b[4 + 25] << 8));
        MsgRecorder boxes;
        LeakCheck leaks;
        GmHandle root = obUnpackTreeBytes(b.data(), static_cast<uint32_t>(b.size()));
        if (root) {
            {
                GmLock<ObjRec> r(root);
                EXPECT_GE(r->rotation, 0) << round << " " << hexOf(b);
                EXPECT_LT(r->rotation, 3600) << round << " " << hexOf(b);
                EXPECT_LT(r->width, 1 << 26) << round << " " << hexOf(b);
                EXPECT_LT(r->height, 1 << 26) << round << " " << hexOf(b);
                EXPECT_GT(r->cx, -(1 << 26)) << round;
                EXPECT_LT(r->cx, 1 << 26) << round;
                EXPECT_GT(r->cy, -(1 << 26)) << round;
                EXPECT_LT(r->cy, 1 << 26) << round;
                if (rotation < 0 || rotation >= 3600) ++mended;
            }
            obDraw(dc.get(), root);
            EXPECT_EQ(0u, boxes.count()) << round;
        } else {
            ++refused;
            ASSERT_EQ(1u, boxes.count()) << round << " " << hexOf(b);
            EXPECT_EQ("Input file data error", boxes.last().text);
        }
        obFreeTree(root);
        EXPECT_EQ(0, leaks.delta()) << round;
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(mended, 0);
}
