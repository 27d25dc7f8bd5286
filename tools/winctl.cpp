// winctl: waits for a top-level window of a class and closes it.
//   winctl wait  <class> <seconds>   exit 0 when the window exists
//   winctl close <class> <seconds>   posts WM_CLOSE to it, exit 0 when sent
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

int main(int argc, char** argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: winctl wait|close <class> [seconds]\n");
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
