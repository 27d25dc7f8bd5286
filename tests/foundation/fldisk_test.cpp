/*
 * Checks flGetDiskFree, which answers a drive's free bytes as a 32-bit count. The fixture swaps
 * three system hooks for fakes that answer from g_sys and note in g_used and g_root which query
 * ran and for which root; its tests fill g_sys, call the function and read the notes back. The
 * last test does without the fixture and wraps the real queries, to see that one of them truly
 * answers.
 */
#include <gtest/gtest.h>
#include <string>
#include "foundation/flfile.h"

namespace {
// What the injected system reports, and what it was asked.
struct FakeSystem {
    bool versionOk;
    DWORD platform;
    DWORD build;
    bool queryOk;
    unsigned long long freeBytes;   // extended query
    DWORD sector, cluster, clusters;   // plain query
} g_sys;
std::string g_root;
char g_used = 0;  // 'x' extended, 'p' plain

BOOL WINAPI fakeVersion(OSVERSIONINFOA* v)
{
    v->dwPlatformId = g_sys.platform;
    v->dwBuildNumber = g_sys.build;
    return g_sys.versionOk;
}

BOOL WINAPI fakeFreeEx(LPCSTR root, PULARGE_INTEGER avail, PULARGE_INTEGER, PULARGE_INTEGER)
{
    g_used = 'x';
    g_root = root;
    // Written even when the query is to fail, so a caller that ignored the result would return
    // this figure.
    avail->QuadPart = g_sys.freeBytes;
    return g_sys.queryOk;
}

BOOL WINAPI fakeFree(LPCSTR root, LPDWORD perCluster, LPDWORD perSector, LPDWORD freeClusters,
                     LPDWORD total)
{
    g_used = 'p';
    g_root = root;
    *perCluster = g_sys.cluster;
    *perSector = g_sys.sector;
    *freeClusters = g_sys.clusters;
    *total = g_sys.clusters;
    return g_sys.queryOk;
}

struct FlDiskFree : testing::Test {
    // Copied before SetUp installs the fakes, so TearDown can put the earlier hooks back.
    FlOsHooks saved = flGetOsHooks();
    void SetUp() override
    {
        FlOsHooks hooks = saved;
        hooks.getVersion = fakeVersion;
        hooks.diskFreeEx = fakeFreeEx;
        hooks.diskFree = fakeFree;
        flSetOsHooks(&hooks);
    }
    void TearDown() override { flSetOsHooks(&saved); }
};

// 64-bit, so 5 * kGB does not wrap at 4294967296.
const unsigned long long kGB = 1024ull * 1024 * 1024;
}  // namespace

// NT, build 1111 and a failed version call lead to the extended query, build 950 to the plain one.
// The plain figures are multiplied: 512 * 8 * 1000 = 4096000 fits, 512 * 64 * 163840 = 5368709120
// saturates. A failed query gives the largest count too, so lack of an answer never looks like a
// full disk.
TEST_F(FlDiskFree, SaturatesAtTheLargest32BitCountAndNeverFailsASave)
{
    const DWORD nt = VER_PLATFORM_WIN32_NT, w95 = VER_PLATFORM_WIN32_WINDOWS;
    const struct {
        FakeSystem sys;
        char used;
        uint32_t expected;
    } rows[] = {
        {{true, nt, 2600, true, 5 * kGB, 0, 0, 0}, 'x', 4294967295u},
        {{true, nt, 2600, true, 4294967296ull, 0, 0, 0}, 'x', 4294967295u},
        {{true, nt, 2600, true, 4294967295ull, 0, 0, 0}, 'x', 4294967295u},
        {{true, nt, 2600, true, 123456, 0, 0, 0}, 'x', 123456u},
        {{true, nt, 2600, false, 123456, 0, 0, 0}, 'x', 4294967295u},
        {{true, w95, 1111, true, 5 * kGB, 0, 0, 0}, 'x', 4294967295u},
        {{false, 0, 0, true, 777, 0, 0, 0}, 'x', 777u},
        {{true, w95, 950, true, 0, 512, 8, 1000}, 'p', 4096000u},
        {{true, w95, 950, true, 0, 512, 64, 163840}, 'p', 4294967295u},   // 5 GB
        {{true, w95, 950, true, 0, 512, 1, 8388607}, 'p', 4294966784u},
        {{true, w95, 950, false, 0, 512, 8, 1000}, 'p', 4294967295u},
        {{true, w95, 0x04000000u | 950, true, 0, 512, 8, 10}, 'p', 40960u},   // low 16 bits count
    };
    for (const auto& r : rows) {
        g_sys = r.sys;
        // Cleared so that a row which runs no query cannot pass on the previous row's letter.
        g_used = 0;
        EXPECT_EQ(flGetDiskFree("C:\\forms\\a.qz"), r.expected) << (&r - rows);
        EXPECT_EQ(g_used, r.used) << (&r - rows);
    }
}

// A leading letter and colon give the root, with a backslash added to "d:". A bare name, an empty
// path and a network path all give "\".
TEST_F(FlDiskFree, TheRootIsTheDrivePartOrTheCurrentDrive)
{
    g_sys = {true, VER_PLATFORM_WIN32_NT, 2600, true, 1, 0, 0, 0};
    const struct {
        const char* path;
        const char* root;
    } rows[] = {{"C:\\forms\\a.qz", "C:\\"}, {"d:", "d:\\"}, {"x.qz", "\\"}, {"", "\\"},
                {"\\\\server\\share\\a", "\\"}};
    for (const auto& r : rows) {
        flGetDiskFree(r.path);
        EXPECT_EQ(g_root, r.root) << r.path;
    }
}

namespace {
// The real queries, watched: whether one ran and whether it answered.
FlOsHooks g_realOs;
int g_realCalls = 0;
bool g_realAnswered = false;

BOOL WINAPI watchedFreeEx(LPCSTR root, PULARGE_INTEGER avail, PULARGE_INTEGER total, PULARGE_INTEGER free)
{
    ++g_realCalls;
    BOOL ok = g_realOs.diskFreeEx(root, avail, total, free);
    g_realAnswered = ok != 0;
    return ok;
}

BOOL WINAPI watchedFree(LPCSTR root, LPDWORD a, LPDWORD b, LPDWORD c, LPDWORD d)
{
    ++g_realCalls;
    BOOL ok = g_realOs.diskFree(root, a, b, c, d);
    g_realAnswered = ok != 0;
    return ok;
}
}  // namespace

TEST(FlDiskFreeReal, TheTemporaryFolderHasRoom)
{
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    // Must be filled before the wrappers are installed, because they call through it.
    g_realOs = flGetOsHooks();
    FlOsHooks watched = g_realOs;
    watched.diskFreeEx = watchedFreeEx;
    watched.diskFree = watchedFree;
    flSetOsHooks(&watched);
    g_realCalls = 0;
    g_realAnswered = false;
    const uint32_t free = flGetDiskFree(temp);
    flSetOsHooks(&g_realOs);
    // A failed query also answers 4294967295: the query itself must answer.
    EXPECT_EQ(g_realCalls, 1);
    EXPECT_TRUE(g_realAnswered);
    EXPECT_GT(free, 0u);
}
