// The design program's file commands driven as a user drives them: the
// Open and Merge dialogs answered by typing a path, Save and Save As
// writing files that read back, Close asking about unsaved work, and a
// favourite seeded at the first start opened from the chooser.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "foundation/gm.h"
#include "model/frm.h"
#include "model/pfile.h"
#include "model/pgs.h"
#include "tests/programs/designuser.h"

using namespace designuser;

namespace {
using progtest::countColour;
using progtest::kHeaderFill;
using progtest::kOrangeMark;

const uint32_t kSheet = 0xFFFFFF;
const uint32_t kWorkspace = 0xD4FFFF;   // (212, 255, 255)

std::string caption(HWND doc) { return windowTextOf(doc); }

// The caption of the first document, for failure messages.
std::string firstCaption(const DesignUser& u)
{
    auto docs = u.docs();
    return docs.empty() ? "(no document)" : caption(docs[0]);
}

bool startsWith(const std::string& s, const std::string& head) { return s.compare(0, head.size(), head) == 0; }

// Waits until the only document's caption is that text.
bool captionBecomes(const DesignUser& u, const std::string& want)
{
    return poll([&] {
        auto docs = u.docs();
        return docs.size() == 1 && caption(docs[0]) == want;
    });
}

// The page titles of a form file as its reader sees them ("" when it
// cannot be read), each followed by ESC; *count takes the page count.
std::string pageTitles(const std::string& path, int* count)
{
    *count = -1;
    GmHandle form = qzfReadFormNamed(nullptr, path.c_str());
    if (!form) return "";
    *count = frmGetPageCount(form);
    GmHandle titles = qzfPageTitlesInFile(nullptr, path.c_str(), frmGetPgd(form), *count, false);
    std::string s;
    {
        GmLock<char> p(titles);
        if (p) s.assign(p.get(), strnlen(p.get(), gmSize(titles)));
    }
    gmFree(titles);
    frmFree(form);
    return s;
}

const char kSampleTitles[] = "Cover\x1b" "Details\x1b" "Pictures\x1b" "Fields\x1b" "Tables\x1b";
}  // namespace

TEST(ProgramFiles, OpenDialogShowsTheChosenFormAndNextPageNamesIt)
{
    DesignUser u("open");
    ASSERT_TRUE(u.folder.addSample("mine.qz"));
    ASSERT_TRUE(u.start());
    const std::string path = u.folder.file("mine.qz");
    u.post(101);
    ASSERT_TRUE(u.answerFileDialog("Open File", path)) << u.failure;
    // The untouched untitled document gives way to the opened form.
    ASSERT_TRUE(captionBecomes(u, path + " - Page 1 of 5 Cover")) << u.openDialogs() << firstCaption(u);
    HWND doc = u.docs()[0];
    HWND view = DesignUser::view(doc);
    ASSERT_NE(nullptr, view);
    // The page at full size fills the view: the header's blue band and the
    // orange mark on the white sheet.
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    EXPECT_TRUE(poll([&] {
        px = grab(view, &w, &h);
        return countColour(px, kHeaderFill) > 1000 && countColour(px, kOrangeMark) > 1000 &&
               countColour(px, kSheet) > 1000;
    })) << "view " << w << " x " << h << ", header " << countColour(px, kHeaderFill) << ", mark "
        << countColour(px, kOrangeMark);
    // At half size the page is narrower than the view: right of it the
    // workspace colour of a new user's set-up.
    u.post(186);
    EXPECT_TRUE(poll([&] {
        px = grab(view, &w, &h);
        return !px.empty() && px[static_cast<size_t>(h / 2) * w + w - 3] == kWorkspace &&
               px[3 * static_cast<size_t>(w) + w - 3] == kWorkspace && countColour(px, kHeaderFill) > 100 &&
               countColour(px, kOrangeMark) > 100;
    })) << "view " << w << " x " << h << ", workspace " << countColour(px, kWorkspace);
    u.post(618);
    EXPECT_TRUE(captionBecomes(u, path + " - Page 2 of 5 Details")) << firstCaption(u);
    EXPECT_EQ(0u, u.close());
}

TEST(ProgramFiles, MergeMarksTheFormAndSaveWritesTheMergedPages)
{
    DesignUser u("merge");
    ASSERT_TRUE(u.folder.addSample());
    const std::string path = u.folder.file("sample.qz");
    ASSERT_TRUE(u.start("\"" + path + "\""));
    ASSERT_TRUE(captionBecomes(u, path + " - Page 1 of 5 Cover")) << firstCaption(u);
    u.post(134);
    ASSERT_TRUE(u.answerFileDialog("Select a file to merge", path)) << u.failure;
    EXPECT_TRUE(captionBecomes(u, path + " - Page 1 of 10 Cover *")) << u.openDialogs() << firstCaption(u);
    u.post(102);
    EXPECT_TRUE(captionBecomes(u, path + " - Page 1 of 10 Cover")) << u.openDialogs() << firstCaption(u);
    int count = 0;
    EXPECT_EQ(pageTitles(path, &count), std::string(kSampleTitles) + kSampleTitles);
    EXPECT_EQ(10, count);
    EXPECT_EQ(0u, u.close());
}

TEST(ProgramFiles, SaveAsOfANewFormWritesTheProposedName)
{
    DesignUser u("saveas");
    ASSERT_TRUE(u.start());
    u.post(100);
    ASSERT_TRUE(progtest::answerPageSheet(u.pid(), "Create the First Page of the New File")) << u.openDialogs();
    ASSERT_TRUE(poll([&] { return u.docs().size() == 2; })) << u.openDialogs();
    u.post(103);
    std::string proposed;
    ASSERT_TRUE(u.answerFileDialog("Save As", "", &proposed)) << u.failure;
    EXPECT_EQ("qzDoc1.qz", proposed);
    const std::string saved = u.folder.file("qzDoc1.qz");
    EXPECT_TRUE(poll([&] { return exists(saved); })) << u.openDialogs();
    EXPECT_TRUE(poll([&] { return startsWith(caption(u.activeDoc()), saved + " - Page 1 of 1"); }))
        << caption(u.activeDoc()) << u.openDialogs();
    int count = 0;
    pageTitles(saved, &count);
    EXPECT_EQ(1, count);
    EXPECT_EQ(0u, u.close());
}

TEST(ProgramFiles, ClosingAModifiedFormAsksAndNoLeavesTheFile)
{
    DesignUser u("close");
    ASSERT_TRUE(u.folder.addSample());
    ASSERT_TRUE(u.folder.addSample("other.qz"));
    const std::string path = u.folder.file("sample.qz");
    ASSERT_TRUE(u.start("\"" + path + "\""));
    ASSERT_TRUE(captionBecomes(u, path + " - Page 1 of 5 Cover")) << firstCaption(u);
    u.post(134);
    ASSERT_TRUE(u.answerFileDialog("Select a file to merge", u.folder.file("other.qz"))) << u.failure;
    ASSERT_TRUE(captionBecomes(u, path + " - Page 1 of 10 Cover *")) << u.openDialogs();
    u.post(110);
    HWND box = u.waitBox("Save changes to the current document?");
    ASSERT_NE(nullptr, box) << u.openDialogs();
    EXPECT_EQ("Quillvane Pro Message", windowTextOf(box));
    ASSERT_NE(nullptr, GetDlgItem(box, IDYES));
    ASSERT_NE(nullptr, GetDlgItem(box, IDCANCEL));
    press(box, IDNO);
    EXPECT_TRUE(poll([&] { return u.docs().empty(); })) << u.openDialogs();
    int count = 0;
    EXPECT_EQ(kSampleTitles, pageTitles(path, &count));
    EXPECT_EQ(5, count);
    EXPECT_EQ(0u, u.close());
}

TEST(ProgramFiles, ASeededFavouriteOpensFromTheChooser)
{
    DesignUser u("favo");
    ASSERT_TRUE(u.folder.addSample());
    // The seed list an installation leaves in the home folder.
    ASSERT_TRUE(u.folder.writeText("~qzfavo.dat", "[defaultfavo]\r\nSample::sample.qz\r\n"));
    ASSERT_TRUE(u.start());
    EXPECT_TRUE(exists(u.folder.file("~qzfavo.fav")));
    u.post(170);
    HWND dlg = u.waitDialog("Select a Favorite");
    ASSERT_NE(nullptr, dlg) << u.openDialogs();
    HWND list = GetDlgItem(dlg, 101);
    ASSERT_NE(nullptr, list);
    DWORD_PTR items = 0;
    SendMessageTimeoutA(list, LB_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, 5000, &items);
    EXPECT_EQ(1u, items);
    // Asked in wide characters: the text crosses to this process as such.
    wchar_t name[64] = L"";
    SendMessageTimeoutW(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(name), SMTO_ABORTIFHUNG, 5000, &items);
    EXPECT_STREQ(L"Sample", name);
    SendMessageTimeoutA(list, LB_SETCURSEL, 0, 0, SMTO_ABORTIFHUNG, 5000, &items);
    PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(101, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    const std::string path = u.folder.file("sample.qz");
    EXPECT_TRUE(poll([&] { return controlText(GetDlgItem(dlg, 102)) == path; })) << controlText(GetDlgItem(dlg, 102));
    press(dlg, IDOK);
    EXPECT_TRUE(captionBecomes(u, path + " - Page 1 of 5 Cover")) << u.openDialogs() << firstCaption(u);
    EXPECT_EQ(0u, u.close());
}

// Adding the open form to the favourites: a name holding "@" is refused and
// the name dialog stays; a blank name offers the next generated name.
TEST(ProgramFiles, AFavouriteNameIsCheckedBeforeItIsStored)
{
    DesignUser u("favadd");
    ASSERT_TRUE(u.folder.addSample());
    ASSERT_TRUE(u.start("\"" + u.folder.file("sample.qz") + "\""));
    u.post(170);
    HWND chooser = u.waitDialog("Select a Favorite");
    ASSERT_NE(nullptr, chooser) << u.openDialogs();
    press(chooser, 109);
    HWND naming = u.waitDialog("Give the file a short name");
    ASSERT_NE(nullptr, naming) << u.openDialogs();
    // The form's name is proposed.
    EXPECT_TRUE(poll([&] { return controlText(GetDlgItem(naming, 105)) == "sample"; }))
        << controlText(GetDlgItem(naming, 105));
    const auto answer = [&](const std::string& text, int button) {
        HWND box = u.waitBox(text);
        if (!box) return false;
        press(box, button);
        return poll([&] { return !IsWindow(box) || !IsWindowVisible(box); });
    };
    ASSERT_TRUE(setControlText(GetDlgItem(naming, 105), "a@b"));
    press(naming, IDOK);
    EXPECT_TRUE(answer("Can not use '@' in name.", IDOK)) << u.openDialogs();
    EXPECT_TRUE(IsWindowVisible(naming));
    ASSERT_TRUE(setControlText(GetDlgItem(naming, 105), "   "));
    press(naming, IDOK);
    EXPECT_TRUE(answer("No name given.  Use NM000001?", IDCANCEL)) << u.openDialogs();
    EXPECT_TRUE(IsWindowVisible(naming));
    press(naming, IDCANCEL);
    EXPECT_TRUE(poll([&] { return !IsWindow(naming); })) << u.openDialogs();
    press(chooser, IDCANCEL);
    EXPECT_TRUE(poll([&] { return !IsWindow(chooser); })) << u.openDialogs();
    EXPECT_EQ(0u, u.close()) << u.openDialogs();
}
