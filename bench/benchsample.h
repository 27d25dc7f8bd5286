// A sampling profiler for the bench programs' "profile" runs: a thread
// stops the main thread every millisecond and counts where it stood. Samples
// inside the program are printed by address (resolve them with nm), those in
// system modules by module name.
#pragma once
#include <windows.h>
#include <cstdio>
#include <map>
#include <string>

struct Sampler {
    HANDLE target;
    volatile bool stop;
    // Filled without allocating: the stopped thread may hold the heap's lock.
    DWORD eips[1 << 16];
    int n;
};

inline DWORD WINAPI sample(void* arg)
{
    Sampler* s = static_cast<Sampler*>(arg);
    while (!s->stop) {
        Sleep(1);
        if (SuspendThread(s->target) == static_cast<DWORD>(-1)) continue;
        CONTEXT c;
        c.ContextFlags = CONTEXT_CONTROL;
        if (GetThreadContext(s->target, &c) && s->n < (1 << 16)) s->eips[s->n++] = c.Eip;
        ResumeThread(s->target);
    }
    return 0;
}

inline void printProfile(const Sampler& s)
{
    std::map<DWORD, int> hits;
    for (int i = 0; i < s.n; ++i) ++hits[s.eips[i]];
    std::map<std::string, int> modules;
    for (const auto& h : hits) {
        HMODULE m = nullptr;
        char name[MAX_PATH] = "?";
        if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                               reinterpret_cast<LPCSTR>(h.first), &m))
            GetModuleFileNameA(m, name, sizeof name);
        if (m == GetModuleHandleA(nullptr)) printf("exe\t%08lx\t%d\n", h.first, h.second);
        else modules[name] += h.second;
    }
    for (const auto& m : modules) printf("dll\t%s\t%d\n", m.first.c_str(), m.second);
}
