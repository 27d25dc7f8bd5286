// The order form's fields walked as a user walks them: Tab typed on the
// keyboard makes each field, cell and control that takes typed input current
// in turn (the message line names it), Shift+Tab goes back, and Save Record
// on the untouched form offers to go to its first required field.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "tests/programs/userinput.h"
#include "tests/programs/zoltpage.h"
#include "tests/programs/zoltuser.h"

using namespace zoltuser;
using namespace zoltpage;

TEST(ZoltFields, TabWalksTheOrderFormAndSaveGoesToTheFirstRequiredField)
{
    Install in("fields");
    ASSERT_TRUE(in.copyIn(sampleFile("order.qz"), "order.qz"));
    Zolt z(in.exe);
    ASSERT_TRUE(z.open(in.file("order.qz"))) << z.openDialogs();
    mouseAside(z);
    // Total (an equation) and Date (a stamped date) take no typing; the
    // table's cells follow row by row.
    const std::vector<std::string> order = {"Customer",     "Qty",          "Price",        "Notes",
                                            "Items (0, 0)", "Items (1, 0)", "Items (0, 1)", "Items (1, 1)",
                                            "Air",          "Sea",          "Gift"};
    // The form opens with its first field, Customer, entered.
    ASSERT_TRUE(poll([&] { return messageLine(z) == "Customer"; })) << messageLine(z) << z.openDialogs();
    for (const std::string& field : order) {
        if (field == "Customer") continue;
        if (field == "Price") {
            // Qty's rule reads Qty, which is still empty: that is said, and
            // the focus moves on.
            ASSERT_TRUE(progtest::typeKeys(z.frame, "tab"));
            ASSERT_TRUE(z.answerBox("No data for validation", IDOK)) << z.openDialogs();
            ASSERT_TRUE(poll([&] { return messageLine(z) == field; })) << messageLine(z);
            continue;
        }
        ASSERT_TRUE(typeUntil(z, "tab", field)) << field << ": the line shows \"" << messageLine(z) << "\""
                                                << z.openDialogs();
    }
    for (const char* field : {"Sea", "Air", "Items (1, 1)"})
        EXPECT_TRUE(typeUntil(z, "shift+tab", field)) << field << ": the line shows \"" << messageLine(z) << "\"";
    ASSERT_TRUE(z.pressCtrl('S'));
    EXPECT_TRUE(z.answerBox("You have 2 fields that must be filled. Go to the first unfilled field now?\r\n"
                            "You can use F4 to tab into the next required field.",
                            IDOK))
        << z.openDialogs();
    EXPECT_TRUE(poll([&] { return messageLine(z) == "Customer"; })) << messageLine(z);
    // Customer is current: Tab goes on to Qty.
    EXPECT_TRUE(typeUntil(z, "tab", "Qty")) << messageLine(z);
    EXPECT_EQ(0u, z.close()) << z.openDialogs();
}
