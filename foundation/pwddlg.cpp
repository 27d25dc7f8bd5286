// The password dialogs: "pw" asks for a password, "pwinit" creates one,
// "pwupdate" changes one. Modal, one at a time; their state lives here while
// they run and every copy of a password is wiped when they end.
#include "foundation/pwd.h"
#include "foundation/msg.h"
#include <cstring>

namespace {
enum {
    kEditAnswer = 100,
    kEditOld = 101,
    kEditNew = 102,
    kEditConfirm = 103,
    kIdsNoCorrectPassword = 590,
    kIdsRetryPassword = 591,
    kSetFailureLimit = 3,
};

struct PwState {
    GmHandle verifier = nullptr;   // "pw": what the answer is checked against
    int retries = 0;
    int failures = 0;
    GmHandle oldText = nullptr;    // "pwupdate": old password, compared exactly
    bool oldIsVerifier = false;    // ... or its verifier, compared ignoring case
    int maxLen = kPwdMaxLen;
    char* out = nullptr;
} g_pw;

// Frees a block that held a password after overwriting its bytes.
void wipeFree(GmHandle h)
{
    if (!h) return;
    {
        GmLock<> p(h);
        if (p) SecureZeroMemory(p.get(), gmSize(h));
    }
    gmFree(h);
}

// A password read from an edit box, wiped when it goes out of scope.
struct EditText {
    char text[kPwdMaxLen + 1] = "";
    EditText(HWND dlg, int id) { GetDlgItemTextA(dlg, id, text, sizeof text); }
    ~EditText() { SecureZeroMemory(text, sizeof text); }
};

void clearAndFocus(HWND dlg, int id)
{
    SetDlgItemTextA(dlg, id, "");
    SetFocus(GetDlgItem(dlg, id));
}

int runPwDialog(HWND owner, const char* name, DLGPROC proc)
{
    INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), name, owner, proc, 0);
    return r == 1 ? 1 : 0;
}

void askOnOk(HWND dlg)
{
    bool right;
    {
        EditText answer(dlg, kEditAnswer);
        GmLock<> v(g_pw.verifier);
        right = pwdCheck(v.get(), static_cast<int32_t>(gmSize(g_pw.verifier)), answer.text);
    }
    if (right) {
        EndDialog(dlg, 1);
        return;
    }
    if (++g_pw.failures > g_pw.retries) {
        msgErrorId(dlg, kIdsNoCorrectPassword);
        EndDialog(dlg, 0);
        return;
    }
    msgWarningId(dlg, kIdsRetryPassword);
    clearAndFocus(dlg, kEditAnswer);
}

INT_PTR CALLBACK askProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        SendDlgItemMessageA(dlg, kEditAnswer, EM_LIMITTEXT, kPwdMaxLen, 0);
        g_pw.failures = 0;
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK) askOnOk(dlg);
        else if (LOWORD(wp) == IDCANCEL) EndDialog(dlg, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

// Counts one failure; true when it was one too many and the dialog ended.
bool countFailure(HWND dlg)
{
    if (g_pw.failures++ > kSetFailureLimit) {
        msgError(dlg, "Too many errors in setting password.  The request is dropped.");
        EndDialog(dlg, 0);
        return true;
    }
    return false;
}

bool oldPasswordRight(HWND dlg)
{
    EditText old(dlg, kEditOld);
    GmLock<char> p(g_pw.oldText);
    if (g_pw.oldIsVerifier)
        return pwdCheck(p.get(), static_cast<int32_t>(gmSize(g_pw.oldText)), old.text);
    return strcmp(old.text, p.get()) == 0;
}

void setOnOk(HWND dlg)
{
    if (g_pw.oldText && !oldPasswordRight(dlg)) {
        msgError(dlg, "Wrong old password");
        clearAndFocus(dlg, kEditOld);
        countFailure(dlg);
        return;
    }
    EditText fresh(dlg, kEditNew);
    EditText confirm(dlg, kEditConfirm);
    if (strcmp(fresh.text, confirm.text) != 0) {
        msgError(dlg, "New password retype does not match.");
        SetDlgItemTextA(dlg, kEditConfirm, "");
        clearAndFocus(dlg, kEditNew);
        countFailure(dlg);
        return;
    }
    size_t n = strnlen(fresh.text, static_cast<size_t>(g_pw.maxLen));
    memcpy(g_pw.out, fresh.text, n);
    g_pw.out[n] = 0;
    EndDialog(dlg, 1);
}

INT_PTR CALLBACK setProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        SendDlgItemMessageA(dlg, kEditNew, EM_LIMITTEXT, g_pw.maxLen, 0);
        SendDlgItemMessageA(dlg, kEditConfirm, EM_LIMITTEXT, g_pw.maxLen, 0);
        if (g_pw.oldText) SendDlgItemMessageA(dlg, kEditOld, EM_LIMITTEXT, g_pw.maxLen, 0);
        g_pw.failures = 0;
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK) setOnOk(dlg);
        else if (LOWORD(wp) == IDCANCEL) EndDialog(dlg, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

// Runs "pwupdate" or "pwinit" with the state already holding the old password.
int runSetDialog(HWND owner, const char* name, char* out, int maxLen)
{
    if (!out) {
        wipeFree(g_pw.oldText);
        g_pw.oldText = nullptr;
        return 0;
    }
    out[0] = 0;
    g_pw.maxLen = maxLen > 0 ? maxLen : 0;
    g_pw.out = out;
    int r = runPwDialog(owner, name, setProc);
    wipeFree(g_pw.oldText);
    g_pw = PwState();
    if (!r) out[0] = 0;
    return r;
}
}  // namespace

int pwAskVerified(HWND owner, const void* verifier, int32_t n, int retries)
{
    if (!verifier || n <= 0) return 1;
    g_pw = PwState();
    g_pw.verifier = gmFromBytes(verifier, n);
    if (!g_pw.verifier) return 0;
    g_pw.retries = retries;
    int r = runPwDialog(owner, "pw", askProc);
    gmFree(g_pw.verifier);
    g_pw = PwState();
    return r;
}

int pwAsk(HWND owner, const char* expected, int retries)
{
    if (!expected || !*expected) return 1;
    GmHandle v = pwdMakeVerifier(expected);
    if (!v) return 0;
    int r;
    {
        GmLock<> p(v);
        r = pwAskVerified(owner, p.get(), static_cast<int32_t>(gmSize(v)), retries);
    }
    gmFree(v);
    return r;
}

int pwChangeEx(HWND owner, const char* oldPassword, char* out, int maxLen)
{
    g_pw = PwState();
    // The caller sees an empty password on every refusal, this one included.
    if (out) out[0] = 0;
    if (oldPassword) {
        // An empty block still marks that an old password must be typed.
        g_pw.oldText = gmFromBytes(oldPassword, static_cast<int32_t>(strlen(oldPassword)) + 1);
        if (!g_pw.oldText) return 0;
    }
    return runSetDialog(owner, "pwupdate", out, maxLen);
}

int pwChange(HWND owner, const char* oldPassword, char* out)
{
    return pwChangeEx(owner, oldPassword, out, kPwdMaxLen);
}

int pwChangeVerified(HWND owner, const void* verifier, int32_t n, char* out, int maxLen)
{
    g_pw = PwState();
    if (out) out[0] = 0;
    if (verifier && n > 0) {
        g_pw.oldText = gmFromBytes(verifier, n);
        if (!g_pw.oldText) return 0;
        g_pw.oldIsVerifier = true;
    }
    return runSetDialog(owner, "pwupdate", out, maxLen);
}

int pwInit(HWND owner, char* out, int maxLen)
{
    g_pw = PwState();
    return runSetDialog(owner, "pwinit", out, maxLen);
}
