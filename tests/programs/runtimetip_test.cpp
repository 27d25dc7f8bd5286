// zolt's start-up as a new user meets it: the tip of the day shows before
// the file of the command line opens, and a user who turned it off sees the
// file at once.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "tests/programs/designuser.h"

namespace {
using namespace designuser;

const char kRuntimeKey[] = "Software\\Tallowmere\\Quillvane Pro\\Zolt Version 5.22";

// The runtime's "TipOfDay" setting; null removes it (a setting never made).
void setTipState(const char* value)
{
    HKEY k;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kRuntimeKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr) != 0)
        return;
    if (value)
        // Stored without its terminator like every setting.
        RegSetValueExA(k, "TipOfDay", 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                       static_cast<DWORD>(strlen(value)));
    else
        RegDeleteValueA(k, "TipOfDay");
    RegCloseKey(k);
}

std::string tipState()
{
    char text[64] = "";
    DWORD size = sizeof text - 1, type = 0;
    HKEY k;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kRuntimeKey, 0, KEY_READ, &k) != 0) return "(no key)";
    const LONG rc = RegQueryValueExA(k, "TipOfDay", nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(k);
    if (rc != 0) return "(none)";
    text[size] = 0;
    return text;
}

// Every other program test starts zolt without the tip, as the design
// program's are started without theirs.
class QuietRuntimeStart : public testing::Environment {
public:
    void SetUp() override { setTipState("0 0"); }
};
testing::Environment* const g_quietRuntime = testing::AddGlobalTestEnvironment(new QuietRuntimeStart);

// A copy of zolt and its tips in a folder of its own (its home folder, so
// its set-up file is a first run's), started on a copy of the sample form.
class RuntimeUser {
public:
    UserFolder folder;
    PROCESS_INFORMATION pi = {};
    HWND frame = nullptr, client = nullptr;

    explicit RuntimeUser(const char* tag) : folder(tag) {}
    ~RuntimeUser() { end(); }

    DWORD pid() const { return pi.dwProcessId; }

    // True once the frame and its MDI client are shown.
    bool start()
    {
        if (!folder.copyIn(builtFile("zolt.exe"), "zolt.exe") || !folder.copyIn(builtFile("zolttips.txt"), "zolttips.txt") ||
            !folder.addSample())
            return false;
        std::string cmd = "\"" + folder.file("zolt.exe") + "\" \"" + folder.file("sample.qz") + "\"";
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        if (!CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, folder.dir.c_str(), &si, &pi))
            return false;
        return poll([&] {
            frame = findOwnFrame(pi.dwProcessId, "Zolt", "Zolt");
            client = frame && IsWindowVisible(frame) ? FindWindowExA(frame, nullptr, "MDICLIENT", nullptr) : nullptr;
            return client != nullptr;
        });
    }

    HWND doc() const { return client ? FindWindowExA(client, nullptr, "xqzdoc", nullptr) : nullptr; }

    HWND tip(DWORD limit = kPatience) const
    {
        HWND found = nullptr;
        poll(
            [&] {
                for (HWND d : dialogsOf(pid()))
                    if (windowText(d) == "Tip of the Day") found = d;
                return found != nullptr;
            },
            limit);
        return found;
    }

    std::string openDialogs() const
    {
        std::string s;
        for (HWND d : dialogsOf(pid())) s += describe(d) + "\n";
        return s.empty() ? "(no dialog)" : s;
    }

    // Closes the program; the exit code, or 1001 when it had to be ended.
    DWORD close()
    {
        if (!pi.hProcess) return 1001;
        if (frame) PostMessageA(frame, WM_CLOSE, 0, 0);
        DWORD code = 1001;
        if (WaitForSingleObject(pi.hProcess, kPatience) == WAIT_OBJECT_0) GetExitCodeProcess(pi.hProcess, &code);
        end();
        return code;
    }

private:
    void end()
    {
        if (pi.hProcess && WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(pi.hProcess, 1);
            WaitForSingleObject(pi.hProcess, 10000);
        }
        if (pi.hThread) CloseHandle(pi.hThread);
        if (pi.hProcess) CloseHandle(pi.hProcess);
        pi = {};
    }
};

// Puts the quiet state back whatever the test did.
struct QuietAgain {
    ~QuietAgain() { setTipState("0 0"); }
};
}  // namespace

TEST(RuntimeTip, AFirstStartShowsTheTipBeforeTheFile)
{
    QuietAgain quiet;
    setTipState(nullptr);
    RuntimeUser user("tipfirst");
    ASSERT_TRUE(user.start());
    HWND tip = user.tip();
    ASSERT_NE(tip, nullptr) << user.openDialogs();
    // The first tip of the runtime's file, with the box to keep them on.
    EXPECT_EQ(controlText(GetDlgItem(tip, 100)), "Press Tab to move to the next field of the form.");
    DWORD_PTR checked = 0;
    ASSERT_TRUE(SendMessageTimeoutA(GetDlgItem(tip, 104), BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 5000, &checked));
    EXPECT_EQ(checked, static_cast<DWORD_PTR>(BST_CHECKED));
    // Start-up waits on it: the command line's file is not open yet.
    EXPECT_EQ(user.doc(), nullptr);
    press(tip, IDOK);
    EXPECT_TRUE(poll([&] { return !IsWindow(tip); })) << user.openDialogs();
    EXPECT_TRUE(poll([&] { return user.doc() != nullptr; })) << user.openDialogs();
    // Shown once, on at the next start, the next tip kept.
    EXPECT_EQ(tipState(), "1 1");
    EXPECT_EQ(user.close(), 0u);
}

TEST(RuntimeTip, TurnedOffTheFileOpensWithoutIt)
{
    QuietAgain quiet;
    setTipState("0 1");
    RuntimeUser user("tipoff");
    ASSERT_TRUE(user.start());
    // The file is posted after the tip's place in start-up: once it is open,
    // a tip would have been shown already.
    ASSERT_TRUE(poll([&] { return user.doc() != nullptr; })) << user.openDialogs();
    EXPECT_EQ(user.tip(0), nullptr) << user.openDialogs();
    EXPECT_EQ(tipState(), "0 1");
    EXPECT_EQ(user.close(), 0u);
}
