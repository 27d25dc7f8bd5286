// A set-up test's own settings key and folder: made before each test and
// removed after it, with the records the test loaded freed.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "foundation/app.h"
#include "foundation/cfg.h"
#include "shell/envfile.h"

struct SetupDirTest : testing::Test {
    const std::string tag;   // names the key and the folder: two suites never share them
    const std::string title = "Test Version 5.22 " + tag + " " + std::to_string(GetCurrentProcessId());
    std::string dir;
    explicit SetupDirTest(const char* t) : tag(t) {}
    void SetUp() override
    {
        cfgSetKeyNames("Quillvane Pro", title.c_str());
        char base[MAX_PATH];
        GetTempPathA(sizeof base, base);
        dir = std::string(base) + tag + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(dir.c_str(), nullptr);
    }
    void TearDown() override
    {
        envSaveSetup(nullptr, file("discard").c_str());   // frees the records
        for (const char* f : {"discard", "a", "b", "c"}) DeleteFileA(file(f).c_str());
        RemoveDirectoryA(dir.c_str());
        RegDeleteKeyA(HKEY_CURRENT_USER, ("Software\\Tallowmere\\Quillvane Pro\\" + title).c_str());
        cfgSetKeyNames("", "");
        appSetRuntime(0);
    }
    std::string file(const char* name) const { return dir + "\\" + name; }

};
