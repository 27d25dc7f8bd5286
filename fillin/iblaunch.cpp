// Starting programs named by commands.
#include "fillin/iblaunch.h"
#include <cstring>
#include <string>
#include "fillin/fishooks.h"
#include "foundation/msg.h"
#include "foundation/wnd.h"

namespace {
const size_t kLineMax = 260;

// Reads at most `most` characters, so the text need not end within them, and changes only the
// letters a to z; other characters compare as they stand.
std::string upper(const char* s, size_t most)
{
    std::string u(s, strnlen(s, most));
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return u;
}

// The folder of a path, upper case, without its last backslash.
std::string folderOf(const std::string& path)
{
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The folder must come in upper case and without a last backslash, as folderOf gives it for an
// upper-case path. Whole names are compared, so a subfolder of the Windows folder does not match.
// The calls answer 0 on failure and the needed size when the buffer is too small, so both cases
// are ruled out before the buffer is used.
bool isSystemFolder(const std::string& folder)
{
    char windows[MAX_PATH] = "", system[MAX_PATH] = "";
    const UINT nw = GetWindowsDirectoryA(windows, MAX_PATH);
    const UINT ns = GetSystemDirectoryA(system, MAX_PATH);
    if (nw > 0 && nw < MAX_PATH && folder == upper(windows, MAX_PATH)) return true;
    return ns > 0 && ns < MAX_PATH && folder == upper(system, MAX_PATH);
}
}  // namespace

bool ibIsNotepad(const char* commandLine)
{
    if (!commandLine) return false;
    std::string line = upper(commandLine, kLineMax);
    if (!line.empty() && line[0] == '"') line.erase(0, 1);
    // Looks for the first ".EXE" that ends a word, so a folder such as "A.EXES" does not end the
    // program name. For "notepad.exe a.txt" exe is 7 and end is 11, where a blank stands, and
    // program becomes "NOTEPAD.EXE". A command without the extension, such as "notepad a.txt",
    // answers false.
    size_t exe = line.find(".EXE");
    while (exe != std::string::npos) {
        const size_t end = exe + 4;
        if (end == line.size() || line[end] == ' ' || line[end] == '"') break;
        exe = line.find(".EXE", exe + 1);
    }
    if (exe == std::string::npos) return false;
    const std::string program = line.substr(0, exe + 4);
    const size_t slash = program.find_last_of("\\/");
    const std::string name = slash == std::string::npos ? program : program.substr(slash + 1);
    if (name != "NOTEPAD.EXE") return false;
    // A Notepad of any other folder could be any program: only the system's
    // own skips the question, so a bare name is resolved the way starting
    // it would find it.
    if (slash != std::string::npos) return isSystemFolder(folderOf(program));
    char found[MAX_PATH] = "";
    const DWORD n = SearchPathA(nullptr, name.c_str(), nullptr, MAX_PATH, found, nullptr);
    return n > 0 && n < MAX_PATH && isSystemFolder(folderOf(upper(found, MAX_PATH)));
}

bool ibRunProgram(HWND w, const char* commandLine) { return wndRunProgram(w, commandLine) != 0; }

bool ibConfirmRun(HWND w, const char* commandLine)
{
    if (!commandLine || !commandLine[0]) return false;
    // The option is tested first, so the folders are looked up only when programs are to be
    // confirmed.
    if (fisHooks().optConfirmPrograms() && !ibIsNotepad(commandLine)) {
        const std::string text =
            std::string("Warning!!  Are you sure you want to execute the command:\r\n  ") + commandLine + "?";
        if (msgMessage(w, text.c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
    }
    return ibRunProgram(w, commandLine);
}
