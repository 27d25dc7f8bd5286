// The design program started as a new user would: a copy of the built
// program in a folder of its own (its home folder, so the set-up file is
// fresh), found by its own process id, and ended in every case: a run that
// has not exited by teardown is terminated, and the folder is removed.
#pragma once
#include <windows.h>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "tests/programs/progfiles.h"
#include "tests/programs/progrun.h"
#include "tests/programs/progwindows.h"

namespace freshdesign {

using progtest::className;
using progtest::docsOf;
using progtest::nativePath;
using progtest::removeTree;

// Polls for up to tenths of a second (30 s); never a fixed wait before a check.
inline bool waitFor(const std::function<bool()>& done, int tenths = 300)
{
    return progtest::poll(done, static_cast<DWORD>(tenths) * 100);
}

inline std::string text(HWND w) { return progtest::windowTextOf(w); }

// A visible top-level window of the process with the class, and a caption
// starting with the given text (any caption when null).
inline HWND findTop(DWORD pid, const char* cls, const char* caption)
{
    return progtest::findTop(pid, cls, caption, true);
}

inline HWND waitTop(DWORD pid, const char* cls, const char* caption, int tenths = 300)
{
    return progtest::waitTop(pid, cls, caption, static_cast<DWORD>(tenths) * 100);
}

// The texts of a box's static controls, joined by newlines.
inline std::string staticTexts(HWND box)
{
    std::string all;
    for (HWND c = box ? GetWindow(box, GW_CHILD) : nullptr; c; c = GetWindow(c, GW_HWNDNEXT)) {
        std::string t = text(c);
        if (className(c) == "Static" && !t.empty()) all += (all.empty() ? "" : "\n") + t;
    }
    return all;
}

class FreshDesign : public progtest::Program {
public:
    progtest::UserFolder folder;

    // tag keeps the folders of the tests of one process apart.
    explicit FreshDesign(const char* tag) : Program(progtest::kDesign), folder(std::string("fresh") + tag)
    {
        dir = folder.dir;
        exe = folder.addProgram("qzedit.exe");
        if (exe.empty()) return;
        // Ready once start-up's "Untitled" document is there.
        start("", [&] {
            std::vector<HWND> d = docs();
            return !d.empty() && text(d[0]).compare(0, 8, "Untitled") == 0;
        });
        if (!client) frame = nullptr;
    }
    ~FreshDesign() { end(); }

    HWND box(const char* caption = nullptr, int tenths = 300) const
    {
        return waitTop(pid(), "#32770", caption, tenths);
    }
};

}  // namespace freshdesign
