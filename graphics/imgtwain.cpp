// TWAIN over the system's source manager. The manager and the source run
// their own windows; the transfer is a native one: the source hands over a
// global block holding a packed DIB, which is checked before any use.
#include "graphics/imgtwain.h"
#include "graphics/imglayer.h"
#include <cstdint>
#include <cstring>

namespace {

#pragma pack(push, 2)
// These records are shared with the manager's library, so their layout must match its two-byte
// packing. With default alignment supportedGroups would move from offset 50 to 52.
struct TwVersion {
    uint16_t major, minor, language, country;
    char info[34];
};
struct TwIdentity {
    uint32_t id;
    TwVersion version;
    uint16_t protocolMajor, protocolMinor;
    uint32_t supportedGroups;
    char manufacturer[34], productFamily[34], productName[34];
};
struct TwUserInterface {
    uint16_t showUI, modalUI;
    HANDLE parent;
};
struct TwEvent {
    void* event;
    uint16_t message;
};
struct TwPendingXfers {
    uint16_t count;
    uint32_t reserved;
};
#pragma pack(pop)
static_assert(sizeof(TwIdentity) == 156, "TWAIN identity is 156 bytes");
static_assert(offsetof(TwIdentity, supportedGroups) == 50, "groups after the protocol");
// This size and that of TwEvent hold only with four-byte pointers and handles, so the file
// compiles for 32-bit targets alone.
static_assert(sizeof(TwUserInterface) == 8, "user interface record is 8 bytes");
static_assert(sizeof(TwEvent) == 6, "event record is 6 bytes");
static_assert(sizeof(TwPendingXfers) == 6, "pending transfers record is 6 bytes");

// The arguments are the application, the destination, the data group, the data type, the message
// and its data. A null destination addresses the manager itself.
typedef uint16_t(WINAPI* DsmEntryFn)(TwIdentity*, TwIdentity*, uint32_t, uint16_t, uint16_t, void*);

enum : uint32_t { DG_CONTROL = 1, DG_IMAGE = 2 };
enum : uint16_t {
    DAT_EVENT = 2, DAT_IDENTITY = 3, DAT_PARENT = 4, DAT_PENDINGXFERS = 5, DAT_USERINTERFACE = 9,
    DAT_IMAGENATIVEXFER = 0x104,
};
enum : uint16_t {
    MSG_GET = 1, MSG_GETFIRST = 4, MSG_RESET = 7, MSG_XFERREADY = 0x101, MSG_CLOSEDSREQ = 0x102,
    MSG_CLOSEDSOK = 0x103, MSG_OPENDSM = 0x301, MSG_CLOSEDSM = 0x302, MSG_OPENDS = 0x401, MSG_CLOSEDS = 0x402,
    MSG_USERSELECT = 0x403, MSG_DISABLEDS = 0x501, MSG_ENABLEDS = 0x502, MSG_PROCESSEVENT = 0x601,
    MSG_ENDXFER = 0x701,
};
enum : uint16_t { TWRC_SUCCESS = 0, TWRC_CANCEL = 3, TWRC_DSEVENT = 4, TWRC_XFERDONE = 6 };

// Error codes of the imaging layer's table for the scanner.
enum { kNoManager = -79, kNoMemoryScan = -81, kNoSource = -82, kScanError = -84 };

// One open source manager; closed and unloaded on every exit.
class Manager {
public:
    // Each step needs the one before: library, entry point, identity, opening. If one fails, open_
    // stays false and the destructor undoes just what was reached.
    explicit Manager(HWND window) : parent_(window ? window : GetDesktopWindow())
    {
        lib_ = LoadLibraryA("twain_32.dll");
        if (lib_) entry_ = reinterpret_cast<DsmEntryFn>(reinterpret_cast<void*>(GetProcAddress(lib_, "DSM_Entry")));
        if (!entry_) return;
        memset(&app_, 0, sizeof app_);
        app_.version.major = 1;
        app_.version.language = 2;   // English
        app_.version.country = 1;
        strcpy(app_.version.info, "1.0");
        app_.protocolMajor = 1;
        app_.protocolMinor = 9;
        app_.supportedGroups = DG_CONTROL | DG_IMAGE;
        strcpy(app_.manufacturer, "Quillvane");
        strcpy(app_.productFamily, "Forms");
        strcpy(app_.productName, "Forms");
        open_ = call(nullptr, DG_CONTROL, DAT_PARENT, MSG_OPENDSM, &parent_) == TWRC_SUCCESS;
    }
    ~Manager()
    {
        // The manager must be closed while its code is still loaded, so this comes before
        // FreeLibrary.
        if (open_) call(nullptr, DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, &parent_);
        if (lib_) FreeLibrary(lib_);
    }
    // A copy would close the manager and unload the library a second time.
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;
    bool open() const { return open_; }
    HWND parent() const { return parent_; }
    uint16_t call(TwIdentity* dest, uint32_t dg, uint16_t dat, uint16_t msg, void* data)
    {
        // Without an entry point the answer is 1, which matches none of the result codes tested in
        // this file.
        return entry_ ? entry_(&app_, dest, dg, dat, msg, data) : 1;
    }

private:
    HMODULE lib_ = nullptr;
    DsmEntryFn entry_ = nullptr;
    // The manager writes its id for the application into this record when it opens, so the later
    // calls must pass the same one.
    TwIdentity app_;
    HWND parent_;
    bool open_ = false;
};

// The native transfer: the global block copied out and freed.
int transfer(Manager& m, TwIdentity* src, ImgBitmapDesc* desc)
{
    uint32_t handle = 0;
    uint16_t rc = m.call(src, DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &handle);
    TwPendingXfers px = {};
    // Sent whatever the transfer returned, because the source waits for it before it can leave the
    // transfer state. The results are looked at afterwards.
    m.call(src, DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &px);
    // Drops further pictures the source still holds, as from a sheet feeder: one call takes one
    // picture.
    if (px.count) m.call(src, DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &px);
    if (rc == TWRC_CANCEL) return kImgCancelled;
    HGLOBAL g = reinterpret_cast<HGLOBAL>(static_cast<uintptr_t>(handle));
    if (rc != TWRC_XFERDONE || !g) return kScanError;
    int code = kScanError;
    GmHandle dib = nullptr;
    if (const void* p = GlobalLock(g)) {
        // The block's real size bounds the copy, whatever its header claims.
        dib = twnDibFromBytes(p, GlobalSize(g), &code);
        GlobalUnlock(g);
    }
    GlobalFree(g);
    if (!dib) return code;
    code = imgDibToDesc(desc, dib);
    // After a success the descriptor holds the DIB; after a failure it is still ours to free.
    if (code != kImgOk) gmFree(dib);
    return code;
}

} // namespace

// Checks a packed DIB and copies it into a new block, which the caller owns. The code stays
// kImgDamaged unless a more exact reason or success replaces it; a caller without interest in it
// may pass null.
GmHandle twnDibFromBytes(const void* bytes, size_t n, int* code)
{
    int dummy;
    if (!code) code = &dummy;
    *code = kImgDamaged;
    if (!bytes || n < sizeof(BITMAPINFOHEADER)) return nullptr;
    BITMAPINFOHEADER h;
    // The checks run on a copy, so the source bytes need no particular alignment.
    memcpy(&h, bytes, sizeof h);
    if (h.biSize != sizeof h || h.biPlanes != 1 || h.biCompression != BI_RGB) return nullptr;
    const int bits = h.biBitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return nullptr;
    // Negated in 64 bits, because the lowest 32-bit height has no positive counterpart. This also
    // makes the products with rows 64 bits wide.
    const int64_t rows = h.biHeight < 0 ? -static_cast<int64_t>(h.biHeight) : h.biHeight;
    if (h.biWidth <= 0 || rows <= 0) return nullptr;
    if (h.biWidth > kImgMaxSide || rows > kImgMaxSide || h.biWidth * rows > kImgMaxPixels) {
        *code = kImgBadSize;
        return nullptr;
    }
    const int64_t maxColours = bits <= 8 ? (int64_t(1) << bits) : 0;
    // Zero in biClrUsed means a full table: 16 entries for 4 bits, none above 8 bits.
    const int64_t colours = h.biClrUsed ? h.biClrUsed : maxColours;
    // Deeper pictures may still carry a table of up to 256 entries, which is counted and copied
    // along.
    if (colours > 256 || (bits <= 8 && colours > maxColours)) return nullptr;
    // Rows are padded to four bytes: 10 pixels of 24 bits are 240 bits, or 30 bytes, and take 32.
    const int64_t row = ((static_cast<int64_t>(h.biWidth) * bits + 31) / 32) * 4;
    const int64_t need = static_cast<int64_t>(sizeof h) + colours * 4 + row * rows;
    // Must come before the copy: header, table and rows have to lie within the n bytes given, and
    // the total has to fit the int32_t size of the allocation.
    if (need > static_cast<int64_t>(n) || need > INT32_MAX) return nullptr;
    GmHandle dib = gmReAlloc(nullptr, static_cast<int32_t>(need));
    if (!dib) {
        *code = kNoMemoryScan;
        return nullptr;
    }
    {
        GmLock<unsigned char> d(dib);
        memcpy(d.get(), bytes, static_cast<size_t>(need));
        BITMAPINFOHEADER* out = reinterpret_cast<BITMAPINFOHEADER*>(d.get());
        out->biSizeImage = static_cast<DWORD>(row * rows);
        // The count is written out in full, so a zero that stood for a whole table becomes, say,
        // 256.
        out->biClrUsed = static_cast<DWORD>(colours);
    }
    *code = kImgOk;
    return dib;
}

// Opens the manager just for the question and closes it on return. Asking for the first source
// tells whether one is installed at all.
int twnAvailable(HWND window)
{
    Manager m(window);
    if (!m.open()) return 0;
    TwIdentity src;
    memset(&src, 0, sizeof src);
    return m.call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETFIRST, &src) == TWRC_SUCCESS ? 1 : 0;
}

int twnSelectSource(HWND window)
{
    Manager m(window);
    if (!m.open()) return kNoManager;
    TwIdentity src;
    memset(&src, 0, sizeof src);
    // The manager shows its own list and keeps the choice as the default source, which twnAcquire
    // opens later; the identity returned here is not needed.
    uint16_t rc = m.call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_USERSELECT, &src);
    if (rc == TWRC_CANCEL) return kImgCancelled;
    return rc == TWRC_SUCCESS ? static_cast<int>(kImgOk) : static_cast<int>(kNoSource);
}

// The calls are nested: open the manager, open the source, enable it, run the loop, then disable
// and close in reverse. The manager itself is closed by its destructor as the function returns.
int twnAcquire(HWND window, ImgBitmapDesc* desc)
{
    Manager m(window);
    if (!m.open()) return kNoManager;
    // An empty identity opens the default source.
    TwIdentity src;
    memset(&src, 0, sizeof src);
    if (m.call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &src) != TWRC_SUCCESS) return kNoSource;
    // The source shows its own window, and not as a modal one.
    TwUserInterface ui = {1, 0, m.parent()};
    // Stands when the source cannot be enabled or the message loop ends early.
    int result = kScanError;
    if (m.call(&src, DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &ui) == TWRC_SUCCESS) {
        // The source's own window runs in this loop; every message passes the
        // source first, which answers whether it was its event.
        bool done = false;
        MSG msg;
        while (!done) {
            BOOL got = GetMessageA(&msg, nullptr, 0, 0);
            if (got <= 0) {
                // The quit message was taken out by this loop, so it is posted again for the
                // program's main loop to see.
                if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            TwEvent ev = {&msg, 0};
            if (m.call(&src, DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &ev) == TWRC_DSEVENT) {
                // The picture may be fetched only after the source has announced it this way.
                if (ev.message == MSG_XFERREADY) {
                    result = transfer(m, &src, desc);
                    done = true;
                } else if (ev.message == MSG_CLOSEDSREQ || ev.message == MSG_CLOSEDSOK) {
                    // The user closed the source's window without scanning.
                    result = kImgCancelled;
                    done = true;
                }
                // The source has already handled this message, so it must not be dispatched again.
                continue;
            }
            // Messages that are not the source's go the usual way, which keeps the program's own
            // windows working during the scan.
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        m.call(&src, DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &ui);
    }
    m.call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &src);
    return result;
}
