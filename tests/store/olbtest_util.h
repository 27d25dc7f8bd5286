// Helpers of the library container tests: a scratch folder, a fixed clock,
// records, libraries built by the store itself, and write-failure injection.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>
#include "foundation/flfile.h"
#include "store/olb.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

class OlbDir {
public:
    OlbDir()
    {
        char base[MAX_PATH];
        GetTempPathA(sizeof base, base);
        static int serial = 0;
        path_ = std::string(base) + "olbtest" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++serial);
        CreateDirectoryA(path_.c_str(), nullptr);
    }
    ~OlbDir()
    {
        for (const std::string& f : files()) DeleteFileA((path_ + "\\" + f).c_str());
        RemoveDirectoryA(path_.c_str());
    }
    std::string file(const std::string& name) const { return path_ + "\\" + name; }
    std::vector<std::string> files() const
    {
        std::vector<std::string> out;
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA((path_ + "\\*").c_str(), &fd);
        if (h == INVALID_HANDLE_VALUE) return out;
        do {
            if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) out.push_back(fd.cFileName);
        } while (FindNextFileA(h, &fd));
        FindClose(h);
        return out;
    }
private:
    std::string path_;
};

// A clock the tests set: every time the store writes is this value.
inline int32_t& olbTestNow()
{
    static int32_t now = 1700000000;
    return now;
}
inline int32_t olbTestClock() { return olbTestNow(); }

class FixedClock {
public:
    explicit FixedClock(int32_t at = 1700000000) : old_(olbSetClock(olbTestClock)) { olbTestNow() = at; }
    ~FixedClock() { olbSetClock(old_); }
private:
    OlbClockFn old_;
};

// A typed record: length word, kind, then the text with its NUL.
inline GmHandle makeRecord(const std::string& text, int16_t kind = 7)
{
    std::vector<uint8_t> body(2 + text.size() + 1);
    memcpy(body.data(), &kind, 2);
    memcpy(body.data() + 2, text.c_str(), text.size() + 1);
    return gmPrefixFromBytes(body.data(), static_cast<int32_t>(body.size()));
}

inline std::string recordText(GmHandle record)
{
    if (!record || gmPrefixSize(record) < 7) return "<none>";
    GmLock<char> p(record);
    return std::string(p.get() + 6);
}

inline GmHandle newLib(const std::string& path, const char* type = "OLB", GmHandle id = nullptr)
{
    return olbNewLib(nullptr, kOlbKind, id, type, "Quillvane Object Lib (*.olb)\0*.olb\0", "olb", path.c_str());
}

// Stores a record of the given text under the given name.
inline int store(GmHandle lib, const std::string& name, const std::string& text)
{
    GmHandle r = makeRecord(text);
    int ok = olbAppendObj(nullptr, lib, r, name.c_str());
    gmFree(r);
    return ok;
}

inline LibHdr headOf(const Bytes& b, size_t pos)
{
    LibHdr h;
    memcpy(&h, &b[pos], sizeof h);
    return h;
}
inline LibEntry entryOf(const Bytes& b, size_t pos, int slot)
{
    LibEntry e;
    memcpy(&e, &b[pos + kOlbHeadSize + kOlbEntrySize * slot], sizeof e);
    return e;
}

// Fails the n-th write from now on (1 = the next one), and every write
// after it while armed.
class WriteFailure {
public:
    explicit WriteFailure(int n)
    {
        saved_ = flGetOsHooks();
        FlOsHooks hooks = saved_;
        hooks.writeFile = failingWrite;
        real() = saved_.writeFile;
        countdown() = n;
        flSetOsHooks(&hooks);
    }
    ~WriteFailure() { flSetOsHooks(&saved_); }
    static int& countdown()
    {
        static int n = 0;
        return n;
    }
private:
    static decltype(FlOsHooks::writeFile)& real()
    {
        static decltype(FlOsHooks::writeFile) fn = nullptr;
        return fn;
    }
    static BOOL WINAPI failingWrite(HANDLE h, LPCVOID p, DWORD n, LPDWORD done, LPOVERLAPPED o)
    {
        if (countdown() > 0 && --countdown() == 0) countdown() = -1;
        if (countdown() < 0) {
            if (done) *done = 0;
            SetLastError(ERROR_DISK_FULL);
            return FALSE;
        }
        return real()(h, p, n, done, o);
    }
    FlOsHooks saved_;
};
