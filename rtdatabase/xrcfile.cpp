// Writing and reading record exchange files.
#include "rtdatabase/xrcfile.h"
#include <cstdio>
#include <cstring>
#include "fillin/fisstate.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/flsafe.h"
#include "foundation/gmowner.h"
#include "foundation/msg.h"
#include "model/pfile.h"
#include "model/qzfhdr.h"
#include "rtdatabase/rcddb.h"
#include "rtdatabase/rcdformid.h"
#include "rtdatabase/rcdimage.h"
#include "store/olb.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

// Saves one filled-in record together with its form's definition in a file, and loads it back only
// into a form it fits or after the user agrees. Writing gathers four blocks, checks their sizes
// and the free space, then fills a temporary file that replaces the target last. Reading goes
// through one routine for the current layout and a separate one for the old, chosen by the file's
// kind. Readers answer with a new image block plus a result code, and the load and import entry
// points turn both into messages. Blocks held in the owner type are freed on every early return.
const char kXrcType[] = "KZXRC031199";
const char kXrcOldType[] = "KZRCD";

namespace {
const char kFailed[] = "Failed reading XRC file.";

// The record name as a text value block {7 + n, 300, name, NUL}.
GmHandle nameBlock(const char* name)
{
    // The length counts 4 bytes of length word, 2 of kind, the text and its NUL: "Smith" gives n =
    // 5, a length of 12 and the NUL at offset 11. A null name gives an empty text and length 7.
    const size_t n = name ? strnlen(name, 31) : 0;
    const int32_t length = static_cast<int32_t>(7 + n);
    GmHandle h = gmReAlloc(nullptr, length);
    if (!h) return nullptr;
    GmLock<uint8_t> p(h);
    const int16_t kind = 300;
    memcpy(p.get(), &length, 4);
    memcpy(p.get() + 4, &kind, 2);
    if (n) memcpy(p.get() + 6, name, n);
    p.get()[6 + n] = 0;
    return h;
}

// The name of a block 4 into out (32 bytes): its text as far as its first
// NUL or the block's end, cut to 31 characters.
void nameFrom(GmHandle block, char* out)
{
    if (!out) return;
    // Zeroing all 32 bytes first means every early return leaves an empty name, and the
    // 31-character cut always leaves a closing NUL.
    memset(out, 0, 32);
    const int32_t length = gmPrefixSize(block);
    // The stored length comes from the file, so it is held against the real block size before the
    // text is touched; 6 or less leaves no room for text.
    if (length <= 6 || static_cast<uint32_t>(length) > gmSize(block)) return;
    GmLock<uint8_t> p(block);
    int16_t kind;
    memcpy(&kind, p.get() + 4, 2);
    if (kind != 300) return;
    const char* text = reinterpret_cast<const char*>(p.get() + 6);
    memcpy(out, text, strnlen(text, static_cast<size_t>(length - 6) < 31 ? static_cast<size_t>(length - 6) : 31));
}

// Owns the file handle for one scope, so each early return of a reader closes the file; copying is
// barred because two owners would close it twice.
class XrcFile {
public:
    explicit XrcFile(HANDLE h) : h_(h) {}
    ~XrcFile() { flClose(h_); }
    XrcFile(const XrcFile&) = delete;
    XrcFile& operator=(const XrcFile&) = delete;
    HANDLE get() const { return h_; }
    bool ok() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
private:
    HANDLE h_;
};

using XrcBlock = GmOwner;

// An image block as read: a sound record image, else none.
GmHandle soundImage(GmHandle block)
{
    if (block && rcdFieldCount(block) >= 0) return block;
    gmFree(block);
    return nullptr;
}

// Reads a current-layout file; check: compare block 2 with formId.
GmHandle readCurrent(const char* path, GmHandle formId, bool check, GmHandle* fileId, char* name, int* code)
{
    // The outputs are reset before anything can fail. A read error later returns null with the
    // code still kXrcOk, so callers must test the image as well as the code.
    if (code) *code = kXrcOk;
    if (name) memset(name, 0, 32);
    if (fileId) *fileId = nullptr;
    uint32_t size = 0;
    XrcFile file(path && path[0] ? flOpenReadEx(path, &size, true) : INVALID_HANDLE_VALUE);
    // The remaining length is kept in a signed 32-bit count, so a size above 0x7FFFFFFF would turn
    // negative and is refused.
    if (!file.ok() || size > 0x7FFFFFFF) return nullptr;
    int32_t left = static_cast<int32_t>(size);
    FileHeader fh;
    if (qzfCheckHdrMsg(file.get(), &left, &fh, kXrcType, nullptr) != kQzfHdrOk) return nullptr;
    XrcBlock form(flReadPacketErr(file.get(), &left, true, nullptr));
    if (!form.get()) return nullptr;
    XrcBlock id(flReadPacketErr(file.get(), &left, true, nullptr));
    if (!id.get()) return nullptr;
    // The definition is compared before the image is read, so a changed form costs no further
    // reading. A null formId skips the comparison even when check is set.
    if (check && formId && !dbCompareLayout(formId, id.get())) {
        if (code) *code = kXrcChanged;
        return nullptr;
    }
    XrcBlock image(flReadPacketErr(file.get(), &left, true, nullptr));
    if (!image.get()) return nullptr;
    XrcBlock named(flReadPacketErr(file.get(), &left, true, nullptr));
    if (!named.get()) return nullptr;
    nameFrom(named.get(), name);
    // The FormID is handed over only after all four blocks were read, but before the image is
    // judged. The caller can therefore get an id with a null image and must free it.
    if (fileId) *fileId = id.release();
    return soundImage(image.release());
}

void showText(HWND page, const char* text) { msgError(page, text); }
}  // namespace

int xrcWriteFile(HWND page, const char* path, GmHandle image, const char* name)
{
    GmHandle form = page && wsGetState(page) ? wsGetForm(page) : nullptr;
    // rcdFormIdOf's block is owned and freed here, while form and image are only used and stay
    // with their holders.
    XrcBlock formId(rcdFormIdOf(page));
    if (!form || !formId.get() || !path || !path[0] || !image) return 0;
    XrcBlock packed(qzfFormToFile(form));
    XrcBlock named(nameBlock(name));
    if (!packed.get() || !named.get()) return 0;
    const GmHandle blocks[4] = {packed.get(), formId.get(), image, named.get()};
    // Starts with the 40-byte file header and adds each block's length word. The sum serves twice,
    // for the free space test and for checking the finished file's size.
    uint64_t total = 40;
    for (GmHandle b : blocks) {
        const int32_t n = gmPrefixSize(b);
        // A block needs at least its 4-byte length and 2-byte kind, and its length word must not
        // reach past its memory, since that many bytes are written.
        if (n < 6 || static_cast<uint32_t>(n) > gmSize(b)) return 0;
        total += static_cast<uint32_t>(n);
    }
    if (total >= flGetDiskFree(path)) {
        msgErrorId(page, kXrcNoSpaceText);
        return 0;
    }
    if (flExists(path) && !flConfirmOverwrite(page, path)) return 0;
    char temp[kFlPathMax];
    if (!flTempFileBeside(temp, path)) {
        flReportError(page, path, kFlErrCannotSave);
        return 0;
    }
    bool ok;
    {
        // The inner scope closes the file before it is renamed or deleted below; an open handle
        // could block both.
        XrcFile out(flCreate(temp, false));
        ok = out.ok() && qzfWriteHdr(out.get(), kXrcType) == 40;
        // Once one step fails, ok stays false and the remaining blocks are not written.
        for (GmHandle b : blocks) ok = ok && flWriteBlock(out.get(), b) == static_cast<uint32_t>(gmPrefixSize(b));
        ok = ok && flGetSize(out.get()) == total && FlushFileBuffers(out.get());
    }
    // The target is replaced only after size and flush succeeded, so a failed write leaves an
    // existing file as it was and only the temporary one is deleted.
    if (ok && flReplaceWith(temp, path, MOVEFILE_WRITE_THROUGH)) return 1;
    DeleteFileA(temp);
    flReportError(page, path, kFlErrWrite);
    return 0;
}

GmHandle xrcReadFile(const char* path, GmHandle formId, char* name, int* code)
{
    return readCurrent(path, formId, true, nullptr, name, code);
}

GmHandle xrcReadFileRaw(const char* path, GmHandle* formId, char* name, int* code)
{
    GmHandle id = nullptr;
    GmHandle image = readCurrent(path, nullptr, false, &id, name, code);
    // The id goes out only together with an image; otherwise it is freed here and the caller's
    // variable is not written.
    if (formId && image) *formId = id;
    else gmFree(id);
    return image;
}

bool xrcIsOldFormat(const char* path) { return qzfFileKind(path, false) == kQzfKindRecords; }

GmHandle xrcReadOldFile(HWND page, const char* path)
{
    GmHandle form = page && wsGetState(page) ? wsGetForm(page) : nullptr;
    XrcBlock packed(form ? qzfFormToFile(form) : nullptr);
    // Both header records must hold kFormHdrMin bytes before xrcCompareFormHdr gets their bare
    // pointers, which carry no length. A file header that is too short counts as a changed form.
    if (!packed.get() || gmPrefixSize(packed.get()) < kFormHdrMin) return nullptr;
    uint32_t size = 0;
    XrcFile file(path && path[0] ? flOpenReadEx(path, &size, true) : INVALID_HANDLE_VALUE);
    if (!file.ok() || size > 0x7FFFFFFF) return nullptr;
    int32_t left = static_cast<int32_t>(size);
    FileHeader fh;
    if (qzfCheckHdrMsg(file.get(), &left, &fh, kXrcOldType, "3.0") != kQzfHdrOk) {
        msgErrorId(page, kXrcReadErrorText);
        return nullptr;
    }
    XrcBlock head(flReadPacketErr(file.get(), &left, true, nullptr));
    if (!head.get()) return nullptr;
    int code = kXrcChanged;
    if (gmPrefixSize(head.get()) >= kFormHdrMin) {
        GmLock<uint8_t> a(packed.get()), b(head.get());
        code = xrcCompareFormHdr(a.get(), b.get());
    }
    // The codes from kRcdOtherPages to kRcdNoHead are all reported as a changed form here; a code
    // outside that range keeps its own message.
    if (code >= kRcdOtherPages && code <= kRcdNoHead) code = kXrcChanged;
    if (code) {
        xrcReportErr(page, code);
        return nullptr;
    }
    // An image that is cut short or does not walk as a record image is said
    // as the current layout says it.
    GmHandle image = soundImage(flReadPacketErr(file.get(), &left, true, nullptr));
    if (!image) showText(page, kFailed);
    return image;
}

GmHandle xrcLoadFile(HWND page, const char* path, char* name)
{
    if (name) memset(name, 0, 32);
    if (xrcIsOldFormat(path)) return xrcReadOldFile(page, path);
    if (qzfFileKind(path, false) != kQzfKindRecordsX) return nullptr;
    XrcBlock formId(rcdFormIdOf(page));
    int code = 0;
    GmHandle image = xrcReadFile(path, formId.get(), name, &code);
    // A code explains the refusal better than the general text, which is left for a null image
    // without a code.
    if (code) xrcReportErr(page, code);
    else if (!image) showText(page, kFailed);
    return image;
}

GmHandle xrcImportFile(HWND page, const char* path, GmHandle* formId, int* exact, char* name)
{
    if (exact) *exact = 0;
    if (formId) *formId = nullptr;
    if (name) memset(name, 0, 32);
    if (xrcIsOldFormat(path)) {
        GmHandle image = xrcReadOldFile(page, path);
        if (image && exact) *exact = 1;
        return image;
    }
    if (qzfFileKind(path, false) != kQzfKindRecordsX) return nullptr;
    XrcBlock own(rcdFormIdOf(page));
    int code = 0;
    GmHandle image = xrcReadFile(path, own.get(), name, &code);
    // The first read refused the image, so nothing needs freeing. After OK the file is read again
    // without the check, and *exact stays 0 to tell the caller that fields may not match. Without
    // formId the change is reported as an error.
    if (code == kXrcChanged && formId) {
        if (msgMessage(page, "Form had been changed and not all fields will match.  OK to continue?",
                       MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            return nullptr;
        return xrcReadFileRaw(path, formId, name, &code);
    }
    if (code) {
        xrcReportErr(page, code);
        return nullptr;
    }
    if (!image) {
        showText(page, kFailed);
        return nullptr;
    }
    if (exact) *exact = 1;
    return image;
}

void xrcReportErr(HWND page, int code)
{
    char text[512] = "";
    switch (code) {
    case kXrcOk: return;
    case kXrcChanged: msgLoadString(page, kXrcChanged, text); break;
    case kRcdOtherPages: case kRcdOtherTime: case kRcdNoHead: msgLoadString(page, kXrcMismatchText, text); break;
    // This text comes from xrcReportText, not a string resource, and is copied before
    // xrcSetReportText stores the result.
    case kRcdOtherTitle: snprintf(text, sizeof text, "%s", xrcReportText()); break;
    default: return;
    }
    xrcSetReportText(text);
    showText(page, text);
}
