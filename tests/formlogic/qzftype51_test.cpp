// Old entry fields of type 51 that compute nothing are read as simple-text
// objects (type 138); damaged ones are refused with their message or read
// into a sound record.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include "foundation/flfile.h"
#include "model/obj.h"
#include "model/pfile.h"
#include "model/qzfobj.h"
#include "richtext/txtext.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

namespace {

// A type-51 record in memory: the 100-byte field block with a font, frame
// style 3 and corner, and a property list holding the caption under tag 2;
// then its file form.
Bytes type51File(const std::string& caption, int32_t flagsWord = 2)
{
    // One list entry is a 4-byte tag, a 2-byte length and the text with its closing zero.
    // "Caption" gives 6 + 7 + 1 = 14, so the record is the header plus 114 bytes.
    const int32_t entry = 6 + static_cast<int32_t>(caption.size()) + 1;
    const int32_t length = kObHeaderSize + 100 + entry;
    GmHandle h = gmReAlloc(nullptr, length);
    {
        GmLock<unsigned char> p(h);
        // Whatever is not set below must read as zero, the gaps in the field block included.
        memset(p.get(), 0, length);
        ObjRec* r = reinterpret_cast<ObjRec*>(p.get());
        r->length = length;
        r->type = 51;
        r->layer = 1;
        r->cx = 2000;
        r->cy = 1000;
        r->width = 2000;
        r->height = 500;
        r->xScale = r->yScale = kObScaleOne;
        unsigned char* d = p.get() + kObHeaderSize;
        int16_t one = 1, style = 3;
        memcpy(d, &one, 2);
        memcpy(d + 2, &style, 2);
        LOGFONTA lf;
        memset(&lf, 0, sizeof lf);
        lf.lfHeight = -240;
        lf.lfWeight = 400;
        strcpy(lf.lfFaceName, "Courier New");
        // The font takes 60 bytes, from 16 up to 76, and so ends before the mask at 80.
        memcpy(d + 16, &lf, sizeof lf);
        uint32_t mask = static_cast<uint32_t>(flagsWord);
        int16_t count = 1, bytes = static_cast<int16_t>(entry);
        int32_t corner = 0x00400030;
        memcpy(d + 80, &mask, 4);
        memcpy(d + 84, &count, 2);
        memcpy(d + 86, &bytes, 2);
        memcpy(d + 88, &corner, 4);
        // The list starts right after the 100-byte block: tag at 100, length at 104, text at 106.
        // This has to agree with the entry size written at offset 86.
        int32_t tag = 2;
        int16_t n = static_cast<int16_t>(caption.size() + 1);
        memcpy(d + 100, &tag, 4);
        memcpy(d + 104, &n, 2);
        memcpy(d + 106, caption.c_str(), caption.size() + 1);
    }
    GmHandle file = qzfObjToFile(h);
    // The file form is a block of its own, so the record in memory is no longer needed, whether
    // the conversion worked or not.
    gmFree(h);
    Bytes out;
    if (file) {
        GmLock<unsigned char> p(file);
        int32_t len;
        // The file form begins with its own length, and just that many bytes are taken, not the
        // size of the memory block.
        memcpy(&len, p.get(), 4);
        out.assign(p.get(), p.get() + len);
    }
    gmFree(file);
    return out;
}

// The bytes are passed by value, so the buffer the source points into lives until the read is
// done. The reader may use up to the whole size.
GmHandle readOne(Bytes b)
{
    FlSource src = flMemSource(b.data(), static_cast<uint32_t>(b.size()), 0);
    int32_t left = static_cast<int32_t>(b.size());
    return qzfReadObjFrom(&src, &left);
}

std::string simpleText(GmHandle h)
{
    GmHandle t = txGetSimpleText(h);
    std::string s;
    {
        GmLock<char> p(t);
        // A record without text may give no pointer here; the result is then an empty string.
        if (p) s = p.get();
    }
    gmFree(t);
    return s;
}

TEST(QzfType51, CaptionsBecomeSimpleText)
{
    LeakCheck leaks;
    MsgRecorder boxes;
    Bytes b = type51File("Caption");
    ASSERT_FALSE(b.empty());
    GmHandle h = readOne(b);
    ASSERT_NE(nullptr, h);
    // A sound record must be read without showing any message.
    EXPECT_EQ(0u, boxes.count());
    {
        GmLock<ObjRec> r(h);
        EXPECT_EQ(kObtLabel, r->type);
        EXPECT_EQ(r->nameLen + 7 + 161, r->length);
        TxSimpleBlock* sb = txSimpleOf(r.get());
        ASSERT_NE(nullptr, sb);
        // Font, frame style and corner are the values type51File put at offsets 16, 2 and 88, so
        // the conversion has to carry them over unchanged.
        EXPECT_STREQ("Courier New", sb->font.lfFaceName);
        EXPECT_EQ(-240, sb->font.lfHeight);
        EXPECT_EQ(3, sb->frameStyle);
        EXPECT_EQ(0x00400030, sb->frameCorner);
        EXPECT_EQ(0, sb->hMargin);
        EXPECT_EQ(0, sb->vMargin);
    }
    EXPECT_EQ("Caption", simpleText(h));
    gmFree(h);
    // Counted after the handle is freed, so anything left over would come from the reading or from
    // the helpers.
    EXPECT_EQ(0, leaks.delta());
}

// A missing caption is no damage: the field still becomes a label, with a text of length 0.
TEST(QzfType51, WithoutACaptionTheTextIsEmpty)
{
    Bytes b = type51File("x", 8);   // the list holds tag 2 but its mask says 8
    GmHandle h = readOne(b);
    ASSERT_NE(nullptr, h);
    EXPECT_EQ(kObtLabel, obGetType(h));
    EXPECT_EQ(0, txGetSimpleTextLen(h));
    gmFree(h);
}

TEST(QzfType51, ComputingFieldsKeepTheirFieldType)
{
    // The flags word names an equation: the upgrade makes it type 124.
    Bytes b = type51File("x", 0x4);
    GmHandle h = readOne(b);
    ASSERT_NE(nullptr, h);
    EXPECT_EQ(124, obGetType(h));
    gmFree(h);
}

TEST(QzfType51, DamagedRecordsAreRefusedOrSound)
{
    const Bytes base = type51File("A caption of some length");
    ASSERT_FALSE(base.empty());
    // The fixed seed makes the same damage come up on every run, and the hex dump in the messages
    // shows the bytes of a failing round.
    Rng rng(0x51510051u);
    int accepted = 0;
    for (int k = 0; k < 1500; ++k) {
        Bytes b = base;
        // Each round does one to three kinds of damage, one on top of the other, to a fresh copy
        // of the sound record.
        const int n = 1 + static_cast<int>(rng.below(3));
        for (int j = 0; j < n; ++j) {
            size_t at = rng.below(static_cast<uint32_t>(b.size()));
            switch (rng.below(4)) {
            case 0: b[at] = static_cast<uint8_t>(rng.next()); break;
            case 1: if (at + 2 <= b.size()) put16(b, at, static_cast<int>(rng.next())); break;
            case 2: {
                // Words of the property list and its head.
                size_t w = 72 + 80 + rng.below(40);
                // Two times out of three the word gets a small value under 64, which passes for a
                // count or length more easily than a random one. Otherwise it may be anything.
                if (w + 2 <= b.size()) put16(b, w, static_cast<int>(rng.below(3) ? rng.below(64) : rng.next()));
                break;
            }
            // Cuts off at most half of what is left, so the buffer never becomes empty and the
            // next position drawn from its size stays valid.
            default: b.resize(b.size() - rng.below(static_cast<uint32_t>(b.size() / 2 + 1))); break;
            }
        }
        // Shorter buffers cannot even hold the 4-byte length at the start of the record.
        if (b.size() < 4) continue;
        // Both recorders are made anew in each round, so messages and leaks are counted for this
        // one record.
        MsgRecorder boxes;
        LeakCheck leaks;
        GmHandle h = readOne(b);
        if (h) {
            ++accepted;
            ASSERT_TRUE(obIsWellFormed(h)) << hexOf(b);
            if (obGetType(h) == kObtLabel) {
                // Laying the text out again returns the handle to go on with. Reading the text and
                // comparing the record size with its block then show whether the lengths inside
                // still fit.
                h = txRelayoutSimple(h);
                simpleText(h);
                EXPECT_LE(obGetRecSize(h, 0), static_cast<int32_t>(gmSize(h))) << hexOf(b);
            }
            gmFree(h);
        } else {
            // A refusal must not be silent: at least one message has to come with it.
            EXPECT_GE(boxes.count(), 1u) << hexOf(b);
        }
        ASSERT_EQ(0, leaks.delta()) << hexOf(b);
    }
    // Makes sure the checks on accepted records really ran, and not just the branch for refused
    // ones.
    EXPECT_GT(accepted, 100);
}

} // namespace
