// A settings key and home folder of the test's own. The settings live in the
// registry, one for every test process on the desktop: a home folder set in
// the shared key sends another process's files to this test's folder (and
// back), so a test that moves the home folder does it under a key of its own,
// removed again when it ends.
#pragma once
#include <windows.h>
#include <string>
#include "foundation/appenv.h"
#include "foundation/cfg.h"

class OwnHome {
public:
    explicit OwnHome(const std::string& folder)
    {
        static int serial = 0;
        const std::string title =
            "Home test " + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++serial);
        cfgSetKeyNames("Quillvane Pro", title.c_str());
        appSetHomeDir(folder.c_str());
    }
    ~OwnHome()
    {
        char key[MAX_PATH];
        if (cfgKeyPath(key, sizeof key)) RegDeleteKeyA(HKEY_CURRENT_USER, key);
        cfgSetKeyNames("", "");
    }
    OwnHome(const OwnHome&) = delete;
    OwnHome& operator=(const OwnHome&) = delete;
};
