// The design program prints to files as the runtime does: with the setting
// "PrintFolder" naming a folder, File > Print Pages of the three-page order
// form writes three sheet files "order-001.emf" to "order-003.emf" there,
// each a readable metafile.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <string>
#include <vector>
#include "tests/programs/progrun.h"
#include "tests/programs/progsettings.h"

using namespace progtest;

namespace {
std::vector<std::string> sheetNames(const std::string& dir)
{
    std::vector<std::string> out;
    WIN32_FIND_DATAA f;
    HANDLE h = FindFirstFileA((dir + "\\*.emf").c_str(), &f);
    if (h == INVALID_HANDLE_VALUE) return out;
    do out.push_back(f.cFileName);
    while (FindNextFileA(h, &f));
    FindClose(h);
    std::sort(out.begin(), out.end());
    return out;
}

int printFilesRecords(const std::string& path)
{
    HENHMETAFILE mf = GetEnhMetaFileA(path.c_str());
    if (!mf) return -1;
    ENHMETAHEADER head = {};
    GetEnhMetaFileHeader(mf, sizeof head, &head);
    DeleteEnhMetaFile(mf);
    return static_cast<int>(head.nRecords);
}
}  // namespace

TEST(DesignPrintFiles, PrintPagesWritesOneSheetFilePerPage)
{
    UserFolder f("qzprint");
    ASSERT_TRUE(f.copyIn(sampleFile("order.qz"), "order.qz"));
    const std::string printed = f.file("printed");
    CreateDirectoryA(printed.c_str(), nullptr);
    KeptValue kept("PrintFolder", kDesignSettingsKey);
    setSetting("PrintFolder", printed, kDesignSettingsKey);
    Program p(kDesign, f.dir, f.addProgram("qzedit.exe"));
    ASSERT_TRUE(p.start("\"" + f.file("order.qz") + "\""));
    p.post(1201);   // File > Print Pages: every page, no dialog
    const std::vector<std::string> want = {"order-001.emf", "order-002.emf", "order-003.emf"};
    EXPECT_TRUE(poll([&] { return sheetNames(printed) == want; })) << sheetNames(printed).size() << " files"
                                                                   << p.openDialogs();
    for (const std::string& name : sheetNames(printed))
        EXPECT_GT(printFilesRecords(printed + "\\" + name), 2) << name;
    EXPECT_EQ(0u, p.close());
}
