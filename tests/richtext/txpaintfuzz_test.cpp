// Damaged text objects painted: records built from sound texts, then bytes
// of their text and format changed at places drawn from a fixed sequence,
// each record placed right before an inaccessible page and painted on a
// memory DC and into a metafile. Nothing may read past the record, leak a
// block or fail.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "richtext/txcode.h"
#include "richtext/txformat.h"
#include "richtext/tximage.h"
#include "richtext/txpaint.h"
#include "richtext/txtext.h"
#include "tests/foundation/dibcanvas.h"
#include "tests/richtext/emfrec.h"
#include "tests/richtext/rtbuild.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

namespace {

// Six sound texts to damage. Each mixes a different group of codes with plain runs (colours,
// fonts, tabs, line info, links, a picture, a column break, skipped text), so that a changed byte
// can fall inside different kinds of payload.
std::vector<std::string> paintSeeds()
{
    char img[80];
    txPutImageCode(img, "C:\\nowhere\\pic.bmp", 40, 40, 300, 200);
    // The path has 18 characters and the code adds 34 bytes to it, 52 in all. The length is passed
    // explicitly so that a zero byte among the code's numbers could not cut the string short.
    std::string image(img, 18 + 34);
    std::string tabs = Rt().code(73, Rt::le(2, 2) + Rt::le(720, 2) + Rt::le(1440, 2)).s();
    return {
        Rt().t("Hello ").code(1).t("bold").code(2).t(" plain\r").i32(50, 0x001C1B00u).t("blue").s(),
        Rt().str(14, "Courier New").i16(13, -240).t("x\ty").obj(1, Rt::le(3, 2)).t("z\r").s(),
        Rt().lineInfo(9, 1000, 240, 190).t("first\r").lineInfo(6, 800, 240, 190).t("second").s(),
        tabs + Rt().t("a").byte(5).t("b").str(112, "http://link").t("site").code(111).t(" end").s(),
        Rt().t("pic ").s() + image + Rt().i32(42, 0x00000010u).i16(21, 900).t("turn").code(63, Rt::le(0, 4)).t("\rcol").s(),
        Rt().code(47).t("a b c d e f g h\r").code(9).t("sub").code(10).code(102).t("skip").code(103).s(),
    };
}

// Builds an undamaged record through the normal creation call and copies it out of its block. The
// options hang on different remainders of variant, so they combine in many ways: variant 0 gets
// ruled plain text, a frame, two columns, rotation and a shadow at once, variant 1 none of these.
Bytes recordOf(const std::string& text, int variant)
{
    TxFormat f;
    LOGFONTA lf = plainState().font;
    static const uint16_t aligns[] = {0, 0x1, 0x2, 0x100, 0x8, 0x10};
    txInitFormat(&f, &lf, variant % 3 == 0 ? kTxfPlainOnly | kTxfRuled : 0, aligns[variant % 6],
                 static_cast<uint8_t>(1 + variant % 2), 4, static_cast<int16_t>(variant % 4 == 0 ? 1 : 0));
    f.columnCount = static_cast<int16_t>(variant % 5 == 0 ? 2 : 0);
    PageRect r = {100, 100, 4000, 3000};
    int32_t colours[3] = {0, 0xFF, 0xFFFFFF};
    GmHandle h = txCreateObj(&r, colours, &f, text.c_str());
    Bytes b;
    {
        GmLock<ObjRec> o(h);
        if (variant % 7 == 0) o->rotation = 450;
        if (variant % 2 == 0) o->flags |= kObfShadow;
        const unsigned char* p = reinterpret_cast<const unsigned char*>(o.get());
        // Exactly length bytes are taken, so the end of the vector is the end of the record, and
        // an overrun of one byte can be noticed. The lock ends with this block, before the free.
        b.assign(p, p + o->length);
    }
    gmFree(h);
    return b;
}

TEST(TxPaintFuzz, DamagedRecordsPaintWithoutReadingPastThem)
{
    MsgRecorder rec;
    LeakCheck leaks;
    GuardedBytes guard;
    // The seed is fixed, so a failing round comes back with the same damage on the next run.
    Rng rng(0x7E47D2);
    const size_t formatAt = kObHeaderSize + 8;
    const size_t textAt = kObHeaderSize + kTxDataFixed;
    int painted = 0;
    DibCanvas canvas(300, 300);
    SetMapMode(canvas.dc(), MM_ANISOTROPIC);
    // 15 logical units make one pixel: the 300 pixels show 4500 units, enough for the rectangle
    // that ends at 4000 by 3000.
    SetWindowExtEx(canvas.dc(), 15, 15, nullptr);
    SetViewportExtEx(canvas.dc(), 1, 1, nullptr);
    std::vector<std::string> all = paintSeeds();
    for (size_t s = 0; s < all.size(); ++s) {
        for (int round = 0; round < 60; ++round) {
            Bytes b = recordOf(all[s], round);
            // Read before any damage, because case 1 overwrites this count. Each tab takes 4
            // bytes, so with 2 tabs the text starts 8 bytes after textAt.
            size_t textStart = textAt + 4 * static_cast<size_t>(get32(b, formatAt + 76));
            int changes = 1 + static_cast<int>(rng.below(3));
            for (int i = 0; i < changes; ++i) {
                switch (rng.below(6)) {
                // From -50 to 349, so both negative lengths and lengths past the record's end
                // occur.
                case 0: put32(b, formatAt + 84, static_cast<int32_t>(rng.below(400)) - 50); break;  // text length
                case 1: put32(b, formatAt + 76, static_cast<int32_t>(rng.below(40)) - 5); break;    // tab count
                case 2: put16(b, formatAt + 88, static_cast<int>(rng.below(40)) - 5); break;        // columns
                case 3: b[formatAt + 74 + rng.below(2)] = static_cast<uint8_t>(rng.below(256)); break; // borders
                default:
                    // Draws 4 and 5 both come here, a third of all changes. The test keeps the
                    // range given to below() at 1 or more, and the record's last byte is not
                    // touched here.
                    if (b.size() > textStart + 1) {
                        size_t at = textStart + rng.below(static_cast<uint32_t>(b.size() - textStart - 1));
                        // Half of the draws stay below 32, which makes control bytes far more
                        // frequent than an even draw would.
                        b[at] = static_cast<uint8_t>(rng.below(2) ? rng.below(256) : rng.below(32));
                    }
                    break;
                }
            }
            ObjRec* r = reinterpret_cast<ObjRec*>(guard.place(b));
            txDraw(canvas.dc(), r);
            EmfRecording emf;
            txDraw(emf.dc(), r);
            emf.finish();
            ++painted;
        }
    }
    EXPECT_EQ(360, painted);
    EXPECT_EQ(0, leaks.delta());
}

} // namespace
