// What another process finds on the clipboard: tools/cliplist run as a
// child, its lines read back.
#pragma once
#include <windows.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "tests/programs/progfiles.h"
#include "tests/programs/progwindows.h"

namespace progtest {

// Runs tools/cliplist with an output file; its lines, none when it failed.
inline std::vector<std::string> clipList(const std::string& folder)
{
    const std::string out = folder + "\\formats.txt";
    std::string cmd = "\"" + progtest::builtFile("tools/cliplist.exe") + "\" \"" + out + "\"";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    std::vector<std::string> lines;
    if (!CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return lines;
    DWORD code = 1001;
    if (WaitForSingleObject(pi.hProcess, progtest::kPatience) == WAIT_OBJECT_0) GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    if (code != 0) return lines;
    std::ifstream f(out);
    for (std::string l; std::getline(f, l);) lines.push_back(l);
    return lines;
}

// The byte count cliplist gave for the format of that name; -1 when absent.
inline long listedBytes(const std::vector<std::string>& lines, const std::string& name)
{
    for (const std::string& l : lines) {
        std::istringstream in(l);
        long id = 0, bytes = -1;
        std::string n;
        if (in >> id >> n >> bytes && n == name) return bytes;
    }
    return -1;
}

inline std::string joined(const std::vector<std::string>& lines)
{
    std::string s;
    for (const std::string& l : lines) s += l + "; ";
    return s;
}

}  // namespace progtest
