// Password verifiers: make, check, and convert passwords of older files.
#include "foundation/pwd.h"
#include "foundation/pwdsha256.h"
#include "foundation/scr.h"
#include <windows.h>
#include <wincrypt.h>
#include <cstring>

namespace {
// The marker written now starts with a non-zero byte: a reader of the older
// layout takes the stored text up to its first zero, which then ends with the
// version's low byte 0x01, a control character nobody can type, so such a
// reader asks for a password and never opens the form unasked. Verifiers
// written with the first marker (a zero byte first) are still read.
const char kMarker[4] = {'\x7F', 'P', 'W', 'V'};
const char kFirstMarker[4] = {0, 'P', 'W', 'V'};
// A verifier read from a file must not make a check run for minutes.
const int32_t kMaxIterations = 1000000;

// The text as hashed: at most kPwdMaxLen characters, ASCII letters folded to
// lower case. Folding only ASCII keeps a verifier the same on every code page.
size_t foldText(const char* text, char* out)
{
    size_t n = 0;
    for (; text && text[n] && n < kPwdMaxLen; ++n) {
        char c = text[n];
        out[n] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    out[n] = 0;
    return n;
}

void derive(const char* text, const uint8_t* salt, int32_t iterations, uint8_t* out)
{
    char folded[kPwdMaxLen + 1];
    size_t n = foldText(text, folded);
    pwdPbkdf2(folded, n, salt, kPwdSaltSize, static_cast<uint32_t>(iterations), out, kPwdHashSize);
    SecureZeroMemory(folded, sizeof folded);
}

void randomSalt(uint8_t* salt)
{
    HCRYPTPROV prov = 0;
    bool ok = false;
    if (CryptAcquireContextA(&prov, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT)) {
        ok = CryptGenRandom(prov, kPwdSaltSize, salt) != 0;
        CryptReleaseContext(prov, 0);
    }
    if (ok) return;
    // Without a provider the salt still differs per call and per process.
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    static uint32_t counter = 0;
    uint32_t seed[4] = {t.LowPart, static_cast<uint32_t>(t.HighPart), GetCurrentProcessId(),
                        ++counter};
    uint8_t h[kSha256Size];
    pwdSha256(seed, sizeof seed, h);
    memcpy(salt, h, kPwdSaltSize);
}

bool constantTimeEqual(const uint8_t* a, const uint8_t* b, size_t n)
{
    uint8_t diff = 0;
    for (size_t i = 0; i < n; ++i) diff |= a[i] ^ b[i];
    return diff == 0;
}
}  // namespace

GmHandle pwdMakeVerifierSalted(const char* text, const uint8_t salt[kPwdSaltSize])
{
    if (!text || !*text) return nullptr;
    PwdVerifier v;
    memcpy(v.marker, kMarker, 4);
    v.version = 1;
    v.saltSize = kPwdSaltSize;
    v.iterations = kPwdIterations;
    memcpy(v.salt, salt, kPwdSaltSize);
    derive(text, v.salt, v.iterations, v.hash);
    return gmFromBytes(&v, sizeof v);
}

GmHandle pwdMakeVerifier(const char* text)
{
    uint8_t salt[kPwdSaltSize];
    randomSalt(salt);
    return pwdMakeVerifierSalted(text, salt);
}

bool pwdIsVerifier(const void* p, int32_t n)
{
    if (!p || n < static_cast<int32_t>(sizeof(PwdVerifier))) return false;
    PwdVerifier v;
    memcpy(&v, p, sizeof v);
    const bool marked = memcmp(v.marker, kMarker, 4) == 0 || memcmp(v.marker, kFirstMarker, 4) == 0;
    return marked && v.version == 1 && v.saltSize == kPwdSaltSize &&
           v.iterations >= 1 && v.iterations <= kMaxIterations;
}

bool pwdCheck(const void* verifier, int32_t n, const char* text)
{
    if (!pwdIsVerifier(verifier, n)) return false;
    PwdVerifier v;
    memcpy(&v, verifier, sizeof v);
    uint8_t got[kPwdHashSize];
    derive(text ? text : "", v.salt, v.iterations, got);
    return constantTimeEqual(got, v.hash, kPwdHashSize);
}

GmHandle pwdToVerifier(const void* stored, int32_t n, uint16_t legacyWord)
{
    if (!stored || n <= 0) return nullptr;
    if (pwdIsVerifier(stored, n)) {
        // Answered with the present marker: the marker is not hashed.
        PwdVerifier v;
        memcpy(&v, stored, sizeof v);
        memcpy(v.marker, kMarker, 4);
        return gmFromBytes(&v, sizeof v);
    }
    // A damaged verifier is no password anybody could type: none, so that
    // the callers refuse rather than take its bytes for an older password.
    const uint8_t* b = static_cast<const uint8_t*>(stored);
    if (n >= 4 && (b[0] == 0 || b[0] == static_cast<uint8_t>(kMarker[0])) && memcmp(b + 1, kMarker + 1, 3) == 0)
        return nullptr;
    // An older file: the text up to its first zero byte, word-scrambled.
    char text[kPwdMaxLen + 1];
    const char* s = static_cast<const char*>(stored);
    int32_t len = 0;
    while (len < n && len < kPwdMaxLen && s[len]) ++len;
    memcpy(text, s, len);
    text[len] = 0;
    scrXorWords(text, len & ~1, legacyWord);
    GmHandle v = len > 0 ? pwdMakeVerifier(text) : nullptr;
    SecureZeroMemory(text, sizeof text);
    return v;
}

bool pwdIsCurrentVerifier(const void* p, int32_t n)
{
    return pwdIsVerifier(p, n) && memcmp(p, kMarker, 4) == 0;
}
