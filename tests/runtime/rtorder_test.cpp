// The order form in real runtime page windows: the fill-in state each one
// carries, closing with and without the save question, saving the untouched
// form, record images made from and loaded into the boxes of every page,
// and the fill-in engine's runtime hooks as the runtime's start installs
// them.
#include "tests/runtime/rwstest_util.h"
#include "shell/envfile.h"
#include <string>
#include "fillin/fisbuild.h"
#include "foundation/dt.h"
#include "fillin/fishooks.h"
#include "fillin/ibgroup.h"
#include "fillin/ibnumber.h"
#include "fillin/ibrecalc.h"
#include "fillin/ibmsgtext.h"
#include "fillin/ibvalue.h"
#include "fillin/prec.h"
#include "formlogic/fdo.h"
#include "formlogic/fldobj.h"
#include "model/pgbk.h"
#include "model/pgdraw.h"
#include "tables/tbops.h"
#include "model/envrtopt.h"
#include "rtdatabase/rcdstore.h"
#include "runtime/rcdundo.h"
#include "runtime/rmwcmd.h"
#include "runtime/rtfillhooks.h"
#include "runtime/rwsforms.h"
#include "tests/fillin/fistest_util.h"
#include "tests/formlogic/fldmake.h"
#include "tests/support/msgrecorder.h"
#include "workspace/doc.h"
#include "workspace/rulpair.h"
#include "tests/runtime/rttest_help.h"

using namespace fistest;

namespace {
struct RtOrder : testing::Test {
    HWND host = nullptr;
    HWND client = nullptr;
    std::string path, db;
    void SetUp() override
    {
        appSetRuntime(1);
        envLoadSetup(nullptr);
        envSetFlags(0);
        ensureRtClasses();
        rulRegisterClasses(GetModuleHandleA(nullptr));
        host = newHost();
        ASSERT_NE(host, nullptr);
        CLIENTCREATESTRUCT ccs = {nullptr, 0x7F00};
        client = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 620, 440,
                                 host, nullptr, GetModuleHandleA(nullptr), &ccs);
        ASSERT_NE(client, nullptr);
        char dir[MAX_PATH];
        GetTempPathA(sizeof dir, dir);
        const std::string own = std::string(dir) + "rtorder_" + testing::UnitTest::GetInstance()->current_test_info()->name();
        path = own + ".qz";
        db = own + ".xdb";
        ASSERT_TRUE(CopyFileA(orderSample().c_str(), path.c_str(), FALSE));
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    void TearDown() override
    {
        if (IsWindow(host)) DestroyWindow(host);
        DeleteFileA(path.c_str());
        // The form log its window wrote on closing.
        DeleteFileA((path.substr(0, path.rfind('.') + 1) + "xlg").c_str());
        DeleteFileA(db.c_str());
        appSetRuntime(0);
        envSetFlags(0);
    }
    HWND open()
    {
        HWND doc = rwsOpenNew(host, path.c_str(), 0, true);
        pump();
        return doc;
    }
};
// Little-endian hex of a 32-bit word.
std::string hex32(uint32_t v)
{
    char out[9];
    snprintf(out, sizeof out, "%02X%02X%02X%02X", v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF, v >> 24);
    return out;
}

// A new record's date as its box holds it: a text value block {length,
// 300, "December 14, 2026" and its NUL}.
std::string todayBlockHex()
{
    static const char* const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
    SYSTEMTIME t;
    GetLocalTime(&t);
    char text[40];
    snprintf(text, sizeof text, "%s %d, %04d", months[t.wMonth - 1], t.wDay, t.wYear);
    std::string out = hex32(6 + static_cast<uint32_t>(strlen(text)) + 1) + "2C01";
    for (const char* c = text; *c; ++c) {
        char b[3];
        snprintf(b, sizeof b, "%02X", static_cast<unsigned char>(*c));
        out += b;
    }
    return out + "00";
}
}  // namespace

TEST_F(RtOrder, ClosingAModifiedRecordAsksUnlessTheFormSaysNot)
{
    for (bool noAsk : {false, true}) {
        SCOPED_TRACE(noAsk ? "flag 0x0002" : "default");
        const int32_t before = gmLiveBlocks();
        {
            MsgRecorder rec;
            HWND doc = open();
            ASSERT_NE(doc, nullptr);
            HWND page = docGetView(doc);
            ASSERT_TRUE(page);
            // The state is the window's, in its long 22; the page opened
            // with its first field entered.
            ASSERT_NE(nullptr, fisGetHandle(page));
            EXPECT_EQ(reinterpret_cast<LONG>(fisGetHandle(page)), GetWindowLongA(page, 22));
            EXPECT_EQ(0, fisCurBox(page));
            EXPECT_EQ(3, wsGetPageCount(page));   // Order, Summary and Report
            if (noAsk) {
                FormDataOptions o;
                fdoNew(&o);
                o.flags |= kFdoNoAskSave;
                GmHandle r = gmFromBytes(&o, sizeof o);
                fdoSet(wsGetForm(page), r);
                gmFree(r);
            }
            for (int16_t i = 0; i < wsGetPageCount(page); ++i) {
                wsSwitchPage(page, i);
                wsSetModified(page);
            }
            pump();
            rec.answer(IDNO);
            // The frame's File Close.
            EXPECT_TRUE(rmwCloseView(host, page));
            pump();
            EXPECT_FALSE(IsWindow(doc));
            if (noAsk) {
                EXPECT_EQ(0u, rec.count()) << boxTexts(rec);
            } else {
                ASSERT_EQ(1u, rec.count()) << boxTexts(rec);
                EXPECT_EQ("Save current record?", rec.last().text);
            }
        }
        EXPECT_EQ(before, gmLiveBlocks());
    }
}

TEST_F(RtOrder, SampleHoldsTheOrderFields)
{
    MsgRecorder rec;
    HWND doc = open();
    ASSERT_NE(doc, nullptr);
    HWND page = docGetView(doc);
    GmHandle pg = wsGetCurPage(page);
    char title[64] = "";
    pgGetTitleBuf(pg, title, sizeof title - 1);
    EXPECT_STREQ("Order", title);
    const struct {
        const char* name;
        int16_t type, dataType;
        bool required;
        int32_t formatKind;
    } fields[] = {
        {"Customer", kObtEntry, 3, true, -1}, {"Qty", kObtEntry, 4, true, -1},
        {"Price", kObtEntry, 7, false, 5},    {"Total", kObtEquationField, 7, false, 5},
        {"Notes", kObtEntry, 3, true, -1},    {"Date", kObtEntry, 9, false, -1},
    };
    int32_t lastTop = -1;
    for (const auto& f : fields) {
        GmHandle obj = pgFindObjByName(pg, f.name);
        ASSERT_NE(nullptr, obj) << f.name;
        EXPECT_EQ(f.type, obGetType(obj)) << f.name;
        GmLock<ObjRec> r(obj);
        const EntryFieldData* d = fldDataOf(r.get());
        ASSERT_NE(nullptr, d) << f.name;
        EXPECT_EQ(f.dataType, d->dataType) << f.name;
        EXPECT_EQ(f.required, (d->entryOptions & 0x4) != 0) << f.name;
        if (f.formatKind >= 0) {
            EXPECT_EQ(f.formatKind, d->displayFormat & 0xFF) << f.name;
        }
        // Top to bottom in the order listed.
        EXPECT_GT(r->cy, lastTop) << f.name;
        lastTop = r->cy;
    }
    const struct {
        const char* name;
        uint32_t tag;
        std::string text;
    } props[] = {{"Total", kFpEquation, "#Qty*#Price"}, {"Notes", kFpDefault, "none"}};
    for (const auto& p : props) {
        GmHandle v = fldGetPropDup(pgFindObjByName(pg, p.name), p.tag);
        ASSERT_NE(nullptr, v) << p.name;
        {
            GmLock<char> t(v);
            EXPECT_EQ(p.text, std::string(t.get())) << p.name;
        }
        gmFree(v);
    }
    GmHandle rule = fldGetPropDup(pgFindObjByName(pg, "Qty"), kFpValidation);
    ASSERT_NE(nullptr, rule);
    {
        GmLock<char> t(rule);
        const std::string bytes(t.get(), gmSize(rule));
        EXPECT_NE(std::string::npos, bytes.find("#Qty>0"));
        EXPECT_NE(std::string::npos, bytes.find("Quantity must be positive"));
    }
    gmFree(rule);
    // A 2 x 2 table of entry cells: four boxes and its head.
    EXPECT_EQ(5, tbInputBoxCount(pgFindObjByName(pg, "Items")));
    const struct {
        const char* name;
        int16_t type;
    } controls[] = {{"Ship", kObtGroupBox}, {"Air", kObtRadioButton}, {"Sea", kObtRadioButton}, {"Gift", kObtCheckbox}};
    for (const auto& c : controls) EXPECT_EQ(c.type, obGetType(pgFindObjByName(pg, c.name))) << c.name;
    GmHandle no = pgFindObjByName(pg, "No");
    ASSERT_EQ(kObtCounter, obGetType(no));
    {
        GmLock<ObjRec> r(no);
        const CounterData* d = reinterpret_cast<const CounterData*>(reinterpret_cast<unsigned char*>(r.get()) +
                                                                    kObHeaderSize + r->nameLen);
        EXPECT_EQ(0, d->counterType);   // kept in the form log
        EXPECT_EQ(100, d->base);
        EXPECT_EQ(1, d->increment);
    }
    EXPECT_EQ(0u, rec.count()) << boxTexts(rec);
}

// The untouched order form carries its stored value, today in its Date, the controls' states
// and the counter's first number, and two required fields are empty: saving asks for them first,
// before any database is chosen; OK makes the first one current.
TEST_F(RtOrder, SavingTheUntouchedFormAsksForTheRequiredFields)
{
    MsgRecorder rec;
    // The form keeps its records in its own database, made at this first
    // open beside it.
    DeleteFileA(db.c_str());
    // The month names come from the string table, as the runtime's frame
    // loads them.
    dtInitNames(nullptr);
    HWND doc = open();
    ASSERT_NE(doc, nullptr);
    HWND page = docGetView(doc);
    GmHandle image = rcdMakeImage(page);
    // The Date holds today: the image and its first page grow by the text
    // and its NUL over an empty block's six bytes.
    const std::string date = todayBlockHex();
    const uint32_t grown = static_cast<uint32_t>(date.size() / 2) - 6;
    EXPECT_EQ(hex32(0xC9 + grown) + "3601" + hex32(0x81 + grown) + "2D01" +
              "060000000000" "060000000000" "060000000000" "060000000000"   // Customer Qty Price Total
              "0B0000002C016E6F6E6500" + date +                              // Notes "none", Date
              "060000000000" "060000000000" "060000000000" "060000000000" "060000000000"   // Items
              "060000000000" "080000005B000000" "080000005B000000" "080000005B000000"      // Ship Air Sea Gift
              "0A0000005C0064000000"                                                        // No: 100
              "060000000000" "060000000000"                                                 // Picture, Colour
              "0C0000002D01" "060000000000"                                                 // Summary: WithTax
              "360000002D01" "060000000000"                                                 // Report: Orders,
              "060000000000" "060000000000" "060000000000"                                  // Stock's head box
              "060000000000" "060000000000" "060000000000" "060000000000",                  // and its 6 cells
              hexOf(blockBytes(image)));
    gmFree(image);
    const char* question = "You have 2 fields that must be filled. Go to the first unfilled field now?\r\n"
                           "You can use F4 to tab into the next required field.";
    // The first field's edit, open since the page opened, ended first.
    SendMessageA(page, WM_COMMAND, 932, 0);
    ASSERT_EQ(-1, fisCurBox(page));
    rec.answer(IDCANCEL);
    EXPECT_EQ(0, rcdSaveRecord(page, 0));
    ASSERT_EQ(1u, rec.count()) << boxTexts(rec);
    EXPECT_EQ(question, rec.last().text);
    EXPECT_EQ(-1, fisCurBox(page));
    rec.answer(IDOK);
    EXPECT_EQ(0, rcdSaveRecord(page, 0));
    ASSERT_EQ(2u, rec.count()) << boxTexts(rec);
    EXPECT_EQ(question, rec.last().text);
    EXPECT_EQ(0, fisCurBox(page));
    GmHandle own = fisDupDatabasePath(page);
    ASSERT_NE(own, nullptr);
    {
        GmLock<char> t(own);
        const std::string text = t.get();
        EXPECT_NE(std::string::npos, text.find("rtorder_SavingTheUntouchedFormAsksForTheRequiredFields.xdb")) << text;
    }
    gmFree(own);
    // Filled, the data passes its check.
    EXPECT_EQ(1, ibSetValueTextAt(page, 0, "Ann", 4));
    EXPECT_EQ(1, ibSetValueTextAt(page, 1, "3", 2));
    int first = -1, box = -1, count = -1;
    EXPECT_EQ(1, rcdFindUnfilled(page, &first, &box, nullptr, 0, &count));
    EXPECT_EQ(-1, first);
    EXPECT_EQ(1, rcdCheckData(page));
    EXPECT_EQ(2u, rec.count()) << boxTexts(rec);
}

TEST_F(RtOrder, RecordImagesCarryEveryPage)
{
    MsgRecorder rec;
    LeakCheck leaks;
    HWND view = newRtView(host, formWith(2));
    ASSERT_TRUE(view);
    GmHandle first = boxes({{3, "Name", textValue("abc")}, {3, "Empty", nullptr}, {4, "Count", shortValue(7)}});
    gmFree(fisSwapPageTable(view, pageTable({{first, 3}, {nullptr, 0}})));
    GmHandle image = rcdMakeImage(view);
    // A two-page image whose second page has no boxes ends with {6, 301}.
    EXPECT_EQ("2A0000003601"
              "1E0000002D01" "0A0000002C0161626300" "060000000000" "080000005B000700"
              "060000002D01",
              hexOf(blockBytes(image)));
    {
        GmLock<InputBoxRec> b(first);
        for (int i = 0; i < 3; ++i) {
            gmFree(b.get()[i].value);
            b.get()[i].value = nullptr;
        }
    }
    EXPECT_EQ(1, LoadMRPtoRcdList(view, image));
    EXPECT_EQ("abc", textOf(valueOf(first, 0)));
    EXPECT_EQ(nullptr, valueOf(first, 1));
    EXPECT_EQ("080000005B000700", hexOf(blockBytes(valueOf(first, 2))));
    gmFree(image);
    DestroyWindow(view);
    EXPECT_EQ(0u, rec.count()) << boxTexts(rec);
    EXPECT_EQ(0, leaks.delta());
}

// Record images damaged at places drawn from a fixed sequence: loading
// them gives the boxes values their data types take, or nothing.
TEST_F(RtOrder, DamagedImagesGiveValuesOrNothing)
{
    MsgRecorder rec;
    LeakCheck leaks;
    HWND view = newRtView(host, formWith(2));
    GmHandle one = boxes({{3, "Name", textValue("abc")}, {4, "Count", shortValue(7)}});
    GmHandle two = boxes({{7, "Price", nullptr}, {3, "Note", textValue("note")}});
    gmFree(fisSwapPageTable(view, pageTable({{one, 2}, {two, 2}})));
    GmHandle made = rcdMakeImage(view);
    ASSERT_TRUE(made);
    const Bytes clean = blockBytes(made);
    gmFree(made);
    const int32_t kValues[] = {0, 1, 5, 6, 7, 0x12D, 0x136, 91, -1, 0x7FFFFFFF};
    Rng rng(0x1A6E0060u);
    for (int round = 0; round < 400; ++round) {
        Bytes b = clean;
        const size_t at = rng.below(static_cast<uint32_t>(b.size()));
        if (!damagePlain(b, at, kValues[rng.below(sizeof kValues / sizeof kValues[0])], rng.below(5), rng))
            b.resize(6 + rng.below(static_cast<uint32_t>(b.size()) - 5));
        GmHandle image = gmFromBytes(b.data(), static_cast<int32_t>(b.size()));
        LoadMRPtoRcdList(view, image);
        gmFree(image);
        for (GmHandle array : {one, two}) {
            GmLock<InputBoxRec> x(array);
            for (int i = 0; i < 2; ++i) {
                if (!x.get()[i].value) continue;
                EXPECT_TRUE(valFitsType(x.get()[i].dataType, valKind(x.get()[i].value))) << round << " " << hexOf(b);
            }
        }
    }
    DestroyWindow(view);
    EXPECT_EQ(0, leaks.delta());
}

TEST(RtFillHooks, RuntimeBodiesFollowTheOptionWord)
{
    const FisHooks& h = fisHooks();
    // 16 screen pixels at the test display's 96 pixels per inch.
    EXPECT_EQ(240, h.ibListButtonWidth());
    const struct {
        unsigned flags;
        bool required, confirm, debug, threeD, dropDown;
        int16_t style;
    } cases[] = {
        {0, false, true, false, false, false, 0},
        {kEnvRtHighlightRequired, true, true, false, false, false, 0},
        {kEnvRtNoConfirmPrograms, false, false, false, false, false, 0},
        {kEnvRtDebugWindow | kEnvRt3dHighlight, false, true, true, true, false, 0},
        {kEnvRtDropDownLists | kEnvRtSizedDisplay, false, true, false, false, true, 2},
    };
    envLoadSetup(nullptr);
    for (const auto& c : cases) {
        envSetFlags(static_cast<uint16_t>(c.flags));
        EXPECT_EQ(c.required, h.optHighlightRequired()) << c.flags;
        EXPECT_EQ(c.confirm, h.optConfirmPrograms()) << c.flags;
        EXPECT_EQ(c.debug, h.optShowDebugWindow()) << c.flags;
        EXPECT_EQ(c.threeD, h.optHighlight3D()) << c.flags;
        EXPECT_EQ(c.dropDown, h.optDropDownLists()) << c.flags;
        EXPECT_EQ(c.style, h.optDisplayStyle()) << c.flags;
    }
    envSetFlags(0);
    LeakCheck leaks;
    EXPECT_EQ(1, h.rcmdRunScript(nullptr, -1, gmFromStr("beep")));
    EXPECT_EQ(0, leaks.delta());
}

TEST(RtFillHooks, UndoSnapshotsByKind)
{
    MsgRecorder rec;
    HWND host = newHost();
    HWND view = newRtView(host, formWith(1));
    GmHandle b = boxes({{3, "Name", textValue("abc")}, {4, "Count", shortValue(7)}});
    gmFree(fisSwapPageTable(view, pageTable({{b, 2}})));
    const int32_t before = gmLiveBlocks();
    // Kind 2: the current page's record.
    EXPECT_EQ(1, rcdSaveUndo(view, 2, -1, nullptr));
    int16_t kind = 0;
    EXPECT_EQ("180000002D01" "0A0000002C0161626300" "080000005B000700", hexOf(blockBytes(fisGetUndo(view, &kind))));
    EXPECT_EQ(2, kind);
    // Kind 4: copies of the selected cells' values.
    GmHandle sel = gmReAlloc(nullptr, 4);
    {
        GmLock<int16_t> s(sel);
        s.get()[0] = 1;
        s.get()[1] = 0;
    }
    fisSetCellSel(view, 2, sel, nullptr);
    EXPECT_EQ(1, rcdSaveUndo(view, 4, -1, nullptr));
    EXPECT_NE(nullptr, fisGetUndo(view, &kind));
    EXPECT_EQ(4, kind);
    // Kind 6: the backup named after the line feed is deleted with it.
    char dir[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    const std::string backup = std::string(dir) + "rtorder_backup.bak";
    putFile(backup, Bytes(4, 1));
    EXPECT_EQ(1, rcdSaveUndo(view, 6, -1, gmFromStr(("C:\\file.xdb\n" + backup).c_str())));
    EXPECT_EQ(6, (fisGetUndo(view, &kind), kind));
    EXPECT_EQ(1, rcdSaveUndo(view, 5, 3, nullptr));   // any other kind only discards
    EXPECT_EQ(nullptr, fisGetUndo(view, &kind));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(backup.c_str()));
    fisClearCellSel(view);
    EXPECT_EQ(before, gmLiveBlocks());
    DestroyWindow(host);
    EXPECT_EQ(0u, rec.count()) << boxTexts(rec);
}

// Printing leaves the form's base page out once the window's form log asks
// for the record only: the runtime's start installed the engine's answer.
TEST(RtFillHooks, PrintedBasePageFollowsTheFormLog)
{
    HWND host = newHost();
    HWND view = newRtView(host, formWith(1));
    ASSERT_TRUE(view);
    GmHandle form = wsGetForm(view);
    frmSetBasePage(form, pageWith({newRect("Base", 500)}));
    GmHandle page = wsGetCurPage(view);
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(1, pgDrawBasePage(view, dc, form, nullptr, page, 0, true, true));
    Bytes log(68, 0);
    put32(log, 0, 68);
    put16(log, 4, 311);
    log[8] = 1;   // "Print Record (Data) Only"
    fisSwapFormLog(view, gmFromBytes(log.data(), 68));
    EXPECT_EQ(0, pgDrawBasePage(view, dc, form, nullptr, page, 0, true, true));
    EXPECT_EQ(1, pgDrawBasePage(view, dc, form, nullptr, page, 0, true, false));   // on the screen it shows
    EXPECT_EQ(1, pgDrawBasePage(view, dc, form, nullptr, page, 0, false, true));
    DeleteDC(dc);
    DestroyWindow(host);
}

// The order form's boxes as the shown page builds them: reading order with
// each group's members after it, the tab stops Tab visits, the stored
// values and states, and the required fields.
TEST_F(RtOrder, ShownPageBuildsItsBoxesInTabOrder)
{
    MsgRecorder rec;
    HWND doc = open();
    ASSERT_NE(doc, nullptr);
    HWND page = docGetView(doc);
    struct Want {
        const char* name;
        int16_t kind, column, row;
        bool tabStop, required;
    };
    const Want want[] = {
        {"Customer", kObtEntry, 254, 254, true, true}, {"Qty", kObtEntry, 254, 254, true, true},
        {"Price", kObtEntry, 254, 254, true, false},   {"Total", kObtEquationField, 254, 254, false, false},
        {"Notes", kObtEntry, 254, 254, true, true},    {"Date", kObtEntry, 254, 254, false, false},
        {"Items", kObtTable, 255, 255, false, false},  {"Items", kObtTable, 0, 0, true, false},
        {"Items", kObtTable, 1, 0, true, false},       {"Items", kObtTable, 0, 1, true, false},
        {"Items", kObtTable, 1, 1, true, false},       {"Ship", kObtGroupBox, 254, 254, false, false},
        {"Air", kObtRadioButton, 254, 254, true, false}, {"Sea", kObtRadioButton, 254, 254, true, false},
        {"Gift", kObtCheckbox, 254, 254, true, false}, {"No", kObtCounter, 254, 254, false, false},
        {"Picture", kObtEntry, 254, 254, true, false},
        {"Colour", kObtListField, 254, 254, true, false},
    };
    const int16_t n = ibCount(page);
    ASSERT_EQ(18, n);
    for (int16_t i = 0; i < n; ++i) {
        const InputBoxRec* b = ibLockBox(page, i);
        ASSERT_NE(nullptr, b);
        const Want& w = want[i];
        EXPECT_STREQ(w.name, b->name) << i;
        EXPECT_EQ(w.kind, b->kind) << i;
        EXPECT_EQ(i, b->index) << i;
        EXPECT_EQ(w.column, b->column) << i;
        EXPECT_EQ(w.row, b->row) << i;
        EXPECT_EQ(w.tabStop, (b->flags & kIbfTabStop) != 0) << i;
        EXPECT_EQ(w.required, (b->flags & kIbfRequired) != 0) << i;
        ibUnlockList(page);
    }
    // The group holds its three controls, which name it back.
    {
        const InputBoxRec* g = ibLockBox(page, 11);
        int16_t members[4] = {0};
        EXPECT_EQ(3, ibGroupMembers(g, members, 4));
        EXPECT_EQ(12, members[0]);
        EXPECT_EQ(13, members[1]);
        EXPECT_EQ(14, members[2]);
        ibUnlockList(page);
        for (int16_t i = 12; i <= 14; ++i) {
            const InputBoxRec* m = ibLockBox(page, i);
            EXPECT_EQ(11, m->group) << i;
            ibUnlockList(page);
        }
    }
    // Notes starts with its stored value, the controls with their states.
    EXPECT_EQ("none", textOf(ibGetValue(page, 4)));
    EXPECT_EQ("080000005B000000", hexOf(blockBytes(ibGetValue(page, 14))));
    EXPECT_EQ(nullptr, ibGetValue(page, 0));
    EXPECT_EQ(0u, rec.count()) << boxTexts(rec);
}

// Tab through a form whose boxes leave buttons out: a visible button takes
// the focus in its place (no box is current then), a hidden one is passed
// over both ways, and Shift+Tab at the first entry asks before it wraps.
TEST(RtFieldOrder, TabWalksFieldsAndButtons)
{
    MsgRecorder rec;
    // Past the last entry the focus stays without "What's next?".
    struct NoQuestion {
        NoQuestion() { envSetAskAtLastEntry(false); }
        ~NoQuestion() { envSetAskAtLastEntry(true); }
    } noQuestion;
    HWND host = newHost();
    auto entry = [](const char* name, int32_t top) {
        GmHandle h = makeField(kObtEntry, 1, 0, -240, PageRect{720, top, 2880, top + 360});
        char buf[32];
        snprintf(buf, sizeof buf, "%s", name);
        return obSetName(h, buf);
    };
    auto button = [](const char* name, int32_t top, bool hidden) {
        GmHandle h = makeControl(kObtButton, 0, -240, name, PageRect{720, top, 2880, top + 360});
        char buf[32];
        snprintf(buf, sizeof buf, "%s", name);
        h = obSetName(h, buf);
        obSetHidden(h, hidden);
        return h;
    };
    GmHandle form = frmNew();
    frmAddPage(form, pageWith({entry("A", 720), button("Go", 1440, false), button("H", 2160, true), entry("B", 2880)}));
    HWND view = newRtView(host, form);
    fisBuildPage(view, -1, false);
    fisEnterPage(view);
    ASSERT_EQ(2, ibCount(view));
    EXPECT_EQ(0, rwsFirstTabBox(view));
    EXPECT_EQ(1, rwsFocusFirstField(view, 0));
    EXPECT_EQ(0, fisCurBox(view));
    EXPECT_EQ(1, rwsNextField(view, 0));
    EXPECT_EQ(-1, fisCurBox(view));
    EXPECT_EQ(1, fisGetButtonFocus(view));
    EXPECT_EQ(1, rwsTabNext(view, 0));
    EXPECT_EQ(1, fisCurBox(view));
    EXPECT_EQ(-1, fisGetButtonFocus(view));
    EXPECT_EQ(1, rwsPrevField(view, 1));
    EXPECT_EQ(1, fisGetButtonFocus(view));
    EXPECT_EQ(1, rwsTabPrev(view, 0));
    EXPECT_EQ(0, fisCurBox(view));
    EXPECT_EQ(0u, rec.count());
    rec.answer(IDNO);
    EXPECT_EQ(0, rwsPrevField(view, 0));
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ("You are at the first entry. Want to go to the last entry?", rec.last().text);
    EXPECT_EQ(0, fisCurBox(view));
    rec.answer(IDYES);
    EXPECT_EQ(1, rwsPrevField(view, 0));
    EXPECT_EQ(1, fisCurBox(view));
    // Past the last entry of the only page the focus stays.
    EXPECT_EQ(0, rwsNextField(view, 1));
    EXPECT_EQ(1, fisCurBox(view));
    DestroyWindow(host);
}

// Turning to the Summary page recalculates it: WithTax reads Total of the
// Order page.
TEST_F(RtOrder, TurningToAPageRecalculatesItsEquations)
{
    MsgRecorder rec;
    HWND doc = open();
    ASSERT_NE(doc, nullptr);
    HWND page = docGetView(doc);
    EXPECT_EQ(1, ibSetValueTextAt(page, 1, "3", 2));
    EXPECT_EQ(1, ibSetValueTextAt(page, 2, "2.5", 4));
    ibRecalcAll(page);   // as leaving a changed box does
    char out[32];
    EXPECT_EQ(4, ibGetTextByRef(page, "Total", out, sizeof out));
    EXPECT_STREQ("7.50", out);
    EXPECT_EQ(0, ibGetTextByRef(page, "WithTax", out, sizeof out));
    ASSERT_EQ(1, rwsTurnPageTo(page, 1, true, false));
    pump();
    EXPECT_EQ(1, wsGetCurPageIndex(page));
    EXPECT_EQ(4, ibGetTextByRef(page, "WithTax", out, sizeof out));
    EXPECT_STREQ("8.25", out);
    EXPECT_EQ(0u, rec.count()) << boxTexts(rec);
}

TEST_F(RtOrder, ClosingAFormGivesBackTheWindowThatOpenedIt)
{
    MsgRecorder rec;
    const std::string second = path.substr(0, path.rfind('.')) + "_cart.qz";
    ASSERT_TRUE(CopyFileA(path.c_str(), second.c_str(), FALSE));
    HWND callerDoc = open();
    ASSERT_NE(callerDoc, nullptr);
    HWND caller = docGetView(callerDoc);
    HWND cartDoc = rwsOpenNew(host, second.c_str(), 0, true);
    pump();
    ASSERT_NE(cartDoc, nullptr);
    ASSERT_NE(cartDoc, callerDoc);
    HWND cart = docGetView(cartDoc);
    // As an external cart's edit leaves them: the caller hidden and disabled.
    fisSetOpener(cart, caller);
    ShowWindow(callerDoc, SW_HIDE);
    EnableWindow(callerDoc, FALSE);
    EXPECT_TRUE(rmwCloseView(host, cart));
    pump();
    EXPECT_FALSE(IsWindow(cartDoc));
    EXPECT_NE(0, GetWindowLongA(callerDoc, GWL_STYLE) & WS_VISIBLE);
    EXPECT_TRUE(IsWindowEnabled(callerDoc));
    EXPECT_EQ(0u, rec.count()) << boxTexts(rec);
    EXPECT_TRUE(rmwCloseView(host, caller));
    pump();
    DeleteFileA(second.c_str());
    DeleteFileA((second.substr(0, second.rfind('.') + 1) + "xlg").c_str());
}
