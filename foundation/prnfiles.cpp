// The "Print to Files" backend: recorded sheets written as metafiles.
#include "foundation/prnfiles.h"
#include <commdlg.h>
#include <winspool.h>
#include <cstdio>
#include <cstring>
#include <set>
#include "foundation/appenv.h"
#include "foundation/cfg.h"
#include "foundation/flfile.h"
#include "foundation/flsafe.h"
#include "foundation/gm.h"
#include "foundation/msg.h"
#include "foundation/prn.h"

const char kPrnFilesDevice[] = "Print to Files";

namespace {
// A mark is a GDI comment: the tag, the kind, then for a document's start
// its name.
const char kTag[4] = {'Q', 'V', 'P', 'F'};
enum Mark : int32_t { kDocStart = 1, kSheetStart = 2, kSheetEnd = 3, kDocEnd = 4, kDocAbort = 5 };

// Letter in hundredths of millimetres and in millimetres.
constexpr RECT kFrame = {0, 0, 21590, 27940};
constexpr SIZE kMillimetres = {216, 279};

std::set<HDC>& liveDCs()
{
    static std::set<HDC> s;
    return s;
}

bool ours(HDC dc) { return dc && liveDCs().count(dc) != 0; }

// The recording's device units are its reference device's (the screen's):
// the mapping layer asks GDI itself, so the page is Letter at that
// resolution.
int referenceDpi(HDC dc)
{
    const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    return dpi > 0 ? dpi : 96;
}


void putMark(HDC dc, Mark kind, const char* name = nullptr)
{
    std::vector<uint8_t> data(kTag, kTag + 4);
    const int32_t k = kind;
    data.insert(data.end(), reinterpret_cast<const uint8_t*>(&k), reinterpret_cast<const uint8_t*>(&k) + 4);
    if (name) data.insert(data.end(), name, name + strlen(name));
    GdiComment(dc, static_cast<UINT>(data.size()), data.data());
}

HDC makeDC()
{
    RECT frame = kFrame;
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
    if (dc) liveDCs().insert(dc);
    return dc;
}

GmHandle devModeBlock()
{
    DEVMODEA dm = {};
    strncpy(reinterpret_cast<char*>(dm.dmDeviceName), kPrnFilesDevice, CCHDEVICENAME - 1);
    dm.dmSpecVersion = DM_SPECVERSION;
    dm.dmSize = sizeof(DEVMODEA);
    dm.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES;
    dm.dmOrientation = DMORIENT_PORTRAIT;
    dm.dmPaperSize = DMPAPER_LETTER;
    dm.dmCopies = 1;
    return gmFromBytes(&dm, sizeof dm);
}

GmHandle devNamesBlock()
{
    static const char kDriver[] = "winspool", kOutput[] = "FILES:";
    std::string names = std::string(kDriver) + '\0' + kPrnFilesDevice + '\0' + kOutput + '\0';
    const uint16_t head[4] = {8, static_cast<uint16_t>(8 + sizeof kDriver),
                              static_cast<uint16_t>(8 + sizeof kDriver + sizeof kPrnFilesDevice), 0};
    std::vector<uint8_t> bytes(reinterpret_cast<const uint8_t*>(head), reinterpret_cast<const uint8_t*>(head) + 8);
    bytes.insert(bytes.end(), names.begin(), names.end());
    return gmFromBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
}

// The one device needs no choosing: every request answers it, and a set-up
// the user asked for says where the sheets go.
bool filesPrintDlg(HWND owner, DWORD flags, GmHandle* devMode, GmHandle* devNames, HDC* ic)
{
    if ((flags & PD_PRINTSETUP) && !(flags & PD_RETURNDEFAULT)) {
        char folder[MAX_PATH] = "";
        prnFilesFolder(folder);
        char text[MAX_PATH + 96];
        snprintf(text, sizeof text, "The printer is \"%s\": each sheet is written as a file into %s.",
                 kPrnFilesDevice, folder);
        msgMessage(owner, text, MB_OK | MB_ICONINFORMATION);
    }
    *devMode = devModeBlock();
    *devNames = devNamesBlock();
    *ic = (flags & (PD_RETURNIC | PD_RETURNDC)) ? makeDC() : nullptr;
    return *devMode && *devNames;
}

bool filesPrintDlgEx(HWND owner, DWORD flags, const char*, const char*, GmHandle* devMode, GmHandle* devNames,
                     HDC* ic)
{
    return filesPrintDlg(owner, flags, devMode, devNames, ic);
}

DWORD filesError() { return 0; }
HDC filesCreate(const char*, const char*, const char*, const DEVMODEA*) { return makeDC(); }
HDC filesResetDC(HDC dc, const DEVMODEA*) { return dc; }

// What the last finished job wrote, until the program takes it.
std::string g_lastReport;

std::string fileNameOf(const std::string& path)
{
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void writeSheets(HENHMETAFILE mf, int dpi)
{
    const UINT n = GetEnhMetaFileBits(mf, 0, nullptr);
    if (!n) return;
    std::vector<uint8_t> bits(n);
    if (GetEnhMetaFileBits(mf, n, bits.data()) != n) return;
    std::vector<PrnFilesSheet> sheets;
    if (!prnFilesSplit(bits.data(), bits.size(), dpi, &sheets) || sheets.empty()) return;
    char folder[MAX_PATH];
    if (!prnFilesFolder(folder)) return;
    std::string first, last;
    int written = 0;
    for (const PrnFilesSheet& s : sheets) {
        const std::string base = std::string(folder) + "\\" + prnFilesBaseName(s.document) + "-";
        std::string path;
        for (int i = 1; i < 100000; ++i) {
            char number[16];
            snprintf(number, sizeof number, "%03d", i);
            path = base + number + ".emf";
            if (!flExists(path.c_str())) break;
        }
        if (!flWriteBytesSafe(nullptr, path.c_str(), s.emf.data(), static_cast<uint32_t>(s.emf.size()))) continue;
        if (!written++) first = fileNameOf(path);
        last = fileNameOf(path);
    }
    if (!written) return;
    char text[MAX_PATH * 2 + 96];
    if (written == 1)
        snprintf(text, sizeof text, "1 sheet written to %s: %s", folder, first.c_str());
    else
        snprintf(text, sizeof text, "%d sheets written to %s: %s to %s", written, folder, first.c_str(), last.c_str());
    g_lastReport = text;
}

bool filesDeleteDC(HDC dc)
{
    if (!liveDCs().erase(dc)) return DeleteDC(dc) != 0;
    const int dpi = referenceDpi(dc);
    HENHMETAFILE mf = CloseEnhMetaFile(dc);
    if (!mf) return false;
    writeSheets(mf, dpi);
    DeleteEnhMetaFile(mf);
    return true;
}

int filesCaps(HDC dc, int index)
{
    if (!ours(dc)) return GetDeviceCaps(dc, index);
    const int dpi = referenceDpi(dc);
    switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY: return dpi;
    case PHYSICALWIDTH:
    case HORZRES: return MulDiv(dpi, 17, 2);
    case PHYSICALHEIGHT:
    case VERTRES: return dpi * 11;
    case PHYSICALOFFSETX:
    case PHYSICALOFFSETY: return 0;
    case HORZSIZE: return kMillimetres.cx;
    case VERTSIZE: return kMillimetres.cy;
    case TECHNOLOGY: return DT_RASPRINTER;
    default: return GetDeviceCaps(dc, index);
    }
}

int filesDeviceCaps(const char*, const char*, WORD, char*, const DEVMODEA*) { return 0; }
int filesSetAbortProc(HDC, ABORTPROC) { return 1; }

int filesStartDoc(HDC dc, const DOCINFOA* info)
{
    if (!ours(dc)) return SP_ERROR;
    putMark(dc, kDocStart, info && info->lpszDocName ? info->lpszDocName : "");
    return 1;
}

int markOr(HDC dc, Mark kind)
{
    if (!ours(dc)) return SP_ERROR;
    putMark(dc, kind);
    return 1;
}

int filesStartPage(HDC dc) { return markOr(dc, kSheetStart); }
int filesEndPage(HDC dc) { return markOr(dc, kSheetEnd); }
int filesEndDoc(HDC dc) { return markOr(dc, kDocEnd); }
int filesAbortDoc(HDC dc) { return markOr(dc, kDocAbort); }
int filesEscape(HDC, int, int, const void*, void*) { return 0; }

const PrnBackend kFiles = {filesPrintDlg,     filesError,    filesCreate,    filesCreate,
                           filesResetDC,      filesDeleteDC, filesCaps,      filesDeviceCaps,
                           filesSetAbortProc, filesStartDoc, filesStartPage, filesEndPage,
                           filesEndDoc,       filesAbortDoc, filesEscape,    filesPrintDlgEx};

bool printerInstalled()
{
    DWORD needed = 0, returned = 0;
    EnumPrintersA(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, nullptr, 0, &needed, &returned);
    return needed != 0;
}

// Records whose effect lasts beyond the sheet they were recorded on: objects,
// mapping, colours, modes, clipping and the current position.
bool isStateRecord(DWORD type)
{
    switch (type) {
    case EMR_SETWINDOWEXTEX: case EMR_SETWINDOWORGEX: case EMR_SETVIEWPORTEXTEX: case EMR_SETVIEWPORTORGEX:
    case EMR_SETBRUSHORGEX: case EMR_SETMAPPERFLAGS: case EMR_SETMAPMODE: case EMR_SETBKMODE:
    case EMR_SETPOLYFILLMODE: case EMR_SETROP2: case EMR_SETSTRETCHBLTMODE: case EMR_SETTEXTALIGN:
    case EMR_SETCOLORADJUSTMENT: case EMR_SETTEXTCOLOR: case EMR_SETBKCOLOR: case EMR_OFFSETCLIPRGN:
    case EMR_MOVETOEX: case EMR_SETMETARGN: case EMR_EXCLUDECLIPRECT: case EMR_INTERSECTCLIPRECT:
    case EMR_SCALEVIEWPORTEXTEX: case EMR_SCALEWINDOWEXTEX: case EMR_SAVEDC: case EMR_RESTOREDC:
    case EMR_SETWORLDTRANSFORM: case EMR_MODIFYWORLDTRANSFORM: case EMR_SELECTOBJECT: case EMR_CREATEPEN:
    case EMR_CREATEBRUSHINDIRECT: case EMR_DELETEOBJECT: case EMR_SELECTPALETTE: case EMR_CREATEPALETTE:
    case EMR_SETPALETTEENTRIES: case EMR_RESIZEPALETTE: case EMR_REALIZEPALETTE: case EMR_SETARCDIRECTION:
    case EMR_SETMITERLIMIT: case EMR_EXTSELECTCLIPRGN: case EMR_EXTCREATEFONTINDIRECTW:
    case EMR_CREATEMONOBRUSH: case EMR_CREATEDIBPATTERNBRUSHPT: case EMR_EXTCREATEPEN: case EMR_SETICMMODE:
    case EMR_SETLAYOUT: return true;
    default: return false;
    }
}

uint32_t u32(const uint8_t* p)
{
    uint32_t v;
    memcpy(&v, p, 4);
    return v;
}

struct Rec {
    size_t at, size;
    DWORD type;
};

// The mark a record carries: 0 for a record that is none.
int32_t markOf(const uint8_t* bits, const Rec& r, std::string* name)
{
    // EMR_GDICOMMENT: type, size, data size, data.
    if (r.type != EMR_GDICOMMENT || r.size < 20) return 0;
    const uint32_t data = u32(bits + r.at + 8);
    if (data < 8 || data > r.size - 12 || memcmp(bits + r.at + 12, kTag, 4) != 0) return 0;
    const int32_t kind = static_cast<int32_t>(u32(bits + r.at + 16));
    if (name) name->assign(reinterpret_cast<const char*>(bits + r.at + 20), data - 8);
    return kind;
}

std::vector<uint8_t> sheetFile(const uint8_t* bits, const Rec& header, const std::vector<Rec>& recs, size_t first,
                               size_t end, int dpi)
{
    std::vector<uint8_t> out(bits + header.at, bits + header.at + header.size);
    uint32_t count = 1;
    auto add = [&](const Rec& r) {
        out.insert(out.end(), bits + r.at, bits + r.at + r.size);
        ++count;
    };
    for (size_t i = 0; i < first; ++i)
        if (isStateRecord(recs[i].type)) add(recs[i]);
    for (size_t i = first; i < end; ++i)
        if (recs[i].type != EMR_EOF && !markOf(bits, recs[i], nullptr)) add(recs[i]);
    const uint32_t eof[5] = {EMR_EOF, 20, 0, 16, 20};
    out.insert(out.end(), reinterpret_cast<const uint8_t*>(eof), reinterpret_cast<const uint8_t*>(eof) + 20);
    ++count;
    ENHMETAHEADER h;
    memcpy(&h, out.data(), sizeof h);
    const LONG w = MulDiv(dpi, 17, 2), ht = dpi * 11;
    h.rclBounds = {0, 0, w - 1, ht - 1};
    h.rclFrame = {kFrame.left, kFrame.top, kFrame.right, kFrame.bottom};
    h.nBytes = static_cast<DWORD>(out.size());
    h.nRecords = count;
    h.nPalEntries = 0;
    h.szlDevice = {w, ht};
    h.szlMillimeters = kMillimetres;
    const size_t keep = header.size < sizeof h ? header.size : sizeof h;
    if (keep >= offsetof(ENHMETAHEADER, szlMicrometers) + sizeof(SIZEL))
        h.szlMicrometers = {kFrame.right * 10, kFrame.bottom * 10};
    memcpy(out.data(), &h, keep);
    return out;
}
}  // namespace

static_assert(offsetof(ENHMETAHEADER, nBytes) == 48, "header bytes count at 48");
static_assert(offsetof(ENHMETAHEADER, szlDevice) == 72, "device size at 72");

const PrnBackend* prnFilesBackend() { return &kFiles; }

bool prnFilesInstall()
{
    char folder[kCfgMaxText] = "";
    if (!cfgGetStr("PrintFolder", folder) && printerInstalled()) return false;
    prnSetBackend(&kFiles);
    // The device is the printer from now on.
    return prnStart(nullptr, nullptr);
}

bool prnFilesFolder(char* out)
{
    char folder[kCfgMaxText] = "";
    if (cfgGetStr("PrintFolder", folder)) {
        lstrcpynA(out, folder, MAX_PATH);
    } else if (!appHomePath(out, "printed")) {
        return false;
    }
    size_t n = strlen(out);
    while (n > 3 && (out[n - 1] == '\\' || out[n - 1] == '/')) out[--n] = 0;
    const DWORD attr = GetFileAttributesA(out);
    if (attr != INVALID_FILE_ATTRIBUTES) return (attr & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return CreateDirectoryA(out, nullptr) != 0;
}

bool prnFilesSplit(const uint8_t* bits, size_t size, int dpi, std::vector<PrnFilesSheet>* out)
{
    out->clear();
    if (dpi <= 0) return false;
    if (!bits || size < sizeof(ENHMETAHEADER)) return false;
    std::vector<Rec> recs;
    for (size_t at = 0; at < size;) {
        if (size - at < 8) return false;
        const uint32_t type = u32(bits + at), n = u32(bits + at + 4);
        if (n < 8 || n % 4 != 0 || n > size - at) return false;
        recs.push_back({at, n, type});
        at += n;
        if (type == EMR_EOF) break;
    }
    if (recs.empty() || recs[0].type != EMR_HEADER || recs[0].size < 88) return false;
    const Rec header = recs[0];
    recs.erase(recs.begin());
    std::vector<PrnFilesSheet> sheets, doc;
    std::string name;
    bool inDoc = false;
    size_t sheetFrom = 0;
    bool inSheet = false;
    for (size_t i = 0; i < recs.size(); ++i) {
        std::string text;
        switch (markOf(bits, recs[i], &text)) {
        case kDocStart:
            doc.clear();
            name = text;
            inDoc = true;
            inSheet = false;
            break;
        case kSheetStart:
            sheetFrom = i + 1;
            inSheet = inDoc;
            break;
        case kSheetEnd:
            if (inSheet) doc.push_back({name, sheetFile(bits, header, recs, sheetFrom, i, dpi)});
            inSheet = false;
            break;
        case kDocEnd:
            if (inDoc) sheets.insert(sheets.end(), doc.begin(), doc.end());
            doc.clear();
            inDoc = inSheet = false;
            break;
        case kDocAbort:
            doc.clear();
            inDoc = inSheet = false;
            break;
        default: break;
        }
    }
    *out = std::move(sheets);
    return true;
}

std::string prnFilesBaseName(const std::string& document)
{
    std::string name = document;
    const size_t slash = name.find_last_of("\\/");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    std::string clean;
    for (char c : name)
        if (static_cast<unsigned char>(c) >= 32 && !strchr("<>:\"/\\|?*", c)) clean += c;
    while (!clean.empty() && (clean.back() == ' ' || clean.back() == '.')) clean.pop_back();
    return clean.empty() ? "Untitled" : clean;
}

bool prnFilesTakeReport(std::string* out)
{
    if (g_lastReport.empty()) return false;
    if (out) *out = g_lastReport;
    g_lastReport.clear();
    return true;
}
