/*
 * Checks the digest, the key derivation and the password record built on them, from the bottom up.
 * SHA-256 and PBKDF2 are first held against known values, then a record made with a fixed salt is
 * compared byte by byte, and the later tests hand damaged, older and scrambled records to the
 * readers. A record is 60 bytes, a 12-byte head, a 16-byte salt and a 32-byte key, and the tests
 * reach its parts by these offsets.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "foundation/pwd.h"
#include "foundation/pwdsha256.h"
#include "foundation/scr.h"
#include "tests/support/msgrecorder.h"

namespace {
std::string hex(const uint8_t* p, size_t n)
{
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

// Owns the block, so that it is also freed when a failed ASSERT leaves the test early.
struct HeldBlock {
    GmHandle h;
    explicit HeldBlock(GmHandle b) : h(b) {}
    ~HeldBlock() { gmFree(h); }
    const unsigned char* data() const
    {
        GmLock<unsigned char> p(h);
        return p.get();   // blocks do not move while the test holds them
    }
    int32_t size() const { return static_cast<int32_t>(gmSize(h)); }
};
}  // namespace

TEST(Sha256, KnownDigests)
{
    uint8_t d[kSha256Size];
    pwdSha256("abc", 3, d);
    EXPECT_EQ(hex(d, 32), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // These 56 bytes leave no room in the first 64-byte block for the padding byte and the 8-byte
    // length (56 + 1 + 8 = 65), so a second block is hashed.
    const char* two = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
    pwdSha256(two, strlen(two), d);
    EXPECT_EQ(hex(d, 32), "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

TEST(Sha256, Pbkdf2KnownOutputs)
{
    uint8_t out[64];
    // 64 bytes of output take two 32-byte PBKDF2 blocks, one on each line of the expected text, so
    // the block counter is tested too.
    pwdPbkdf2("passwd", 6, "salt", 4, 1, out, 64);
    EXPECT_EQ(hex(out, 64),
              "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
              "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
    std::string longKey(100, 'k');   // longer than a block: hashed first
    pwdPbkdf2(longKey.data(), longKey.size(), "salt", 4, 2, out, 32);
    EXPECT_EQ(hex(out, 32), "2c1357648009149f57e4d5544c3435bbca87a6b231300fa3abb2a89b50f56ec3");
}

TEST(PasswordVerifier, LayoutAndCaseFolding)
{
    uint8_t salt[kPwdSaltSize];
    // A fixed salt makes the derived key repeatable, so the whole record can be compared.
    for (int i = 0; i < kPwdSaltSize; ++i) salt[i] = static_cast<uint8_t>(i);
    HeldBlock v(pwdMakeVerifierSalted("SeCrEt", salt));
    ASSERT_EQ(v.size(), 60);
    const unsigned char* p = v.data();
    // The iteration count is stored low byte first in bytes 8 to 11: 10 27 00 00 is 0x2710, or
    // 10000.
    const unsigned char head[12] = {0x7F, 'P', 'W', 'V', 1, 0, 16, 0, 0x10, 0x27, 0, 0};
    EXPECT_EQ(memcmp(p, head, 12), 0);
    EXPECT_EQ(memcmp(p + 12, salt, 16), 0);
    EXPECT_EQ(hex(p + 28, 32), "38898ec86290bc0f1630837c5b0b9c9546450f2929098fd1c5638b05339ef1f8");
    EXPECT_TRUE(pwdCheck(p, v.size(), "secret"));
    EXPECT_TRUE(pwdCheck(p, v.size(), "SECRET"));
    EXPECT_FALSE(pwdCheck(p, v.size(), "secret "));
    EXPECT_FALSE(pwdCheck(p, v.size(), ""));
    EXPECT_FALSE(pwdCheck(p, v.size() - 1, "secret"));   // cut short
}

TEST(PasswordVerifier, SaltsDifferAndTheTextIsNotInTheRecord)
{
    HeldBlock a(pwdMakeVerifier("hunter22"));
    HeldBlock b(pwdMakeVerifier("hunter22"));
    ASSERT_EQ(a.size(), 60);
    EXPECT_NE(memcmp(a.data() + 12, b.data() + 12, 16), 0);
    EXPECT_TRUE(pwdCheck(b.data(), b.size(), "Hunter22"));
    // The length is given because the record holds zero bytes, at which a plain C string would
    // end.
    std::string bytes(reinterpret_cast<const char*>(a.data()), 60);
    EXPECT_EQ(bytes.find("hunter"), std::string::npos);
    EXPECT_EQ(pwdMakeVerifier(""), nullptr);
    EXPECT_EQ(pwdMakeVerifier(nullptr), nullptr);
}

TEST(PasswordVerifier, DamagedRecordsAreNotVerifiers)
{
    HeldBlock v(pwdMakeVerifier("x"));
    unsigned char copy[60];
    struct Case {
        int offset;
        unsigned char value;
    } cases[] = {{0, 'P'}, {3, 'X'}, {4, 2}, {6, 8}, {11, 0x7F}, {8, 0}};
    for (const Case& c : cases) {
        memcpy(copy, v.data(), 60);
        // All four count bytes must go: clearing only byte 8 would turn 0x2710 into 0x2700, still
        // 9984 iterations. The row for offset 11 does the opposite and raises the count to
        // 0x7F002710, over two thousand million, which must be refused and not run.
        if (c.offset == 8) memset(copy + 8, 0, 4);   // zero iterations
        else copy[c.offset] = c.value;
        EXPECT_FALSE(pwdIsVerifier(copy, 60)) << c.offset;
        EXPECT_FALSE(pwdCheck(copy, 60, "x")) << c.offset;
    }
    EXPECT_FALSE(pwdIsVerifier(nullptr, 60));
}

TEST(PasswordVerifier, LegacyStoredPasswordsBecomeVerifiers)
{
    // An older file: "Abcde" word-scrambled (the odd last letter plain), then a NUL.
    char stored[6] = "Abcde";
    scrXorWords(stored, 4, kPwdLegacyFormWord);
    ASSERT_EQ(stored[4], 'e');
    HeldBlock v(pwdToVerifier(stored, 6, kPwdLegacyFormWord));
    ASSERT_TRUE(pwdIsVerifier(v.data(), v.size()));
    EXPECT_TRUE(pwdCheck(v.data(), v.size(), "abcde"));
    // Fails only if the plain fifth letter was taken into the password as well.
    EXPECT_FALSE(pwdCheck(v.data(), v.size(), "abcd"));

    // A verifier passes through unchanged.
    HeldBlock again(pwdToVerifier(v.data(), v.size(), kPwdLegacyFormWord));
    EXPECT_EQ(memcmp(again.data(), v.data(), 60), 0);

    const char empty[1] = {0};
    EXPECT_EQ(pwdToVerifier(empty, 1, kPwdLegacyFormWord), nullptr);
    EXPECT_EQ(pwdToVerifier(nullptr, 0, kPwdLegacyFormWord), nullptr);
}

TEST(PasswordVerifier, AReaderOfTheOlderLayoutFindsNoTypeablePassword)
{
    HeldBlock v(pwdMakeVerifier("Secret"));
    ASSERT_EQ(v.size(), 60);
    // The older reader takes the text up to its first zero byte and
    // unscrambles its whole words: five characters, the last one 0x01.
    const unsigned char* p = v.data();
    // The scan stops at offset 5, the zero high byte of the version, after 7F 'P' 'W' 'V' 01.
    size_t n = 0;
    while (n < 60 && p[n]) ++n;
    ASSERT_EQ(n, 5u);
    char text[6];
    memcpy(text, p, 5);
    text[5] = 0;
    scrXorWords(text, 4, kPwdLegacyFormWord);
    EXPECT_EQ(text[4], '\x01');
    // A zero among the five characters would shorten the text, perhaps to one that can be typed.
    for (int i = 0; i < 5; ++i) EXPECT_NE(text[i], 0) << i;
}

TEST(PasswordVerifier, VerifiersWithTheEarlierMarkerAreStillRead)
{
    uint8_t salt[kPwdSaltSize] = {};
    HeldBlock v(pwdMakeVerifierSalted("Door", salt));
    unsigned char old[60];
    memcpy(old, v.data(), 60);
    // The earlier marker differs from the present one in its first byte only, 0 for 0x7F.
    old[0] = 0;
    EXPECT_TRUE(pwdIsVerifier(old, 60));
    EXPECT_FALSE(pwdIsCurrentVerifier(old, 60));
    EXPECT_TRUE(pwdIsCurrentVerifier(v.data(), 60));
    EXPECT_TRUE(pwdCheck(old, 60, "DOOR"));
    EXPECT_FALSE(pwdCheck(old, 60, "window"));
    // Taken over with the present marker and the same salt and key.
    HeldBlock again(pwdToVerifier(old, 60, kPwdLegacyFormWord));
    ASSERT_EQ(again.size(), 60);
    EXPECT_EQ(memcmp(again.data(), v.data(), 60), 0);
}

TEST(PasswordVerifier, ADamagedVerifierIsNoPassword)
{
    HeldBlock v(pwdMakeVerifier("x"));
    // With either marker the record must be refused, not taken for a scrambled older password and
    // turned into a verifier of its own bytes.
    for (unsigned char first : {0x00, 0x7F}) {
        unsigned char copy[60];
        memcpy(copy, v.data(), 60);
        copy[0] = first;
        copy[4] = 9;   // a version nobody wrote
        EXPECT_EQ(pwdToVerifier(copy, 60, kPwdLegacyFormWord), nullptr) << int(first);
    }
}
