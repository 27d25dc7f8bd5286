// Text edited in place as a new user edits it, on the real keyboard: qzedit
// opens the sample of texts; a click selects the wrapped paragraph and a
// double click on it opens it,
// a typed sentence makes it wrap onto a seventh line, Ctrl+Z takes the
// typing back and Shift+Home selects the last line; Esc ends. In the text
// whose first word is bold and red, Shift+Right selects the word, Ctrl+C
// puts it on the clipboard (another program sees "QZ32Text" and CF_TEXT),
// a click at the end of the line and Ctrl+V paste it there with its format.
// The label takes typed words in the page view's text mode, which a double
// click ends. Saved and read back: the pasted word is bold and red, the
// paragraph is as it was, the label keeps its text.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>
#include "model/frm.h"
#include "model/obj.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "richtext/txtext.h"
#include "tests/programs/designuser.h"
#include "tests/programs/progclip.h"
#include "tests/programs/progshot.h"
#include "tests/programs/userinput.h"
#include "tests/support/cliplock.h"

using namespace designuser;

namespace {
using progtest::grabClient;
using progtest::PageMapping;
using progtest::Shot;

struct TextEditUser : PageUser {
    TextEditUser() : PageUser("txedit") {}
    RECT caret() const
    {
        GUITHREADINFO gi = {};
        gi.cbSize = sizeof gi;
        const DWORD tid = GetWindowThreadProcessId(pageView(), nullptr);
        if (!GetGUIThreadInfo(tid, &gi) || gi.hwndCaret != pageView()) return RECT{0, 0, 0, 0};
        return gi.rcCaret;
    }
    bool editing() const { return caret().right > caret().left; }
    // Types the strokes on the real keyboard, the frame in front.
    bool keys(const std::string& strokes) const
    {
        front();
        return progtest::typeKeys(frame, strokes);
    }
    // Types the characters one stroke each.
    bool type(const std::string& text) const
    {
        std::string strokes;
        for (char c : text) strokes += (c == ' ' ? std::string("space") : std::string(1, c)) + " ";
        return keys(strokes);
    }
};

// Pixels of the area that are of the colour (0xRRGGBB as shots hold it).
int count(const Shot& s, const RECT& area, uint32_t rgb)
{
    int n = 0;
    for (int y = std::max<LONG>(area.top, 0); y < std::min<LONG>(area.bottom, s.h); ++y)
        for (int x = std::max<LONG>(area.left, 0); x < std::min<LONG>(area.right, s.w); ++x) n += s.at(x, y) == rgb;
    return n;
}

// The area's most frequent colours, for failure messages.
std::string txEditColours(const Shot& s, const RECT& area)
{
    std::map<uint32_t, int> n;
    for (int y = std::max<LONG>(area.top, 0); y < std::min<LONG>(area.bottom, s.h); ++y)
        for (int x = std::max<LONG>(area.left, 0); x < std::min<LONG>(area.right, s.w); ++x) ++n[s.at(x, y)];
    std::vector<std::pair<int, uint32_t>> v;
    for (const auto& e : n) v.emplace_back(e.second, e.first);
    std::sort(v.rbegin(), v.rend());
    std::string t;
    char b[32];
    for (size_t i = 0; i < v.size() && i < 6; ++i) {
        snprintf(b, sizeof b, "%06X:%d ", v[i].second, v[i].first);
        t += b;
    }
    return t;
}

// Pixels that differ between two shots in the area, leaving out the hole.
int txEditDiffering(const Shot& a, const Shot& b, const RECT& area, const RECT& hole)
{
    if (a.w != b.w || a.h != b.h) return -1;
    int n = 0;
    for (int y = std::max<LONG>(area.top, 0); y < std::min<LONG>(area.bottom, a.h); ++y)
        for (int x = std::max<LONG>(area.left, 0); x < std::min<LONG>(area.right, a.w); ++x) {
            const POINT p = {x, y};
            if (!PtInRect(&hole, p) && a.at(x, y) != b.at(x, y)) ++n;
        }
    return n;
}

// A saved object's texts: its rich text (codes and characters) and its
// plain text.
struct SavedText {
    bool found = false;
    std::string rich, plain;
};

std::string txEditBlockText(GmHandle h)
{
    std::string s;
    if (GmLock<char> p{h}) s.assign(p.get(), strnlen(p.get(), gmSize(h)));
    gmFree(h);
    return s;
}

std::string txEditBlockBytes(GmHandle h)
{
    std::string s;
    if (GmLock<char> p{h}) s.assign(p.get(), gmSize(h));
    gmFree(h);
    return s;
}

SavedText savedText(const std::string& path, const char* name)
{
    SavedText out;
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &page);
    for (GmHandle h = pgGetFirstObj(page); h; h = obGetNext(h)) {
        char n[32] = "";
        obGetName(h, n);
        if (strcmp(n, name) != 0) continue;
        out.found = true;
        if (obGetType(h) == kObtText) {
            out.rich = txEditBlockBytes(txGetText(h));
            out.plain = txEditBlockText(txGetPlainText(h));
        } else {
            // The label's text after its tab-array code, up to the NUL
            // that ends it.
            out.rich = txEditBlockBytes(txGetSimpleText(h));
            out.plain = out.rich.substr(0, out.rich.find_last_not_of('\0') + 1);
        }
    }
    frmFree(form);
    return out;
}

// The codes that make a word bold and red.
const std::string kBoldOn("\x1b\x03\x01\x03\x1c", 5);
const std::string kTxEditRed("\x1b\x07\x32\xff\x00\x00\x00\x07\x1c", 9);
}  // namespace

TEST(ProgramTextEdit, TypedUndoneCopiedAndPastedWithItsFormatAndSaved)
{
    ClipboardTestLock clipboardLock;
    KeptPointer pointer;
    TextEditUser u;
    ASSERT_TRUE(u.folder.copyIn(sampleFile("text.qz"), "text.qz"));
    const std::string path = u.folder.file("text.qz");
    const SavedText wrappedBefore = savedText(path, "Wrapped");
    ASSERT_TRUE(wrappedBefore.found);
    ASSERT_EQ("Bold words, then plain.", savedText(path, "Styled").plain);
    ASSERT_TRUE(u.start("\"" + path + "\"")) << u.openDialogs();
    WaitForInputIdle(u.pi.hProcess, 10000);
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    RECT page = {};
    ASSERT_TRUE(u.steadyPage(&page)) << u.steadyWhy;
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    const PageMapping m = PageMapping::anchored(100, dpi, POINT{0, 0}, POINT{page.left, page.top});
    auto area = [&](int32_t l, int32_t t, int32_t r, int32_t b) {
        const POINT a = m.client(l, t), z = m.client(r, b);
        return RECT{a.x, a.y, z.x, z.y};
    };
    // The paragraph: six lines of 270 from (4320, 720) in a frame 3000
    // wide; a seventh line would start at 2340.
    const RECT para = area(4320, 720, 7320, 2340);
    const RECT seventh = area(4320, 2340, 7320, 2610);
    const RECT sixth = area(4320, 2070, 7320, 2340);
    const Shot before = grabClient(u.pageView());
    ASSERT_GT(count(before, para, 0), 0) << "no paragraph";
    ASSERT_EQ(0, count(before, seventh, 0));

    // A click selects the paragraph, a double click on it opens it for
    // editing.
    u.clickAt(m.client(5000, 1000));
    Sleep(GetDoubleClickTime() + 100);
    progtest::postDoubleClick(u.pageView(), m.client(5000, 1000));
    ASSERT_TRUE(poll([&] { return u.editing(); })) << "no edit opened " << u.openDialogs();

    // Typed at the end, a sentence wraps onto a seventh line.
    ASSERT_TRUE(u.keys("ctrl+end"));
    ASSERT_TRUE(u.type(" More words wrap on."));
    EXPECT_TRUE(poll([&] { return count(grabClient(u.pageView()), seventh, 0) > 0; })) << "no seventh line";

    // Ctrl+Z takes the typing back: the paragraph is as before but the caret.
    ASSERT_TRUE(u.keys("ctrl+z"));
    EXPECT_TRUE(poll([&] {
        const Shot now = grabClient(u.pageView());
        const RECT c = u.caret();
        const RECT hole = {c.left - 1, c.top, c.right + 1, c.bottom};
        return count(now, seventh, 0) == 0 && txEditDiffering(before, now, para, hole) == 0;
    })) << "the typing stayed";

    // Shift+Home selects the last line: its highlight turns the white
    // around the words dark.
    const int whiteBefore = count(grabClient(u.pageView()), sixth, 0xFFFFFF);
    ASSERT_TRUE(u.keys("shift+home"));
    // The last line is "follows." alone, 810 page units wide (54 by 18
    // pixels), about two thirds of them white before.
    EXPECT_TRUE(poll([&] { return count(grabClient(u.pageView()), sixth, 0xFFFFFF) < whiteBefore - 400; }))
        << "no highlight: " << txEditColours(grabClient(u.pageView()), sixth) << " before " << whiteBefore;
    ASSERT_TRUE(u.keys("esc"));
    ASSERT_TRUE(poll([&] { return !u.editing(); })) << "the edit stayed open";

    // The bold red word: selected with Shift+Right and copied.
    const RECT styled = area(720, 1800, 3960, 2160);
    u.clickAt(m.client(2000, 1980));
    Sleep(GetDoubleClickTime() + 100);
    progtest::postDoubleClick(u.pageView(), m.client(2000, 1980));
    ASSERT_TRUE(poll([&] { return u.editing(); })) << "no edit of the styled text " << u.openDialogs();
    ASSERT_TRUE(u.keys("ctrl+home shift+right shift+right shift+right shift+right ctrl+c"));
    std::vector<std::string> formats;
    EXPECT_TRUE(poll([&] {
        formats = progtest::clipList(u.folder.dir);
        return progtest::listedBytes(formats, "QZ32Text") > 0 && progtest::listedBytes(formats, "CF_TEXT") >= 5;
    })) << progtest::joined(formats);

    // A click past the end of the line (the selection's inverted word shows
    // red again), and Ctrl+V: a second red word.
    const uint32_t kRedPixel = 0xFF0000;
    u.clickAt(m.client(3800, 1980));
    int redBefore = 0;
    ASSERT_TRUE(poll([&] { return (redBefore = count(grabClient(u.pageView()), styled, kRedPixel)) > 50; }))
        << "no red word: " << txEditColours(grabClient(u.pageView()), styled);
    ASSERT_TRUE(u.keys("ctrl+v"));
    EXPECT_TRUE(poll([&] { return count(grabClient(u.pageView()), styled, kRedPixel) > redBefore * 3 / 2; }))
        << "no pasted red word";
    ASSERT_TRUE(u.keys("esc"));
    ASSERT_TRUE(poll([&] { return !u.editing(); }));

    // The label in the text mode: typed words, a double click ends it.
    u.clickAt(m.client(1000, 7740));
    Sleep(GetDoubleClickTime() + 100);
    progtest::postDoubleClick(u.pageView(), m.client(1000, 7740));
    ASSERT_TRUE(poll([&] { return u.editing(); })) << "no label edit " << u.openDialogs();
    const RECT labelEnd = area(1440, 7560, 3600, 7920);
    const int inkBefore = count(grabClient(u.pageView()), labelEnd, 0);
    ASSERT_TRUE(u.keys("ctrl+end"));
    ASSERT_TRUE(u.type(" too"));
    EXPECT_TRUE(poll([&] { return count(grabClient(u.pageView()), labelEnd, 0) > inkBefore + 20; }))
        << "nothing typed shows: " << txEditColours(grabClient(u.pageView()), labelEnd) << " mode "
        << windowTextOf(u.activeDoc());
    progtest::postDoubleClick(u.pageView(), m.client(1000, 7740));
    ASSERT_TRUE(poll([&] { return !u.editing(); }));

    // Saved and read back.
    u.post(102);
    EXPECT_TRUE(poll([&] { return windowTextOf(u.activeDoc()).find(" *") == std::string::npos; }))
        << windowTextOf(u.activeDoc());
    EXPECT_EQ(0u, u.close());
    const SavedText styledAfter = savedText(path, "Styled");
    EXPECT_EQ("Bold words, then plain.Bold", styledAfter.plain);
    const size_t pasted = styledAfter.rich.rfind("Bold");
    const size_t plainEnd = styledAfter.rich.find("plain.");
    ASSERT_NE(std::string::npos, pasted);
    ASSERT_NE(std::string::npos, plainEnd);
    const std::string between = styledAfter.rich.substr(plainEnd, pasted - plainEnd);
    EXPECT_NE(std::string::npos, between.find(kBoldOn)) << "the pasted word is not bold";
    EXPECT_NE(std::string::npos, between.find(kTxEditRed)) << "the pasted word is not red";
    EXPECT_EQ(wrappedBefore.plain, savedText(path, "Wrapped").plain);
    const SavedText label = savedText(path, "Label");
    ASSERT_GE(label.plain.size(), 11u);
    EXPECT_EQ("A label too", label.plain.substr(label.plain.size() - 11));
}
