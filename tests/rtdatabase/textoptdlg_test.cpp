// The "Export Option" dialog: its tables, typed delimiters and separators,
// the refused separator, the hidden names box of a record, the caption and
// the help keywords.
#include <gtest/gtest.h>
#include "rtdatabase/textoptdlg.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

// Checks how typed texts become delimiter and separator codes, then runs the real dialog with
// scripted steps. The dialog takes its starting values from the caller's variables and changes
// them only when OK is accepted. What its controls showed is read afterwards from the driver's
// record of each step.
TEST(TextOptions, DelimiterAndSeparatorTexts)
{
    // One character gives its code, so "|" is 124 for both. Delimiter 0 means none, and separator
    // -1 means unusable. A bare blank is a delimiter, 32, but as a separator it has to be chosen
    // as {Space}.
    const struct { const char* text; int16_t delimiter; int16_t separator; } cases[] = {
        {"{None}", 0, -1}, {"\"", 34, 34}, {"|", 124, 124}, {"{Tab}", 0, 9}, {"{Space}", 0, 32},
        {"~", 126, 126},   {"ab", 0, -1},  {"", 0, -1},     {" ", 32, -1},   {",", 44, 44},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.delimiter, textDelimiterOf(c.text)) << c.text;
        EXPECT_EQ(c.separator, textSeparatorOf(c.text)) << c.text;
    }
    // The first flag selects import or export, the second one record or the whole database.
    EXPECT_STREQ("Import Record From ASCII File", textOptionsHelp(true, true));
    EXPECT_STREQ("Import Text Delimited Data", textOptionsHelp(true, false));
    EXPECT_STREQ("Export Record to ASCII File", textOptionsHelp(false, true));
    EXPECT_STREQ("Export Database", textOptionsHelp(false, false));
}

TEST(TextOptions, DialogTakesTypedCharactersAndRefusesABadSeparator)
{
    int32_t names = 0;
    int16_t delimiter = 34, separator = 9;
    MsgRecorder rec;
    {
        // "xy" has two characters, so OK is refused. The second step corrects the separator alone;
        // the tick and "ab" remain and give names 1 and delimiter 0.
        DialogDriver d({DlgStep().check(100).set(101, "ab").set(102, "xy").press(IDOK),
                        DlgStep().set(102, "~").press(IDOK)});
        EXPECT_TRUE(textOptionsDialog(nullptr, nullptr, &names, &delimiter, &separator, false, false));
        ASSERT_EQ(2u, d.seen().size());
        EXPECT_EQ("Export Option", d.seen(0).before.caption);
        EXPECT_EQ((std::vector<std::string>{"{None}", "\"", "'", "$", "%", "&", "#", "*", "|", "^"}),
                  d.seen(0).before.items(101));
        EXPECT_EQ((std::vector<std::string>{"{Tab}", ".", ",", ":", ";", "@", "{Space}"}), d.seen(0).before.items(102));
        EXPECT_TRUE(d.seen(0).after.open);   // the bad separator keeps it open
        EXPECT_TRUE(d.seen(0).before.at(100).visible);
    }
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ("Please choose a field separator from the list or type one printable character.", rec.last().text);
    EXPECT_EQ(1, names);
    EXPECT_EQ(0, delimiter);
    EXPECT_EQ('~', separator);
}

TEST(TextOptions, RecordHidesNamesAndCancelKeepsValues)
{
    int32_t names = 0;
    int16_t delimiter = 39, separator = 44;
    {
        DialogDriver d({DlgStep().set(101, "|").press(IDCANCEL)});
        EXPECT_FALSE(textOptionsDialog(nullptr, "Export Record", &names, &delimiter, &separator, false, true));
        EXPECT_EQ("Export Record", d.seen(0).before.caption);
        EXPECT_FALSE(d.seen(0).before.at(100).visible);
        EXPECT_EQ(",", d.seen(0).before.text(102));
    }
    // The "|" typed before Cancel would have given 124.
    EXPECT_EQ(39, delimiter);
    EXPECT_EQ(44, separator);
}
