// The DIB a scanner source hands over: checked against its own byte count
// before anything is copied, so a damaged or lying source gives a mapped
// error and never a read past its block.
#include <gtest/gtest.h>
#include "graphics/imglayer.h"
#include "graphics/imgtwain.h"
#include "tests/graphics/imgtest_util.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

namespace {

// A sound 8-bit DIB: 3 x 2 pixels, 4 colours, rows of 4 bytes.
Bytes eightBit()
{
    // 40 bytes of header, 4 colours of 4 bytes, and 2 rows of 3 pixels padded to 4: 64 bytes.
    Bytes b(40 + 16 + 8, 0);
    put32(b, 0, 40);
    put32(b, 4, 3);
    put32(b, 8, 2);
    put16(b, 12, 1);
    put16(b, 14, 8);
    put32(b, 32, 4);   // colours used
    put32(b, 40 + 4, 0x00FF0000);
    // The pixels start at 40 + 16 = 56. The remainder keeps each index below the 4 colours, in the
    // padding bytes too.
    for (int i = 0; i < 8; ++i) b[56 + i] = static_cast<uint8_t>(i % 4);
    return b;
}

TEST(ImgTwain, SoundDibsAreCopiedExactly)
{
    LeakCheck leaks;
    Bytes b = eightBit();
    b.resize(b.size() + 100, 0xEE);   // a source may hand over a larger block
    GuardedBytes g;
    int code = 0;
    GmHandle dib = twnDibFromBytes(g.place(b), b.size(), &code);
    ASSERT_NE(nullptr, dib);
    EXPECT_EQ(kImgOk, code);
    // Clearing the two low bits lets the block be up to 3 bytes larger than 64, but not by the 100
    // bytes added above.
    EXPECT_EQ(40u + 16u + 8u, gmSize(dib) & ~3u);
    {
        GmLock<BITMAPINFOHEADER> h(dib);
        // The source header leaves this field at 0; the copy has it worked out as 2 rows of 4
        // bytes.
        EXPECT_EQ(8u, h->biSizeImage);
        EXPECT_EQ(4u, h->biClrUsed);
    }
    ImgBitmapDesc d;
    ASSERT_EQ(kImgOk, imgDibToDesc(&d, dib));
    EXPECT_EQ(3, d.width);
    EXPECT_EQ(2, d.height);
    // This frees the DIB along with the descriptor, which the leak count at the end relies on.
    imgDescFree(&d);

    GmHandle rgb = fixtureDib();
    Bytes raw(gmSize(rgb));
    {
        GmLock<unsigned char> p(rgb);
        memcpy(raw.data(), p.get(), raw.size());
    }
    GmHandle copy = twnDibFromBytes(raw.data(), raw.size(), &code);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(dibPixel(rgb, 2, 1), dibPixel(copy, 2, 1));
    gmFree(copy);
    gmFree(rgb);
    EXPECT_EQ(0, leaks.delta());
}

TEST(ImgTwain, BadHeadersAreRefusedWithTheirCode)
{
    // Here width is the number of bytes the value is written with, 2 or 4, not a picture width.
    struct Case { const char* what; size_t at; int32_t value; int width; int code; };
    // Each case spoils one field of a sound DIB. A height of 3 needs 12 bytes of pixels where 8
    // are left. The huge sizes don't fit the block either, yet the code expected is kImgBadSize,
    // so the size limit has to be tested before the length.
    const Case cases[] = {
        {"header size", 0, 12, 4, kImgDamaged},
        {"zero width", 4, 0, 4, kImgDamaged},
        {"zero height", 8, 0, 4, kImgDamaged},
        {"planes", 12, 2, 2, kImgDamaged},
        {"bit count", 14, 7, 2, kImgDamaged},
        {"compressed", 16, BI_RLE8, 4, kImgDamaged},
        {"too many colours", 32, 300, 4, kImgDamaged},
        {"rows beyond the block", 8, 3, 4, kImgDamaged},
        {"huge width", 4, 100000, 4, kImgBadSize},
        {"huge picture", 4, 60000, 4, kImgBadSize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes b = eightBit();
        if (c.width == 2) put16(b, c.at, c.value);
        else put32(b, c.at, c.value);
        // This case needs both sides large: 60000 x 60000 bytes is 3,600,000,000, beyond a signed
        // 32-bit count.
        if (std::string(c.what) == "huge picture") put32(b, 8, 60000);
        int code = 0;
        EXPECT_EQ(nullptr, twnDibFromBytes(b.data(), b.size(), &code));
        EXPECT_EQ(c.code, code);
    }
    int code = 0;
    EXPECT_EQ(nullptr, twnDibFromBytes(nullptr, 100, &code));
    // 39 bytes is one short of the header, so not even its fields may be read.
    EXPECT_EQ(nullptr, twnDibFromBytes(eightBit().data(), 39, &code));
}

TEST(ImgTwain, DamagedBlocksNeverReadPastTheirEnd)
{
    LeakCheck leaks;
    // A fixed seed gives the same damage in each run, so a failure can be repeated.
    Rng rng(43);
    GuardedBytes g(8192);
    GmHandle rgb = fixtureDib();
    Bytes sound(gmSize(rgb));
    {
        GmLock<unsigned char> p(rgb);
        memcpy(sound.data(), p.get(), sound.size());
    }
    gmFree(rgb);
    const Bytes seeds[] = {eightBit(), sound};
    for (int i = 0; i < 1500; ++i) {
        Bytes b = seeds[i % 2];
        // Three kinds of damage: a block cut short, possibly to nothing; three random bytes
        // anywhere; or one flipped bit within the 40-byte header.
        switch (rng.below(3)) {
        case 0: b.resize(rng.below(static_cast<uint32_t>(b.size()))); break;
        case 1:
            for (int k = 0; k < 3; ++k) b[rng.below(static_cast<uint32_t>(b.size()))] = static_cast<uint8_t>(rng.next());
            break;
        default: b[rng.below(40)] ^= static_cast<uint8_t>(1u << rng.below(8)); break;
        }
        int code = 0;
        GmHandle dib = twnDibFromBytes(g.place(b), b.size(), &code);
        if (dib) {
            EXPECT_EQ(kImgOk, code);
            ImgBitmapDesc d;
            // An accepted DIB passes to the descriptor and is freed with it. If the descriptor
            // refuses it, it is still the test's own and is freed here; otherwise the leak count
            // would be off.
            if (imgDibToDesc(&d, dib) == kImgOk) imgDescFree(&d);
            else gmFree(dib);
        } else {
            EXPECT_TRUE(code == kImgDamaged || code == kImgBadSize) << code;
        }
    }
    EXPECT_EQ(0, leaks.delta());
}

} // namespace
