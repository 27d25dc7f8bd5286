// SHA-256 (FIPS 180-4) and PBKDF2 with HMAC-SHA256 (RFC 8018).
#include "foundation/pwdsha256.h"
#include <cstring>

namespace {
// One constant is added in each of the 64 rounds of compress.
const uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// n must be 1 to 31; at 0 the left shift would be by 32, which is undefined.
uint32_t rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

// A running hash: add any number of times, then finish once. Between calls used stays below 64,
// because a full block is compressed at once. A plain copy forks the hash at that point, which
// Hmac relies on.
struct Sha256 {
    uint32_t h[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                     0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    uint8_t block[64] = {};
    size_t used = 0;
    uint64_t total = 0;

    void compress()
    {
        uint32_t w[64];
        for (int i = 0; i < 16; ++i)
            w[i] = (uint32_t(block[4 * i]) << 24) | (uint32_t(block[4 * i + 1]) << 16) |
                   (uint32_t(block[4 * i + 2]) << 8) | block[4 * i + 3];
        // Stretches the 16 message words to 64, each made from four earlier ones; sums wrap modulo
        // 2^32 as the standard requires.
        for (int i = 16; i < 64; ++i) {
            uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        // Here k is the eighth working variable, not a round constant.
        uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], k = h[7];
        for (int i = 0; i < 64; ++i) {
            uint32_t t1 = k + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) +
                          kRound[i] + w[i];
            uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            // The order matters: each variable takes its neighbour's old value before that one is
            // overwritten, and e needs d before d becomes c.
            k = g; g = f; f = e; e = d + t1;
            d = c; c = b; b = a; a = t1 + t2;
        }
        h[0] += a; h[1] += b; h[2] += c; h[3] += d;
        h[4] += e; h[5] += f; h[6] += g; h[7] += k;
    }

    void add(const void* data, size_t n)
    {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        total += n;
        while (n > 0) {
            // Takes what fits in the block: with used at 60 and n at 10, 4 bytes complete it and
            // the other 6 start the next.
            size_t take = 64 - used < n ? 64 - used : n;
            memcpy(block + used, p, take);
            used += take;
            p += take;
            n -= take;
            if (used == 64) {
                compress();
                used = 0;
            }
        }
    }

    void finish(uint8_t out[kSha256Size])
    {
        // Taken before padding, because add counts the padding bytes in total as well.
        uint64_t bits = total * 8;
        uint8_t pad = 0x80;
        // Padding is 0x80, zeros up to byte 56, then the bit length, high byte first. A 3-byte
        // message fits in one block; with 60 bytes used, the zeros run on into a second one. The
        // last length byte fills the block, so add compresses it.
        add(&pad, 1);
        uint8_t zero = 0;
        while (used != 56) add(&zero, 1);
        uint8_t len[8];
        for (int i = 0; i < 8; ++i) len[i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
        add(len, 8);
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 4; ++j) out[4 * i + j] = static_cast<uint8_t>(h[i] >> (24 - 8 * j));
    }
};

// HMAC-SHA256 with the key's pads hashed once and reused for every message.
struct Hmac {
    Sha256 inner, outer;

    Hmac(const void* key, size_t n)
    {
        // A key over 64 bytes is replaced by its 32-byte hash; the zeros already there pad a
        // shorter one.
        uint8_t k[64] = {};
        if (n > 64)
            pwdSha256(key, n, k);
        else if (n > 0)
            memcpy(k, key, n);
        uint8_t ipad[64], opad[64];
        for (int i = 0; i < 64; ++i) {
            ipad[i] = k[i] ^ 0x36;
            opad[i] = k[i] ^ 0x5c;
        }
        // Each pad is exactly one block, so it is compressed here and copies start with an empty
        // buffer.
        inner.add(ipad, 64);
        outer.add(opad, 64);
        memset(k, 0, sizeof k);
    }

    // Works on copies, so the keyed states stay reusable. The input is fully read before out is
    // written, so out may be the same buffer as a, as pwdPbkdf2 passes it.
    void mac(const void* a, size_t an, const void* b, size_t bn, uint8_t out[kSha256Size]) const
    {
        Sha256 i = inner;
        i.add(a, an);
        if (bn) i.add(b, bn);
        uint8_t ih[kSha256Size];
        i.finish(ih);
        Sha256 o = outer;
        o.add(ih, sizeof ih);
        o.finish(out);
    }
};
}  // namespace

void pwdSha256(const void* data, size_t n, uint8_t out[kSha256Size])
{
    Sha256 s;
    s.add(data, n);
    s.finish(out);
}

void pwdPbkdf2(const void* password, size_t passwordLen, const void* salt, size_t saltLen,
               uint32_t iterations, uint8_t* out, size_t outLen)
{
    Hmac prf(password, passwordLen);
    // Each pass yields 32 bytes and numbering starts at 1: 48 bytes take block 1 whole and 16
    // bytes of block 2.
    for (uint32_t blockNo = 1; outLen > 0; ++blockNo) {
        uint8_t index[4] = {uint8_t(blockNo >> 24), uint8_t(blockNo >> 16), uint8_t(blockNo >> 8),
                            uint8_t(blockNo)};
        uint8_t u[kSha256Size], t[kSha256Size];
        prf.mac(salt, saltLen, index, 4, u);
        memcpy(t, u, sizeof t);
        // Starts at 1 because the salted call above was the first iteration; counts of 0 and 1
        // therefore give the same result.
        for (uint32_t i = 1; i < iterations; ++i) {
            prf.mac(u, sizeof u, nullptr, 0, u);
            for (int j = 0; j < kSha256Size; ++j) t[j] ^= u[j];
        }
        size_t take = outLen < sizeof t ? outLen : sizeof t;
        memcpy(out, t, take);
        out += take;
        outLen -= take;
    }
}
