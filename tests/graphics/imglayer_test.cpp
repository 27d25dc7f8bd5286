// The imaging layer: every format loads at its size with its colours, saves
// reload, codes and messages, damaged and hostile input.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include "graphics/imglayer.h"
#include "graphics/jpgopt.h"
#include "foundation/msg.h"
#include "model/obj.h"
#include "tests/graphics/imgtest_util.h"
#include "tests/support/msgrecorder.h"

namespace {
// A tolerance of 0 asks for exact colours; a negative one skips the colour probes and leaves only
// the size to be checked.
struct Fixture {
    const char* name;
    Bytes bytes;
    int tolerance;   // per channel
};

// Both the plain loading test and the damage test run over this list, so a format added here gets
// both. Its picture must be 6 x 4 and, unless its tolerance is negative, show the probe colours.
std::vector<Fixture> allFixtures()
{
    return {
        {"bmp", encodeAs(kImgFmtBmp), 0},
        {"png", wicEncode(GUID_ContainerFormatPng, false), 0},
        {"jpg", encodeAs(kImgFmtJpeg444, 255), -1},   // one-pixel detail: size only
        {"gif", wicEncode(GUID_ContainerFormatGif, true), 0},
        {"tif", encodeAs(kImgFmtTif), 0},
        {"ico", icoBytes(), 0},
        {"pcx", encodeAs(kImgFmtPcx), 0},
    };
}

// Compares blue, green and red in turn. The casts to int matter: an unsigned difference such as 0
// - 1 would wrap to a huge value instead of 1.
bool closeTo(uint32_t a, uint32_t b, int tol)
{
    for (int s = 0; s < 24; s += 8)
        if (std::abs(static_cast<int>((a >> s) & 255) - static_cast<int>((b >> s) & 255)) > tol) return false;
    return true;
}

int loadBytes(const Bytes& b, ImgBitmapDesc* d) { return imgLoadMemory(b.data(), static_cast<uint32_t>(b.size()), d); }
}  // namespace

TEST(ImgLoad, EveryFormatLoadsAtItsSizeWithItsColours)
{
    LeakCheck leaks;
    for (const Fixture& f : allFixtures()) {
        SCOPED_TRACE(f.name);
        // Stops here if the encoder produced nothing, so that its failure isn't mistaken for one
        // of the loader.
        ASSERT_FALSE(f.bytes.empty());
        ImgBitmapDesc d;
        ASSERT_EQ(loadBytes(f.bytes, &d), kImgOk);
        EXPECT_EQ(d.width, 6);
        EXPECT_EQ(d.height, 4);
        // Probes: the four colour columns of the top row and two further pixels.
        const int probes[][3] = {{0, 0, 0xFF0000}, {1, 0, 0x00FF00}, {2, 0, 0x0000FF}, {3, 0, 0xFFFF00},
                                 {4, 2, 0xFF00FF}, {1, 1, 0x808080}};
        for (const auto& p : probes) {
            // Skips the colours for the JPEG fixture, whose one-pixel columns don't survive its
            // compression; larger areas have a test of their own.
            if (f.tolerance < 0) continue;
            EXPECT_TRUE(closeTo(dibPixel(d.dib, p[0], p[1]), static_cast<uint32_t>(p[2]), f.tolerance))
                << p[0] << "," << p[1] << " " << std::hex << dibPixel(d.dib, p[0], p[1]);
        }
        imgDescFree(&d);
    }
    EXPECT_EQ(leaks.delta(), 0);
}

// JPEG keeps colours of areas, not of single pixels: four 8 x 8 quadrants.
TEST(ImgLoad, JpegKeepsItsColoursWithinATolerance)
{
    // JPEG codes blocks of 8 x 8, so here each block has one colour and no edge runs through it.
    // The probes at 3 and 12 lie well inside their quadrants.
    GmHandle dib = makeDib24(16, 16, [](int x, int y) {
        return x < 8 ? (y < 8 ? 0xFF0000u : 0x0000FFu) : (y < 8 ? 0x00FF00u : 0xFFFFFFu);
    });
    ImgBitmapDesc d;
    ASSERT_EQ(imgDibToDesc(&d, dib), kImgOk);
    GmHandle jpg = nullptr;
    ASSERT_EQ(imgEncode(&d, kImgFmtJpeg444, imgQualityFactor(90), &jpg), kImgOk);
    // The descriptor is released before the load below fills the same variable again, which would
    // otherwise overwrite what it holds.
    imgDescFree(&d);
    Bytes b = blockBytes(jpg);
    gmFree(jpg);
    ASSERT_EQ(loadBytes(b, &d), kImgOk);
    EXPECT_EQ(d.width, 16);
    EXPECT_EQ(d.height, 16);
    // 64 is a quarter of the channel range: wide enough for lossy coding, narrow enough to tell
    // the four colours apart.
    EXPECT_TRUE(closeTo(dibPixel(d.dib, 3, 3), 0xFF0000, 64)) << std::hex << dibPixel(d.dib, 3, 3);
    EXPECT_TRUE(closeTo(dibPixel(d.dib, 12, 3), 0x00FF00, 64)) << std::hex << dibPixel(d.dib, 12, 3);
    EXPECT_TRUE(closeTo(dibPixel(d.dib, 3, 12), 0x0000FF, 64)) << std::hex << dibPixel(d.dib, 3, 12);
    EXPECT_TRUE(closeTo(dibPixel(d.dib, 12, 12), 0xFFFFFF, 64)) << std::hex << dibPixel(d.dib, 12, 12);
    imgDescFree(&d);
}

TEST(ImgLoad, DescriptorKeepsSizesAtTheirOffsets)
{
    GmHandle dib = fixtureDib();
    ImgBitmapDesc d;
    ASSERT_EQ(imgDibToDesc(&d, dib), kImgOk);
    // The descriptor is viewed as 32-bit words, so index i stands for byte offset 4 x i. Moving a
    // field shifts these numbers and fails the test.
    int32_t raw[26];
    memcpy(raw, &d, sizeof raw);
    EXPECT_EQ(raw[2], 6);    // offset 8
    EXPECT_EQ(raw[3], 4);    // offset 12
    d.halftoneX = d.halftoneY = 100;
    // raw is a snapshot, so it has to be copied again to show the halftone fields just set.
    memcpy(raw, &d, sizeof raw);
    EXPECT_EQ(raw[18], 100);  // offset 72
    EXPECT_EQ(raw[19], 100);  // offset 76
    imgDescFree(&d);
}

TEST(ImgSave, FilesReloadPixelIdenticalOrAtTheirSize)
{
    LeakCheck leaks;
    // The JPEG options answer the remembered choice without their dialog.
    JpgOptionsRunner oldRunner = jpgSetOptionsRunner([](HWND, int16_t*, int16_t*) { return 1; });
    std::string dir = tempDir();
    struct Case { int16_t type; const char* file; bool exact; };
    const Case cases[] = {{kImgExportBmp, "a.bmp", true}, {kImgExportTif, "a.tif", true},
                          {kImgExportPcx, "a.pcx", true}, {kImgExportJpg, "a.jpg", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string path = dir + c.file;
        // Removes what an earlier run may have left, so the reload below can't succeed on an old
        // file.
        DeleteFileA(path.c_str());
        GmHandle dib = fixtureDib();
        ASSERT_EQ(imgSaveDibFile(nullptr, dib, path.c_str(), c.type), 1);
        ImgBitmapDesc d;
        ASSERT_EQ(imgLoadFile(path.c_str(), &d), kImgOk);
        EXPECT_EQ(d.width, 6);
        EXPECT_EQ(d.height, 4);
        if (c.exact) {
            // Compares with the source DIB after the save, so saving must leave the caller's DIB
            // usable; the test frees it itself further down.
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 6; ++x) EXPECT_EQ(dibPixel(d.dib, x, y), dibPixel(dib, x, y)) << x << "," << y;
        }
        imgDescFree(&d);
        gmFree(dib);
        // Nothing is left beside the file.
        EXPECT_EQ(GetFileAttributesA((path + ".~qz").c_str()), INVALID_FILE_ATTRIBUTES);
        DeleteFileA(path.c_str());
    }
    // The runner outlives the test, so the former one is put back for the tests that follow.
    jpgSetOptionsRunner(oldRunner);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(ImgSave, FormatAndQualityFollowTheLastChoice)
{
    JpgOptionsRunner oldRunner = jpgSetOptionsRunner([](HWND, int16_t*, int16_t*) { return 1; });
    // The last format and the remembered JPEG choice carry over between calls. Both are set to
    // known values first, so the results don't depend on which tests ran before.
    imgResetLastFormat();
    jpgSetRemembered(10, 50);
    int16_t f = 0, q = 0;
    ASSERT_EQ(imgSaveFormat(nullptr, kImgExportBmp, &f, &q), 1);
    EXPECT_EQ(f, 6);
    EXPECT_EQ(q, 1);
    // The factor maps percent to 0..255 and drops the fraction: 1 gives 2.55, so 2, and 50 gives
    // 127.5, so 127.
    EXPECT_EQ(imgQualityFactor(q), 2);
    ASSERT_EQ(imgSaveFormat(nullptr, kImgExportJpg, &f, &q), 1);
    EXPECT_EQ(f, 10);
    EXPECT_EQ(q, 50);
    EXPECT_EQ(imgQualityFactor(q), 127);
    ASSERT_EQ(imgSaveFormat(nullptr, kImgExportBmp, &f, &q), 1);
    EXPECT_EQ(f, 6);
    // The format returns to 6 but the quality stays at the 50 of the JPEG call before. The first
    // BMP call still gave 1, so the order of these calls matters.
    EXPECT_EQ(q, 50);
    ASSERT_EQ(imgSaveFormat(nullptr, kImgExportPcx, &f, &q), 1);
    EXPECT_EQ(f, 1);
    ASSERT_EQ(imgSaveFormat(nullptr, kImgExportTif, &f, &q), 1);
    EXPECT_EQ(f, 3);
    // Type 9 still succeeds and leaves the format at 3, the one the TIF call just gave.
    ASSERT_EQ(imgSaveFormat(nullptr, 9, &f, &q), 1);
    EXPECT_EQ(f, 3);
    imgResetLastFormat();
    jpgSetOptionsRunner(oldRunner);
}

TEST(ImgSave, CancelledJpegOptionsWriteNothing)
{
    std::string path = tempDir() + "cancel.jpg";
    DeleteFileA(path.c_str());
    // Answering 0 stands for the user cancelling the options. The save must then return
    // kImgCancelled and create no file.
    JpgOptionsRunner old = jpgSetOptionsRunner([](HWND, int16_t*, int16_t*) { return 0; });
    GmHandle dib = fixtureDib();
    EXPECT_EQ(imgSaveDibFile(nullptr, dib, path.c_str(), kImgExportJpg), kImgCancelled);
    EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
    jpgSetOptionsRunner(old);
    gmFree(dib);
}

TEST(ImgSave, AFailedWriteLeavesTheOldFile)
{
    std::string path = tempDir() + "keep.pcx";
    // Three known bytes stand in for the user's earlier file. Output goes to the temporary name
    // first, so a failure there must leave these untouched.
    putFile(path, Bytes{1, 2, 3});
    GmHandle dib = fixtureDib();
    ImgBitmapDesc d;
    ASSERT_EQ(imgDibToDesc(&d, dib), kImgOk);
    // A directory where the temporary file would go makes the write fail.
    CreateDirectoryA((path + ".~qz").c_str(), nullptr);
    EXPECT_EQ(imgSaveFile(path.c_str(), &d, kImgFmtPcx, 0), kImgWriteFailed);
    EXPECT_EQ(fileBytes(path), (Bytes{1, 2, 3}));
    // The blocking directory has to go, or later saves to this name would fail as well.
    RemoveDirectoryA((path + ".~qz").c_str());
    imgDescFree(&d);
    DeleteFileA(path.c_str());
}

TEST(ImgErrors, LoadErrorBoxShowsContextCodePathAndText)
{
    msgInit(nullptr, "Quillvane Pro");
    MsgRecorder rec;
    imgShowLdError(nullptr, -9, "Import Error", "C:\\x\\a.png");
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().caption, "Quillvane Pro Message");
    EXPECT_EQ(rec.last().text, "Import Error\nImaging error (-9)\nC:\\x\\a.png\nIncorrect file type");
    // The type also carries button flags; the mask keeps only the icon bits for the comparison.
    EXPECT_EQ(rec.last().type & MB_ICONMASK, static_cast<unsigned>(MB_ICONWARNING));
    struct Row { int32_t code; const char* text; };
    // Codes may share a text, as 2 and -10 do for a missing file. -20 and -23 show the general
    // text, and the number in the box is then what tells them apart.
    const Row rows[] = {{-20, "Internal or Unrecognized Error!"}, {-23, "Internal or Unrecognized Error!"},
                        {2, "File does not exist"}, {-10, "File does not exist"}, {-3, "Not enough memory"},
                        {-8, "Invalid file name"}, {-11, "Invalid width/height"}, {-14, "Failed to open file"},
                        {50, "Format not supported"}, {-76, "Unexpected EOL encountered"},
                        {-90, "Scanner operation cancelled."}, {-7, "Read error"}};
    for (const Row& r : rows) {
        imgShowLdError(nullptr, r.code, "c", "f");
        EXPECT_EQ(rec.last().text, std::string("c\nImaging error (") + std::to_string(r.code) + ")\nf\n" + r.text);
    }
}

TEST(ImgErrors, MessageTakesLongTextsWhole)
{
    MsgRecorder rec;
    // A name this long goes far beyond the usual path limit of 260. The closing "|7" shows that
    // the end of the text arrives too and isn't cut off.
    std::string longName(1000, 'x');
    imgMessageF(nullptr, "Line", MB_ICONINFORMATION, "%s|%d", longName.c_str(), 7);
    EXPECT_EQ(rec.last().text, "Line\n" + longName + "|7");
}

TEST(ImgLoad, CodesOfFilesThatCannotBeRead)
{
    LeakCheck leaks;
    std::string dir = tempDir();
    putFile(dir + "text.png", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '\n'});
    putFile(dir + "empty.bmp", Bytes{});
    putFile(dir + "real.jpg", wicEncode(GUID_ContainerFormatPng, false));   // a PNG by another name
    Bytes eps = {'%', '!', 'P', 'S', '-', 'A', 'd', 'o', 'b', 'e'};
    putFile(dir + "a.eps", eps);
    Bytes huge = encodeAs(kImgFmtBmp);
    // Bytes 18 and 22 of a BMP file hold width and height: 14 bytes of file header, then 4 and 8
    // into the info header.
    put32(huge, 18, 100000);
    put32(huge, 22, 100000);
    putFile(dir + "huge.bmp", huge);
    struct Case { std::string path; int code; };
    // Content decides, not the extension: the PNG named .jpg loads, and plain text named .png is
    // an incorrect type. The 270-letter name exceeds the path limit and is refused as a name,
    // while a directory exists but can't be opened as a file.
    const Case cases[] = {
        {dir + "missing.png", 2},          {dir + "text.png", -9},  {dir + "empty.bmp", -9},
        {dir + "real.jpg", 1},             {dir + "a.eps", 50},     {dir + "huge.bmp", -11},
        {dir + std::string(270, 'n'), -8}, {dir, -14},
    };
    for (const Case& c : cases) {
        ImgBitmapDesc d;
        EXPECT_EQ(imgLoadFile(c.path.c_str(), &d), c.code) << c.path;
        // Runs after failed loads too, so a failed load has to leave the descriptor in a state
        // that can be freed.
        imgDescFree(&d);
    }
    MsgRecorder rec;
    EXPECT_EQ(imgLoadFileDib(nullptr, (dir + "text.png").c_str()), nullptr);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "Import Error\nImaging error (-9)\n" + dir + "text.png\nIncorrect file type");
    // Both start at 5, which is neither side of the picture, so values that were not written are
    // noticed.
    int32_t w = 5, h = 5;
    EXPECT_EQ(imgGetFileSize(nullptr, (dir + "real.jpg").c_str(), &w, &h), 1);
    EXPECT_EQ(w, 6);
    EXPECT_EQ(h, 4);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(ImgLoad, HugeSidesAreRefusedBeforeAnyPixels)
{
    Bytes png = wicEncode(GUID_ContainerFormatPng, false);
    // IHDR width and height, big-endian.
    const uint8_t big[4] = {0, 1, 0x86, 0xA0};   // 100000
    // The PNG signature takes 8 bytes and the chunk's length and type 8 more, so width is at 16
    // and height at 20. The chunk's checksum no longer matches, yet the size code is expected, so
    // the sides must be judged first.
    memcpy(&png[16], big, 4);
    memcpy(&png[20], big, 4);
    ImgBitmapDesc d;
    EXPECT_EQ(loadBytes(png, &d), kImgBadSize);
    Bytes pcx = encodeAs(kImgFmtPcx);
    // These are the right and bottom limits in the PCX header. They are 16-bit fields, which
    // couldn't hold the 100000 used for the PNG.
    put16(pcx, 8, 30000);
    put16(pcx, 10, 30000);
    EXPECT_EQ(loadBytes(pcx, &d), kImgBadSize);
}

// Every fixture, cut short and with bytes changed, ends in a picture or a
// listed error code; nothing leaks, also when memory runs out.
TEST(ImgLoad, DamagedFixturesEndInAPictureOrACode)
{
    MsgRecorder rec;
    LeakCheck leaks;
    // The fixed seed gives the same damage in each run, so a failure can be repeated.
    Rng rng(4321);
    const int allowed[] = {kImgOk, kImgDamaged, kImgUnknownContent, kImgBadSize, kImgSubtype,
                           kImgNoMemory, kImgNotSupported};
    for (const Fixture& f : allFixtures()) {
        SCOPED_TRACE(f.name);
        for (int i = 0; i < 60; ++i) {
            Bytes b = f.bytes;
            // Of the 60 rounds, 20 cut the file, possibly to nothing, and 40 alter one to four
            // bytes. The XOR value is 1 to 255 and not 0, so each step really changes its byte.
            if (i % 3 == 0) b.resize(rng.below(static_cast<uint32_t>(b.size())));
            else
                for (int k = 0, n = 1 + rng.below(4); k < n; ++k) b[rng.below(static_cast<uint32_t>(b.size()))] ^= static_cast<uint8_t>(1 + rng.below(255));
            // Rounds 9, 19 and so on also fail one of the first three allocations, so running out
            // of memory is met together with damaged input. That is why kImgNoMemory is among the
            // allowed codes.
            if (i % 10 == 9) gmFailAfter(1 + rng.below(3));
            GuardedBytes g(8192);
            const unsigned char* at = g.place(b);
            ImgBitmapDesc d;
            int rc = imgLoadMemory(at, static_cast<uint32_t>(b.size()), &d);
            gmFailAfter(0);
            EXPECT_NE(std::find(std::begin(allowed), std::end(allowed), rc), std::end(allowed)) << rc;
            // Damage may still leave a readable picture; then its width has to be within the
            // limits and its DIB must have a size.
            if (rc == kImgOk) {
                EXPECT_GT(d.width, 0);
                EXPECT_LE(d.width, kImgMaxSide);
                EXPECT_EQ(dibTotalSizeOf(d.dib) > 0, true);
            }
            imgDescFree(&d);
        }
    }
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(ImgLoad, ImageKindsByContent)
{
    // Only the first 20 bytes are offered, so the kind must be recognised from the start of the
    // file without the rest.
    EXPECT_EQ(imgKindOfBytes(encodeAs(kImgFmtBmp).data(), 20), kImgKindBmp);
    Bytes png = wicEncode(GUID_ContainerFormatPng, false);
    EXPECT_EQ(imgKindOfBytes(png.data(), static_cast<uint32_t>(png.size())), kImgKindPng);
    Bytes jpg = encodeAs(kImgFmtJpeg444, 127);
    EXPECT_EQ(imgKindOfBytes(jpg.data(), static_cast<uint32_t>(jpg.size())), kImgKindJpg);
    Bytes pcx = encodeAs(kImgFmtPcx);
    EXPECT_EQ(imgKindOfBytes(pcx.data(), static_cast<uint32_t>(pcx.size())), kImgKindPcx);
    EXPECT_EQ(imgKindOfBytes("text", 4), 0);
}

TEST(ImgScan, SeamDecidesSelectionAndAcquisition)
{
    MsgRecorder rec;
    // Static because the scanner's functions are plain pointers: a lambda that captures can't
    // become one, but it may use a static without capturing it.
    static int acquireResult;
    ImgScanner fake = {[](HWND) { return 1; }, [](HWND) -> int { return kImgCancelled; },
                       [](HWND, ImgBitmapDesc* d) -> int {
                           // The descriptor is filled only on success, so in the other cases the
                           // caller has nothing but the code to go by.
                           if (acquireResult == kImgOk) imgDibToDesc(d, fixtureDib());
                           return acquireResult;
                       }};
    imgSetScanner(&fake);
    HWND w = CreateWindowA("STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(imgScanSelectSource(w), 0);
    EXPECT_EQ(rec.count(), 0u);   // cancelled: no message
    acquireResult = kImgCancelled;
    EXPECT_EQ(imgScanAcquire(w, 1), nullptr);
    EXPECT_EQ(rec.count(), 0u);
    acquireResult = kImgOk;
    GmHandle obj = imgScanAcquire(w, 1);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obGetType(obj), kObtBitmap);
    gmFree(obj);
    acquireResult = -80;
    EXPECT_EQ(imgScanAcquire(w, 1), nullptr);
    ASSERT_EQ(rec.count(), 1u);
    // The empty line in the middle is the place of the file path, which a scan doesn't have.
    EXPECT_EQ(rec.last().text, "Scan Error\nImaging error (-80)\n\nScanner not turned on or no scanner available.");
    fake.available = [](HWND) { return 0; };
    imgSetScanner(&fake);
    EXPECT_EQ(imgScanSelectSource(w), 0);
    EXPECT_EQ(rec.last().text, "No scan (Twain) source installed.");
    // fake is a local variable, so it must be taken out again before the test returns and its
    // pointer goes stale.
    imgSetScanner(nullptr);
    DestroyWindow(w);
}
