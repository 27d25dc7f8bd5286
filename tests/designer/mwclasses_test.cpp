// The window classes the design program registers at start-up.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <string>
#include <vector>
#include "designer/app.h"
#include "model/pgwin.h"
#include "designer/sbar.h"
#include "workspace/wsutilwnd.h"

namespace {
struct ClassRow {
    const char* name;
    int extra;   // window bytes
};
// The rows of the start-up table whose windows exist, in its order.
const ClassRow kStartClasses[] = {
    {"qzedit", 20},       {"xqzdoc", 30},         {"vxqz_ws", 36},      {"qz_util", 8},
    {"qz_msg", 0},        {"qz_clrmenu", 4},      {"qz_ruler", 8},      {"qz_rulerbtn", 16},
    {"qz_pgwin", 8},      {"vx_Data", 8},         {"bmpbtnctrl", 0},    {"qzobjbtnctrl", 4},
    {"olbobtnctrl", 0},   {"qz_flashtxw_class", 12}, {"qz_btnlist", 8},
    {"qzimgfctrl", 4},    {"qzcalendar", 4},
};
// Classes the same calls register beside them.
const char* const kAlsoRegistered[] = {"zv_scrollbtn", "qz_color2", "stxwin"};

bool registered(HINSTANCE inst, const char* name, WNDCLASSEXA* out = nullptr)
{
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    const bool found = GetClassInfoExA(inst, name, &wc) != 0;
    if (out) *out = wc;
    return found;
}
}  // namespace

TEST(StartClasses, EveryClassWhoseWindowExistsIsThereAfterStartUp)
{
    HINSTANCE inst = GetModuleHandleA(nullptr);
    // Classes that earlier tests of this process registered go first, so
    // start-up's registration runs whole; they stay registered afterwards,
    // now by the program's own registration.
    std::vector<std::string> all, had;
    for (const ClassRow& row : kStartClasses) all.push_back(row.name);
    all.insert(all.end(), std::begin(kAlsoRegistered), std::end(kAlsoRegistered));
    for (const std::string& name : all)
        if (registered(inst, name.c_str())) {
            had.push_back(name);
            ASSERT_TRUE(UnregisterClassA(name.c_str(), inst)) << name;
        }
    // Start-up's page services register the popup page window before the rest.
    ASSERT_NE(pgwRegisterClass(inst), 0);
    ASSERT_EQ(mwRegisterClasses(inst, "qzedit"), 1);
    for (const ClassRow& row : kStartClasses) {
        WNDCLASSEXA wc;
        EXPECT_TRUE(registered(inst, row.name, &wc)) << row.name;
        EXPECT_EQ(wc.cbWndExtra, row.extra) << row.name;
    }
    // The page view's drag-zoom window is served by the status window's procedure.
    WNDCLASSEXA util, status;
    ASSERT_TRUE(registered(inst, "qz_util", &util));
    ASSERT_TRUE(registered(inst, "qz_msg", &status));
    EXPECT_EQ(util.lpfnWndProc, status.lpfnWndProc);
    EXPECT_EQ(util.lpfnWndProc, sbarWndProc);
    EXPECT_EQ(util.hbrBackground, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
    EXPECT_EQ(util.hCursor, LoadCursor(nullptr, IDC_ARROW));
    // A second registration of the drag-zoom class (a program started again) is no failure.
    EXPECT_TRUE(wsRegisterUtilClass(inst, sbarWndProc));
    // Classes registered only here go again.
    for (const std::string& name : all)
        if (std::find(had.begin(), had.end(), name) == had.end()) UnregisterClassA(name.c_str(), inst);
}
