// Command files as text: the header check, sections read and merged, the
// written text, validation rules as lines, and damaged bytes.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>
#include "formlogic/cmdfile.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

namespace {
// A missing block gives a visible marker, so a test can tell it from a block that holds an empty
// text.
std::string textOf(GmHandle h)
{
    if (!h) return "<none>";
    GmLock<char> p(h);
    return p.get();
}

// Parses a text and frees the result when it goes out of scope. The vector holds plain copies of
// the sections, whose text handles still belong to the block, so they can be used no longer than
// the Read itself.
struct Read {
    std::vector<CmdFileSection> sections;
    GmHandle block = nullptr;
    int16_t count = 0;
    // The default of five pages makes page 9 in the texts below out of range.
    explicit Read(const std::string& text, int pages = 5, const char* form = "Orders.qz")
    {
        block = cmdFileParse(text.data(), static_cast<int32_t>(text.size()), form, pages, &count);
        if (block) {
            GmLock<CmdFileSection> p(block);
            sections.assign(p.get(), p.get() + count);
        }
    }
    ~Read() { cmdFileFreeSections(block, count); }
};
}  // namespace

TEST(CmdFileHeader, NamesTheForm)
{
    // The part after form is compared with the file name without its folder and extension,
    // ignoring case and outer spaces. Further parts do not matter, so Orders.x.y still names
    // Orders.qz.
    struct Case {
        const char* line;
        const char* form;
        bool ok;
    } cases[] = {
        {"[form.Orders.qz]", "C:\\f\\Orders.qz", true},  {"  [FORM.orders]  ", "Orders.qz", true},
        {"[form.Orders.x.y]", "Orders.qz", true},         {"[form.Other.qz]", "Orders.qz", false},
        {"[page.Orders]", "Orders.qz", false},            {"form.Orders", "Orders.qz", false},
        {"[form]", "Orders.qz", false},                    {"", "Orders.qz", false},
    };
    for (const Case& c : cases) EXPECT_EQ(cmdFileHeaderNames(c.line, c.form), c.ok) << c.line;
}

TEST(CmdFileRead, SectionsAndEvents)
{
    Read r("[form.Orders.qz]\n"
           "[Form.AfterNewRcd]\r\nnewrcd\r\n"
           "[Form.BeforeSaveRcd]\nsavercd\n"
           "[page.1.Start.Entry]\n  gopage 2  \n\n; a comment\nfocus A\n"
           "[page.2.Second]\nbeep\n"
           "[page.2.Second.Exit]\nprevpage\n"
           "[page.0.x.Entry]\nnever\n"
           "[page.9.x.Entry]\nnever\n"
           "[button.OK]\nfirst\n"
           "[button.OK]\nsecond\n"
           "[checkbox.C.OnChecked]\nput A 1\n"
           "[checkbox.C.OnUnchecked]\nput A 0\n"
           "[checkbox.C.Other]\nnever\n"
           "[field.A.B.Entry]\nexitA\n"
           "[field.P.Validation]\nX>0::too small\n"
           "[field.P]\nexit2\n"
           "[field.Q.Other]\nexit3\n"
           "[radiobutton.R]\nnever\n"
           "[other.thing]\nnever\n"
           "[form.Orders.qz]\nnever\n");
    // Two form, three page, one button, one checkbox and three field sections. Each form or page
    // header makes its own section, while headers for the same object share one, as with P and C.
    ASSERT_EQ(r.count, 10);
    const auto& s = r.sections;
    EXPECT_EQ(s[0].kind, kCmfKindForm);
    EXPECT_EQ(textOf(s[0].afterNew), "newrcd\r");
    EXPECT_EQ(s[1].kind, kCmfKindForm);
    EXPECT_EQ(textOf(s[1].beforeSave), "savercd\r");
    EXPECT_EQ(s[2].kind, kCmfKindPage);
    // Pages count from 1 in the file and from 0 in the section, so pages 0 and 9 are dropped as
    // out of range.
    EXPECT_EQ(s[2].page, 0);
    EXPECT_STREQ(s[2].name, "Start");
    // Outer spaces are trimmed and comment lines vanish, but an empty line stays as a lone
    // carriage return.
    EXPECT_EQ(textOf(s[2].entry), "gopage 2\r\rfocus A\r");
    EXPECT_EQ(s[3].page, 1);
    // A page header with no event part leaves the name empty, and its text becomes the entry
    // commands.
    EXPECT_STREQ(s[3].name, "");
    EXPECT_EQ(textOf(s[3].entry), "beep\r");
    EXPECT_EQ(s[4].page, 1);
    EXPECT_STREQ(s[4].name, "Second");
    EXPECT_EQ(textOf(s[4].exit), "prevpage\r");
    EXPECT_EQ(s[5].kind, kCmfKindButton);
    EXPECT_EQ(s[5].cls, kCmfClassButton);
    // A repeated header for the same object and event replaces the earlier text and does not add
    // to it.
    EXPECT_EQ(textOf(s[5].main), "second\r");
    EXPECT_EQ(s[6].kind, kCmfKindCheckBox);
    EXPECT_EQ(textOf(s[6].main), "put A 1\r");
    EXPECT_EQ(textOf(s[6].exit), "put A 0\r");
    EXPECT_STREQ(s[7].name, "A");
    // For a field, a four-part header ends up as exit commands even though its last part says
    // Entry.
    EXPECT_EQ(textOf(s[7].exit), "exitA\r");
    EXPECT_EQ(textOf(s[7].entry), "<none>");
    EXPECT_STREQ(s[8].name, "P");
    EXPECT_EQ(textOf(s[8].main), "X>0::too small\r");
    EXPECT_EQ(textOf(s[8].exit), "exit2\r");
    EXPECT_STREQ(s[9].name, "Q");
    // An unknown event on a field is also taken as exit commands, whereas on a checkbox it is
    // dropped.
    EXPECT_EQ(textOf(s[9].exit), "exit3\r");
}

TEST(CmdFileRead, OtherFormOrEmpty)
{
    EXPECT_EQ(Read("[form.Other.qz]\n[button.OK]\nx\n").count, 0);
    // Without the header line naming the form, the sections after it are not read at all.
    EXPECT_EQ(Read("[button.OK]\nx\n").count, 0);
    EXPECT_EQ(Read("").count, 0);
    EXPECT_EQ(Read("[form.Orders.qz]").count, 0);
}

TEST(CmdFileRead, NamesCutAndFifthPartDropped)
{
    Read r("[form.Orders.qz]\n[button.ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789]\nx\n"
           "[field..P...Entry..x]\ny");
    ASSERT_EQ(r.count, 2);
    // Names are cut to 31 characters, the 26 letters and five digits here, leaving room for the
    // closing zero in 32 bytes.
    EXPECT_STREQ(r.sections[0].name, "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234");
    // Four parts (the fifth dropped): the exit commands of P; no final newline.
    EXPECT_STREQ(r.sections[1].name, "P");
    EXPECT_EQ(textOf(r.sections[1].exit), "y\r");
}

TEST(CmdFileRead, LongLinesCut)
{
    std::string line(5000, 'a');
    Read r("[form.Orders.qz]\n[button.OK]\n" + line + "\nnext\n");
    ASSERT_EQ(r.count, 1);
    // The line keeps its first 1023 characters. The rest is thrown away and does not become a line
    // of its own, so next follows directly.
    EXPECT_EQ(textOf(r.sections[0].main), std::string(1023, 'a') + "\rnext\r");
}

TEST(CmdFileFormat, ExactText)
{
    CmdFileForm form;
    form.fileName = "Orders.qz";
    form.afterNew = "newrcd\r\n";
    CmdFilePage p1;
    p1.title = "Start";
    p1.entry = " gopage 2\r\n\r\nfocus A";
    CmdFileObject field{kCmfClassField, "P", {"entry1", "X>0::too small", "exit1\nexit2"}};
    CmdFileObject box{kCmfClassCheckBox, "C", {"put A 1", "put A 0", ""}};
    CmdFileObject ok{kCmfClassButton, "OK", {"nextpage", "", ""}};
    CmdFileObject abc{kCmfClassButton, "abc", {"prevpage", "", ""}};
    // Given out of order on purpose: the output is sorted by class (button, checkbox, field) and
    // then by name without regard to case, since abc comes before OK.
    p1.objects = {field, box, ok, abc};
    CmdFilePage p2;
    form.pages = {p1, p2};
    int objects = 0;
    const std::string text = cmdFileFormat(form, &objects);
    // Counts objects, not the sections written for them: the field alone gives three.
    EXPECT_EQ(objects, 4);
    // Blank lines inside a text are left out and each line ends in a carriage return and a line
    // feed. A page without a title is written with a space in its place, so the header still has
    // three parts.
    EXPECT_EQ(text,
              "[form.Orders.qz]\r\n"
              "[Form.AfterNewRcd]\r\nnewrcd\r\n"
              "\r\n"
              "[page.1.Start.Entry]\r\ngopage 2\r\nfocus A\r\n"
              "\r\n"
              "[button.abc]\r\nprevpage\r\n\r\n"
              "[button.OK]\r\nnextpage\r\n\r\n"
              "[checkbox.C.OnChecked]\r\nput A 1\r\n[checkbox.C.OnUnchecked]\r\nput A 0\r\n\r\n"
              "[field.P.Entry]\r\nentry1\r\n[field.P.Validation]\r\nX>0::too small\r\n"
              "[field.P.Exit]\r\nexit1\r\nexit2\r\n\r\n"
              "[page.2. ]\r\n\r\n"
              "\r\n");
    Read back(text, 2);
    ASSERT_EQ(back.count, 7);
    // The blank line written between sections belongs to the section before it when read back,
    // hence the second carriage return. Sections written without a blank line between them, like
    // the validation rule of P, do not get it.
    EXPECT_EQ(textOf(back.sections[0].afterNew), "newrcd\r\r");
    EXPECT_STREQ(back.sections[2].name, "abc");
    EXPECT_STREQ(back.sections[3].name, "OK");
    EXPECT_EQ(textOf(back.sections[4].main), "put A 1\r");
    EXPECT_EQ(textOf(back.sections[4].exit), "put A 0\r\r");
    EXPECT_EQ(textOf(back.sections[5].main), "X>0::too small\r");
    EXPECT_EQ(back.sections[6].page, 1);
}

TEST(CmdFileValidation, RulesAsLines)
{
    GmHandle one = cmdValidationBlock("X>0", "too small");
    ASSERT_NE(one, nullptr);
    {
        GmLock<unsigned char> p(one);
        int32_t total;
        memcpy(&total, p.get(), 4);
        // 34 bytes in all: 22 fixed, 3 for the condition and 9 for the message, with no closing
        // zeros counted. The block begins with this total.
        EXPECT_EQ(total, 8 + 14 + 3 + 9);
        EXPECT_EQ(textOf(fldValidationText(p.get(), total)), "X>0::too small");
        // One byte short of the total is already too little: each smaller length must give no
        // text, so a cut rule is not read in part.
        for (int32_t n = 0; n < total; ++n) {
            GmHandle part = fldValidationText(p.get(), n);
            EXPECT_EQ(part, nullptr) << n;
            gmFree(part);
        }
    }
    GmHandle bare = cmdValidationBlock("Y<10", nullptr);
    {
        GmLock<unsigned char> p(bare);
        GmHandle t = fldValidationText(p.get(), static_cast<int32_t>(gmSize(bare)));
        // Without a message the separator is left out as well.
        EXPECT_EQ(textOf(t), "Y<10");
        gmFree(t);
    }
    gmFree(one);
    gmFree(bare);
    EXPECT_EQ(fldValidationText(nullptr, 40), nullptr);
}

// Seeded garbage: random bytes, cut files and damaged section names are read
// without a crash or a block left behind.
TEST(CmdFileRead, SeededDamage)
{
    const std::string base = "[form.Orders.qz]\r\n[Form.AfterNewRcd]\r\nnewrcd\r\n[page.1.Start.Entry]\r\n"
                             "gopage 2\r\n[button.OK]\r\nx\r\n[checkbox.C.OnChecked]\r\ny\r\n"
                             "[field.P.Validation]\r\nX>0::m\r\n";
    // Large enough for the longest text: the base has 151 bytes and four inserts of up to 1999
    // dots bring it to 8147.
    GuardedBytes guard(8192);
    Rng rng(4503);
    int some = 0;
    for (int i = 0; i < 1500; ++i) {
        std::string d = base;
        // One round in five uses pure random bytes, possibly none at all, and the others damage a
        // valid file in one to four places.
        if (i % 5 == 4) {
            d.resize(rng.below(600));
            for (char& c : d) c = static_cast<char>(rng.next());
        } else {
            for (int n = 1 + static_cast<int>(rng.below(4)); n > 0; --n) {
                const size_t at = rng.below(static_cast<uint32_t>(d.size()));
                switch (rng.below(4)) {
                case 0: d[at] = static_cast<char>(rng.next()); break;
                // Writes one of the eight characters that matter to the parser, among them a zero
                // byte in the middle of the text.
                case 1: d[at] = "[].\r\n;\0 "[rng.below(8)]; break;
                case 2: d.resize(at); break;
                // Long runs of dots stretch headers and push lines past the 1023-character limit.
                default: d.insert(at, std::string(rng.below(2000), '.')); break;
                }
                // A cut can leave nothing, and an empty text has no position for further damage.
                if (d.empty()) break;
            }
        }
        LeakCheck leaks;
        // Starts at -1 to prove that the parser sets the count itself, to 0 when it returns no
        // block.
        int16_t count = -1;
        const unsigned char* at = guard.place(d.data(), d.size());
        GmHandle s = cmdFileParse(reinterpret_cast<const char*>(at), static_cast<int32_t>(d.size()), "Orders.qz",
                                  2, &count);
        if (s) {
            ++some;
            EXPECT_GT(count, 0);
            GmLock<CmdFileSection> p(s);
            for (int16_t k = 0; k < count; ++k) {
                // A length below 32 shows that the name is closed inside its field even when it
                // was cut.
                EXPECT_LT(strlen(p.get()[k].name), 32u);
                if (p.get()[k].kind == kCmfKindPage) {
                    EXPECT_LT(p.get()[k].page, 2);
                }
            }
        } else {
            EXPECT_EQ(count, 0);
        }

        // Must come before the leak check. It is also called with no block and a count of 0, which
        // has to be harmless.
        cmdFileFreeSections(s, count);
        EXPECT_EQ(leaks.delta(), 0) << i;
    }
    // Enough damaged texts must still give sections, or the checks on names and pages would hardly
    // run.
    EXPECT_GT(some, 300);
}
