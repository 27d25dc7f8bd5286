// Compatibility of form database definitions: what a changed form may keep
// of its database and what it may not.
#include <gtest/gtest.h>
#include "rtdatabase/rcdformid.h"
#include "tests/rtdatabase/rdbtest_util.h"

using namespace rdbtest;

namespace {
// Returns the code of dbCompareFormId and checks on the way that dbCompareLayout agrees: it must
// give 1 exactly when the code is 0. Cases run through this helper therefore test both functions.
int compare(const Bytes& a, const Bytes& b)
{
    GmHandle x = blockOf(a), y = blockOf(b);
    const int code = dbCompareFormId(x, y);
    EXPECT_EQ(code == 0 ? 1 : 0, dbCompareLayout(x, y));
    gmFree(x);
    gmFree(y);
    return code;
}
}  // namespace

TEST(FormIdCompare, WhatAChangedFormKeeps)
{
    const Bytes base = formId("ORDER", 1000, orderFields());
    // Applies one change to a fresh copy of the order form's fields. In f[page][field] both
    // numbers count from zero, so f[0][1] is Qty and f[1][0] is the first field of page 2.
    auto changed = [](auto change) {
        auto f = orderFields();
        change(f);
        return f;
    };
    // Code 0 lets the form keep its database, 6001 means another form, 6002 another number of
    // pages and 6003 changed fields. Names are compared ignoring case, and formats and widths do
    // not count. Under the same title a change on page 2 is refused, while a copy under another
    // title passes with a changed page 2 because its first page agrees. An empty title does not
    // make it another form: the renamed field gives 6003, not 6001.
    struct Case {
        const char* what;
        Bytes other;
        int code;
    } cases[] = {
        {"the same definition", base, 0},
        {"saved again, same fields", formId("ORDER", 2000, orderFields()), 0},
        {"a field renamed", formId("ORDER", 2000, changed([](auto& f) { f[0][1].name = "Amount"; })), 6003},
        {"a field retyped", formId("ORDER", 2000, changed([](auto& f) { f[1][0].type = 7; })), 6003},
        {"a field added", formId("ORDER", 2000, changed([](auto& f) { f[0].push_back({3, 0x205, "Extra"}); })), 6003},
        {"a name in other case", formId("ORDER", 2000, changed([](auto& f) { f[0][0].name = "CUSTOMER"; })), 0},
        {"a format changed", formId("ORDER", 2000, changed([](auto& f) { f[0][1].format = 0x302; })), 0},
        {"a width changed", formId("ORDER", 2000, changed([](auto& f) { f[1][2].format = 0x7FFF0205; })), 0},
        {"the title in other case", formId("order", 1000, orderFields()), 0},
        {"a page more", formId("ORDER", 1000, changed([](auto& f) { f.push_back({{3, 0, "More"}}); })), 6002},
        {"a page more, saved again", formId("ORDER", 2000, changed([](auto& f) { f.push_back({}); })), 6002},
        {"a copy under another name, first page the same",
         formId("COPY", 3000, changed([](auto& f) { f[1][0].name = "Other"; })), 0},
        {"another form", formId("OTHER", 1000, changed([](auto& f) { f[0][0].name = "Name"; })), 6001},
        {"a file without a title", formId("", 2000, changed([](auto& f) { f[0][0].name = "Name"; })), 6003},
    };
    for (const Case& c : cases) EXPECT_EQ(c.code, compare(base, c.other)) << c.what;
    EXPECT_EQ(0, compare(formId("TAX", 1000, orderFields()), formId("tax", 1000, orderFields())));
    // Run once more because the comparisons after that case may have replaced the report text,
    // which is read right after this call.
    compare(base, formId("OTHER", 1000, changed([](auto& f) { f[0][0].name = "Name"; })));
    EXPECT_STREQ("The database is for OTHER, not for the current form.", xrcReportText());
}

TEST(FormIdCompare, ShortDamagedOrMissingDefinitions)
{
    const Bytes base = formId("ORDER", 1000, orderFields());
    Bytes shortOne(base.begin(), base.begin() + 60);
    // The length word is set to the 60 bytes really there, so the definition is refused for being
    // too short and not for a wrong length.
    put32(shortOne, 0, 60);
    EXPECT_EQ(6004, compare(base, shortOne));
    EXPECT_EQ(6004, compare(shortOne, base));
    Bytes damaged = base;
    put32(damaged, 70, 5000);   // the first block reaches past the definition
    EXPECT_EQ(6004, compare(base, damaged));
    GmHandle x = blockOf(base);
    // A missing definition counts as fitting, in both functions and on either side: code 0 here,
    // and 1 from the layout check.
    EXPECT_EQ(0, dbCompareFormId(x, nullptr));
    EXPECT_EQ(1, dbCompareLayout(nullptr, x));
    gmFree(x);
}

TEST(FormIdCompare, HeadsComparedAlone)
{
    const Bytes a = formId("ORDER", 1000, orderFields());
    Bytes b = a;
    // The comparison starts behind the 4 bytes of the length word, while the offsets changed below
    // count from the start of the block.
    EXPECT_EQ(0, xrcCompareFormHdr(&a[4], &b[4]));
    // The changes to b add up, and this shows which difference is reported first. Time alone gives
    // 6003; with the page count changed too it is 6002; with the title as well it is 6001. The
    // whole comparison still accepts a form with another time when its fields agree.
    put32(b, 10, 1001);
    EXPECT_EQ(6003, xrcCompareFormHdr(&a[4], &b[4]));
    put16(b, 40, 3);
    EXPECT_EQ(6002, xrcCompareFormHdr(&a[4], &b[4]));
    // The zero is copied along so that the title ends after TAX and the rest of ORDER is not read.
    memcpy(&b[14], "TAX\0", 4);
    EXPECT_EQ(6001, xrcCompareFormHdr(&a[4], &b[4]));
    EXPECT_STREQ("The database is for TAX, not for the current form.", xrcReportText());
}

TEST(FormIdReaders, CountTypesAndTitle)
{
    GmHandle id = blockOf(formId("ORDER.QZ", 1000, orderFields()));
    EXPECT_EQ(6, fdbFieldCount(id));
    GmHandle types = fdbTypeArray(id);
    // Six fields of 4 bytes: the type, then the low half of the format, both with the low byte
    // first. Field 0 is 03 00 05 02, type 3 with format 0x0205.
    EXPECT_EQ(24u, gmSize(types));
    {
        GmLock<uint8_t> t(types);
        EXPECT_EQ("030005020400050203000502050005020300050207000502", hexOf(Bytes(t.get(), t.get() + 24)));
    }
    gmFree(types);
    char title[14];
    EXPECT_TRUE(fdbFormTitle(id, title));
    EXPECT_STREQ("ORDER.QZ", title);
    gmFree(id);
    GmHandle untitled = blockOf(formId("", 1000, orderFields()));
    // An empty title is reported as none.
    EXPECT_FALSE(fdbFormTitle(untitled, title));
    gmFree(untitled);
}

TEST(FormIdBuild, TheShownFormsDefinition)
{
    DbHooks hooks;
    HWND host = newHost();
    RdbDir dir;
    HWND v = orderWindow(host, dir + "order.qz");
    GmHandle id = rcdBuildFormId(v);
    ASSERT_NE(nullptr, id);
    EXPECT_EQ(6, fdbFieldCount(id));
    char title[14];
    EXPECT_TRUE(fdbFormTitle(id, title));
    // The title is the name of the form's file without its folder.
    EXPECT_STREQ("order.qz", title);
    {
        GmLock<uint8_t> p(id);
        int32_t time;
        // Offset 10 is not a multiple of 4, so the time is copied and not read through a pointer.
        memcpy(&time, p.get() + 10, 4);
        EXPECT_EQ(1000, time);
        int16_t pages;
        memcpy(&pages, p.get() + 40, 2);
        EXPECT_EQ(2, pages);
    }
    // The fill-in engine keeps the same definition for the window.
    GmHandle kept = fisDupFormId(v);
    // Compared byte for byte, length word included, because records are matched against either
    // copy.
    EXPECT_EQ(bytesOf(id), bytesOf(kept));
    gmFree(kept);
    gmFree(id);
    DestroyWindow(host);
}
