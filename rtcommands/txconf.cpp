// Configuration blocks with tagged string lists, and their files.
#include "rtcommands/txconf.h"
#include <cstring>
#include <ctime>
#include "foundation/flfile.h"
#include "foundation/flsafe.h"
#include "foundation/msg.h"
#include "model/qzfhdr.h"
#include "model/tag.h"

namespace {
// Keeps a configuration in one memory block and moves it to and from a file. The block starts with
// a fixed head whose first four bytes give the length in use; a TagListHead lies inside it at
// layout.listHead, and the tagged strings follow the head. Strings are read and set by tag, while
// a file holds a FileHeader and then the block as it is. Lengths are checked before the contents
// are used, and txcValid examines a block read from a file before a caller gets it.
int32_t lengthOf(GmHandle conf)
{
    int32_t n = 0;
    GmLock<uint8_t> p(conf);
    if (p && gmSize(conf) >= 4) memcpy(&n, p.get(), 4);
    return n;
}
}  // namespace

GmHandle txcNew(const TxcLayout& layout)
{
    GmHandle h = gmReAlloc(nullptr, layout.headSize);
    if (!h) return nullptr;
    GmLock<uint8_t> p(h);
    memset(p.get(), 0, layout.headSize);
    // A new block is only its head, so the length is headSize; the zeroed list head stands for an
    // empty list.
    memcpy(p.get(), &layout.headSize, 4);
    return h;
}

bool txcGetStr(GmHandle conf, const TxcLayout& layout, uint32_t tag, std::string* out)
{
    out->clear();
    const int32_t n = lengthOf(conf);
    // The stored length must cover the head and fit in the block, or the reads below would leave
    // it.
    if (n < layout.headSize || static_cast<uint32_t>(n) > gmSize(conf)) return false;
    GmLock<uint8_t> p(conf);
    TagListHead head;
    memcpy(&head, p.get() + layout.listHead, sizeof head);
    if (!(head.mask & tag)) return false;
    const unsigned char* data = tagFindData(p.get() + layout.headSize, head.count, tag);
    const int16_t len = tagFindLen(p.get() + layout.headSize, head.count, tag);
    if (!data || len <= 0) return false;
    // The entry length bounds the search for the NUL, so an entry without one is not read past its
    // end.
    out->assign(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), len));
    return true;
}

GmHandle txcSetStr(GmHandle conf, const TxcLayout& layout, uint32_t tag, const char* text, int32_t length)
{
    if (!conf) return nullptr;
    // length counts the closing NUL, so an empty text gives 0 and goes on as a null pointer.
    if (!text || !text[0]) length = 0;
    if (length > kTagEntryMaxData) return conf;
    std::string copy;
    if (length > 0) {
        // Fills the entry to exactly length bytes: "abc" with length 6 becomes abc and two zero
        // bytes, and c_str adds the sixth. Nothing is read beyond the text's own NUL.
        copy.assign(text, strnlen(text, length - 1));
        copy.resize(length - 1);
    }
    GmHandle r = tagSetInRec(conf, true, layout.listHead, layout.headSize, length > 0 ? copy.c_str() : nullptr,
                             static_cast<int16_t>(length), tag);
    // The caller must go on with the returned handle, since setting a string can answer another
    // block. On failure the old block remains valid and is returned.
    return r ? r : conf;
}

bool txcValid(const uint8_t* bytes, uint32_t n, const TxcLayout& layout)
{
    // The upper limit keeps the length positive as an int32_t for the arithmetic below.
    if (!bytes || n < static_cast<uint32_t>(layout.headSize) || n > 0x7fffffff) return false;
    int32_t size;
    memcpy(&size, bytes, 4);
    if (static_cast<uint32_t>(size) != n) return false;
    TagListHead head;
    memcpy(&head, bytes + layout.listHead, sizeof head);
    const int32_t avail = size - layout.headSize;
    // The list has to fill everything after the head exactly, so stray bytes at the end are
    // refused.
    if (head.count < 0 || head.bytes != avail) return false;
    const uint8_t* first = bytes + layout.headSize;
    // Must come before the loop below, which steps from entry to entry by the stored lengths and
    // does not check them against the end.
    if (!tagListValid(first, avail, head.count, head.bytes, head.mask)) return false;
    // Every string ends in its NUL.
    const uint8_t* e = first;
    for (int i = 0; i < head.count; ++i) {
        int16_t len;
        memcpy(&len, e + 4, 2);
        if (e[kTagEntryHead + len - 1] != 0) return false;
        e += kTagEntryHead + len;
    }
    return true;
}

GmHandle txcRead(HWND owner, const char* path, const TxcLayout& layout)
{
    GmHandle conf = nullptr;
    uint32_t size = 0;
    HANDLE h = flOpenReadEx(path, &size, false);
    if (h != INVALID_HANDLE_VALUE) {
        int32_t left = static_cast<int32_t>(size);
        if (size > 0 && qzfCheckHdr(h, &left, nullptr, layout.type, "", false) == kQzfHdrOk) {
            conf = flReadPacketEx(h, &left, true);
            const int32_t n = lengthOf(conf);
            bool sound = false;
            // The length is compared with the block's real size first, because txcValid reads as
            // many bytes as it is told.
            if (conf && n > 0 && static_cast<uint32_t>(n) <= gmSize(conf)) {
                GmLock<uint8_t> p(conf);
                sound = txcValid(p.get(), n, layout);
            }
            if (!sound) {
                gmFree(conf);
                conf = nullptr;
            }
        }
        flClose(h);
    }
    // One message covers every failure: a file that does not open, a header that does not match
    // and contents that do not pass the check.
    if (!conf) {
        const std::string text = std::string("Failed reading the configuration file:\r\n ") + (path ? path : "");
        msgError(owner, text.c_str());
    }
    return conf;
}

bool txcFileBytes(GmHandle conf, const TxcLayout& layout, std::string* out)
{
    const int32_t n = lengthOf(conf);
    if (n < layout.headSize || static_cast<uint32_t>(n) > gmSize(conf)) return false;
    FileHeader hdr = {};
    qzfGetLogo(hdr.logo);
    strncpy(hdr.version, "1.0", sizeof hdr.version);
    strncpy(hdr.type, layout.type, sizeof hdr.type);
    hdr.time = static_cast<int32_t>(time(nullptr));
    hdr.build = 0;
    out->assign(reinterpret_cast<const char*>(&hdr), sizeof hdr);
    GmLock<char> p(conf);
    // Appends the n bytes in use, not the block's full size; txcValid later demands that the
    // stored length and the byte count agree.
    out->append(p.get(), n);
    return true;
}

bool txcWrite(HWND owner, const char* path, GmHandle conf, const TxcLayout& layout)
{
    std::string bytes;
    // The whole file is built in memory first, so an unusable block ends here before the file is
    // touched.
    if (!path || !path[0] || !txcFileBytes(conf, layout, &bytes)) return false;
    return flWriteBytesSafe(owner, path, bytes.data(), static_cast<uint32_t>(bytes.size()));
}
