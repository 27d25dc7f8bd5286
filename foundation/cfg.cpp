// Settings in the registry under the program key.
#include "foundation/cfg.h"
#include <cstdio>
#include <cstring>
#include <vector>
#include "foundation/flpath.h"
#include "foundation/msg.h"
#include "foundation/str.h"
#include "foundation/wnd.h"

namespace {
// Keeps typed values as named registry entries and checks type and length on reading, so a missing
// or mistyped entry reads as 0, false or empty. Each access builds a ProgramKey, whose path
// cfgKeyPath forms from the two words held here. Changing the words sends every later access to
// another key, so cfgSetKeyNames belongs before the first get or set. Rectangles and integer lists
// are texts layered on cfgGetStr and cfgSetStr.
char g_product[kCfgKeyWord] = "";
char g_cfgTitle[kCfgKeyWord] = "";

void putWord(char* field, const char* text)
{
    memset(field, 0, kCfgKeyWord);
    // At most 31 bytes are copied into the cleared field, so the last byte stays NUL; a null text
    // leaves the word empty.
    if (text) memcpy(field, text, strnlen(text, kCfgKeyWord - 1));
}

// Opens (creating what is missing) the whole path; closes on every exit.
struct ProgramKey {
    HKEY h = nullptr;
    ProgramKey()
    {
        char path[MAX_PATH];
        // A path that does not fit leaves h null, so no key is created under a cut name; callers
        // test h before use.
        if (!cfgKeyPath(path, sizeof path)) return;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, const_cast<char*>(""), REG_OPTION_NON_VOLATILE,
                            KEY_ALL_ACCESS, nullptr, &h, nullptr) != ERROR_SUCCESS)
            h = nullptr;
    }
    ~ProgramKey()
    {
        if (h) RegCloseKey(h);
    }
};
}  // namespace

void cfgSetKeyNames(const char* product, const char* title)
{
    putWord(g_product, product);
    putWord(g_cfgTitle, title);
}

bool cfgKeyPath(char* out, size_t size)
{
    int n;
    // Either word alone is enough to switch off the default path.
    if (g_product[0] || g_cfgTitle[0])
        n = snprintf(out, size, "Software\\Tallowmere\\%s\\%s", g_product, g_cfgTitle);
    else
        n = snprintf(out, size, "Software\\Tallowmere\\Quillvane Pro\\%s Version 5.22", msgTitle());
    // snprintf answers the length it needed, without the NUL: with size 260, a length of 259 fits
    // and 260 does not.
    return n > 0 && static_cast<size_t>(n) < size;
}

int16_t cfgGetStr(const char* name, char* out)
{
    // Emptied before any check, so each failure below leaves a valid empty string; out itself must
    // not be null.
    out[0] = 0;
    ProgramKey key;
    if (!name || !key.h) return 0;
    // One byte more than the limit, so that a text too long for it is seen
    // and read as absent rather than cut or left without its NUL.
    char data[kCfgMaxText + 1];
    DWORD type = 0, size = sizeof data;
    if (RegQueryValueExA(key.h, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size) != ERROR_SUCCESS)
        return 0;
    if (type != REG_SZ || size > sizeof data) return 0;
    // Other tools store the NUL as well: it is not part of the text.
    while (size > 0 && data[size - 1] == 0) --size;
    // 259 bytes still leave room for the NUL; 260 do not.
    if (size >= kCfgMaxText) return 0;
    memcpy(out, data, size);
    out[size] = 0;
    size_t len = strlen(out);
    return static_cast<int16_t>(len);
}

int16_t cfgSetStr(const char* name, const char* text)
{
    ProgramKey key;
    if (!name || !key.h) return 0;
    if (!text) text = "";
    DWORD n = static_cast<DWORD>(strlen(text));
    if (RegSetValueExA(key.h, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), n) != ERROR_SUCCESS) return 0;
    // Capped so that a long text cannot turn negative in 16 bits: 40000 answers 32767.
    return static_cast<int16_t>(n > 32767 ? 32767 : n);
}

int32_t cfgGetInt(const char* name)
{
    ProgramKey key;
    if (!name || !key.h) return 0;
    DWORD type = 0, value = 0, size = sizeof value;
    if (RegQueryValueExA(key.h, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value)
        return 0;
    return static_cast<int32_t>(value);
}

// Tells a stored 0 from an absent value, since cfgGetInt answers 0 for both.
bool cfgIntExists(const char* name)
{
    ProgramKey key;
    if (!name || !key.h) return false;
    DWORD type = 0, value = 0, size = sizeof value;
    return RegQueryValueExA(key.h, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS &&
           type == REG_DWORD;
}

bool cfgSetInt(const char* name, int32_t value)
{
    ProgramKey key;
    if (!name || !key.h) return false;
    // The bits pass unchanged both ways: -1 is stored as 0xFFFFFFFF and cfgGetInt casts it back to
    // -1.
    DWORD v = static_cast<DWORD>(value);
    return RegSetValueExA(key.h, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v) == ERROR_SUCCESS;
}

bool cfgGetIntList(const char* name, int32_t* out, int n)
{
    if (n > kCfgMaxInts || n <= 0 || !out) return false;
    char text[kCfgMaxText];
    cfgGetStr(name, text);
    char* tokens[kCfgMaxInts + 1] = {};
    // One token more than asked, so that a longer list is seen.
    int found = strSplitBlankComma(text, tokens, static_cast<int16_t>(n + 1 > kCfgMaxInts ? kCfgMaxInts : n + 1));
    // The count is checked before anything is written, so a list of the wrong length leaves out
    // untouched.
    if (found != n) return false;
    for (int i = 0; i < n; ++i) {
        if (strIsInteger(tokens[i]) == 0) return false;
        out[i] = strToLongN(tokens[i]);
    }
    return true;
}

bool cfgParseRect(const char* text, RECT* out)
{
    RECT r = {};
    int left, top, right, bottom;
    if (!text) return false;
    // Window places are written both as "l, t, r, b" and as "l t r b".
    char copy[kCfgMaxText];
    snprintf(copy, sizeof copy, "%s", text);
    for (char* c = copy; *c; ++c)
        if (*c == ',') *c = ' ';
    if (sscanf(copy, "%d %d %d %d", &left, &top, &right, &bottom) != 4) return false;
    // Empty or inverted rectangles are refused before the fitting, and out is written only at the
    // end, so a failure keeps the caller's values. "10, 20, 110, 70" passes as 100 wide and 50
    // high.
    if (right <= left || bottom <= top) return false;
    r.left = left;
    r.top = top;
    r.right = right;
    r.bottom = bottom;
    wndFitToWorkArea(&r);
    *out = r;
    return true;
}

bool cfgFormatRect(char* out, const RECT* r)
{
    out[0] = 0;
    if (!r || r->right <= r->left || r->bottom <= r->top) return false;
    snprintf(out, kCfgMaxText, "%d, %d, %d, %d", static_cast<int>(r->left), static_cast<int>(r->top),
             static_cast<int>(r->right), static_cast<int>(r->bottom));
    return true;
}

// The result can differ from what cfgSetRect stored, because parsing moves it onto the current
// work area.
bool cfgGetRect(const char* name, RECT* out)
{
    char text[kCfgMaxText];
    return cfgGetStr(name, text) != 0 && cfgParseRect(text, out);
}

bool cfgSetRect(const char* name, const RECT* r)
{
    char text[kCfgMaxText];
    return cfgFormatRect(text, r) && cfgSetStr(name, text) != 0;
}

int16_t cfgSetDirOf(const char* name, const char* path)
{
    char dir[MAX_PATH];
    strCopyN(dir, path, MAX_PATH - 1);
    // flDirOf changes its argument in place, hence the local copy of the path.
    flDirOf(dir);
    return cfgSetStr(name, dir);
}
