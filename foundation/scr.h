// Reversible scrambling of stored bytes. This is obfuscation, not
// encryption: it keeps texts and object bodies from being read as plain text
// with a viewer, and anyone with the program can undo it. Secrets such as
// passwords are not stored this way (see foundation/pwd.h).
#pragma once
#include <cstdint>

// Each whole 16-bit little-endian word w of the n bytes becomes
// (NOT w) XOR value; an odd last byte is left alone. Its own inverse.
void scrXorWords(void* buf, int32_t n, uint16_t value);
// Byte i becomes byte i XOR (NOT key[i mod k]) for the key's k characters,
// the key repeated over the buffer; a null or empty key changes nothing.
// Its own inverse.
void scrXorKey(void* buf, int32_t n, const char* key);

// The key that object bodies of password-protected forms are scrambled with.
// It is the setting "BodyKey" when that holds 1 to kScrMaxKey characters,
// else the built-in default, which every stored file so far relies on.
enum { kScrMaxKey = 63 };
extern const char kScrDefaultBodyKey[];
// Copies the key into out (kScrMaxKey + 1 bytes); answers its length.
int scrGetBodyKey(char* out);
