// Program folders, home folder, title and version texts.
#include "foundation/appenv.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "foundation/cfg.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/msg.h"
#include "foundation/mwheel.h"
#include "foundation/str.h"

namespace {
// Keeps the program, work and home folder state together with the title and version texts.
// appInitPaths replaces the folder blocks, names the settings keys and then reads the home folder
// setting. Later folder queries fall back step by step: appHomePath builds on appGetHomeDir, which
// turns to exeDir without a usable setting, and exeDir asks Windows for the module's path when no
// folder was stored. The title and version texts live in fixed buffers and do not depend on that
// setup.
GmHandle g_exeDir = nullptr;
GmHandle g_workDir = nullptr;
GmHandle g_lastName = nullptr;
// Lets appGetHomeDir tell "started without a home folder" from "not started yet"; in the second
// case it reads the setting directly.
bool g_started = false;
bool g_homeDefined = false;
bool g_msimgUsable = false;
char g_appTitle[64] = "";

char g_versionNumber[16] = "522";
char g_buildText[32] = "Build 014";
char g_formatText[16] = "3.0";

void dropTrailingSlash(char* path)
{
    size_t n = strlen(path);
    // "C:\" keeps its backslash: without it the path names the drive's
    // current folder instead of its root.
    while (n > 0 && (path[n - 1] == '\\' || path[n - 1] == '/') && !(n == 3 && path[1] == ':')) path[--n] = 0;
}

// A missing block or a failed lock gives an empty string.
void copyBlock(GmHandle h, char* out)
{
    out[0] = 0;
    GmLock<char> p(h);
    if (p) strCopyN(out, p.get(), kAppPathMax - 1);
}

// The block must have been allocated with kAppPathMax bytes, as g_workDir and g_lastName are; it
// does not grow. g_exeDir is made to fit its text and must not be written this way. Without a
// block the text is dropped, so appSetWorkDir has no effect before appInitPaths.
void setBlock(GmHandle h, const char* text)
{
    GmLock<char> p(h);
    if (p) strCopyN(p.get(), text, kAppPathMax - 1);
}

// The program folder: the one given at start, else the module's.
bool exeDir(char* out)
{
    out[0] = 0;
    if (g_exeDir) {
        copyBlock(g_exeDir, out);
        return out[0] != 0;
    }
    DWORD n = GetModuleFileNameA(nullptr, out, MAX_PATH);
    // A return equal to the buffer size means the path was cut, so it is refused like a failure.
    if (n == 0 || n >= MAX_PATH) {
        out[0] = 0;
        return false;
    }
    char* slash = strrchr(out, '\\');
    if (slash) *slash = 0;
    dropTrailingSlash(out);
    return out[0] != 0;
}
}  // namespace

void appStripQuotes(char* line)
{
    if (!line) return;
    size_t n = strlen(line);
    if (n >= 1 && line[0] == '"' && line[n - 1] == '"') strTrimChar(line, '"');
}

bool appInitPaths(const char* product, const char* title, const char* folder, const char* versionText)
{
    int wheel = 0;
    appDetectOs(&wheel);
    if (!wheel) mwheelInitLegacy();
    if (versionText && versionText[0]) strCopyN(g_versionNumber, versionText, sizeof g_versionNumber - 1);
    // Releases the blocks of an earlier call. It also resets g_started and g_homeDefined, so both
    // must be set after it.
    appFreePaths();
    char dir[MAX_PATH] = "";
    strCopyN(dir, folder, MAX_PATH - 1);
    dropTrailingSlash(dir);
    g_exeDir = dir[0] ? gmFromStr(dir) : nullptr;
    g_workDir = gmReAlloc(nullptr, kAppPathMax);
    g_lastName = gmReAlloc(nullptr, kAppPathMax);
    // The key names must be set before the home folder is read from the settings below.
    cfgSetKeyNames(product, title);
    char home[kCfgMaxText];
    g_homeDefined = cfgGetStr("UserHomeDir", home) > 0;
    setBlock(g_workDir, g_homeDefined ? home : dir);
    g_started = true;
    return g_lastName != nullptr;
}

void appFreePaths()
{
    gmFree(g_exeDir);
    gmFree(g_workDir);
    gmFree(g_lastName);
    // With the pointers cleared, exeDir goes back to the module's path instead of reaching a freed
    // block.
    g_exeDir = g_workDir = g_lastName = nullptr;
    g_started = false;
    g_homeDefined = false;
}

bool appGetExeDir(char* out) { return exeDir(out); }

void appJoinExeDir(char* out, const char* name)
{
    char dir[MAX_PATH];
    if (!name) name = "";
    // The order matters: exeDir fills dir before the join uses it. The name is copied unchanged
    // when there is no program folder, when it is already absolute, or when the join fails.
    if (!exeDir(dir) || flIsAbsolutePath(name) || !flJoinPath(out, dir, name)) strCopyN(out, name, MAX_PATH - 1);
}

GmHandle appExePathDup(const char* name)
{
    char path[MAX_PATH];
    appJoinExeDir(path, name);
    return gmFromStr(path);
}

GmHandle appResolveExePath(const char* path)
{
    // A null path goes on to appExePathDup, which treats it as an empty name in the program
    // folder.
    if (path && flIsAbsolutePath(path)) return gmFromStr(path);
    return appExePathDup(path);
}

int appGetHomeDir(char* out)
{
    char buf[kCfgMaxText];
    // A home folder not defined at start stays undefined for the run.
    bool useSetting = g_started ? g_homeDefined : true;
    // The length is checked before the copy because the setting buffer may hold more than a path;
    // a setting of MAX_PATH characters or more is passed over for the program folder.
    if (useSetting && cfgGetStr("UserHomeDir", buf) > 0 && strlen(buf) < MAX_PATH) {
        strcpy(out, buf);
    } else if (!exeDir(out)) {
        return 0;
    }
    dropTrailingSlash(out);
    return static_cast<int>(strlen(out));
}

// Changes only the setting. In a run started without a home folder g_homeDefined stays false, so
// the new folder is used after the next appInitPaths; otherwise the next query sees it.
void appSetHomeDir(const char* folder) { cfgSetStr("UserHomeDir", folder ? folder : ""); }

bool appHomePath(char* out, const char* fileName)
{
    char dir[MAX_PATH];
    out[0] = 0;
    if (fileName && flIsAbsolutePath(fileName)) {
        if (strlen(fileName) >= MAX_PATH) return false;
        strcpy(out, fileName);
        return true;
    }
    int n = appGetHomeDir(dir);
    // A root such as "C:\" already ends in a backslash, while "C:\app" needs one added. With no
    // folder at all the bare name is used, without a leading backslash.
    const char* sep = (n == 0 || dir[n - 1] == '\\') ? "" : "\\";
    int written = snprintf(out, MAX_PATH, "%s%s%s", dir, sep, fileName ? fileName : "");
    // snprintf returns the length it needed, so a value of MAX_PATH or more means the path was
    // cut. It is emptied, as a shortened path could name another file.
    if (written < 0 || written >= MAX_PATH) {
        out[0] = 0;
        return false;
    }
    return true;
}

void appSetWorkDir(const char* folder) { setBlock(g_workDir, folder); }
void appGetWorkDir(char* out) { copyBlock(g_workDir, out); }
void appSetLastName(const char* name) { setBlock(g_lastName, name); }
void appGetLastName(char* out) { copyBlock(g_lastName, out); }

int appDetectOs(int* nativeWheel)
{
    OSVERSIONINFOA info;
    memset(&info, 0, sizeof info);
    info.dwOSVersionInfoSize = sizeof info;
    g_msimgUsable = false;
    if (nativeWheel) *nativeWheel = 0;
    if (!flGetOsHooks().getVersion(&info)) return 0;
    const DWORD major = info.dwMajorVersion, minor = info.dwMinorVersion, platform = info.dwPlatformId;
    g_msimgUsable = (platform == VER_PLATFORM_WIN32_WINDOWS && minor > 0) || major >= 4;
    // NT counts from 4.0 and the other Windows line from 4.10, so Windows 98 passes and Windows
    // 95, which is 4.0, does not.
    if (nativeWheel)
        *nativeWheel = (platform == VER_PLATFORM_WIN32_NT && major >= 4) ||
                       (platform == VER_PLATFORM_WIN32_WINDOWS && major == 4 && minor >= 10);
    return static_cast<int>(platform);
}

bool appHasMsimg() { return g_msimgUsable; }

// A null argument keeps the current text, while an empty string replaces it.
void appSetVersion(const char* number, const char* build, const char* format)
{
    if (number) strCopyN(g_versionNumber, number, sizeof g_versionNumber - 1);
    if (build) strCopyN(g_buildText, build, sizeof g_buildText - 1);
    if (format) strCopyN(g_formatText, format, sizeof g_formatText - 1);
}

void appGetVersionNumber(char* out) { strcpy(out, g_versionNumber); }
int32_t appGetBuildNumber() { return static_cast<int32_t>(atol(g_versionNumber)); }

void appGetDottedVersion(char* out)
{
    if (!g_versionNumber[0]) {
        out[0] = 0;
        return;
    }
    // The first character becomes the major number: "522" gives "5.22". The caller's buffer must
    // hold 20 bytes.
    snprintf(out, 20, "%c.%s", g_versionNumber[0], g_versionNumber + 1);
}

void appGetVersionLabel(char* out)
{
    char dotted[20];
    appGetDottedVersion(dotted);
    snprintf(out, 32, "Version %s", dotted);
}

void appGetBuildText(char* out) { strcpy(out, g_buildText); }
void appGetVersionText(char* out) { strcpy(out, g_formatText); }
int32_t appGetFormatVersion() { return appVersionToInt(g_formatText); }

int32_t appVersionToInt(const char* text)
{
    double v = text ? strtod(text, nullptr) * 100.0 : 0.0;
    // Rounds to the nearest whole number, halves away from zero, because decimal fractions are
    // inexact: "1.15" times 100 comes out just under 115 and plain truncation would give 114.
    // "3.0" gives 300.
    return static_cast<int32_t>(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5));
}

void mwSetAppTitle(const char* title) { strCopyN(g_appTitle, title, sizeof g_appTitle - 1); }

bool mwGetAppTitle(char* out, size_t size)
{
    if (!out || size == 0) return false;
    // Until a title is set, the message title stands in. The text is cut to the buffer and still
    // terminated.
    snprintf(out, size, "%s", g_appTitle[0] ? g_appTitle : msgTitle());
    return out[0] != 0;
}

bool appHasDevMarker(const char*) { return cfgGetInt("DeveloperMode") != 0; }
