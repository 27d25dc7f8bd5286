// Passwords: stored verifiers and the three password dialogs ("pw",
// "pwinit", "pwupdate").
//
// A password is never stored in a form reversibly. What is stored is a
// verifier: a salted, iterated hash (PBKDF2-HMAC-SHA256) of the password
// folded to lower case, since passwords asked on opening ignore case. It lets
// the program check an answer but gives the password back to nobody.
//
// PwdVerifier, 60 bytes, stored as is:
//   +0  4  marker 7F 'P' 'W' 'V'; 00 'P' 'W' 'V' from earlier versions is
//          read as well. A password stored reversibly by an older version is
//          a text with its NUL, never 60 bytes with a zero at +5, so the two
//          never mix; and a reader of that older layout, which takes the
//          text up to its first zero, finds one ending in the control
//          character 0x01 and refuses every answer typed.
//   +4  2  int16 format version, 1
//   +6  2  int16 salt bytes, 16
//   +8  4  int32 iteration count
//   +12 16 salt
//   +28 32 derived key
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

enum { kPwdMaxLen = 64, kPwdSaltSize = 16, kPwdHashSize = 32, kPwdIterations = 10000 };

struct PwdVerifier {
    char marker[4];
    int16_t version;
    int16_t saltSize;
    int32_t iterations;
    uint8_t salt[kPwdSaltSize];
    uint8_t hash[kPwdHashSize];
};
static_assert(sizeof(PwdVerifier) == 60, "password verifier is 60 bytes");
static_assert(offsetof(PwdVerifier, iterations) == 8, "iterations at 8");
static_assert(offsetof(PwdVerifier, salt) == 12, "salt at 12");
static_assert(offsetof(PwdVerifier, hash) == 28, "hash at 28");

// The 16-bit values older files scrambled the form password and the access
// key with; used only to read such files.
enum : uint16_t { kPwdLegacyFormWord = 0x5A3C, kPwdLegacyAccessWord = 0xC3A5 };

// A new block with the verifier of the text (folded to lower case, at most
// kPwdMaxLen characters); none for an empty text or no memory.
GmHandle pwdMakeVerifier(const char* text);
// The same with a chosen salt (tests and reproducible records).
GmHandle pwdMakeVerifierSalted(const char* text, const uint8_t salt[kPwdSaltSize]);
// True when the n bytes hold a well-formed verifier (either marker).
bool pwdIsVerifier(const void* p, int32_t n);
// True when the text matches the verifier, case ignored; false for anything
// that is not a well-formed verifier.
bool pwdCheck(const void* verifier, int32_t n, const char* text);
// Bytes of a password resource, either a verifier or a password stored
// reversibly by an older version (word-scrambled with legacyWord, then a
// NUL): answers a new block with a verifier (always with the present
// marker), none when the bytes hold no password. The recovered text is wiped
// before returning.
// True when the bytes are a verifier with the marker written now.
bool pwdIsCurrentVerifier(const void* p, int32_t n);
GmHandle pwdToVerifier(const void* stored, int32_t n, uint16_t legacyWord);

// Dialogs. Each answers 1 on success, 0 when cancelled or refused; every
// failure has already been shown to the user.
// Asks for a password; an empty expected password answers 1 at once. The
// answer is compared ignoring case; with n retries the (n + 1)-th wrong
// answer ends the dialog.
int pwAsk(HWND owner, const char* expected, int retries);
// The same against a stored verifier; no verifier (n == 0) answers 1.
int pwAskVerified(HWND owner, const void* verifier, int32_t n, int retries);
// Sets a new password into out (at least maxLen + 1 bytes; empty on 0); the
// old one, when given, must be typed exactly, case included.
int pwChange(HWND owner, const char* oldPassword, char* out);
int pwChangeEx(HWND owner, const char* oldPassword, char* out, int maxLen);
// The same where only a verifier of the old password is kept: the old
// password is then checked ignoring case (the verifier holds no more).
int pwChangeVerified(HWND owner, const void* verifier, int32_t n, char* out, int maxLen);
int pwInit(HWND owner, char* out, int maxLen);
