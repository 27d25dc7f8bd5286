// Page pictures with field values: the order form's second page, not the
// one shown, drawn into a memory context through pgDrawFieldValues shows
// the value its WithTax box computed from the first page's typed values.
#include "tests/runtime/rwstest_util.h"
#include <string>
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/valnum.h"
#include "fillin/ibvalue.h"
#include "rtdatabase/pgvalues.h"
#include "runtime/rwsforms.h"
#include "shell/envfile.h"
#include "tests/support/msgrecorder.h"
#include "workspace/doc.h"
#include "workspace/rulpair.h"
#include "workspace/wspage.h"

namespace {
// Dark pixels of the picture inside the pixel rectangle.
int darkIn(const Dib32& d, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint32_t c = d.at(x, y);
            n += ((c >> 16) & 0xFF) < 96 && ((c >> 8) & 0xFF) < 96 && (c & 0xFF) < 96;
        }
    return n;
}

// Page 2 of the window drawn at 15 page units to the pixel; the dark pixels
// inside the WithTax box (page 2160, 1440 to 7200, 1920), its frame left out.
int withTaxInk(HWND view)
{
    Dib32 d(600, 300, 0xFFFFFF);
    SetMapMode(d.dc, MM_ANISOTROPIC);
    SetWindowExtEx(d.dc, 1440, 1440, nullptr);
    SetViewportExtEx(d.dc, 96, 96, nullptr);
    EXPECT_TRUE(pgDrawFieldValues(view, d.dc, wsGetPage(view, 1), 1, nullptr));
    SetMapMode(d.dc, MM_TEXT);
    return darkIn(d, 144 + 3, 96 + 3, 480 - 3, 128 - 3);
}
}  // namespace

TEST(PgValues, APageNotShownShowsItsValue)
{
    appSetRuntime(1);
    envLoadSetup(nullptr);
    envSetFlags(0);
    ensureRtClasses();
    rulRegisterClasses(GetModuleHandleA(nullptr));
    HWND host = newHost();
    ASSERT_NE(nullptr, host);
    CLIENTCREATESTRUCT ccs = {nullptr, 0x7F00};
    CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 620, 440, host, nullptr,
                    GetModuleHandleA(nullptr), &ccs);
    char dir[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    const std::string path = std::string(dir) + "pgvalues.qz";
    std::string sample = std::string("Z:") + QUILLVANE_SOURCE_DIR + "/samples/order.qz";
    for (char& c : sample)
        if (c == '/') c = '\\';
    ASSERT_TRUE(CopyFileA(sample.c_str(), path.c_str(), FALSE));
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    MsgRecorder boxes;
    HWND doc = rwsOpenNew(host, path.c_str(), 0, true);
    pump();
    HWND view = doc ? docGetView(doc) : nullptr;
    ASSERT_NE(nullptr, view);
    ASSERT_EQ(0, wsGetCurPageIndex(view));
    // Nothing typed: the box shows nothing.
    EXPECT_EQ(0, withTaxInk(view));
    // A value in the second page's WithTax box.
    int16_t count = 0;
    GmHandle list = fisGetPageBoxes(view, 1, &count);
    ASSERT_NE(nullptr, list);
    bool set = false;
    {
        GmLock<InputBoxRec> b(list);
        for (int16_t i = 0; i < count; ++i)
            if (strcmp(b.get()[i].name, "WithTax") == 0) {
                ibReplaceValue(&b.get()[i], valNewDouble(nullptr, 13.2));
                set = true;
            }
    }
    ASSERT_TRUE(set);
    EXPECT_GT(withTaxInk(view), 20);
    EXPECT_EQ(0, wsGetCurPageIndex(view));
    DestroyWindow(host);
    DeleteFileA(path.c_str());
    DeleteFileA((path.substr(0, path.size() - 2) + "xlg").c_str());
    appSetRuntime(0);
}
