// Narrowing the DataView as a new user does it: the order form's database
// with twenty records, Display > Advanced Search... through the Record Search
// sheet to the records whose Customer holds "Harbour", Select Fields... down
// to Customer and Qty, Save Hits as Query... into a query view whose
// Save As... writes hits.xdb, and Display > All. hits.xdb goes to narrow-out
// in the build folder, where the host-side reader checks its records.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>
#include <cstdio>
#include <string>
#include <vector>
#include "tests/programs/zoltdbfiles.h"
#include "tests/programs/zoltpage.h"
#include "tests/programs/zoltuser.h"

using namespace zoltuser;
using namespace zoltdb;
using namespace zoltpage;

namespace {
const char* const kCustomers[] = {"Harbour", "Alder", "Birch", "Cedar", "Zed"};

bool narrowSetText(HWND w, const std::string& text)
{
    DWORD_PTR got = 0;
    return w && SendMessageTimeoutA(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG, 5000,
                                    &got) &&
           got;
}

HWND narrowNameBox(HWND dlg)
{
    if (HWND combo = GetDlgItem(dlg, 0x47C)) {
        char cls[32] = "";
        GetClassNameA(combo, cls, sizeof cls);
        if (lstrcmpiA(cls, "Edit") == 0) return combo;
        for (HWND c = GetWindow(combo, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            GetClassNameA(c, cls, sizeof cls);
            if (lstrcmpiA(cls, "Edit") == 0) return c;
            for (HWND e = GetWindow(c, GW_CHILD); e; e = GetWindow(e, GW_HWNDNEXT)) {
                GetClassNameA(e, cls, sizeof cls);
                if (lstrcmpiA(cls, "Edit") == 0) return e;
            }
        }
    }
    return GetDlgItem(dlg, 0x480);
}

HWND narrowCurrentPage(HWND sheet)
{
    DWORD_PTR page = 0;
    SendMessageTimeoutA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0, SMTO_ABORTIFHUNG, 5000, &page);
    return reinterpret_cast<HWND>(page);
}

// The sheet's current page once it holds the control.
HWND narrowPageWith(HWND sheet, int id)
{
    HWND found = nullptr;
    poll([&] {
        HWND p = narrowCurrentPage(sheet);
        found = p && GetDlgItem(p, id) && IsWindowVisible(p) ? p : nullptr;
        return found != nullptr;
    });
    return found;
}

void wizardButton(HWND sheet, int button) { PostMessageA(sheet, PSM_PRESSBUTTON, button, 0); }
}  // namespace

TEST(ZoltNarrow, AdvancedSearchSelectFieldsAndAQueryViewSavedAsHits)
{
    Install in("narrow");
    ASSERT_TRUE(in.copyIn(sampleFile("order.qz"), "order.qz"));
    const std::string form = in.file("order.qz"), db = in.file("order.xdb");
    for (int i = 1; i <= 20; ++i) {
        char name[8];
        snprintf(name, sizeof name, "R%02d", i);
        const std::map<std::string, std::string> values = {{"Customer", kCustomers[i % 5]},
                                                           {"Qty", std::to_string(i)}};
        ASSERT_TRUE(i == 1 ? writeDatabase(form, db, values, name) : appendRecord(form, db, values, name)) << name;
    }
    Zolt z(in.exe);
    ASSERT_TRUE(z.open(form)) << z.openDialogs();
    mouseAside(z);
    z.post(9210);
    HWND dv = progtest::waitTop(z.pid(), "kz_dataview");
    ASSERT_NE(nullptr, dv) << z.openDialogs();

    // Display > Advanced Search...: Data in searchable field, Customer, Harbour.
    PostMessageA(dv, WM_COMMAND, 3113, 0);
    HWND sheet = z.waitDialogWhere([](HWND d) { return GetDlgItem(d, 0x3024) != nullptr; });
    ASSERT_NE(nullptr, sheet) << z.openDialogs();
    HWND page = narrowPageWith(sheet, 102);
    ASSERT_NE(nullptr, page);
    SendMessageA(GetDlgItem(page, 102), BM_CLICK, 0, 0);
    wizardButton(sheet, PSBTN_NEXT);
    // The field page: list 100 without the kind radios.
    ASSERT_TRUE(poll([&] {
        HWND p = narrowCurrentPage(sheet);
        return p && GetDlgItem(p, 100) && !GetDlgItem(p, 102);
    })) << z.openDialogs();
    page = narrowCurrentPage(sheet);
    ASSERT_GT(SendMessageA(GetDlgItem(page, 100), LB_GETCOUNT, 0, 0), 0);
    SendMessageA(GetDlgItem(page, 100), LB_SETCURSEL, 0, 0);   // Customer, the first field
    wizardButton(sheet, PSBTN_NEXT);
    page = narrowPageWith(sheet, 300);
    ASSERT_NE(nullptr, page) << z.openDialogs();
    SendMessageA(GetDlgItem(page, 300), BM_CLICK, 0, 0);
    wizardButton(sheet, PSBTN_NEXT);
    page = narrowPageWith(sheet, 200);
    ASSERT_NE(nullptr, page) << z.openDialogs();
    ASSERT_TRUE(narrowSetText(GetDlgItem(page, 200), "Harbour"));
    wizardButton(sheet, PSBTN_FINISH);
    ASSERT_TRUE(poll([&] { return !IsWindow(sheet); })) << z.openDialogs();

    // Display > Select Fields...: Customer and Qty.
    PostMessageA(dv, WM_COMMAND, 3112, 0);
    HWND fields = z.waitDialog("Select Fields");
    ASSERT_NE(nullptr, fields) << z.openDialogs();
    SendMessageA(GetDlgItem(fields, 100), LB_SETSEL, TRUE, 0);
    SendMessageA(GetDlgItem(fields, 100), LB_SETSEL, TRUE, 1);
    progtest::press(fields, IDOK);
    ASSERT_TRUE(poll([&] { return !IsWindow(fields); }));

    // Display > Save Hits as Query...: a query view of the hits.
    PostMessageA(dv, WM_COMMAND, 3117, 0);
    HWND qv = progtest::waitTop(z.pid(), "kz_queryview");
    ASSERT_NE(nullptr, qv) << z.openDialogs();
    EXPECT_TRUE(poll([&] { return windowTextOf(qv).rfind("Query View - ", 0) == 0; })) << windowTextOf(qv);

    // Its File > Save As... writes hits.xdb.
    const std::string hits = in.file("hits.xdb");
    PostMessageA(qv, WM_COMMAND, 3150, 0);
    HWND save = z.waitDialog("Save Query Results to XDB File");
    ASSERT_NE(nullptr, save) << z.openDialogs();
    HWND box = nullptr;
    ASSERT_TRUE(poll([&] { return (box = narrowNameBox(save)) != nullptr; }));
    ASSERT_TRUE(narrowSetText(box, hits));
    progtest::press(save, IDOK);
    ASSERT_TRUE(z.answerBox("Results saved successfully", IDOK)) << z.openDialogs();

    // Display > All in the DataView restores everything; the query view is left.
    PostMessageA(dv, WM_COMMAND, 3111, 0);
    PostMessageA(qv, WM_COMMAND, 3151, 0);
    ASSERT_TRUE(poll([&] { return !IsWindow(qv); })) << z.openDialogs();

    const std::string out = progtest::builtFile("narrow-out");
    CreateDirectoryA(out.c_str(), nullptr);
    EXPECT_TRUE(CopyFileA(hits.c_str(), (out + "\\hits.xdb").c_str(), FALSE));
    PostMessageA(dv, WM_CLOSE, 0, 0);
    ASSERT_TRUE(poll([&] { return !IsWindow(dv); }));
    EXPECT_EQ(0u, z.close()) << z.openDialogs();
}
