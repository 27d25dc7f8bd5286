// The formula library of a form.
#include "fillin/fisudll.h"
#include <cstdio>
#include <cstring>
#include "fillin/fishooks.h"
#include "fillin/fisstate.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/msg.h"
#include "foundation/str.h"
#include "model/fopen.h"
#include "model/frm.h"
#include "workspace/wsview.h"

namespace {
const char kAsk[] = "This form runs formulas from the library:\r\n  %s\r\nLoad the library and run them?";

// Calls fn(w, n) and puts the stack pointer back afterwards, so an export
// that removes its own arguments (stdcall) and one that leaves them to the
// caller (cdecl) both return here with the stack as it was. The stack is
// aligned to 16 bytes at the call, as code built with SSE may assume.
int32_t callRestoringStack(FARPROC fn, HWND w, int32_t n)
{
#if defined(__i386__)
    int32_t result;
    __asm__ volatile(
        "movl %%esp, %%esi\n\t"
        "andl $-16, %%esp\n\t"
        "subl $8, %%esp\n\t"
        "pushl %3\n\t"
        "pushl %2\n\t"
        "call *%1\n\t"
        "movl %%esi, %%esp\n\t"
        : "=a"(result)
        : "r"(fn), "r"(w), "r"(n)
        : "ecx", "edx", "esi", "memory", "cc");
    return result;
#else
    // Elsewhere there is one calling convention.
    return reinterpret_cast<int32_t (*)(HWND, int32_t)>(fn)(w, n);
#endif
}

GmHandle recordOf(HWND w)
{
    GmHandle h = fisGetUserDll(w);
    if (h && gmSize(h) >= sizeof(FisUserDllRec)) return h;
    if (!fisGetHandle(w)) return nullptr;
    GmHandle made = gmReAlloc(nullptr, sizeof(FisUserDllRec));
    if (!made) return nullptr;
    gmFree(h);
    fisSetUserDll(w, made);
    return made;
}

int32_t consentOf(HWND w)
{
    GmHandle h = fisGetUserDll(w);
    GmLock<FisUserDllRec> r(gmSize(h) >= sizeof(FisUserDllRec) ? h : nullptr);
    return r ? r->consent : kFisDllNotAsked;
}

void setConsent(HWND w, int32_t consent)
{
    GmLock<FisUserDllRec> r(recordOf(w));
    if (r) r->consent = consent;
}

// Whether the library may be loaded: one question per form while the
// runtime asks before running programs; a refusal is final for the form.
bool mayLoad(HWND w, const char* path)
{
    const int32_t consent = consentOf(w);
    if (consent == kFisDllDeclined) return false;
    if (consent == kFisDllAllowed || !fisHooks().optConfirmPrograms()) return true;
    char text[MAX_PATH + 160];
    snprintf(text, sizeof text, kAsk, path);
    const int answer = msgMessage(w, text, MB_YESNO | MB_ICONQUESTION);
    // The question ran messages: the state is looked up again by window.
    setConsent(w, answer == IDYES ? kFisDllAllowed : kFisDllDeclined);
    return answer == IDYES;
}

void reportFailure(const char* named)
{
    char text[MAX_PATH + 32];
    snprintf(text, sizeof text, "Failed to load %s", named);
    msgError(nullptr, text);
}

// The library for a call or for keeping: none when the form names none,
// the user declined, or it could not be loaded (reported).
HMODULE loadLibraryOf(HWND w)
{
    char path[MAX_PATH], named[MAX_PATH];
    if (!fisUserDllPath(w, path, named)) return nullptr;
    if (!path[0] || !flExists(path)) {
        reportFailure(named);
        return nullptr;
    }
    if (!mayLoad(w, path)) return nullptr;
    // By full path, with the library's own folder searched for what it
    // needs, so that no library of the same name elsewhere (the current
    // folder, the PATH) is loaded in its place.
    HMODULE m = LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!m) reportFailure(named);
    return m;
}

// The low 16 bits of an integer text: optional sign and digits only.
bool formulaOrdinal(const char* digits, uint16_t* out)
{
    char text[kFisFormulaChars + 1];
    strCopyN(text, digits, kFisFormulaChars);
    if (!strIsInteger(text)) return false;
    const char* p = text;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    uint32_t v = 0;
    // Only the low 16 bits count, so the digits are folded in modulo 2^16
    // and no length of text overflows.
    for (; *p; ++p) v = (v * 10u + static_cast<uint32_t>(*p - '0')) & 0xFFFFu;
    if (negative) v = (0x10000u - v) & 0xFFFFu;
    *out = static_cast<uint16_t>(v);
    return true;
}
}  // namespace

bool fisUserDllPath(HWND w, char* path, char* named)
{
    if (path) path[0] = 0;
    if (named) named[0] = 0;
    GmHandle form = w && wsGetState(w) ? wsGetForm(w) : nullptr;
    const int16_t length = frmGetResLen(form, kFisResUserDll);
    if (length <= 0 || !path || !named) return false;
    if (unsigned char* p = frmGetRes(form, kFisResUserDll)) {
        const size_t n = strnlen(reinterpret_cast<const char*>(p), static_cast<size_t>(length));
        const size_t keep = n < MAX_PATH - 1 ? n : MAX_PATH - 1;
        memcpy(named, p, keep);
        named[keep] = 0;
        gmUnlock(form);
    }
    strTrimBlanks(named);
    if (!named[0]) return false;
    // Only the form's own folder is searched: a folder written into the
    // name is passed over, so that a form cannot have a library loaded from
    // anywhere else on the machine.
    char file[kFlPathMax], dir[kFlPathMax], ignored[kFlPathMax];
    flSplitDirName(named, ignored, file);
    char formPath[kFlPathMax];
    if (!file[0] || !frmGetFileName(form, formPath) || !formPath[0]) return true;
    flSplitDirName(formPath, dir, ignored);
    const size_t d = strlen(dir);
    if (d == 0) return true;
    const bool slash = dir[d - 1] == '\\' || dir[d - 1] == '/';
    if (d + strlen(file) + 2 > MAX_PATH) return true;
    snprintf(path, MAX_PATH, "%s%s%s", dir, slash ? "" : "\\", file);
    return true;
}

HMODULE fisUserDllInstance(HWND w)
{
    GmHandle h = fisGetUserDll(w);
    GmLock<FisUserDllRec> r(gmSize(h) >= sizeof(FisUserDllRec) ? h : nullptr);
    return r ? r->module : nullptr;
}

HMODULE fisLoadUserDll(HWND w)
{
    fisFreeUserDll(w);
    HMODULE m = loadLibraryOf(w);
    if (!m) return nullptr;
    // Messages ran while loading (a question, an error box): the record is
    // looked up again, and a library the window can no longer keep is freed.
    GmLock<FisUserDllRec> r(recordOf(w));
    if (!r) {
        FreeLibrary(m);
        return nullptr;
    }
    r->module = m;
    return m;
}

void fisFreeUserDll(HWND w)
{
    GmHandle h = fisGetUserDll(w);
    GmLock<FisUserDllRec> r(gmSize(h) >= sizeof(FisUserDllRec) ? h : nullptr);
    if (!r || !r->module) return;
    FreeLibrary(r->module);
    r->module = nullptr;
}

void fisReleaseUserDll(HWND w)
{
    fisFreeUserDll(w);
    GmHandle h = fisGetUserDll(w);
    if (!h) return;
    fisSetUserDll(w, nullptr);
    gmFree(h);
}

int16_t dllCallOrdinal(HWND w, HMODULE instance, uint16_t ordinal, int16_t n)
{
    if (!instance || !ordinal) return 0;
    FARPROC fn = GetProcAddress(instance, MAKEINTRESOURCEA(ordinal));
    if (!fn) return 0;
    return static_cast<int16_t>(callRestoringStack(fn, w, n) & 0xFFFF);
}

int16_t ibRunDllFormula(HWND w, int16_t n, const char* text)
{
    if (!text || text[0] != '@' || !text[1]) return 0;
    uint16_t ordinal = 0;
    if (!formulaOrdinal(text + 1, &ordinal) || !ordinal) return 1;
    if (HMODULE kept = fisUserDllInstance(w)) return dllCallOrdinal(w, kept, ordinal, n);
    HMODULE m = loadLibraryOf(w);
    if (!m) return 1;
    const int16_t result = dllCallOrdinal(w, m, ordinal, n);
    FreeLibrary(m);
    return result;
}
