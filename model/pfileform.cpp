// The form part of a page file: the form packet, the optional form blocks,
// the view settings (WSB) and the base page, in both directions.
#include "model/pfile.h"
#include <cstdio>
#include <algorithm>
#include <cstring>
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/msg.h"
#include "model/frm.h"
#include "model/pgs.h"
#include "model/qzfmap.h"
#include "model/qzfobj.h"
#include "model/tag.h"

namespace {
// Offsets in the form packet.
enum {
    // Offsets 0, 4 and 6 hold the length, type and update time and appear as plain numbers in the
    // code below. The name fills bytes 10 to 23. The 32-bit values at 46 and 50 are not on 4-byte
    // boundaries, so an ordinary aligned struct would not match this layout.
    kFpName = 10, kFpHasOpt1 = 24, kFpHasOpt2 = 26, kFpHasOpt3 = 28, kFpHasOpt4 = 30,
    kFpViewOptions = 32, kFpOptions = 34, kFpPageCount = 36, kFpStyle = 38, kFpFlags = 40,
    kFpKept36 = 44, kFpKept38 = 46, kFpResMask = 50, kFpResCount = 54, kFpResBytes = 56,
    kFpCurPage = 60, kFpNameWidth = 14,
};
// The page-numbering resource: its font sits at 14, 60 bytes in memory and
// 50 in the file, the rest of its 80 bytes zero.
enum { kNumFontAt = 14, kNumSize = 80 };

// The form record when it is whole: its resource bytes within its block.
bool formIsSound(GmHandle form, FormRec* out)
{
    // The size is tested before the lock because the copy takes a whole FormRec. That copy is
    // shallow: the handles in it still belong to the form. It is filled even when the last test
    // fails, so it counts only on true.
    if (!form || gmSize(form) < static_cast<uint32_t>(kFrmRecSize)) return false;
    GmLock<FormRec> f(form);
    *out = *f.get();
    // The sign is tested first, as a small negative count would otherwise pass the size
    // comparison.
    return out->res.bytes >= 0 && static_cast<uint32_t>(kFrmRecSize + out->res.bytes) <= gmSize(form);
}

// Rewrites the numbering resource of a resource area in place, one way.
void convertNumbering(uint8_t* first, const TagListHead& head, bool toFile)
{
    // The list is validated before tagFind walks it; an area that lacks the resource or does not
    // validate is left untouched.
    if (!(head.mask & kFrmResNumbering) ||
        !tagListValid(first, head.bytes, head.count, head.bytes, head.mask))
        return;
    uint8_t* entry = tagFind(first, head.count, kFrmResNumbering);
    if (!entry || qzfGet16(entry + 4) != kNumSize) return;
    uint8_t* d = entry + kTagEntryHead;
    // Both font layouts start at the same offset, so the source is copied out before the area is
    // cleared. Clearing 80 - 14 = 66 bytes leaves 16 zero bytes behind a 50-byte file font and 6
    // behind a 60-byte memory font. The entry keeps its size, so the list head stays valid in both
    // directions.
    uint8_t font[60];
    memcpy(font, d + kNumFontAt, sizeof font);
    memset(d + kNumFontAt, 0, kNumSize - kNumFontAt);
    if (toFile) {
        qzfPut32(d, kNumSize);
        qzfFontToFile(reinterpret_cast<const LOGFONTA*>(font), reinterpret_cast<FileFont*>(d + kNumFontAt));
    } else {
        qzfFontFromFile(reinterpret_cast<const FileFont*>(font), reinterpret_cast<LOGFONTA*>(d + kNumFontAt));
    }
}

// The handle stays the property of the form; callers only read through it and must not free it.
GmHandle fileNameOf(GmHandle form)
{
    GmLock<FormRec> f(form);
    return f ? f->fileName : nullptr;
}

// The length prefix counts its own four bytes, so anything under 4 is no packet. A short write is
// a failure too.
bool writeFormPacket(HANDLE file, GmHandle block)
{
    int32_t n = gmPrefixSize(block);
    return n >= 4 && flWriteBlock(file, block) == static_cast<uint32_t>(n);
}

void freeBlocks(GmHandle a, GmHandle b, GmHandle c)
{
    gmFree(a);
    gmFree(b);
    gmFree(c);
}
}  // namespace

// The result is the fixed part followed by a copy of the resource area, and the caller frees it.
// An unsound form or a failed allocation gives null.
GmHandle qzfFormToFile(GmHandle form)
{
    FormRec f;
    if (!formIsSound(form, &f)) return nullptr;
    const int32_t length = kQzfFormPacketSize + f.res.bytes;
    GmHandle h = gmReAlloc(nullptr, length);
    if (!h) return nullptr;
    GmLock<uint8_t> p(h);
    uint8_t* b = p.get();
    qzfPut32(b, length);
    qzfPut16(b + 4, f.type);
    qzfPut32(b + 6, f.updateTime);
    if (GmHandle nameBlock = fileNameOf(form)) {
        // The buffer starts zeroed and takes at most kFlPathMax - 1 characters, so the path is
        // terminated even if the block holds no NUL.
        char path[kFlPathMax] = "";
        {
            GmLock<char> n(nameBlock);
            strncpy(path, n.get(), std::min<size_t>(gmSize(nameBlock), kFlPathMax - 1));
        }
        // Only the name without its directory is stored, cut to 13 characters so that byte 23
        // stays NUL: LONGFILENAME.QZF becomes "LONGFILENAME.".
        char dir[kFlPathMax], name[kFlPathMax];
        flSplitDirName(path, dir, name);
        // The new block is zero-filled: a shorter name keeps its NUL padding.
        memcpy(b + kFpName, name, strnlen(name, kFpNameWidth - 1));
    }
    // The first three flags announce the blocks qzfWriteForm puts after the packet, and
    // qzfReadFormRec relies on them to know what to read. The fourth is only recorded: no block is
    // written for it.
    qzfPut16(b + kFpHasOpt1, f.opt1 ? 1 : 0);
    qzfPut16(b + kFpHasOpt2, f.opt2 ? 1 : 0);
    qzfPut16(b + kFpHasOpt3, f.nameIndex ? 1 : 0);
    qzfPut16(b + kFpHasOpt4, f.opt4 ? 1 : 0);
    qzfPut16(b + kFpViewOptions, f.viewOptions);
    qzfPut16(b + kFpOptions, f.options);
    qzfPut16(b + kFpPageCount, f.pageCount);
    qzfPut16(b + kFpStyle, f.style);
    qzfPut32(b + kFpFlags, static_cast<int32_t>(f.formFlags));
    qzfPut16(b + kFpKept36, f.kept36);
    qzfPut32(b + kFpKept38, f.kept38);
    qzfPut32(b + kFpResMask, static_cast<int32_t>(f.res.mask));
    qzfPut16(b + kFpResCount, f.res.count);
    qzfPut16(b + kFpResBytes, f.res.bytes);
    qzfPut16(b + kFpCurPage, f.curPage);
    {
        GmLock<uint8_t> src(form);
        memcpy(b + kQzfFormPacketSize, src.get() + kFrmRecSize, f.res.bytes);
    }
    // The conversion works on the copy, so the form in memory keeps its own font layout.
    convertNumbering(b + kQzfFormPacketSize, f.res, true);
    return h;
}

GmHandle qzfWsbFromForm(GmHandle form)
{
    FormRec f;
    if (!formIsSound(form, &f)) return nullptr;
    WsbPacket w;
    memset(&w, 0, sizeof w);
    w.length = kQzfWsbSize;
    // Bit 0x1 wins over 0x8 when both are set. For example, viewOptions 0x0E gives viewMode 2,
    // snap 1 and rulers 1, and qzfFormFromFile turns these back into 0x0E. Bit 0x10 has no place
    // here and travels in the form packet.
    w.viewMode = (f.viewOptions & 0x1) ? 1 : (f.viewOptions & 0x8) ? 2 : 0;
    w.snap = (f.viewOptions & 0x2) ? 1 : 0;
    w.rulers = (f.viewOptions & 0x4) ? 1 : 0;
    w.view20 = f.view20;
    w.view22 = f.view22;
    w.view21 = f.view21;
    w.view24 = f.view24;
    w.viewFlags = static_cast<int32_t>(f.viewFlags);
    return gmFromBytes(&w, sizeof w);
}

int32_t qzfFormFileSize(GmHandle form)
{
    FormRec f;
    if (!formIsSound(form, &f)) return 0;
    // The sum must follow what qzfWriteForm writes: packet, three optional blocks, view settings,
    // base page. It is kept in 64 bits and capped at INT32_MAX, so large blocks cannot wrap it to
    // a small or negative size.
    int64_t n = kQzfFormPacketSize + f.res.bytes + kQzfWsbSize;
    for (GmHandle b : {f.opt1, f.opt2, f.nameIndex})
        if (b) n += gmPrefixSize(b);
    if ((f.formFlags & kFrmHasBasePage) && f.basePage) n += pgStoredSize(f.basePage);
    return n > INT32_MAX ? INT32_MAX : static_cast<int32_t>(n);
}

int32_t qzfWriteForm(HANDLE file, GmHandle form)
{
    FormRec f;
    if (!formIsSound(form, &f)) return -1;
    // This must come before the packet is built: a flag without a page would make the reader
    // expect a base page that was never written. The flag is cleared in the form itself as well as
    // in the local copy.
    if (!f.basePage) {
        GmLock<FormRec> r(form);
        r->formFlags &= ~kFrmHasBasePage;
        f.formFlags = r->formFlags;
    }
    // Both packets are built before the first write, so a failure here leaves the file as it was.
    // A later failure stops the writing but leaves the bytes already written.
    GmHandle packet = qzfFormToFile(form);
    GmHandle wsb = qzfWsbFromForm(form);
    const uint32_t start = flTell(file);
    bool ok = packet && wsb && writeFormPacket(file, packet);
    // The order is fixed, since qzfReadFormRec reads the blocks back in this sequence.
    for (GmHandle b : {f.opt1, f.opt2, f.nameIndex})
        if (ok && b) ok = writeFormPacket(file, b);
    ok = ok && writeFormPacket(file, wsb);
    // The base page is never scrambled: it is drawn under every page.
    if (ok && (f.formFlags & kFrmHasBasePage)) ok = qzfWritePage(file, f.basePage) >= 0;
    gmFree(packet);
    gmFree(wsb);
    return ok ? static_cast<int32_t>(flTell(file) - start) : -1;
}

GmHandle qzfReadWsb(HANDLE file, int32_t* left, bool isPacket)
{
    GmHandle raw = nullptr;
    int32_t held = 0;
    if (isPacket) {
        raw = flReadPacket(file, left);
        if (!raw) return nullptr;
        held = gmPrefixSize(raw);
    } else {
        // In this layout the count does not include its own four bytes, unlike a packet's length.
        int32_t n = 0;
        if (!flReadCounted(file, left, &n, 4)) return nullptr;
        if (n < 0 || n > *left) {
            msgError(nullptr, "Read Old WSB failed");
            return nullptr;
        }
        // The payload goes in at offset 4, leaving room for a length in front, so that its fields
        // line up with those of WsbPacket. At least 20 bytes are allocated even for a shorter
        // payload.
        raw = gmReAlloc(nullptr, (n < 16 ? 16 : n) + 4);
        if (!raw) return nullptr;
        bool read = true;
        {
            GmLock<uint8_t> p(raw);
            if (n > 0) read = flReadCounted(file, left, p.get() + 4, n);
        }
        if (!read) {
            gmFree(raw);
            return nullptr;
        }
        held = n + 4;
    }
    // Every layout becomes the 20-byte packet; missing bytes are zero.
    WsbPacket w;
    memset(&w, 0, sizeof w);
    {
        GmLock<uint8_t> p(raw);
        // Longer data is cut and shorter data filled up: a count of 10 gives held = 14, so 14
        // bytes are copied and the last 6 stay zero.
        int32_t n = held < kQzfWsbSize ? held : kQzfWsbSize;
        if (n > static_cast<int32_t>(gmSize(raw))) n = static_cast<int32_t>(gmSize(raw));
        memcpy(&w, p.get(), n);
    }
    gmFree(raw);
    // The length is set last because the copy has just overwritten it. A view24 of zero, whether
    // stored or missing, becomes 3.
    w.length = kQzfWsbSize;
    if (w.view24 == 0) w.view24 = 3;
    return gmFromBytes(&w, sizeof w);
}

GmHandle qzfFormFromFile(GmHandle packet, GmHandle opt1, GmHandle opt2, GmHandle opt3, GmHandle wsb)
{
    // On success the form takes over the three optional handles; on null they remain the caller's
    // to free. The packet and wsb are only copied from and stay the caller's in either case.
    if (!packet || !wsb || gmSize(wsb) < sizeof(WsbPacket)) return nullptr;
    const int32_t length = gmPrefixSize(packet);
    if (length < kQzfFormPacketSize || static_cast<uint32_t>(length) > gmSize(packet)) return nullptr;
    GmLock<uint8_t> p(packet);
    const uint8_t* b = p.get();
    TagListHead head;
    head.mask = static_cast<uint32_t>(qzfGet32(b + kFpResMask));
    head.count = qzfGet16(b + kFpResCount);
    head.bytes = qzfGet16(b + kFpResBytes);
    const uint8_t* first = b + kQzfFormPacketSize;
    // The resource area must lie inside the packet before its list is examined. A list with no
    // entries must also claim no bytes and no mask bits.
    if (head.bytes < 0 || head.count < 0 || kQzfFormPacketSize + head.bytes > length) return nullptr;
    if (head.count > 0 && !tagListValid(first, head.bytes, head.count, head.bytes, head.mask))
        return nullptr;
    if (head.count == 0 && (head.bytes != 0 || head.mask != 0)) return nullptr;
    GmHandle form = gmReAlloc(nullptr, kFrmRecSize + head.bytes);
    if (!form) return nullptr;
    WsbPacket w;
    {
        GmLock<WsbPacket> wp(wsb);
        w = *wp.get();
    }
    GmLock<FormRec> f(form);
    f->length = kFrmRecSize + head.bytes;
    f->type = qzfGet16(b + 4);
    f->updateTime = qzfGet32(b + 6);
    f->pageCount = qzfGet16(b + kFpPageCount);
    f->options = static_cast<uint16_t>(qzfGet16(b + kFpOptions));
    f->style = static_cast<uint16_t>(qzfGet16(b + kFpStyle));
    // Only bit 0x10 is taken from the packet; the others come from the view settings. With 0x10
    // set, viewMode 2 and rulers on, the result is 0x1C.
    uint16_t view = static_cast<uint16_t>(qzfGet16(b + kFpViewOptions)) & 0x10;
    if (w.viewMode == 1) view |= 0x1;
    if (w.viewMode == 2) view |= 0x8;
    if (w.snap) view |= 0x2;
    if (w.rulers) view |= 0x4;
    f->viewOptions = view;
    f->view20 = w.view20;
    f->view21 = w.view21;
    f->view22 = w.view22;
    f->view24 = w.view24;
    f->viewFlags = static_cast<uint32_t>(w.viewFlags);
    f->curPage = qzfGet16(b + kFpCurPage);
    f->formFlags = static_cast<uint32_t>(qzfGet32(b + kFpFlags));
    f->kept36 = qzfGet16(b + kFpKept36);
    f->kept38 = qzfGet32(b + kFpKept38);
    f->res = head;
    f->opt1 = opt1;
    f->opt2 = opt2;
    f->nameIndex = opt3;
    uint8_t* res = reinterpret_cast<uint8_t*>(f.get()) + kFrmRecSize;
    memcpy(res, first, head.bytes);
    convertNumbering(res, head, false);
    return form;
}

GmHandle qzfReadFormRec(HANDLE file, int32_t* left, bool wsbIsPacket)
{
    GmHandle packet = flReadPacket(file, left);
    if (!packet) return nullptr;
    int16_t has[3] = {};
    // The flags may be read only once the packet is known to hold its whole fixed part.
    if (gmPrefixSize(packet) >= kQzfFormPacketSize) {
        GmLock<uint8_t> p(packet);
        has[0] = qzfGet16(p.get() + kFpHasOpt1);
        has[1] = qzfGet16(p.get() + kFpHasOpt2);
        has[2] = qzfGet16(p.get() + kFpHasOpt3);
    } else {
        gmFree(packet);
        return nullptr;
    }
    // A block that cannot be read leaves the file position unknown, and with
    // it every offset that follows: the form is refused.
    GmHandle opt[3] = {};
    bool ok = true;
    for (int i = 0; i < 3 && ok; ++i)
        if (has[i] == 1) ok = (opt[i] = flReadPacket(file, left)) != nullptr;
    GmHandle wsb = ok ? qzfReadWsb(file, left, wsbIsPacket) : nullptr;
    GmHandle form = wsb ? qzfFormFromFile(packet, opt[0], opt[1], opt[2], wsb) : nullptr;
    // Both can go whether or not a form was made, as it holds copies of their contents. The
    // optional blocks are freed here only if no form took them over.
    gmFree(wsb);
    gmFree(packet);
    if (!form) {
        freeBlocks(opt[0], opt[1], opt[2]);
        return nullptr;
    }
    // The flags are copied out under a short lock, so this function no longer holds the form
    // locked when frmFree or frmSetBasePage is called.
    uint32_t flags;
    {
        GmLock<FormRec> f(form);
        flags = f->formFlags;
    }
    if (flags & kFrmHasBasePage) {
        GmHandle base = qzfReadPage(file, left);
        if (!base) {
            frmFree(form);
            return nullptr;
        }
        frmSetBasePage(form, base);
    }
    return form;
}

GmHandle qzfFormDumpText(GmHandle packet)
{
    if (gmPrefixSize(packet) < kQzfFormPacketSize || gmSize(packet) < kQzfFormPacketSize) return nullptr;
    char text[512];
    {
        GmLock<uint8_t> p(packet);
        const uint8_t* b = p.get();
        // The 16-bit option value passes through uint16_t so that a set top bit is not
        // sign-extended: 0x8000 prints as 8000, not ffff8000. Text beyond the buffer is cut off by
        // snprintf.
        snprintf(text, sizeof text,
                 "Form Struct: Length = %ld, Type = %d, Update Time = %ld,\r\nForm Option = %x, "
                 "Number Of Pages = %d, Style = %d, \r\nResources = %lx, Number of Resources = %d "
                 "\r\nCommands  = %lx, Number of Commands  = %d \r\n",
                 static_cast<long>(qzfGet32(b)), qzfGet16(b + 4), static_cast<long>(qzfGet32(b + 6)),
                 static_cast<unsigned>(static_cast<uint16_t>(qzfGet16(b + kFpOptions))),
                 qzfGet16(b + kFpPageCount), qzfGet16(b + kFpStyle),
                 static_cast<unsigned long>(static_cast<uint32_t>(qzfGet32(b + kFpFlags))),
                 qzfGet16(b + kFpKept36), static_cast<unsigned long>(static_cast<uint32_t>(qzfGet32(b + kFpResMask))),
                 qzfGet16(b + kFpResCount));
    }
    return gmFromStr(text);
}
