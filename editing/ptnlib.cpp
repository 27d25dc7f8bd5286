// The fill-pattern library: file name, file and the library in memory.
#include "editing/ptnlib.h"
#include <cstring>
#include <ctime>
#include <vector>
#include "foundation/appenv.h"
#include "foundation/flfile.h"
#include "foundation/flsafe.h"
#include "model/obfill.h"
#include "model/qzfhdr.h"

namespace {
// Keeps one fill-pattern library in memory as a growing array of entries, each holding the handle
// of its own record, and moves it to and from a file. Reading goes through openLibrary, which
// checks the header and fetches the count, and then passes each sound record to ptnLibAdd; writing
// gathers the sound records in one buffer and stores it with one call. g_entries and g_ptnLibCount
// must change together, since index checks rely on the count alone. The file name in g_path is
// separate state: the read and write calls take their path as an argument.
char g_path[MAX_PATH] = "";

// The library in memory.
GmHandle g_entries = nullptr;
int16_t g_ptnLibCount = 0;

PtnLibEntry* entryAt(PtnLibEntry* all, int index) { return all + index; }

bool isSoundBlock(GmHandle h)
{
    GmLock<unsigned char> p(h);
    return p && ptnIsSound(p.get(), static_cast<int32_t>(gmSize(h)));
}

// The common header of a library written now.
FileHeader libHeader()
{
    FileHeader h;
    memset(&h, 0, sizeof h);
    char text[16] = "";
    qzfGetLogo(text);
    // One byte less than the zeroed field is copied at most, so the logo stays terminated and a
    // longer text is cut.
    memcpy(h.logo, text, strnlen(text, sizeof h.logo - 1));
    memset(text, 0, sizeof text);
    appGetVersionText(text);
    memcpy(h.version, text, strnlen(text, sizeof h.version - 1));
    memcpy(h.type, "PTNLIB", 6);
    h.time = static_cast<int32_t>(time(nullptr));
    h.build = appGetBuildNumber();
    return h;
}

// Opens the file past its checked header with the bytes left after it and
// the int16 count; INVALID_HANDLE_VALUE for a missing or empty file or one
// that fails its checks (reported when report is set).
HANDLE openLibrary(const char* path, bool report, int32_t* left, int16_t* count)
{
    // A missing or empty file leaves here without a message even when report is set.
    if (!path || !*path || !flExists(path) || flGetSizeByName(path) == 0) return INVALID_HANDLE_VALUE;
    uint32_t size = 0;
    HANDLE h = flOpenReadEx(path, &size, report);
    if (h == INVALID_HANDLE_VALUE) return h;
    *left = size > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(size);
    const int ok = report ? qzfCheckHdrMsg(h, left, nullptr, "PTNLIB", nullptr)
                          : qzfCheckHdr(h, left, nullptr, "PTNLIB", nullptr, false);
    // A refusal after the open has to close the file here, because callers see only
    // INVALID_HANDLE_VALUE and close nothing.
    if (ok != kQzfHdrOk || !flReadCountedEx(h, left, count, 2, false)) {
        flClose(h);
        return INVALID_HANDLE_VALUE;
    }
    return h;
}
}  // namespace

bool ptnSetLibPath(const char* path)
{
    if (!path || !path[0]) path = "qzptn.evl";
    const size_t n = strlen(path);
    // n leaves out the terminator, so with a MAX_PATH of 260 the longest name accepted has 259
    // characters.
    if (n >= sizeof g_path) return false;
    memcpy(g_path, path, n + 1);
    return true;
}

size_t ptnGetLibPath(char* out)
{
    const size_t n = strlen(g_path);
    if (out) memcpy(out, g_path, n + 1);
    return n;
}

void ptnFreeLibPath() { g_path[0] = 0; }

bool ptnIsSound(const void* record, int32_t n)
{
    if (!record || n != kPtnRecordSize) return false;
    // The size test has to come first, as this copies a whole record.
    FillPattern p;
    memcpy(&p, record, sizeof p);
    return p.size == kPtnRecordSize && p.width == 8 && p.height == 8;
}

int ptnLibCount() { return g_ptnLibCount; }

GmHandle ptnLibGet(int index)
{
    // An empty library has a null g_entries; the range test returns before it would be locked.
    if (index < 0 || index >= g_ptnLibCount) return nullptr;
    GmLock<PtnLibEntry> all(g_entries);
    return all ? entryAt(all.get(), index)->pattern : nullptr;
}

int ptnLibAdd(GmHandle pattern)
{
    if (!pattern || g_ptnLibCount >= kPtnLibMax) return -1;
    PtnLibEntry e;
    memset(&e, 0, sizeof e);
    e.pattern = pattern;
    // The entry block and the count are updated only after this succeeds, so a failure leaves both
    // as they were.
    GmHandle grown = gmPutElem(g_entries, g_ptnLibCount, &e, sizeof e);
    if (!grown) return -1;
    g_entries = grown;
    return g_ptnLibCount++;
}

bool ptnLibReplace(int index, GmHandle pattern)
{
    if (index < 0 || index >= g_ptnLibCount || !pattern) return false;
    GmLock<PtnLibEntry> all(g_entries);
    if (!all) return false;
    PtnLibEntry* e = entryAt(all.get(), index);
    // Storing the handle the entry already has must not free it, or the entry would name a freed
    // record.
    if (e->pattern != pattern) gmFree(e->pattern);
    e->pattern = pattern;
    return true;
}

void ptnLibDelete(int index)
{
    if (index < 0 || index >= g_ptnLibCount) return;
    // The pattern is freed first, because its handle is lost once the entry is deleted.
    gmFree(ptnLibGet(index));
    gmDeleteElem(g_entries, g_ptnLibCount, index, sizeof(PtnLibEntry));
    --g_ptnLibCount;
}

int ptnLibRead(const char* path)
{
    int32_t left = 0;
    int16_t count = 0;
    HANDLE h = openLibrary(path, true, &left, &count);
    if (h == INVALID_HANDLE_VALUE) return 0;
    int added = 0;
    // The stored count is only an upper limit; the loop also ends when no bytes are left, and a
    // negative count adds nothing.
    for (int i = 0; i < count && left > 0; ++i) {
        GmHandle record = flReadPacketEx(h, &left, false);
        if (!record) break;
        if (!isSoundBlock(record)) {
            gmFree(record);
            continue;
        }
        // Memory ran out: the library keeps what it holds.
        if (ptnLibAdd(record) < 0) {
            gmFree(record);
            break;
        }
        ++added;
    }
    flClose(h);
    return added;
}

// Leaves the library in memory alone; the caller frees the record.
GmHandle ptnLibReadFirst(const char* path)
{
    int32_t left = 0;
    int16_t count = 0;
    HANDLE h = openLibrary(path, false, &left, &count);
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    GmHandle record = count > 0 ? flReadPacketEx(h, &left, false) : nullptr;
    flClose(h);
    if (record && !isSoundBlock(record)) {
        gmFree(record);
        record = nullptr;
    }
    return record;
}

bool ptnLibWrite(HWND owner, const char* path)
{
    // Two bytes after the header are kept for the count, known only once unsound records are left
    // out. Three entries with one unsound give a count of 2 and 40 + 2 + 48 = 90 bytes.
    std::vector<unsigned char> bytes(kPtnLibHeader + 2);
    const FileHeader hdr = libHeader();
    memcpy(bytes.data(), &hdr, sizeof hdr);
    int16_t written = 0;
    for (int i = 0; i < g_ptnLibCount; ++i) {
        GmHandle p = ptnLibGet(i);
        GmLock<unsigned char> rec(p);
        if (!rec || !ptnIsSound(rec.get(), static_cast<int32_t>(gmSize(p)))) continue;
        bytes.insert(bytes.end(), rec.get(), rec.get() + kPtnRecordSize);
        ++written;
    }
    memcpy(bytes.data() + kPtnLibHeader, &written, 2);
    return flWriteBytesSafe(owner, path, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

int ptnLibLoad(HWND list, const char* path)
{
    ptnLibFree(nullptr, false);
    const int n = ptnLibRead(path);
    if (list) {
        SendMessageA(list, LB_RESETCONTENT, 0, 0);
        for (int i = 0; i < g_ptnLibCount; ++i) SendMessageA(list, LB_ADDSTRING, 0, 0);
    }
    return n;
}

bool ptnLibFree(const char* path, bool save)
{
    // Writing comes first, while the entries and patterns still exist.
    const bool ok = !save || ptnLibWrite(nullptr, path);
    for (int i = 0; i < g_ptnLibCount; ++i) gmFree(ptnLibGet(i));
    gmFree(g_entries);
    g_entries = nullptr;
    g_ptnLibCount = 0;
    return ok;
}

bool ptnLibDefault(unsigned char* out)
{
    char path[MAX_PATH];
    if (!out || ptnGetLibPath(path) == 0) return false;
    GmHandle first = ptnLibReadFirst(path);
    bool found = false;
    {
        // The inner block ends the lock before the record is freed.
        GmLock<unsigned char> p(first);
        if (p) memcpy(out, p.get(), kPtnRecordSize);
        found = p.get() != nullptr;
    }
    gmFree(first);
    return found;
}
