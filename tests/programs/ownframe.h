// Finds the frame of one process by class and title: program tests run side
// by side, and another test's copy of the same program must not be closed.
// The title is matched as a prefix: a maximised document adds its own title
// after the program's.
#pragma once
#include <windows.h>
#include <cstring>

namespace ownframe_detail {
struct FindArgs {
    DWORD pid;
    const char* cls;
    const char* title;
    HWND found;
};
inline BOOL CALLBACK match(HWND w, LPARAM lp)
{
    FindArgs* a = reinterpret_cast<FindArgs*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    char name[64] = {}, text[256] = {};
    GetClassNameA(w, name, sizeof name);
    GetWindowTextA(w, text, sizeof text);
    if (pid == a->pid && strcmp(name, a->cls) == 0 && strncmp(text, a->title, strlen(a->title)) == 0) {
        a->found = w;
        return FALSE;
    }
    return TRUE;
}
}  // namespace ownframe_detail

inline HWND findOwnFrame(DWORD pid, const char* frameClass, const char* title)
{
    ownframe_detail::FindArgs a = {pid, frameClass, title, nullptr};
    EnumWindows(ownframe_detail::match, reinterpret_cast<LPARAM>(&a));
    return a.found;
}
