/*
 * Checks the stored printer, its metrics and the device contexts made from it, mostly against
 * FakePrinter, which stands in for the system and records the modes, dialog flags and live
 * contexts it is given. Tests that need a stored device call prnStart after setting up the fake,
 * and the first test runs without one to reach the defaults. The fake has different resolutions
 * across and down, 600 and 300 dots an inch, so a mix-up of the axes shows in the numbers.
 * MsgRecorder catches the messages, and LeakCheck the blocks left behind.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <commdlg.h>
#include <cstring>
#include <string>
#include "foundation/prn.h"
#include "tests/foundation/fakeprinter.h"
#include "tests/support/msgrecorder.h"

namespace {
const char kStartFailed[] =
    "Failed to start printer.  If you want to use the printer, check printer power or "
    "connection and then restart this program.";

// Reads the stored mode without taking it over: the null pair goes in, the stored pair comes out,
// and a second swap restores both. If there is no mode to lock, the result is all zeros.
DEVMODEA storedPrnMode()
{
    GmHandle dm = nullptr, dn = nullptr;
    prnSwapDevice(&dm, &dn);   // borrow the stored pair ...
    DEVMODEA copy = {};
    {
        GmLock<DEVMODEA> p(dm);
        if (p) copy = *p.get();
    }
    prnSwapDevice(&dm, &dn);   // ... and put it back
    return copy;
}
}  // namespace

TEST(Printer, WithoutAPrinterTheProgramRunsOnWithDefaults)
{
    LeakCheck leaks;
    MsgRecorder rec;
    // No fake is set up here, so the answer depends on the system; where a real default printer
    // exists the test undoes the start and skips.
    if (prnStart(nullptr, nullptr)) {
        prnFree();
        GTEST_SKIP() << "this system has a default printer";
    }
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, std::string(kStartFailed) + "\r\nNo default printer.");
    EXPECT_EQ(rec.last().type, static_cast<unsigned>(MB_OK | MB_ICONSTOP));
    EXPECT_EQ(prnGetIC(), nullptr);
    int32_t x, y;
    prnGetResolution(&x, &y);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 300);
    RECT r;
    EXPECT_TRUE(prnGetOffsetRect(&r));
    // The fallback margin is a quarter of an inch: 360 of the 1440 page units in an inch.
    EXPECT_EQ(r.left, 360);
    EXPECT_EQ(r.top, 360);
    EXPECT_EQ(r.right, 360);
    EXPECT_EQ(r.bottom, 360);
    // At the fallback 300 dots an inch, 300 dots make 1440 units and 150 dots make 720.
    EXPECT_EQ(prnDotsToPage(300), 1440);
    EXPECT_EQ(prnDotsToPageY(150), 720);
    EXPECT_EQ(prnPageToDots(1440), 300);
    EXPECT_EQ(prnCreateDC(nullptr, 0, 1, 1), nullptr);
    EXPECT_EQ(prnGetCaps(DC_PAPERS, nullptr), -1);
    EXPECT_EQ(prnCurDevNamesBlock(), nullptr);

    bool names, mode;
    EXPECT_FALSE(prnSetup(nullptr, &names, &mode));
    EXPECT_EQ(rec.last().text, "Can not do setup because no printer is connected.  Please check "
                               "the power or connection, then restart this program.");
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(Printer, StartsOnTheDefaultPrinterWithItsMetrics)
{
    FakePrinter fake;
    MsgRecorder rec;
    ASSERT_TRUE(prnStart(nullptr, nullptr));
    EXPECT_EQ(rec.count(), 0u);
    EXPECT_EQ(fake.dialogFlags.back(), static_cast<DWORD>(PD_RETURNDEFAULT | PD_RETURNIC));
    EXPECT_NE(prnGetIC(), nullptr);
    EXPECT_EQ(storedDevice(), "Fake Printer");
    int32_t x, y;
    prnGetResolution(&x, &y);
    EXPECT_EQ(x, FakePrinter::kResX);
    EXPECT_EQ(y, FakePrinter::kResY);
    RECT r;
    prnGetOffsetRect(&r);
    // Offsets are turned from dots into page units by the resolution of their own axis: 75 * 1440
    // / 600 = 180 across and 50 * 1440 / 300 = 240 down.
    EXPECT_EQ(r.left, 75 * 1440 / 600);
    EXPECT_EQ(r.top, 50 * 1440 / 300);
    // The same 300 dots are half an inch across, 720 units, but a whole inch down, 1440 units.
    EXPECT_EQ(prnDotsToPage(300), 720);
    EXPECT_EQ(prnDotsToPageY(300), 1440);
    EXPECT_EQ(prnPageToDots(1440), 600);
    EXPECT_TRUE(prnIsDefault());
    EXPECT_EQ(prnGetCaps(DC_PAPERS, nullptr), 42);
}

TEST(Printer, PageMetricsOfAPrinterDC)
{
    FakePrinter fake;
    HDC dc = fake.makeDC();
    PrinterMetrics m;
    prnGetPageMetrics(dc, &m);
    // In order: offset, resolution, paper and printable area in dots, then the last two again in
    // page units. Across, 5100 * 1440 / 600 = 12240 and 4950 gives 11880; down, 3300 * 1440 / 300
    // = 15840 and 3200 gives 15360.
    const PrinterMetrics expect = {75, 50, 600, 300, 5100, 3300, 4950, 3200,
                                   12240, 15840, 11880, 15360};
    EXPECT_EQ(memcmp(&m, &expect, sizeof m), 0);
    int32_t x, y;
    EXPECT_TRUE(prnGetPhysOffset(dc, &x, &y));
    EXPECT_EQ(x, 75);
    EXPECT_EQ(y, 50);
    // Without a DC the call fails, yet still writes a zero offset rather than leaving the old 75.
    EXPECT_FALSE(prnGetPhysOffset(nullptr, &x, &y));
    EXPECT_EQ(x, 0);
    int32_t w, h;
    prnSetResolutionFromDC(dc, &w, &h);
    EXPECT_EQ(w, 12240);
    EXPECT_EQ(h, 15840);
}

// The program's paper numbers are not the Windows ones: 1 means legal here, while 4, 9 and 23 go
// through unchanged and 7 and 42 fall back to letter. Only orientation 2 gives landscape, and
// copies below 1 become 1.
TEST(Printer, OverridesFollowTheOwnPaperCodes)
{
    struct Case {
        int paper, orientation, copies;
        short dmPaper, dmOrientation, dmCopies;
    } cases[] = {
        {9, 1, 2, DMPAPER_A4, DMORIENT_PORTRAIT, 2},
        {1, 2, 1, DMPAPER_LEGAL, DMORIENT_LANDSCAPE, 1},
        {4, 0, 0, 4, DMORIENT_PORTRAIT, 1},
        {23, 2, -3, 23, DMORIENT_LANDSCAPE, 1},
        {7, 3, 5, DMPAPER_LETTER, DMORIENT_PORTRAIT, 5},
        {42, 1, 1, DMPAPER_LETTER, DMORIENT_PORTRAIT, 1},
    };
    for (const Case& c : cases) {
        DEVMODEA dm = {};
        prnApplyOverrides(&dm, c.paper, c.orientation, c.copies);
        EXPECT_EQ(dm.dmPaperSize, c.dmPaper) << c.paper;
        EXPECT_EQ(dm.dmOrientation, c.dmOrientation) << c.paper;
        EXPECT_EQ(dm.dmCopies, c.dmCopies) << c.paper;
        // The field bits must be set along with the values, since a driver takes notice only of
        // members marked in dmFields.
        EXPECT_EQ(dm.dmFields, static_cast<DWORD>(DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES));
    }
}

TEST(Printer, PrintRunResetsEachChangedPage)
{
    FakePrinter fake;
    ASSERT_TRUE(prnStart(nullptr, nullptr));
    PrinterDCRec rec;
    // Filled with a pattern so that a member the call forgets to write cannot pass for a zero.
    memset(&rec, 0x77, sizeof rec);
    HDC dc = prnCreateDCEx(nullptr, 0, 1, 0, &rec);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(rec.dc, dc);
    // The record keeps the 0 that was asked for, while the mode handed to the driver carries 1.
    EXPECT_EQ(rec.copies, 0);
    EXPECT_EQ(fake.dcModes.back().dmCopies, 1);   // copies 0 asks for one
    EXPECT_EQ(storedPrnMode().dmPaperSize, DMPAPER_LETTER);
    DEVMODEA copy;
    // The record holds its mode as raw bytes, so they are copied into a real DEVMODEA before its
    // members are read.
    memcpy(&copy, rec.devmode, sizeof rec.devmode);
    EXPECT_STREQ(reinterpret_cast<char*>(copy.dmDeviceName), "Fake Printer");

    EXPECT_EQ(prnResetDC(nullptr, 0, 1, 0, &rec), dc);   // unchanged: no reset
    EXPECT_EQ(fake.dcModes.size(), 1u);
    EXPECT_EQ(prnResetDC(nullptr, 1, 2, 0, &rec), dc);   // landscape legal
    EXPECT_EQ(fake.dcModes.back().dmPaperSize, DMPAPER_LEGAL);
    EXPECT_EQ(fake.dcModes.back().dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(fake.dcModes.back().dmDriverExtra, 0);     // the copy has no driver bytes
    EXPECT_EQ(prnResetDC(nullptr, 0, 1, 0, &rec), dc);   // back to letter portrait
    EXPECT_EQ(fake.dcModes.back().dmPaperSize, DMPAPER_LETTER);
    EXPECT_EQ(fake.dcModes.back().dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(rec.paper, 0);

    // When the reset fails the same DC is still returned, and the record keeps paper 0 and the
    // letter mode, so it goes on describing what the DC is really set to.
    fake.failReset = true;
    EXPECT_EQ(prnResetDC(nullptr, 9, 1, 0, &rec), dc);
    EXPECT_EQ(rec.paper, 0);
    memcpy(&copy, rec.devmode, sizeof rec.devmode);
    EXPECT_EQ(copy.dmPaperSize, DMPAPER_LETTER);

    prnDeleteDC(&rec);
    EXPECT_EQ(rec.dc, nullptr);
    EXPECT_EQ(fake.live.size(), 1u);   // only the IC remains
}

TEST(Printer, DevNamesBlockStampsThePrinter)
{
    LeakCheck leaks;
    // Offsets 8, 12, 16: "drv", "dev", "out"; the block holds 20 bytes.
    GmHandle dn = FakePrinter::makeDevNames("drv", "dev", "out");
    ASSERT_EQ(gmSize(dn), 20u);
    GmHandle stamp = prnDevNamesBlock(dn);
    ASSERT_NE(stamp, nullptr);
    {
        GmLock<unsigned char> p(stamp);
        int32_t length;
        int16_t type;
        memcpy(&length, p.get(), 4);
        memcpy(&type, p.get() + 4, 2);
        // The names take 20 bytes and the remaining 8 of these 28 must be zero. With the 4-byte
        // length and 2-byte type in front, the whole stamp is 34 bytes, and the length counts
        // itself.
        const int32_t n = 16 + 3 + 9;
        EXPECT_EQ(length, n + 6);
        EXPECT_EQ(type, kDevNamesBlockType);
        GmLock<unsigned char> src(dn);
        EXPECT_EQ(memcmp(p.get() + 6, src.get(), 20), 0);
        for (int i = 20; i < n; ++i) EXPECT_EQ(p.get()[6 + i], 0) << i;
    }
    gmFree(stamp);
    EXPECT_EQ(prnDevNamesBlock(nullptr), nullptr);
    char name[8];
    // Room for 3 bytes leaves two letters and the terminator; a shortened name still counts as
    // success.
    EXPECT_TRUE(prnGetDeviceName(dn, name, 3));
    EXPECT_STREQ(name, "de");
    gmFree(dn);
    EXPECT_FALSE(prnGetDeviceName(nullptr, name, sizeof name));
    EXPECT_STREQ(name, "");
    EXPECT_EQ(leaks.delta(), 0);
}

// Device names compare without regard to case, so a and b match, whereas modes compare down to the
// private driver bytes behind the DEVMODEA. Null never matches a real block.
TEST(Printer, ComparingDevicesAndModes)
{
    GmHandle a = FakePrinter::makeDevNames("drv", "Dev", "LPT1:");
    GmHandle b = FakePrinter::makeDevNames("DRV", "dev", "lpt1:");
    GmHandle c = FakePrinter::makeDevNames("drv", "Dev2", "LPT1:");
    EXPECT_TRUE(prnSameDevNames(a, b));
    EXPECT_FALSE(prnSameDevNames(a, c));
    EXPECT_FALSE(prnSameDevNames(a, nullptr));
    GmHandle m1 = FakePrinter::makeDevMode("Dev");
    GmHandle m2 = FakePrinter::makeDevMode("Dev");
    EXPECT_TRUE(prnSameDevMode(m1, m2));
    {
        GmLock<unsigned char> p(m2);
        p.get()[sizeof(DEVMODEA) + 3] ^= 1;   // a driver byte
    }
    EXPECT_FALSE(prnSameDevMode(m1, m2));
    EXPECT_FALSE(prnSameDevMode(m1, nullptr));
    for (GmHandle h : {a, b, c, m1, m2}) gmFree(h);
}

TEST(Printer, PushAndSwapTheStoredDevice)
{
    FakePrinter fake;
    ASSERT_TRUE(prnStart(nullptr, nullptr));
    HDC ic = prnGetIC();
    GmHandle dm = FakePrinter::makeDevMode("Other Printer");
    GmHandle dn = FakePrinter::makeDevNames("fakedrv", "Other Printer", "FILE:");
    prnPushDevice(dm, dn, true);
    EXPECT_EQ(storedDevice(), "Other Printer");
    // With false the arguments are not used: the device stored before the push comes back.
    prnPushDevice(nullptr, nullptr, false);
    EXPECT_EQ(storedDevice(), "Fake Printer");
    prnSwapDevice(&dm, &dn);
    EXPECT_EQ(storedDevice(), "Other Printer");
    // The second swap returns the test's own pair; without it the frees below would release the
    // handles in store.
    prnSwapDevice(&dm, &dn);
    EXPECT_EQ(storedDevice(), "Fake Printer");
    // Neither push nor swap renews the information context.
    EXPECT_EQ(prnGetIC(), ic);
    gmFree(dm);
    gmFree(dn);
}

TEST(Printer, ErrorTexts)
{
    char text[64] = "junk";
    EXPECT_TRUE(prnErrorText(4105, text, sizeof text));
    EXPECT_STREQ(text, "Mismatch in printer specification.");
    EXPECT_TRUE(prnErrorText(4108, text, sizeof text));
    EXPECT_STREQ(text, "Mismatch in printer specification.");
    EXPECT_TRUE(prnErrorText(4106, text, sizeof text));
    EXPECT_STREQ(text, "Create IC failed.");
    // A code without a text gives false and empties the buffer, so the previous message cannot be
    // shown by mistake.
    EXPECT_FALSE(prnErrorText(4099, text, sizeof text));
    EXPECT_STREQ(text, "");

    FakePrinter fake;
    MsgRecorder rec;
    // Error 0 means there is nothing to report, so no message box appears.
    fake.error = 0;
    EXPECT_FALSE(prnReportError(nullptr, "Text"));
    EXPECT_EQ(rec.count(), 0u);
    fake.error = 4099;
    EXPECT_TRUE(prnReportError(nullptr, "Text"));
    // A code without a text is still reported: the caller's words and the line break, with nothing
    // after them.
    EXPECT_EQ(rec.last().text, "Text\r\n");
}
