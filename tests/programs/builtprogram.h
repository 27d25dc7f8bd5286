// One of the built programs started where the build put it (so the help
// pages and samples beside it are its own), found by its process id, and
// ended in every case: a run still going at the end is terminated.
#pragma once
#include <windows.h>
#include <functional>
#include <string>
#include "tests/programs/ownframe.h"

namespace builtprogram {

inline std::string builtPath(const char* name)
{
    std::string p = std::string("Z:") + PROGRAM_DIR + "/" + name;
    for (char& c : p)
        if (c == '/') c = '\\';
    return p;
}

// Polls for up to the given tenths of a second.
inline bool waitFor(const std::function<bool()>& done, int tenths = 300)
{
    for (int i = 0; i < tenths; ++i) {
        if (done()) return true;
        Sleep(100);
    }
    return done();
}

// Keeps a value of a program's registry key as it was: the destructor puts
// it back (or removes it when there was none). Construct it before the
// program starts, so it outlives what the program writes at exit.
class KeptValue {
public:
    KeptValue(const char* key, const char* name) : key_(key), name_(name)
    {
        HKEY k;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_READ, &k) != 0) return;
        DWORD size = 0;
        had_ = RegQueryValueExA(k, name, nullptr, &type_, nullptr, &size) == 0;
        if (had_ && size) {
            old_.resize(size);
            RegQueryValueExA(k, name, nullptr, &type_, reinterpret_cast<BYTE*>(&old_[0]), &size);
        }
        RegCloseKey(k);
    }
    KeptValue(const KeptValue&) = delete;
    KeptValue& operator=(const KeptValue&) = delete;
    ~KeptValue()
    {
        HKEY k;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, key_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr) != 0)
            return;
        if (had_)
            RegSetValueExA(k, name_.c_str(), 0, type_, reinterpret_cast<const BYTE*>(old_.data()),
                           static_cast<DWORD>(old_.size()));
        else
            RegDeleteValueA(k, name_.c_str());
        RegCloseKey(k);
    }

private:
    std::string key_, name_, old_;
    bool had_ = false;
    DWORD type_ = REG_SZ;
};

// Sets a string setting for the scope; what was there comes back after.
class SettingGuard {
public:
    SettingGuard(const char* key, const char* name, const std::string& value) : kept_(key, name)
    {
        HKEY k;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr) != 0) return;
        RegSetValueExA(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.data()), static_cast<DWORD>(value.size()));
        RegCloseKey(k);
    }

private:
    KeptValue kept_;
};

class Program {
public:
    PROCESS_INFORMATION pi = {};
    HWND frame = nullptr, client = nullptr;

    // Starts exe (a name in the build folder) with the arguments and waits
    // for its shown frame of the class and its MDI client.
    Program(const char* exe, const char* frameClass, const std::string& args = "")
    {
        std::string cmd = "\"" + builtPath(exe) + "\"" + (args.empty() ? "" : " " + args);
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        if (!CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return;
        waitFor([&] {
            frame = findOwnFrame(pi.dwProcessId, frameClass, "");
            client = frame && IsWindowVisible(frame) ? FindWindowExA(frame, nullptr, "MDICLIENT", nullptr) : nullptr;
            return client != nullptr;
        });
        if (!client) frame = nullptr;
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program() { close(); }

    // The first document window, waiting for it.
    HWND doc(int tenths = 300) const
    {
        HWND d = nullptr;
        waitFor([&] { return (d = client ? FindWindowExA(client, nullptr, "xqzdoc", nullptr) : nullptr) != nullptr; },
                tenths);
        return d;
    }

    // Closes the frame; the exit code, or 1001 when it had to be ended.
    DWORD close()
    {
        if (!pi.hProcess) return 1001;
        DWORD code = 1001;
        if (frame) PostMessageA(frame, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(pi.hProcess, 20000) == WAIT_OBJECT_0) GetExitCodeProcess(pi.hProcess, &code);
        if (code >= 1000) {
            TerminateProcess(pi.hProcess, 1);
            WaitForSingleObject(pi.hProcess, 20000);
        }
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        pi = {};
        frame = client = nullptr;
        return code;
    }
};

}  // namespace builtprogram
