// String settings in the registry under the program key.
#include "designer/cfg.h"
#include "foundation/msg.h"
#include <windows.h>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
const char kVendorKey[] = "Software\\Tallowmere\\Quillvane Pro\\";
const char kVersion[] = "5.22";

// Closes the key on every way out, so the functions below can return early without cleanup; a null
// handle is skipped.
struct RegKey {
    HKEY h = nullptr;
    ~RegKey() { if (h) RegCloseKey(h); }
};
}  // namespace

bool cfgKeyPath(char* out, size_t size)
{
    // snprintf answers the length it needed, not what it wrote, so n equal to size already means a
    // cut path: ten characters need eleven bytes.
    int n = snprintf(out, size, "%s%s Version %s", kVendorKey, msgTitle(), kVersion);
    return n > 0 && static_cast<size_t>(n) < size;
}

int cfgGetStr(const char* name, char* buf)
{
    buf[0] = 0;
    char path[MAX_PATH];
    if (!name || !cfgKeyPath(path, sizeof path)) return 0;
    RegKey key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_QUERY_VALUE, &key.h) != ERROR_SUCCESS)
        return 0;
    DWORD type = 0, size = 0;
    // This first query fetches only the type and the byte count, which decide whether to go on and
    // how much to allocate.
    if (RegQueryValueExA(key.h, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return 0;
    if (type != REG_SZ && type != REG_EXPAND_SZ) return 0;
    // The stored bytes need not end in a NUL; read them whole, then cut.
    std::vector<char> data(size + 1, 0);
    // The value may change between the two queries: one that has grown fails the second, a shorter
    // one lowers got.
    DWORD got = size;
    if (RegQueryValueExA(key.h, name, nullptr, &type,
                         reinterpret_cast<BYTE*>(data.data()), &got) != ERROR_SUCCESS)
        return 0;
    // The vector has one byte more than size, so this index is valid even when the value fills it.
    data[got < size ? got : size] = 0;
    // At most 259 characters are taken, leaving room for the NUL in buf; "abc" answers 4.
    size_t len = strnlen(data.data(), kCfgMaxText - 1);
    memcpy(buf, data.data(), len);
    buf[len] = 0;
    return static_cast<int>(len) + 1;
}

int cfgSetStr(const char* name, const char* text)
{
    char path[MAX_PATH];
    if (!name || !cfgKeyPath(path, sizeof path)) return 0;
    if (!text) text = "";
    RegKey key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key.h,
                        nullptr) != ERROR_SUCCESS)
        return 0;
    DWORD n = static_cast<DWORD>(strlen(text));
    // The count includes the NUL, as REG_SZ data should.
    if (RegSetValueExA(key.h, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), n + 1) !=
        ERROR_SUCCESS)
        return 0;
    return static_cast<int>(n);
}
