/*
 * Checks settings kept as registry strings for the current user, and the folder and title look-ups
 * beside them. The fixture sets a title made from the process id before a test and deletes the key
 * built from that title afterwards. Values go in through cfgSetStr, or raw through putRaw where
 * the reader must meet another type, length or ending. Since the key path follows the current
 * title, a test that changes the title has to set it back before it ends, or the clean-up looks
 * for the wrong key.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include "foundation/appenv.h"
#include "foundation/cfg.h"
#include "foundation/msg.h"

namespace {
// Tests run side by side in separate processes: each works under a program
// title of its own (so its own registry key) and removes the key after.
std::string ownTitle() { return "Cfg" + std::to_string(GetCurrentProcessId()); }

struct Settings : testing::Test {
    void SetUp() override { msgInit(nullptr, ownTitle().c_str()); }
    void TearDown() override
    {
        char path[MAX_PATH];
        ASSERT_TRUE(cfgKeyPath(path, sizeof path));
        // The result is not read: a test that stored nothing has no key to delete.
        RegDeleteKeyA(HKEY_CURRENT_USER, path);
        msgInit(nullptr, nullptr);
    }
    // Writes past cfgSetStr, with the type and byte count taken as given. A failed ASSERT here
    // leaves only this helper; the calling test goes on.
    void putRaw(const char* name, DWORD type, const void* data, DWORD n)
    {
        char path[MAX_PATH];
        cfgKeyPath(path, sizeof path);
        HKEY key;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                                  &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), n);
        RegCloseKey(key);
    }
};

// Cut at the last backslash, so the folder comes without one at its end.
std::string programFolder()
{
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    *strrchr(path, '\\') = 0;
    return path;
}
}  // namespace

TEST_F(Settings, KeyJoinsTitleAndVersion)
{
    msgInit(nullptr, "Quillvane Pro");
    char path[MAX_PATH];
    ASSERT_TRUE(cfgKeyPath(path, sizeof path));
    // Of the two titles tried here only the last part of the path follows the title; the part
    // before it stays the same.
    EXPECT_STREQ(path, "Software\\Tallowmere\\Quillvane Pro\\Quillvane Pro Version 5.22");
    msgInit(nullptr, "Zolt");
    cfgKeyPath(path, sizeof path);
    EXPECT_STREQ(path, "Software\\Tallowmere\\Quillvane Pro\\Zolt Version 5.22");
    msgInit(nullptr, ownTitle().c_str());
}

TEST_F(Settings, StringsRoundTripAndAbsentValuesAnswerZero)
{
    // The junk shows that an absent value empties the buffer as well as answering 0.
    char buf[kCfgMaxText] = "junk";
    EXPECT_EQ(cfgGetStr("Saved", buf), 0);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(cfgSetStr("Saved", "LOCAL"), 5);
    EXPECT_EQ(cfgGetStr("Saved", buf), 5);
    EXPECT_STREQ(buf, "LOCAL");
    // A stored empty text answers 0 too, so the count does not tell it from an absent value.
    EXPECT_EQ(cfgSetStr("File1", ""), 0);
    EXPECT_EQ(cfgGetStr("File1", buf), 0);
    EXPECT_STREQ(buf, "");
}

TEST_F(Settings, NonStringsAndOverlongTextsAreHandled)
{
    DWORD number = 7;
    putRaw("Number", REG_DWORD, &number, sizeof number);
    char buf[kCfgMaxText] = "junk";
    EXPECT_EQ(cfgGetStr("Number", buf), 0);
    EXPECT_STREQ(buf, "");

    std::string longText(300, 'x');
    putRaw("Long", REG_SZ, longText.c_str(), 301);
    EXPECT_EQ(cfgGetStr("Long", buf), 0);   // too long for the buffer: absent
    EXPECT_STREQ(buf, "");
    std::string edge(259, 'y');
    putRaw("Edge", REG_SZ, edge.c_str(), 260);   // 259 characters and a NUL of another tool
    EXPECT_EQ(cfgGetStr("Edge", buf), 259);
    putRaw("TooLong", REG_SZ, (edge + "y").c_str(), 261);   // 260 characters
    EXPECT_EQ(cfgGetStr("TooLong", buf), 0);

    putRaw("NoNul", REG_SZ, "abc", 3);   // stored without its terminator
    EXPECT_EQ(cfgGetStr("NoNul", buf), 3);
    EXPECT_STREQ(buf, "abc");
}

TEST_F(Settings, HomeFolderIsTheSettingOrTheProgramFolder)
{
    char dir[MAX_PATH], path[MAX_PATH];
    EXPECT_GT(appGetHomeDir(dir), 0);
    EXPECT_EQ(std::string(dir), programFolder());
    ASSERT_TRUE(appHomePath(path, "~Zolt_PrtLog"));
    EXPECT_EQ(std::string(path), programFolder() + "\\~Zolt_PrtLog");

    cfgSetStr("UserHomeDir", "C:\\users\\home\\");
    // The setting has 14 characters; the closing backslash is dropped, leaving 13.
    EXPECT_EQ(appGetHomeDir(dir), 13);
    EXPECT_STREQ(dir, "C:\\users\\home");
    appHomePath(path, "~qzfax.dat");
    EXPECT_STREQ(path, "C:\\users\\home\\~qzfax.dat");
    // A drive's root must still join with exactly one backslash.
    cfgSetStr("UserHomeDir", "C:\\");
    appHomePath(path, "a");
    EXPECT_STREQ(path, "C:\\a");

    // 270 characters exceed MAX_PATH (260) under any folder; the refusal also empties the path.
    std::string longName(270, 'n');
    EXPECT_FALSE(appHomePath(path, longName.c_str()));
    EXPECT_STREQ(path, "");
}

TEST_F(Settings, ProgramTitle)
{
    char title[64];
    EXPECT_TRUE(mwGetAppTitle(title, sizeof title));
    EXPECT_EQ(std::string(title), ownTitle());
    msgInit(nullptr, nullptr);
    EXPECT_FALSE(mwGetAppTitle(title, sizeof title));
    msgInit(nullptr, ownTitle().c_str());
}
