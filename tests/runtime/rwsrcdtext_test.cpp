// One record in and out of the order sample through the page window's
// dispatcher: 9108 with a file and a '"' writes the quoted, tab-separated
// line without a line end; 9115 brings a delimited line back into the form;
// 9116 and 9109 carry an exchange file; the last file names are stored only
// after a transfer that worked.
#include "tests/runtime/rwstest_util.h"
#include "shell/envfile.h"
#include <string>
#include "fillin/fishooks.h"
#include "foundation/cfg.h"
#include "foundation/flfile.h"
#include "rtdatabase/rcddb.h"
#include "rtdatabase/rcdhooks.h"
#include "rtdatabase/rcdimage.h"
#include "rtdatabase/rcdstore.h"
#include "runtime/rwsforms.h"
#include "runtime/rwsrcdtext.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"
#include "workspace/doc.h"
#include "workspace/wscmdres.h"
#include "workspace/rulpair.h"
#include "tests/runtime/rttest_help.h"

namespace {
// Sends the record import and export commands to a real page window and compares the file on disk,
// the Customer field and the stored file name. The fixture puts the record hooks in, opens a
// temporary copy of the order form and sets the four file name settings to "none", so a changed
// setting shows which transfer went through. The round trips write Customer, export it, overwrite
// it and import again, so the returning value must come from the file. Option letters are tested
// without a window.
std::string text(const std::string& path)
{
    Bytes b = fileBytes(path);
    return std::string(b.begin(), b.end());
}

struct RtRcdText : testing::Test {
    HWND host = nullptr;
    HWND v = nullptr;
    std::string dir;
    // Copied when the fixture is constructed, before SetUp changes the hooks, so TearDown can put
    // the former ones back.
    FisHooks saved = fisHooks();
    void SetUp() override
    {
        appSetRuntime(1);
        envLoadSetup(nullptr);
        // Filled on top of the saved hooks, so entries that rcdFillHooks does not touch keep their
        // values.
        FisHooks h = saved;
        rcdFillHooks(&h);
        fisSetHooks(&h);
        ensureRtClasses();
        envSetFlags(0);
        rulRegisterClasses(GetModuleHandleA(nullptr));
        host = newHost();
        ASSERT_NE(host, nullptr);
        CLIENTCREATESTRUCT ccs = {nullptr, 0x7F00};
        ASSERT_NE(nullptr, CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                                           620, 440, host, nullptr, GetModuleHandleA(nullptr), &ccs));
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        dir = std::string(temp) + "rtrcdtext_";
        ASSERT_TRUE(CopyFileA(orderSample().c_str(), (dir + "order.qz").c_str(), FALSE));
        SetFileAttributesA((dir + "order.qz").c_str(), FILE_ATTRIBUTE_NORMAL);
        HWND doc = rwsOpenNew(host, (dir + "order.qz").c_str(), 0, true);
        pump();
        v = doc ? docGetView(doc) : nullptr;
        ASSERT_NE(nullptr, v);
        cfgSetStr("exp_tx_fn", "none");
        cfgSetStr("imp_tx_fn", "none");
        cfgSetStr("exp_xrc_fn", "none");
        cfgSetStr("imp_xrc_fn", "none");
    }
    void TearDown() override
    {
        // The windows go first, while the record hooks are still in place.
        if (IsWindow(host)) DestroyWindow(host);
        for (const char* f : {"order.qz", "order.xlg", "out.txt", "in.txt", "rec.xrc"}) DeleteFileA((dir + f).c_str());
        fisSetHooks(&saved);
        appSetRuntime(0);
    }
    void setCustomer(const char* value)
    {
        GmHandle img = rcdMakeImage(v);
        GmHandle id = rcdFormIdOf(v);
        // The returned handle replaces img; that one is shown and then freed.
        img = rcdSetNamedText(img, id, "Customer", value);
        rcdShowRecordFocus(v, img);
        gmFree(img);
        gmFree(id);
    }
    std::string customer()
    {
        GmHandle img = rcdMakeImage(v);
        GmHandle id = rcdFormIdOf(v);
        GmHandle value = rcdGetNamedBlock(img, id, "Customer");
        // Tells a field that was not found from an empty one, which reads as "".
        std::string s = "<none>";
        if (value) {
            // The inner scope copies the text and drops the lock before the block is freed. A zero
            // at byte 4 is read as empty text; otherwise the text starts at byte 6 and runs to its
            // terminator.
            GmLock<uint8_t> p(value);
            s = p.get()[4] == 0 ? "" : reinterpret_cast<const char*>(p.get() + 6);
        }
        gmFree(value);
        gmFree(id);
        gmFree(img);
        return s;
    }
    std::string setting(const char* name)
    {
        char out[kCfgMaxText] = "";
        cfgGetStr(name, out);
        return out;
    }
    // The command's recorded result (1 done, 0 failed).
    int send(int id, const std::string& arg)
    {
        // 77 is neither done nor failed, so a command that records no result cannot pass for one
        // that did.
        wsSetCmdResult(v, 77);
        SendMessageA(v, WM_COMMAND, id, reinterpret_cast<LPARAM>(gmFromStr(arg.c_str())));
        return wsGetCmdResult(v);
    }
};
}  // namespace

TEST_F(RtRcdText, DelimitedLineOutAndBack)
{
    MsgRecorder rec;
    setCustomer("Zed \"Z\"");
    const std::string out = dir + "out.txt";
    // The argument is the path, a newline and then the quote character.
    EXPECT_EQ(1, send(9108, out + "\n\""));
    const std::string line = text(out);
    // Quotes inside the text are doubled: Zed "Z" is written as "Zed ""Z""" and a tab. Finding it
    // at 0 also shows that Customer is the first item of the line.
    EXPECT_EQ(0u, line.find("\"Zed \"\"Z\"\"\"\t")) << line;
    EXPECT_EQ(std::string::npos, line.find_first_of("\r\n")) << line;
    EXPECT_EQ(out, setting("exp_tx_fn"));

    setCustomer("Other");
    EXPECT_EQ(1, send(9115, out + "\n\""));
    EXPECT_EQ("Zed \"Z\"", customer());
    EXPECT_EQ(out, setting("imp_tx_fn"));
    // The last box is asked for its text only when one was recorded.
    EXPECT_EQ(0u, rec.count()) << (rec.count() ? rec.last().text : "");
}

TEST_F(RtRcdText, MissingFileFailsAndKeepsTheSetting)
{
    MsgRecorder rec;
    setCustomer("Kept");
    // The failure shows one message and leaves both the record and the stored name as they were.
    EXPECT_EQ(0, send(9115, dir + "missing.txt\n\""));
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ("Failed to open file", rec.last().text);
    EXPECT_EQ("Kept", customer());
    EXPECT_EQ("none", setting("imp_tx_fn"));
}

TEST_F(RtRcdText, ExtraItemsOfALongLineAreLeftOut)
{
    MsgRecorder rec;
    std::string line = "\"Wide\"";
    // Makes 201 items in all. The surplus does not fail the command, and the first item still
    // reaches Customer.
    for (int i = 0; i < 200; ++i) line += "\t\"x\"";
    putFile(dir + "in.txt", Bytes(line.begin(), line.end()));
    EXPECT_EQ(1, send(9115, dir + "in.txt\n\""));
    EXPECT_EQ("Wide", customer());
}

TEST_F(RtRcdText, ExchangeFileOutAndBack)
{
    MsgRecorder rec;
    setCustomer("Xrc");
    const std::string xrc = dir + "rec.xrc";
    // The exchange commands take the path alone, with no quote character after it.
    EXPECT_EQ(1, send(9109, xrc));
    EXPECT_EQ(xrc, setting("exp_xrc_fn"));
    setCustomer("Else");
    EXPECT_EQ(1, send(9116, xrc));
    EXPECT_EQ("Xrc", customer());
    EXPECT_EQ(xrc, setting("imp_xrc_fn"));
    EXPECT_EQ(0u, rec.count()) << (rec.count() ? rec.last().text : "");
}

TEST(RwsImportMode, OptionLetters)
{
    // A single known letter after the dash picks the mode, and rest starts after the space or
    // comma behind it. A leading space is skipped. An unknown letter, or two letters as in "-DM
    // a", gives mode 0 and leaves the whole argument as rest.
    struct Case {
        const char* arg;
        int mode;
        const char* rest;
    } cases[] = {{"-D a.txt", 3, "a.txt"}, {"-m a.txt", 1, "a.txt"}, {" -N,a.txt", 4, "a.txt"},
                 {"-x a", 2, "a"},         {"-Q a.txt", 0, "-Q a.txt"}, {"a.txt", 0, "a.txt"},
                 {"-DM a", 0, "-DM a"},    {"", 0, ""}};
    for (const Case& c : cases) {
        // Starts as null so that a call which never sets it fails the comparison, even where "" is
        // expected.
        const char* rest = nullptr;
        EXPECT_EQ(c.mode, rwsImportMode(c.arg, &rest)) << c.arg;
        EXPECT_STREQ(c.rest, rest) << c.arg;
    }
}
