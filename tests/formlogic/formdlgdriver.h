// Drives a modal dialog of the code under test from a thread timer, which
// the dialog's own modal loop dispatches: each tick finds the dialog of this
// thread and runs the next step on it. Message boxes go to a MsgRecorder and
// file dialogs to a runner, so the dialog is the only window.
#pragma once
#include <windows.h>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

class FormDlgDriver {
public:
    typedef std::function<void(HWND)> Step;
    explicit FormDlgDriver(std::vector<Step> steps) : steps_(std::move(steps))
    {
        current() = this;
        timer_ = SetTimer(nullptr, 0, 20, tick);
    }
    ~FormDlgDriver()
    {
        KillTimer(nullptr, timer_);
        current() = nullptr;
    }
    FormDlgDriver(const FormDlgDriver&) = delete;
    FormDlgDriver& operator=(const FormDlgDriver&) = delete;
    // True when the dialog outlived its steps (it was then cancelled).
    bool overran() const { return overran_; }
    size_t done() const { return next_; }

    static Step command(int id, int code = 0)
    {
        return [id, code](HWND dlg) {
            SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(GetDlgItem(dlg, id)));
        };
    }
    static Step type(int id, const char* text)
    {
        std::string t = text;
        return [id, t](HWND dlg) { SetDlgItemTextA(dlg, id, t.c_str()); };
    }
    static std::string text(HWND dlg, int id)
    {
        char buf[512] = "";
        GetDlgItemTextA(dlg, id, buf, sizeof buf);
        return buf;
    }

private:
    static FormDlgDriver*& current()
    {
        static FormDlgDriver* d = nullptr;
        return d;
    }
    static BOOL CALLBACK findDialog(HWND w, LPARAM out)
    {
        char cls[16];
        if (IsWindowVisible(w) && GetClassNameA(w, cls, sizeof cls) && strcmp(cls, "#32770") == 0) {
            *reinterpret_cast<HWND*>(out) = w;
            return FALSE;
        }
        return TRUE;
    }
    static void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD)
    {
        FormDlgDriver* d = current();
        HWND dlg = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), findDialog, reinterpret_cast<LPARAM>(&dlg));
        if (!dlg || !d || d->busy_) return;
        d->busy_ = true;
        if (d->next_ >= d->steps_.size()) {
            d->overran_ = true;
            EndDialog(dlg, 0);
        } else {
            d->steps_[d->next_++](dlg);
        }
        d->busy_ = false;
    }
    std::vector<Step> steps_;
    size_t next_ = 0;
    bool overran_ = false;
    bool busy_ = false;
    UINT_PTR timer_;
};
