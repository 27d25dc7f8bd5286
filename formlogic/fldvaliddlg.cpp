// "efvalid": the validation rule of an entry or list field.
//
// Validation block: +0 int32 total length, +4 int16 kind (115), +6 int16
// count, then the rules; each rule +0 int32 size, +4 four zero bytes, +8
// int16 0, +10 int16 condition length, +12 int16 message length, +14 the
// condition characters followed by the message characters.
#include <cstring>
#include "foundation/dlg.h"
#include "foundation/msg.h"
#include "formlogic/cmdfile.h"
#include "formlogic/fldoptdlg.h"
#include "formlogic/fval.h"

namespace {
enum { kListHead = 8, kValidRuleHead = kFvalHead, kValidationListKind = 115, kRuleTextMax = kFvalTextMax };

// Copied bytewise because a value in a block need not lie on an aligned address.
int16_t readI16(const unsigned char* p)
{
    int16_t v;
    memcpy(&v, p, 2);
    return v;
}

int32_t readI32(const unsigned char* p)
{
    int32_t v;
    memcpy(&v, p, 4);
    return v;
}

// What passes between fldValidDlg and the dialog procedure: block is the rule list to show and is
// only read, result is the new list made on OK.
struct ValidDlg {
    GmHandle block;
    GmHandle result;
};

// Cuts the text to fit and ends it with a NUL: n 5 and length 8 give 4 characters. n must be at
// least 1 and length not negative.
void copyText(char* out, int32_t n, const unsigned char* p, int32_t length)
{
    if (length > n - 1) length = n - 1;
    memcpy(out, p, static_cast<size_t>(length));
    out[length] = 0;
}

void initValidDlg(HWND dlg, ValidDlg* v)
{
    dlgLimitText(dlg, kValidCondition, kRuleTextMax);
    dlgLimitText(dlg, kValidMessage, kRuleTextMax);
    // Cleared before the block is looked at, so a missing or malformed block leaves an empty
    // dialog.
    fvalClear(dlg);
    // Item 0 of the list, when the list's head and the item's size hold.
    const int32_t avail = static_cast<int32_t>(gmSize(v->block));
    GmLock<unsigned char> p(v->block);
    if (!p || avail < kListHead + kValidRuleHead) return;
    const int32_t total = readI32(p.get());
    // The stored total may be smaller than the allocated block but not larger; what follows is
    // bounded by the total.
    if (total < kListHead + kValidRuleHead || total > avail) return;
    if (readI16(p.get() + 4) != kValidationListKind || readI16(p.get() + 6) < 1) return;
    fvalShow(dlg, p.get() + kListHead, total - kListHead);
}

// The new block, or none for an empty condition; false when it could not
// be made (the allocator has reported it).
bool acceptValidDlg(HWND dlg, ValidDlg* v)
{
    // A null result together with true means the rule is to be removed, so success cannot be read
    // from result alone.
    v->result = nullptr;
    if (GetWindowTextLengthA(GetDlgItem(dlg, kValidCondition)) == 0) return true;
    GmHandle rule = fvalBuild(dlg);
    if (!rule) return false;
    int32_t size;
    {
        GmLock<unsigned char> r(rule);
        memcpy(&size, r.get(), 4);
    }
    // A rule with 5 condition and 7 message characters is 14 + 5 + 7 = 26 bytes, which makes a
    // list of 34.
    const int32_t total = kListHead + size;
    v->result = gmReAlloc(nullptr, total);
    if (v->result) {
        GmLock<unsigned char> out(v->result);
        GmLock<unsigned char> r(rule);
        const int16_t kind = kValidationListKind, one = 1;
        memcpy(out.get(), &total, 4);
        memcpy(out.get() + 4, &kind, 2);
        memcpy(out.get() + 6, &one, 2);
        memcpy(out.get() + kListHead, r.get(), static_cast<size_t>(size));
    }
    // The rule's bytes are already in the list, or the list could not be made; either way the rule
    // is no longer needed. Both locks have ended with the block above.
    gmFree(rule);
    return v->result != nullptr;
}

INT_PTR CALLBACK validProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    // Null until WM_INITDIALOG stores the pointer, since Windows sends some messages before it.
    // Only the OK command uses it.
    ValidDlg* v = reinterpret_cast<ValidDlg*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        initValidDlg(dlg, reinterpret_cast<ValidDlg*>(lp));
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        // A failed build closes the dialog as a cancel, so the caller's old block is kept.
        case IDOK: EndDialog(dlg, acceptValidDlg(dlg, v) ? IDOK : IDCANCEL); return TRUE;
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
        case kValidHelp: hlpShowKeyword(dlg, "Field Validation"); return TRUE;
        }
        break;
    }
    return FALSE;
}
}  // namespace

bool fldReadFirstRule(GmHandle block, char* condition, char* message, int32_t n)
{
    if (!condition || !message || n < 1) return false;
    // Emptied before any check of the block, so a false answer for a bad block leaves two empty
    // strings.
    condition[0] = message[0] = 0;
    const int32_t avail = static_cast<int32_t>(gmSize(block));
    GmLock<unsigned char> p(block);
    if (!p || avail < kListHead + kValidRuleHead) return false;
    const int32_t total = readI32(p.get());
    if (total < kListHead + kValidRuleHead || total > avail) return false;
    if (readI16(p.get() + 4) != kValidationListKind || readI16(p.get() + 6) < 1) return false;
    const unsigned char* rule = p.get() + kListHead;
    const int32_t size = readI32(rule);
    // The rule must end within the list's stated total, not merely within the allocated block.
    if (size < kValidRuleHead || size > total - kListHead) return false;
    const int16_t a = readI16(rule + 10), b = readI16(rule + 12);
    // The lengths are added as int, so two large int16 values cannot wrap. With 5 and 7 characters
    // the rule needs at least 26 bytes.
    if (a < 0 || b < 0 || kValidRuleHead + a + b > size) return false;
    copyText(condition, n, rule + kValidRuleHead, a);
    // The message follows the condition directly with no NUL between them, so it is found by the
    // condition's length.
    copyText(message, n, rule + kValidRuleHead + a, b);
    return true;
}

// On true the old block has been freed and *block is the new one, or null when the condition was
// left empty. On false *block is unchanged.
bool fldValidDlg(HWND owner, GmHandle* block)
{
    if (!block) return false;
    ValidDlg v = {*block, nullptr};
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), "efvalid", owner, validProc,
                                      reinterpret_cast<LPARAM>(&v));
    if (r != IDOK) return false;
    gmFree(*block);
    *block = v.result;
    return true;
}
