// winctl: waits for a top-level window of a class and closes it, and does
// to a program's windows what a user does (tests/programs/userinput.h).
//   winctl wait  <class> <seconds>            exit 0 when the window exists
//   winctl close <class> <seconds>            posts WM_CLOSE to it, exit 0 when sent
//   winctl child <class> <child class> <seconds>
//                                             exit 0 when the window holds a
//                                             visible descendant of that class
//   winctl note  <file> <text>...              adds the texts as one line to the
//                                             file (a stand-in viewer: tests
//                                             see what a program would open)
// The commands below take a window: <class> (a top-level window) or
// <class>/<child class> (its first visible descendant of that class),
// waited for up to 10 seconds. Points are client pixels of that window;
// the modifiers right, shift, ctrl and double may follow.
//   winctl click   <window> <x> <y> [right] [shift] [ctrl] [double]
//                                             posts a press and a release
//                                             (with double: a double click)
//   winctl drag    <window> <x1> <y1> <x2> <y2> [right] [shift] [ctrl]
//                                             posts a press, moves of at most
//                                             8 pixels and the release
//   winctl command <window> <id> [lParam]     posts WM_COMMAND
//   winctl keys    <window> <keys>...          brings the window's frame
//                                             forward and types the keys on
//                                             the keyboard: "ctrl+o", "enter",
//                                             "alt+f x", "a" (userinput.h)
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "tests/programs/userinput.h"

static HWND waitFor(const char* cls, int seconds)
{
    for (int i = 0; i < seconds * 10; ++i) {
        HWND w = FindWindowA(cls, nullptr);
        if (w) return w;
        Sleep(100);
    }
    return nullptr;
}

struct ChildSearch {
    const char* cls;
    HWND found;
};

static BOOL CALLBACK matchChild(HWND w, LPARAM lp)
{
    ChildSearch* s = reinterpret_cast<ChildSearch*>(lp);
    char name[64] = "";
    GetClassNameA(w, name, sizeof name);
    if (lstrcmpiA(name, s->cls) == 0 && IsWindowVisible(w)) {
        s->found = w;
        return FALSE;
    }
    return TRUE;
}

static HWND findChild(HWND w, const char* childCls)
{
    ChildSearch s = {childCls, nullptr};
    EnumChildWindows(w, matchChild, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

static bool waitForChild(const char* cls, const char* childCls, int seconds)
{
    for (int i = 0; i < seconds * 10; ++i) {
        if (HWND w = FindWindowA(cls, nullptr))
            if (findChild(w, childCls)) return true;
        Sleep(100);
    }
    return false;
}

// "<class>" or "<class>/<child class>", waited for.
static HWND windowOf(const std::string& name, int seconds = 10)
{
    const size_t slash = name.find('/');
    const std::string top = name.substr(0, slash);
    for (int i = 0; i < seconds * 10; ++i) {
        if (HWND w = FindWindowA(top.c_str(), nullptr)) {
            if (slash == std::string::npos) return w;
            if (HWND c = findChild(w, name.substr(slash + 1).c_str())) return c;
        }
        Sleep(100);
    }
    return nullptr;
}

static int note(const char* path, int n, char** texts)
{
    FILE* f = fopen(path, "a");
    if (!f) return 1;
    for (int i = 0; i < n; ++i) fprintf(f, "%s%s", i ? " " : "", texts[i]);
    fputc('\n', f);
    return fclose(f) == 0 ? 0 : 1;
}

struct Modifiers {
    progtest::Button button = progtest::Button::Left;
    WPARAM keys = 0;
    bool twice = false;
};

// The words after the points; false on one that is none of them.
static bool modifiers(int n, char** words, Modifiers* out)
{
    for (int i = 0; i < n; ++i) {
        if (strcmp(words[i], "right") == 0) out->button = progtest::Button::Right;
        else if (strcmp(words[i], "left") == 0) out->button = progtest::Button::Left;
        else if (strcmp(words[i], "shift") == 0) out->keys |= MK_SHIFT;
        else if (strcmp(words[i], "ctrl") == 0) out->keys |= MK_CONTROL;
        else if (strcmp(words[i], "double") == 0) out->twice = true;
        else {
            fprintf(stderr, "winctl: unknown word %s\n", words[i]);
            return false;
        }
    }
    return true;
}

static const char kUsage[] =
    "usage: winctl wait|close <class> [seconds] | child <class> <child class> [seconds]"
    " | note <file> <text>...\n"
    "       winctl click <window> <x> <y> [right] [shift] [ctrl] [double]\n"
    "       winctl drag <window> <x1> <y1> <x2> <y2> [right] [shift] [ctrl]\n"
    "       winctl command <window> <id> [lParam]\n"
    "       winctl keys <window> <keys>...   (\"ctrl+o\", \"enter\", \"alt+f x\", \"a\")\n"
    "  <window>: <class> or <class>/<child class>; points in its client pixels\n";

// The commands that act on a window: 0 done, 1 no window or not done, 2 bad
// arguments; -1 for every other command.
static int act(int argc, char** argv)
{
    const std::string cmd = argv[1];
    const bool known = cmd == "click" || cmd == "drag" || cmd == "command" || cmd == "keys";
    if (!known) return -1;
    const int needed = cmd == "click" ? 5 : cmd == "drag" ? 7 : 4;
    if (argc < needed) {
        fputs(kUsage, stderr);
        return 2;
    }
    HWND w = windowOf(argv[2]);
    if (!w) {
        fprintf(stderr, "winctl: no window %s\n", argv[2]);
        return 1;
    }
    if (cmd == "command") {
        progtest::postCommand(w, atoi(argv[3]), argc > 4 ? static_cast<LPARAM>(strtol(argv[4], nullptr, 0)) : 0);
        return 0;
    }
    if (cmd == "keys") {
        std::string keys;
        for (int i = 3; i < argc; ++i) keys += (i > 3 ? " " : "") + std::string(argv[i]);
        std::vector<progtest::KeyStroke> strokes;
        if (!progtest::parseKeys(keys, &strokes)) {
            fprintf(stderr, "winctl: keys not understood: %s\n", keys.c_str());
            return 2;
        }
        return progtest::typeKeys(GetAncestor(w, GA_ROOT), keys) ? 0 : 1;
    }
    Modifiers m;
    const POINT from = {atoi(argv[3]), atoi(argv[4])};
    if (cmd == "click") {
        if (!modifiers(argc - 5, argv + 5, &m)) return 2;
        if (m.twice) progtest::postDoubleClick(w, from, m.button, m.keys);
        else progtest::postClick(w, from, m.button, m.keys);
        return 0;
    }
    if (!modifiers(argc - 7, argv + 7, &m) || m.twice) return 2;
    progtest::postDrag(w, from, POINT{atoi(argv[5]), atoi(argv[6])}, m.button, m.keys);
    return 0;
}

int main(int argc, char** argv)
{
    if (argc >= 3 && strcmp(argv[1], "note") == 0) return note(argv[2], argc - 3, argv + 3);
    if (argc >= 4 && strcmp(argv[1], "child") == 0) {
        const int seconds = argc > 4 ? atoi(argv[4]) : 10;
        if (waitForChild(argv[2], argv[3], seconds)) return 0;
        fprintf(stderr, "winctl: no window of class %s in %s\n", argv[3], argv[2]);
        return 1;
    }
    if (argc >= 2) {
        const int done = act(argc, argv);
        if (done >= 0) return done;
    }
    if (argc < 3) {
        fputs(kUsage, stderr);
        return 2;
    }
    int seconds = argc > 3 ? atoi(argv[3]) : 10;
    HWND w = waitFor(argv[2], seconds);
    if (!w) {
        fprintf(stderr, "winctl: no window of class %s\n", argv[2]);
        return 1;
    }
    if (strcmp(argv[1], "close") == 0) PostMessageA(w, WM_CLOSE, 0, 0);
    return 0;
}
