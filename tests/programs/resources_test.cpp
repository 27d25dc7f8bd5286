// What each program carries in its resources: the month and day names both
// load at start, the small value dialogs of both, the choice and progress
// templates of both (the runtime's long record loops show progress), and the
// runtime's date and search dialogs, and the DataView's menus, icons and
// cursors in the runtime.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "tests/programs/progfiles.h"

namespace {
class Module : public progtest::ProgramFile {
public:
    using ProgramFile::ProgramFile;
    std::string text(UINT id) const
    {
        char buf[256] = "";
        LoadStringA(get(), id, buf, sizeof buf);
        return buf;
    }
    bool dialog(const char* name) const { return FindResourceA(get(), name, RT_DIALOG) != nullptr; }
};
}  // namespace

TEST(ProgramResources, NamesAndTemplatesWhereTheyBelong)
{
    for (const char* exe : {"qzedit.exe", "zolt.exe"}) {
        Module m(exe);
        ASSERT_TRUE(m.get()) << exe;
        EXPECT_EQ(m.text(300).substr(0, 17), "January@February@") << exe;
        EXPECT_EQ(m.text(303), "Sun@Mon@Tue@Wed@Thu@Fri@Sat@") << exe;
        EXPECT_EQ(m.text(962), "Number of columnes must be greater than 0") << exe;
        for (const char* t : {"txspacing", "value", "colrow"}) EXPECT_TRUE(m.dialog(t)) << exe << " " << t;
        bool runtime = std::string(exe) == "zolt.exe";
        EXPECT_TRUE(m.dialog("choice")) << exe;
        EXPECT_TRUE(m.dialog("progress")) << exe;
        for (const char* t : {"seldate", "seldate_sort", "seldaterange", "seldaterange_sort",
                              "seldaterange2_sort_ok", "searchoptn", "searchtext", "searchtext_sort",
                              "seldaterange2", "seldaterange2_sort", "searchtext_sort_sa"})
            EXPECT_EQ(m.dialog(t), runtime) << exe << " " << t;
        for (const char* t : {"DRS_OPTN", "DRS_SELFLD", "drs_numrange", "srhtext", "srhtext_0", "srhnumbers",
                              "dbsrh_fld", "dlgmultisel"})
            EXPECT_EQ(m.dialog(t), runtime) << exe << " " << t;
        for (const char* t : {"objname", "scanobjname", "shownames"})
            EXPECT_EQ(m.dialog(t), !runtime) << exe << " " << t;
        for (const char* t : {"txfind", "nonmodalfind"}) EXPECT_TRUE(m.dialog(t)) << exe << " " << t;
        // The chart sheets: the design program's Edit Object, the runtime's Modify Graph.
        for (const char* t : {"bachpropdata", "xyppropattr", "xypproplabels", "xyppropext"})
            EXPECT_TRUE(m.dialog(t)) << exe << " " << t;
        EXPECT_TRUE(FindResourceA(m.get(), "datawin", RT_MENU)) << exe;
        EXPECT_EQ(m.text(1041), "Entry") << exe;
        EXPECT_EQ(m.text(1124), "Equation Field") << exe;
        EXPECT_EQ(m.text(520).substr(0, 31), "To select an object in the work") << exe;
    }
}

TEST(ProgramResources, TheRuntimeCarriesTheDataViewsMenusIconsAndCursors)
{
    Module m("zolt.exe");
    ASSERT_TRUE(m.get());
    for (const char* t : {"KZ_DATAVIEW", "KZ_DVS", "KZ_QUERYVIEW"}) {
        HMENU menu = LoadMenuA(m.get(), t);
        EXPECT_NE(nullptr, menu) << t;
        if (menu) {
            EXPECT_GT(GetMenuItemCount(menu), 0) << t;
            DestroyMenu(menu);
        }
    }
    for (const char* t : {"xdv", "xdv_scart", "xqv"}) EXPECT_NE(nullptr, FindResourceA(m.get(), t, RT_GROUP_ICON)) << t;
    for (const char* t : {"guideh", "block"}) EXPECT_NE(nullptr, FindResourceA(m.get(), t, RT_GROUP_CURSOR)) << t;
}
