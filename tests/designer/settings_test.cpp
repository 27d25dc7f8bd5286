// The settings store and the program folders and version texts.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include "foundation/appenv.h"
#include "foundation/cfg.h"
#include "foundation/flfile.h"
#include "foundation/wnd.h"

namespace {
// Checks the settings store against the real registry under HKEY_CURRENT_USER, along with the
// helpers for program folders, version texts, quotes, system detection and window rectangles. The
// fixture names a key of its own, and its tests go through the cfg calls or, with putRaw and
// rawString, straight to the registry to see or plant what those calls would hide. The key names
// outlive a single call, so whoever sets them clears them again. Tests outside the fixture set and
// clear the names themselves or do without the store.
const char kSettingsKey[] = "Software\\Tallowmere\\Quillvane Pro\\";

// Each test process keys its own title (tests run side by side) and
// removes the key after.
struct Settings : testing::Test {
    std::string title = "Test Version 5.22 " + std::to_string(GetCurrentProcessId());
    void SetUp() override { cfgSetKeyNames("Quillvane Pro", title.c_str()); }
    void TearDown() override
    {
        // Deletes only the last key of the path, with its values; the keys above it stay.
        RegDeleteKeyA(HKEY_CURRENT_USER, (std::string(kSettingsKey) + title).c_str());
        // Runs after every test of the fixture, also those that never called appInitPaths.
        appFreePaths();
        cfgSetKeyNames("", "");
    }
    // Plants a value of any registry type, going round the cfg setters; n counts bytes. A failed
    // ASSERT leaves only this helper, and the calling test runs on.
    void putRaw(const char* name, DWORD type, const void* data, DWORD n)
    {
        HKEY key;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, (std::string(kSettingsKey) + title).c_str(), 0,
                                                 nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr));
        RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), n);
        RegCloseKey(key);
    }
    // On success size goes in as the room in data and comes back as the bytes stored, so the
    // returned text includes a stored terminator, if there is one.
    std::string rawString(const char* name, DWORD* type, DWORD* size)
    {
        HKEY key;
        char data[400] = "";
        *size = sizeof data;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, (std::string(kSettingsKey) + title).c_str(), 0, KEY_QUERY_VALUE, &key) !=
            ERROR_SUCCESS)
            return "<no key>";
        RegQueryValueExA(key, name, nullptr, type, reinterpret_cast<BYTE*>(data), size);
        RegCloseKey(key);
        return std::string(data, *size);
    }
};

TEST(SettingsKey, FirstGetCreatesTheWholePath)
{
    cfgSetKeyNames("Quillvane Pro", "Test Version 5.22");
    const std::string path = std::string(kSettingsKey) + "Test Version 5.22";
    char text[kCfgMaxText];
    // Reading a value that does not exist is enough to make the key. RegOpenKeyExA below never
    // creates one, so its success proves that this call did.
    cfgGetStr("Nothing", text);
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_QUERY_VALUE, &key));
    RegCloseKey(key);
    RegDeleteKeyA(HKEY_CURRENT_USER, path.c_str());
    cfgSetKeyNames("", "");
}

TEST_F(Settings, StringsAreStoredWithoutTheirNul)
{
    char buf[kCfgMaxText] = "junk";
    EXPECT_EQ(5, cfgSetStr("Saved", "LOCAL"));
    DWORD type = 0, size = 0;
    // Five bytes are written; Wine's ANSI registry layer keeps a terminator
    // of its own behind them.
    EXPECT_EQ(0u, rawString("Saved", &type, &size).find("LOCAL"));
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), type);
    // Five letters and at most one terminator.
    EXPECT_LE(size, 6u);
    EXPECT_EQ(5, cfgGetStr("Saved", buf));
    EXPECT_STREQ("LOCAL", buf);
    EXPECT_EQ(0, cfgSetStr("Empty", ""));
    EXPECT_EQ(0, cfgGetStr("Empty", buf));
    // A missing value and an empty one both give 0, so the length alone cannot tell them apart.
    EXPECT_EQ(0, cfgGetStr("Missing", buf));
}

TEST_F(Settings, TypesMustMatch)
{
    DWORD v = 7;
    putRaw("Number", REG_DWORD, &v, 4);
    // Two digits as text, without a terminator: cfgGetInt must answer 0 and not convert them to
    // 12.
    putRaw("Text", REG_SZ, "12", 2);
    char buf[kCfgMaxText];
    EXPECT_EQ(0, cfgGetStr("Number", buf));
    EXPECT_EQ(7, cfgGetInt("Number"));
    EXPECT_TRUE(cfgIntExists("Number"));
    EXPECT_EQ(0, cfgGetInt("Text"));
    EXPECT_FALSE(cfgIntExists("Text"));
    EXPECT_TRUE(cfgSetInt("Zero", 0));
    // cfgGetInt gives 0 for a stored zero and for an unusable value alike; cfgIntExists is what
    // separates them.
    EXPECT_TRUE(cfgIntExists("Zero"));
    EXPECT_FALSE(cfgIntExists("Absent"));
}

TEST_F(Settings, IntegerLists)
{
    // The last column is out[0] after the call, and out starts zeroed. A wrong count, as in
    // "10,20" for three, leaves it 0, while "1,x,3" has the right count and fails only at its
    // second part, after the 1 was written.
    const struct { const char* text; int n; bool ok; int32_t first; } cases[] = {
        {"10,20 30", 3, true, 10}, {"10,20", 3, false, 0}, {"1,x,3", 3, false, 1}, {"1, 2, 3, 4", 3, false, 0},
        {"-5 , 6", 2, true, -5},
    };
    for (const auto& c : cases) {
        cfgSetStr("List", c.text);
        int32_t out[10] = {};
        EXPECT_EQ(c.ok, cfgGetIntList("List", out, c.n)) << c.text;
        EXPECT_EQ(c.first, out[0]) << c.text;
    }
    cfgSetStr("List", "10,20 30");
    // Eleven places, so that the last request below, for more numbers than the text holds, still
    // fits the array.
    int32_t out[11] = {};
    EXPECT_TRUE(cfgGetIntList("List", out, 3));
    EXPECT_EQ(20, out[1]);
    EXPECT_EQ(30, out[2]);
    EXPECT_FALSE(cfgGetIntList("List", out, 11));
}

TEST_F(Settings, Rectangles)
{
    RECT r;
    // In turn: all zero, too few numbers, a right edge (5) left of the left edge (10), and no
    // text.
    for (const char* bad : {"0, 0, 0, 0", "1, 2, 3", "10, 10, 5, 20", ""}) {
        cfgSetStr("Rect", bad);
        EXPECT_FALSE(cfgGetRect("Rect", &r)) << bad;
    }
    RECT work;
    wndGetWorkArea(&work);
    cfgSetStr("Rect", "100, 100, 300, 200");
    ASSERT_TRUE(cfgGetRect("Rect", &r));
    EXPECT_EQ(100, r.left);
    EXPECT_EQ(300, r.right);
    // Wholly left of the work area and 200 wide. It is stored unchanged; only reading moves it in.
    // With work.left 0 the text is "-500, 100, -300, 200", and it reads back with left 10 and
    // right 210.
    RECT off = {work.left - 500, 100, work.left - 300, 200};
    ASSERT_TRUE(cfgSetRect("Rect", &off));
    char text[kCfgMaxText];
    cfgGetStr("Rect", text);
    EXPECT_EQ(std::to_string(work.left - 500) + ", 100, " + std::to_string(work.left - 300) + ", 200", text);
    ASSERT_TRUE(cfgGetRect("Rect", &r));
    EXPECT_EQ(work.left + 10, r.left);
    EXPECT_EQ(200, r.right - r.left);
    // Left equals right, so the width is 0 and the rectangle is refused although its height is 4.
    RECT empty = {5, 5, 5, 9};
    EXPECT_FALSE(cfgSetRect("Rect2", &empty));
}

TEST_F(Settings, VersionTexts)
{
    appSetVersion("522", "Build 014", "3.0");
    char text[40];
    appGetDottedVersion(text);
    EXPECT_STREQ("5.22", text);
    appGetVersionLabel(text);
    EXPECT_STREQ("Version 5.22", text);
    // The number comes from the first text, "522", not from "Build 014".
    EXPECT_EQ(522, appGetBuildNumber());
    EXPECT_EQ(300, appGetFormatVersion());
    // The value is in hundredths: "2.55" gives 255, a missing fraction counts as 0, one digit
    // counts as tenths, and the minus covers the whole number, so "-1.5" gives -150.
    const struct { const char* text; int value; } cases[] = {{"3.0", 300}, {"2.55", 255}, {"3", 300}, {"-1.5", -150}};
    for (const auto& c : cases) EXPECT_EQ(c.value, appVersionToInt(c.text)) << c.text;
}

TEST_F(Settings, StripQuotes)
{
    // Quotes go only as a pair, so "\"abc" keeps its own; a lone quote, however, leaves an empty
    // text.
    const struct { const char* in; const char* out; } cases[] = {
        {"\"C:\\a b.qz\"", "C:\\a b.qz"}, {"\"", ""}, {"\"abc", "\"abc"}, {"plain", "plain"}, {"", ""},
    };
    for (const auto& c : cases) {
        char line[64];
        strcpy(line, c.in);
        appStripQuotes(line);
        EXPECT_STREQ(c.out, line) << c.in;
    }
}

// The folder comes without a closing backslash, so callers add one before a file name.
std::string programFolder()
{
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    *strrchr(path, '\\') = 0;
    return path;
}

TEST_F(Settings, HomeFolderIsFixedAtStart)
{
    ASSERT_TRUE(appInitPaths("Quillvane Pro", title.c_str(), programFolder().c_str(), "522"));
    char dir[MAX_PATH];
    appGetHomeDir(dir);
    EXPECT_EQ(programFolder(), dir);
    appSetHomeDir("C:\\elsewhere");
    appGetHomeDir(dir);
    EXPECT_EQ(programFolder(), dir);   // not before the next start
    char work[kAppPathMax];
    appGetWorkDir(work);
    EXPECT_EQ(programFolder(), work);
    // Freeing the paths and initialising them again plays a restart. The key stays until TearDown,
    // so the folder set above can take effect now.
    appFreePaths();

    ASSERT_TRUE(appInitPaths("Quillvane Pro", title.c_str(), programFolder().c_str(), "522"));
    appGetHomeDir(dir);
    EXPECT_STREQ("C:\\elsewhere", dir);
    // This session began with a home folder already set, and here a new one shows at once; in the
    // first session, which began without one, the change had to wait.
    appSetHomeDir("C:\\other");
    appGetHomeDir(dir);
    EXPECT_STREQ("C:\\other", dir);
    char path[MAX_PATH];
    // Paths with a drive or a server name pass unchanged; only a bare name is put behind the
    // program folder.
    appJoinExeDir(path, "D:\\x.qz");
    EXPECT_STREQ("D:\\x.qz", path);
    appJoinExeDir(path, "\\\\server\\share\\x.qz");
    EXPECT_STREQ("\\\\server\\share\\x.qz", path);
    appJoinExeDir(path, "help.chm");
    EXPECT_EQ(programFolder() + "\\help.chm", path);
}

// The hook takes no argument of the test's own, so the record to report is handed over here.
OSVERSIONINFOA g_version;
// Major version 99 plays a system call that fails.
BOOL WINAPI fakeVersion(OSVERSIONINFOA* out)
{
    *out = g_version;
    return g_version.dwMajorVersion != 99;
}

TEST(AppOs, DetectsFromTheVersionRecord)
{
    // Expected id: 2 for the NT platform, 1 for the other, 0 when the query fails. Wheel support
    // starts between 4.0 and 4.10 on the second platform, so the minor number has to be compared
    // too.
    const struct { DWORD platform, major, minor; int id; int wheel; bool msimg; } cases[] = {
        {VER_PLATFORM_WIN32_NT, 5, 1, 2, 1, true},     {VER_PLATFORM_WIN32_NT, 3, 51, 2, 0, false},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 0, 1, 0, true}, {VER_PLATFORM_WIN32_WINDOWS, 4, 10, 1, 1, true},
        {VER_PLATFORM_WIN32_WINDOWS, 3, 1, 1, 0, true}, {VER_PLATFORM_WIN32_WINDOWS, 3, 0, 1, 0, false},
        {VER_PLATFORM_WIN32_NT, 99, 0, 0, 0, false},
    };
    // The hooks start as a copy, so only getVersion is replaced; the saved set must go back at the
    // end, or later tests would see the fake version.
    FlOsHooks saved = flGetOsHooks(), hooks = saved;
    hooks.getVersion = fakeVersion;
    flSetOsHooks(&hooks);
    for (const auto& c : cases) {
        memset(&g_version, 0, sizeof g_version);
        g_version.dwPlatformId = c.platform;
        g_version.dwMajorVersion = c.major;
        g_version.dwMinorVersion = c.minor;
        // Neither expected value is -1, so a result that was never written shows up.
        int wheel = -1;
        EXPECT_EQ(c.id, appDetectOs(&wheel)) << c.major << "." << c.minor;
        EXPECT_EQ(c.wheel, wheel) << c.major << "." << c.minor;
        EXPECT_EQ(c.msimg, appHasMsimg()) << c.major << "." << c.minor;
    }
    flSetOsHooks(&saved);
}

TEST_F(Settings, DeveloperModeIsASetting)
{
    // The same marker is passed both times, so only the stored setting changes the answer.
    EXPECT_FALSE(appHasDevMarker("143927pm"));
    cfgSetInt("DeveloperMode", 1);
    EXPECT_TRUE(appHasDevMarker("143927pm"));
}
}  // namespace

// Window places come back whether they were written with commas or blanks;
// anything else is no place.
TEST(SettingsKey, RectanglesParseWithCommasOrBlanks)
{
    // "110 20 10 220" has four good numbers but its right edge lies left of its left edge.
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {{"10, 20, 110, 220", true}, {"10 20 110 220", true}, {"10,20,110,220", true},
                 {"None", false},             {"10 20 110", false},   {"110 20 10 220", false},
                 {"", false}};
    for (const Case& c : cases) {
        RECT r = {};
        EXPECT_EQ(cfgParseRect(c.text, &r), c.ok) << c.text;
        if (c.ok) {
            // 110 - 10 across and 220 - 20 down, the same for each spelling.
            EXPECT_EQ(r.right - r.left, 100) << c.text;
            EXPECT_EQ(r.bottom - r.top, 200) << c.text;
        }
    }
}
