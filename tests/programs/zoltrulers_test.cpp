// The runtime's rulers as a user meets them: the sample form, designed with
// rulers, opens in zolt without them; "&Ruler" shows and hides them; the
// form file is the same byte for byte afterwards and opens without rulers
// again.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "tests/programs/designuser.h"

using namespace designuser;

namespace {
std::string fileBytes(const std::string& path)
{
    std::string out;
    HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    if (f == INVALID_HANDLE_VALUE) return out;
    char buf[4096];
    DWORD n = 0;
    while (ReadFile(f, buf, sizeof buf, &n, nullptr) && n) out.append(buf, n);
    CloseHandle(f);
    return out;
}

// zolt started on a form in the folder (its home folder too).
struct Zolt {
    PROCESS_INFORMATION pi = {};
    HWND frame = nullptr, doc = nullptr, view = nullptr, corner = nullptr;

    bool start(const UserFolder& folder, const char* form)
    {
        const std::string exe = folder.file("zolt.exe");
        if (!exists(exe) && !folder.copyIn(builtFile("zolt.exe"), "zolt.exe")) return false;
        std::string cmd = "\"" + exe + "\" \"" + folder.file(form) + "\"";
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        if (!CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, folder.dir.c_str(), &si, &pi))
            return false;
        return poll([&] {
            frame = findOwnFrame(pi.dwProcessId, "Zolt", "Zolt");
            HWND client = frame ? FindWindowExA(frame, nullptr, "MDICLIENT", nullptr) : nullptr;
            doc = client ? FindWindowExA(client, nullptr, "xqzdoc", nullptr) : nullptr;
            view = doc ? FindWindowExA(doc, nullptr, "vxkz_ws", nullptr) : nullptr;
            corner = doc ? FindWindowExA(doc, nullptr, "qz_rulerbtn", nullptr) : nullptr;
            return view && corner && IsWindowVisible(view);
        });
    }
    POINT viewAt() const
    {
        RECT r = {};
        GetWindowRect(view, &r);
        POINT p = {r.left, r.top};
        ScreenToClient(doc, &p);
        return p;
    }
    bool rulersShown() const { return IsWindowVisible(corner) != 0; }
    // Waits until the rulers are shown or hidden and the view has moved.
    bool settles(bool shown, LONG origin) const
    {
        return poll([&] { return rulersShown() == shown && viewAt().x == origin && viewAt().y == origin; }, 10000);
    }
    DWORD close()
    {
        DWORD code = 1001;
        if (frame) PostMessageA(frame, WM_CLOSE, 0, 0);
        if (pi.hProcess && WaitForSingleObject(pi.hProcess, kPatience) == WAIT_OBJECT_0)
            GetExitCodeProcess(pi.hProcess, &code);
        end();
        return code;
    }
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
    ~Zolt() { end(); }
};
}  // namespace

TEST(ZoltRulers, RulerSwitchFollowsThePageWindowAndLeavesTheForm)
{
    UserFolder folder("zoltrulers");
    ASSERT_TRUE(folder.addSample("form.qz"));
    const std::string before = fileBytes(folder.file("form.qz"));
    ASSERT_FALSE(before.empty());
    {
        Zolt z;
        ASSERT_TRUE(z.start(folder, "form.qz"));
        EXPECT_TRUE(z.settles(false, 0)) << "opened with rulers";
        const struct {
            bool shown;
            LONG origin;
        } steps[] = {{true, 16}, {false, 0}, {true, 16}};
        for (const auto& s : steps) {
            PostMessageA(z.frame, WM_COMMAND, 606, 0);
            EXPECT_TRUE(z.settles(s.shown, s.origin)) << "after switching to " << s.shown;
        }
        EXPECT_TRUE(dialogsOf(z.pi.dwProcessId).empty());
        EXPECT_EQ(0u, z.close());
    }
    EXPECT_TRUE(fileBytes(folder.file("form.qz")) == before) << "the form file changed";
    // Nothing of the switch went with the form: it opens without rulers again.
    Zolt again;
    ASSERT_TRUE(again.start(folder, "form.qz"));
    EXPECT_TRUE(again.settles(false, 0));
    EXPECT_EQ(0u, again.close());
}
