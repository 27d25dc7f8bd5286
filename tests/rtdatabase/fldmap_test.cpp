// Field mappers: parsing lines, reading files, writing out, templates,
// applying a mapper to a record of another form, expressions, the mapper
// commands and the "Import Mapper" dialog.
#include <gtest/gtest.h>
#include <vector>
#include "foundation/wnd.h"
#include "fillin/fisstate.h"
#include "formlogic/fdb.h"
#include "foundation/fldlg.h"
#include "foundation/flfile.h"
#include "rtdatabase/fldmap.h"
#include "rtdatabase/rcddb.h"
#include "rtdatabase/rcdimage.h"
#include "rtdatabase/rcdimport.h"
#include "rtdatabase/rcdstore.h"
#include "tests/rtdatabase/rdbtest_util.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

using namespace rdbtest;

namespace {
// Takes the text up to the first NUL or the block's full size, whichever comes first, so a block
// without a terminator is not read past its end. The lock ends with its own scope, before the
// block is freed. A null handle gives an empty string.
std::string textOf(GmHandle h, bool free = true)
{
    std::string s;
    if (h) {
        GmLock<char> t(h);
        s.assign(t.get(), strnlen(t.get(), gmSize(h)));
    }
    if (free) gmFree(h);
    return s;
}

// Reads without freeing, because the entry still owns its expression and the caller frees it
// later.
std::string expr(const MapperEntry& e) { return e.expression ? textOf(e.expression, false) : "<none>"; }

// The text of the named field of the window's record as it shows now.
std::string shown(HWND v, const char* name)
{
    // Goes through a fresh image of the window, so it sees what the form holds now rather than
    // what a test passed in.
    GmHandle img = rcdMakeImage(v);
    GmHandle id = rcdFormIdOf(v);
    GmHandle value = rcdGetNamedValue(img, id, name);
    std::string s = "<none>";
    if (value) {
        GmLock<uint8_t> p(value);
        int16_t kind;
        memcpy(&kind, p.get() + 4, 2);
        s = kind == 300 ? std::string(reinterpret_cast<const char*>(p.get() + 6)) : kind == 0 ? "" : "<kind>";
    }
    gmFree(value);
    gmFree(id);
    gmFree(img);
    return s;
}

// Fixture for the tests that need a form window. srcId and srcImage stay null until window() fills
// them, so a test calls window() before apply() or mapExpression().
struct Map : testing::Test {
    DbHooks hooks;
    HWND host = nullptr;
    RdbDir dir;
    GmHandle srcId = nullptr;
    GmHandle srcImage = nullptr;
    void SetUp() override { host = newHost(); }
    void TearDown() override
    {
        flSetDialogRunner(nullptr);
        gmFree(srcId);
        gmFree(srcImage);
        if (IsWindow(host)) DestroyWindow(host);
    }
    // The order window with Customer "Old"; the source record of another
    // form: Name "Ann Lee", First "Ann", Last "Lee", a count whose type and
    // format are Qty's, and a number of another format.
    HWND window()
    {
        HWND v = orderWindow(host, dir + "order.qz");
        GmHandle id = rcdFormIdOf(v);
        FormDbFieldInfo qty{};
        EXPECT_EQ(1, fdbLookupField(id, "Qty", &qty));
        // Joins the format from two places: the upper half of typeLead becomes the low 16 bits and
        // typeTail the high 16. A typeLead of 0x00050004 with a typeTail of 1 gives 0x00010005.
        const int32_t qtyFormat = static_cast<int32_t>((qty.typeLead >> 16) | (uint32_t(qty.typeTail) << 16));
        GmHandle img = rcdSetNamedText(rcdEmptyImage(id), id, "Customer", "Old");
        EXPECT_EQ(1, rcdShowImported(v, img, false));
        gmFree(img);
        gmFree(id);
        // Count copies Qty's format exactly, while Other differs from it in the lowest bit. The
        // two have the same type, so only the format can make a mapping to Qty succeed or fail.
        srcId = blockOf(formId("contacts", 9, {{{3, 0, "Name"}, {3, 0, "First"}, {3, 0, "Last"},
                                                {4, qtyFormat, "Count"}, {4, qtyFormat ^ 1, "Other"}}}));
        // The values stand in the order of the field definitions above: three texts, then 5 for
        // Count and 6 for Other. Adding a field there needs a value here at the same place.
        srcImage = blockOf(join(310, {join(301, {textBlock("Ann Lee"), textBlock("Ann"), textBlock("Lee"),
                                                 shortBlock(5), shortBlock(6)})}));
        return v;
    }
    // Gives mapParseText a local for the incomplete-line count, so callers that don't need that
    // number can leave bad out. The caller frees the list with mapFreeList and the same count.
    GmHandle parse(const char* text, int32_t* count, int32_t* bad = nullptr)
    {
        int32_t b = 0;
        GmHandle e = mapParseText(text, strlen(text), count, &b);
        if (bad) *bad = b;
        return e;
    }
    // Parses the text, applies it from the source record and returns how many settings were made.
    // With false as the sixth argument the source image stays with the fixture, so one test can
    // apply several mappers in turn.
    int32_t apply(HWND v, const char* text)
    {
        int32_t n = 0;
        GmHandle e = parse(text, &n);
        const int32_t set = mapApply(v, srcImage, srcId, e, n, false, false);
        mapFreeList(e, n);
        return set;
    }
};
}  // namespace

TEST(MapLine, LinesAndTheirParts)
{
    // The limit for both names is 30 characters: 30 pass and 31 make the line fail. The table
    // keeps pointers into these strings, so they must outlive it.
    const std::string t30(30, 'T'), t31(31, 'T');
    // The first '=' splits the line, which is why "A=B=C" has the source "B=C". A joined right
    // side goes to the expression and leaves source empty. A refused line leaves both names empty
    // and no expression.
    const struct { std::string line; bool ok; const char* target; const char* source; const char* expression; } cases[] = {
        {"Name=FirstName", true, "Name", "FirstName", "<none>"},
        {"  Name =  First  \r\n", true, "Name", "First", "<none>"},
        {"Name=FirstName + \" \" + LastName", true, "Name", "", "FirstName + \" \" + LastName"},
        {"Name=", false, "", "", "<none>"},
        {"=Name", false, "", "", "<none>"},
        {"Name", false, "", "", "<none>"},
        {"", false, "", "", "<none>"},
        {t30 + "=A", true, t30.c_str(), "A", "<none>"},
        {t31 + "=A", false, "", "", "<none>"},
        {"A=" + t30, true, "A", t30.c_str(), "<none>"},
        {"A=" + t31, false, "", "", "<none>"},
        {"A=B=C", true, "A", "B=C", "<none>"},
    };
    for (const auto& c : cases) {
        MapperEntry e;
        EXPECT_EQ(c.ok, mapParseLine(c.line.c_str(), '=', &e)) << c.line;
        EXPECT_STREQ(c.target, e.target) << c.line;
        EXPECT_STREQ(c.source, e.source) << c.line;
        EXPECT_EQ(c.expression, expr(e)) << c.line;
        gmFree(e.expression);
    }
}

TEST(MapLine, TextCountsMappingsAndIncompleteLines)
{
    // Stands first, so that its final delta covers the list, the text and the expressions made
    // below.
    LeakCheck leaks;
    // A line over 1023 characters is one incomplete line, nothing of it spills.
    const std::string longLine = "T=\"" + std::string(1030, 'a') + "\" + B";
    // Name=, bad and the long line (3 + 1030 + 5 = 1038 characters) make the three incomplete
    // ones. The blank line counts neither as a mapping nor as incomplete.
    const std::string text = "A=B\r\n\r\nName=\nbad\r\n" + longLine + "\r\nC=D + \"x\"\r\n";
    int32_t count = 0, bad = 0;
    GmHandle e = mapParseText(text.c_str(), text.size(), &count, &bad);
    EXPECT_EQ(2, count);
    EXPECT_EQ(3, bad);
    EXPECT_EQ("A=B\r\nC=D + \"x\"\r\n", textOf(mapToText(e, count)));
    // The name goes in as a source and comes back as its target: "b" finds A=B whatever its case
    // and is overwritten with "A".
    char name[33] = "b";
    EXPECT_TRUE(mapTargetOf(name, e, count));
    EXPECT_STREQ("A", name);
    strcpy(name, "D + \"x\"");
    EXPECT_FALSE(mapTargetOf(name, e, count));   // expressions never match
    mapFreeList(e, count);
    EXPECT_EQ(0, leaks.delta());
}

TEST_F(Map, ReadingFilesAndTheirReports)
{
    HWND v = window();
    MsgRecorder rec;
    int32_t n = -1;
    const std::string missing = dir + "none.txt";
    EXPECT_EQ(nullptr, mapReadFile(v, missing.c_str(), &n, true, nullptr));
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ("Can not open\r\n " + missing, rec.last().text);
    // Despite its name the file has content: one line without a source. It opens, yet yields no
    // mapping, which is a different report from a file that can't be opened.
    putFile(dir + "empty.txt", Bytes{'N', 'a', 'm', 'e', '='});
    EXPECT_EQ(nullptr, mapReadFile(v, (dir + "empty.txt").c_str(), &n, true, nullptr));
    EXPECT_EQ("No mappers read.  Please check your mapper file.", rec.last().text);
    EXPECT_EQ(2u, rec.count());
    // One plain mapping and one expression; the second is what sets hasExpr.
    const std::string good = "Customer=Name\r\nNote=First + \" \" + Last\r\n";
    putFile(dir + "good.txt", Bytes(good.begin(), good.end()));
    bool hasExpr = false;
    GmHandle e = mapReadFile(v, (dir + "good.txt").c_str(), &n, true, &hasExpr);
    EXPECT_EQ(2, n);
    EXPECT_TRUE(hasExpr);
    mapFreeList(e, n);
    EXPECT_TRUE(mapLoadFile(v, (dir + "good.txt").c_str()));
    int32_t loaded = 0;
    // The list now belongs to the window, so it is only looked at here, and mapUnload drops it.
    EXPECT_NE(nullptr, fisGetMapper(v, &loaded));
    EXPECT_EQ(2, loaded);
    mapUnload(v);
    EXPECT_EQ(nullptr, fisGetMapper(v, &loaded));
    // Still the two boxes from the failures: reading and loading a good file adds none.
    EXPECT_EQ(2u, rec.count());
}

TEST_F(Map, TemplateListsTheNamedFields)
{
    HWND v = window();
    // The source sides are left empty, so each line is still incomplete to the parser until
    // someone fills it in.
    EXPECT_EQ("Customer=\r\nQty=\r\nNote=\r\nCount=\r\nPrice=\r\n", textOf(mapTemplate(v)));
    // Answers the save dialog in place of the user. The lambda captures nothing, so it works out
    // the path by itself; the process id keeps test runs at the same time apart.
    flSetDialogRunner([](bool save, OPENFILENAMEA* ofn) -> BOOL {
        EXPECT_TRUE(save);
        EXPECT_STREQ("Create and Save Template to", ofn->lpstrTitle);
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        snprintf(ofn->lpstrFile, ofn->nMaxFile, "%smaptemplate%lu.txt", temp, GetCurrentProcessId());
        return TRUE;
    });
    // Must build the same path as the dialog runner above, or the file is looked for in the wrong
    // place.
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    const std::string path = std::string(temp) + "maptemplate" + std::to_string(GetCurrentProcessId()) + ".txt";
    DeleteFileA(path.c_str());
    MsgRecorder rec;
    // Cancel only declines the editing: the template is already written and the call still returns
    // true.
    rec.answer(IDCANCEL);
    EXPECT_TRUE(mapCreateTemplate(v));
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ("Mapper template created.  Edit it now?", rec.last().text);
    const Bytes b = fileBytes(path);
    EXPECT_EQ("Customer=\r\nQty=\r\nNote=\r\nCount=\r\nPrice=\r\n", std::string(b.begin(), b.end()));
    // OK opens the new file in Notepad through the launcher.
    static std::vector<std::string> started;
    // Static, so that the launcher lambda can reach it without a capture. It therefore outlives a
    // repeated run and has to be emptied first.
    started.clear();
    WndLauncherFn previous = wndSetLauncher([](const WndLaunch& what) -> intptr_t {
        started.push_back(std::to_string(what.kind) + " " + (what.commandLine ? what.commandLine : "<none>"));
        return 1;
    });
    DeleteFileA(path.c_str());
    rec.answer(IDOK);
    EXPECT_TRUE(mapCreateTemplate(v));
    wndSetLauncher(previous);
    ASSERT_EQ(2u, rec.count());
    EXPECT_EQ("Mapper template created.  Edit it now?", rec.last().text);
    EXPECT_EQ(std::vector<std::string>{"1 notepad.exe \"" + path + "\""}, started);
    flSetDialogRunner(nullptr);
    DeleteFileA(path.c_str());
}

TEST_F(Map, ApplyingSetsMatchedFieldsAndTheLaterMappingWins)
{
    HWND v = window();
    MsgRecorder rec;
    EXPECT_EQ(1, apply(v, "Customer=Name"));
    EXPECT_EQ("Ann Lee", shown(v, "Customer"));
    // The result counts settings made, not distinct fields: both lines set Customer, giving 2, and
    // the second value stays.
    EXPECT_EQ(2, apply(v, "Customer=Name\r\nCustomer=First"));
    EXPECT_EQ("Ann", shown(v, "Customer"));
    // A count of the same type and format goes in; another format does not.
    EXPECT_EQ(1, apply(v, "Qty=Count\r\nCustomer=Nothing"));
    EXPECT_EQ("", shown(v, "Customer"));   // the new record holds only what was set
    // Customer=Nothing failed in the last call, but a mapper that sets at least one field gives no
    // message.
    EXPECT_EQ(0u, rec.count());
    // An expression joins texts into a text field only.
    EXPECT_EQ(1, apply(v, "Note=First + \" \" + Last\r\nQty=First + Last"));
    EXPECT_EQ("Ann Lee", shown(v, "Note"));
}

TEST_F(Map, AMapperThatSetsNothingLeavesTheFormAsItWas)
{
    HWND v = window();
    MsgRecorder rec;
    // Wrong type, other format, unknown target, unknown source.
    EXPECT_EQ(0, apply(v, "Qty=Name\r\nQty=Other\r\nNobody=Name\r\nCustomer=Nothing"));
    // The message comes once for the whole mapper, not once for each of its four failing lines.
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ("Record fields do not match.  No data imported", rec.last().text);
    EXPECT_EQ("Old", shown(v, "Customer"));
}

TEST_F(Map, Expressions)
{
    // Called only to fill srcId and srcImage; the window itself isn't used.
    window();
    // Parts are joined from left to right, and the first one that can't be used ends the work with
    // what was gathered so far. If that is nothing, the result is null. An empty literal stands
    // for a line break.
    const struct { const char* expression; const char* text; } cases[] = {
        {"First + \" \" + Last", "Ann Lee"},
        {"\"a\" + \"\" + \"b\"", "a\r\nb"},
        {"First + \"x + Last", "Ann"},       // an unclosed quote ends it
        {"First + Missing + Last", "Ann"},   // so does a field the source lacks
        {"First + Count + Last", "Ann"},     // and a value that is not text
        {"Missing + First", "<none>"},
        {"\"\" + First", "\r\nAnn"},
    };
    for (const auto& c : cases) {
        GmHandle t = mapExpression(srcImage, srcId, c.expression);
        std::string s = "<none>";
        if (t) {
            GmLock<uint8_t> p(t);
            s = reinterpret_cast<const char*>(p.get() + 6);
        }
        gmFree(t);
        EXPECT_EQ(c.text, s) << c.expression;
    }
}

TEST_F(Map, DialogLoadsCountsAndClears)
{
    HWND v = window();
    MsgRecorder rec;
    {
        // One complete line and one without a source give the 1 and 1 in the question below.
        DialogDriver d({dlgSetPress(104, "Customer=Name\r\nName=\r\n", IDOK)});
        EXPECT_TRUE(mapDialog(v));
        EXPECT_EQ("Import Mapper", d.seen(0).before.caption);
    }
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ("Found 1 pairs of mappers,\r\n1 incomplete lines.\r\nOK to load to the system?", rec.last().text);
    int32_t n = 0;
    EXPECT_NE(nullptr, fisGetMapper(v, &n));
    EXPECT_EQ(1, n);
    // Opened again it shows the mapper; OK on an empty edit clears it.
    {
        DialogDriver d({DlgStep().set(104, "").press(IDOK)});
        EXPECT_TRUE(mapDialog(v));
    }
    EXPECT_EQ("Mapper cleared.  OK to close the dialog?", rec.last().text);
    EXPECT_EQ(nullptr, fisGetMapper(v, &n));
    // Load Template fills the edit; Cancel changes nothing.
    {
        DialogDriver d({DlgStep().press(103), dlgPress(IDCANCEL)});
        EXPECT_FALSE(mapDialog(v));
        // The second step's opening state is read below, so both steps must have run.
        ASSERT_GE(d.seen().size(), 2u);
        EXPECT_EQ("Customer=\r\nQty=\r\nNote=\r\nCount=\r\nPrice=\r\n", d.seen(1).before.text(104));
    }
    // The mapper was cleared by the second dialog, and a template shown in the edit but cancelled
    // must not load.
    EXPECT_EQ(nullptr, fisGetMapper(v, &n));
}

TEST_F(Map, DamagedMapperFilesAndRecordsReadSafely)
{
    HWND v = window();
    const std::string good = "Customer=Name\r\nNote=First + \" \" + Last\r\nQty=Count\r\n";
    // The fixed seed repeats the same damage on each run, so a failing round can be reproduced.
    Rng rng(0x6d617031);
    MsgRecorder rec;
    LeakCheck leaks;
    for (int round = 0; round < 200; ++round) {
        Bytes b(good.begin(), good.end());
        for (int k = 0; k < 3; ++k) b[rng.below(static_cast<uint32_t>(b.size()))] = static_cast<uint8_t>(rng.next());
        // About one file in four is also cut short, possibly to nothing.
        if (rng.below(4) == 0) b.resize(rng.below(static_cast<uint32_t>(b.size())));
        putFile(dir + "d.txt", b);
        int32_t n = 0;
        GmHandle e = mapReadFile(v, (dir + "d.txt").c_str(), &n, true, nullptr);
        // Damaged source records and definitions: nothing read past them.
        Bytes img = bytesOf(srcImage), id = bytesOf(srcId);
        // Damages either the image or the definition, never both in a round. Both are fresh
        // copies, so damage doesn't build up.
        Bytes& hit = rng.below(2) ? img : id;
        damagePlain(hit, rng.below(static_cast<uint32_t>(hit.size())), static_cast<int32_t>(rng.next()), rng.below(4), rng);
        GmHandle hi = blockOf(img), hd = blockOf(id);
        // With true as the sixth argument mapApply takes over hi, which is why only hd is freed
        // below. Passing false would leak an image each round and fail the leak check.
        mapApply(v, hi, hd, e, n, true, false);
        gmFree(hd);
        mapFreeList(e, n);
    }
    EXPECT_EQ(0, leaks.delta());
}
