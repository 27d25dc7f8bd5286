// The password checks of a form: the form password that guards editing, and
// in the runtime the access key kept in the user key record (form resource 1).
// Both are read only as verifiers; no plain text leaves these calls.
//
// User key record, as far as used here:
//   +0   int32  18 for the empty record
//   +8   byte   non-zero when an access key follows
//   +10  int16  a value kept with it (frmGetPwValue)
//   +18  the access key: a verifier, or text word-scrambled by an older
//        version (read through pwdToVerifier)
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

enum { kFrmUserKeyHead = 18, kFrmPwTries = 3 };

// The password dialog the checks use; a test replaces it. Same contract as
// pwAskVerified. Null restores the real dialog.
typedef int (*FrmPwAskFn)(HWND owner, const void* verifier, int32_t n, int retries);
FrmPwAskFn frmSetPasswordAsker(FrmPwAskFn fn);

// True when the form has no password; else asks for it (three tries).
bool frmAskPassword(HWND owner, GmHandle form);
// True when the form has no password or its user key record holds no access
// key; else asks for the access key (three tries).
bool frmAskOpenPassword(HWND owner, GmHandle form);
// The check when a form is opened as a document. The design program takes a
// given text that matches the password without asking, else asks; the
// runtime asks for the access key and ignores the text. False: the caller
// must not open the form.
bool frmCheckOpen(HWND owner, GmHandle form, const char* text);

// Replaces an access key stored reversibly by an older version (or a
// verifier with the earlier marker) by a verifier with the present marker, in
// memory; *changed (may be null) tells whether the form now differs from its
// file. None on failure.
GmHandle frmUpgradeAccessKey(GmHandle form, bool* changed = nullptr);

// The int16 at +10 of the user key record of a form with a password,
// creating the empty record when it is missing; 0 or false without a
// password (or when the record cannot be made).
int16_t frmGetPwValue(GmHandle form);
bool frmSetPwValue(GmHandle form, int16_t value);
