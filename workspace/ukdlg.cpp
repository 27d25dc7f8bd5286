// The "ukdlg" dialog: the user key of a password-protected form. The key is
// kept only as a verifier; a stored key is never shown, and an empty box
// keeps it.
#include <cstring>
#include "foundation/msg.h"
#include "foundation/pwd.h"
#include "model/frm.h"
#include "model/pwform.h"
#include "workspace/pgdlgs.h"
#include "workspace/wsview.h"

namespace {
enum { kIdUsePassword = 100, kIdRequired = 101, kIdNotRequired = 102, kIdKey = 200, kIdKeyLabel = 201,
       kIdHelp = 103, kMaxKey = 64 };

// ukDlgRun hands this to ukDlgProc by pointer: old is the input, and out is filled on OK. An empty
// out after OK means the form is to have no user key record.
struct UkDlg {
    std::vector<unsigned char> old;   // the record as it was, empty for none
    std::vector<unsigned char> out;
    bool haveRecord;
};

// The key box and its label can be used only while kIdRequired is chosen. Any other choice also
// drops the typed text, so IDOK then reads an empty key.
void enableKey(HWND dlg)
{
    const bool on = IsDlgButtonChecked(dlg, kIdRequired) == BST_CHECKED;
    EnableWindow(GetDlgItem(dlg, kIdKey), on);
    EnableWindow(GetDlgItem(dlg, kIdKeyLabel), on);
    if (!on) SetDlgItemTextA(dlg, kIdKey, "");
}

void wipe(char* p, size_t n)
{
    // Stores through a volatile pointer may not be dropped as dead, which a compiler may do with
    // plain stores to a buffer that is not read again.
    volatile char* v = p;
    for (size_t i = 0; i < n; ++i) v[i] = 0;
}

INT_PTR CALLBACK ukDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    UkDlg* d = reinterpret_cast<UkDlg*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        d = reinterpret_cast<UkDlg*>(lp);
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        int id = kIdUsePassword;
        // Byte 8 of a record is the required flag. Anything shorter than the head counts as no
        // record and selects kIdUsePassword.
        if (d->old.size() >= kFrmUserKeyHead) id = d->old[8] ? kIdRequired : kIdNotRequired;
        CheckRadioButton(dlg, kIdUsePassword, kIdNotRequired, id);
        SendDlgItemMessageA(dlg, kIdKey, EM_LIMITTEXT, kMaxKey, 0);
        enableKey(dlg);
        return TRUE;
    }
    case WM_COMMAND:
        if (!d) return FALSE;
        switch (LOWORD(wp)) {
        case kIdUsePassword:
        case kIdRequired:
        case kIdNotRequired: enableKey(dlg); return TRUE;
        case kIdHelp: hlpShowKeyword(dlg, "User Key"); return TRUE;
        case IDOK: {
            const int choice = IsDlgButtonChecked(dlg, kIdRequired) == BST_CHECKED      ? kUkRequired
                               : IsDlgButtonChecked(dlg, kIdNotRequired) == BST_CHECKED ? kUkNotRequired
                                                                                         : kUkUsePassword;
            char key[kMaxKey + 1] = "";
            GetDlgItemTextA(dlg, kIdKey, key, kMaxKey);
            key[63] = 0;
            const bool ok = ukBuildRecord(d->old.empty() ? nullptr : d->old.data(),
                                          static_cast<int32_t>(d->old.size()), choice, key, &d->out);
            wipe(key, sizeof key);
            // A false result is an error only for kUkRequired, when no verifier could be had from
            // a typed or a stored key; the dialog then stays open. For kUkUsePassword false is the
            // normal answer, with out left empty.
            if (!ok && choice == kUkRequired) {
                SetFocus(GetDlgItem(dlg, kIdKey));
                return TRUE;
            }
            EndDialog(dlg, 1);
            return TRUE;
        }
        case IDCANCEL: EndDialog(dlg, 0); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}
}  // namespace

// Builds a head of kFrmUserKeyHead bytes, with the total length in bytes 0 to 3 and the required
// flag in byte 8, followed by a PwdVerifier when a key is required. On false, out is empty.
bool ukBuildRecord(const unsigned char* old, int32_t oldLen, int choice, const char* typed,
                   std::vector<unsigned char>* out)
{
    out->clear();
    if (choice != kUkRequired && choice != kUkNotRequired) return false;
    std::vector<unsigned char> head(kFrmUserKeyHead, 0);
    // The old head is taken over so that its other bytes survive; below, only the length and byte
    // 8 are rewritten.
    if (old && oldLen >= kFrmUserKeyHead) head.assign(old, old + kFrmUserKeyHead);
    GmHandle v = nullptr;
    if (choice == kUkRequired) {
        if (typed && typed[0])
            v = pwdMakeVerifier(typed);
        else if (old && oldLen > kFrmUserKeyHead && old[8])
            // A stored key stays; one stored reversibly by an older version
            // becomes a verifier here.
            v = pwdToVerifier(old + kFrmUserKeyHead, oldLen - kFrmUserKeyHead, kPwdLegacyAccessWord);
        if (!v) return false;
    }
    *out = head;
    out->at(8) = choice == kUkRequired ? 1 : 0;
    // With kUkNotRequired v is null, so a stored key is dropped and the record is the bare head.
    if (v) {
        GmLock<unsigned char> p(v);
        if (p) out->insert(out->end(), p.get(), p.get() + sizeof(PwdVerifier));
    }
    gmFree(v);
    // Written last because the length counts the whole record, itself and the verifier included.
    const int32_t n = static_cast<int32_t>(out->size());
    memcpy(out->data(), &n, 4);
    return true;
}

int ukDlgRun(HWND owner, GmHandle* record)
{
    UkDlg d;
    d.haveRecord = record && *record;
    if (d.haveRecord) {
        GmLock<unsigned char> p(*record);
        if (p) d.old.assign(p.get(), p.get() + gmSize(*record));
        if (d.old.size() >= 4) {
            int32_t n;
            memcpy(&n, d.old.data(), 4);
            // The block may be larger than its record, so old is cut to the length in the first
            // four bytes. A length below the head size or beyond the block is ignored, and old
            // keeps the whole block.
            if (n >= kFrmUserKeyHead && static_cast<size_t>(n) <= d.old.size()) d.old.resize(n);
        }
    }
    const INT_PTR rc =
        DialogBoxParamA(GetModuleHandleA(nullptr), "ukdlg", owner, ukDlgProc, reinterpret_cast<LPARAM>(&d));
    if (rc != 1 || !record) return static_cast<int>(rc);
    if (d.out.empty()) {
        gmFree(*record);
        *record = nullptr;
    } else {
        GmHandle h = *record ? gmReAlloc(*record, static_cast<int32_t>(d.out.size()))
                             : gmFromBytes(d.out.data(), static_cast<int32_t>(d.out.size()));
        // *record changes only after the allocation succeeded; on failure it keeps the old handle.
        // A resized block still holds the old bytes, so the new ones have to be written here.
        if (h) {
            gmWriteBytes(h, 0, d.out.data(), static_cast<int32_t>(d.out.size()));
            *record = h;
        }
    }
    return 1;
}

int frmUserKeyEdit(HWND view, GmHandle* form)
{
    if (!form || !*form || !frmHasPassword(*form)) return 0;
    GmHandle rec = nullptr;
    const int16_t n = frmGetResLen(*form, kFrmResUserKey);
    if (n > 0) {
        if (unsigned char* p = frmGetRes(*form, kFrmResUserKey)) {
            // frmGetRes leaves the form locked. Its bytes are copied and the form unlocked at
            // once, so this lock is not held while the dialog is open.
            rec = gmFromBytes(p, n);
            gmUnlock(*form);
        }
    }
    const int rc = ukDlgRun(view, &rec);
    if (rc == 1) {
        // After kUkUsePassword rec is null and len stays 0, so frmSetRes is called with null and
        // length 0.
        int32_t len = 0;
        if (GmLock<unsigned char> p{rec}) memcpy(&len, p.get(), 4);
        std::vector<unsigned char> bytes;
        if (GmLock<unsigned char> p{rec})
            if (len >= 0 && static_cast<uint32_t>(len) <= gmSize(rec)) bytes.assign(p.get(), p.get() + len);
        // The form handle may change here, and the caller sees the new one through *form. On a
        // null result the old handle stays.
        GmHandle out = frmSetRes(*form, kFrmResUserKey, bytes.empty() ? nullptr : bytes.data(),
                                 static_cast<int32_t>(bytes.size()));
        if (out) *form = out;
    }
    gmFree(rec);
    return rc == 1 ? 1 : 0;
}
