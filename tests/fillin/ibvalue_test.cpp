// Box values: storing and comparing, cutting text to the maximum length,
// setting boxes from typed text by data type, blocks of any kind, appended
// text, values read by name over the pages, and initial values.
#include <gtest/gtest.h>
#include "fillin/fisbuild.h"
#include "fillin/fiserror.h"
#include "fillin/fmap.h"
#include "fillin/ibbuild.h"
#include "fillin/ibnumber.h"
#include "fillin/ibvalue.h"
#include "fillin/valnum.h"
#include "tests/fillin/ibtest_util.h"
#include "tests/support/msgrecorder.h"

using namespace fistest;
using namespace ibtest;

namespace {
// Expected values in these tests are hex strings of whole blocks, so one comparison covers length,
// kind and content. In "080000005B000700" the first four bytes are the length 8, low byte first
// and counting itself, then come the kind 0x5B (91) and the number 7.
struct IbValue : PageBoxesTest {
    void install(std::initializer_list<BoxSpec> specs)
    {
        // The count travels beside the box array, so it is taken from the same list and cannot
        // differ from the array.
        installPages({{boxes(specs), static_cast<int16_t>(specs.size())}});
    }
    // A box without a value gives an empty string, which is how the case tables write "no value".
    std::string hexAt(int16_t n) { return hexOf(blockBytes(ibGetValue(view, n))); }
};

// The record stands alone, outside any page or table, so a store can be tried on it without a
// window. A maxChars of -1 means no limit.
InputBoxRec boxOf(int16_t kind, int16_t dataType, int16_t maxChars)
{
    InputBoxRec b = {};
    b.kind = kind;
    b.dataType = dataType;
    b.maxChars = maxChars;
    b.column = b.row = kIbNotInTable;
    b.group = -1;
    return b;
}
}  // namespace

// Return values carry the outcome: 1 means the box changed, 2 means it already held that value.
TEST(IbValueStore, EqualBlockIsFreedAndTheFirstHandleKept)
{
    LeakCheck leaks;
    InputBoxRec b = boxOf(kObtEntry, 3, -1);
    EXPECT_EQ(2, ibStoreValue(&b, nullptr));
    GmHandle first = textValue("abc");
    // From here the box owns the block. Nothing below frees it, yet the leak count at the end must
    // be 0.
    EXPECT_EQ(1, ibStoreValue(&b, first));
    // The second block has its own handle but equal content, so the store frees it and the box
    // keeps the first. Code holding the old handle can go on using it after a store that gives 2.
    EXPECT_EQ(2, ibStoreValue(&b, textValue("abc")));
    EXPECT_EQ(first, b.value);
    EXPECT_EQ(1, ibStoreValue(&b, textValue("abd")));
    EXPECT_EQ("abd", textOf(b.value));
    // Storing null empties the box and frees "abd". A box that is empty already gives 2 instead,
    // as the first call showed.
    EXPECT_EQ(1, ibStoreValue(&b, nullptr));
    EXPECT_EQ(nullptr, b.value);
    EXPECT_EQ(0, leaks.delta());
}

TEST(IbValueStore, TextIsCutOnlyByAPositiveMaximumOfFieldsAndCells)
{
    LeakCheck leaks;
    const struct {
        int16_t kind, maxChars;
        const char* want;
    } cases[] = {
        {kObtEntry, 5, "abcde"},  {kObtEntry, 8, "abcdefgh"}, {kObtEntry, -1, "abcdefgh"},
        // A maximum of 0 sets no limit, typed or stored.
        {kObtEntry, 0, "abcdefgh"}, {kObtTable, 3, "abc"},     {kObtListField, 1, "a"},
        {kObtButton, 2, "abcdefgh"},
    };
    // Each case goes through both routes, typed text and a finished block, because both must cut
    // at the same place. With a maximum of 5 "abcdefgh" becomes "abcde"; a button with a maximum
    // of 2 keeps all eight characters.
    for (const auto& c : cases) {
        InputBoxRec typed = boxOf(c.kind, 3, c.maxChars);
        // The length 9 is eight characters and the closing NUL. These boxes need no window, so
        // null is passed for it.
        EXPECT_EQ(1, ibSetValueText(nullptr, &typed, "abcdefgh", 9)) << c.kind << " " << c.maxChars;
        EXPECT_EQ(c.want, textOf(typed.value)) << c.kind << " " << c.maxChars;
        InputBoxRec stored = boxOf(c.kind, 3, c.maxChars);
        ibStoreValue(&stored, textValue("abcdefgh"));
        EXPECT_EQ(c.want, textOf(stored.value)) << c.kind << " " << c.maxChars;
        ibFreeValue(&typed);
        ibFreeValue(&stored);
    }
    EXPECT_EQ(0, leaks.delta());
}

TEST_F(IbValue, ShortIntegerRefusesTextThatIsNoIntegerAndKeepsItsValue)
{
    MsgRecorder rec;
    install({{4, "Qty", shortValue(7)}});
    // The refusal gives -1 and leaves the 7 in place; the text is not read up to its first bad
    // character, which would have stored 12.
    EXPECT_EQ(-1, ibSetValueTextAt(view, 0, "12x", 4));
    EXPECT_EQ("080000005B000700", hexAt(0));
    // The message is put together with the name of the box and kept for later. The error code
    // stays 0, so the code alone does not tell that a text was refused.
    EXPECT_EQ("Location: Qty\r\nMust be an integer", lastError());
    EXPECT_EQ(0, fisGetErrorCode(view));
    // A dollar sign and commas are skipped wherever the commas stand: "$1,2" is read as 12, stored
    // as 0C00.
    EXPECT_EQ(1, ibSetValueTextAt(view, 0, "$1,2", 5));
    EXPECT_EQ("080000005B000C00", hexAt(0));
    EXPECT_EQ(2, ibSetValueTextAt(view, 0, "12", 3));
    // Empty text is no error for a number box: it removes the value. Doing it again gives 2, since
    // nothing is left to remove.
    EXPECT_EQ(1, ibSetValueTextAt(view, 0, "", 1));
    EXPECT_EQ(nullptr, ibGetValue(view, 0));
    EXPECT_EQ(2, ibSetValueTextAt(view, 0, "", 1));
    // The message from the refused "12x" is still waiting, although several entries have succeeded
    // since. Showing it uses it up, so the second call finds nothing and gives false.
    EXPECT_TRUE(fisShowLastError(view));
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ("Location: Qty\r\nMust be an integer", rec.last().text);
    EXPECT_FALSE(fisShowLastError(view));
}

TEST_F(IbValue, StateDecimalAndOtherTypes)
{
    // The cases below run in order on the same four boxes, so a result of 1 or 2 depends on what
    // the case before left behind.
    install({{101, "S", nullptr}, {111, "D", nullptr}, {10, "O", nullptr}, {7, "R", nullptr}});
    const struct {
        int16_t n;
        const char* text;
        int16_t result;
        const char* hex;
    } cases[] = {
        {0, "0", 1, "080000005B000000"}, {0, "7", 1, "080000005B000100"}, {0, "7", 2, "080000005B000100"},
        {0, "", 1, ""},                  {0, "", 2, ""},
        // Decimal text is stored by the in-place edit only.
        {1, "12.5", -1, ""},             {2, "abc", -1, ""},
        {3, "2.5", 1, "0E0000005E000000000000000440"},
    };
    // A state box turns a number other than 0 into 1: "7" is stored as 0100, and a second "7"
    // gives 2 because the 1 is compared, not the text. "0" stores a real value of 0, while empty
    // text leaves no value. For the Double box 2.5 takes 14 bytes, six of head and eight of
    // number.
    for (const auto& c : cases) {
        const int32_t n = static_cast<int32_t>(strlen(c.text)) + 1;
        EXPECT_EQ(c.result, ibSetValueTextAt(view, c.n, c.text, n)) << c.n << " " << c.text;
        EXPECT_EQ(c.hex, hexAt(c.n)) << c.n << " " << c.text;
    }
}

TEST_F(IbValue, BlocksOfAnyKindByTheirKinds)
{
    install({{3, "T", textValue("abc")}, {4, "N", nullptr}});
    GmHandle number = shortValue(9);
    GmHandle same = textValue("abc");
    GmHandle other = textValue("xyz");
    // A box that has a value refuses a block of another kind with -1 and keeps what it holds.
    EXPECT_EQ(-1, ibSetValueBlock(view, 0, number));
    EXPECT_EQ(2, ibSetValueBlock(view, 0, same));
    EXPECT_EQ(1, ibSetValueBlock(view, 0, other));
    EXPECT_EQ("xyz", textOf(ibGetValue(view, 0)));
    // The box holds a copy, so the blocks passed in still belong to the caller and are freed at
    // the end.
    EXPECT_NE(other, ibGetValue(view, 0));
    // An empty Short box takes only its own kind; another gives 1, stored not.
    EXPECT_EQ(1, ibSetValueBlock(view, 1, same));
    EXPECT_EQ(nullptr, ibGetValue(view, 1));
    EXPECT_EQ(1, ibSetValueBlock(view, 1, number));
    EXPECT_EQ("080000005B000900", hexAt(1));
    gmFree(number);
    gmFree(same);
    gmFree(other);
}

TEST_F(IbValue, ValueByNameReachesOtherPagesThroughTheFieldMaps)
{
    installPages({{boxes({{3, "A", textValue("a")}}), 1},
                  {boxes({{3, "B", textValue("b")}, {3, "", textValue("none")}}), 2},
                  {boxes({{3, "C", textValue("c")}}), 1}});
    // Names match without regard to case: "a" finds the box "A" on the first page and "c" finds
    // "C" on the third.
    for (const char* name : {"a", "B", "c"}) {
        GmHandle v = ibGetValueByName(view, name);
        std::string want(1, static_cast<char>(tolower(name[0])));
        EXPECT_EQ(want, textOf(v)) << name;
        // A value fetched by name is a block of its own, which the caller must free.
        gmFree(v);
    }
    // An empty name finds nothing, even though the second page has a box whose name is empty.
    EXPECT_EQ(nullptr, ibGetValueByName(view, ""));
    EXPECT_EQ(nullptr, ibGetValueByName(view, "Z"));
    // Field numbers count the boxes of the earlier pages.
    EXPECT_EQ("c", textOf(ibGetFieldValue(view, 3)));
    int16_t type = 0;
    // Box A is field 0, so field 1 is the first box of the second page. The unnamed box is counted
    // too, which makes C field 3.
    EXPECT_EQ("b", textOf(ibGetFieldValueType(view, 1, &type)));
    EXPECT_EQ(3, type);
    // The four fields are numbered 0 to 3, so 4 and -1 lie just outside and give null.
    EXPECT_EQ(nullptr, ibGetFieldValue(view, 4));
    EXPECT_EQ(nullptr, ibGetFieldValue(view, -1));
    EXPECT_EQ(1, ibClearFieldValue(view, 3));
    // Clearing an empty field and clearing a number that does not exist both give 2, so the result
    // does not tell these two apart.
    EXPECT_EQ(2, ibClearFieldValue(view, 3));
    EXPECT_EQ(2, ibClearFieldValue(view, 9));
    // A one-page form finds names on its own page only.
    HWND single = pageWindow(host, formWith(1));
    // The swap hands back the table that was in place, and the caller has to free it.
    gmFree(fisSwapPageTable(single, pageTable({{boxes({{3, "A", textValue("a")}}), 1}})));
    EXPECT_EQ(nullptr, ibGetValueByName(single, "B"));
    DestroyWindow(single);
}

TEST_F(IbValue, AppendedTextAndInitialValues)
{
    install({{3, "T", textValue("ab")}, {4, "N", shortValue(1)}});
    {
        InputBoxRec* b = ibLockBox(view, 0);
        EXPECT_EQ(1, ibAppendText(view, b, "cd", 3));
        // With a length of 0 nothing is appended, whatever the text holds, and the result is 2.
        EXPECT_EQ(2, ibAppendText(view, b, "cd", 0));
        EXPECT_EQ("abcd", textOf(b->value));
        ibUnlockList(view);
        InputBoxRec* n = ibLockBox(view, 1);
        // A Short box takes no appended text, not even a digit.
        EXPECT_EQ(2, ibAppendText(view, n, "5", 2));
        ibUnlockList(view);
    }
    // A field's stored value and a check box's state are its initial values.
    GmHandle notes = withProp(field("Notes", 3, at(720, 720)), kFpDefault, "none");
    // "12x" is no integer, so this default is dropped and the box starts empty instead of with 12.
    GmHandle qty = withProp(field("Qty", 4, at(720, 1440)), kFpDefault, "12x");
    GmHandle check = control(kObtCheckbox, "C", at(720, 2160));
    ctlSetChecked(check, true);
    HWND v = pageWindow(host, formOf({{notes, qty, check}}));
    // Building the page creates the boxes from the fields and fills in their initial values.
    fisBuildPage(v, -1, false);
    EXPECT_EQ("none", textOf(ibGetValue(v, 0)));
    EXPECT_EQ(nullptr, ibGetValue(v, 1));
    EXPECT_EQ("080000005B000100", hexOf(blockBytes(ibGetValue(v, 2))));
    InputBoxRec* b = ibLockBox(v, 0);
    // The initial value comes back as a separate block. It is freed below while the box goes on
    // holding its own.
    GmHandle initial = ibInitialValue(v, b);
    ibUnlockList(v);
    EXPECT_EQ("none", textOf(initial));
    gmFree(initial);
    // The value must differ from the default first, or the reset would prove nothing.
    EXPECT_EQ(1, ibSetValueTextAt(v, 0, "other", 6));
    EXPECT_TRUE(ibResetPageValues(v));
    EXPECT_EQ("none", textOf(ibGetValue(v, 0)));
    DestroyWindow(v);
}

TEST_F(IbValue, ReferencesPutValuesAndWholePages)
{
    MsgRecorder rec;
    installPages({{boxes({{3, "A", nullptr}, {7, "Eq", textValue("2*3")}}), 2},
                  {boxes({{4, "Far", shortValue(1)}, {3, "Text", textValue("x")}}), 2}});
    // Set and read by name on any page.
    ibSetTextByRef(view, "far", "$1,5");
    // The name "far" reaches the box "Far" on the other page, and "$1,5" is read as 15, which is
    // 0F00.
    EXPECT_EQ("080000005B000F00", hexOf(blockBytes(ibGetPageValue(view, 1, 0))));
    EXPECT_TRUE(wsIsModified(view));
    char out[16];
    // As the box's format (grouped, two decimals) shows it.
    EXPECT_EQ(5, ibGetTextByRef(view, "FAR", out, sizeof out));
    EXPECT_STREQ("15.00", out);
    // A room of 2 is just enough for "x" and its NUL. The result counts the characters without the
    // NUL.
    EXPECT_EQ(1, ibGetTextByRef(view, "text", out, 2));
    EXPECT_STREQ("x", out);
    EXPECT_EQ(0, ibGetTextByRef(view, "none", out, sizeof out));
    ibSetTextByRef(view, "Far", "x1");   // refused by the entry check: kept
    EXPECT_EQ("080000005B000F00", hexOf(blockBytes(ibGetPageValue(view, 1, 0))));
    // The refused "x1" left its message waiting; it is dropped here so that it is never shown.
    fisClearLastError(view);
    // A text value evaluated as an equation.
    double number = 0;
    // The text "2*3" is worked out to 6. The empty box has nothing to evaluate and gives false.
    EXPECT_TRUE(ibEvalTextValue(view, 1, &number));
    EXPECT_EQ(6, number);
    EXPECT_FALSE(ibEvalTextValue(view, 0, &number));
    // Putting without cutting, compared or not.
    InputBoxRec* b = ibLockBox(view, 0);
    // With this maximum ibStoreValue would cut "long text" to "lo"; ibPutValue must keep it whole.
    b->maxChars = 2;
    EXPECT_EQ(1, ibPutValue(view, b, textValue("long text"), true));
    EXPECT_EQ("long text", textOf(b->value));
    EXPECT_EQ(2, ibPutValue(view, b, textValue("long text"), true));
    // Without the comparison the result is 2 even though the value is replaced, so here a 2 does
    // not mean that the box is unchanged.
    EXPECT_EQ(2, ibPutValue(view, b, textValue("other"), false));
    EXPECT_EQ("other", textOf(b->value));
    ibUnlockList(view);
    // The page has only boxes 0 and 1, so box 5 gives 2.
    EXPECT_EQ(2, ibSetPageValue(view, 1, 5, textValue("nowhere")));
    EXPECT_EQ(1, ibSetPageValue(view, 1, 1, textValue("y")));
    // Only the values of the page named are freed; box 0 of the first page still holds "other"
    // afterwards.
    ibFreePageValues(view, 1);
    EXPECT_EQ(nullptr, ibGetPageValue(view, 1, 0));
    EXPECT_EQ(nullptr, ibGetPageValue(view, 1, 1));
    EXPECT_EQ("other", textOf(ibGetValue(view, 0)));
    // The current box's value, copied.
    int error = 1;
    // Until a box is made current there is no value to give.
    EXPECT_EQ(nullptr, ibGetCurValue(view, &error));
    ibSetCurrent(view, 0);
    GmHandle cur = ibGetCurValue(view, &error);
    EXPECT_EQ(0, error);
    EXPECT_EQ("other", textOf(cur));
    // The handle differs from the one in the box, so freeing it leaves the box intact.
    EXPECT_NE(ibGetValue(view, 0), cur);
    gmFree(cur);
    EXPECT_EQ(0u, rec.count());
}
