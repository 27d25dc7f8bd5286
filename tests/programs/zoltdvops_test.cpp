// The DataView's record commands as a new user meets them, on the order
// form's database: Customer sorted descending, a row deleted, Undo, deleted
// again and File > Save; Tools > Column Sum over Qty; File > Merge Database
// with a second database holding one name already there, the duplicate's
// name exported from the "Duplicated Records" list. The files go to
// dvops-out in the build folder, where the host-side reader checks the
// merged database and the name list.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "store/olb.h"
#include "tests/programs/zoltdbfiles.h"
#include "tests/programs/zoltuser.h"

using namespace zoltuser;
using namespace zoltdb;

namespace {
const uint32_t kDvOpsGray = 0xC0C0C0, kDvOpsBlack = 0x000000;

struct DvOpsHeader {
    int height = 0;
    std::vector<int> edges;
};

// The header row's height and the x of every black line crossing it whole.
DvOpsHeader dvOpsHeaderOf(const progtest::Shot& s)
{
    DvOpsHeader h;
    if (s.w < 10 || s.h < 10) return h;
    std::vector<int> runs(static_cast<size_t>(s.h + 1), 0);
    for (int x = 0; x < s.w; ++x) {
        int y = 1;
        while (y < s.h && s.at(x, y) == kDvOpsGray) ++y;
        ++runs[static_cast<size_t>(y)];
    }
    int best = 1;
    for (int y = 2; y < s.h; ++y)
        if (runs[static_cast<size_t>(y)] > runs[static_cast<size_t>(best)]) best = y;
    h.height = best + 1;
    if (h.height < 6) return h;
    for (int cx = 0; cx < s.w; ++cx) {
        bool whole = true;
        for (int cy = 1; cy < h.height - 1 && whole; ++cy) whole = s.at(cx, cy) == kDvOpsBlack;
        if (whole) h.edges.push_back(cx);
    }
    return h;
}

bool dvOpsSteadyHeader(HWND dv, DvOpsHeader* out)
{
    DvOpsHeader last;
    return poll([&] {
        const DvOpsHeader h = dvOpsHeaderOf(progtest::grabClient(dv));
        const bool same = h.height == last.height && h.edges == last.edges && h.edges.size() >= 4;
        last = h;
        *out = h;
        return same;
    });
}

void dvOpsClick(HWND w, int x, int y)
{
    PostMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

bool setText(HWND w, const std::string& text)
{
    DWORD_PTR got = 0;
    return w && SendMessageTimeoutA(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG, 5000,
                                    &got) &&
           got;
}

// The valid record names of a database file, in slot order.
std::vector<std::string> namesIn(const std::string& path)
{
    std::vector<std::string> out;
    int code = 0;
    OlbBlock hdr(olbReadHdrFile(nullptr, path.c_str(), &code));
    const int32_t n = olbHdrSlots(hdr.get());
    GmLock<uint8_t> h(hdr.get());
    const LibEntry* e = n > 0 ? reinterpret_cast<const LibEntry*>(h.get() + kOlbHeadSize) : nullptr;
    for (int32_t i = 0; i < n; ++i)
        if (olbEntryIsValid(&e[i])) out.push_back(std::string(e[i].name, strnlen(e[i].name, 32)));
    return out;
}
}  // namespace

TEST(ZoltDvOps, SortDeleteUndoSaveSumAndMerge)
{
    Install in("dvops");
    ASSERT_TRUE(in.copyIn(sampleFile("order.qz"), "order.qz"));
    const std::string form = in.file("order.qz"), db = in.file("order.xdb"), more = in.file("more.xdb");
    ASSERT_TRUE(writeDatabase(form, db, {{"Customer", "Harbour"}, {"Qty", "2"}}, "First"));
    ASSERT_TRUE(appendRecord(form, db, {{"Customer", "Alder"}, {"Qty", "4"}}, "Second"));
    ASSERT_TRUE(appendRecord(form, db, {{"Customer", "Zed"}, {"Qty", "6"}}, "Third"));
    ASSERT_TRUE(writeDatabase(form, more, {{"Customer", "Birch"}, {"Qty", "8"}}, "second"));
    ASSERT_TRUE(appendRecord(form, more, {{"Customer", "Cedar"}, {"Qty", "1"}}, "Fourth"));
    Zolt z(in.exe);
    ASSERT_TRUE(z.open(form)) << z.openDialogs();
    z.post(9210);
    HWND dv = progtest::waitTop(z.pid(), "kz_dataview");
    ASSERT_NE(nullptr, dv) << z.openDialogs();
    DvOpsHeader h;
    ASSERT_TRUE(dvOpsSteadyHeader(dv, &h)) << h.edges.size();
    const int y = h.height / 2;

    // Customer's header, then Sort Option > Descending and sort.
    dvOpsClick(dv, (h.edges[1] + h.edges[2]) / 2, y);
    PostMessageA(dv, WM_COMMAND, 3027, 0);
    // The first row (Zed's record, Third) chosen by its number; deleted,
    // brought back, deleted again and saved.
    dvOpsClick(dv, h.edges[0] / 2, h.height + 5);
    PostMessageA(dv, WM_COMMAND, 3010, 0);
    PostMessageA(dv, WM_COMMAND, 200, 0);
    dvOpsClick(dv, h.edges[0] / 2, h.height + 5);
    PostMessageA(dv, WM_COMMAND, 3010, 0);
    PostMessageA(dv, WM_COMMAND, 102, 0);
    EXPECT_TRUE(poll([&] { return namesIn(db) == std::vector<std::string>{"First", "Second"}; }))
        << namesIn(db).size() << z.openDialogs();

    // Tools > Column Sum over Qty: 2 + 4.
    dvOpsClick(dv, (h.edges[2] + h.edges[3]) / 2, y);
    PostMessageA(dv, WM_COMMAND, 3106, 0);
    HWND sum = z.waitDialog("Column Sum");
    ASSERT_NE(nullptr, sum) << z.openDialogs();
    EXPECT_EQ("Enter row range between 1 and 2.", progtest::controlText(GetDlgItem(sum, 111)));
    const std::string total = progtest::controlText(GetDlgItem(sum, 110));
    EXPECT_EQ(0u, total.find('6')) << total;
    press(sum, IDOK);
    EXPECT_TRUE(poll([&] { return !IsWindow(sum); }));
    const std::string out = progtest::builtFile("dvops-out");
    CreateDirectoryA(out.c_str(), nullptr);
    EXPECT_TRUE(CopyFileA(db.c_str(), (out + "\\before.xdb").c_str(), FALSE));
    EXPECT_TRUE(CopyFileA(more.c_str(), (out + "\\more.xdb").c_str(), FALSE));

    // File > Merge Database...: "second" is there already; No keeps it out
    // and its name is exported from the list of duplicates.
    PostMessageA(dv, WM_COMMAND, 3002, 0);
    HWND merge = z.waitDialog("Merge Database");
    ASSERT_NE(nullptr, merge) << z.openDialogs();
    ASSERT_TRUE(setText(GetDlgItem(merge, 200), more));
    PostMessageA(merge, WM_COMMAND, 2000, 0);
    EXPECT_TRUE(poll([&] { return progtest::controlText(GetDlgItem(merge, 104)) == "2"; })) << z.openDialogs();
    press(merge, IDOK);
    EXPECT_TRUE(z.answerBox("Found 1 records already in the database (with same record names).  Overwrite?", IDNO))
        << z.openDialogs();
    HWND dups = z.waitDialog("Duplicated Records");
    ASSERT_NE(nullptr, dups) << z.openDialogs();
    EXPECT_EQ("The following 1 records were not copied because the names duplicate.",
              progtest::controlText(GetDlgItem(dups, 100)));
    SendMessageA(GetDlgItem(dups, 111), BM_CLICK, 0, 0);
    press(dups, IDOK);
    HWND save = z.waitDialog("Save To");
    ASSERT_NE(nullptr, save) << z.openDialogs();
    HWND box = nullptr;
    ASSERT_TRUE(poll([&] { return (box = fileNameBox(save)) != nullptr; }));
    const std::string names = in.file("dups.txt");
    ASSERT_TRUE(setText(box, names));
    press(save, IDOK);
    EXPECT_TRUE(poll([&] { return !IsWindow(dups); })) << z.openDialogs();
    EXPECT_TRUE(poll([&] { return !IsWindow(merge); })) << z.openDialogs();
    EXPECT_TRUE(poll([&] { return namesIn(db) == std::vector<std::string>{"First", "Second", "Fourth"}; }))
        << namesIn(db).size() << z.openDialogs();
    EXPECT_TRUE(CopyFileA(db.c_str(), (out + "\\order.xdb").c_str(), FALSE));
    EXPECT_TRUE(CopyFileA(names.c_str(), (out + "\\dups.txt").c_str(), FALSE));
    progtest::saveBmp(progtest::grabWindow(dv), out + "\\dvops.bmp");
    PostMessageA(dv, WM_CLOSE, 0, 0);
    EXPECT_TRUE(poll([&] { return !IsWindow(dv); })) << z.openDialogs();
    EXPECT_EQ(0u, z.close()) << z.openDialogs();
}
