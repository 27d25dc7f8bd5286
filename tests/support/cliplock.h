// The clipboard is one for every program on the desktop, and the test
// programs run side by side: a test that puts something on it and looks at
// it again holds this lock for its whole run, so no other test process
// changes the clipboard in between. Opening it also tries again for a
// while, as the desktop's own clipboard watcher may hold it for a moment.
#pragma once
#include <windows.h>

class ClipboardTestLock {
public:
    ClipboardTestLock() : mutex_(CreateMutexA(nullptr, FALSE, "QuillvaneTestClipboard"))
    {
        // An abandoned lock (a test process that died holding it) is ours too.
        if (mutex_) {
            const DWORD r = WaitForSingleObject(mutex_, 120000);
            owned_ = r == WAIT_OBJECT_0 || r == WAIT_ABANDONED;
        }
    }
    ~ClipboardTestLock()
    {
        if (owned_) ReleaseMutex(mutex_);
        if (mutex_) CloseHandle(mutex_);
    }
    ClipboardTestLock(const ClipboardTestLock&) = delete;
    ClipboardTestLock& operator=(const ClipboardTestLock&) = delete;
private:
    HANDLE mutex_;
    bool owned_ = false;
};

// OpenClipboard, tried again for up to five seconds while it is held: under
// a loaded emulated desktop the clipboard watcher and a program that does not
// take the lock can hold it for a good while.
inline bool testOpenClipboard(HWND owner)
{
    for (int i = 0; i < 500; ++i) {
        if (OpenClipboard(owner)) return true;
        Sleep(10);
    }
    return false;
}

// Holds the clipboard open from another thread until it ends: a program
// that finds it held elsewhere.
class ClipboardHeld {
public:
    ClipboardHeld()
    {
        opened_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        release_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        thread_ = CreateThread(nullptr, 0, run, this, 0, nullptr);
        WaitForSingleObject(opened_, 10000);
    }
    ~ClipboardHeld()
    {
        SetEvent(release_);
        WaitForSingleObject(thread_, 10000);
        CloseHandle(thread_);
        CloseHandle(opened_);
        CloseHandle(release_);
    }
    ClipboardHeld(const ClipboardHeld&) = delete;
    ClipboardHeld& operator=(const ClipboardHeld&) = delete;
    bool held = false;

private:
    static DWORD WINAPI run(void* p)
    {
        ClipboardHeld* self = static_cast<ClipboardHeld*>(p);
        // The desktop's clipboard watcher may hold it for a moment.
        self->held = testOpenClipboard(nullptr);
        SetEvent(self->opened_);
        WaitForSingleObject(self->release_, 10000);
        if (self->held) CloseClipboard();
        return 0;
    }
    HANDLE opened_, release_, thread_;
};
