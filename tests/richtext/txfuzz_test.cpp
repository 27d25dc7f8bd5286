// Damaged rich text: valid texts with bytes replaced, codes cut and lengths
// changed at places drawn from a fixed pseudo-random sequence, each placed
// right before an inaccessible page. The check must refuse it or accept it;
// what it accepts goes through the string library, the state, the
// normaliser, the link tidier and the dump with no read past the NUL and no
// leak.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "richtext/txcode.h"
#include "richtext/txdump.h"
#include "richtext/txlineinfo.h"
#include "richtext/txnorm.h"
#include "tests/richtext/rtbuild.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

namespace {

std::vector<std::string> textSeeds()
{
    std::string tabs = Rt().code(73, Rt::le(2, 2) + Rt::le(720, 2) + Rt::le(1440, 2)).s();
    return {
        Rt().t("Hello ").code(1).t("bold").code(2).t(" plain\r\n").i32(50, 0x001C1B00u).t("blue").s(),
        Rt().str(14, "Courier New").i16(13, -240).t("x\ty").obj(1, Rt::le(3, 2)).t("z\r").s(),
        Rt().lineInfo(9, 100, 240, 190).t("first\r").lineInfo(6).t("second").s(),
        tabs + Rt().t("a").byte(5).t("b").str(112, "http://link").t("site").code(111).t(" end").s(),
        Rt().obj(3, std::string(28, '\0') + "image.bmp" + '\0').i32(42, 0xFFFF0001u).i16(20, 900)
            .i32(70, 1440).str(117, "mark").code(63, Rt::le(1440, 4)).t("\x82\x61q").s(),
    };
}

// Runs every reader over checked text held in the guarded bytes.
void exercise(unsigned char* at, int32_t room)
{
    char* s = reinterpret_cast<char*>(at);
    int32_t len = txCheckText(s, room);
    if (len < 0) return;
    ASSERT_LT(len, room);
    EXPECT_EQ(len, txstrlen(s));
    int32_t a, b;
    txstrstr(s, "lo", &a, &b);
    txstristr(s, "PLAIN", &a, &b);
    txstrchr(s, 'z');
    txstrpbrk(s, "xyz");
    txLineCount(s);
    txCharCountAll(s);
    TxFmtState mb = plainState();
    txCharCountMb(s, true, &mb);
    if (len > 0) {
        txstrrevpbrk(s, len - 1, "e");
        txstrchrrev(s, len - 1, 'e');
        txstrdecrindex(s, len);
        txstrchrskiprev(s, len - 1, ' ');
    }
    for (int32_t p = 0; p < len; p = txNextPos(s, p)) {}
    TxFmtState st = plainState();
    for (const char* c = txFindCode(s); c; c = txFindCode(c + txCodeLen(c))) txApplyCodeRun(&st, c, nullptr, nullptr);

    // The writers work on a copy with room to spare.
    std::string copy(s, static_cast<size_t>(len));
    copy.append(16, '\0');
    st = plainState();
    int32_t n = txNormalizeCodes(&copy[0], &st);
    EXPECT_LE(n, len);
    EXPECT_GE(txCheckText(copy.c_str(), n + 1), 0);
    bool open = false;
    txTidyLinks(&copy[0], &open);
    txstrupr(&copy[0], 932);
    txstrcapwords(&copy[0]);
    txRemoveCodes(&copy[0], 0);
    GmHandle d = txDumpText(s, &st, len / 2);
    EXPECT_NE(nullptr, d);
    gmFree(d);
}

TEST(TxFuzz, DamagedTextIsRefusedOrReadSafely)
{
    MsgRecorder rec;
    LeakCheck leaks;
    GuardedBytes guard;
    Rng rng(0x5EED21);
    int accepted = 0, refused = 0;
    for (const std::string& seed : textSeeds()) {
        Bytes clean(seed.begin(), seed.end());
        clean.push_back(0);
        ASSERT_EQ(static_cast<int32_t>(seed.size()), txCheckText(seed.c_str(), static_cast<int32_t>(clean.size())));
        for (int round = 0; round < 300; ++round) {
            Bytes b = clean;
            int changes = 1 + static_cast<int>(rng.below(3));
            for (int i = 0; i < changes; ++i) {
                size_t at = rng.below(static_cast<uint32_t>(b.size()));
                switch (rng.below(4)) {
                case 0: b[at] = static_cast<uint8_t>(rng.below(256)); break;
                case 1: b[at] = static_cast<uint8_t>(rng.below(32)); break;
                case 2: b.resize(at + 1); break;                     // cut short
                default: b.insert(b.begin() + static_cast<long>(at), static_cast<uint8_t>(rng.below(40))); break;
                }
            }
            b.back() = 0;   // the holder always ends with a NUL
            unsigned char* p = guard.place(b);
            if (txCheckText(reinterpret_cast<char*>(p), static_cast<int32_t>(b.size())) >= 0) ++accepted;
            else ++refused;
            exercise(p, static_cast<int32_t>(b.size()));
        }
    }
    EXPECT_GT(accepted, 50);
    EXPECT_GT(refused, 50);
    EXPECT_EQ(0, leaks.delta());
}

TEST(TxFuzz, BadInputsAreRefused)
{
    GuardedBytes guard;
    struct { Bytes b; } cases[] = {
        {{'a', 27, 9, 50, 0, 0}},                 // L past the NUL
        {{'a', 27, 3, 1, 4, 28, 0}},              // trailing L differs
        {{'a', 27, 3, 1, 3, 29, 0}},              // last byte other than 28
        {{'a', 27, 3, 96, 3, 28, 0}},             // kind 96 in stored text
        {{'a', 29, 3, 4, 3, 30, 0}},              // object of type 4
        {{'a', 1, 0}},                            // control byte 1
        {{'a', 27, 0}},                           // code opener at the end
        {{'a', 27, 3, 1, 3, 28}},                 // no NUL in the room
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        unsigned char* p = guard.place(cases[i].b);
        EXPECT_EQ(-1, txCheckText(reinterpret_cast<char*>(p), static_cast<int32_t>(cases[i].b.size()))) << i;
    }
    Bytes lead = {'a', 0x82, 0};
    unsigned char* p = guard.place(lead);
    EXPECT_EQ(2, txCheckText(reinterpret_cast<char*>(p), 3));
    EXPECT_EQ(2, txNextCharPos(reinterpret_cast<char*>(p), 1, 932));
}

} // namespace
