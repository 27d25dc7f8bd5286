// Validation rule records: made from two texts, read back, shown in and
// built from the two boxes of the real "efvalid" dialog, and damaged
// records refused without a byte read past them.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "formlogic/cmdfile.h"
#include "formlogic/fldoptdlg.h"
#include "formlogic/fval.h"
#include "tests/support/damage.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

namespace {
// Copies the first n bytes of a block. The caller must know that the block holds that many, as
// only a failed lock is caught here, with an empty result.
Bytes ruleBytesOf(GmHandle h, size_t n)
{
    GmLock<unsigned char> p(h);
    return p ? Bytes(p.get(), p.get() + n) : Bytes();
}

std::string boxText(HWND dlg, int id)
{
    // Starts empty, so a box that cannot be read gives an empty string.
    char text[256] = "";
    GetDlgItemTextA(dlg, id, text, sizeof text);
    return text;
}
}  // namespace

TEST(FieldValidation, MakeWritesTheRuleRecord)
{
    // The hex shows the record in little-endian order: 4 bytes of size, 6 zero bytes, two 16 bit
    // text lengths, then both texts without a NUL. For A1>0 and Too small the size is 14 + 4 + 9 =
    // 27, which is 1B.
    struct Case {
        const char* condition;
        const char* message;
        std::string hex;
    } cases[] = {
        {"A1>0", "Too small", "1B000000" "00000000" "0000" "0400" "0900" "41313E30" "546F6F20736D616C6C"},
        {"B<5", "", "11000000" "00000000" "0000" "0300" "0000" "423C35"},
        {"X", nullptr, "0F000000" "00000000" "0000" "0100" "0000" "58"},
    };
    for (const Case& c : cases) {
        GmHandle h = fvalMake(c.condition, c.message);
        ASSERT_NE(h, nullptr) << c.condition;
        const Bytes expected = fromHex(c.hex);
        EXPECT_EQ(hexOf(ruleBytesOf(h, expected.size())), c.hex);
        std::string a, b;
        ASSERT_TRUE(fvalRead(expected.data(), static_cast<int32_t>(expected.size()), &a, &b));
        EXPECT_EQ(a, c.condition);
        // A null message and an empty one give the same record form and both read back as empty.
        EXPECT_EQ(b, c.message ? c.message : "");
        gmFree(h);
    }
}

TEST(FieldValidation, TheConditionIsRequired)
{
    // One character over the limit. Such a text is refused in either place and not cut to fit.
    const std::string tooLong(kFvalTextMax + 1, 'x');
    EXPECT_EQ(fvalMake("", "message"), nullptr);
    EXPECT_EQ(fvalMake(nullptr, "message"), nullptr);
    EXPECT_EQ(fvalMake(tooLong.c_str(), ""), nullptr);
    EXPECT_EQ(fvalMake("A", tooLong.c_str()), nullptr);
}

TEST(FieldValidation, DamagedRecordsAreRefused)
{
    // Each row breaks one rule of the 14-byte head: the sizes 20 and 13 are above the bytes given
    // and below the head, FFFF is a length of -1, and texts of 1 and 1 need 16 bytes where the
    // size says 15.
    struct Case {
        const char* why;
        std::string hex;
        int32_t bytes;
    } cases[] = {
        {"shorter than the head", "0E000000000000000000", 10},
        {"size beyond the bytes", "14000000" "00000000" "0000" "0100" "0000" "41", 15},
        {"size below the head", "0D000000" "00000000" "0000" "0000" "0000", 14},
        {"negative length", "0F000000" "00000000" "0000" "FFFF" "0000" "41", 15},
        {"texts beyond the size", "0F000000" "00000000" "0000" "0100" "0100" "41", 15},
    };
    for (const Case& c : cases) {
        const Bytes b = fromHex(c.hex);
        // Both strings hold old text beforehand, since a refusal must also clear them.
        std::string a = "old", m = "old";
        EXPECT_FALSE(fvalRead(b.data(), c.bytes, &a, &m)) << c.why;
        EXPECT_EQ(a, "") << c.why;
        EXPECT_EQ(m, "") << c.why;
    }
}

TEST(FieldValidation, SeededDamageNeverReadsPastTheRecord)
{
    GmHandle h = fvalMake("Amount>=10", "At least ten");
    // A 14-byte head, 10 characters of condition and 12 of message.
    const Bytes good = ruleBytesOf(h, 14 + 10 + 12);
    gmFree(h);
    Rng rng(0x115D);
    GuardedBytes guard;
    int accepted = 0;
    for (int i = 0; i < 4000; ++i) {
        Bytes b = good;
        const uint32_t kind = rng.below(5);
        const size_t at = rng.below(static_cast<uint32_t>(b.size()));
        // The value put in lies between -8 and 55, close to the real lengths and the size of 36,
        // where a wrong comparison would show. When damagePlain does not handle the drawn kind,
        // the record is cut by at least one byte instead.
        if (!damagePlain(b, at, static_cast<int32_t>(rng.next() % 64) - 8, kind, rng))
            b.resize(rng.below(static_cast<uint32_t>(b.size())));
        const unsigned char* p = guard.place(b);
        std::string a, m;
        if (fvalRead(p, static_cast<int32_t>(b.size()), &a, &m)) {
            ++accepted;
            // An accepted record may have changed texts, but head and texts together must still
            // fit the bytes given.
            EXPECT_LE(14 + a.size() + m.size(), b.size()) << hexOf(b);
        }
    }
    // Both outcomes must occur, otherwise the damage would be testing just one path.
    EXPECT_GT(accepted, 0);
    EXPECT_LT(accepted, 4000);
}

TEST(FieldValidation, BoxesShowBuildAndClearInTheDialog)
{
    MsgRecorder boxes;
    GmHandle block = cmdValidationBlock("A1>0", "Must be positive");
    std::string shown[2], cleared[2], rebuilt;
    // The step runs while fldValidDlg below has the dialog open, so it only collects texts, and
    // the checks follow once the dialog has closed.
    DialogDriver d({DlgStep()
                        .run([&](HWND dlg) {
                            shown[0] = boxText(dlg, kFvalCondition);
                            shown[1] = boxText(dlg, kFvalMessage);
                            // Clearing comes before the second rule is shown, so the rebuilt
                            // record cannot owe anything to the first one.
                            fvalClear(dlg);
                            cleared[0] = boxText(dlg, kFvalCondition);
                            cleared[1] = boxText(dlg, kFvalMessage);
                            GmHandle r = fvalMake("C2<>3", "Not three");
                            {
                                // The inner scope ends the lock before the block is freed. The
                                // boxes must therefore hold the texts themselves by the time
                                // fvalBuild reads them.
                                GmLock<unsigned char> p(r);
                                fvalShow(dlg, p.get(), static_cast<int32_t>(gmSize(r)));
                            }
                            gmFree(r);
                            GmHandle back = fvalBuild(dlg);
                            // 14 + 5 + 9 = 28 bytes, the 1C at the start of the expected record.
                            rebuilt = hexOf(ruleBytesOf(back, 14 + 5 + 9));
                            gmFree(back);
                        })
                        .press(IDOK)});
    // The block goes in by address because OK replaces the rules it holds.
    ASSERT_TRUE(fldValidDlg(nullptr, &block));
    EXPECT_EQ(shown[0], "A1>0");
    EXPECT_EQ(shown[1], "Must be positive");
    EXPECT_EQ(cleared[0], "");
    EXPECT_EQ(cleared[1], "");
    EXPECT_EQ(rebuilt, "1C000000" "00000000" "0000" "0500" "0900" "43323C3E33" "4E6F74207468726565");
    // OK stored the shown rule as a list of one.
    const Bytes list = ruleBytesOf(block, 8 + 28);
    EXPECT_EQ(hexOf(list), "24000000" "7300" "0100" "1C000000" "00000000" "0000" "0500" "0900" "43323C3E33"
                           "4E6F74207468726565");
    gmFree(block);
}
