// A program title, settings key and home folder of the test's own, so the
// tests that write files of the home folder run side by side.
#pragma once
#include <windows.h>
#include <string>
#include "foundation/appenv.h"
#include "foundation/cfg.h"
#include "foundation/msg.h"
#include "tests/foundation/fltestdir.h"

class PrnHome {
public:
    PrnHome()
    {
        static int serial = 0;
        title_ = "PrnJob" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++serial);
        msgInit(nullptr, title_.c_str());
        mwSetAppTitle(title_.c_str());
        appSetHomeDir(dir_.dir().c_str());
    }
    ~PrnHome()
    {
        char key[MAX_PATH];
        if (cfgKeyPath(key, sizeof key)) RegDeleteKeyA(HKEY_CURRENT_USER, key);
        mwSetAppTitle("");
        msgInit(nullptr, nullptr);
    }
    PrnHome(const PrnHome&) = delete;
    PrnHome& operator=(const PrnHome&) = delete;
    const std::string& title() const { return title_; }
    std::string path(const char* name) const { return dir_.dir() + name; }

private:
    FlTestDir dir_;
    std::string title_;
};
