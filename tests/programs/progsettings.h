// The programs' settings as the program tests read, set, clear and keep
// them: the registry keys of this Wine prefix's user, the design program's
// unless another is named.
#pragma once
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>

namespace progtest {

const char kDesignSettingsKey[] = "Software\\Tallowmere\\Quillvane Pro\\Quillvane Pro Version 5.22";
const char kRuntimeSettingsKey[] = "Software\\Tallowmere\\Quillvane Pro\\Zolt Version 5.22";

// A setting as the program stores it: the text, or the number in decimal;
// empty when absent.
inline std::string setting(const char* name, const char* key = kDesignSettingsKey)
{
    HKEY k;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_READ, &k) != 0) return "";
    BYTE data[300] = {};
    DWORD type = 0, size = sizeof data - 1;
    std::string out;
    if (RegQueryValueExA(k, name, nullptr, &type, data, &size) == 0) {
        if (type == REG_DWORD && size == 4) {
            DWORD v;
            memcpy(&v, data, 4);
            out = std::to_string(v);
        } else {
            out.assign(reinterpret_cast<char*>(data), strnlen(reinterpret_cast<char*>(data), size));
        }
    }
    RegCloseKey(k);
    return out;
}

// Stores a text setting as the programs do: without its terminator.
inline void setSetting(const char* name, const std::string& value, const char* key = kDesignSettingsKey)
{
    HKEY k;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr) != 0) return;
    RegSetValueExA(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.data()), static_cast<DWORD>(value.size()));
    RegCloseKey(k);
}

inline void clearSetting(const char* name, const char* key = kDesignSettingsKey)
{
    HKEY k;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_ALL_ACCESS, &k) != 0) return;
    RegDeleteValueA(k, name);
    RegCloseKey(k);
}

// Both programs start without the tip of the day, and the first tip is the
// next one: "<show at start> <next tip>".
inline void quietStart()
{
    setSetting("TipOfDay", "0 0", kDesignSettingsKey);
    setSetting("TipOfDay", "0 0", kRuntimeSettingsKey);
}

// Keeps a setting's stored bytes and puts them back (or removes the value)
// when the test ends, so later starts see what earlier ones left. Made
// before the program starts, it outlives what the program writes at exit.
class KeptValue {
public:
    explicit KeptValue(const char* name, const char* key = kDesignSettingsKey) : name_(name), key_(key)
    {
        HKEY k;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_READ, &k) != 0) return;
        DWORD size = 0;
        had_ = RegQueryValueExA(k, name, nullptr, &type_, nullptr, &size) == 0;
        if (had_ && size) {
            bytes_.resize(size);
            if (RegQueryValueExA(k, name, nullptr, &type_, bytes_.data(), &size) != 0) had_ = false;
            bytes_.resize(size);
        }
        RegCloseKey(k);
    }
    ~KeptValue()
    {
        HKEY k;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, key_, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr) != 0) return;
        if (had_)
            RegSetValueExA(k, name_, 0, type_, bytes_.data(), static_cast<DWORD>(bytes_.size()));
        else
            RegDeleteValueA(k, name_);
        RegCloseKey(k);
    }
    KeptValue(const KeptValue&) = delete;
    KeptValue& operator=(const KeptValue&) = delete;

private:
    const char* name_;
    const char* key_;
    bool had_ = false;
    DWORD type_ = 0;
    std::vector<BYTE> bytes_;
};

}  // namespace progtest
