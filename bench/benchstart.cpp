// benchstart: the runtime from start to its first frame and on to its exit
// after WM_CLOSE, against the system's notepad.exe doing the same.
//   benchstart <path of zolt.exe>
// Prints the medians in ms and their ratio.
#include "bench/benchutil.h"
#include <string>

namespace {
const int kRounds = 5;
const DWORD kWaitMs = 60000;

// Starts the program, waits for a visible top-level window of the class,
// closes it and waits for the exit; answers the ms taken, -1 on failure.
double startAndClose(const std::string& commandLine, const char* windowClass)
{
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    std::string cmd = commandLine;
    const double t0 = benchNow();
    if (!CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return -1;
    HWND frame = nullptr;
    while (benchNow() - t0 < kWaitMs) {
        frame = FindWindowA(windowClass, nullptr);
        if (frame && IsWindowVisible(frame)) break;
        frame = nullptr;
        if (WaitForSingleObject(pi.hProcess, 1) == WAIT_OBJECT_0) break;
    }
    double taken = -1;
    if (frame) {
        PostMessageA(frame, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(pi.hProcess, kWaitMs) == WAIT_OBJECT_0) taken = benchNow() - t0;
    }
    if (taken < 0) TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return taken;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: benchstart <path of zolt.exe>\n");
        return 2;
    }
    const std::string zolt = std::string("\"") + argv[1] + "\"";
    std::vector<double> a, b;
    for (int r = 0; r < kRounds; ++r) {
        const double ta = startAndClose(zolt, "Zolt");
        const double tb = startAndClose("notepad.exe", "Notepad");
        if (ta < 0 || tb < 0) {
            fprintf(stderr, "benchstart: a program did not start or close\n");
            return 1;
        }
        a.push_back(ta);
        b.push_back(tb);
    }
    const double ma = benchMedian(a), mb = benchMedian(b);
    printf("start\tzolt vs notepad\t%.1f\t%.1f\t%.2f\n", ma, mb, mb > 0 ? ma / mb : 0);
    return 0;
}
