// The design program's settings as the program tests read, clear and keep
// them: the registry key of this Wine prefix's user.
#pragma once
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>

namespace progtest {

const char kDesignSettingsKey[] = "Software\\Tallowmere\\Quillvane Pro\\Quillvane Pro Version 5.22";

// A setting as the program stores it: the text, or the number in decimal;
// empty when absent.
inline std::string setting(const char* name)
{
    HKEY k;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kDesignSettingsKey, 0, KEY_READ, &k) != 0) return "";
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

inline void clearSetting(const char* name)
{
    HKEY k;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kDesignSettingsKey, 0, KEY_ALL_ACCESS, &k) != 0) return;
    RegDeleteValueA(k, name);
    RegCloseKey(k);
}

// Keeps a setting's stored bytes and puts them back (or removes the value)
// when the test ends, so later starts see what earlier ones left.
class KeptSetting {
public:
    explicit KeptSetting(const char* name) : name_(name)
    {
        HKEY k;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, kDesignSettingsKey, 0, KEY_READ, &k) != 0) return;
        BYTE data[300];
        DWORD size = sizeof data;
        if (RegQueryValueExA(k, name, nullptr, &type_, data, &size) == 0) {
            had_ = true;
            bytes_.assign(data, data + size);
        }
        RegCloseKey(k);
    }
    ~KeptSetting()
    {
        HKEY k;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, kDesignSettingsKey, 0, KEY_ALL_ACCESS, &k) != 0) return;
        if (had_)
            RegSetValueExA(k, name_, 0, type_, bytes_.data(), static_cast<DWORD>(bytes_.size()));
        else
            RegDeleteValueA(k, name_);
        RegCloseKey(k);
    }
    KeptSetting(const KeptSetting&) = delete;
    KeptSetting& operator=(const KeptSetting&) = delete;

private:
    const char* name_;
    bool had_ = false;
    DWORD type_ = 0;
    std::vector<BYTE> bytes_;
};

}  // namespace progtest
