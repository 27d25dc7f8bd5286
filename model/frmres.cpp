// Form resources: the tagged list behind the form record, its texts, the
// password verifier, special options, mirroring and page numbering.
#include <cstring>
#include <string>
#include "foundation/pwd.h"
#include "model/frm.h"

namespace {
// The resource's data with the form left locked, and its length; null
// (unlocked) when absent or when the list does not lie whole in the block.
unsigned char* lockRes(GmHandle form, uint32_t tag, int16_t* n)
{
    *n = 0;
    if (!form || gmSize(form) < static_cast<uint32_t>(kFrmRecSize)) return nullptr;
    unsigned char* p = static_cast<unsigned char*>(gmLock(form));
    if (!p) return nullptr;
    TagListHead head;
    memcpy(&head, p + offsetof(FormRec, res), sizeof head);
    const unsigned char* first = p + kFrmRecSize;
    int32_t avail = static_cast<int32_t>(gmSize(form)) - kFrmRecSize;
    unsigned char* d = nullptr;
    if ((head.mask & tag) && tagListValid(first, avail, head.count, head.bytes, head.mask)) {
        d = tagFindData(first, head.count, tag);
        if (d) *n = tagFindLen(first, head.count, tag);
    }
    if (!d) gmUnlock(form);
    return d;
}

// Unlocks the form a lockRes answered for, on every way out.
struct ResGuard {
    GmHandle form;
    unsigned char* data;
    int16_t n;
    ResGuard(GmHandle f, uint32_t tag) : form(f), data(lockRes(f, tag, &n)) {}
    ~ResGuard() { if (data) gmUnlock(form); }
    ResGuard(const ResGuard&) = delete;
    ResGuard& operator=(const ResGuard&) = delete;
};

GmHandle getText(GmHandle form, uint32_t tag)
{
    ResGuard r(form, tag);
    if (!r.data) return nullptr;
    // A stored text without its NUL ends with its entry.
    const void* nul = memchr(r.data, 0, r.n);
    int32_t len = nul ? static_cast<int32_t>(static_cast<const unsigned char*>(nul) - r.data) : r.n;
    if (len <= 0) return nullptr;
    GmHandle h = gmReAlloc(nullptr, len + 1);
    if (!h) return nullptr;
    GmLock<unsigned char> d(h);
    memcpy(d.get(), r.data, len);
    return h;
}

GmHandle setText(GmHandle form, uint32_t tag, GmHandle text)
{
    std::string s;
    {
        GmLock<char> p(text);
        if (p) s.assign(p.get(), strnlen(p.get(), gmSize(text)));
    }
    if (s.empty()) return frmSetRes(form, tag, nullptr, 0);
    return frmSetRes(form, tag, s.c_str(), static_cast<int32_t>(s.size()) + 1);
}

// The first int32 of a length-prefixed record, when it fits the n bytes.
int32_t prefixLen(const unsigned char* p, uint32_t n)
{
    if (!p || n < 4) return 0;
    int32_t len;
    memcpy(&len, p, 4);
    return len >= 4 && static_cast<uint32_t>(len) <= n ? len : 0;
}

int32_t specialFlags(GmHandle form)
{
    ResGuard r(form, kFrmResSpecial);
    if (!r.data || r.n < static_cast<int16_t>(offsetof(SpecialOptions, flags) + 4)) return 0;
    int32_t flags;
    memcpy(&flags, r.data + offsetof(SpecialOptions, flags), 4);
    return flags;
}
}  // namespace

unsigned char* frmGetRes(GmHandle form, uint32_t tag)
{
    int16_t n;
    return lockRes(form, tag, &n);
}

int16_t frmGetResLen(GmHandle form, uint32_t tag)
{
    ResGuard r(form, tag);
    return r.data ? r.n : 0;
}

GmHandle frmSetRes(GmHandle form, uint32_t tag, const void* data, int32_t n)
{
    if (!form || n < 0 || n > kTagEntryMaxData) return nullptr;
    {
        GmLock<unsigned char> p(form);
        if (!p || gmSize(form) < static_cast<uint32_t>(kFrmRecSize)) return nullptr;
        // A damaged list is left alone rather than edited further.
        TagListHead head;
        memcpy(&head, p.get() + offsetof(FormRec, res), sizeof head);
        int32_t avail = static_cast<int32_t>(gmSize(form)) - kFrmRecSize;
        if (!tagListValid(p.get() + kFrmRecSize, avail, head.count, head.bytes, head.mask))
            return nullptr;
    }
    return tagSetInRec(form, true, offsetof(FormRec, res), kFrmRecSize, data,
                       static_cast<int16_t>(n), tag);
}

GmHandle frmGetAuthor(GmHandle form) { return getText(form, kFrmResAuthor); }
GmHandle frmGetTitle(GmHandle form) { return getText(form, kFrmResTitle); }
GmHandle frmGetFormId(GmHandle form) { return getText(form, kFrmResFormId); }
GmHandle frmGetDescription(GmHandle form) { return getText(form, kFrmResDescription); }
GmHandle frmSetAuthor(GmHandle form, GmHandle text) { return setText(form, kFrmResAuthor, text); }
GmHandle frmSetTitle(GmHandle form, GmHandle text) { return setText(form, kFrmResTitle, text); }
GmHandle frmSetFormId(GmHandle form, GmHandle text) { return setText(form, kFrmResFormId, text); }
GmHandle frmSetDescription(GmHandle form, GmHandle text)
{
    return setText(form, kFrmResDescription, text);
}

bool frmHasPassword(GmHandle form)
{
    ResGuard r(form, kFrmResPassword);
    if (!r.data) return false;
    // An older file's reversibly stored text starts with a non-zero byte.
    return pwdIsVerifier(r.data, r.n) || r.data[0] != 0;
}

GmHandle frmGetPasswordVerifier(GmHandle form)
{
    ResGuard r(form, kFrmResPassword);
    return r.data ? pwdToVerifier(r.data, r.n, kPwdLegacyFormWord) : nullptr;
}

bool frmCheckPassword(GmHandle form, const char* text)
{
    // A form without a password lets every text through; a password
    // resource that cannot be read as a verifier lets none through.
    if (form && !frmHasPassword(form)) return true;
    GmHandle v = frmGetPasswordVerifier(form);
    if (!v) return false;
    bool ok;
    {
        GmLock<unsigned char> p(v);
        ok = pwdCheck(p.get(), static_cast<int32_t>(sizeof(PwdVerifier)), text ? text : "");
    }
    gmFree(v);
    return ok;
}

GmHandle frmUpgradePassword(GmHandle form, bool* changed)
{
    if (changed) *changed = false;
    {
        ResGuard r(form, kFrmResPassword);
        if (!r.data || pwdIsCurrentVerifier(r.data, r.n)) return form;
    }
    // A password that cannot be read stays as it is: removing it would drop
    // the protection, keeping it refuses every answer.
    GmHandle v = frmGetPasswordVerifier(form);
    if (!v) return form;
    GmHandle out;
    {
        GmLock<unsigned char> p(v);
        out = frmSetRes(form, kFrmResPassword, p.get(), sizeof(PwdVerifier));
    }
    gmFree(v);
    if (out && changed) *changed = true;
    return out;
}

GmHandle frmSetPassword(GmHandle form, const char* text)
{
    if (!form) return nullptr;
    if (!text || !*text) return frmSetRes(form, kFrmResPassword, nullptr, 0);
    GmHandle v = pwdMakeVerifier(text);
    if (!v) return nullptr;
    GmHandle out;
    {
        GmLock<unsigned char> p(v);
        out = frmSetRes(form, kFrmResPassword, p.get(), sizeof(PwdVerifier));
    }
    gmFree(v);
    return out;
}

GmHandle frmGetSpecial(GmHandle form)
{
    ResGuard r(form, kFrmResSpecial);
    int32_t len = r.data ? prefixLen(r.data, static_cast<uint32_t>(r.n)) : 0;
    return len ? gmFromBytes(r.data, len) : nullptr;
}

GmHandle frmSetSpecial(GmHandle form, GmHandle special)
{
    if (!special) return frmSetRes(form, kFrmResSpecial, nullptr, 0);
    GmLock<unsigned char> p(special);
    int32_t len = p ? prefixLen(p.get(), gmSize(special)) : 0;
    return len ? frmSetRes(form, kFrmResSpecial, p.get(), len) : nullptr;
}

bool frmFlushesClipboard(GmHandle form)
{
    return (specialFlags(form) & kFrmSpecialFlushClipboard) != 0;
}

bool frmEncodesObjects(GmHandle form)
{
    return (specialFlags(form) & kFrmSpecialEncodeObjects) != 0;
}

MirrorSpec* frmGetMirror(GmHandle form)
{
    int16_t n;
    unsigned char* d = lockRes(form, kFrmResMirror, &n);
    if (d && n < static_cast<int16_t>(sizeof(MirrorSpec))) {
        gmUnlock(form);
        return nullptr;
    }
    return reinterpret_cast<MirrorSpec*>(d);
}

int frmIsAlternatePage(GmHandle form, int pageNumber)
{
    MirrorSpec* m = frmGetMirror(form);
    if (!m) return 0;
    int16_t kind = m->kind, ref = m->refPage;
    gmUnlock(form);
    if (kind != 1 && kind != 2) return 0;
    return (pageNumber - ref) % 2;
}

bool frmGetPageNumbering(GmHandle form, PageNumbering* out)
{
    if (!out) return false;
    memset(out, 0, sizeof *out);
    ResGuard r(form, kFrmResNumbering);
    // A record of another size counts as absent.
    if (!r.data || r.n != static_cast<int16_t>(sizeof *out)) return false;
    memcpy(out, r.data, sizeof *out);
    return out->length != 0;
}

GmHandle frmSetPageNumbering(GmHandle form, const PageNumbering* rec)
{
    if (!rec) return frmSetRes(form, kFrmResNumbering, nullptr, 0);
    return frmSetRes(form, kFrmResNumbering, rec, sizeof *rec);
}
