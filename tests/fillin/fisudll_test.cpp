// The formula library of a form: formulas "@n" calling export n of the
// library beside the form, loading and freeing it, and the question asked
// once per form before a library is loaded.
#include <gtest/gtest.h>
#include <string>
#include "fillin/fishooks.h"
#include "fillin/fisudll.h"
#include "model/fopen.h"
#include "model/frm.h"
#include "tests/fillin/ibtest_util.h"
#include "tests/support/msgrecorder.h"

using namespace fistest;
using namespace ibtest;

namespace {
// Each test gets its own temporary folder with a copy of formulas.dll, and a host window whose
// child page carries the form. open() joins the two by naming the form's file in that folder and
// storing a library name in it; the formula and load calls are then made on that page. A
// MsgRecorder collects message boxes, so tests can count them and choose the answer. Hooks are set
// before open().
std::string nativeOf(std::string p)
{
    for (char& c : p)
        if (c == '/') c = '\\';
    return "Z:" + p;
}

bool loaded() { return GetModuleHandleA("formulas.dll") != nullptr; }

bool noConfirm() { return false; }

struct FisUserDll : testing::Test {
    HWND host = nullptr;
    HWND view = nullptr;
    std::string folder;
    MsgRecorder boxes;
    void SetUp() override
    {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        static int serial = 0;
        // Process id and counter keep folders apart: the second test of process 1234 uses
        // "fisudll1234_2".
        folder = std::string(temp) + "fisudll" + std::to_string(GetCurrentProcessId()) + "_" +
                 std::to_string(++serial) + "\\";
        ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
        ASSERT_TRUE(CopyFileA(nativeOf(FORMULAS_DLL).c_str(), (folder + "formulas.dll").c_str(), FALSE));
        host = newHost();
    }
    void TearDown() override
    {
        // The host goes first: its child page unloads the library on WM_DESTROY, and Windows will
        // not delete a DLL that is still loaded. One test destroys the host itself, hence the
        // check.
        if (IsWindow(host)) DestroyWindow(host);
        fisSetHooks(nullptr);
        DeleteFileA((folder + "formulas.dll").c_str());
        RemoveDirectoryA(folder.c_str());
    }
    // A page window on a form saved in the folder (or never saved) that
    // names the library (null: names none).
    void open(const char* library, bool saved = true)
    {
        GmHandle form = formWith(1);
        if (saved) frmSetFileName(form, (folder + "order.qz").c_str());
        // The length counts the closing zero, so "" is stored as a one-byte name, while null
        // stores no resource.
        if (library) frmSetRes(form, kFisResUserDll, library, static_cast<int32_t>(strlen(library)) + 1);
        view = pageWindow(host, form);
    }
    void safeOperation(bool on)
    {
        FisHooks h = fisDesignHooks();
        if (!on) h.optConfirmPrograms = noConfirm;
        fisSetHooks(&h);
    }
    std::string question() const
    {
        return "This form runs formulas from the library:\r\n  " + folder +
               "formulas.dll\r\nLoad the library and run them?";
    }
};
}  // namespace

TEST_F(FisUserDll, FormulasCallTheExportsByOrdinal)
{
    safeOperation(false);
    open("formulas.dll");
    const std::string eighty = "@" + std::string(78, '0') + "12";   // 80 characters after "@"
    // Without its last digit this reads as 79 zeros and a 1, so it asks for ordinal 1, not 12.
    const std::string more = "@" + std::string(79, '0') + "12";     // the 81st is not read
    // Ordinals wrap at 16 bits: 65548 - 65536 and -65524 + 65536 both reach export 12, while 65536
    // becomes 0 and gives 1 like "@0". Text after "@" that is not wholly a number also gives 1; a
    // bare "@" or a formula without "@" gives 0.
    const struct {
        std::string text;
        int16_t n;
        int16_t result;
    } cases[] = {
        {"@12", 4, 5},         {"@13", 4, 41},       {"@13", -3, -29},    {"@14", 0, 0x2345},
        {"@15", 4, 41},        {"@15", 0, 1},        {"@16", 0, -2},      {"@17", 0, 0},
        {"@x", 0, 1},          {"@12x", 0, 1},       {"@0", 0, 1},        {"@65536", 0, 1},
        {"@65548", 0, 5},      {"@-65524", 0, 5},    {"@+12", 0, 5},      {"@", 0, 0},
        {"12", 0, 0},          {"", 0, 0},           {eighty, 0, 5},      {more, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.result, ibRunDllFormula(view, c.n, c.text.c_str())) << c.text << " " << c.n;
        // Nothing holds the library here, so each call must load and free it by itself.
        EXPECT_FALSE(loaded()) << c.text;
    }
    EXPECT_EQ(0, ibRunDllFormula(view, 0, nullptr));
    EXPECT_EQ(0u, boxes.count());
}

TEST_F(FisUserDll, BothConventionsLeaveTheStackAsItWas)
{
    safeOperation(false);
    open("formulas.dll");
    HMODULE m = fisLoadUserDll(view);
    ASSERT_NE(nullptr, m);
    // Needs 32 bits: exports 13 and 15 each add 10 * 124750 + 500 = 1248000, and 16 takes off
    // 1000, which makes 2495000. The many rounds let any stack drift per call add up.
    int32_t sum = 0;
    for (int16_t i = 0; i < 500; ++i) {
        sum += dllCallOrdinal(view, m, 13, i);
        sum += dllCallOrdinal(view, m, 15, i);
        sum += dllCallOrdinal(view, m, 16, i);
    }
    // Twice the sum of 10i + 1 over 0..499, less 2 per round.
    EXPECT_EQ(2 * (10 * 124750 + 500) - 1000, sum);
    EXPECT_EQ(0, dllCallOrdinal(view, nullptr, 12, 0));
    EXPECT_EQ(0, dllCallOrdinal(view, m, 0, 0));
    EXPECT_EQ(0, dllCallOrdinal(view, m, 99, 0));
}

TEST_F(FisUserDll, KeptInstanceServesUntilFreed)
{
    safeOperation(false);
    open("formulas.dll");
    {
        // The record that keeps the library stays with the state.
        EXPECT_NE(nullptr, fisLoadUserDll(view));
        LeakCheck leaks;
        EXPECT_TRUE(loaded());
        // Running a formula while the library is held must not unload it.
        EXPECT_EQ(5, ibRunDllFormula(view, 0, "@12"));
        EXPECT_TRUE(loaded());
        fisFreeUserDll(view);
        EXPECT_FALSE(loaded());
        fisFreeUserDll(view);
        EXPECT_EQ(nullptr, fisUserDllInstance(view));
        // Loading again must reuse the kept record, or the delta would not be 0. It also leaves
        // the library loaded for the window-closing check.
        EXPECT_NE(nullptr, fisLoadUserDll(view));
        EXPECT_EQ(0, leaks.delta());
    }
    // A window that closes with its library loaded frees it.
    DestroyWindow(host);
    EXPECT_FALSE(loaded());
    EXPECT_EQ(0u, boxes.count());
}

TEST_F(FisUserDll, MissingLibraryIsReportedAtEveryCall)
{
    safeOperation(false);
    const struct {
        const char* library;
        bool saved;
        const char* shown;   // "" nothing
    } cases[] = {
        {"absent.dll", true, "Failed to load absent.dll"},
        {nullptr, true, ""},
        {"", true, ""},
        {"formulas.dll", false, "Failed to load formulas.dll"},   // a form never saved has no folder
    };
    for (const auto& c : cases) {
        open(c.library, c.saved);
        boxes.clear();
        EXPECT_EQ(1, ibRunDllFormula(view, 0, "@12"));
        EXPECT_EQ(1, ibRunDllFormula(view, 0, "@3"));
        EXPECT_EQ(nullptr, fisLoadUserDll(view));
        // Three calls give three boxes, so an earlier failure does not silence later ones. Without
        // a library name nothing is shown, yet the formula still gives 1.
        const size_t expected = *c.shown ? 3u : 0u;
        ASSERT_EQ(expected, boxes.count()) << (c.library ? c.library : "none");
        for (const RecordedBox& b : boxes.boxes()) {
            EXPECT_EQ(c.shown, b.text);
            EXPECT_EQ(nullptr, b.owner);
        }
        DestroyWindow(view);
    }
}

TEST_F(FisUserDll, OnlyTheFormsFolderIsSearched)
{
    safeOperation(false);
    open("C:\\elsewhere\\formulas.dll");
    char path[MAX_PATH], named[MAX_PATH];
    EXPECT_TRUE(fisUserDllPath(view, path, named));
    // The folder stored with the name is dropped from the path, while named returns the text as
    // stored.
    EXPECT_EQ(folder + "formulas.dll", path);
    EXPECT_STREQ("C:\\elsewhere\\formulas.dll", named);
    EXPECT_EQ(5, ibRunDllFormula(view, 0, "@12"));
}

TEST_F(FisUserDll, OneQuestionPerFormUnderSafeOperation)
{
    // Without a safeOperation call the question is asked. Answering No gives 1, as a library that
    // fails to load does, and each round opens a new form to be asked about.
    const struct {
        int answer;
        int16_t result;
    } cases[] = {{IDNO, 1}, {IDYES, 5}};
    for (const auto& c : cases) {
        open("formulas.dll");
        boxes.clear();
        boxes.answer(c.answer);
        EXPECT_EQ(c.result, ibRunDllFormula(view, 0, "@12"));
        ASSERT_EQ(1u, boxes.count());
        EXPECT_EQ(question(), boxes.last().text);
        EXPECT_EQ(static_cast<unsigned>(MB_YESNO | MB_ICONQUESTION), boxes.last().type);
        // Never asked again for this form, whatever was answered.
        EXPECT_EQ(c.result, ibRunDllFormula(view, 0, "@12"));
        // After Yes this load holds the library, so closing the page below has to free it.
        EXPECT_EQ(c.answer == IDYES, fisLoadUserDll(view) != nullptr);
        EXPECT_EQ(1u, boxes.count());
        DestroyWindow(view);
        EXPECT_FALSE(loaded());
    }
}
