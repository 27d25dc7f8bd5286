// Favourites: the seed list, records and their damaged forms, the missing
// files question, the chooser, and the file dialogs' filter helpers.
#include "tests/designer/dview_util.h"
#include <optional>
#include "shell/fav.h"
#include "shell/fdlg.h"
#include "store/olb.h"
#include "tests/support/damage.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"
#include "tests/support/ownhome.h"

namespace {
// The name is appended with no separator added, so the path is only right while tempDir() ends in
// one.
std::string tmp(const char* name) { return tempDir() + name; }

// The characters go out as they stand, without a terminating NUL or line-end conversion, which is
// why the callers spell out each \r\n.
void writeText(const std::string& path, const std::string& text)
{
    putFile(path, Bytes(text.begin(), text.end()));
}

// Gives each test a home directory of its own under the test's dir and starts it without a
// container. The tests pass bare file names to favOpen, and the home decides where those land.
struct FavFiles : DocFrame {
    std::string home;
    // Optional because the override can only begin once the directory exists, and because TearDown
    // has to end it before the base class cleans up.
    std::optional<OwnHome> own;
    void SetUp() override
    {
        DocFrame::SetUp();
        home = dir + "dviewhome";
        CreateDirectoryA(home.c_str(), nullptr);
        own.emplace(home);
        // A container left by an aborted run would count as a second start, and favOpen would then
        // keep its entries instead of seeding.
        DeleteFileA((home + "\\~qzfavo.fav").c_str());
    }
    // Undoes SetUp in reverse: the favourites are closed before their files are deleted, and the
    // home override ends before the frame is torn down.
    void TearDown() override
    {
        favClose();
        DeleteFileA((home + "\\~qzfavo.fav").c_str());
        DeleteFileA((home + "\\~qzfavo.dat").c_str());
        own.reset();
        DocFrame::TearDown();
    }
    // Reads the entry names back from the container itself, so the tests check what was stored and
    // not what a dialog shows. No list at all gives an empty vector.
    std::vector<std::string> names()
    {
        std::vector<std::string> out;
        GmHandle list = olbGetNameList(nullptr, favGetLib(), '|');
        if (!list) return out;
        std::string all;
        {
            GmLock<char> t(list);
            // The length is bounded by the block's size, so a list without a terminator cannot
            // lead the read past its end.
            all.assign(t.get(), strnlen(t.get(), gmSize(list)));
        }
        gmFree(list);
        size_t at = 0;
        while (at < all.size()) {
            size_t end = all.find('|', at);
            if (end == std::string::npos) end = all.size();
            // Empty pieces are dropped: "A||B|" gives A and B, since the second piece has end
            // equal to at and the last step puts at on the text's size, which ends the loop.
            if (end > at) out.push_back(all.substr(at, end - at));
            at = end + 1;
        }
        return out;
    }
};
}  // namespace

// The index counts from 1, as in the Windows file dialogs. 0 and 5, just outside the four picture
// types, must both be refused. The extension comes back without a dot.
TEST(FileDialogs, ExtensionOfFilterIndex)
{
    char ext[8];
    EXPECT_TRUE(fdlgExtOfFilterIndex(fdlgSavePictureFilter(), 2, ext));
    EXPECT_STREQ(ext, "jpg");
    EXPECT_TRUE(fdlgExtOfFilterIndex(fdlgSavePictureFilter(), 4, ext));
    EXPECT_STREQ(ext, "tif");
    EXPECT_FALSE(fdlgExtOfFilterIndex(fdlgSavePictureFilter(), 5, ext));
    EXPECT_FALSE(fdlgExtOfFilterIndex(fdlgSavePictureFilter(), 0, ext));
    EXPECT_TRUE(fdlgExtOfFilterIndex(fdlgFormFilter(), 1, ext));
    EXPECT_STREQ(ext, "qz");
}

TEST(FileDialogs, FilterIndexOfExtension)
{
    struct Case {
        const char* ext;
        // 0 stands for no match. A leading dot and the letter case make no difference, but the
        // whole extension has to match: "jp" must not find "jpg".
        int index;
    } cases[] = {{"bmp", 1}, {".JPG", 2}, {"pcx", 3}, {"tif", 4}, {"png", 0}, {"", 0}, {"jp", 0}};
    for (const Case& c : cases) {
        // Each case gets its own writable copy, so nothing a call does to the text reaches the
        // next case. strcpy needs the filter and its terminator to fit in 128 bytes.
        char copy[128];
        strcpy(copy, fdlgSavePictureFilter());
        EXPECT_EQ(fdlgFilterIndexOfExt(copy, c.ext), c.index) << c.ext;
    }
}

// The lookup takes a full path, a bare extension or one with a dot, and answers 0 for an unknown
// type. The way back writes the dot, unlike fdlgExtOfFilterIndex, and refuses 34 although 33 and
// 35 are known.
TEST(FileDialogs, PictureFormatsByExtension)
{
    EXPECT_EQ(imgFormatOfExt("C:\\a\\b.BMP"), 32);
    EXPECT_EQ(imgFormatOfExt("jpg"), 35);
    EXPECT_EQ(imgFormatOfExt(".pcx"), 33);
    EXPECT_EQ(imgFormatOfExt("x.png"), 36);
    EXPECT_EQ(imgFormatOfExt("x.gif"), 0);
    char ext[8];
    EXPECT_TRUE(imgExtOfFormat(35, ext));
    EXPECT_STREQ(ext, ".jpg");
    EXPECT_FALSE(imgExtOfFormat(34, ext));
}

TEST(FileDialogs, FitRectOfABitmapKeepsItsProportions)
{
    // A 40 x 20 bitmap file.
    std::string path = tmp("dview_fit.bmp");
    const int w = 40, h = 20;
    BITMAPFILEHEADER fh = {};
    BITMAPINFOHEADER ih = {};
    ih.biSize = sizeof ih;
    ih.biWidth = w;
    ih.biHeight = h;
    ih.biPlanes = 1;
    ih.biBitCount = 24;
    // Bitmap rows are padded to a multiple of four bytes. 40 * 3 = 120 is one already, so no
    // padding is needed here; another width could need some.
    const int stride = w * 3;
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof fh + sizeof ih;
    fh.bfSize = fh.bfOffBits + stride * h;
    Bytes b(fh.bfSize, 0x80);
    memcpy(&b[0], &fh, sizeof fh);
    memcpy(&b[sizeof fh], &ih, sizeof ih);
    putFile(path, b);
    PageRect r = {0, 0, 1000, 1000};
    ASSERT_TRUE(imgGetFitRect(path.c_str(), &r, 2));
    const int32_t rw = r.right - r.left, rh = r.bottom - r.top;
    // Keeps the division below from running with a height of zero.
    ASSERT_GT(rh, 0);
    // The tolerance leaves room for rounding to whole units; an exact fit in this square would be
    // 1000 x 500.
    EXPECT_NEAR(static_cast<double>(rw) / rh, 2.0, 0.02) << rw << "x" << rh;
    EXPECT_LE(rw, 1000);
    PageRect none = {0, 0, 10, 10};
    EXPECT_FALSE(imgGetFitRect(tmp("dview_noext").c_str(), &none, 2));
    DeleteFileA(path.c_str());
}

TEST_F(FavFiles, FirstStartSeedsTheContainerFromTheList)
{
    MsgRecorder rec;
    writeText(home + "\\sample.qz", "x");
    // Only "Sample" may come through. "Wrong" is in another section, one line has no "::", the
    // file for "Gone" does not exist, and the last line has an empty name.
    writeText(home + "\\~qzfavo.dat",
              "[other]\r\nWrong::sample.qz\r\n[defaultfavo]\r\nSample::sample.qz\r\nno separator line\r\n"
              "Gone::missing.qz\r\n::sample.qz\r\n");
    ASSERT_TRUE(favOpen(frame, "~qzfavo.fav", 111, "~qzfavo.dat", "defaultfavo"));
    EXPECT_TRUE(GetFileAttributesA((home + "\\~qzfavo.fav").c_str()) != INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(names(), (std::vector<std::string>{"Sample"}));
    GmHandle rec1 = olbReadObjNamed(nullptr, favGetLib(), "Sample");
    char path[kFlPathMax];
    ASSERT_TRUE(favRecordPath(rec1, path));
    // The list held a bare file name, but the record must hold the full path under the home
    // directory.
    EXPECT_EQ(std::string(path), home + "\\sample.qz");
    gmFree(rec1);
    // A second start keeps what is there and does not seed again.
    favClose();
    // The new list names a different entry for the same existing file, so a repeated seeding would
    // show up as "Other".
    writeText(home + "\\~qzfavo.dat", "[defaultfavo]\r\nOther::sample.qz\r\n");
    ASSERT_TRUE(favOpen(frame, "~qzfavo.fav", 111, "~qzfavo.dat", "defaultfavo"));
    EXPECT_EQ(names(), (std::vector<std::string>{"Sample"}));
    EXPECT_EQ(rec.count(), 0u);
    DeleteFileA((home + "\\sample.qz").c_str());
}

TEST(FavSeed, DamagedSeedListsNeverCrashAndKeepOnlyWholeLines)
{
    std::string path = tmp("dview_seed.dat");
    const std::string good = "[defaultfavo]\r\nA::a.qz\r\nB::C:\\b.qz\r\n";
    writeText(path, good);
    auto base = favReadSeed(path.c_str(), "defaultfavo", "C:\\home");
    ASSERT_EQ(base.size(), 2u);
    // A relative path is joined to the given directory, while one with a drive stays as it is.
    EXPECT_EQ(base[0].second, "C:\\home\\a.qz");
    EXPECT_EQ(base[1].second, "C:\\b.qz");
    // The fixed seed repeats the same damage on each run, so a failure can be reproduced.
    Rng rng(3901);
    for (int i = 0; i < 400; ++i) {
        Bytes b(good.begin(), good.end());
        int edits = 1 + static_cast<int>(rng.below(6));
        for (int k = 0; k < edits; ++k) {
            // The four kinds of damage are one byte overwritten, the end cut off, 300 characters
            // inserted, and one byte added. The long run goes well past the 31 characters allowed
            // for a name.
            switch (rng.below(4)) {
            case 0: b[rng.below(static_cast<uint32_t>(b.size()))] = static_cast<uint8_t>(rng.below(256)); break;
            case 1: b.resize(rng.below(static_cast<uint32_t>(b.size()) + 1)); break;
            case 2: b.insert(b.begin() + rng.below(static_cast<uint32_t>(b.size()) + 1), 300, 'x'); break;
            default: b.push_back(static_cast<uint8_t>(rng.below(256))); break;
            }
            // Cutting can leave nothing, and the overwrite above needs at least one byte to pick
            // from. This break leaves the loop of edits, while those above only leave the switch.
            if (b.empty()) break;
        }
        putFile(path, b);
        auto got = favReadSeed(path.c_str(), "defaultfavo", "C:\\home");
        for (const auto& e : got) {
            EXPECT_LE(e.first.size(), 31u);
            // Strictly less, so that the path still fits a kFlPathMax buffer together with its
            // terminator.
            EXPECT_LT(e.second.size(), static_cast<size_t>(kFlPathMax));
            EXPECT_FALSE(e.first.empty());
        }
    }
    DeleteFileA(path.c_str());
}

// Some rounds leave the record whole, so a path may still come back; it then has to be shorter
// than the bytes it was read from. The null handle has to be refused.
TEST(FavSeed, DamagedRecordsGiveNoPath)
{
    char out[kFlPathMax];
    GmHandle good = gmPrefixFromStr("C:\\x.qz");
    ASSERT_TRUE(favRecordPath(good, out));
    EXPECT_STREQ(out, "C:\\x.qz");
    Bytes bytes(gmSize(good));
    {
        GmLock<unsigned char> p(good);
        memcpy(bytes.data(), p.get(), bytes.size());
    }
    gmFree(good);
    Rng rng(77);
    for (int i = 0; i < 500; ++i) {
        Bytes b = bytes;
        // About half of the rounds overwrite the record's first four bytes; the others only change
        // its length.
        if (rng.below(2)) put32(b, 0, static_cast<int32_t>(rng.next()));
        // The new size runs from 0 to one more than the original, so the uncut and the slightly
        // too long record are covered too. Size 0 is passed on as a null handle.
        b.resize(rng.below(static_cast<uint32_t>(b.size()) + 2));
        GmHandle h = b.empty() ? nullptr : gmFromBytes(b.data(), static_cast<int32_t>(b.size()));
        if (favRecordPath(h, out)) EXPECT_LT(strlen(out), b.size());
        gmFree(h);
    }
    EXPECT_FALSE(favRecordPath(nullptr, out));
}

// The message names at most seven files, but the count returned and the removal cover all eight.
TEST_F(FavFiles, EightMissingFilesListSevenAndRemoveOnOk)
{
    MsgRecorder rec;
    ASSERT_TRUE(favOpen(frame, "~qzfavo.fav", 111, "~qzfavo.dat", "defaultfavo"));
    for (int i = 0; i < 8; ++i) {
        std::string p = home + "\\gone" + std::to_string(i) + ".qz";
        GmHandle r = gmPrefixFromStr(p.c_str());
        ASSERT_GT(olbAppendObj(nullptr, favGetLib(), r, ("Gone" + std::to_string(i)).c_str()), 0);
        gmFree(r);
    }
    // favCheckMissing is given only the parent and the id 101, so a list box with that id has to
    // exist under the frame.
    HWND box = CreateWindowExA(0, "LISTBOX", nullptr, WS_CHILD, 0, 0, 100, 100, frame,
                               reinterpret_cast<HMENU>(101), nullptr, nullptr);
    ASSERT_NE(box, nullptr);
    // The answer has to be set before the call, because the question is put and answered inside
    // it.
    rec.answer(IDOK);
    EXPECT_EQ(favCheckMissing(frame, favGetLib(), 101, "Favorite"), 8);
    ASSERT_EQ(rec.count(), 1u);
    std::string expect = "Favorite file(s) not found: \r\n";
    for (int i = 0; i < 7; ++i) expect += home + "\\gone" + std::to_string(i) + ".qz\r\n";
    expect += ".... (too many to list)\r\nWant to removed them from the list?";
    EXPECT_EQ(rec.last().text, expect);
    EXPECT_TRUE(names().empty());
    EXPECT_EQ(SendMessageA(box, LB_GETCOUNT, 0, 0), 0);
}

TEST_F(FavFiles, SelectFileOnAnEmptyListSaysNothingToSelect)
{
    MsgRecorder rec;
    ASSERT_TRUE(favOpen(frame, "~qzfavo.fav", 111, "~qzfavo.dat", "defaultfavo"));
    DialogDriver d({dlgPress(IDOK)});
    EXPECT_EQ(favRun(frame), 0);
    ASSERT_GE(d.seen().size(), 1u);
    EXPECT_EQ(d.seen(0).before.caption, "Select a Favorite");
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "Nothing to select.");
    EXPECT_FALSE(hasMessage(drainPosted(frame), WM_COMMAND));
}

// The frame has no document, so button 109 has no file to store. The second step then cancels the
// dialog.
TEST_F(FavFiles, AddCurrentWithoutAFileWarns)
{
    MsgRecorder rec;
    ASSERT_TRUE(favOpen(frame, "~qzfavo.fav", 111, "~qzfavo.dat", "defaultfavo"));
    DialogDriver d({dlgPress(109), dlgPress(IDCANCEL)});
    EXPECT_EQ(favRun(frame), 0);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "You must save the current form before you can store it as a favorite.");
}

TEST_F(FavFiles, AChosenFavouritePostsItsOpenCommand)
{
    MsgRecorder rec;
    std::string form = savedForm("dview_fav.qz", 1);
    // The 111 given here is the command id that the posted message has to carry back in its low
    // word.
    ASSERT_TRUE(favOpen(frame, "~qzfavo.fav", 111, "~qzfavo.dat", "defaultfavo"));
    GmHandle r = gmPrefixFromStr(form.c_str());
    ASSERT_GT(olbAppendObj(nullptr, favGetLib(), r, "Mine"), 0);
    gmFree(r);
    DialogDriver d({DlgStep().select(101, 0).press(IDOK)});
    EXPECT_EQ(favRun(frame), 1);
    EXPECT_EQ(d.seen(0).before.text(102), form);
    // Only the commands: the queue may also hold the window system's own messages.
    std::vector<Posted> posted;
    for (const Posted& m : drainPosted(frame))
        if (m.msg == WM_COMMAND) posted.push_back(m);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(LOWORD(posted[0].wp), 111u);
    // The frame opens it as any block: the document appears.
    HWND doc = docOpenBlock(frame, reinterpret_cast<GmHandle>(posted[0].lp));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(docCount(), 1);
    EXPECT_EQ(rec.count(), 0u);
    DeleteFileA(form.c_str());
}

TEST_F(FavFiles, DeleteAsksWithTheName)
{
    MsgRecorder rec;
    std::string form = savedForm("dview_fav2.qz", 1);
    ASSERT_TRUE(favOpen(frame, "~qzfavo.fav", 111, "~qzfavo.dat", "defaultfavo"));
    GmHandle r = gmPrefixFromStr(form.c_str());
    ASSERT_GT(olbAppendObj(nullptr, favGetLib(), r, "Keep"), 0);
    gmFree(r);
    rec.answer(IDOK);
    // This 111 is a button in the dialog and has nothing to do with the command id of the same
    // value given to favOpen.
    DialogDriver d({DlgStep().select(101, 0).press(111), dlgPress(IDCANCEL)});
    favRun(frame);
    ASSERT_GE(rec.count(), 1u);
    EXPECT_EQ(rec.boxes()[0].text, "Are you sure you want to remove \r\n Keep \r\nfrom the collection?");
    EXPECT_TRUE(names().empty());
    DeleteFileA(form.c_str());
}

TEST_F(FavFiles, AddFileAsksForTheShortName)
{
    MsgRecorder rec;
    std::string form = savedForm("dview_added.qz", 1);
    ASSERT_TRUE(favOpen(frame, "~qzfavo.fav", 111, "~qzfavo.dat", "defaultfavo"));
    FileDialogScript::get().answer = form;
    // The steps span two dialogs: 110 in the chooser, OK in the one asking for the name, and
    // Cancel back in the chooser.
    DialogDriver d({dlgPress(110), DlgStep().press(IDOK), dlgPress(IDCANCEL)});
    favRun(frame);
    EXPECT_EQ(FileDialogScript::get().title, "Select a file to add to favorite");
    ASSERT_GE(d.seen().size(), 2u);
    EXPECT_EQ(d.seen(1).before.caption, "Give the file a short name");
    // The suggested name is the file's name without directory and extension. OK accepts it
    // unchanged, so it also becomes the entry's name.
    EXPECT_EQ(d.seen(1).before.text(105), "dview_added");
    EXPECT_EQ(names(), (std::vector<std::string>{"dview_added"}));
    EXPECT_EQ(rec.count(), 0u) << (rec.count() ? rec.last().text : std::string());
    DeleteFileA(form.c_str());
}
