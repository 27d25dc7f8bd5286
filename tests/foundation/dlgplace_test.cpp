// Dialogs open centred over their owner: the place worked out, and real
// dialogs (one of our own templates, a message box) opened from a window
// away from the screen's centre.
#include <gtest/gtest.h>
#include <windows.h>
#include <vector>
#include "foundation/dlgplace.h"

namespace {
const RECT kWork = {0, 0, 1280, 1000};

// A dialog owned by the owner found on this thread, its rectangle noted and
// the dialog closed: the timer runs inside the dialog's own loop.
HWND g_owner = nullptr;
RECT g_placedRect = {0, 0, 0, 0};
bool g_found = false;

BOOL CALLBACK findOwned(HWND w, LPARAM)
{
    char cls[16] = "";
    GetClassNameA(w, cls, sizeof cls);
    if (lstrcmpA(cls, "#32770") != 0 || GetWindow(w, GW_OWNER) != g_owner || !IsWindowVisible(w)) return TRUE;
    GetWindowRect(w, &g_placedRect);
    g_found = true;
    PostMessageA(w, WM_COMMAND, IDCANCEL, 0);
    PostMessageA(w, WM_COMMAND, IDOK, 0);
    return FALSE;
}

void CALLBACK lookAndClose(HWND, UINT, UINT_PTR, DWORD)
{
    if (!g_found) EnumThreadWindows(GetCurrentThreadId(), findOwned, 0);
}

POINT centreOf(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

INT_PTR CALLBACK plainDlgProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

// A dialog template at (0, 0) of 160 x 80 dialog units, no controls.
std::vector<WORD> plainTemplate()
{
    std::vector<WORD> t(sizeof(DLGTEMPLATE) / 2 + 3, 0);
    DLGTEMPLATE* d = reinterpret_cast<DLGTEMPLATE*>(t.data());
    d->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    d->cx = 160;
    d->cy = 80;
    return t;
}
}  // namespace

TEST(DialogPlace, CentredOverTheOwnerOnTheWorkArea)
{
    struct Case {
        RECT owner;
        SIZE size;
        POINT at;
    } cases[] = {
        {{100, 80, 1000, 780}, {300, 200}, {400, 330}},
        {{0, 0, 1280, 1000}, {400, 300}, {440, 350}},
        {{-500, 10, 100, 410}, {400, 300}, {0, 60}},      // kept on the left edge
        {{1000, 800, 1400, 1100}, {400, 300}, {880, 700}},  // and the bottom right
        {{100, 100, 200, 150}, {300, 200}, {0, 25}},
    };
    for (const Case& c : cases) {
        const POINT p = dlgCentredOver(c.owner, c.size, kWork);
        EXPECT_EQ(p.x, c.at.x) << c.owner.left;
        EXPECT_EQ(p.y, c.at.y) << c.owner.left;
    }
}

TEST(DialogPlace, SystemPlacesAreTheCentreAndTheCorner)
{
    struct Case {
        RECT r;
        bool system;
    } cases[] = {
        {{440, 350, 840, 650}, true},   // centred on the work area
        {{441, 351, 841, 651}, true},
        {{0, 0, 300, 200}, true},       // the corner
        {{20, 10, 320, 210}, true},
        {{400, 330, 700, 530}, false},  // over an owner elsewhere
        {{30, 0, 330, 200}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(dlgAtSystemPlace(c.r, kWork), c.system) << c.r.left << "," << c.r.top;
}

TEST(DialogPlace, OwnDialogsAndMessageBoxesOpenOverTheOwner)
{
    g_owner = CreateWindowA("STATIC", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 120, 90, 600, 500, nullptr, nullptr,
                            nullptr, nullptr);
    ASSERT_NE(g_owner, nullptr);
    const POINT want = {120 + 300, 90 + 250};
    ASSERT_TRUE(dlgPlaceOverOwners(true));

    // A dialog of our own whose template says (0, 0).
    std::vector<WORD> t = plainTemplate();
    HWND own = CreateDialogIndirectParamA(nullptr, reinterpret_cast<DLGTEMPLATE*>(t.data()), g_owner, plainDlgProc, 0);
    ASSERT_NE(own, nullptr);
    RECT r;
    GetWindowRect(own, &r);
    EXPECT_NEAR(centreOf(r).x, want.x, 1);
    EXPECT_NEAR(centreOf(r).y, want.y, 1);
    DestroyWindow(own);

    // A message box.
    g_found = false;
    UINT_PTR timer = SetTimer(nullptr, 0, 100, lookAndClose);
    MessageBoxA(g_owner, "Placed over its owner?", "Place", MB_OK);
    KillTimer(nullptr, timer);
    ASSERT_TRUE(g_found);
    EXPECT_NEAR(centreOf(g_placedRect).x, want.x, 1);
    EXPECT_NEAR(centreOf(g_placedRect).y, want.y, 1);

    // Switched off, a dialog keeps the place its template gives.
    ASSERT_TRUE(dlgPlaceOverOwners(false));
    own = CreateDialogIndirectParamA(nullptr, reinterpret_cast<DLGTEMPLATE*>(t.data()), g_owner, plainDlgProc, 0);
    ASSERT_NE(own, nullptr);
    GetWindowRect(own, &r);
    EXPECT_GT(std::abs(centreOf(r).x - want.x) + std::abs(centreOf(r).y - want.y), 20);
    DestroyWindow(own);
    DestroyWindow(g_owner);
    g_owner = nullptr;
}
