// The programs of the build folder keep their set-up files and palette
// there. A test that starts them there begins as a first start does, with
// none left by an earlier test: the tests run in shards, so which ran before
// is not fixed.
#pragma once
#include <windows.h>
#include <string>

inline void forgetBuiltSetup()
{
    for (const char* name : {"~qzsetup", "~kzsetup", "quvane.pal"})
        DeleteFileA((std::string("Z:") + PROGRAM_DIR + "/" + name).c_str());
}
