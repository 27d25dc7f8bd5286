// Starting programs and opening documents, web links and mail through the
// shell. Every start goes through one launcher so that tests can see the
// exact verb and command line without starting anything.
#include "foundation/wnd.h"
#include "foundation/msg.h"
#include <shellapi.h>
#include <cstring>
#include <string>

namespace {
intptr_t realLauncher(const WndLaunch& what)
{
    if (what.kind == kLaunchShell)
        return reinterpret_cast<intptr_t>(
            ShellExecuteA(what.owner, what.verb, what.target, nullptr, nullptr, what.show));
    // CreateProcess may write into the command line: hand it a copy.
    std::string cmd = what.commandLine ? what.commandLine : "";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(what.application, what.commandLine ? &cmd[0] : nullptr, nullptr, nullptr,
                        FALSE, 0, nullptr, nullptr, &si, &pi))
        return 0;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return 1;
}

WndLauncherFn g_launcher = realLauncher;

intptr_t startProcess(HWND owner, const char* application, const char* commandLine)
{
    WndLaunch what = {kLaunchProcess, owner, application, commandLine, nullptr, nullptr, 0};
    return g_launcher(what);
}

intptr_t shellOpen(HWND owner, const char* target, int show)
{
    WndLaunch what = {kLaunchShell, owner, nullptr, nullptr, "open", target, show};
    return g_launcher(what);
}

std::string upperCase(const char* s)
{
    std::string u = s;
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return u;
}

// An unquoted program path with blanks would let the platform try each
// shorter path first ("c:\program.exe" for "c:\program files\..."), so the
// program part up to its ".exe" is quoted.
std::string quotedProgram(const char* commandLine)
{
    std::string cmd = commandLine;
    if (cmd.empty() || cmd[0] == '"') return cmd;
    std::string upper = upperCase(commandLine);
    size_t exe = upper.find(".EXE");
    while (exe != std::string::npos) {
        size_t end = exe + 4;
        if (end == upper.size() || upper[end] == ' ') {
            if (cmd.find(' ') < end) return "\"" + cmd.substr(0, end) + "\"" + cmd.substr(end);
            return cmd;
        }
        exe = upper.find(".EXE", exe + 1);
    }
    return cmd;
}
}  // namespace

WndLauncherFn wndSetLauncher(WndLauncherFn launcher)
{
    WndLauncherFn old = g_launcher;
    g_launcher = launcher ? launcher : realLauncher;
    return old;
}

int wndRunProgram(HWND owner, const char* commandLine)
{
    if (!commandLine) commandLine = "";
    std::string first = quotedProgram(commandLine);
    if (startProcess(owner, nullptr, first.c_str())) return 1;

    // Second try: the application named explicitly, its arguments apart.
    std::string upper = upperCase(commandLine);
    size_t exe = upper.find(".EXE ");
    intptr_t ok;
    if (exe != std::string::npos && exe + 5 < upper.size()) {
        std::string application = upper.substr(0, exe + 4);
        std::string rest = std::string(commandLine).substr(exe + 5);
        ok = startProcess(owner, application.c_str(), rest.c_str());
    } else {
        ok = startProcess(owner, upper.c_str(), nullptr);
    }
    if (ok) return 1;

    std::string text = std::string("Failed to execute: \r\n") + commandLine;
    msgMessage(owner, text.c_str(), MB_OK | MB_ICONEXCLAMATION);
    return 0;
}

int wndOpenInNotepad(HWND owner, const char* path)
{
    std::string cmd = std::string("notepad.exe \"") + (path ? path : "") + "\"";
    return wndRunProgram(owner, cmd.c_str());
}

intptr_t wndOpenUrl(HWND owner, const char* target)
{
    // A document or page the user asked for is opened shown.
    if (target) return shellOpen(owner, target, SW_SHOWNORMAL);
    return shellOpen(owner, "browser", SW_SHOWDEFAULT);
}

intptr_t wndSendMail(HWND owner, const char* address)
{
    static const char kPrefix[] = "mailto:";
    const size_t n = sizeof kPrefix - 1;
    if (address && strlen(address) >= n && _strnicmp(address, kPrefix, n) == 0) address += n;
    GmHandle text = gmFromStr(kPrefix);
    if (!text) return 0;
    if (!gmStrCat(text, address ? address : "")) {
        gmFree(text);
        return 0;
    }
    intptr_t result;
    {
        GmLock<char> p(text);
        result = shellOpen(owner, p.get(), SW_SHOWDEFAULT);
    }
    gmFree(text);
    return result;
}

intptr_t wndLaunch(const WndLaunch& what) { return g_launcher(what); }
