// The report table's "Print Labels...": the rows go to the label printer the
// runtime installed; without one nothing is printed.
#include <gtest/gtest.h>
#include "rtdatabase/rptblabelhook.h"
#include "rtdatabase/rptblabel.h"

namespace {
HWND g_page = nullptr;
GmHandle g_data = nullptr;
bool printer(HWND page, GmHandle data)
{
    g_page = page;
    g_data = data;
    return true;
}
}  // namespace

TEST(RptbLabelHook, TheRowsGoToTheInstalledPrinter)
{
    EXPECT_FALSE(rptbPrintLabels(nullptr, nullptr, nullptr));
    RptbLabelFn old = rptbSetLabelPrinter(printer);
    HWND page = reinterpret_cast<HWND>(0x1234);
    GmHandle data = reinterpret_cast<GmHandle>(0x5678);
    EXPECT_TRUE(rptbPrintLabels(page, nullptr, data));
    EXPECT_EQ(page, g_page);
    EXPECT_EQ(data, g_data);
    EXPECT_EQ(printer, rptbSetLabelPrinter(old));
    EXPECT_FALSE(rptbCallLabelPrinter(page, data));
}
