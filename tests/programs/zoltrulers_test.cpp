// The runtime's rulers as a user meets them: the sample form, designed with
// rulers, opens in zolt without them; "&Ruler" shows and hides them; the
// form file is the same byte for byte afterwards and opens without rulers
// again.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "tests/foundation/fltestdir.h"
#include "tests/programs/progfiles.h"
#include "tests/programs/progrun.h"
#include "tests/programs/progwindows.h"

using namespace progtest;

namespace {
// zolt's copy in the folder (its home folder too) started on a form there.
struct RulersZolt : Program {
    HWND corner = nullptr;

    explicit RulersZolt(const UserFolder& folder) : Program(kRuntime, folder.dir, folder.file("zolt.exe")) {}

    bool start(const std::string& form)
    {
        return Program::start("\"" + form + "\"", [&] {
            corner = doc ? FindWindowExA(doc, nullptr, "qz_rulerbtn", nullptr) : nullptr;
            return view && corner && IsWindowVisible(view);
        });
    }
    POINT viewAt() const
    {
        RECT r = {};
        GetWindowRect(view, &r);
        POINT p = {r.left, r.top};
        ScreenToClient(doc, &p);
        return p;
    }
    bool rulersShown() const { return IsWindowVisible(corner) != 0; }
    // Waits until the rulers are shown or hidden and the view has moved.
    bool settles(bool shown, LONG origin) const
    {
        return poll([&] { return rulersShown() == shown && viewAt().x == origin && viewAt().y == origin; }, 10000);
    }
};
}  // namespace

TEST(ZoltRulers, RulerSwitchFollowsThePageWindowAndLeavesTheForm)
{
    UserFolder folder("zoltrulers");
    ASSERT_TRUE(folder.addSample("form.qz"));
    ASSERT_FALSE(folder.addProgram("zolt.exe").empty());
    const std::string before = FlTestDir::read(folder.file("form.qz"));
    ASSERT_FALSE(before.empty());
    {
        RulersZolt z(folder);
        ASSERT_TRUE(z.start(folder.file("form.qz")));
        EXPECT_TRUE(z.settles(false, 0)) << "opened with rulers";
        const struct {
            bool shown;
            LONG origin;
        } steps[] = {{true, 16}, {false, 0}, {true, 16}};
        for (const auto& s : steps) {
            z.post(606);
            EXPECT_TRUE(z.settles(s.shown, s.origin)) << "after switching to " << s.shown;
        }
        EXPECT_TRUE(dialogsOf(z.pid()).empty()) << z.openDialogs();
        EXPECT_EQ(0u, z.close());
    }
    EXPECT_TRUE(FlTestDir::read(folder.file("form.qz")) == before) << "the form file changed";
    // Nothing of the switch went with the form: it opens without rulers again.
    RulersZolt again(folder);
    ASSERT_TRUE(again.start(folder.file("form.qz")));
    EXPECT_TRUE(again.settles(false, 0));
    EXPECT_EQ(0u, again.close());
}
