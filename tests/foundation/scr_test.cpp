/*
 * Checks the two reversible scramblers, by words and by a repeated key, and the lookup of the body
 * key in the settings. Applying either scrambler twice must give the first bytes back.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include "foundation/cfg.h"
#include "foundation/msg.h"
#include "foundation/scr.h"

TEST(Scramble, XorWordsChangesWholeWordsOnly)
{
    unsigned char buf[5] = {0x11, 0x22, 0x33, 0x44, 0x55};
    const unsigned char orig[5] = {0x11, 0x22, 0x33, 0x44, 0x55};
    scrXorWords(buf, 5, 0x1234);
    // (NOT 0x2211) XOR 0x1234 = 0xCFDA; (NOT 0x4433) XOR 0x1234 = 0xA9F8
    const unsigned char expect[5] = {0xDA, 0xCF, 0xF8, 0xA9, 0x55};
    EXPECT_EQ(memcmp(buf, expect, 5), 0);
    scrXorWords(buf, 5, 0x1234);
    EXPECT_EQ(memcmp(buf, orig, 5), 0);
}

TEST(Scramble, XorKeyRepeatsTheKey)
{
    unsigned char buf[7] = {0, 0, 0, 0, 0, 0, 0xFF};
    scrXorKey(buf, 7, "abc");
    const unsigned char na = static_cast<unsigned char>(~'a'), nb = static_cast<unsigned char>(~'b'),
                        nc = static_cast<unsigned char>(~'c');
    // The key is inverted before the XOR: 'a' is 0x61, so a zero byte becomes 0x9E. Byte 6 meets
    // the first key letter again.
    const unsigned char expect[7] = {na, nb, nc, na, nb, nc, static_cast<unsigned char>(0xFF ^ na)};
    EXPECT_EQ(memcmp(buf, expect, 7), 0);
    scrXorKey(buf, 7, "abc");
    const unsigned char orig[7] = {0, 0, 0, 0, 0, 0, 0xFF};
    EXPECT_EQ(memcmp(buf, orig, 7), 0);
}

TEST(Scramble, NoKeyOrNoBytesChangesNothing)
{
    unsigned char buf[3] = {1, 2, 3};
    scrXorKey(buf, 3, "");
    scrXorKey(buf, 3, nullptr);
    scrXorWords(buf, 1, 0xFFFF);
    scrXorKey(buf, 0, "k");
    const unsigned char orig[3] = {1, 2, 3};
    EXPECT_EQ(memcmp(buf, orig, 3), 0);
}

TEST(Scramble, BodyKeyComesFromTheSettingWithTheBuiltInDefault)
{
    // The process id in the name keeps test runs at the same time from sharing settings.
    msgInit(nullptr, ("Scr" + std::to_string(GetCurrentProcessId())).c_str());
    char key[kScrMaxKey + 1];
    EXPECT_EQ(scrGetBodyKey(key), 9);
    EXPECT_STREQ(key, "quillvane");
    cfgSetStr("BodyKey", "otherkeys");
    EXPECT_EQ(scrGetBodyKey(key), 9);
    EXPECT_STREQ(key, "otherkeys");
    cfgSetStr("BodyKey", "");   // empty: the default
    // The comma runs the lookup first and then hands the filled buffer to the comparison.
    EXPECT_STREQ((scrGetBodyKey(key), key), "quillvane");
    char path[MAX_PATH];
    cfgKeyPath(path, sizeof path);
    // Leaves no test setting behind in the user's registry.
    RegDeleteKeyA(HKEY_CURRENT_USER, path);
    msgInit(nullptr, nullptr);
}
