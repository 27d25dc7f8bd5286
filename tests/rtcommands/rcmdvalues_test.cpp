// Box values as the commands read and store them, and field lists taken
// from an argument.
#include <gtest/gtest.h>
#include <string>
#include "fillin/fisstate.h"
#include "formlogic/fdb.h"
#include "rtcommands/rcmdbuffer.h"
#include "rtcommands/rcmdvalues.h"
#include "tests/fillin/ibtest_util.h"
#include "tests/formlogic/fdbtest_util.h"

using namespace fistest;
using namespace ibtest;

namespace {
struct RcmdValues : PageBoxesTest {
    // Page 0 holds A (padded text) and N (the number 9), page 1 holds C (40 letters) and the empty
    // E. Counted over both pages they are fields 0 to 3.
    void installForm()
    {
        installPages({{boxes({{3, "A", textValue("  padded text  ")}, {4, "N", shortValue(9)}}), 2},
                      {boxes({{3, "C", textValue(std::string(40, 'c').c_str())}, {3, "E", nullptr}}), 2}});
    }
};
}  // namespace

TEST_F(RcmdValues, BoxTextTrimmedAndCut)
{
    installForm();
    // Room for 31 characters and the terminating zero, which is why the 40 letters of C come back
    // as 31.
    char out[32];
    EXPECT_EQ(rcmdBoxText(view, 0, 0, out), 1);
    EXPECT_STREQ(out, "padded text");
    EXPECT_EQ(rcmdBoxText(view, 1, 0, out), 1);
    EXPECT_EQ(std::string(out), std::string(31, 'c'));
    EXPECT_EQ(rcmdBoxText(view, 0, 1, out), 0);   // a number is no text
    // The buffer held text from the call before, so a refusal has to empty it.
    EXPECT_STREQ(out, "");
    EXPECT_EQ(rcmdBoxText(view, 1, 1, out), 0);   // empty
    EXPECT_EQ(rcmdBoxText(view, 1, 5, out), 0);   // no such box
    EXPECT_EQ(rcmdBoxText(view, 7, 0, out), 0);   // no such page
}

TEST_F(RcmdValues, StoreAndSources)
{
    installForm();
    EXPECT_EQ(rcmdStoreBoxValue(view, 1, 1, textValue("new")), 1);
    char out[32];
    EXPECT_EQ(rcmdBoxText(view, 1, 1, out), 1);
    EXPECT_STREQ(out, "new");
    // The result is 1 for a value stored and 2 for one that was not, whether because it is equal
    // or because the box or page does not exist.
    EXPECT_EQ(rcmdStoreBoxValue(view, 1, 1, textValue("new")), 2);   // equal: not stored
    EXPECT_EQ(rcmdStoreBoxValue(view, 1, 9, textValue("lost")), 2);
    EXPECT_EQ(rcmdStoreBoxValue(view, 4, 0, textValue("lost")), 2);

    // N is the only short in the form and sits at box 1 of page 0, so the first number picks a box
    // there, not a page. The second number counts over all pages, and -1 in both selects the
    // buffer.
    EXPECT_EQ(valKind(rcmdValueSource(view, 1, -1)), kValShort);
    // Field 2 counted over the pages is C on the second page.
    EXPECT_EQ(textOf(rcmdValueSource(view, -1, 2)), std::string(40, 'c'));
    rcmdSetBufferText(view, "from buffer");
    EXPECT_EQ(textOf(rcmdValueSource(view, -1, -1)), "from buffer");
    EXPECT_EQ(rcmdValueSource(view, 9, -1), nullptr);
}

TEST_F(RcmdValues, NumberValueText)
{
    installForm();
    InputBoxRec box;
    // Zeroed so that the record starts with a null value, the first case checked.
    memset(&box, 0, sizeof box);
    EXPECT_EQ(rcmdBoxValueText(&box), nullptr);
    box.value = textValue("text");
    box.format = 0x0205;
    EXPECT_EQ(rcmdBoxValueText(&box), nullptr);
    gmFree(box.value);
    box.value = shortValue(9);
    GmHandle text = rcmdBoxValueText(&box);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(valKind(text), kValText);
    // Looks only for the digit, because the rest of the text depends on the format set above.
    EXPECT_NE(textOf(text).find('9'), std::string::npos) << textOf(text);
    // The text is a block of its own, freed apart from the box's value.
    gmFree(text);
    gmFree(box.value);
    EXPECT_EQ(rcmdBoxValueText(nullptr), nullptr);
}

TEST(RcmdFieldList, SplitAtTheSeparator)
{
    GmHandle fid = fdbBlock(fdbBytes(samplePages()));
    GmHandle list = nullptr;
    int16_t count = 0;
    // Starts at a value other than 0 to show that success writes it too.
    int error = 5;
    const char* rest = rcmdSplitFieldArg(fid, "qty, price =x+1", "=", &list, &count, &error);
    ASSERT_NE(rest, nullptr);
    // The rest begins at the separator itself, not after it, and the blank before it is not taken
    // into the name.
    EXPECT_STREQ(rest, "=x+1");
    EXPECT_EQ(count, 2);
    EXPECT_EQ(error, 0);
    {
        GmLock<FormDbFieldInfo> p(list);
        EXPECT_STREQ(p.get()[0].name, "QTY");
        EXPECT_STREQ(p.get()[1].name, "PRICE");
    }
    gmFree(list);
    // The names found before the unknown one stay in the list and in the count, so the list has to
    // be freed after a failure too.
    rest = rcmdSplitFieldArg(fid, "name nope", ";", &list, &count, &error);
    EXPECT_EQ(rest, nullptr);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(error, -1);
    gmFree(list);
    rest = rcmdSplitFieldArg(fid, "name;rest", nullptr, &list, &count, &error);
    EXPECT_EQ(rest, nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(error, -1);
    gmFree(list);
    // A null argument sets the list to null, replacing the handle freed just before, so there is
    // nothing to free afterwards.
    EXPECT_EQ(rcmdSplitFieldArg(fid, nullptr, ";", &list, &count, &error), nullptr);
    EXPECT_EQ(list, nullptr);
    gmFree(fid);
}
