// winctl: waits for a top-level window of a class and closes it.
//   winctl wait  <class> <seconds>            exit 0 when the window exists
//   winctl close <class> <seconds>            posts WM_CLOSE to it, exit 0 when sent
//   winctl child <class> <child class> <seconds>
//                                             exit 0 when the window holds a
//                                             visible descendant of that class
//   winctl note  <file> <text>...              adds the texts as one line to the
//                                             file (a stand-in viewer: tests
//                                             see what a program would open)
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

static bool waitForChild(const char* cls, const char* childCls, int seconds)
{
    for (int i = 0; i < seconds * 10; ++i) {
        if (HWND w = FindWindowA(cls, nullptr)) {
            ChildSearch s = {childCls, nullptr};
            EnumChildWindows(w, matchChild, reinterpret_cast<LPARAM>(&s));
            if (s.found) return true;
        }
        Sleep(100);
    }
    return false;
}

static int note(const char* path, int n, char** texts)
{
    FILE* f = fopen(path, "a");
    if (!f) return 1;
    for (int i = 0; i < n; ++i) fprintf(f, "%s%s", i ? " " : "", texts[i]);
    fputc('\n', f);
    return fclose(f) == 0 ? 0 : 1;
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
    if (argc < 3) {
        fprintf(stderr, "usage: winctl wait|close <class> [seconds] | child <class> <child class> [seconds]"
                        " | note <file> <text>...\n");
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
