// A form saved with Save As into another folder keeps its linked pictures:
// the sample (whose pictures are linked by names relative to its folder) is
// saved from its folder into a folder beside it, and the copy, opened from
// there, paints both linked pictures, not the missing-picture placeholder.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "tests/programs/designuser.h"

using namespace designuser;

namespace {
// The colours of the sample's linked pictures (its third page).
const uint32_t kSaveAsLinkedPng = 0x28C828, kSaveAsLinkedJpeg = 0x2828C8;

// The pictures page of the form the program shows, fitted; whether both
// linked pictures paint.
bool showsLinkedPictures(progtest::Program& p, std::string* why)
{
    RECT png = {}, jpeg = {};
    int polls = 0;
    const bool both = poll([&] {
        // Asked again now and then: a start still settling may show its
        // first page after the first asking.
        if (polls++ % 40 == 0) {
            PostMessageA(p.view, WM_COMMAND, 619, 2);
            PostMessageA(p.view, WM_COMMAND, 189, 0);
        }
        progtest::Shot s = progtest::grabClient(p.view);
        return progtest::boxOf(s, kSaveAsLinkedPng, 0, &png) && progtest::boxOf(s, kSaveAsLinkedJpeg, 24, &jpeg) &&
               png.right - png.left > 20 && jpeg.right - jpeg.left > 20;
    }, 2 * progtest::kPatience);
    if (!both) *why = "linked PNG " + std::to_string(png.right - png.left) + " wide, JPEG " +
                      std::to_string(jpeg.right - jpeg.left) + " wide" + progtest::screenState(p.view) +
                      p.openDialogs();
    return both;
}
}  // namespace

TEST(SaveAsLinks, PicturesOfAFormSavedIntoAnotherFolderStillPaint)
{
    DesignUser u("saveaslinks");
    ASSERT_TRUE(u.folder.addSample("sample.qz"));
    const std::string forms = u.folder.file("forms"), copies = u.folder.file("copies");
    ASSERT_TRUE(CreateDirectoryA(forms.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(copies.c_str(), nullptr));
    // The form and its pictures in a folder of their own.
    for (const char* name : {"sample.qz", "sample-link.png", "sample-link.jpg"})
        ASSERT_TRUE(MoveFileA(u.folder.file(name).c_str(), (forms + "\\" + name).c_str()));
    ASSERT_TRUE(u.start("\"" + forms + "\\sample.qz\"")) << u.openDialogs();
    std::string why;
    ASSERT_TRUE(showsLinkedPictures(u, &why)) << "before the save: " << why;
    u.post(103);
    const std::string copy = copies + "\\copy.qz";
    ASSERT_TRUE(u.answerFileDialog("Save As", copy)) << u.failure;
    ASSERT_TRUE(poll([&] { return progtest::exists(copy); }));
    EXPECT_EQ(0u, u.close());

    progtest::Program again(progtest::kDesign, u.folder.dir, u.folder.file("qzedit.exe"));
    ASSERT_TRUE(again.start("\"" + copy + "\""));
    EXPECT_TRUE(showsLinkedPictures(again, &why)) << "the copy: " << why;
    EXPECT_EQ(0u, again.close());
}
