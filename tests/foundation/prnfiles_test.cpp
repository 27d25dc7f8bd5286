// The "Print to Files" device: its DCs answer Letter at their reference
// device's resolution, each sheet
// of a finished document is written as "<document>-NNN.emf" holding only
// its own drawing, aborted documents leave nothing, and damaged recordings
// are refused without a crash.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <string>
#include <vector>
#include "foundation/cfg.h"
#include "foundation/prnfiles.h"
#include "tests/foundation/fltestdir.h"
#include "tests/support/damage.h"

namespace {
// The folder setting pointed at a scratch folder for one test.
class PrintFolder {
public:
    PrintFolder()
    {
        had_ = cfgGetStr("PrintFolder", old_) != 0;
        cfgSetStr("PrintFolder", dir_.dir().c_str());
    }
    ~PrintFolder()
    {
        if (had_) cfgSetStr("PrintFolder", old_);
        else cfgSetStr("PrintFolder", "");
    }
    const std::string& dir() const { return dir_.dir(); }

private:
    FlTestDir dir_;
    char old_[kCfgMaxText] = "";
    bool had_ = false;
};

std::vector<std::string> emfNames(const std::string& dir)
{
    std::vector<std::string> out;
    WIN32_FIND_DATAA f;
    HANDLE h = FindFirstFileA((dir + "*.emf").c_str(), &f);
    if (h == INVALID_HANDLE_VALUE) return out;
    do out.push_back(f.cFileName);
    while (FindNextFileA(h, &f));
    FindClose(h);
    std::sort(out.begin(), out.end());
    return out;
}

int CALLBACK collectText(HDC, HANDLETABLE*, const ENHMETARECORD* r, int, LPARAM data)
{
    if (r->iType != EMR_EXTTEXTOUTW) return 1;
    const EMREXTTEXTOUTW* t = reinterpret_cast<const EMREXTTEXTOUTW*>(r);
    const wchar_t* w = reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(r) + t->emrtext.offString);
    std::string s;
    for (DWORD i = 0; i < t->emrtext.nChars; ++i) s += static_cast<char>(w[i]);
    reinterpret_cast<std::vector<std::string>*>(data)->push_back(s);
    return 1;
}

std::vector<std::string> textRuns(const std::string& path)
{
    std::vector<std::string> out;
    HENHMETAFILE mf = GetEnhMetaFileA(path.c_str());
    if (!mf) return out;
    EnumEnhMetaFile(nullptr, mf, collectText, &out, nullptr);
    DeleteEnhMetaFile(mf);
    return out;
}

int screenDpi()
{
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi;
}

// Draws a sheet: its text an inch in and a black square from 1 to 2 inches
// across and 3 to 4 inches down.
void drawSheet(HDC dc, const char* text)
{
    const int dpi = screenDpi();
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    RECT r = {dpi, 3 * dpi, 2 * dpi, 4 * dpi};
    FillRect(dc, &r, black);
    TextOutA(dc, dpi, dpi, text, static_cast<int>(strlen(text)));
}
}  // namespace

TEST(PrintFiles, DcsAnswerLetterAtTheirResolution)
{
    const PrnBackend* be = prnFilesBackend();
    HDC dc = be->createDC("winspool", kPrnFilesDevice, "FILES:", nullptr);
    ASSERT_NE(nullptr, dc);
    const int dpi = screenDpi();
    ASSERT_EQ(96, dpi) << "the test's display";
    const struct { int index, value; } rows[] = {
        {LOGPIXELSX, 96}, {LOGPIXELSY, 96}, {PHYSICALWIDTH, 816}, {PHYSICALHEIGHT, 1056},
        {HORZRES, 816},   {VERTRES, 1056},  {PHYSICALOFFSETX, 0}, {PHYSICALOFFSETY, 0},
        {HORZSIZE, 216},  {VERTSIZE, 279},
    };
    for (const auto& row : rows) EXPECT_EQ(row.value, be->getDeviceCaps(dc, row.index)) << row.index;
    EXPECT_TRUE(be->deleteDC(dc));
}

TEST(PrintFiles, DialogAnswersTheDeviceWithoutAsking)
{
    GmHandle dm = nullptr, dn = nullptr;
    HDC ic = nullptr;
    ASSERT_TRUE(prnFilesBackend()->printDlg(nullptr, PD_RETURNDEFAULT | PD_RETURNIC, &dm, &dn, &ic));
    ASSERT_NE(nullptr, ic);
    {
        GmLock<DEVMODEA> p(dm);
        EXPECT_STREQ(kPrnFilesDevice, reinterpret_cast<const char*>(p->dmDeviceName));
        EXPECT_EQ(DMPAPER_LETTER, p->dmPaperSize);
        GmLock<unsigned char> n(dn);
        uint16_t deviceAt;
        memcpy(&deviceAt, n.get() + 2, 2);
        EXPECT_STREQ(kPrnFilesDevice, reinterpret_cast<const char*>(n.get() + deviceAt));
    }
    gmFree(dm);
    gmFree(dn);
    EXPECT_TRUE(prnFilesBackend()->deleteDC(ic));
}

TEST(PrintFiles, EachSheetOfAFinishedDocumentIsAFile)
{
    PrintFolder folder;
    const PrnBackend* be = prnFilesBackend();
    HDC dc = be->createDC("winspool", kPrnFilesDevice, "FILES:", nullptr);
    ASSERT_NE(nullptr, dc);
    DOCINFOA doc = {sizeof doc, "C:\\forms\\order.qz", nullptr, nullptr, 0};
    // A font made before the first sheet serves both.
    HFONT font = CreateFontA(-50, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    HGDIOBJ old = SelectObject(dc, font);
    ASSERT_GT(be->startDoc(dc, &doc), 0);
    ASSERT_GT(be->startPage(dc), 0);
    drawSheet(dc, "Sheet one");
    ASSERT_GT(be->endPage(dc), 0);
    ASSERT_GT(be->startPage(dc), 0);
    drawSheet(dc, "Sheet two");
    ASSERT_GT(be->endPage(dc), 0);
    ASSERT_GT(be->endDoc(dc), 0);
    // An aborted document leaves nothing.
    DOCINFOA other = {sizeof other, "gone", nullptr, nullptr, 0};
    ASSERT_GT(be->startDoc(dc, &other), 0);
    ASSERT_GT(be->startPage(dc), 0);
    drawSheet(dc, "Aborted");
    ASSERT_GT(be->endPage(dc), 0);
    ASSERT_GT(be->abortDoc(dc), 0);
    SelectObject(dc, old);
    // Nothing is written until the DC goes.
    EXPECT_TRUE(emfNames(folder.dir()).empty());
    EXPECT_TRUE(be->deleteDC(dc));
    DeleteObject(font);

    const std::vector<std::string> expected = {"order-001.emf", "order-002.emf"};
    ASSERT_EQ(expected, emfNames(folder.dir()));
    EXPECT_EQ(std::vector<std::string>{"Sheet one"}, textRuns(folder.dir() + "order-001.emf"));
    EXPECT_EQ(std::vector<std::string>{"Sheet two"}, textRuns(folder.dir() + "order-002.emf"));

    // The sheet played onto a Letter bitmap at 30 dpi: the square (1 .. 2 by
    // 3 .. 4 inches) is black at 30..60, 90..120 and white beside.
    HENHMETAFILE mf = GetEnhMetaFileA((folder.dir() + "order-002.emf").c_str());
    ASSERT_NE(nullptr, mf);
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 255, 330);
    ReleaseDC(nullptr, screen);
    HGDIOBJ oldBmp = SelectObject(mem, bmp);
    RECT all = {0, 0, 255, 330};
    FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    PlayEnhMetaFile(mem, mf, &all);
    const struct { int x, y; COLORREF c; } px[] = {
        {45, 105, RGB(0, 0, 0)}, {32, 92, RGB(0, 0, 0)}, {58, 118, RGB(0, 0, 0)},
        {25, 105, RGB(255, 255, 255)}, {65, 105, RGB(255, 255, 255)}, {45, 125, RGB(255, 255, 255)},
    };
    for (const auto& p : px) EXPECT_EQ(p.c, GetPixel(mem, p.x, p.y)) << p.x << "," << p.y;
    SelectObject(mem, oldBmp);
    DeleteObject(bmp);
    DeleteDC(mem);
    DeleteEnhMetaFile(mf);

    // A second document of the same name takes the next free numbers.
    dc = be->createDC("winspool", kPrnFilesDevice, "FILES:", nullptr);
    ASSERT_GT(be->startDoc(dc, &doc), 0);
    ASSERT_GT(be->startPage(dc), 0);
    drawSheet(dc, "Again");
    ASSERT_GT(be->endPage(dc), 0);
    ASSERT_GT(be->endDoc(dc), 0);
    EXPECT_TRUE(be->deleteDC(dc));
    EXPECT_EQ(3u, emfNames(folder.dir()).size());
    EXPECT_EQ(std::vector<std::string>{"Again"}, textRuns(folder.dir() + "order-003.emf"));
}

TEST(PrintFiles, BaseNames)
{
    const struct { const char* doc; const char* base; } rows[] = {
        {"C:\\forms\\order.qz", "order"}, {"order", "order"}, {"", "Untitled"},
        {"a:b*c?.qz", "abc"}, {"dir/x.y.z", "x.y"}, {"...", "Untitled"},
    };
    for (const auto& r : rows) EXPECT_EQ(r.base, prnFilesBaseName(r.doc)) << r.doc;
}

TEST(PrintFiles, DamagedRecordingsAreRefusedWithoutACrash)
{
    // A sound recording of one document of two sheets.
    HDC dc = prnFilesBackend()->createDC("winspool", kPrnFilesDevice, "FILES:", nullptr);
    ASSERT_NE(nullptr, dc);
    DOCINFOA doc = {sizeof doc, "fuzz", nullptr, nullptr, 0};
    prnFilesBackend()->startDoc(dc, &doc);
    for (int i = 0; i < 2; ++i) {
        prnFilesBackend()->startPage(dc);
        drawSheet(dc, "x");
        prnFilesBackend()->endPage(dc);
    }
    prnFilesBackend()->endDoc(dc);
    HENHMETAFILE mf = CloseEnhMetaFile(dc);
    Bytes sound(GetEnhMetaFileBits(mf, 0, nullptr));
    GetEnhMetaFileBits(mf, static_cast<UINT>(sound.size()), sound.data());
    DeleteEnhMetaFile(mf);
    std::vector<PrnFilesSheet> sheets;
    ASSERT_TRUE(prnFilesSplit(sound.data(), sound.size(), 96, &sheets));
    ASSERT_EQ(2u, sheets.size());
    EXPECT_EQ("fuzz", sheets[0].document);

    Rng rng(111);
    GuardedBytes room(((sound.size() + 64) / GuardedBytes::kPage + 1) * GuardedBytes::kPage);
    for (int round = 0; round < 3000; ++round) {
        Bytes b = sound;
        const int edits = 1 + static_cast<int>(rng.below(3));
        for (int e = 0; e < edits; ++e) {
            const size_t at = rng.below(static_cast<uint32_t>(b.size()));
            const uint32_t kind = rng.below(5);
            if (!damagePlain(b, at, static_cast<int32_t>(rng.next() % 0x20000) - 0x100, kind, rng))
                b.resize(rng.below(static_cast<uint32_t>(b.size())));
        }
        const unsigned char* p = room.place(b);
        std::vector<PrnFilesSheet> out;
        if (prnFilesSplit(p, b.size(), 96, &out)) {
            for (const PrnFilesSheet& s : out) {
                ASSERT_GE(s.emf.size(), 108u);
                uint32_t n;
                memcpy(&n, s.emf.data() + 48, 4);
                EXPECT_EQ(s.emf.size(), n);
            }
        } else {
            EXPECT_TRUE(out.empty());
        }
    }
}
