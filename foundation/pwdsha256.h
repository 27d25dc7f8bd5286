// SHA-256 and PBKDF2-HMAC-SHA256, for password verifiers. Written here so
// that stored verifiers never depend on which crypto provider a system has.
#pragma once
#include <cstddef>
#include <cstdint>

enum { kSha256Size = 32 };

void pwdSha256(const void* data, size_t n, uint8_t out[kSha256Size]);
// Derives outLen bytes from the password and salt with the given iteration count.
void pwdPbkdf2(const void* password, size_t passwordLen, const void* salt, size_t saltLen,
               uint32_t iterations, uint8_t* out, size_t outLen);
