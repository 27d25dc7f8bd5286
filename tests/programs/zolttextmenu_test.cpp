// The runtime's "&Text" menu follows the text edit: while a plain text box
// of the order form is edited (Customer, its first field, entered when the
// form opens; the report table's first cell, the report page's first tab
// stop; Customer again when clicked), "&Date and Time..." is offered and the
// formatting items are not.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "tests/programs/progprobe.h"
#include "tests/programs/userinput.h"
#include "tests/programs/zoltpage.h"
#include "tests/programs/zoltuser.h"

using namespace zoltuser;
using namespace zoltpage;

namespace {
// The Text menu's items as the menu shows them when opened: "on" or "grey"
// for the items of interest, keyed by id.
std::string textMenuLook(progtest::Probe& probe)
{
    std::string path, out;
    const std::vector<progtest::MenuItem> items = probe.menu();
    for (const progtest::MenuItem& m : items)
        if (m.id == 460) path = m.path.substr(0, m.path.rfind('.') + 1);
    if (path.empty()) return "no Text menu";
    for (const progtest::MenuItem& m : items) {
        if (m.path.compare(0, path.size(), path) != 0 || m.path.find('.', path.size()) != std::string::npos) continue;
        std::string name;
        if (m.id == 460 || m.id == 463 || m.id == 237 || m.id == 476) name = std::to_string(m.id);
        if (name.empty()) continue;
        out += (out.empty() ? "" : " ") + name + (m.grey ? ":grey" : ":on");
    }
    return out;
}
}  // namespace

TEST(ZoltTextMenu, FollowsThePlainTextEdit)
{
    Install in("textmenu");
    ASSERT_TRUE(in.copyIn(sampleFile("order.qz"), "order.qz"));
    Zolt z(in.exe);
    ASSERT_TRUE(z.open(in.file("order.qz"))) << z.openDialogs();
    mouseAside(z);
    Layout l;
    ASSERT_TRUE(steadyLayout(z, &l)) << "no red frames on the page";
    progtest::Probe probe;
    ASSERT_TRUE(probe.attach(z.frame));
    const char* editing = "460:grey 463:grey 476:grey 237:on";
    // The form opened with its first field, Customer, open for typing.
    EXPECT_TRUE(poll([&] { return textMenuLook(probe) == editing; })) << textMenuLook(probe);
    // Go > Page > Last Page: the focus goes to the page's first tab stop, the
    // report table's first cell, open for typing.
    ASSERT_TRUE(poll([&] {
        if (windowTextOf(z.doc).find("Page 3 of 3") != std::string::npos) return true;
        return progtest::typeKeys(z.frame, "alt+g p l") &&
               poll([&] { return windowTextOf(z.doc).find("Page 3 of 3") != std::string::npos; }, 3000);
    })) << windowTextOf(z.doc) << z.openDialogs();
    EXPECT_TRUE(poll([&] { return textMenuLook(probe) == editing; })) << textMenuLook(probe);
    // Go > Page > First Page: Customer is entered again.
    ASSERT_TRUE(poll([&] {
        if (windowTextOf(z.doc).find("Page 1 of 3") != std::string::npos) return true;
        return progtest::typeKeys(z.frame, "alt+g p f") &&
               poll([&] { return windowTextOf(z.doc).find("Page 1 of 3") != std::string::npos; }, 3000);
    })) << windowTextOf(z.doc) << z.openDialogs();
    EXPECT_TRUE(poll([&] { return textMenuLook(probe) == editing; })) << textMenuLook(probe);
    // Customer, a plain text box, clicked: open for typing.
    progtest::postClick(z.view, l.at(4000, 960));
    ASSERT_TRUE(poll([&] { return messageLine(z) == "Customer"; })) << messageLine(z) << z.openDialogs();
    EXPECT_EQ(editing, textMenuLook(probe));
    probe.detach();
    z.end();
}
