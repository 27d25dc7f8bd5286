// Helpers for the damaged-input tests: a fixed pseudo-random sequence, byte
// access by offset, hex for reports and fixtures, and bytes placed right in
// front of an inaccessible page so that any read past them faults.
#pragma once
#include <windows.h>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

typedef std::vector<uint8_t> Bytes;

// A small generator of our own, so the sequence never depends on a library.
class Rng {
public:
    explicit Rng(uint32_t seed) : s_(seed ? seed : 1) {}
    uint32_t next()
    {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return s_;
    }
    uint32_t below(uint32_t n) { return next() % n; }
private:
    uint32_t s_;
};

inline void put16(Bytes& b, size_t at, int v) { int16_t w = static_cast<int16_t>(v); memcpy(&b[at], &w, 2); }
inline void put32(Bytes& b, size_t at, int32_t v) { memcpy(&b[at], &v, 4); }
inline int32_t get32(const Bytes& b, size_t at) { int32_t v; memcpy(&v, &b[at], 4); return v; }

// The plain damages the damaged-input tests share, by kind: 0 a bit
// flipped, 1 a byte replaced, 2 a word and 3 a double word overwritten with
// the value where it fits. False for any other kind, which the caller makes.
inline bool damagePlain(Bytes& b, size_t at, int32_t value, uint32_t kind, Rng& rng)
{
    switch (kind) {
    case 0: b[at] ^= static_cast<uint8_t>(1u << rng.below(8)); return true;
    case 1: b[at] = static_cast<uint8_t>(rng.next()); return true;
    case 2:
        if (at + 2 <= b.size()) put16(b, at, value);
        return true;
    case 3:
        if (at + 4 <= b.size()) put32(b, at, value);
        return true;
    default: return false;
    }
}

inline std::string hexOf(const Bytes& b)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    for (uint8_t c : b) {
        s += digits[c >> 4];
        s += digits[c & 15];
    }
    return s;
}

inline Bytes fromHex(const std::string& hex)
{
    Bytes b;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        b.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return b;
}

inline void putFile(const std::string& path, const Bytes& b)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

inline Bytes fileBytes(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Room of `room` bytes followed by an inaccessible page: bytes placed at the
// end of the room are followed by a fault.
class GuardedBytes {
public:
    explicit GuardedBytes(size_t room = kPage) : room_(room)
    {
        base_ = static_cast<unsigned char*>(
            VirtualAlloc(nullptr, room_ + kPage, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD old;
        VirtualProtect(base_ + room_, kPage, PAGE_NOACCESS, &old);
    }
    ~GuardedBytes() { VirtualFree(base_, 0, MEM_RELEASE); }
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;
    // Copies at most the room's bytes; answers where they start.
    unsigned char* place(const void* p, size_t n)
    {
        if (n > room_) n = room_;
        unsigned char* at = base_ + room_ - n;
        if (n) memcpy(at, p, n);
        return at;
    }
    unsigned char* place(const Bytes& b) { return place(b.data(), b.size()); }
    static const size_t kPage = 4096;
private:
    size_t room_;
    unsigned char* base_;
};
