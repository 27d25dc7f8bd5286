// The shopping cart tests' form: the two-page order form of the record
// database tests in a real page window, the record store and the command
// language's fill-in hooks installed, command lines run through the
// dispatcher, message boxes recorded.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include "fillin/fiserror.h"
#include "fillin/fishooks.h"
#include "fillin/fisstate.h"
#include "rtcommands/rcmdcart.h"
#include "rtcommands/rcmddispatch.h"
#include "rtcommands/rcmdhooks.h"
#include "rtdatabase/rcddb.h"
#include "rtdatabase/rcdformid.h"
#include "rtdatabase/rcdhooks.h"
#include "rtdatabase/rcdimage.h"
#include "fillin/ibvalue.h"
#include "store/olb.h"
#include "tests/rtdatabase/rdbtest_util.h"
#include "tests/support/msgrecorder.h"

namespace carttest {
struct CartForm : testing::Test {
    HWND host = nullptr;
    HWND view = nullptr;
    rdbtest::RdbDir dir;
    MsgRecorder boxes;

    void SetUp() override
    {
        FisHooks h = fisDesignHooks();
        rcdFillHooks(&h);
        rcmdInstallFillInHooks(&h);
        fisSetHooks(&h);
        host = newHost();
        view = rdbtest::orderWindow(host, dir + "order.qz");
    }
    void TearDown() override
    {
        if (IsWindow(host)) DestroyWindow(host);
        fisSetHooks(nullptr);
    }
    int16_t line(const char* text, HWND w = nullptr)
    {
        std::string s = text;
        return rcmdDispatch(w ? w : view, -1, &s[0], dir.path().c_str());
    }
    std::string takeError(HWND w = nullptr)
    {
        char text[512] = "";
        fisGetLastError(w ? w : view, text, sizeof text);
        fisClearLastError(w ? w : view);
        return text;
    }
    std::string cartFile(HWND w = nullptr)
    {
        char path[MAX_PATH] = "";
        return cartPath(fisGetCart(w ? w : view), path) ? path : "";
    }
    // The valid entry names of a container file, each followed by ",".
    static std::string namesIn(const std::string& path)
    {
        int code = 0;
        GmHandle hdr = olbReadHdrFile(nullptr, path.c_str(), &code);
        if (!hdr) return "<unreadable>";
        std::string out;
        char name[32];
        for (int32_t i = 0; i < olbHdrSlots(hdr); ++i) {
            bool valid = false;
            {
                GmLock<unsigned char> p(hdr);
                valid = olbEntryIsValid(reinterpret_cast<const LibEntry*>(p.get() + kOlbHeadSize) + i);
            }
            if (valid && olbGetEntryName(hdr, i, name)) out += std::string(name) + ",";
        }
        gmFree(hdr);
        return out;
    }
    // Sets a box of page 0 from text.
    void type(int16_t n, const char* text) { ibSetValueTextAt(view, n, text, static_cast<int32_t>(strlen(text)) + 1); }
    // A database of the order form at the path holding the named empty records.
    void makeDb(const std::string& path, std::initializer_list<const char*> names)
    {
        ASSERT_EQ(1, rcdCreateFormDb(view, path.c_str()));
        GmHandle id = rcdFormIdOf(view);
        GmHandle lib = rcdNewDbDesc(view, gmDup(id), path.c_str(), dbCompareLayout);
        for (const char* n : names) {
            GmHandle img = rcdEmptyImage(id);
            img = rcdSetNamedText(img, id, "Note", "stored before");
            EXPECT_EQ(1, rcdDbAppend(view, lib, img, n));
            gmFree(img);
        }
        olbFreeLib(lib);
        gmFree(id);
    }
};
}  // namespace carttest
