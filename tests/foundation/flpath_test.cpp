/*
 * Checks the text operations on paths (splitting, extensions, normalizing, joining, resolving,
 * making relative) and the calls that look at or change the disk. Most tests run a table of inputs
 * and expected texts. Operations come in two forms: those that edit or fill a buffer of kFlPathMax
 * characters, and those that return a block the caller frees, which pathText does here. Joining
 * and resolving also fold the result, so their expected texts rely on the rules pinned down for
 * flNormalizePath. The disk tests work mainly in a scratch folder.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <ctime>
#include <string>
#include "foundation/flpath.h"
#include "tests/foundation/fltestdir.h"

namespace {
// Runs an in-place operation on a path buffer of the standard size.
template <class Fn>
std::string inPlace(const char* path, Fn fn)
{
    // The operations are given no size and take the buffer to be kFlPathMax long, so a shorter
    // array must not be passed to them. The result is returned as a copy because buf ends with
    // this call.
    char buf[kFlPathMax];
    strcpy(buf, path);
    fn(buf);
    return buf;
}

// Takes over the block: it copies the text, lets the lock go at the end of the inner scope, and
// only then frees. A null block gives an empty string, the same as a block with empty text.
std::string pathText(GmHandle h)
{
    std::string s;
    if (h) {
        GmLock<char> p(h);
        s = p.get();
    }
    gmFree(h);
    return s;
}
}  // namespace

TEST(FlPath, AbsolutePaths)
{
    const struct {
        const char* path;
        bool absolute;
    } rows[] = {{"C:\\x", true}, {"c:x", true},    {"C:", false},     {"\\\\s", true},
                {"\\x\\y", false}, {"1:\\x", false}, {"", false},     {"x.qz", false}};
    // A drive counts when a letter and a colon are followed by something, so "c:x" passes without
    // a backslash while "C:" does not. A single leading backslash is not enough, since it still
    // depends on the current drive.
    for (const auto& r : rows) EXPECT_EQ(flIsAbsolutePath(r.path), r.absolute) << r.path;
}

TEST(FlPath, SplittingFollowsTheRunTimeLibrary)
{
    const struct {
        const char* path;
        const char* dir;
        const char* name;
        const char* ext;  // null: none
    } rows[] = {
        {"C:\\d\\f.xdb", "C:\\d\\", "f.xdb", ".xdb"},
        {"f", "", "f", nullptr},
        {"C:\\d.x\\f", "C:\\d.x\\", "f", nullptr},
        {"\\\\srv\\sh\\a.b.c", "\\\\srv\\sh\\", "a.b.c", ".c"},
        {"C:f.txt", "C:", "f.txt", ".txt"},
        {"a/b/c.txt", "a/b/", "c.txt", ".txt"},
        {"C:\\d\\", "C:\\d\\", "", nullptr},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.path);
        char dir[kFlPathMax], name[kFlPathMax];
        flSplitDirName(r.path, dir, name);
        EXPECT_STREQ(dir, r.dir);
        EXPECT_STREQ(name, r.name);
        EXPECT_EQ(inPlace(r.path, flStripDir), r.name);
        // A bare drive counts as a folder part: "C:f.txt" splits into "C:" and "f.txt", so it is
        // not free of a folder.
        EXPECT_EQ(flHasNoDir(r.path), r.dir[0] == 0);
        // flExtOf moves the extension to the front of the buffer it is given and returns that same
        // buffer, which destroys the path. It therefore works on a copy.
        char buf[kFlPathMax];
        strcpy(buf, r.path);
        char* ext = flExtOf(buf);
        if (r.ext) {
            ASSERT_EQ(ext, buf);
            EXPECT_STREQ(buf, r.ext);
        } else {
            EXPECT_EQ(ext, nullptr);
        }
        // The limit of 3 counts the dot but not the terminator: ".xdb" is cut to ".xd", ".c" stays
        // whole, and a name without an extension gives "".
        char copy[8];
        flExtCopy(r.path, copy, 3);
        EXPECT_EQ(std::string(copy), std::string(r.ext ? r.ext : "").substr(0, 3));
    }
    // The folder may be written over the path it is taken from, so the name must be picked out
    // before the path is cut short.
    char same[kFlPathMax] = "C:\\d\\f.xdb";
    char name[kFlPathMax];
    flSplitDirName(same, same, name);
    EXPECT_STREQ(same, "C:\\d\\");
    EXPECT_STREQ(name, "f.xdb");
}

TEST(FlPath, ExtensionsWithoutTheDotAndTmp)
{
    char a[kFlPathMax] = "x\\a.txt", b[kFlPathMax] = "", c[kFlPathMax] = "abc";
    EXPECT_STREQ(flExtNoDot(a), "txt");
    EXPECT_EQ(flExtNoDot(b), nullptr);
    EXPECT_EQ(flExtNoDot(c), nullptr);
    // The comparison ignores case and needs the whole extension with its dot, so ".tmpx" and a
    // bare "tmp" both fail.
    EXPECT_TRUE(flIsTmpExt("C:\\d\\~1A2B.tmp"));
    EXPECT_TRUE(flIsTmpExt("x.TMP"));
    EXPECT_FALSE(flIsTmpExt("x.tmpx"));
    EXPECT_FALSE(flIsTmpExt("tmp"));
}

TEST(FlPath, SetExtAndDefaultExt)
{
    const struct {
        const char* name;
        const char* ext;
        const char* result;
    } rows[] = {
        {"report", "txt", "report.txt"},     {"report.txt", ".log", "report.log"},
        {"report.txt", "", "report"},        {"report", "", "report"},
        {"C:\\d.x\\f", "txt", "C:\\d.txt"},  // the last dot of the whole text
    };
    // The extension may come with or without its dot, and an empty one removes what is there. In
    // the last row the only dot is in the folder, so everything from it on is replaced, the file
    // name included: "C:\d" + ".txt".
    for (const auto& r : rows) {
        char buf[kFlPathMax];
        strcpy(buf, r.name);
        EXPECT_EQ(flSetExt(buf, r.ext), buf);
        EXPECT_STREQ(buf, r.result) << r.name;
    }
    // There is no name to put an extension on, and null is the sign of refusal here as it is for a
    // result that is too long.
    char empty[kFlPathMax] = "";
    EXPECT_EQ(flSetExt(empty, "txt"), nullptr);

    char plain[kFlPathMax] = "f", dotted[kFlPathMax] = "C:\\d.x\\f";
    EXPECT_TRUE(flAddDefaultExt(plain, "qz"));
    EXPECT_STREQ(plain, "f.qz");
    // The dot in the folder "d.x" already counts as an extension here, so nothing is added
    // although the file name has none.
    EXPECT_FALSE(flAddDefaultExt(dotted, "qz"));
    EXPECT_STREQ(dotted, "C:\\d.x\\f");
}

TEST(FlPath, GrowingOperationsRefuseWhatWouldNotFit)
{
    std::string full(kFlPathMax - 4, 'a');  // 256 characters
    char buf[kFlPathMax];
    strcpy(buf, full.c_str());
    // 256 + 4 for ".txt" makes 260 characters, which leaves no place for the terminator in a
    // buffer of 260. A refusal must leave the text as it was.
    EXPECT_EQ(flSetExt(buf, "txt"), nullptr);
    EXPECT_EQ(buf, full);
    EXPECT_FALSE(flAddDefaultExt(buf, "txt"));
    EXPECT_EQ(buf, full);
    EXPECT_EQ(flSetExt(buf, "tx"), buf);  // 259 characters still fit
    EXPECT_EQ(strlen(buf), 259u);
    strcpy(buf, full.c_str());
    // "(12)" is four characters as well, so it meets the same limit.
    EXPECT_FALSE(flNumberedName(buf, 12));
    EXPECT_EQ(buf, full);
}

TEST(FlPath, NameBeforeDotNumberedNamesAndInsertedCharacters)
{
    char out[16];
    EXPECT_TRUE(flNameBeforeDot(out, "abc.def", 10));
    EXPECT_STREQ(out, "abc");
    // Without a dot the copy ends at the given count, and the terminator comes on top of it, so
    // out needs one character more than the count.
    flNameBeforeDot(out, "abcdef", 3);
    EXPECT_STREQ(out, "abc");

    EXPECT_EQ(inPlace("C:\\d\\f.xdb", [](char* p) { flNumberedName(p, 3); }), "C:\\d\\f(3).xdb");
    EXPECT_EQ(inPlace("f", [](char* p) { flNumberedName(p, 12); }), "f(12)");
    // The number goes before the extension of the file name alone. A dot in the folder does not
    // draw it there, unlike with flSetExt.
    EXPECT_EQ(inPlace("C:\\d.x\\f", [](char* p) { flNumberedName(p, 1); }), "C:\\d.x\\f(1)");

    // No size is passed, so the caller must leave room: three insertions take the text from 3 to 6
    // characters, 7 bytes with the terminator. An index equal to the length appends.
    char text[8] = "acd";
    EXPECT_STREQ(strInsertChar(text, 1, 'b'), "abcd");
    EXPECT_STREQ(strInsertChar(text, 0, '>'), ">abcd");
    EXPECT_STREQ(strInsertChar(text, 5, '<'), ">abcd<");
}

TEST(FlPath, NormalizeFoldsStepsAndDoubledSeparators)
{
    const struct {
        const char* in;
        const char* out;
    } rows[] = {
        {"C:\\a\\b\\..\\c", "C:\\a\\c"},
        {"C:\\a\\b\\..\\..\\c", "C:\\c"},
        {"C:\\a\\..\\..\\x", "C:\\..\\x"},
        {"  C:\\a\\b  ", "C:\\a\\b"},
        {"\\\\server\\share\\\\x", "\\\\server\\share\\x"},
        {"C:\\a\\\\b", "C:\\a\\b"},
        {"http://host//a/../b", "http://host//b"},
        {"HTTP://host//a", "HTTP://host//a"},
        {"C:/a/b/../c", "C:/a/c"},
        {"a//b", "a/b"},
        {"//server/x", "/server/x"},
        {"..", ".."},
        {"a\\..\\b", "a\\..\\b"},
        {"", ""},
        {"   ", ""},
    };
    // A ".." removes the folder before it but never the drive: in "C:\a\..\..\x" the first takes
    // away "a" and the second stays. "a\..\b" is kept because no separator stands before "a". A
    // leading pair of backslashes survives as a server name, a leading pair of slashes does not.
    // After "http:" doubled slashes are kept while steps are still folded.
    for (const auto& r : rows)
        EXPECT_EQ(inPlace(r.in, [](char* p) { EXPECT_TRUE(flNormalizePath(p)); }), r.out) << r.in;
}

TEST(FlPath, JoinAddsOneBackslashAndAnAbsoluteNameWins)
{
    const struct {
        const char* folder;
        const char* name;
        const char* out;
    } rows[] = {
        {"C:\\forms", "pic\\a.bmp", "C:\\forms\\pic\\a.bmp"},
        {"C:\\forms\\", "pic\\a.bmp", "C:\\forms\\pic\\a.bmp"},
        {"C:\\any", "D:\\x.bmp", "D:\\x.bmp"},
        {"C:\\any", "\\\\srv\\x.bmp", "\\\\srv\\x.bmp"},
        {"C:\\forms  ", "a.bmp  ", "C:\\forms\\a.bmp"},
        {"C:\\forms\\sub", "..\\a.bmp", "C:\\forms\\a.bmp"},
        {"", "a.bmp", "a.bmp"},
        {"C:\\forms", "", "C:\\forms\\"},
        {"C:\\forms", "..", "C:\\forms\\.."},
    };
    // The joined text is trimmed and folded, so "C:\forms\sub" + "..\a.bmp" climbs out of "sub". A
    // ".." at the very end has no separator after it and stays. An empty folder adds no backslash,
    // but an empty name still leaves one at the end.
    for (const auto& r : rows) {
        char out[kFlPathMax];
        EXPECT_TRUE(flJoinPath(out, r.folder, r.name));
        EXPECT_STREQ(out, r.out) << r.folder << " + " << r.name;
    }
    // The output may be the folder's own buffer.
    char same[kFlPathMax] = "C:\\forms";
    flJoinPath(same, same, "a.qz");
    EXPECT_STREQ(same, "C:\\forms\\a.qz");
}

TEST(FlPath, OverLongJoinsAreRefusedNeverOverrun)
{
    // Character arrays are laid out without a gap, so the first byte written past out would land
    // in guard and change its letters.
    struct {
        char out[kFlPathMax];
        char guard[8];
    } buf;
    memset(buf.guard, 'G', sizeof buf.guard);
    std::string folder = "C:\\" + std::string(200, 'f'), name = std::string(60, 'n');
    EXPECT_FALSE(flJoinPath(buf.out, folder.c_str(), name.c_str()));  // 264 characters
    EXPECT_STREQ(buf.out, "");
    EXPECT_EQ(std::string(buf.guard, 8), "GGGGGGGG");
    // The longest name that fits: the folder has 203 characters, so 260 - 1 - 203 - 1 = 55, and
    // 203 + 1 + 55 = 259 leaves one byte for the terminator.
    std::string fits(kFlPathMax - 1 - folder.size() - 1, 'n');
    EXPECT_TRUE(flJoinPath(buf.out, folder.c_str(), fits.c_str()));
    EXPECT_EQ(strlen(buf.out), static_cast<size_t>(kFlPathMax - 1));
    EXPECT_FALSE(flResolvePathBuf(buf.out, name.c_str(), folder.c_str()));
    EXPECT_EQ(flResolvePath(name.c_str(), folder.c_str()), nullptr);
    EXPECT_EQ(std::string(buf.guard, 8), "GGGGGGGG");
}

TEST(FlPath, ResolveAgainstABaseFolder)
{
    const struct {
        const char* name;
        const char* base;
        const char* out;  // null: no block
    } rows[] = {
        {"\\x\\y.qz", "C:\\forms\\", "C:\\x\\y.qz"},
        {"a.qz", "C:\\forms\\", "C:\\forms\\a.qz"},
        {"D:\\x.qz ", "C:\\forms\\", "D:\\x.qz"},
        {"..\\b.qz", "C:\\forms\\sub\\", "C:\\forms\\b.qz"},
        {"\\x.qz", "\\\\srv\\share\\", "\\\\srv\\share\\x.qz"},
        {"", "", nullptr},
    };
    // A name that starts with one backslash keeps only the root of the base: the drive "C:", or
    // server and share as in "\\srv\share". A name with its own drive ignores the base. The block
    // form and the buffer form must agree.
    for (const auto& r : rows) {
        GmHandle h = flResolvePath(r.name, r.base);
        if (!r.out) {
            EXPECT_EQ(h, nullptr);
            continue;
        }
        EXPECT_EQ(pathText(h), r.out) << r.name;
        char out[kFlPathMax];
        EXPECT_TRUE(flResolvePathBuf(out, r.name, r.base));
        EXPECT_STREQ(out, r.out);
    }
}

TEST(FlPath, RelativeToABaseFolderAndBackAgain)
{
    const struct {
        const char* path;
        const char* base;
        const char* out;
    } rows[] = {
        {"C:\\a\\x\\y.qz", "C:\\a\\b\\c", "..\\..\\x\\y.qz"},
        {"C:\\a\\x\\y.qz", "C:\\a\\b\\", "..\\x\\y.qz"},
        {"D:\\x.qz", "C:\\forms\\", "D:\\x.qz"},
        {"C:\\forms\\sub\\a.qz", "C:\\forms\\", "sub\\a.qz"},
        {"c:\\FORMS\\sub\\a.qz", "C:\\forms\\", "sub\\a.qz"},
        {"C:\\forms\\a.qz", "C:\\forms\\", "a.qz"},
        {"x.qz", "y\\", "x.qz"},
    };
    // One ".." is given for each base folder below the common part: from "C:\a\b\c" both "b" and
    // "c" have to be left. The base counts as a folder with or without its last backslash, and
    // case is ignored. With nothing in common the path comes back whole.
    for (const auto& r : rows) {
        EXPECT_EQ(pathText(flRelativePath(r.path, r.base)), r.out) << r.path;
        // The way back is tried only where path and base share the drive letter in the same case.
        // "c:\FORMS" is left out because resolving would return the spelling of the base,
        // "C:\forms".
        if (r.base[1] == ':' && r.path[0] == r.base[0]) {
            std::string rel = pathText(flRelativePath(r.path, r.base));
            std::string base = r.base;
            // The base needs its closing backslash here. "C:\a\b\c\" + "..\..\x\y.qz" then folds
            // back to "C:\a\x\y.qz".
            if (base.back() != '\\') base += '\\';
            EXPECT_EQ(pathText(flResolvePath(rel.c_str(), base.c_str())), r.path);
        }
    }
}

TEST(FlPathDisk, FoldersOnDisk)
{
    FlTestDir tmp;
    std::string file = tmp.write("f.txt", "x");
    std::string dir = tmp.dir(), bare = dir.substr(0, dir.size() - 1);
    EXPECT_TRUE(flIsDir(dir.c_str()));
    EXPECT_TRUE(flIsDir(bare.c_str()));
    EXPECT_FALSE(flIsDir(file.c_str()));
    EXPECT_FALSE(flIsDir(tmp.path("missing").c_str()));
    EXPECT_FALSE(flIsDir(""));
    // flDirOf asks the disk: an existing folder is kept whole, even without its backslash, while a
    // file's path is cut back to its folder.
    EXPECT_EQ(inPlace(bare.c_str(), flDirOf), bare);
    EXPECT_EQ(inPlace(file.c_str(), flDirOf), dir);
    EXPECT_TRUE(flIsDirPath(bare.c_str()));
    // A closing backslash is enough to count as a folder path, whether or not the folder exists.
    EXPECT_TRUE(flIsDirPath("C:\\no such folder\\"));
    EXPECT_FALSE(flIsDirPath(file.c_str()));

    // flIsValidDirSpec makes the folder current when it succeeds. The old one is put back at the
    // end, since Windows does not remove a folder that is some process's current one and tmp could
    // not clean up.
    char before[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, before);
    EXPECT_FALSE(flIsValidDirSpec(""));
    EXPECT_TRUE(flIsValidDirSpec(dir.c_str()));
    char now[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, now);
    EXPECT_EQ(_stricmp((std::string(now) + "\\").c_str(), dir.c_str()), 0) << now;
    SetCurrentDirectoryA(before);
}

TEST(FlPathDisk, RenameToTempLeavesATmpFileBesideAndNamesIt)
{
    FlTestDir tmp;
    std::string file = tmp.write("form.qz", "content");
    char buf[kFlPathMax];
    strcpy(buf, file.c_str());
    // On success the buffer holds the new name; on failure it keeps the old one, as the missing
    // file below shows.
    ASSERT_TRUE(flRenameToTemp(buf));
    std::string moved = buf;
    EXPECT_FALSE(FlTestDir::exists(file));
    EXPECT_EQ(FlTestDir::read(moved), "content");
    // "~XXXX.TMP": the system writes up to four hex digits (Wine does not pad).
    ASSERT_GE(moved.size(), tmp.dir().size() + 6);
    // One "~", one to four digits and the four characters of ".TMP" give 6 to 9 characters after
    // the folder.
    ASSERT_LE(moved.size(), tmp.dir().size() + 9);
    EXPECT_EQ(moved.compare(0, tmp.dir().size() + 1, tmp.dir() + "~"), 0);
    EXPECT_TRUE(flIsTmpExt(buf));

    char empty[kFlPathMax] = "";
    EXPECT_FALSE(flRenameToTemp(empty));
    char missing[kFlPathMax];
    strcpy(missing, tmp.path("missing.qz").c_str());
    EXPECT_FALSE(flRenameToTemp(missing));
    EXPECT_EQ(std::string(missing), tmp.path("missing.qz"));
}

TEST(FlPathDisk, TempNamesReserveOrKeepTheFile)
{
    FlTestDir tmp;
    std::string file = tmp.path("a.qz");
    char beside[kFlPathMax];
    ASSERT_TRUE(flTempNameBeside(beside, file.c_str()));
    EXPECT_EQ(std::string(beside).compare(0, tmp.dir().size(), tmp.dir()), 0);
    // This form yields just a name. Nothing holds it, so another caller could be given the same
    // one.
    EXPECT_FALSE(FlTestDir::exists(beside));

    // The writer's form keeps the empty file beside the target, so a
    // second writer gets another name.
    char first[kFlPathMax], second[kFlPathMax];
    ASSERT_TRUE(flTempFileBeside(first, file.c_str()));
    ASSERT_TRUE(flTempFileBeside(second, file.c_str()));
    EXPECT_EQ(std::string(first).compare(0, tmp.dir().size(), tmp.dir()), 0);
    EXPECT_TRUE(FlTestDir::exists(first));
    EXPECT_TRUE(FlTestDir::exists(second));
    EXPECT_NE(std::string(first), std::string(second));
    DeleteFileA(first);
    DeleteFileA(second);

    char kept[kFlPathMax] = "";
    ASSERT_TRUE(flMakeTempName(kept, false, true));
    EXPECT_TRUE(FlTestDir::exists(kept));
    EXPECT_TRUE(flIsTmpExt(kept));
    // The buffer named no folder, so this file is not in tmp and has to be deleted by hand.
    DeleteFileA(kept);

    GmHandle named = flTempNameBesideBlock(nullptr);  // the current folder
    ASSERT_NE(named, nullptr);
    std::string name = pathText(named);
    EXPECT_TRUE(flIsTmpExt(name.c_str()));
    EXPECT_FALSE(FlTestDir::exists(name));

    // A folder that cannot be there: the unique-name routine fails.
    std::string nowhere = "C:\\" + std::string(250, 'z') + "\\f.qz";
    char buf[kFlPathMax];
    strcpy(buf, nowhere.c_str());
    EXPECT_FALSE(flMakeTempName(buf, true, false));
    EXPECT_EQ(std::string(buf), nowhere);
}

TEST(FlPathDisk, TimeStampsOfFilesAndFolders)
{
    FlTestDir tmp;
    std::string file = tmp.write("f.txt", "x");
    int32_t now = static_cast<int32_t>(time(nullptr));
    int32_t m = flModifyTime(file.c_str());
    // Tells about the latest time query, so it has to be asked before the next one. It separates a
    // time of 0 for an absent path from other outcomes.
    EXPECT_EQ(flPathMissing(), 0);
    // Two minutes of slack cover a slow run and a file system whose clock differs a little from
    // the program's.
    EXPECT_NEAR(m, now, 120);
    EXPECT_NEAR(flCreateTime(file.c_str()), now, 120);
    EXPECT_GT(flModifyTime(tmp.dir().c_str()), 0);  // trailing backslash
    EXPECT_EQ(flPathMissing(), 0);
    EXPECT_EQ(flModifyTime(tmp.path("missing").c_str()), 0);
    EXPECT_EQ(flPathMissing(), 1);
    EXPECT_EQ(flModifyTime(""), 0);
    EXPECT_EQ(flModifyTime(nullptr), 0);
}
