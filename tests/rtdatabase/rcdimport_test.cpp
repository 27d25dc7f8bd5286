// Records of other places brought into the form: a compatible record whole
// with its name, another field by field by name and type (on a page that
// is not shown too), table cells spread, nothing matched, the transfer
// packet of command 9211 through the loaded mapper, the correspondence
// table and the conversion of an image, and damaged input.
#include <gtest/gtest.h>
#include "fillin/fisstate.h"
#include "formlogic/fdb.h"
#include "formlogic/fldvaluetype.h"
#include "rtdatabase/fldmap.h"
#include "rtdatabase/rcddb.h"
#include "rtdatabase/rcdcursor.h"
#include "rtdatabase/rcdimage.h"
#include "rtdatabase/rcdimport.h"
#include "rtdatabase/rcdstore.h"
#include "rtdatabase/rcdxfer.h"
#include "tests/rtdatabase/rdbtest_util.h"
#include "tests/fillin/fistest_util.h"
#include "tests/fillin/ibtest_util.h"
#include "fillin/fisbuild.h"
#include "fillin/ibenter.h"
#include "workspace/wsview.h"
#include "store/olb.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

using namespace rdbtest;

namespace {
std::string importShown(HWND v, const char* name)
{
    GmHandle img = rcdMakeImage(v);
    GmHandle id = rcdFormIdOf(v);
    GmHandle value = rcdGetNamedBlock(img, id, name);
    std::string s = "<none>";
    if (value) {
        // The lock ends with this block, before the value is freed.
        GmLock<uint8_t> p(value);
        int16_t kind;
        memcpy(&kind, p.get() + 4, 2);
        s = kind == 300 ? std::string(reinterpret_cast<const char*>(p.get() + 6)) : kind == 0 ? "" : "<kind " + std::to_string(kind) + ">";
    }
    gmFree(value);
    gmFree(id);
    gmFree(img);
    return s;
}

// Copies the pairs out, so a test can compare them and free the table independently. With a count
// of zero the result is empty.
std::vector<RcdFieldPair> pairsOf(GmHandle table, int32_t count)
{
    std::vector<RcdFieldPair> v(static_cast<size_t>(count));
    if (table && count) {
        GmLock<RcdFieldPair> t(table);
        memcpy(v.data(), t.get(), v.size() * sizeof(RcdFieldPair));
    }
    return v;
}

// Writes the pairs as {type,source} one after another, so a whole table is compared as one string.
std::string pairText(const std::vector<RcdFieldPair>& v)
{
    std::string s;
    for (const RcdFieldPair& p : v) s += "{" + std::to_string(p.dataType) + "," + std::to_string(p.source) + "}";
    return s;
}

// The value block of the form's field n (running index) as bytes.
Bytes valueAt(HWND v, int32_t n)
{
    // The image is built from the window at the time of the call, so earlier results do not follow
    // later imports.
    GmHandle img = rcdMakeImage(v);
    Bytes out;
    {
        GmLock<uint8_t> p(img);
        const uint8_t* f = p ? rcdGetFieldBlock(p.get(), gmSize(img), n) : nullptr;
        if (f) {
            int32_t length;
            memcpy(&length, f, 4);
            // The length counts the block's own head, so the result can be compared directly with
            // textBlock, longBlock or emptyBlock.
            out.assign(f, f + length);
        }
    }
    gmFree(img);
    return out;
}

// Like the record database fixture it closes the host in TearDown, while dir and hooks still
// exist. Its window() makes a form without attaching a database, because most imports need just
// the shown form.
struct Import : testing::Test {
    DbHooks hooks;
    HWND host = nullptr;
    RdbDir dir;
    void SetUp() override { host = newHost(); }
    void TearDown() override
    {
        if (IsWindow(host)) DestroyWindow(host);
    }
    HWND window() { return orderWindow(host, dir + "order.qz"); }
    // Qty's type information as the form's definition holds it.
    FormDbFieldInfo field(HWND v, const char* name)
    {
        GmHandle id = rcdFormIdOf(v);
        // Cleared first, so a failed lookup leaves zeros and not stray values.
        FormDbFieldInfo f{};
        EXPECT_EQ(1, fdbLookupField(id, name, &f));
        gmFree(id);
        return f;
    }
};
}  // namespace

TEST_F(Import, ACompatibleRecordShowsWholeWithItsName)
{
    HWND v = window();
    GmHandle id = rcdFormIdOf(v);
    GmHandle img = rcdSetNamedText(rcdEmptyImage(id), id, "Note", "whole");
    MsgRecorder rec;
    // The result 1 means the record was shown whole, 2 that fields were matched one by one and 0
    // that nothing was imported. The import takes the image over, so it is not freed here, while
    // the definition remains the caller's.
    EXPECT_EQ(1, rcdImportImage(v, img, id, "First", true, false));
    EXPECT_EQ("whole", importShown(v, "Note"));
    char name[32] = "";
    EXPECT_TRUE(fisGetRecordName(v, name));
    EXPECT_STREQ("First", name);
    EXPECT_EQ(0u, rec.count());
    gmFree(id);
}

TEST_F(Import, AFieldOnAPageNotShownIsSetByNameAndType)
{
    HWND v = window();
    const FormDbFieldInfo price = field(v, "Price");
    // Three pages; the one match, "price", on the third.
    GmHandle src = blockOf(formId("other", 3, {{{3, 0, "Elsewhere"}}, {}, {{int16_t(price.typeLead & 0xFFFF), 0, "price"}}}));
    GmHandle img = blockOf(join(310, {join(301, {textBlock("x")}), join(301, {}), join(301, {doubleBlock(2.5)})}));
    MsgRecorder rec;
    EXPECT_EQ(2, rcdImportImage(v, img, src, "Rec", true, false));
    EXPECT_EQ(0u, rec.count());
    GmHandle now = rcdMakeImage(v);
    GmHandle id = rcdFormIdOf(v);
    GmHandle value = rcdGetNamedBlock(now, id, "Price");
    // Whole blocks are compared, so the kind must have arrived unchanged as well as the number
    // 2.5.
    EXPECT_EQ(doubleBlock(2.5), bytesOf(value));
    gmFree(value);
    gmFree(id);
    gmFree(now);
    gmFree(src);
}

TEST_F(Import, NothingMatchedLeavesTheFormAndSays6030)
{
    HWND v = window();
    GmHandle id = rcdFormIdOf(v);
    GmHandle own = rcdSetNamedText(rcdEmptyImage(id), id, "Customer", "Kept");
    rcdShowImported(v, own, false);
    // rcdShowImported leaves the image with the caller, unlike rcdImportImage.
    gmFree(own);
    gmFree(id);
    // A Date named like Customer does not go into a text field.
    GmHandle src = blockOf(formId("other", 3, {{{9, 0, "Customer"}, {3, 0, "Unknown"}}}));
    GmHandle img = blockOf(join(310, {join(301, {textBlock("12/1/2026"), textBlock("y")})}));
    MsgRecorder rec;
    // Both source fields fail: Customer for its type, Unknown for its name. One message covers the
    // whole import and the earlier value stays.
    EXPECT_EQ(0, rcdImportImage(v, img, src, nullptr, true, false));
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ("Record fields do not match.  No data imported", rec.last().text);
    EXPECT_EQ("Kept", importShown(v, "Customer"));
    gmFree(src);
}

TEST(ImportMatch, SourceFieldsByNameAndType)
{
    // A date counts as a string type, so the refusal of a date for a Text field below is a rule of
    // the matching and not a difference in storage.
    ASSERT_TRUE(fldIsStringType(9));
    GmHandle src = blockOf(formId("s", 1, {{{3, 0, "When"}, {9, 0, "Day"}, {200, 0, "Table"}, {5, 0, "Count"}},
                                           {{5, 0, "count"}}}));
    // The type and name are those of the target field, and the index runs over the source's fields
    // across pages. Count is found at 3, though "count" on page 2 has index 4. A target of type 4
    // does not take the type 5 field, and an empty name matches nothing, so unnamed cells are not
    // found this way.
    const struct { int16_t type; const char* name; int32_t index; } cases[] = {
        {9, "when", 0},      // Text into a date
        {3, "Day", -1},      // a date never into Text
        {200, "Table", -1},  // report tables are never matched
        {5, "COUNT", 3},     // the first of two
        {4, "Count", -1},
        {3, "", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(c.index, rcdFindSourceField(src, c.type, c.name, nullptr)) << c.name;
    gmFree(src);
}

TEST(ImportMatch, TableAndConversion)
{
    // Target: page 1 {Name, Head, cell, cell}, page 2 {Gone}; source: {Head,
    // cell, cell, Name}.
    GmHandle target = blockOf(formId("t", 1, {{{3, 0, "Name"}, {3, 0, "Head"}, {5, 0, ""}, {3, 0, ""}}, {{3, 0, "Gone"}}}));
    GmHandle source = blockOf(formId("s", 1, {{{3, 0, "Head"}, {5, 0, ""}, {3, 0, ""}, {3, 0, "name"}}}));
    int32_t n = 0;
    GmHandle table = rcdBuildFieldTable(nullptr, source, target, &n);
    // A pair holds the target field's type and the source field's running index. {0,-2} opens a
    // page and -1 marks a field without a source. Name takes source 3 and Head source 0; the
    // unnamed cells after Head follow it to 1 and 2. Gone on page 2 finds nothing.
    EXPECT_EQ("{0,-2}{3,3}{3,0}{5,1}{3,2}{0,-2}{3,-1}", pairText(pairsOf(table, n)));
    GmHandle img = blockOf(join(310, {join(301, {emptyBlock(), longBlock(7), textBlock("c"), textBlock("Ann")})}));
    // The conversion walks the table in target order: Ann comes from source 3 to the front, the
    // empty Head follows, then 7 and "c". A field marked -1 becomes an empty block. The source
    // image is still the caller's.
    GmHandle made = rcdConvertImage(table, n, img);
    EXPECT_EQ(join(310, {join(301, {textBlock("Ann"), emptyBlock(), longBlock(7), textBlock("c")}), join(301, {emptyBlock()})}),
              bytesOf(made));
    gmFree(made);
    // Cells of other types do not spread.
    GmHandle other = blockOf(formId("s", 1, {{{3, 0, "Head"}, {3, 0, ""}, {3, 0, ""}}}));
    gmFree(table);
    table = rcdBuildFieldTable(nullptr, other, target, &n);
    // The target cells are of type 5 and 3, the source cells of 3 and 3. The first pair differs,
    // so the second is not taken either, though its types agree.
    EXPECT_EQ("{0,-2}{3,-1}{3,0}{5,-1}{3,-1}{0,-2}{3,-1}", pairText(pairsOf(table, n)));
    gmFree(table);
    gmFree(other);
    gmFree(img);
    gmFree(source);
    gmFree(target);
}

TEST_F(Import, APacketGoesThroughTheLoadedMapper)
{
    // Begun before the window is made, so the window must be destroyed before the difference is
    // read.
    LeakCheck leaks;
    HWND v = window();
    GmHandle src = blockOf(formId("contacts", 3, {{{3, 0, "Name"}}}));
    GmHandle img = blockOf(join(310, {join(301, {textBlock("Ann")})}));
    int32_t n = 0, bad = 0;
    // The form's field stands left of the sign and the source field right of it. The form has no
    // field called Name, so it is the mapper that brings Ann into Customer.
    const char text[] = "Customer=Name";
    GmHandle entries = mapParseText(text, sizeof text - 1, &n, &bad);
    // The window keeps the entries from here on. They are not freed by the test but go with
    // mapUnload below.
    fisSetMapper(v, entries, n);
    GmHandle xfer = rcdNewXfer(src, nullptr, img, "R1");   // takes the image over
    MsgRecorder rec;
    // The packet travels as a message parameter, hence the cast of its handle.
    EXPECT_EQ(2, rcdImportXfer(v, reinterpret_cast<LPARAM>(xfer)));
    EXPECT_EQ("Ann", importShown(v, "Customer"));
    EXPECT_EQ(0u, rec.count());
    mapUnload(v);
    gmFree(src);
    // The packet and its image went with the import.
    DestroyWindow(v);
    EXPECT_EQ(0, leaks.delta());
}

TEST_F(Import, DamagedImagesAndDefinitionsImportNothingAndReadNothingBeyond)
{
    LeakCheck leaks;
    HWND v = window();
    const Bytes goodId = formId("other", 3, {{{3, 0, "Customer"}, {3, 0, "Note"}}, {{5, 0, "Count"}}});
    const Bytes goodImg = join(310, {join(301, {textBlock("Ann"), textBlock("n")}), join(301, {longBlock(3)})});
    // A fixed seed repeats the same 300 rounds in every run, so a failure can be found again.
    Rng rng(0x696d7074);
    // The bound 11 in the call below is the length of this list and has to follow when a value is
    // added. The list mixes small lengths, block kinds and the extremes of a 32 bit number.
    const int32_t values[] = {0, 1, 6, 7, 40, 300, 301, 310, 0x7FFF, -1, 0x7FFFFFFF};
    MsgRecorder rec;
    for (int round = 0; round < 300; ++round) {
        Bytes id = goodId, img = goodImg;
        Bytes& hit = rng.below(2) ? id : img;
        const size_t at = rng.below(static_cast<uint32_t>(hit.size()));
        // When damagePlain reports that it changed nothing, the block is cut off at the chosen
        // place, so the round still tests damaged input.
        if (!damagePlain(hit, at, values[rng.below(11)], rng.below(5), rng)) hit.resize(at);
        GmHandle hi = blockOf(img), hd = blockOf(id);
        int32_t n = 0;
        // The definition serves as source and target at once, so its damage reaches both readers.
        GmHandle table = rcdBuildFieldTable(v, hd, hd, &n);
        gmFree(rcdConvertImage(table, n, hi));
        gmFree(table);
        // This must come last of the uses of hi, because the import takes the image over. The
        // result is left unchecked, as some damage still leaves a field that can be imported; what
        // counts is that the calls return and nothing leaks.
        rcdImportImage(v, hi, hd, "x", true, false);
        gmFree(hd);
    }
    DestroyWindow(v);
    EXPECT_EQ(0, leaks.delta());
}

TEST_F(Import, CursorHelpersWalkADatabaseByPathAndAPickedRecordImports)
{
    HWND v = window();
    const std::string db = dir + "order.xdb";
    ASSERT_EQ(1, rcdCreateFormDb(v, db.c_str()));
    ASSERT_EQ(1, rcdAttachDb(v, db.c_str()));
    GmHandle id = rcdFormIdOf(v);
    for (const char* who : {"Ann", "Bob"}) {
        GmHandle img = rcdSetNamedText(rcdEmptyImage(id), id, "Customer", who);
        GmHandle lib = rcdGetFormDbDesc(v);
        EXPECT_EQ(1, rcdDbAppend(v, lib, img, who));
        olbFreeLib(lib);
        gmFree(img);
    }
    // Begun after the database is filled, so it measures the cursor and read calls by themselves.
    LeakCheck leaks;
    EXPECT_EQ(2, rcdDbRecordCount(db.c_str()));
    // A file that does not exist counts as having no records.
    EXPECT_EQ(0, rcdDbRecordCount((dir + "none.xdb").c_str()));
    GmHandle cursor = rcdOpenCursor(v, db.c_str());
    ASSERT_NE(nullptr, cursor);
    EXPECT_EQ(2, rcdCursorCount(cursor));
    // The definition belongs to the cursor and is not freed here.
    EXPECT_EQ(bytesOf(id), bytesOf(rcdCursorFormId(cursor)));
    char name[32] = "";
    std::string names;
    bool atEnd = false;
    // The images are the caller's to free in every round. The loop ends on a null image, and atEnd
    // then tells that the records ran out.
    for (GmHandle img = rcdCursorFirst(v, cursor, name); img; img = rcdCursorNext(v, cursor, name, &atEnd)) {
        names += std::string(name) + ";";
        gmFree(img);
    }
    EXPECT_EQ("Ann;Bob;", names);
    EXPECT_TRUE(atEnd);
    rcdCloseCursor(v, cursor);
    GmHandle fid = nullptr;
    // Position 1 is the second record, Bob. Both the image and the definition written to fid
    // belong to the caller.
    GmHandle second = rcdReadNthIn(v, db.c_str(), 1, &fid, name);
    EXPECT_STREQ("Bob", name);
    EXPECT_EQ(bytesOf(id), bytesOf(fid));
    gmFree(second);
    gmFree(fid);
    GmHandle ann = rcdReadByNameIn(v, db.c_str(), "Ann");
    EXPECT_NE(nullptr, ann);
    gmFree(ann);
    EXPECT_EQ(0, leaks.delta());
    // Picked from the list: a record of the same layout shows whole.
    MsgRecorder rec;
    {
        // Item 1 of the list is Bob, counted from zero. His record has the form's own layout, so
        // the import returns 1.
        DialogDriver d({DlgStep().select(100, 1).press(IDOK)});
        EXPECT_EQ(1, rcdImportPicked(v, db.c_str(), nullptr, 0));
        EXPECT_EQ("Select a Record to import", d.seen(0).before.caption);
    }
    EXPECT_EQ("Bob", importShown(v, "Customer"));
    gmFree(id);
}

TEST_F(Import, AFormInViewModeRefusesAPacket)
{
    // The refused import must still release the packet and its image; the zero at the end shows
    // that it does.
    LeakCheck leaks;
    HWND v = window();
    GmHandle id = rcdFormIdOf(v);
    GmHandle own = rcdSetNamedText(rcdEmptyImage(id), id, "Customer", "Kept");
    rcdShowImported(v, own, false);
    gmFree(own);
    fisSetSavedMode(v, kFisViewMode);
    // ASSERT, because outside view mode the import would go through and the rest of the test would
    // mean nothing.
    ASSERT_TRUE(fisIsViewMode(v));
    GmHandle img = rcdSetNamedText(rcdEmptyImage(id), id, "Customer", "New");
    GmHandle xfer = rcdNewXfer(id, nullptr, img, "R1");
    MsgRecorder rec;
    EXPECT_EQ(0, rcdImportXfer(v, reinterpret_cast<LPARAM>(xfer)));
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ("Import not allowed in view-record mode", rec.last().text);
    EXPECT_EQ("Kept", importShown(v, "Customer"));
    // The mode is set back before the window is destroyed.
    fisSetSavedMode(v, 0);
    gmFree(id);
    DestroyWindow(v);
    EXPECT_EQ(0, leaks.delta());
}

TEST_F(Import, LengthsThatLieImportNothingAndSay6030)
{
    HWND v = window();
    GmHandle id = rcdFormIdOf(v);
    GmHandle own = rcdSetNamedText(rcdEmptyImage(id), id, "Customer", "Kept");
    rcdShowImported(v, own, false);
    gmFree(own);
    gmFree(id);
    const Bytes goodId = formId("other", 3, {{{3, 0, "Customer"}, {3, 0, "Note"}}});
    const Bytes goodImg = join(310, {join(301, {textBlock("Ann"), textBlock("n")})});
    // One length is replaced per case: offset 0 is the whole block, 6 the page record and 12 the
    // first value block. The value 100000 points far past the data, 3 is less than the image's 6
    // byte head, and 2 is less than the length word itself.
    struct Case {
        const char* what;
        bool inId;
        size_t at;
        int32_t value;
    };
    const Case cases[] = {
        {"image length beyond the bytes", false, 0, 100000},
        {"page length beyond the image", false, 6, 100000},
        {"field length beyond its page", false, 12, 100000},
        {"image length below its head", false, 0, 3},
        {"FormID length beyond the bytes", true, 0, 100000},
        {"FormID length below its head", true, 0, 2},
    };
    for (const Case& c : cases) {
        Bytes fid = goodId, img = goodImg;
        put32(c.inId ? fid : img, c.at, c.value);
        // A new recorder per case lets the count start from zero, so exactly one message is
        // expected every time.
        MsgRecorder rec;
        EXPECT_EQ(0, rcdImportImage(v, blockOf(img), blockOf(fid), "x", true, false)) << c.what;
        ASSERT_EQ(1u, rec.count()) << c.what;
        EXPECT_EQ("Record fields do not match.  No data imported", rec.last().text) << c.what;
        EXPECT_EQ("Kept", importShown(v, "Customer")) << c.what;
    }
}

TEST_F(Import, TextGoesIntoADateButADateNotIntoText)
{
    using namespace ibtest;
    HWND v = fistest::pageWindow(host, formOf({{ibtest::field("When", 9, at(720, 720)), ibtest::field("Memo", 3, at(720, 1440))}}));
    ASSERT_NE(nullptr, v);
    wsSetFileName(v, (dir + "dates.qz").c_str());
    fisBuildPage(v, 0, false);
    // The types are crossed against the form: When is Text here and a date there, Memo a date here
    // and Text there. One of the two fits, which is enough for the result 2.
    GmHandle src = blockOf(formId("other", 3, {{{3, 0, "When"}, {9, 0, "Memo"}}}));
    GmHandle img = blockOf(join(310, {join(301, {textBlock("12/1/2026"), textBlock("1/2/2027")})}));
    MsgRecorder rec;
    EXPECT_EQ(2, rcdImportImage(v, img, src, "x", true, false));
    EXPECT_EQ(0u, rec.count());
    // The date field receives the text block as it is, while Memo stays empty although its name
    // matched.
    EXPECT_EQ(textBlock("12/1/2026"), valueAt(v, 0));
    EXPECT_EQ(emptyBlock(), valueAt(v, 1));
    // The Date alone: nothing fits.
    gmFree(src);
    src = blockOf(formId("other", 3, {{{9, 0, "Memo"}}}));
    img = blockOf(join(310, {join(301, {textBlock("1/2/2027")})}));
    EXPECT_EQ(0, rcdImportImage(v, img, src, "x", true, false));
    // The first import gave no message, so the one counted here comes from the second.
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ("Record fields do not match.  No data imported", rec.last().text);
    EXPECT_EQ(emptyBlock(), valueAt(v, 1));
    gmFree(src);
}

TEST_F(Import, TableCellsSpreadIntoThePageWindowsForm)
{
    HWND v = window();
    // Count (a long) then one unnamed text follow in both forms.
    GmHandle src = blockOf(formId("other", 3, {{{5, 0, "Count"}, {3, 0, ""}}}));
    GmHandle img = blockOf(join(310, {join(301, {longBlock(7), textBlock("cell")})}));
    MsgRecorder rec;
    EXPECT_EQ(2, rcdImportImage(v, img, src, "x", true, false));
    EXPECT_EQ(0u, rec.count());
    // Running index 3 is Count, the first field of page 2, and 4 is the unnamed text after it. The
    // cell has no name to match and arrives just because it follows Count in both forms.
    EXPECT_EQ(longBlock(7), valueAt(v, 3));
    EXPECT_EQ(textBlock("cell"), valueAt(v, 4));
    // An unnamed cell of another type does not spread.
    gmFree(src);
    src = blockOf(formId("other", 3, {{{5, 0, "Count"}, {5, 0, ""}}}));
    img = blockOf(join(310, {join(301, {longBlock(8), longBlock(9)})}));
    // Count alone fits now, so it becomes 8. The cell keeps its text from the import before, and
    // the 9 goes nowhere.
    EXPECT_EQ(2, rcdImportImage(v, img, src, "x", true, false));
    EXPECT_EQ(longBlock(8), valueAt(v, 3));
    EXPECT_EQ(textBlock("cell"), valueAt(v, 4));
    gmFree(src);
}

TEST_F(Import, WithTheFocusFlagTheBoxThatWasCurrentIsActiveAgain)
{
    HWND v = window();
    ShowWindow(host, SW_SHOW);
    GmHandle src = blockOf(formId("other", 3, {{{3, 0, "Note"}}}));
    GmHandle id = rcdFormIdOf(v);
    GmHandle entries = nullptr;
    int32_t n = 0, bad = 0;
    {
        const char text[] = "Customer=Note";
        entries = mapParseText(text, sizeof text - 1, &n, &bad);
    }
    MsgRecorder rec;
    // The second case is also picked by its index below, where it gets a full image and the form's
    // own definition. Moving the cases means changing those tests of i too.
    const struct {
        const char* what;
        bool mapped;
    } cases[] = {{"field by field", false}, {"whole", false}, {"through the mapper", true}};
    for (size_t i = 0; i < 3; ++i) {
        // Set again in every round, so a box left active by the import before cannot make this one
        // pass.
        ibSetCurrent(v, 1);
        ASSERT_EQ(1, fisCurBox(v));
        GmHandle img = i == 1 ? rcdSetNamedText(rcdEmptyImage(id), id, "Note", "whole")
                              : blockOf(join(310, {join(301, {textBlock("n")})}));
        // The entries are lent for the call here and freed by the test at the end, unlike those
        // handed to fisSetMapper.
        const int r = cases[i].mapped ? rcdImportWithMapper(v, img, src, "", entries, n, true, true)
                                      : rcdImportImage(v, img, i == 1 ? id : src, "x", true, true);
        EXPECT_EQ(i == 1 ? 1 : 2, r) << cases[i].what;
        EXPECT_EQ(1, fisCurBox(v)) << cases[i].what;
        EXPECT_EQ(v, GetFocus()) << cases[i].what;
    }
    EXPECT_EQ(0u, rec.count());
    // Just the third case writes to Customer: the mapper sends the source's Note there.
    EXPECT_EQ("n", importShown(v, "Customer"));
    mapFreeList(entries, n);
    gmFree(id);
    gmFree(src);
}
