// The default button of a runtime page: Enter that ends the entry in a
// field (the next-field command with argument 1) presses the first button of
// the current page marked as the default one; Tab, the previous-field
// command and pages without such a button press nothing.
#include "tests/runtime/rwstest_util.h"
#include "shell/envfile.h"
#include "formlogic/btnobj.h"
#include "model/envrtopt.h"

namespace {
struct RtDefaultButton : testing::Test {
    HWND host = nullptr;
    void SetUp() override
    {
        appSetRuntime(1);
        envLoadSetup(nullptr);
        // Tab past the last entry would ask "What's next?".
        envSetAskAtLastEntry(false);
        host = newHost();
        ASSERT_NE(host, nullptr);
    }
    void TearDown() override
    {
        if (IsWindow(host)) DestroyWindow(host);
        envSetAskAtLastEntry(true);
        appSetRuntime(0);
    }
};

GmHandle button(const char* name, bool isDefault, int32_t left)
{
    const PageRect r = {left, 1440, left + 1440, 2160};
    GmHandle b = btnNew(name, nullptr, &r, 0xFFFFFF);
    if (isDefault) {
        GmLock<ObjRec> o(b);
        btnDataOf(o.get())->options |= kBtnDefault;
    }
    return b;
}

// The handles of the commands 9714 posted to the window, in order.
std::vector<LPARAM> pressesPosted(HWND view)
{
    std::vector<LPARAM> out;
    for (const Posted& p : drainPosted(view))
        if (p.msg == WM_COMMAND && LOWORD(p.wp) == 9714) out.push_back(p.lp);
    return out;
}
}  // namespace

TEST_F(RtDefaultButton, EnterPressesTheFirstDefaultButtonOfThePage)
{
    GmHandle cancel = button("Cancel", false, 1440);
    GmHandle ok = button("OK", true, 3600);
    GmHandle other = button("Other", true, 5760);
    GmHandle form = frmNew();
    frmAddPage(form, pageWith({newRect("Frame", 1000), cancel, ok, other}));
    HWND view = newRtView(host, form);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(btnIsDefault(ok));
    // A tab entry counts only while the page has a button list: one entry
    // per button, as the building of the page makes it.
    fisSetButtonList(view, gmReAlloc(nullptr, 3 * sizeof(FisButtonEntry)), 3);

    const struct {
        const char* what;
        int16_t focus;
        int id;
        LPARAM arg;
        bool pressed;
    } cases[] = {
        {"Enter on the last tab entry", 0, 1, 1, true},
        {"Tab on the last tab entry", 0, 1, 0, false},
        {"Shift+Tab", 0, 2, 1, false},
        {"nothing current", -1, 1, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        drainPosted(view);
        fisSetButtonFocus(view, c.focus);
        SendMessageA(view, WM_COMMAND, static_cast<WPARAM>(c.id), c.arg);
        std::vector<LPARAM> presses = pressesPosted(view);
        if (c.pressed) {
            ASSERT_EQ(1u, presses.size());
            EXPECT_EQ(reinterpret_cast<LPARAM>(ok), presses[0]);
        } else {
            EXPECT_TRUE(presses.empty());
        }
    }
    // The posted press is handled like any other and recorded as done.
    SendMessageA(view, WM_COMMAND, 9714, reinterpret_cast<LPARAM>(ok));
    EXPECT_EQ(1, wsGetCmdResult(view));
}

TEST_F(RtDefaultButton, PagesWithoutADefaultButtonPressNothing)
{
    // Page 1 has only an ordinary button; the default one is on page 2.
    GmHandle form = frmNew();
    frmAddPage(form, pageWith({button("Cancel", false, 1440)}));
    frmAddPage(form, pageWith({button("OK", true, 1440)}));
    HWND view = newRtView(host, form);
    ASSERT_NE(view, nullptr);
    drainPosted(view);
    EXPECT_FALSE(rwsPressDefaultButton(view));
    fisSetButtonList(view, gmReAlloc(nullptr, sizeof(FisButtonEntry)), 1);
    fisSetButtonFocus(view, 0);
    SendMessageA(view, WM_COMMAND, 1, 1);
    EXPECT_TRUE(pressesPosted(view).empty());
    EXPECT_FALSE(rwsPressDefaultButton(nullptr));
}
