// Record exchange files: written from a form and read back, the record name
// block, the old layout, a changed form, cut files and a full disk.
#include <gtest/gtest.h>
#include <algorithm>
#include "foundation/flfile.h"
#include "model/qzfhdr.h"
#include "rtdatabase/rcddb.h"
#include "rtdatabase/rcdimage.h"
#include "rtdatabase/xrcfile.h"
#include "tests/rtdatabase/rdbtest_util.h"
#include "tests/support/msgrecorder.h"

using namespace rdbtest;

namespace {
// Writes images of an order form to exchange files, reads them back through the raw, load and
// import calls, and compares bytes, codes and messages. A test opens a form window under the
// fixture's host, builds an image against that form's id and writes it; several then alter the
// file's bytes before reading. A changed form is simply another window made with a different field
// name or time. The tests own the handles of images and ids and free them themselves.
struct Xrc : testing::Test {
    DbHooks hooks;
    HWND host = nullptr;
    RdbDir dir;
    void SetUp() override { host = newHost(); }
    void TearDown() override
    {
        // The host may already be gone, so it is destroyed only if it is still a window.
        if (IsWindow(host)) DestroyWindow(host);
    }
    // The path stays the same in each call, so two windows stand for one form that differs only in
    // its field name or saving time.
    HWND window(const char* qty = "Qty", int32_t time = 1000) { return orderWindow(host, dir + "order.qz", qty, time); }
    // Setting the text returns the handle to go on with, which replaces the old one. The id is
    // needed for both calls and is freed only after them. The caller owns the image.
    GmHandle image(HWND v, const char* customer)
    {
        GmHandle id = rcdFormIdOf(v);
        GmHandle img = rcdEmptyImage(id);
        img = rcdSetNamedText(img, id, "Customer", customer);
        gmFree(id);
        return img;
    }
    // An old-layout file: the header, the form's packed header with the
    // update time given, and the image.
    void writeOld(HWND v, const std::string& path, int32_t time, GmHandle img)
    {
        HANDLE h = flCreate(path.c_str(), false);
        // The order of the writes is the layout: 40 bytes of header, the packed form, then the
        // image, which therefore ends the file.
        ASSERT_EQ(40, qzfWriteHdrAs(h, "KZRCD", "3.0"));
        GmHandle packed = qzfFormToFile(wsGetForm(v));
        {
            GmLock<uint8_t> p(packed);
            // The time is patched in the packed copy, so the open form keeps its own. The braces
            // release the lock before the handle is written.
            memcpy(p.get() + 6, &time, 4);
        }
        flWriteBlock(h, packed);
        flWriteBlock(h, img);
        flClose(h);
        gmFree(packed);
    }
};

// Free space on every drive: the given number of bytes.
uint64_t& freeBytes()
{
    // Held in a static because the system's callback signature has no room for a test's own data.
    static uint64_t n = 0;
    return n;
}
// Stands in for the system's free space query: it ignores the drive, reports the same number for
// all three sizes and answers success.
BOOL WINAPI fakeXrcFree(LPCSTR, PULARGE_INTEGER avail, PULARGE_INTEGER total, PULARGE_INTEGER free)
{
    avail->QuadPart = freeBytes();
    total->QuadPart = free->QuadPart = freeBytes();
    return TRUE;
}
}  // namespace

TEST_F(Xrc, WrittenAndReadBackGivesTheSameImageAndName)
{
    HWND v = window();
    GmHandle img = image(v, "Harbour");
    const std::string path = dir + "first.xrc";
    ASSERT_EQ(1, xrcWriteFile(v, path.c_str(), img, "First"));
    EXPECT_EQ(kQzfKindRecordsX, qzfFileKind(path.c_str(), false));
    char name[32];
    int code = -1;
    GmHandle id = rcdFormIdOf(v);
    GmHandle back = xrcReadFile(path.c_str(), id, name, &code);
    // The code started at -1, so the 0 was set by the reader.
    EXPECT_EQ(0, code);
    EXPECT_STREQ("First", name);
    EXPECT_EQ(bytesOf(img), bytesOf(back));
    gmFree(back);
    back = xrcLoadFile(v, path.c_str(), name);
    EXPECT_EQ(bytesOf(img), bytesOf(back));
    gmFree(back);
    // The form merely saved again since loads without a question.
    HWND later = window("Qty", 9000);
    MsgRecorder rec;
    back = xrcLoadFile(later, path.c_str());
    EXPECT_EQ(bytesOf(img), bytesOf(back));
    EXPECT_EQ(0u, rec.count());
    gmFree(back);
    gmFree(id);
    gmFree(img);
}

TEST_F(Xrc, ANameOfThirtyOneCharactersGivesABlockOfThirtyEightBytes)
{
    HWND v = window();
    GmHandle img = image(v, "x");
    const std::string path = dir + "long.xrc";
    const std::string name31(31, 'N');
    // The name passed has 34 characters; the last three must be dropped so that it fits 32 bytes
    // with its NUL.
    ASSERT_EQ(1, xrcWriteFile(v, path.c_str(), img, (name31 + "cut").c_str()));
    const Bytes b = fileBytes(path);
    ASSERT_GT(b.size(), 38u);
    // The name block ends the file: 4 bytes of length, 2 of kind, 31 characters and a NUL make 38,
    // and the length counts itself.
    EXPECT_EQ(38, get32(b, b.size() - 38));
    EXPECT_EQ("2C01", hexOf(Bytes(b.end() - 34, b.end() - 32)));
    char name[32];
    int code;
    GmHandle back = xrcReadFileRaw(path.c_str(), nullptr, name, &code);
    EXPECT_EQ(name31, name);
    gmFree(back);
    // A name block without its NUL, and one of 40 characters, are cut.
    Bytes noNul = b;
    // Overwrites the final NUL, so the reader has to stop by length and still give 31 characters.
    noNul.back() = 'X';
    putFile(path, noNul);
    back = xrcReadFileRaw(path.c_str(), nullptr, name, &code);
    EXPECT_NE(nullptr, back);
    EXPECT_EQ(name31, name);
    gmFree(back);
    // Replaces the 38-byte name block with one of 40 characters, more than the name buffer holds.
    Bytes longer(b.begin(), b.end() - 38);
    const Bytes block = textBlock(std::string(40, 'L'));
    longer.insert(longer.end(), block.begin(), block.end());
    putFile(path, longer);
    back = xrcReadFileRaw(path.c_str(), nullptr, name, &code);
    EXPECT_EQ(std::string(31, 'L'), name);
    gmFree(back);
    gmFree(img);
}

TEST_F(Xrc, ARenamedFieldIsRefusedOnLoadAndAskedOnImport)
{
    HWND v = window();
    GmHandle img = image(v, "Harbour");
    const std::string path = dir + "old.xrc";
    ASSERT_EQ(1, xrcWriteFile(v, path.c_str(), img, "First"));
    HWND renamed = window("Amount", 9000);
    MsgRecorder rec;
    EXPECT_EQ(nullptr, xrcLoadFile(renamed, path.c_str()));
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ("Form had been changed. Can not import the record file.", rec.last().text);
    rec.answer(IDOK);
    GmHandle fileId = nullptr;
    int exact = -1;
    // With somewhere to put the file's definition, import asks instead of refusing. After OK the
    // image comes back unchanged, and exact is 0 to say that the fields differ.
    GmHandle back = xrcImportFile(renamed, path.c_str(), &fileId, &exact);
    EXPECT_EQ("Form had been changed and not all fields will match.  OK to continue?", rec.last().text);
    EXPECT_EQ(bytesOf(img), bytesOf(back));
    EXPECT_EQ(0, exact);
    GmHandle own = rcdFormIdOf(v);
    // The definition handed out is that of the form that wrote the file, not of the renamed one.
    EXPECT_EQ(bytesOf(own), bytesOf(fileId));
    gmFree(own);
    gmFree(fileId);
    gmFree(back);
    rec.answer(IDCANCEL);
    // The handle was just freed; clearing it also shows that Cancel hands out no definition.
    fileId = nullptr;
    EXPECT_EQ(nullptr, xrcImportFile(renamed, path.c_str(), &fileId, &exact));
    EXPECT_EQ(nullptr, fileId);
    // Without asking for the file's definition the code is shown.
    rec.clear();
    EXPECT_EQ(nullptr, xrcImportFile(renamed, path.c_str(), nullptr, &exact));
    EXPECT_EQ("Form had been changed. Can not import the record file.", rec.last().text);
    // The unchanged form imports it exactly.
    back = xrcImportFile(v, path.c_str(), &fileId, &exact);
    EXPECT_EQ(1, exact);
    gmFree(back);
    gmFree(img);
}

TEST_F(Xrc, OldLayoutFilesOfTheSameFormOnly)
{
    HWND v = window();
    GmHandle img = image(v, "Harbour");
    const std::string same = dir + "same.xrc", later = dir + "later.xrc";
    // The window's time is 1000 by default, so this file agrees with the form and the next differs
    // by its time alone.
    writeOld(v, same, 1000, img);
    writeOld(v, later, 2000, img);
    EXPECT_TRUE(xrcIsOldFormat(same.c_str()));
    MsgRecorder rec;
    GmHandle back = xrcLoadFile(v, same.c_str());
    EXPECT_EQ(bytesOf(img), bytesOf(back));
    gmFree(back);
    EXPECT_EQ(0u, rec.count());
    // A form saved since: no difference is forgiven in the old layout.
    EXPECT_EQ(nullptr, xrcLoadFile(v, later.c_str()));
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ("Form had been changed. Can not import the record file.", rec.last().text);
    // Another form's old file names that form.
    HWND other = orderWindow(host, dir + "tax.qz");
    EXPECT_EQ(nullptr, xrcLoadFile(other, same.c_str()));
    EXPECT_EQ("The database is for order.qz, not for the current form.", rec.last().text);
    gmFree(img);
}

TEST_F(Xrc, OldLayoutImagesDamagedWithinTheirLengthAreSaid)
{
    // Image bytes (its length word kept) damaged at places of a fixed
    // pseudo-random sequence: a record that walks loads quietly, one that
    // does not says "Failed reading XRC file." as the current layout does.
    HWND v = window();
    GmHandle img = image(v, "Harbour");
    const std::string good = dir + "oldgood.xrc", bad = dir + "oldbad.xrc";
    writeOld(v, good, 1000, img);
    const Bytes whole = fileBytes(good);
    // The image is the last block, so its start is the file size less its own length.
    const size_t imageAt = whole.size() - bytesOf(img).size();
    // The fixed seed gives the same damage in every run, so a failing round can be repeated.
    Rng rng(0x01dc);
    LeakCheck leaks;
    int said = 0;
    for (int i = 0; i < 120; ++i) {
        Bytes b = whole;
        for (int k = 0; k < 2; ++k)
            damagePlain(b, imageAt + 4 + rng.below(static_cast<uint32_t>(b.size() - imageAt - 4)),
                        static_cast<int32_t>(rng.next()), rng.below(4), rng);
        putFile(bad, b);
        for (int import = 0; import < 2; ++import) {
            // A new recorder for each call makes the count below belong to that call alone.
            MsgRecorder rec;
            int exact = 0;
            GmHandle back = import ? xrcImportFile(v, bad.c_str(), nullptr, &exact, nullptr)
                                   : xrcLoadFile(v, bad.c_str());
            if (back) {
                // An image that was let through must still be walkable, so its fields can be
                // counted.
                EXPECT_GE(rcdFieldCount(back), 0);
                EXPECT_EQ(0u, rec.count());
            } else {
                ++said;
                ASSERT_EQ(1u, rec.count()) << i << " " << hexOf(b);
                EXPECT_EQ("Failed reading XRC file.", rec.last().text);
            }
            gmFree(back);
        }
    }
    // Guards the test itself: if no damage were ever noticed, the refusal branch would not have
    // been tried.
    EXPECT_GT(said, 0);
    EXPECT_EQ(0, leaks.delta());
    gmFree(img);
}

TEST_F(Xrc, CutFilesLoadNothingAfterTheReadingMessage)
{
    HWND v = window();
    GmHandle img = image(v, "Harbour");
    const std::string path = dir + "whole.xrc", cut = dir + "cut.xrc";
    ASSERT_EQ(1, xrcWriteFile(v, path.c_str(), img, "First"));
    const Bytes whole = fileBytes(path);
    LeakCheck leaks;
    // The name block of "First" takes 4 + 2 + 6 = 12 bytes, so cutting 38 reaches back into what
    // stands before it. Cutting one byte leaves the block shorter than its length word says.
    for (size_t n : {size_t(0), size_t(20), size_t(40), size_t(44), size_t(60), whole.size() / 2, whole.size() - 38,
                     whole.size() - 1}) {
        putFile(cut, Bytes(whole.begin(), whole.begin() + n));
        MsgRecorder rec;
        EXPECT_EQ(nullptr, xrcLoadFile(v, cut.c_str())) << n;
        char name[32];
        int code = 0;
        EXPECT_EQ(nullptr, xrcReadFileRaw(cut.c_str(), nullptr, name, &code)) << n;
    }
    // A type word of neither layout: nothing loaded, nothing said.
    Bytes foreign = whole;
    // Twelve bytes are replaced, the name and its padding of zeros, so nothing of the old type
    // word remains.
    memcpy(&foreign[16], "FORMDB\0\0\0\0\0\0", 12);
    putFile(cut, foreign);
    MsgRecorder rec;
    EXPECT_EQ(nullptr, xrcLoadFile(v, cut.c_str()));
    EXPECT_EQ(0u, rec.count());
    EXPECT_EQ(0, leaks.delta());
    gmFree(img);
}

TEST_F(Xrc, TooLittleFreeSpaceCreatesNothing)
{
    HWND v = window();
    GmHandle img = image(v, "Harbour");
    const std::string path = dir + "full.xrc";
    FlOsHooks saved = flGetOsHooks();
    // Only the free space query is replaced in this copy; the other hooks stay real.
    FlOsHooks hooks = saved;
    hooks.diskFreeEx = fakeXrcFree;
    freeBytes() = 200;
    flSetOsHooks(&hooks);
    MsgRecorder rec;
    EXPECT_EQ(0, xrcWriteFile(v, path.c_str(), img, "First"));
    // Restored before the checks, because a failing ASSERT leaves the test at once and would keep
    // the fake in place.
    flSetOsHooks(&saved);
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ("Not enouth disk space for saving file", rec.last().text);
    // The space check comes before the file is created, so not even an empty file is left.
    EXPECT_FALSE(flExists(path.c_str()));
    gmFree(img);
}

TEST_F(Xrc, AFailedWriteLeavesTheOldFileAndAnswersNothing)
{
    HWND v = window();
    GmHandle img = image(v, "Harbour");
    const std::string path = dir + "kept.xrc";
    ASSERT_EQ(1, xrcWriteFile(v, path.c_str(), img, "First"));
    const Bytes before = fileBytes(path);
    // Makes writes fail for as long as the object lives; its destructor puts the saved hooks back
    // on every way out of the block.
    struct FailWrites {
        FlOsHooks saved = flGetOsHooks();
        // Fails as a full disk would, with no bytes written and the error code set. It is static
        // because the hook is a plain function pointer.
        static BOOL WINAPI fail(HANDLE, LPCVOID, DWORD, LPDWORD done, LPOVERLAPPED)
        {
            if (done) *done = 0;
            SetLastError(ERROR_DISK_FULL);
            return FALSE;
        }
        FailWrites()
        {
            FlOsHooks h = saved;
            h.writeFile = fail;
            flSetOsHooks(&h);
        }
        ~FailWrites() { flSetOsHooks(&saved); }
    };
    MsgRecorder rec;
    // The file already exists, so writing asks first; Yes lets it go on to the failing write.
    rec.answer(IDYES);
    {
        FailWrites fail;
        EXPECT_EQ(0, xrcWriteFile(v, path.c_str(), img, "Second"));
    }
    // Read after the inner block has ended: the file still holds the first record byte for byte.
    EXPECT_EQ(before, fileBytes(path));
    // The overwrite question, then the write error naming the file.
    ASSERT_GE(rec.count(), 2u);
    EXPECT_NE(std::string::npos, rec.boxes()[0].text.find(path));
    EXPECT_NE(std::string::npos, rec.last().text.find(path));
    gmFree(img);
}
