/*
 * Checks the margin fields of a dialog, the names of display units, and text made of "name::value"
 * lines. The margin tests call the spin, read and write functions directly on a hidden dialog and
 * look at the edit texts that result. The definition functions return their strings as memory
 * handles that the caller frees, which takeMargin does while turning them into comparable strings.
 * The chooser test runs a modal dialog, so its driver has to exist before the call.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "foundation/dlg.h"
#include "foundation/map.h"
#include "foundation/mgn.h"
#include "foundation/strdef.h"
#include "tests/support/dlgdriver.h"

namespace {
// Handles nothing but the initial focus, so a change in an edit comes from the function under
// test.
INT_PTR CALLBACK marginPlainProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

struct MarginDialog {
    MarginDialog() { dlg = CreateDialogParamA(GetModuleHandleA(nullptr), "mgntest", nullptr, marginPlainProc, 0); }
    ~MarginDialog() { DestroyWindow(dlg); }
    std::string text(int id) const
    {
        char buf[64];
        GetDlgItemTextA(dlg, id, buf, sizeof buf);
        return buf;
    }
    HWND dlg;
};

std::string takeMargin(GmHandle h)
{
    std::string s;
    {
        GmLock<char> p(h);
        s = p ? p.get() : "<none>";
    }
    gmFree(h);
    return s;
}
}  // namespace

TEST(UnitNames, Table)
{
    const char* expect[] = {"", "Pixels", "Log-Inches", "inches", "ft", "meters", "cm", ""};
    for (int16_t u = 0; u <= 7; ++u) {
        // Starting with "x" tells a name written as empty, as for 0 and 7, from a buffer left
        // untouched.
        char out[16] = "x";
        unUnitName(out, u);
        EXPECT_STREQ(out, expect[u]) << u;
    }
}

TEST(Margins, SpinWrapsAndTheAllBarFillsEveryEdit)
{
    MarginDialog d;
    SetDlgItemTextA(d.dlg, 304, "11.0");
    // A bar's id is one above that of its edit, here 305 for 304. A step up from 11.0 passes the
    // upper end and wraps to zero.
    mgnOnSpin(d.dlg, SB_LINEUP, GetDlgItem(d.dlg, 305));
    EXPECT_EQ(d.text(304), "0.00");
    SetDlgItemTextA(d.dlg, 330, "0.5");
    // Bar 331 belongs to edit 330, whose new value is copied into the four margin edits; a step is
    // 0.1.
    mgnOnSpin(d.dlg, SB_LINEUP, GetDlgItem(d.dlg, 331));
    EXPECT_EQ(d.text(330), "0.60");
    for (int id : {300, 302, 304, 306}) EXPECT_EQ(d.text(id), "0.60") << id;
    SetDlgItemTextA(d.dlg, 300, "1");
    mgnOnSpin(d.dlg, SB_LINEUP, GetDlgItem(d.dlg, 330));   // not a bar: ignored
    EXPECT_EQ(d.text(300), "1");
}

TEST(Margins, ReadAndWriteInAUnit)
{
    MarginDialog d;
    dcInitMapping(nullptr);
    SetDlgItemTextA(d.dlg, 302, "1");
    // Text that is not a number makes the read fail, and the id of the offending edit is handed
    // back.
    SetDlgItemTextA(d.dlg, 300, "abc");
    SetDlgItemTextA(d.dlg, 304, "0.5");
    SetDlgItemTextA(d.dlg, 306, "2");
    PageRect m = {-1, -1, -1, -1};
    int16_t refused = 0;
    int16_t before = unGetUnit();
    EXPECT_FALSE(mgnGetMargins(d.dlg, kUnitInches, &m, &refused));
    EXPECT_EQ(refused, 300);
    SetDlgItemTextA(d.dlg, 300, "0.25");
    EXPECT_TRUE(mgnGetMargins(d.dlg, kUnitInches, &m, &refused));
    // Edits 302, 300, 304 and 306 hold left, top, right and bottom, so the ids do not follow the
    // order of the rectangle.
    EXPECT_EQ(m.left, 1440);
    EXPECT_EQ(m.top, 360);
    EXPECT_EQ(m.right, 720);
    EXPECT_EQ(m.bottom, 2880);
    // Reading in a given unit must not leave the display unit changed for the rest of the program.
    EXPECT_EQ(unGetUnit(), before);
    PageRect out = {1440, 720, 0, 144};
    mgnSetMargins(d.dlg, kUnitInches, &out);
    EXPECT_EQ(d.text(302), "1.00");
    EXPECT_EQ(d.text(300), "0.50");
    EXPECT_EQ(d.text(304), "0.00");
    EXPECT_EQ(d.text(306), "0.10");
    EXPECT_EQ(unGetUnit(), before);
}

TEST(Definitions, ExactAndCaseIgnoringFamilies)
{
    // Two names that differ only in case, as in a label listing.
    const char* text = "Sample Sheets::S-30\r\nSAMPLE SHEETS::S-10\r\nplain\r\n\r\nLast::x::y\n";
    // The blank line gives no name, a line without "::" counts whole, and the separator also
    // follows the last name. "Last::x::y" is split at its first "::".
    EXPECT_EQ(takeMargin(strDefNames(text, '|')), "Sample Sheets|SAMPLE SHEETS|plain|Last|");
    EXPECT_EQ(takeMargin(strLookupDef(text, "SAMPLE SHEETS")), "S-10");
    EXPECT_EQ(takeMargin(strLookupDef(text, "Sample Sheets")), "S-30");
    EXPECT_EQ(takeMargin(strLookupDef(text, "sample sheets")), "<none>");
    EXPECT_EQ(takeMargin(strLookupDef(text, "plain")), "<none>");
    // This search ignores case and stops at the first match, so both spellings find the S-30 line,
    // unlike strLookupDef.
    EXPECT_EQ(takeMargin(strFindDefLine(text, "sample sheets", '\n')), "Sample Sheets::S-30");
    EXPECT_EQ(takeMargin(strFindDefLine(text, "SAMPLE SHEETS", '\n')), "Sample Sheets::S-30");
    EXPECT_EQ(takeMargin(strFindDefLine(text, "plain", '\n')), "<none>");
    // The last "::" becomes the line break and the earlier one drops out; without any, the first
    // line stays empty.
    EXPECT_EQ(takeMargin(strDefText("a::b::c")), "ab\r\nc");
    EXPECT_EQ(takeMargin(strDefText("plain")), "\r\nplain");
    char line[] = "name::value";
    // Moves the value to the front of the buffer and returns its length, so the argument has to be
    // writable.
    EXPECT_EQ(strDefValue(line), 5);
    EXPECT_STREQ(line, "value");
    char none[] = "novalue";
    EXPECT_EQ(strDefValue(none), 0);
    EXPECT_STREQ(none, "novalue");
    HWND list = CreateWindowA("LISTBOX", "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    strListDefNames(list, text, '\n');
    // One fewer than the four names strDefNames returns for the same text.
    EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 3);
    DestroyWindow(list);
}

TEST(Definitions, ChooseOffersTheNames)
{
    const char* text = "b::2\na::1\n";
    GmHandle value = nullptr;
    DialogDriver d({DlgStep().select(1000, 0).press(IDOK)});
    EXPECT_EQ(takeMargin(defChoose(nullptr, "Pick", text, false, &value)), "b");
    // The value comes back through a second handle, freed here before the next call overwrites it.
    EXPECT_EQ(takeMargin(value), "2");
    DialogDriver d2({DlgStep().select(1000, 0).press(IDOK)});
    // With true the names are sorted, so row 0 is "a" although "b" comes first in the text.
    EXPECT_EQ(takeMargin(defChoose(nullptr, "Pick", text, true, &value)), "a");
    EXPECT_EQ(takeMargin(value), "1");
}
