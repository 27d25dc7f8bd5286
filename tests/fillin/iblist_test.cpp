// The list button of a box and the list files of list sources.
#include <gtest/gtest.h>
#include <string>
#include "fillin/fisbuild.h"
#include "fillin/fishooks.h"
#include "fillin/iblist.h"
#include "fillin/fispend_defer.h"
#include "tests/fillin/ibtest_util.h"
#include "tests/support/msgrecorder.h"

using namespace fistest;
using namespace ibtest;

namespace {
// Covers three paths: splitting a list source into file and section, pressing the list button, and
// carrying a script through a posted message to the hook that runs it. A deferred block is made by
// ibDeferScript, posted by ibPostScript and used up by ibRunDeferredScript, and it must pass
// through them in that order. Most of the checks concern who owns a handle at each step, so leak
// counters frame the tests that pass handles around.
std::string plainOrNone(GmHandle text)
{
    GmLock<char> p(text);
    return p ? std::string(p.get(), strnlen(p.get(), gmSize(text))) : std::string("<none>");
}

struct IbList : PageBoxesTest {};
}  // namespace

TEST_F(IbList, ListSourcesNameAFileBesideTheFormAndASection)
{
    // Starts before the form and window exist, so their memory is counted too; the window must be
    // destroyed before the delta is compared.
    LeakCheck leaks;
    HWND v = pageWindow(host, formOf({{field("A", 3, at(720, 0))}}));
    // A bare list name takes the folder of this file, so colors.lst becomes C:\forms\colors.lst,
    // while a source with its own drive and folder keeps them.
    wsSetFileName(v, "C:\\forms\\order.qz");
    const struct {
        const char* source;
        const char* file;
        const char* section;
    } cases[] = {
        {"colors.lst", "C:\\forms\\colors.lst", "<none>"},
        {"colors.lst\n [Warm] ", "C:\\forms\\colors.lst", "Warm"},
        {"colors.lst\r\nCold", "C:\\forms\\colors.lst", "Cold"},
        {"colors.lst,[Both]", "C:\\forms\\colors.lst", "Both"},
        {"D:\\lists\\colors.lst\n[x]", "D:\\lists\\colors.lst", "x"},
        {"colors.lst\n  ", "C:\\forms\\colors.lst", "<none>"},
    };
    for (const auto& c : cases) {
        // Reset each round; the section handle, like the returned file handle, is the caller's to
        // free.
        GmHandle section = nullptr;
        GmHandle file = ibGetListSource(v, c.source, &section);
        EXPECT_EQ(c.file, plainOrNone(file)) << c.source;
        EXPECT_EQ(c.section, plainOrNone(section)) << c.source;
        gmFree(file);
        gmFree(section);
    }
    GmHandle none = nullptr;
    EXPECT_EQ(nullptr, ibGetListSource(v, "", &none));
    EXPECT_EQ(nullptr, none);
    DestroyWindow(v);
    EXPECT_EQ(0, leaks.delta());
}

TEST_F(IbList, ListButtonsByKindOfBox)
{
    MsgRecorder rec;
    GmHandle linked = field("Linked", 3, at(720, 0));
    GmHandle rating = field("Stars", 110, at(720, 480));
    GmHandle plainBox = field("Plain", 3, at(720, 960));
    HWND v = pageWindow(host, formOf({{linked, rating, plainBox}}));
    fisBuildPage(v, -1, false);
    {
        InputBoxRec* b = ibLockBox(v, 0);
        ASSERT_NE(nullptr, b);
        // Set by hand after the build, which gives the box a linked database but no keys to offer.
        b->linkedDbPath = gmFromStr("C:\\db\\none.xdb");
        ibUnlockList(v);
    }
    EXPECT_FALSE(ibListButton(v, 0));
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ("No items for selection.", rec.last().text);
    EXPECT_EQ(static_cast<unsigned>(MB_OK | MB_ICONINFORMATION), rec.last().type);
    EXPECT_EQ(0, fisCurBox(v));   // the pressed box became current
    // The rating chooser chooses nothing yet; a box without a list does nothing.
    EXPECT_FALSE(ibListButton(v, 1));
    EXPECT_EQ(1, fisCurBox(v));
    EXPECT_FALSE(ibListButton(v, 2));
    EXPECT_FALSE(ibListButton(v, 7));
    // Still the one message from box 0: the rating, the plain field and the number 7, past the
    // last box, stay silent.
    EXPECT_EQ(1u, rec.count());
    DestroyWindow(v);
}

TEST(IbDeferredScript, PostedBlocksCarryTheBoxAndACopy)
{
    LeakCheck leaks;
    GmHandle block = ibDeferScript(4, "beep");
    ASSERT_NE(nullptr, block);
    {
        GmLock<IbDeferredScript> d(block);
        EXPECT_EQ(4, d->box);
        EXPECT_EQ("beep", plainOrNone(d->text));
    }
    EXPECT_FALSE(ibPostScript(nullptr, block));   // freed
    EXPECT_EQ(0, leaks.delta());
}

TEST(IbDeferredScript, RunningTakesOnlyAPostedBlockAndHandsTheTextOn)
{
    LeakCheck leaks;
    // The hook is a lambda without captures, so it can only pass its results out through statics.
    static std::string s_ran;
    static int16_t s_box;
    FisHooks h = fisDesignHooks();
    h.rcmdRunScript = [](HWND, int16_t n, GmHandle text) -> int16_t {
        s_ran = plainOrNone(text);
        s_box = n;
        // The text belongs to the hook once it is called; without this the leak count at the end
        // would not be 0.
        gmFree(text);
        return 3;
    };
    fisSetHooks(&h);
    HWND w = CreateWindowA("STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, w);
    // A block nobody posted, and a value that is no block at all, are left alone.
    GmHandle stray = ibDeferScript(2, "open y");
    EXPECT_EQ(0, ibRunDeferredScript(w, stray));
    ibFreeDeferredScript(stray);
    // The value must be turned down without being used as a handle.
    EXPECT_EQ(0, ibRunDeferredScript(w, reinterpret_cast<GmHandle>(static_cast<uintptr_t>(0x1234))));
    EXPECT_EQ(0, ibRunDeferredScript(w, nullptr));
    EXPECT_EQ("", s_ran);

    GmHandle block = ibDeferScript(2, "open x");
    ASSERT_TRUE(ibPostScript(w, block));
    // Unlike the failure with a null window, this false leaves the block alive for the message
    // already queued, so the caller must not free it.
    EXPECT_FALSE(ibPostScript(w, block));   // already on its way: neither posted again nor freed
    MSG m = {};
    ASSERT_TRUE(PeekMessageA(&m, w, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(9207u, m.wParam);
    EXPECT_EQ(reinterpret_cast<LPARAM>(block), m.lParam);
    // An empty queue shows that the refused call posted no second message.
    EXPECT_FALSE(PeekMessageA(&m, w, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    // The test takes the message out itself and runs the block directly; the 3 is the hook's own
    // result passed back.
    EXPECT_EQ(3, ibRunDeferredScript(w, block));
    EXPECT_EQ("open x", s_ran);
    EXPECT_EQ(2, s_box);
    // Cleared so that a second run of the hook would show up as text.
    s_ran.clear();
    EXPECT_EQ(0, ibRunDeferredScript(w, block));   // ran once only
    EXPECT_EQ("", s_ran);
    DestroyWindow(w);
    fisSetHooks(nullptr);
    EXPECT_EQ(0, leaks.delta());
}
