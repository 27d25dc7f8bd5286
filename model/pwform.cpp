// Form password and access-key checks.
#include "model/pwform.h"
#include "model/frm.h"
#include "foundation/app.h"
#include "foundation/pwd.h"
#include <cstring>

namespace {
// Every prompt in this file goes through this pointer, which frmSetPasswordAsker can exchange.
FrmPwAskFn g_ask = pwAskVerified;

// Asks against the verifier in v (freed here); no verifier asks nothing.
bool askWith(HWND owner, GmHandle v)
{
    if (!v) return true;
    int r;
    {
        GmLock<unsigned char> p(v);
        r = g_ask(owner, p.get(), static_cast<int32_t>(sizeof(PwdVerifier)), kFrmPwTries - 1);
    }
    gmFree(v);
    // Only an answer of exactly 1 counts as accepted.
    return r == 1;
}

// The user key record's bytes (copied out), making the empty record when the
// form has none. False when there is no sound record.
bool userKey(GmHandle form, unsigned char* head, GmHandle* key)
{
    if (frmGetResLen(form, kFrmResUserKey) == 0) {
        // The empty record is a zeroed head with its own length in the first four bytes. Its byte
        // 8 is zero, which the code below reads as no key.
        unsigned char empty[kFrmUserKeyHead] = {};
        const int32_t n = kFrmUserKeyHead;
        memcpy(empty, &n, 4);
        if (!frmSetRes(form, kFrmResUserKey, empty, kFrmUserKeyHead)) return false;
    }
    unsigned char* p = frmGetRes(form, kFrmResUserKey);
    if (!p) return false;
    const int16_t n = frmGetResLen(form, kFrmResUserKey);
    bool ok = n >= kFrmUserKeyHead;
    if (ok) {
        // The pointer from frmGetRes is good only until the form is unlocked, so the head is
        // copied out. A nonzero byte 8 says that key bytes follow the head; the verifier made from
        // them is the caller's to free, which askWith does.
        memcpy(head, p, kFrmUserKeyHead);
        if (key) *key = head[8] ? pwdToVerifier(p + kFrmUserKeyHead, n - kFrmUserKeyHead, kPwdLegacyAccessWord)
                                : nullptr;
    }
    gmUnlock(form);
    return ok;
}
}  // namespace

// Answers the asker used before, so a caller can put it back afterwards; null brings back the
// standard one.
FrmPwAskFn frmSetPasswordAsker(FrmPwAskFn fn)
{
    FrmPwAskFn old = g_ask;
    g_ask = fn ? fn : pwAskVerified;
    return old;
}

bool frmAskPassword(HWND owner, GmHandle form)
{
    if (!frmHasPassword(form)) return true;
    GmHandle v = frmGetPasswordVerifier(form);
    // A password the program cannot read back refuses rather than opens.
    return v ? askWith(owner, v) : false;
}

bool frmAskOpenPassword(HWND owner, GmHandle form)
{
    // The length is tested before userKey is called, because userKey would add an empty record to
    // a form without one, and asking should not change the form.
    if (!frmHasPassword(form) || frmGetResLen(form, kFrmResUserKey) < kFrmUserKeyHead) return true;
    unsigned char head[kFrmUserKeyHead];
    GmHandle key = nullptr;
    if (!userKey(form, head, &key)) return true;
    return askWith(owner, key);
}

bool frmCheckOpen(HWND owner, GmHandle form, const char* text)
{
    // The runtime asks by the user key record and ignores text; otherwise a matching text saves
    // the prompt for the form's password.
    if (appIsRuntime()) return frmAskOpenPassword(owner, form);
    if (text && *text && frmCheckPassword(form, text)) return true;
    return frmAskPassword(owner, form);
}

// Rewrites an older access key as a current verifier behind the unchanged head, so the value at
// byte 10 survives. Callers must go on with the returned handle, which is null when the record
// could not be stored; changed becomes true only after a successful store.
GmHandle frmUpgradeAccessKey(GmHandle form, bool* changed)
{
    if (changed) *changed = false;
    const int16_t n = frmGetResLen(form, kFrmResUserKey);
    if (n <= kFrmUserKeyHead) return form;
    unsigned char rec[kFrmUserKeyHead + sizeof(PwdVerifier)];
    GmHandle v = nullptr;
    {
        unsigned char* p = frmGetRes(form, kFrmResUserKey);
        if (!p) return form;
        const bool upgrade = p[8] && !pwdIsCurrentVerifier(p + kFrmUserKeyHead, n - kFrmUserKeyHead);
        if (upgrade) {
            // Head and key are taken out while the form is locked, as the record is replaced only
            // after the unlock.
            memcpy(rec, p, kFrmUserKeyHead);
            v = pwdToVerifier(p + kFrmUserKeyHead, n - kFrmUserKeyHead, kPwdLegacyAccessWord);
        }
        gmUnlock(form);
    }
    // Bytes that hold no key are left as they are: they ask nothing.
    if (!v) return form;
    {
        GmLock<unsigned char> p(v);
        memcpy(rec + kFrmUserKeyHead, p.get(), sizeof(PwdVerifier));
    }
    gmFree(v);
    GmHandle out = frmSetRes(form, kFrmResUserKey, rec, sizeof rec);
    if (out && changed) *changed = true;
    return out;
}

// The value sits in bytes 10 and 11 of the head. Reading it can add the empty record to a form
// that has a password but no record, and the answer is then 0.
int16_t frmGetPwValue(GmHandle form)
{
    unsigned char head[kFrmUserKeyHead];
    if (!frmHasPassword(form) || !userKey(form, head, nullptr)) return 0;
    int16_t v;
    memcpy(&v, head + 10, 2);
    return v;
}

bool frmSetPwValue(GmHandle form, int16_t value)
{
    unsigned char head[kFrmUserKeyHead];
    // This call makes sure that a record of at least the head's length exists, so the two bytes
    // can be overwritten in place without changing the record's size.
    if (!frmHasPassword(form) || !userKey(form, head, nullptr)) return false;
    unsigned char* p = frmGetRes(form, kFrmResUserKey);
    if (!p) return false;
    memcpy(p + 10, &value, 2);
    gmUnlock(form);
    return true;
}
