// Safe saves of the library container: a child process storing records is
// stopped at each of its writes in turn, part of that write done, and
// killed; the library left behind always reads, earlier records come back
// byte for byte and the record being stored is whole or absent.
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include "tests/store/olbtest_util.h"

namespace {
const char kKillAt[] = "QUILLVANE_OLB_KILL_AT";
const char kKillDir[] = "QUILLVANE_OLB_KILL_DIR";
const char* const kNew[] = {"n1", "n2", "n3", "n4"};

std::string textOf(const char* name) { return std::string("record ") + name + " " + std::string(20, name[1]); }

// The child's writes: counted; the k-th writes a part of its bytes and the
// process ends there, as a kill would end it.
int& writesLeft()
{
    static int n = 0;
    return n;
}
decltype(FlOsHooks::writeFile)& realWrite()
{
    static decltype(FlOsHooks::writeFile) fn = nullptr;
    return fn;
}
BOOL WINAPI killingWrite(HANDLE h, LPCVOID p, DWORD n, LPDWORD done, LPOVERLAPPED o)
{
    if (--writesLeft() == 0) {
        Rng rng(static_cast<uint32_t>(n) * 7919u + 17u);
        DWORD part = n ? rng.below(n) : 0, put = 0;
        if (part) realWrite()(h, p, part, &put, o);
        TerminateProcess(GetCurrentProcess(), 9);
    }
    return realWrite()(h, p, n, done, o);
}

// Runs this test program as the child with the kill point; its exit code.
DWORD runChild(const std::string& dir, int killAt, const char* child = "StoresRecords")
{
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, sizeof exe);
    std::string cmd = std::string("\"") + exe + "\" --gtest_filter=OlbKillChild." + child;
    // The child runs its one test whatever shard this process is.
    char shardIndex[32] = "", shardTotal[32] = "";
    GetEnvironmentVariableA("GTEST_SHARD_INDEX", shardIndex, sizeof shardIndex);
    GetEnvironmentVariableA("GTEST_TOTAL_SHARDS", shardTotal, sizeof shardTotal);
    SetEnvironmentVariableA("GTEST_SHARD_INDEX", nullptr);
    SetEnvironmentVariableA("GTEST_TOTAL_SHARDS", nullptr);
    SetEnvironmentVariableA(kKillAt, std::to_string(killAt).c_str());
    SetEnvironmentVariableA(kKillDir, dir.c_str());
    // The child's output goes nowhere: its verdict lines are not this
    // program's.
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE nul = CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                             OPEN_EXISTING, 0, nullptr);
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = si.hStdOutput = si.hStdError = nul;
    PROCESS_INFORMATION pi = {};
    std::vector<char> line(cmd.begin(), cmd.end());
    line.push_back(0);
    DWORD code = 1000;
    if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
        WaitForSingleObject(pi.hProcess, INFINITE);
        GetExitCodeProcess(pi.hProcess, &code);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    if (nul != INVALID_HANDLE_VALUE) CloseHandle(nul);
    SetEnvironmentVariableA(kKillAt, nullptr);
    SetEnvironmentVariableA(kKillDir, nullptr);
    if (shardIndex[0]) SetEnvironmentVariableA("GTEST_SHARD_INDEX", shardIndex);
    if (shardTotal[0]) SetEnvironmentVariableA("GTEST_TOTAL_SHARDS", shardTotal);
    return code;
}
}  // namespace

// The child: stores n1 (a full rewrite: the new library has no free slot),
// n2 and n3 in place, compacts (a full rewrite), stores n4 in place.
TEST(OlbKillChild, StoresRecords)
{
    char at[32] = "", dir[MAX_PATH] = "";
    if (!GetEnvironmentVariableA(kKillAt, at, sizeof at) || !GetEnvironmentVariableA(kKillDir, dir, sizeof dir))
        GTEST_SKIP() << "runs as the child of OlbSafeSave";
    FlOsHooks hooks = flGetOsHooks();
    realWrite() = hooks.writeFile;
    hooks.writeFile = killingWrite;
    writesLeft() = atoi(at);
    flSetOsHooks(&hooks);
    MsgRecorder rec;
    GmHandle lib = newLib(std::string(dir) + "\\kill.olb");
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(1, store(lib, kNew[i], textOf(kNew[i])));
        if (i == 2) ASSERT_EQ(1, olbAppendObj(nullptr, lib, nullptr, ""));
    }
    olbFreeLib(lib);
}

// The child of the replacing kill: in a library of ten records, r2 and r7
// stored again under their names (r7 in another case), then a new one.
const char* const kOld[] = {"r0", "r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9"};
std::string oldText(const char* name) { return std::string("old ") + name + std::string(30, name[1]); }
std::string newText(const char* name) { return std::string("new content of ") + name; }

TEST(OlbKillChild, ReplacesRecords)
{
    char at[32] = "", dir[MAX_PATH] = "";
    if (!GetEnvironmentVariableA(kKillAt, at, sizeof at) || !GetEnvironmentVariableA(kKillDir, dir, sizeof dir))
        GTEST_SKIP() << "runs as the child of OlbSafeSave";
    FlOsHooks hooks = flGetOsHooks();
    realWrite() = hooks.writeFile;
    hooks.writeFile = killingWrite;
    writesLeft() = atoi(at);
    flSetOsHooks(&hooks);
    MsgRecorder rec;
    GmHandle lib = newLib(std::string(dir) + "\\kill.olb");
    ASSERT_EQ(1, store(lib, "r2", newText("r2")));
    ASSERT_EQ(1, store(lib, "R7", newText("r7")));
    ASSERT_EQ(1, store(lib, "n1", textOf("n1")));
    olbFreeLib(lib);
}

TEST(OlbSafeSave, AKillWhileReplacingLeavesEveryNameOldOrNew)
{
    int kills = 0;
    for (int k = 1; k < 200; ++k) {
        OlbDir dir;
        const std::string path = dir.file("kill.olb");
        {
            FixedClock clock;
            GmHandle lib = newLib(path);
            ASSERT_EQ(1, olbCreateFile(nullptr, lib, path.c_str()));
            for (const char* n : kOld) ASSERT_EQ(1, store(lib, n, oldText(n)));
            olbFreeLib(lib);
        }
        const DWORD code = runChild(dir.file(""), k, "ReplacesRecords");
        ASSERT_TRUE(code == 9 || code == 0) << "kill at write " << k << ": exit " << code;
        MsgRecorder rec;
        GmHandle lib = newLib(path);
        ASSERT_TRUE(olbVerify(nullptr, lib)) << "kill at write " << k;
        GmHandle hdr = olbReadLibHdr(nullptr, lib);
        ASSERT_NE(nullptr, hdr) << "kill at write " << k;
        auto read = [&](const char* name) {
            GmHandle r = olbReadObjNamed(nullptr, lib, name);
            std::string s = r ? recordText(r) : "<absent>";
            gmFree(r);
            return s;
        };
        // Every valid entry reads; a name stored again reads its old or its
        // new record, never nothing.
        int valid = 0;
        {
            const int32_t slots = olbHdrSlots(hdr);
            GmLock<unsigned char> p(hdr);
            const LibEntry* e = reinterpret_cast<const LibEntry*>(p.get() + kOlbHeadSize);
            for (int32_t i = 0; i < slots; ++i) valid += olbEntryIsValid(&e[i]) ? 1 : 0;
        }
        gmFree(hdr);
        for (const char* n : kOld) {
            const std::string got = read(n);
            const bool isReplaced = n == std::string("r2") || n == std::string("r7");
            if (!isReplaced) {
                EXPECT_EQ(oldText(n), got) << n << ", kill at write " << k;
                continue;
            }
            EXPECT_TRUE(got == oldText(n) || got == newText(n)) << n << ": " << got << ", kill at write " << k;
        }
        const std::string n1 = read("n1");
        EXPECT_TRUE(n1 == "<absent>" || n1 == textOf("n1")) << k;
        // A later store is never there without the earlier ones.
        if (read("r7") == newText("r7")) {
            EXPECT_EQ(newText("r2"), read("r2")) << k;
        }
        if (n1 != "<absent>") {
            EXPECT_EQ(newText("r7"), read("r7")) << k;
        }
        // At most the store that was stopped shows one name twice.
        EXPECT_LE(valid, 11) << k;
        EXPECT_GE(valid, 10) << k;
        olbFreeLib(lib);
        if (code == 0) {
            EXPECT_EQ(11, valid);
            break;
        }
        ++kills;
    }
    EXPECT_GE(kills, 8);
}

TEST(OlbSafeSave, AKillAtAnyWriteLeavesAWholeLibrary)
{
    int kills = 0;
    for (int k = 1; k < 200; ++k) {
        OlbDir dir;
        const std::string path = dir.file("kill.olb");
        {
            FixedClock clock;
            GmHandle lib = newLib(path);
            ASSERT_EQ(1, olbCreateFile(nullptr, lib, path.c_str()));
            ASSERT_EQ(1, store(lib, "r1", "first record"));
            ASSERT_EQ(1, store(lib, "r2", "second record"));
            olbFreeLib(lib);
        }
        const DWORD code = runChild(dir.file(""), k);
        ASSERT_TRUE(code == 9 || code == 0) << "kill at write " << k << ": exit " << code;
        MsgRecorder rec;
        GmHandle lib = newLib(path);
        GmHandle hdr = olbReadLibHdr(nullptr, lib);
        ASSERT_NE(nullptr, hdr) << "kill at write " << k;
        gmFree(hdr);
        auto read = [&](const char* name) {
            GmHandle r = olbReadObjNamed(nullptr, lib, name);
            std::string s = r ? recordText(r) : "<absent>";
            gmFree(r);
            return s;
        };
        EXPECT_EQ("first record", read("r1")) << k;
        EXPECT_EQ("second record", read("r2")) << k;
        // The records stored before the kill are there whole; from the
        // first absent one on, none is.
        bool absent = false;
        int stored = 0;
        for (const char* n : kNew) {
            const std::string got = read(n);
            if (got == "<absent>") {
                absent = true;
                continue;
            }
            EXPECT_FALSE(absent) << n << " after an absent record, kill at write " << k;
            EXPECT_EQ(textOf(n), got) << k;
            ++stored;
        }
        olbFreeLib(lib);
        if (code == 0) {
            EXPECT_EQ(4, stored);
            break;
        }
        ++kills;
    }
    // Every write of the child's saves was a kill point once.
    EXPECT_GE(kills, 10);
}
