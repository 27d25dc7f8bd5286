// Helpers of the page view and document command tests: a frame with an MDI
// client, a scripted file dialog and saved forms in the temporary folder.
#pragma once
#include "tests/workspace/wstest_util.h"
#include <cstring>
#include <string>
#include "foundation/appenv.h"
#include "designer/docfile.h"
#include "shell/envfile.h"
#include "model/envsetup.h"
#include "designer/wsproc.h"
#include "designer/wspagecmd.h"
#include "foundation/fldlg.h"
#include "model/pfile.h"
#include "workspace/btnctl.h"
#include "workspace/rulpair.h"

// The next file dialog answers this path (empty: Cancel) and records what it was given.
struct FileDialogScript {
    static FileDialogScript& get()
    {
        static FileDialogScript s;
        return s;
    }
    std::string answer;
    std::string shownFile, title, filter;
    bool save = false;
    int runs = 0;
    static BOOL run(bool save, OPENFILENAMEA* ofn)
    {
        FileDialogScript& s = get();
        ++s.runs;
        s.save = save;
        s.shownFile = ofn->lpstrFile ? ofn->lpstrFile : "";
        s.title = ofn->lpstrTitle ? ofn->lpstrTitle : "";
        s.filter.clear();
        for (const char* p = ofn->lpstrFilter; p && *p; p += strlen(p) + 1) s.filter += std::string(p) + "|";
        if (s.answer.empty()) return FALSE;
        strcpy(ofn->lpstrFile, s.answer.c_str());
        return TRUE;
    }
};

inline std::string tempDir()
{
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    return temp;
}

inline std::string samplePath()
{
    std::string path = std::string("Z:") + QUILLVANE_SOURCE_DIR + "/samples/sample.qz";
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

struct DocFrame : testing::Test {
    HWND frame = nullptr;
    HWND client = nullptr;
    std::string dir;
    FlDialogRunFn oldRunner = nullptr;
    void SetUp() override
    {
        appSetRuntime(0);
        static bool classes = false;
        if (!classes) {
            rulRegisterClasses(GetModuleHandleA(nullptr));
            btnRegisterClasses(GetModuleHandleA(nullptr));
        }
        classes = true;
        frame = newHost();
        CLIENTCREATESTRUCT ccs = {nullptr, 0x7F00};
        client = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 620, 440,
                                 frame, nullptr, GetModuleHandleA(nullptr), &ccs);
        ASSERT_NE(client, nullptr);
        ShowWindow(frame, SW_SHOW);
        dir = tempDir();
        hostLog().clear();
        FileDialogScript::get() = FileDialogScript();
        oldRunner = flSetDialogRunner(&FileDialogScript::run);
    }
    void TearDown() override
    {
        flSetDialogRunner(oldRunner);
        DestroyWindow(frame);
        if (!setupFile.empty()) {
            // The set-up records go with the test: written aside and freed.
            envSaveSetup(nullptr, setupFile.c_str());
            DeleteFileA(setupFile.c_str());
        }
    }
    // The set-up records with their defaults, as a first start has them (no
    // file of that name in the test folder); freed at teardown.
    std::string setupFile;
    void loadDefaultSetup(const char* name)
    {
        setupFile = dir + name;
        DeleteFileA(setupFile.c_str());
        envLoadSetup(setupFile.c_str());
    }
    // A saved form of n pages; answers its path.
    std::string savedForm(const char* name, int n, const char* password = nullptr)
    {
        std::string path = dir + name;
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(path.c_str());
        GmHandle form = formWith(n);
        if (password) form = frmSetPassword(form, password);
        EXPECT_TRUE(qzfSaveForm(nullptr, path.c_str(), form, false, false));
        frmFree(form);
        return path;
    }
    int docCount() { return mwCountDocs(client); }
};
