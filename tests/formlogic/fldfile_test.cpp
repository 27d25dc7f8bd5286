// Fields, controls, counters and entry references through the page-file
// converters: byte-exact layouts, round trips, and damaged records refused
// with "Reading object failed" without a read past their bytes.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include "formlogic/cmdpair.h"
#include "formlogic/fldobj.h"
#include "model/obdisp.h"
#include "model/obdraw.h"
#include "model/objtree.h"
#include "model/qzfobj.h"
#include "tests/formlogic/fldmake.h"
#include "tests/formlogic/fldpix.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

namespace {
// The first four bytes of a converted block hold its length, and just that many are copied, so
// spare bytes of the block never enter a comparison. A failed conversion gives an empty result.
Bytes fieldFileOf(GmHandle h)
{
    GmHandle f = qzfObjToFile(h);
    if (!f) return Bytes();
    Bytes b;
    {
        GmLock<uint8_t> p(f);
        int32_t n;
        memcpy(&n, p.get(), 4);
        b.assign(p.get(), p.get() + n);
    }
    gmFree(f);
    return b;
}

// Links can differ between records that are otherwise equal, so they are cleared in a copy of the
// head, which is then laid over the copied bytes. The record itself keeps its links.
Bytes memOf(GmHandle h)
{
    GmLock<ObjRec> r(h);
    ObjRec copy = *r.get();
    obClearLinks(&copy);
    Bytes b(reinterpret_cast<const uint8_t*>(r.get()), reinterpret_cast<const uint8_t*>(r.get()) + r->length);
    memcpy(b.data(), &copy, sizeof copy);
    return b;
}

GmHandle readBack(const Bytes& b)
{
    GmHandle m = qzfObjFromFile(b.data(), static_cast<uint32_t>(b.size()));
    if (m) {
        GmLock<ObjRec> r(m);
        obClearLinks(r.get());
    }
    return m;
}

// The type data follows a fixed head and a part whose length is in byte 7, so its start is worked
// out per file. The file must hold at least eight bytes.
size_t fieldDataAt(const Bytes& file) { return kQzfHeadSize + file[7]; }

// Distinct non-zero values make a field written to the wrong offset show up. The two properties
// take 5 + 6 = 11 and 6 + 6 = 12 bytes.
GmHandle sampleField()
{
    const PageRect rect = {100, 200, 2100, 800};
    GmHandle h = makeField(kObtListField, 0x0103, (60u << 16) | 80u, -240, rect, "Price");
    EntryFieldData* d = dataIn<EntryFieldData>(h);
    d->textFlags = kFtfMultiline | kFtfMultiline2 | kFtfRuled;
    d->extraSpacing = 20;
    d->linkOptions = kFloDropDown | kFloListButton;
    d->displayFormat = 0x12345678;
    d->reserved = 0x5555;   // never reaches the file
    h = fldSetProp(h, kFpHelp, "help", 5);
    h = fldSetProp(h, kFpDisplayText, "shown", 6);
    return h;
}

GmHandle sampleCheckbox()
{
    const PageRect rect = {0, 0, 2000, 400};
    GmHandle h = makeControl(kObtCheckbox, kCtl3D | kCtlChecked, -240, "Agree", rect);
    // Non-zero filler lets the round-trip test see that these bytes are written as zeros.
    memset(dataIn<CtlFieldData>(h)->reserved, 0x77, 4);
    GmHandle pair = cmdPairMake(nullptr, "check A", "uncheck B");
    h = ctlSetCommands(h, pair);
    // ctlSetCommands leaves the pair with the caller, so it is freed here.
    gmFree(pair);
    return h;
}
}  // namespace

TEST(FieldFiles, FieldLayoutAndRoundTrip)
{
    MsgRecorder boxes;
    GmHandle h = sampleField();
    const Bytes f = fieldFileOf(h);
    ASSERT_FALSE(f.empty());
    const size_t at = fieldDataAt(f);
    ASSERT_EQ(f.size(), at + 128 + 11 + 12);
    int16_t one;
    memcpy(&one, &f[at], 2);
    EXPECT_EQ(one, 1);
    EXPECT_EQ(get32(f, at + 12), 0x12345678);
    EXPECT_EQ(get32(f, at + 66), kFtfMultiline | kFtfMultiline2 | kFtfRuled);
    EXPECT_EQ(get32(f, at + 84), static_cast<int32_t>(kFpHelp | kFpDisplayText));
    EXPECT_EQ(get32(f, at + 92), (60 << 16) | 80);
    EXPECT_EQ(get32(f, at + 100), kFloDropDown | kFloListButton);
    int16_t extra, align;
    memcpy(&extra, &f[at + 104], 2);
    memcpy(&align, &f[at + 70], 2);
    EXPECT_EQ(extra, 20);
    EXPECT_EQ(align, 4);
    for (size_t z : {72, 76, 80, 96, 98, 106, 110, 120, 126}) EXPECT_EQ(f[at + z], 0) << z;
    for (size_t z = 72; z < 84; ++z) EXPECT_EQ(f[at + z], 0) << z;
    for (size_t z = 106; z < 128; ++z) EXPECT_EQ(f[at + z], 0) << z;
    // An entry opens with a four-byte value and a two-byte length before its data, which accounts
    // for the 6 extra bytes per property.
    EXPECT_EQ(memcmp(&f[at + 128], "\x80\x00\x00\x00", 4), 0);

    GmHandle m = readBack(f);
    ASSERT_NE(m, nullptr);
    // The reserved value does not travel through the file, so it is cleared in the source too;
    // otherwise the byte comparison would fail on it.
    dataIn<EntryFieldData>(h)->reserved = 0;
    EXPECT_EQ(memOf(m), memOf(h));
    EXPECT_EQ(fieldFileOf(m), f);
    EXPECT_TRUE(boxes.boxes().empty());
    gmFree(m);
    gmFree(h);
}

TEST(FieldFiles, ControlCounterAndReferenceRoundTrips)
{
    MsgRecorder boxes;
    GmHandle box = sampleCheckbox();
    Bytes f = fieldFileOf(box);
    size_t at = fieldDataAt(f);
    // The fixed part is 70 bytes, then come "Agree" with its NUL and the 40-byte entry of the
    // command pair. The explicit length 6 below brings the NUL into the comparison.
    ASSERT_EQ(f.size(), at + 70 + 6 + 40);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&f[at + 70]), 6), std::string("Agree", 6));
    for (size_t z = 66; z < 70; ++z) EXPECT_EQ(f[at + z], 0) << z;
    GmHandle m = readBack(f);
    ASSERT_NE(m, nullptr);
    memset(dataIn<CtlFieldData>(box)->reserved, 0, 4);
    EXPECT_EQ(memOf(m), memOf(box));
    gmFree(m);
    gmFree(box);

    const PageRect rect = {0, 0, 1000, 400};
    GmHandle cnt = makeCounter(0x0003, (40u << 16) | 50u, rect);
    f = fieldFileOf(cnt);
    at = fieldDataAt(f);
    ASSERT_EQ(f.size(), at + 94);
    EXPECT_EQ(get32(f, at + 0), 94);
    EXPECT_EQ(get32(f, at + 16), 5);      // increment first in the file
    EXPECT_EQ(get32(f, at + 20), 1000);   // then the base
    EXPECT_EQ(get32(f, at + 24), 7);
    EXPECT_EQ(get32(f, at + 28), 1);
    m = readBack(f);
    ASSERT_NE(m, nullptr);
    // The offsets above pin the writer and these names pin the reader, so a swap made on both
    // sides cannot cancel out and pass.
    EXPECT_EQ(dataIn<CounterData>(m)->base, 1000);
    EXPECT_EQ(dataIn<CounterData>(m)->increment, 5);
    EXPECT_EQ(memOf(m), memOf(cnt));
    gmFree(m);
    gmFree(cnt);

    GmHandle ref = makeEntryRef(0x0001, 0, "PRICE", rect);
    f = fieldFileOf(ref);
    at = fieldDataAt(f);
    EXPECT_EQ(get32(f, at), 100);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&f[at + 68])), "PRICE");
    m = readBack(f);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(memOf(m), memOf(ref));
    gmFree(m);
    gmFree(ref);
    EXPECT_TRUE(boxes.boxes().empty());
}

// Each damage of a count or length must be refused with its one message.
TEST(FieldFiles, DamagedCountsAreRefused)
{
    GmHandle fld = sampleField(), box = sampleCheckbox();
    const PageRect rect = {0, 0, 1000, 400};
    GmHandle cnt = makeCounter(1, 0, rect), ref = makeEntryRef(1, 0, "PRICE", rect);
    const Bytes f = fieldFileOf(fld), b = fieldFileOf(box), c = fieldFileOf(cnt), r = fieldFileOf(ref);
    // Each row contradicts a true number. The field has 2 properties in 11 + 12 = 23 bytes, so
    // counts of 3, 1 or -1 and a total of 11 do not fit. The label's NUL sits at 70 + 5. The
    // checkbox has one entry of 40 bytes starting at 70 + 6 = 76; past its 6-byte head lie the two
    // pair values, at 6 and 8. The counter's own length is 94, so 95 and 50 are both wrong.
    struct Case {
        const char* what;
        const Bytes* base;
        size_t at;   // from the type data
        int width;
        int32_t value;
    } cases[] = {
        {"field count high", &f, 88, 2, 3},
        {"field count low", &f, 88, 2, 1},
        {"field count negative", &f, 88, 2, -1},
        {"field bytes short", &f, 90, 2, 11},
        {"field entry length", &f, 128 + 4, 2, 200},
        {"field entry length negative", &f, 128 + 4, 2, -3},
        {"label length past the record", &b, 2, 2, 200},
        {"label without its NUL", &b, 70 + 5, 1, 'x'},
        {"control count", &b, 60, 2, 2},
        {"control bytes", &b, 62, 2, 41},
        {"pair a", &b, 76 + 6 + 6, 2, 20},
        {"pair b", &b, 76 + 6 + 8, 2, 100},
        {"pair a negative", &b, 76 + 6 + 6, 2, -1},
        {"counter trailing", &c, 90, 4, 4},
        {"counter own length", &c, 0, 4, 95},
        {"counter own length short", &c, 0, 4, 50},
        {"reference name unterminated", &r, 0, 4, 100},
        {"reference own length past", &r, 0, 4, 400},
    };
    GuardedBytes guard;
    for (const Case& k : cases) {
        Bytes d = *k.base;
        const size_t at = fieldDataAt(d) + k.at;
        if (k.width == 1) d[at] = static_cast<uint8_t>(k.value);
        else if (k.width == 2) put16(d, at, k.value);
        else put32(d, at, k.value);
        // The length of 100 in this row is the correct one; the damage is made here, by filling
        // the name up to the end of the record so that no NUL is left to stop at.
        if (std::string(k.what) == "reference name unterminated") memset(&d[fieldDataAt(d) + 68], 'A', d.size() - fieldDataAt(d) - 68);
        // A fresh recorder and leak count per case tie the single message and the balance to this
        // one conversion. The count is asserted because last() is read right after it.
        MsgRecorder boxes;
        LeakCheck leaks;
        GmHandle m = qzfObjFromFile(guard.place(d), static_cast<uint32_t>(d.size()));
        EXPECT_EQ(m, nullptr) << k.what;
        ASSERT_EQ(boxes.count(), 1) << k.what;
        EXPECT_EQ(boxes.last().text, "Reading object failed") << k.what;
        gmFree(m);
        EXPECT_EQ(leaks.delta(), 0) << k.what;
    }
    gmFree(fld);
    gmFree(box);
    gmFree(cnt);
    gmFree(ref);
}

// Seeded damage anywhere in the records: refused with the message, or read
// into a record that sizes, draws and converts back.
TEST(FieldFiles, SeededDamage)
{
    GmHandle fld = sampleField(), box = sampleCheckbox();
    const PageRect rect = {0, 0, 1000, 400};
    GmHandle cnt = makeCounter(3, 0, rect), ref = makeEntryRef(0x0304, 0, "PRICE", rect);
    GmHandle radio = makeControl(kObtRadioButton, kCtl3D, -240, "One", rect);
    GmHandle group = makeControl(kObtGroupBox, 0, -240, "Group", rect);
    const Bytes bases[] = {fieldFileOf(fld), fieldFileOf(box), fieldFileOf(cnt),
                           fieldFileOf(ref), fieldFileOf(radio), fieldFileOf(group)};
    // The 15 in rng.below(15) is the length of this table and the 6 in i % 6 that of bases, so
    // they have to change together.
    const int32_t values[] = {0, 1, -1, 2, 5, 6, 18, 77, 78, 94, 104, 0x7FFF, 0x8000, 0xFFFF, 0x7FFFFFFF};
    PageCanvas canvas(40, 40);
    GuardedBytes guard;
    // A fixed seed repeats the same damage on every run, so the round number in a failure message
    // is enough to find the case again.
    Rng rng(4411);
    int refused = 0, read = 0;
    for (int i = 0; i < 600; ++i) {
        Bytes d = bases[i % 6];
        const size_t data = fieldDataAt(d);
        // One or two hits per round, from the start of the type data onwards. Wider writes are
        // skipped when they would run over the end of the vector.
        for (int n = 1 + static_cast<int>(rng.below(2)); n > 0; --n) {
            const size_t at = data + rng.below(static_cast<uint32_t>(d.size() - data));
            const int32_t v = values[rng.below(15)];
            switch (rng.below(4)) {
            case 0: d[at] = static_cast<uint8_t>(rng.next()); break;
            case 1: if (at + 2 <= d.size()) put16(d, at, v); break;
            case 2: if (at + 4 <= d.size()) put32(d, at, v); break;
            // Cuts the record short and rewrites the length in its first four bytes to match, so
            // the head agrees with the bytes and the cut has to be noticed in the type data.
            default: d.resize(at); put32(d, 0, static_cast<int32_t>(d.size())); break;
            }
        }
        MsgRecorder boxes;
        LeakCheck leaks;
        GmHandle m = qzfObjFromFile(guard.place(d), static_cast<uint32_t>(d.size()));
        if (!m) {
            ++refused;
            ASSERT_EQ(boxes.count(), 1) << i << " " << hexOf(d);
            EXPECT_EQ(boxes.last().text, "Reading object failed") << i;
        } else {
            ++read;
            EXPECT_TRUE(boxes.boxes().empty()) << i;
            {
                GmLock<ObjRec> r(m);
                obClearLinks(r.get());
                const int32_t len = r->length;
                // A record that was accepted must not claim more bytes than it has. Every second
                // one is also drawn, and each one must convert back to a file.
                EXPECT_LE(obSizeByType(r.get(), 0), len) << i;
                if (read % 2 == 1) obDrawByType(canvas.dc(), r.get());
            }
            GmHandle back = qzfObjToFile(m);
            EXPECT_NE(back, nullptr) << i;
            gmFree(back);
            gmFree(m);
        }
        EXPECT_EQ(leaks.delta(), 0) << i;
    }
    // These floors keep the test meaningful: if nearly all rounds went one way, the other branch
    // would hardly be exercised.
    EXPECT_GT(refused, 30);
    EXPECT_GT(read, 30);
    for (GmHandle h : {fld, box, cnt, ref, radio, group}) gmFree(h);
}
