// Before any program test: the design program's tip of the day at start-up
// is switched off for this Wine prefix, so no start waits on its dialog.
#include <gtest/gtest.h>
#include <windows.h>

namespace {
const char kDesignKey[] = "Software\\Tallowmere\\Quillvane Pro\\Quillvane Pro Version 5.22";

class QuietStart : public testing::Environment {
public:
    void SetUp() override
    {
        HKEY k;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, kDesignKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr) != 0)
            return;
        // "<show at start> <next tip>", stored without its terminator like every setting.
        RegSetValueExA(k, "TipOfDay", 0, REG_SZ, reinterpret_cast<const BYTE*>("0 0"), 3);
        RegCloseKey(k);
    }
};

testing::Environment* const g_quiet = testing::AddGlobalTestEnvironment(new QuietStart);
}  // namespace
