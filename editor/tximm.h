// The input-method calls the editor makes, through a table: the system's
// by default, a recording fake in tests.
#pragma once
#include <windows.h>
#include <imm.h>

struct TxImmCalls {
    HIMC(WINAPI* getContext)(HWND window);
    BOOL(WINAPI* releaseContext)(HWND window, HIMC context);
    LONG(WINAPI* getCompositionString)(HIMC context, DWORD index, LPVOID buffer, DWORD length);
    BOOL(WINAPI* setCompositionFont)(HIMC context, LPLOGFONTA font);
    BOOL(WINAPI* notify)(HIMC context, DWORD action, DWORD index, DWORD value);
};

// The table in force (never null).
const TxImmCalls& txImm();
// Installs a table (null: the system's again); the one before.
const TxImmCalls* txSetImmCalls(const TxImmCalls* calls);

// The window's input context for the length of a scope; false without one.
class TxImmContext {
public:
    explicit TxImmContext(HWND window) : window_(window), context_(txImm().getContext(window)) {}
    ~TxImmContext()
    {
        if (context_) txImm().releaseContext(window_, context_);
    }
    TxImmContext(const TxImmContext&) = delete;
    TxImmContext& operator=(const TxImmContext&) = delete;
    explicit operator bool() const { return context_ != nullptr; }
    HIMC get() const { return context_; }

private:
    HWND window_;
    HIMC context_;
};
