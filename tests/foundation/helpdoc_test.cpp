// Help pages read into blocks, their links resolved and the Back list kept.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "foundation/helpdoc.h"
#include "foundation/helpnav.h"

namespace {
// The reader takes a pointer and a length, so the text needs no terminating null, and each call
// fills a HelpDoc of its own that holds nothing from an earlier case.
HelpDoc parse(const std::string& html)
{
    HelpDoc d;
    hlpParsePage(html.data(), html.size(), &d);
    return d;
}

// Spells the block list as one letter for each block, followed by its depth when that is not 0: an
// item of a list inside a list gives "I2", a plain paragraph just "P". The depth is added as a
// single digit, so it has to stay below 10.
std::string kinds(const HelpDoc& d)
{
    // The numeric value of a block's kind is its position in this string. Kinds that are reordered
    // or added must be matched here, or the letters no longer fit.
    static const char letter[] = "P123IR";
    std::string s;
    for (const HelpBlock& b : d.blocks) {
        s += letter[b.kind];
        if (b.depth) s += static_cast<char>('0' + b.depth);
    }
    return s;
}
}  // namespace

TEST(HelpPageText, BlocksAndTheirText)
{
    // In the expected text a newline separates blocks but also stands for <br>, and a tab
    // separates the cells of a row. The letters tell the two apart: "next\tGoes on.\nId 4." is one
    // block, "R".
    struct Case {
        const char* html;
        const wchar_t* text;
        const char* kinds;
    } cases[] = {
        {"<h1>Contents</h1><p>One  two\r\n three</p>", L"Contents\nOne two three", "1P"},
        {"<h2>A</h2><h3>B</h3>", L"A\nB", "23"},
        {"<ul><li>a</li><li>b<ul><li>c</li></ul></li></ul>", L"a\nb\nc", "I1I1I2"},
        {"<ol><li> x </li></ol>after", L"x\nafter", "I1P"},
        {"<table><tr><td><code>next</code></td><td>Goes on.<br>Id 4.</td></tr></table>", L"next\tGoes on.\nId 4.",
         "R"},
        {"<p>a &amp; b &lt;c&gt; &quot;d&quot; &#39;e&#39; &#x41;&#66;</p>", L"a & b <c> \"d\" 'e' AB", "P"},
        {"<p>&bogus; & &#; &#xZZ; &#0;</p>", L"&bogus; & &#; &#xZZ; \xFFFD", "P"},
        {"<p>caf\xC3\xA9 \xE2\x96\xB8 \xF0\x9F\x98\x80 \xFF</p>", L"caf\xE9 \x25B8 \xD83D\xDE00 \xFFFD", "P"},
        {"<head><title>T</title><style>p{}</style></head><!-- <p>no</p> --><p>yes</p>", L"yes", "P"},
        {"<p></p><p>  </p><li></li>", L"", ""},
        {"\xEF\xBB\xBFplain", L"plain", "P"},
        {"<p>cut <a href=\"x.htm\"", L"cut", "P"},
    };
    for (const Case& c : cases) {
        const HelpDoc d = parse(c.html);
        EXPECT_EQ(hlpDocText(d), std::wstring(c.text)) << c.html;
        EXPECT_EQ(kinds(d), c.kinds) << c.html;
    }
}

TEST(HelpPageText, TitleStylesAndLinks)
{
    const HelpDoc d = parse(
        "<html><head><title>How to -\n Zolt Help</title></head><body>"
        "<p><a href=\"index.htm\">Contents</a></p>"
        "<p>Press <kbd>Ctrl+S</kbd> to <b>keep</b> the <i>record</i>, see <a href='file-menu.htm#keep'>the File "
        "Menu</a>.</p></body></html>");
    // The line break and the space after it in the title collapse to one space, as they do in body
    // text.
    EXPECT_EQ(d.title, L"How to - Zolt Help");
    ASSERT_EQ(d.links.size(), 2u);
    EXPECT_EQ(d.links[0], "index.htm");
    EXPECT_EQ(d.links[1], "file-menu.htm#keep");
    ASSERT_EQ(d.blocks.size(), 2u);
    // A run is a stretch of text with one style and one link, and a new run begins where either
    // changes. The link is an index into d.links, or -1 outside a link. "the File Menu" has 1
    // because the first paragraph's link took 0.
    struct Run {
        const wchar_t* text;
        uint8_t style;
        int link;
    } want[] = {
        {L"Press ", 0, -1},       {L"Ctrl+S", kHelpMono, -1}, {L" to ", 0, -1},   {L"keep", kHelpBold, -1},
        {L" the ", 0, -1},        {L"record", kHelpItalic, -1}, {L", see ", 0, -1}, {L"the File Menu", 0, 1},
        {L".", 0, -1},
    };
    const std::vector<HelpRun>& runs = d.blocks[1].runs;
    // Stops the test on a wrong count, since the loop reads want at the same index as runs.
    ASSERT_EQ(runs.size(), sizeof want / sizeof want[0]);
    for (size_t k = 0; k < runs.size(); ++k) {
        EXPECT_EQ(runs[k].text, want[k].text) << k;
        EXPECT_EQ(runs[k].style, want[k].style) << k;
        EXPECT_EQ(runs[k].link, want[k].link) << k;
    }
    EXPECT_EQ(d.blocks[0].runs[0].link, 0);
}

TEST(HelpPageText, NumberedListsCountTheirItems)
{
    // The bullet "x" has number 0 and does not advance the list around it, so "c" is 3 after "b"
    // is 2. The second list starts again at 1.
    const HelpDoc d = parse("<ol><li>a</li><li>b<ul><li>x</li></ul></li><li>c</li></ol><ol><li>d</li></ol>");
    struct Want {
        const wchar_t* text;
        int depth, number;
    } want[] = {{L"a", 1, 1}, {L"b", 1, 2}, {L"x", 2, 0}, {L"c", 1, 3}, {L"d", 1, 1}};
    ASSERT_EQ(d.blocks.size(), 5u);
    for (size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(d.blocks[k].runs[0].text, want[k].text) << k;
        EXPECT_EQ(d.blocks[k].depth, want[k].depth) << k;
        EXPECT_EQ(d.blocks[k].number, want[k].number) << k;
    }
}

TEST(HelpLinks, TargetsOfLinks)
{
    // A relative link is joined to the folder of the page, with slashes turned to backslashes and
    // the part from # on dropped, while a path with a drive stands as it is. A page named without
    // a folder gives a bare name.
    struct Case {
        const char* page;
        const char* href;
        HelpLinkKind kind;
        const char* target;
    } cases[] = {
        {"C:\\p\\help\\zolt\\index.htm", "how-to.htm", kHelpLinkPage, "C:\\p\\help\\zolt\\how-to.htm"},
        {"C:\\p\\help\\zolt\\index.htm", "sub/a.htm#top", kHelpLinkPage, "C:\\p\\help\\zolt\\sub\\a.htm"},
        {"C:\\p\\index.htm", "D:\\other\\x.htm", kHelpLinkPage, "D:\\other\\x.htm"},
        {"index.htm", "menu.htm", kHelpLinkPage, "menu.htm"},
        {"C:\\p\\index.htm", "#part", kHelpLinkNone, ""},
        {"C:\\p\\index.htm", "", kHelpLinkNone, ""},
        {"C:\\p\\index.htm", "http://example.com/a", kHelpLinkOutside, "http://example.com/a"},
        {"C:\\p\\index.htm", "mailto:x@y.z", kHelpLinkOutside, "mailto:x@y.z"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so a target left by the case before cannot turn up where
        // an empty one is expected.
        std::string target;
        EXPECT_EQ(hlpResolveLink(c.page, c.href, &target), c.kind) << c.href;
        EXPECT_EQ(target, c.target) << c.href;
    }
}

TEST(HelpLinks, BackReturnsThroughThePagesShown)
{
    HelpHistory h;
    hlpHistoryGo(&h, "a");
    hlpHistoryGo(&h, "b");
    hlpHistoryGo(&h, "b");   // the same page again adds nothing
    hlpHistoryGo(&h, "c");
    // The page on show is held in current and not in the list, so "c" is missing here.
    EXPECT_EQ(h.back, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(hlpHistoryBack(&h), "b");
    EXPECT_EQ(h.current, "b");
    EXPECT_EQ(hlpHistoryBack(&h), "a");
    // With the list used up the answer is an empty string, and the page on show stays current.
    EXPECT_EQ(hlpHistoryBack(&h), "");
    EXPECT_EQ(h.current, "a");
    // The list keeps the last hundred pages.
    for (int k = 0; k < 150; ++k) hlpHistoryGo(&h, "p" + std::to_string(k));
    // The 150 calls put "a" and p0 to p148 on the list, while p149 is current. The oldest 50, "a"
    // and p0 to p48, drop out, which leaves p49 in front.
    EXPECT_EQ(h.back.size(), 100u);
    EXPECT_EQ(h.back.front(), "p49");
}
