// Validation of entry and list fields when they are left: the rules of the
// validation property, the own validation text, their messages and results.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "fillin/ibvalid.h"
#include "fillin/valnum.h"
#include "formlogic/fldrec.h"
#include "tests/fillin/ibtest_util.h"
#include "tests/support/msgrecorder.h"

using namespace fistest;
using namespace ibtest;

namespace {
// Shown when a failing rule has no message of its own. The texts are compared exactly, double
// spaces and line ends included.
const char kFailed[] = "Failed to validate.  Error in your data entry";
const char kNoData[] = "No data for validation";
const char kNotLogical[] = "Must use logical expression for validation rule.";
const char kEquationBox[] = "Error processing equation.  \r\nPlease see the Error Report window for details";

// Appends a number with its lowest byte first: 115 in two bytes becomes 0x73, 0x00.
void put(Bytes& b, int32_t v, int n)
{
    for (int i = 0; i < n; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// A validation property block of rules {rule, message}.
Bytes rulesBlock(const std::vector<std::pair<std::string, std::string>>& rules)
{
    // An 8-byte head holds total size, kind 115 and rule count. Each rule then has 14 bytes (its
    // size, six zeros, two text lengths) and both texts without NULs. For "#A>1"/"big" and "#B"/""
    // that is 8 + 21 + 16 = 45 bytes, with the second rule at offset 29.
    Bytes b;
    put(b, 0, 4);
    put(b, 115, 2);
    put(b, static_cast<int32_t>(rules.size()), 2);
    for (const auto& r : rules) {
        put(b, static_cast<int32_t>(14 + r.first.size() + r.second.size()), 4);
        put(b, 0, 6);
        put(b, static_cast<int32_t>(r.first.size()), 2);
        put(b, static_cast<int32_t>(r.second.size()), 2);
        b.insert(b.end(), r.first.begin(), r.first.end());
        b.insert(b.end(), r.second.begin(), r.second.end());
    }
    const int32_t total = static_cast<int32_t>(b.size());
    // The total is known only after the last rule, so it is written over the four zero bytes put
    // first.
    memcpy(b.data(), &total, 4);
    return b;
}

struct IbValid : testing::Test {
    HWND host = nullptr;
    HWND view = nullptr;
    GmHandle object = nullptr;
    // Records the message boxes and beeps. The name hides fistest::boxes inside this struct, which
    // is why boxes_ below calls that one by its full name.
    MsgRecorder boxes;
    void SetUp() override
    {
        host = newHost();
        view = pageWindow(host, formWith(1));
    }
    void TearDown() override
    {
        // The window goes first, because its boxes still refer to the object freed next.
        if (IsWindow(host)) DestroyWindow(host);
        obFreeTree(object);
    }
    // Box 0 "V" of the kind with the rules as its property and the own text
    // (null none); box 1 "Q" holds 0.6, box 2 "E" nothing.
    void install(int16_t kind, int32_t mask, const std::vector<std::pair<std::string, std::string>>& rules,
                 const char* own)
    {
        obFreeTree(object);
        // Kinds other than the list field get an entry object; the kind under test is carried by
        // the box record.
        object = field("V", 7, at(720, 720), kind == kObtListField ? kObtListField : kObtEntry);
        if (!rules.empty()) {
            const Bytes b = rulesBlock(rules);
            object = fldSetProp(object, kFpValidation, b.data(), static_cast<int32_t>(b.size()));
        }
        GmHandle array =
            boxes_({{7, "V", nullptr, kind}, {7, "Q", valNewDouble(nullptr, 0.6)}, {7, "E", nullptr}});
        {
            GmLock<InputBoxRec> x(array);
            x.get()[0].object = object;
            x.get()[0].propMask = mask;
            // The own validation text is held in clickCommands, apart from the object's validation
            // property. Null leaves the property rules in force.
            x.get()[0].clickCommands = own ? gmFromStr(own) : nullptr;
        }
        // The swap hands back the table it replaced, which is freed here, so install can be called
        // once per case.
        gmFree(fisSwapPageTable(view, pageTable({{array, 3}})));
    }
    static GmHandle boxes_(std::initializer_list<BoxSpec> specs) { return fistest::boxes(specs); }
    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        // Beeps are recorded in the same list but carry no text to compare; a test that cares asks
        // boxes.beeps().
        for (const RecordedBox& b : boxes.boxes())
            if (b.type != kMsgBeep) out.push_back(b.text);
        return out;
    }
};
typedef std::vector<std::string> Texts;
}  // namespace

TEST_F(IbValid, PropertyRulesInOrder)
{
    // The result is rounded to a whole number, and in these cases 1 passes while 2 and -1 fail. #Q
    // reads the box named Q, so "#Q*2" is 1.2 and passes. Blank rules are passed over, and
    // checking ends at the first failure.
    const struct {
        std::vector<std::pair<std::string, std::string>> rules;
        bool valid;
        Texts shown;
    } cases[] = {
        {{{"0.6", ""}}, true, {}},                                     // rounds to 1
        {{{"1.5", "Too big"}}, false, {"Too big"}},                     // rounds to 2
        {{{"#Q*2", ""}}, true, {}},                                     // 1.2 rounds to 1
        {{{"#Q*3", ""}}, false, {kFailed}},                             // 1.8 rounds to 2
        {{{"#Q>0", ""}, {"#Q>1", "Q must exceed 1"}}, false, {"Q must exceed 1"}},
        {{{"#E>0", "never shown"}, {"0", "skipped"}}, true, {kNoData}},  // no data: valid, rest skipped
        {{{"1", ""}, {"-0.5", "Half"}}, false, {"Half"}},               // -0.5 rounds to -1
        {{{"", "blank"}, {"1", ""}}, true, {}},
        {{}, true, {}},
    };
    int row = 0;
    for (const auto& c : cases) {
        install(kObtEntry, kIbPropValidation, c.rules, nullptr);
        boxes.clear();
        EXPECT_EQ(c.valid, ibValidate(view, 0)) << row;
        EXPECT_EQ(c.shown, texts()) << row;
        ++row;
    }
}

TEST_F(IbValid, RuleThatIsNoEquationFailsWithItsOwnMessage)
{
    install(kObtListField, kIbPropValidation, {{"1 2", "never"}}, nullptr);
    EXPECT_FALSE(ibValidate(view, 0));
    // Two messages in turn: the equation error, then the complaint that the rule is not logical.
    // The rule's own "never" is not used, since the rule gave no result that could fail.
    EXPECT_EQ((Texts{kEquationBox, kNotLogical}), texts());
    EXPECT_EQ(1u, boxes.beeps());
}

TEST_F(IbValid, OwnTextReplacesThePropertyRules)
{
    // One rule a line, split at the first "::", so "0::a::b" shows "a::b". Blank lines are
    // skipped. Unlike a property rule, one without data fails here.
    const struct {
        const char* own;
        bool valid;
        Texts shown;
    } cases[] = {
        {"#E>0::Need E", false, {kNoData}},     // no data keeps the focus here
        {"\r\n1\r\n\r\n2::Two fails\r\n", false, {"Two fails"}},
        {"0::a::b", false, {"a::b"}},
        {"#Q<1\n#Q>0", true, {}},
        {"0", false, {kFailed}},
        {"1\r\n0::first failure\r\n0::second", false, {"first failure"}},
    };
    for (const auto& c : cases) {
        // The property's own rule would fail with "property".
        install(kObtEntry, kIbPropValidation, {{"0", "property"}}, c.own);
        boxes.clear();
        EXPECT_EQ(c.valid, ibValidate(view, 0)) << c.own;
        EXPECT_EQ(c.shown, texts()) << c.own;
    }
}

TEST_F(IbValid, OnlyEntryAndListFieldsWithTheBitValidate)
{
    // The mask 0x3FF without effect shows that the validation bit lies above the low ten bits.
    // Both the property rule and the own text would fail, so a true answer means neither was
    // tried.
    const struct {
        int16_t kind;
        int32_t mask;
    } cases[] = {{kObtEntry, 0}, {kObtEntry, 0x3FF}, {kObtTable, kIbPropValidation},
                 {kObtEquationField, kIbPropValidation}, {kObtCheckbox, kIbPropValidation}};
    for (const auto& c : cases) {
        install(c.kind, c.mask, {{"0", "fails"}}, "0::own fails");
        EXPECT_TRUE(ibValidate(view, 0)) << c.kind << " " << c.mask;
    }
    // Only boxes 0 to 2 exist. An index past them and a null window both count as valid, so
    // nothing holds the focus back.
    EXPECT_TRUE(ibValidate(view, 7));
    EXPECT_TRUE(ibValidate(nullptr, 0));
    EXPECT_EQ(0u, boxes.count());
}

TEST(IbRules, DamagedBlocksEndTheList)
{
    const Bytes good = rulesBlock({{"#A>1", "big"}, {"#B", ""}});
    auto read = [](const Bytes& b) {
        std::vector<std::string> out;
        for (const IbRule& r : ibReadRules(b.data(), static_cast<uint32_t>(b.size())))
            out.push_back(r.rule + "|" + r.message);
        return out;
    };
    EXPECT_EQ((Texts{"#A>1|big", "#B|"}), read(good));
    // Each case overwrites one number in a good block, given as offset, new value and width.
    // Offset 4 is the kind, 6 the rule count, 8 the first rule's size, 18 the length of its rule
    // text and 29 the second rule's size. Rules read before the damage are kept.
    const struct {
        int at;
        int32_t value;
        int width;
        Texts rules;
    } cases[] = {
        {4, 114, 2, {}},                 // another kind
        {0, 7, 4, {}},                   // total shorter than the head
        {6, 5, 2, {"#A>1|big", "#B|"}},  // more rules stated than held
        {8, 13, 4, {}},                  // first rule shorter than its head
        {18, 40, 2, {}},                 // rule text past its rule
        {8, 1000, 4, {}},                // rule past the block
        {0, 1000, 4, {"#A>1|big", "#B|"}},   // total past the block: the block's size counts
        {29, 0x7FFF, 4, {"#A>1|big"}},  // second rule past the block
    };
    for (const auto& c : cases) {
        Bytes b = good;
        for (int i = 0; i < c.width; ++i) b[c.at + i] = static_cast<unsigned char>(c.value >> (8 * i));
        EXPECT_EQ(c.rules, read(b)) << c.at;
    }
    // Seven bytes are one short of the 8-byte head, so nothing is read.
    EXPECT_EQ(Texts{}, read(Bytes(good.begin(), good.begin() + 7)));
    EXPECT_TRUE(ibReadRules(nullptr, 100).empty());
}

TEST(IbRules, OwnTextLines)
{
    std::vector<std::string> out;
    // Both line ends work and empty lines give no entry. "c::" has an empty message, while "::d"
    // is kept with an empty rule, so either half may be missing.
    for (const IbRule& r : ibSplitRuleText("a::m1\r\n\r\nb\nc::\n::d\r\n"))
        out.push_back(r.rule + "|" + r.message);
    EXPECT_EQ((Texts{"a|m1", "b|", "c|", "|d"}), out);
    EXPECT_TRUE(ibSplitRuleText(nullptr).empty());
}
