// The database interface dialogs of tables and report tables: the lines
// and field boxes they show, the records OK builds (fixed bytes), the
// refusals, and databases that cannot be read.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include "formlogic/tbdbidlg.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"
#include "tests/tables/tbdbitest.h"

using namespace dbitest;

namespace {
// Scripts the interface dialogs of ordinary tables (type 45) and report tables (type 54) and
// compares the record they leave behind byte by byte. The record is a head followed by tagged
// entries: 4 is the database name, 1 the key link, 8 the list of column links and 256 the second
// key of a report table. tbDbiDlg takes the record by address; OK replaces it, or sets it to null
// when the link is removed, and Cancel leaves it alone. Columns count from 1 on screen and from 0
// in the record, where -1 stands for no column.
const char kLinksMessage[] = "You must create links between the columns and the database fields.";
const char kKeyMessage[] = "Key column must be a positive integer representing the column number.";
// These six bytes are stored in a link along with the field name. The dialog takes them from the
// database, so they have to agree with orderFields().
const std::string kQtyType = "040005030201", kPriceType = "070005020000", kTotalType = "030000000000";

// Each test starts with a freshly written database and no record. The record is freed in TearDown
// whether the dialog stored one, changed it or left it null.
struct TbDbiDlgTest : testing::Test {
    FlTestDir dir;
    std::string db;
    MsgRecorder boxes;
    GmHandle rec = nullptr;
    void SetUp() override
    {
        db = dir.path("orders.xdb");
        writeDb(db, fdbBytes(orderFields()));
    }
    void TearDown() override { gmFree(rec); }
};

// The packed list head for n links.
std::string listHead(int n)
{
    // The head holds the size of the whole list in 4 bytes, two zero bytes, and the link count in
    // 2 bytes. Five links give 8 + 5 * 46 = 238.
    Bytes b(8, 0);
    put32(b, 0, 8 + 46 * n);
    put16(b, 6, n);
    return hexOf(b);
}
}  // namespace

TEST_F(TbDbiDlgTest, FiveColumnsWithOnlyColumn2LinkedStoreFiveLinks)
{
    // List index 1 is the line of column 2, and the key column names the same column, so the key
    // link takes its field from that line.
    DialogDriver d({DlgStep()
                        .set(kDbiName, db)
                        .command(kDbiName, EN_KILLFOCUS)
                        .select(kDbiLines, 1)
                        .selectText(kDbiFields, "QTY")
                        .set(kDbiKeyColumn, "2")
                        .press(1)});
    ASSERT_TRUE(tbDbiDlg(nullptr, 45, 5, &rec));
    ASSERT_NE(rec, nullptr);
    const DlgSnapshot& s = d.seen(0).before;
    EXPECT_EQ(s.caption, "Table Database Interface");
    EXPECT_EQ(s.items(kDbiFields), (std::vector<std::string>{"NAME", "QTY", "PRICE", "TOTAL"}));
    EXPECT_EQ(s.items(kDbiLines), (std::vector<std::string>{"1", "2\tQTY", "3", "4", "5"}));
    EXPECT_EQ(boxes.count(), 0u);

    EXPECT_EQ(entryHex(rec, 4), hexOf(Bytes(db.begin(), db.end())));
    EXPECT_EQ(entryHex(rec, 1), linkHex(0, 1, "QTY", kQtyType));
    // The list has a link for each column, with an empty name where nothing is linked, so a link's
    // place in it equals its column.
    EXPECT_EQ(entryHex(rec, 8), listHead(5) + linkHex(46, 0, "") + linkHex(46, 1, "QTY", kQtyType) +
                                    linkHex(46, 2, "") + linkHex(46, 3, "") + linkHex(46, 4, ""));
    EXPECT_EQ(entryHex(rec, 256), "");
    GmLock<TagRec> h(rec);
    // The record head is 54 bytes and each entry adds a 6-byte head to its data; the name is
    // stored without a NUL. Everything but the name comes to 356 bytes.
    EXPECT_EQ(h->size, static_cast<int32_t>(54 + 6 + db.size() + 6 + 46 + 6 + 8 + 5 * 46));
    // The mask is the sum of the tags present, 1 + 4 + 8.
    EXPECT_EQ(h->mask, 13u);
    EXPECT_EQ(h->count, 3);
    EXPECT_EQ(h->options, 0);
}

TEST_F(TbDbiDlgTest, TheStoredInterfaceIsShownAndTheFlagCleared)
{
    rec = interfaceFor(db);
    // The links go in out of order, with a gap at column 1 and without type bytes. OK has to write
    // them back by column, put an empty link in the gap and take the types from the database.
    GmHandle l = fieldLinkAppend(nullptr, "PRICE", -1, 2, nullptr);
    l = fieldLinkAppend(l, "NAME", -1, 0, nullptr);
    {
        // The list stays locked while its 8 + 2 * 46 bytes are copied into the record, and the
        // block ends the lock before the list is freed.
        GmLock<unsigned char> p(l);
        rec = tagRecSet(rec, p.get(), 8 + 2 * 46, 8);
    }
    gmFree(l);
    TbFieldLink key = {};
    key.minusOne = -1;
    key.column = 2;
    strcpy(key.field, "PRICE");
    rec = tagRecSet(rec, &key, sizeof key, 1);
    // The flag is set beforehand so that the check at the end shows OK clearing it.
    tagRecSetFlag(rec, true);

    // Choosing line 3 shows its field; OK keeps everything as it was.
    DialogDriver d({DlgStep().select(kDbiLines, 2).press(1)});
    ASSERT_TRUE(tbDbiDlg(nullptr, 45, 3, &rec));
    const DlgSnapshot& s = d.seen(0).before;
    EXPECT_EQ(s.text(kDbiName), db);
    EXPECT_EQ(s.items(kDbiLines), (std::vector<std::string>{"1\tNAME", "2", "3\tPRICE"}));
    // The stored key column 2 is shown as 3.
    EXPECT_EQ(s.text(kDbiKeyColumn), "3");
    EXPECT_EQ(s.text(kDbiFields), "PRICE");
    EXPECT_EQ(entryHex(rec, 8), listHead(3) + linkHex(46, 0, "NAME", "030000000000") + linkHex(46, 1, "") +
                                    linkHex(46, 2, "PRICE", kPriceType));
    EXPECT_EQ(entryHex(rec, 1), linkHex(0, 2, "PRICE", kPriceType));
    EXPECT_FALSE(tagRecGetFlag(rec));
}

TEST_F(TbDbiDlgTest, RemoveLinkAndRemoveAll)
{
    rec = interfaceFor(db);
    GmHandle l = fieldLinkAppend(nullptr, "NAME", -1, 0, nullptr);
    l = fieldLinkAppend(l, "QTY", -1, 1, nullptr);
    {
        GmLock<unsigned char> p(l);
        rec = tagRecSet(rec, p.get(), 8 + 2 * 46, 8);
    }
    gmFree(l);
    // Remove Link empties the chosen line but keeps the line itself, so the lines still match the
    // columns. Remove All also empties the name and the field box and sets the key column to 0.
    // Both act on the dialog alone until OK.
    DialogDriver d({DlgStep().select(kDbiLines, 0).press(kDbiRemoveLink), DlgStep().press(kDbiRemoveAll),
                    DlgStep().press(2)});
    EXPECT_FALSE(tbDbiDlg(nullptr, 45, 2, &rec));
    EXPECT_EQ(d.seen(0).after.items(kDbiLines), (std::vector<std::string>{"1", "2\tQTY"}));
    const DlgSnapshot& all = d.seen(1).after;
    EXPECT_EQ(all.items(kDbiLines), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(all.text(kDbiName), "");
    EXPECT_EQ(all.text(kDbiKeyColumn), "0");
    EXPECT_TRUE(all.items(kDbiFields).empty());
    // Cancel: the record is as it was.
    EXPECT_EQ(entryHex(rec, 4), hexOf(Bytes(db.begin(), db.end())));
}

TEST_F(TbDbiDlgTest, AnotherLineCountThanColumnsIsRefused)
{
    // A line taken away stands for a table whose column count changed.
    DialogDriver d({DlgStep()
                        .set(kDbiName, db)
                        .run([](HWND dlg) { SendDlgItemMessageA(dlg, kDbiLines, LB_DELETESTRING, 3, 0); })
                        .press(1),
                    DlgStep().press(2)});
    // Three lines are left for four columns. OK is refused with the dialog still open, so the
    // script needs the second step to cancel it.
    EXPECT_FALSE(tbDbiDlg(nullptr, 45, 4, &rec));
    EXPECT_TRUE(d.seen(0).after.open);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, kLinksMessage);
    EXPECT_EQ(boxes.last().type & MB_ICONMASK, static_cast<unsigned>(MB_ICONSTOP));
    EXPECT_EQ(rec, nullptr);
}

TEST_F(TbDbiDlgTest, NoColumnsGiveNoLinks)
{
    // The database is readable, but without columns there is nothing to link, and OK gives the
    // same message as for a wrong line count.
    DialogDriver d({dlgSetPress(kDbiName, db, 1), DlgStep().press(2)});
    EXPECT_FALSE(tbDbiDlg(nullptr, 45, 0, &rec));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, kLinksMessage);
}

TEST_F(TbDbiDlgTest, AnEmptyNameOnATableWithoutAnInterfaceClosesSilently)
{
    // With no record there is nothing to remove, so OK asks no question and ends with FALSE, as
    // Cancel does.
    DialogDriver d({dlgPress(1)});
    EXPECT_FALSE(tbDbiDlg(nullptr, 45, 3, &rec));
    EXPECT_FALSE(d.seen(0).after.open);
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(rec, nullptr);
}

TEST_F(TbDbiDlgTest, AnEmptyNameAsksBeforeTheLinkIsRemoved)
{
    rec = interfaceFor(db);
    // The answers are used in the order they are queued. The first Cancel keeps the dialog open
    // with the name still empty, so the second step just presses OK again.
    boxes.answer(IDCANCEL);
    boxes.answer(IDOK);
    DialogDriver d({dlgSetPress(kDbiName, "", 1), dlgPress(1)});
    // Removing the link is a change the caller has to store, so the result is TRUE although the
    // record is now null.
    ASSERT_TRUE(tbDbiDlg(nullptr, 45, 3, &rec));
    EXPECT_TRUE(d.seen(0).after.open);
    EXPECT_FALSE(d.seen(1).after.open);
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(boxes.boxes()[0].text, "Removing database link?");
    // The low four bits of the box type hold the button set; the mask drops the icon and the other
    // options.
    EXPECT_EQ(boxes.boxes()[0].type & 0xF, static_cast<unsigned>(MB_OKCANCEL));
    EXPECT_EQ(rec, nullptr);
}

TEST_F(TbDbiDlgTest, KeyColumnMustBeAColumnNumber)
{
    // With three columns the accepted range is 0 to 3; 0 is also the value that Remove All puts in
    // the box. An empty box is refused, not read as 0.
    const struct {
        const char* text;
        bool refused;
    } cases[] = {{"x", true}, {"-1", true}, {"", true}, {"4", true}, {"0", false}, {"3", false}};
    for (const auto& k : cases) {
        boxes.clear();
        // The second step serves the refused texts, whose dialog is still open; an accepted one
        // has closed it after the first step.
        DialogDriver d({DlgStep().set(kDbiName, db).set(kDbiKeyColumn, k.text).press(1), DlgStep().press(2)});
        GmHandle r = nullptr;
        EXPECT_EQ(tbDbiDlg(nullptr, 45, 3, &r), !k.refused) << k.text;
        EXPECT_EQ(d.seen(0).after.open, k.refused) << k.text;
        if (k.refused) {
            ASSERT_EQ(boxes.count(), 1u) << k.text;
            EXPECT_EQ(boxes.last().text, kKeyMessage);
        } else {
            EXPECT_EQ(boxes.count(), 0u) << k.text;
        }
        gmFree(r);
    }
}

TEST_F(TbDbiDlgTest, TheKeyColumnSpinsFrom1ToTheColumnCountAndWraps)
{
    char up[8] = "", down[8] = "";
    // From 4, the last column, SB_LINEUP wraps to 1 and not to 0, and SB_LINEDOWN then wraps from
    // 1 back to 4.
    DialogDriver d({DlgStep()
                        .set(kDbiKeyColumn, "4")
                        .scroll(kDbiKeySpin, SB_LINEUP)
                        .run([&](HWND dlg) { GetDlgItemTextA(dlg, kDbiKeyColumn, up, sizeof up); })
                        .scroll(kDbiKeySpin, SB_LINEDOWN)
                        .run([&](HWND dlg) { GetDlgItemTextA(dlg, kDbiKeyColumn, down, sizeof down); })
                        .press(2)});
    EXPECT_FALSE(tbDbiDlg(nullptr, 45, 4, &rec));
    EXPECT_STREQ(up, "1");
    EXPECT_STREQ(down, "4");
}

TEST_F(TbDbiDlgTest, ReportKeyLinkTakesTheColumnOfItsLine)
{
    // PRICE on column 3 (index 2) is the key; TOTAL, on no line, the second.
    DialogDriver d({DlgStep()
                        .set(kDbiName, db)
                        .command(kDbiName, EN_KILLFOCUS)
                        .select(kDbiLines, 2)
                        .selectText(kDbiFields, "PRICE")
                        .selectText(kDbiKeyField, "PRICE")
                        .selectText(kDbiSecondKey, "TOTAL")
                        .press(999)});
    // Button 999 ends the report dialog with the record stored, as button 1 does in the next test.
    ASSERT_TRUE(tbDbiDlg(nullptr, 54, 4, &rec));
    const DlgSnapshot& s = d.seen(0).before;
    EXPECT_EQ(s.caption, "Report Table Database Interface");
    EXPECT_EQ(s.items(kDbiKeyField), (std::vector<std::string>{"NAME", "QTY", "PRICE", "TOTAL"}));
    // An empty class name means that the control is not there: a report table picks its key by
    // field name and has no key column box.
    EXPECT_EQ(s.at(kDbiKeyColumn).className, "");
    EXPECT_EQ(entryHex(rec, 1), linkHex(0, 2, "PRICE", kPriceType));
    // The second key is given 46 as its first value, like the links of the list, where the key
    // link has 0. Column -1 tells that no line holds TOTAL.
    EXPECT_EQ(entryHex(rec, 256), linkHex(46, -1, "TOTAL", kTotalType));
    EXPECT_EQ(entryHex(rec, 8), listHead(4) + linkHex(46, 0, "") + linkHex(46, 1, "") +
                                    linkHex(46, 2, "PRICE", kPriceType) + linkHex(46, 3, ""));
}

TEST_F(TbDbiDlgTest, ReportSecondKeyOnALineIsThatLinkAndClearRemovesIt)
{
    DialogDriver d({DlgStep()
                        .set(kDbiName, db)
                        .command(kDbiName, EN_KILLFOCUS)
                        .select(kDbiLines, 0)
                        .selectText(kDbiFields, "QTY")
                        .selectText(kDbiSecondKey, "qty")
                        .press(1)});
    ASSERT_TRUE(tbDbiDlg(nullptr, 54, 2, &rec));
    // No key field: column -1, no name.
    EXPECT_EQ(entryHex(rec, 1), linkHex(0, -1, ""));
    EXPECT_EQ(entryHex(rec, 256), linkHex(46, 0, "QTY", kQtyType));

    // The second dialog starts from the record the first one stored, so this also checks that the
    // second key is read back.
    DialogDriver again({DlgStep().press(kDbiClearSecond), dlgPress(1)});
    ASSERT_TRUE(tbDbiDlg(nullptr, 54, 2, &rec));
    EXPECT_EQ(again.seen(0).before.text(kDbiSecondKey), "QTY");
    EXPECT_EQ(again.seen(0).after.text(kDbiSecondKey), "");
    EXPECT_EQ(entryHex(rec, 256), "");
    GmLock<TagRec> h(rec);
    // With a second key the mask would be 13 + 256 = 269; back at 13, the entry is gone and not
    // just empty.
    EXPECT_EQ(h->mask, 13u);
}

// A key name of 32 characters once filled the link's name whole, leaving
// no NUL: it is cut to 31.
TEST_F(TbDbiDlgTest, AThirtyTwoCharacterKeyNameIsCutTo31)
{
    const std::string longName = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
    ASSERT_EQ(longName.size(), 32u);
    rec = interfaceFor(db);
    TbFieldLink key = {};
    key.minusOne = -1;
    key.column = -1;
    // The 32 characters are copied without a NUL, which strcpy would have written past the end of
    // the field.
    memcpy(key.field, longName.data(), 32);
    rec = tagRecSet(rec, &key, sizeof key, 1);
    DialogDriver d({dlgPress(1)});
    ASSERT_TRUE(tbDbiDlg(nullptr, 54, 1, &rec));
    // The name matches no field in the database, yet the key is kept, with column -1.
    EXPECT_EQ(entryHex(rec, 1), linkHex(0, -1, longName.substr(0, 31)));
}

TEST_F(TbDbiDlgTest, UnreadableDatabasesLeaveTheFieldBoxesEmpty)
{
    dir.write("junk.xdb", std::string(300, '\x7F'));
    Bytes cut = fdbBytes(orderFields());
    put32(cut, 70, 5000);   // the block reaches past the definition
    writeDb(dir.path("cut.xdb"), cut);
    // This token file names a real database but has a wrong type line, so the token reader has to
    // refuse it before the database is reached.
    dir.write("bad.tkn", "[file type = nothing]\r\norders.xdb");
    const std::string names[] = {dir.path("missing.xdb"), dir.path("junk.xdb"), dir.path("cut.xdb"),
                                 dir.path("bad.tkn")};
    for (const std::string& name : names) {
        // The check starts before the first handle of the pass and is read after the record is
        // freed, so a difference would be a handle that the dialog had kept.
        LeakCheck leaks;
        GmHandle r = interfaceFor(name);
        GmHandle l = fieldLinkAppend(nullptr, "QTY", -1, 0, nullptr);
        {
            GmLock<unsigned char> p(l);
            r = tagRecSet(r, p.get(), 8 + 46, 8);
        }
        gmFree(l);
        DialogDriver d({dlgPress(2)});
        EXPECT_FALSE(tbDbiDlg(nullptr, 54, 1, &r));
        const DlgSnapshot& s = d.seen(0).before;
        EXPECT_TRUE(s.items(kDbiFields).empty()) << name;
        EXPECT_TRUE(s.items(kDbiKeyField).empty()) << name;
        // The line comes from the stored link and is shown even though the field cannot be looked
        // up.
        EXPECT_EQ(s.items(kDbiLines), (std::vector<std::string>{"1\tQTY"})) << name;
        gmFree(r);
        EXPECT_EQ(leaks.delta(), 0) << name;
    }
    // No message of the dialog's own: the file and token readers report
    // what they could not read, once per database; a damaged definition is
    // refused quietly.
    ASSERT_EQ(boxes.realBoxes(), 3u);
    // The boxes follow the order of the names. The cut database adds none, so the third box
    // belongs to the token file.
    EXPECT_NE(boxes.boxes()[0].text.find("does not exist"), std::string::npos);
    EXPECT_EQ(boxes.boxes()[1].text, "Not a Quillvane file");
    EXPECT_NE(boxes.boxes()[2].text.find("The file is not in correct token file format"), std::string::npos);
}

// Interface records damaged in a page file: the dialog shows what lies
// soundly inside them, and OK builds a new record.
TEST_F(TbDbiDlgTest, DamagedRecordsShowNoLinks)
{
    // One sound record is built and copied out as bytes, so that each case below differs from it
    // in a single value.
    GmHandle sound = interfaceFor(db);
    GmHandle l = fieldLinkAppend(nullptr, "QTY", -1, 0, nullptr);
    {
        GmLock<unsigned char> p(l);
        sound = tagRecSet(sound, p.get(), 8 + 46, 8);
    }
    gmFree(l);
    Bytes good;
    {
        GmLock<TagRec> r(sound);
        good.assign(reinterpret_cast<uint8_t*>(r.get()), reinterpret_cast<uint8_t*>(r.get()) + r->size);
    }
    gmFree(sound);
    // The record has no key link, so the name entry comes right after the 54-byte head and the
    // list entry after that. Within the list the count is at 6 and the first link's length at 8.
    const size_t list = 54 + 6 + db.size() + 6;   // the link list's head
    // Damage to the record's own head or to an entry's length hides the name too; damage inside
    // the list costs just the links. A count of 9 would need 8 + 9 * 46 = 422 bytes where the list
    // has 54.
    const struct {
        const char* what;
        size_t at;
        int32_t value;
        int width;
        bool nameShown;
    } cases[] = {
        {"size past the block", 0, 5000, 4, false},
        {"mask without the list", 6, 4, 4, false},
        {"list longer than the record", 12, 0x7000, 2, false},
        {"link count past the list", list + 6, 9, 2, true},
        {"link item of 8 bytes", list + 8, 8, 4, true},
    };
    for (const auto& k : cases) {
        // Patching a copy keeps the damage of one case out of the next.
        Bytes b = good;
        if (k.width == 4) put32(b, k.at, k.value);
        else put16(b, k.at, k.value);
        GmHandle r = gmFromBytes(b.data(), static_cast<int32_t>(b.size()));
        DialogDriver d({dlgPress(2)});
        EXPECT_FALSE(tbDbiDlg(nullptr, 45, 1, &r)) << k.what;
        const DlgSnapshot& s = d.seen(0).before;
        // The one column still gets its line, with no field on it.
        EXPECT_EQ(s.items(kDbiLines), (std::vector<std::string>{"1"})) << k.what;
        EXPECT_EQ(s.text(kDbiName), k.nameShown ? db : "") << k.what;
        gmFree(r);
    }
}

TEST(RptbOdbcDlg, AlwaysFalse)
{
    MsgRecorder boxes;
    GmHandle links = nullptr;
    // Without a connection the message comes first and the links stay null.
    EXPECT_FALSE(rptbOdbcDlg(nullptr, nullptr, &links, 3, nullptr, nullptr, nullptr));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "Must connect to a DS before defining RPTB DBI.");
    EXPECT_EQ(links, nullptr);

    // With a connection: a link per column is prepared, and no dialog opens.
    int connection = 1;
    EXPECT_FALSE(rptbOdbcDlg(nullptr, &connection, &links, 3, nullptr, nullptr, nullptr));
    EXPECT_EQ(boxes.count(), 1u);
    // The result is FALSE here as well, but the list has been made, and the caller has to free it.
    ASSERT_NE(links, nullptr);
    Bytes b;
    {
        GmLock<uint8_t> p(links);
        b.assign(p.get(), p.get() + 8 + 3 * 46);
    }
    EXPECT_EQ(hexOf(b), listHead(3) + linkHex(46, 0, "") + linkHex(46, 1, "") + linkHex(46, 2, ""));
    gmFree(links);
}

// Reads the focus after the refusal: runs on a screen of its own.
TEST(TbDbiFocus, ARefusedKeyColumnTakesTheFocus)
{
    FlTestDir dir;
    const std::string db = dir.path("orders.xdb");
    writeDb(db, fdbBytes(orderFields()));
    MsgRecorder boxes;
    bool focused = false;
    std::string selected;
    // The refusal leaves the dialog open and the second step runs in it. The focus has to be read
    // there, because the controls are gone once the call returns.
    DialogDriver d({DlgStep().set(kDbiName, db).set(kDbiKeyColumn, "x").press(1),
                    DlgStep()
                        .run([&](HWND dlg) {
                            focused = GetFocus() == GetDlgItem(dlg, kDbiKeyColumn);
                            // EM_GETSEL packs the start of the selection in the low word and its
                            // end in the high word. "0-1" therefore means that the single
                            // character "x" is selected whole, ready to be typed over.
                            const LRESULT sel = SendDlgItemMessageA(dlg, kDbiKeyColumn, EM_GETSEL, 0, 0);
                            selected = std::to_string(LOWORD(sel)) + "-" + std::to_string(HIWORD(sel));
                        })
                        .press(2)});
    GmHandle rec = nullptr;
    EXPECT_FALSE(tbDbiDlg(nullptr, 45, 3, &rec));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, kKeyMessage);
    EXPECT_TRUE(focused);
    EXPECT_EQ(selected, "0-1");
    EXPECT_EQ(rec, nullptr);
}
