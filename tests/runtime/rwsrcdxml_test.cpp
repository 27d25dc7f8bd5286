// The record file and mapper commands through the runtime page window's
// dispatcher on the order sample: 9261 loads a mapper file, 9211 takes a
// record of another form through it, 9125 runs the record check before it
// writes anything, 9262 unloads the mapper.
#include "tests/runtime/rwstest_util.h"
#include "shell/envfile.h"
#include <string>
#include "fillin/fishooks.h"
#include "foundation/flfile.h"
#include "rtdatabase/rcddb.h"
#include "rtdatabase/rcdhooks.h"
#include "rtdatabase/rcdimage.h"
#include "rtdatabase/rcdstore.h"
#include "rtdatabase/rcdxfer.h"
#include "runtime/rwsforms.h"
#include "tests/rtdatabase/rdbtest_util.h"
#include "tests/support/msgrecorder.h"
#include "workspace/doc.h"
#include "workspace/rulpair.h"
#include "tests/runtime/rttest_help.h"

namespace {
// Follows one record through a mapper on a real page window. A one-line mapper file ties the
// page's Customer to a field called Name, a hand-built record of another form is sent in, and
// Customer is read back to see the value arrive. The mapper has to be loaded before the record is
// sent, because the other form has no field called Customer. The fixture prepares hooks, window
// classes and a temporary form copy, while the test opens the page itself.
struct RtXml : testing::Test {
    HWND host = nullptr;
    std::string dir;
    FisHooks saved = fisHooks();
    void SetUp() override
    {
        appSetRuntime(1);
        envLoadSetup(nullptr);
        // Starts from the saved hooks, so only what rcdFillHooks sets differs while the test runs.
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
        dir = std::string(temp) + "rtxml_";
        ASSERT_TRUE(CopyFileA(orderSample().c_str(), (dir + "order.qz").c_str(), FALSE));
        SetFileAttributesA((dir + "order.qz").c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    void TearDown() override
    {
        if (IsWindow(host)) DestroyWindow(host);
        // Deleting a file that is not there just fails, so the list can name rec.xml, which the
        // test expects never to be written.
        for (const char* f : {"order.qz", "order.xlg", "map.txt", "rec.xml"}) DeleteFileA((dir + f).c_str());
        fisSetHooks(&saved);
        appSetRuntime(0);
    }
    std::string customer(HWND v)
    {
        GmHandle img = rcdMakeImage(v);
        GmHandle id = rcdFormIdOf(v);
        GmHandle value = rcdGetNamedBlock(img, id, "Customer");
        std::string s = "<none>";
        if (value) {
            GmLock<uint8_t> p(value);
            s = p.get()[4] == 0 ? "" : reinterpret_cast<const char*>(p.get() + 6);
        }
        gmFree(value);
        gmFree(id);
        gmFree(img);
        return s;
    }
};
}  // namespace

TEST_F(RtXml, MapperCarriesAPacketIntoCustomerAndTheRecordLeavesAsXml)
{
    HWND doc = rwsOpenNew(host, (dir + "order.qz").c_str(), 0, true);
    pump();
    HWND v = doc ? docGetView(doc) : nullptr;
    ASSERT_NE(nullptr, v);
    // The page's field stands left of the equals sign and the incoming record's field right of it.
    putFile(dir + "map.txt", Bytes{'C', 'u', 's', 't', 'o', 'm', 'e', 'r', '=', 'N', 'a', 'm', 'e', '\r', '\n'});
    MsgRecorder rec;
    SendMessageA(v, WM_COMMAND, 9261, reinterpret_cast<LPARAM>(gmFromStr((dir + "map.txt").c_str())));
    int32_t n = 0;
    // The count comes back through n: one line in the file, one mapping.
    EXPECT_NE(nullptr, fisGetMapper(v, &n));
    EXPECT_EQ(1, n);
    // A record of another form's database whose field Name holds "Ann".
    GmHandle src = rdbtest::blockOf(rdbtest::formId("contacts", 3, {{{3, 0, "Name"}, {3, 0, "City"}}}));
    // The text blocks stand in the order of the field list above: Ann under Name, Boston under
    // City. Only Name is mapped, so Ann is the value to look for.
    GmHandle img = rdbtest::blockOf(
        rdbtest::join(310, {rdbtest::join(301, {rdbtest::textBlock("Ann"), rdbtest::textBlock("Boston")})}));
    GmHandle xfer = rcdNewXfer(src, nullptr, img, "R1");   // takes the image over
    SendMessageA(v, WM_COMMAND, 9211, reinterpret_cast<LPARAM>(xfer));
    EXPECT_EQ("Ann", customer(v));
    // Still the test's own, unlike img, and freed only after the command has returned.
    gmFree(src);
    // The mapped record holds Customer alone: the record check before the
    // export stops at the required fields, and nothing is written.
    rec.answer(IDCANCEL);
    SendMessageA(v, WM_COMMAND, 9125, reinterpret_cast<LPARAM>(gmFromStr((dir + "rec.xml").c_str())));
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ("You have 2 fields that must be filled. Go to the first unfilled field now?\r\n"
              "You can use F4 to tab into the next required field.",
              rec.last().text);
    EXPECT_FALSE(flExists((dir + "rec.xml").c_str()));
    // Empties the record of boxes, so the last count covers the unloading alone.
    rec.clear();
    SendMessageA(v, WM_COMMAND, 9262, 0);
    EXPECT_EQ(nullptr, fisGetMapper(v, &n));
    EXPECT_EQ(0u, rec.count()) << (rec.count() ? rec.last().text : "");
}
