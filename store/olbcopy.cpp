// Whole-file writers besides the store: a compacted copy of selected
// entries, a batch append from a block file, and replacing the
// identification block. The library is never left half written: new bytes
// go to a file beside it, which takes its place only when complete.
#include <cstdio>
#include <cstring>
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/msg.h"
#include "store/olbindex.h"
#include "store/olbint.h"

namespace {
// The length counts the 4-byte prefix itself. Zero means no usable record: a prefix of 100 in an
// allocation of 80 bytes gives 0, and callers treat that as a failure.
int32_t recordLength(GmHandle record)
{
    int32_t n = gmPrefixSize(record);
    return n >= 4 && static_cast<uint32_t>(n) <= gmSize(record) ? n : 0;
}

}  // namespace

// The copy is laid out as header, identification block, directory and records. The selection only
// supplies names; offsets come from the directory read from the source file, and the caller's
// selection block is not changed. Returns 1 only when every packed entry was copied.
int olbCopyFile(HWND owner, GmHandle lib, const char* target, GmHandle selection)
{
    char path[kFlPathMax];
    olbCopyPath(lib, path);
    uint32_t sourceSize = 0;
    {
        // Opened just to learn the source size for the space check, before anything is created
        // beside the target.
        OlbFile probe(path[0] ? flOpenReadEx(path, &sourceSize, false) : INVALID_HANDLE_VALUE);
        if (!probe.ok()) {
            olbReportPath(owner, "Can not open\r\n  %s", path);
            return 0;
        }
    }
    if (!olbEnoughSpace(owner, target, sourceSize)) return 0;
    if (!olbHdrIsSound(selection)) return 0;
    OlbFile source;
    int32_t size = 0, left = 0;
    FileHeader fh;
    if (!olbOpenChecked(owner, lib, source, &size, &left, &fh, nullptr, true)) return 0;
    OlbBlock srcHdr(olbLoadLibHdr(source.get(), &left));
    if (!srcHdr.get() || !olbHdrIsSound(srcHdr.get())) return 0;
    OlbBlock sel(gmDup(selection));
    if (!sel.get()) return 0;
    OlbFile out;
    char temp[kFlPathMax] = "";
    if (!target || !target[0] || !olbCreateBeside(out, temp, target)) {
        olbReportPath(owner, "Can not open\r\n  %s \r\nto save to.", target ? target : "");
        return 0;
    }
    // Every way out before the rename leaves no file beside the target.
    struct TempGuard {
        OlbFile& out;
        const char* temp;
        bool keep = false;
        ~TempGuard()
        {
            if (keep) return;
            // Closed first, because Windows normally will not delete a file that is still open
            // here. The guard is declared after out and temp, so it is destroyed while both still
            // exist.
            out.reset();
            DeleteFileA(temp);
        }
    } guard{out, temp};
    char type[12], version[8];
    olbGetTypeVersion(lib, type, version);
    // The layout needs a block ahead of the directory, so a descriptor without one is given an
    // empty one, which it keeps afterwards.
    if (!olbGetIdBlock(lib)) olbSetIdBlock(lib, olbNewEmptyId());
    if (!qzfWriteHdrAs(out.get(), type, version) || !olbWriteBlockAll(out.get(), olbGetIdBlock(lib))) return 0;
    // The selection's valid entries that the source holds, packed to the front.
    int32_t selSlots = olbHdrSlots(sel.get()), srcSlots = olbHdrSlots(srcHdr.get());
    int32_t packed = 0;
    {
        GmLock<unsigned char> s(sel.get()), src(srcHdr.get());
        LibEntry* to = olbEntries(s.get());
        const LibEntry* from = olbEntries(src.get());
        // Packing in place works because packed never runs ahead of i. With A, an invalid slot and
        // B selected, and both names in the source, A stays in slot 0, B moves from slot 2 to slot
        // 1, and packed ends at 2. Names the source lacks drop out without counting as errors.
        for (int32_t i = 0; i < selSlots; ++i) {
            if (!olbEntryIsValid(&to[i])) continue;
            char name[33];
            memcpy(name, to[i].name, 32);
            name[32] = 0;
            for (int32_t k = 0; k < srcSlots; ++k)
                if (olbEntryIsValid(&from[k]) && olbNameIs(&from[k], name)) {
                    to[packed++] = from[k];
                    break;
                }
        }
        // Clears the slots behind the packed entries, so that a moved entry does not remain a
        // second time. The slot count stays, and with it the directory's size.
        memset(&to[packed], 0, static_cast<size_t>(kOlbEntrySize) * (selSlots - packed));
        LibHdr* head = olbHead(s.get());
        head->used = packed;
        head->updated = olbNow();
        head->largest = 0;
    }
    const int32_t dirPos = olbLibHdrPos(lib);
    int32_t position;
    {
        GmLock<LibHdr> h(sel.get());
        // Room for the directory is left open and the records start right behind it. With dirPos
        // 100 and a directory of 2000 bytes, the first record goes to 2100; if it is 300 bytes
        // long, the next goes to 2400.
        position = dirPos + static_cast<int32_t>(h->size);
    }
    int errors = 0;
    for (int32_t i = 0; i < packed; ++i) {
        LibEntry e;
        {
            GmLock<unsigned char> s(sel.get());
            e = olbEntries(s.get())[i];
        }
        // The entry still holds its source offset here; it is overwritten with the new position
        // only after the record has been written.
        OlbBlock data(olbReadRecordAt(source.get(), size, &e, false, nullptr));
        int32_t n = recordLength(data.get());
        bool written = n && flSeek(out.get(), static_cast<uint32_t>(position)) && olbWriteBlockAll(out.get(), data.get());
        GmLock<unsigned char> s(sel.get());
        LibHdr* head = olbHead(s.get());
        if (written) {
            olbEntries(s.get())[i].offset = position;
            position += n;
            if (n > head->largest) head->largest = n;
        } else {
            // A failed record keeps its slot but loses its offset and its place in the used count.
            // The position does not advance, so the next record is written over whatever the
            // failed one left.
            head->used -= 1;
            olbEntries(s.get())[i].offset = -1;
            ++errors;
        }
    }
    {
        GmLock<unsigned char> s(sel.get());
        // The directory is written last, into the gap left for it, because its offsets and largest
        // length are known only now.
        if (!flSeek(out.get(), static_cast<uint32_t>(dirPos)) || !olbWriteAll(out.get(), s.get(), olbHead(s.get())->size)) {
            flReportError(owner, target, kFlErrWrite);
            return 0;
        }
    }
    // The source is closed before the new file takes the target's place, since the target may be
    // the library itself and an open handle could block the replacement.
    source.reset();
    guard.keep = true;
    if (!olbFinishBeside(out, temp, target, static_cast<uint32_t>(position))) {
        flReportError(owner, target, kFlErrWrite);
        return 0;
    }
    // The target has already been replaced at this point, so a partial copy stays on disk even
    // though the result is 0.
    if (errors) {
        char text[120];
        snprintf(text, sizeof text, "Found %d errors in database.  Database only partially saved.", errors);
        msgError(owner, text);
        return 0;
    }
    return 1;
}

namespace {
// The directory of a batch append: the valid entries packed to the front,
// room for n more, the slot count rounded up to a multiple of 64.
GmHandle buildBulkHdr(GmHandle old, int32_t n)
{
    int32_t oldSlots = olbHdrSlots(old);
    GmLock<unsigned char> src(old);
    const LibEntry* from = olbEntries(src.get());
    int32_t valid = olbCountValid(from, oldSlots);
    int32_t used = valid + n;
    // Rounds up in whole steps: 65 entries give 128 slots, while exactly 64 give 64 and leave none
    // spare. Zero entries would give no slots, which the next line raises to one step.
    int32_t slots = (used + kOlbSpareSlots - 1) / kOlbSpareSlots * kOlbSpareSlots;
    if (slots == 0) slots = kOlbSpareSlots;
    GmHandle hdr = gmReAlloc(nullptr, kOlbHeadSize + kOlbEntrySize * slots);
    if (!hdr) return nullptr;
    GmLock<unsigned char> dst(hdr);
    memcpy(dst.get(), src.get(), kOlbHeadSize);
    LibHdr* head = olbHead(dst.get());
    head->size = static_cast<uint32_t>(kOlbHeadSize + kOlbEntrySize * slots);
    head->code = kOlbHdrCode;
    head->slots = slots;
    // Already counts the n entries still to come; olbAppendFromFile subtracts n again to find
    // where the new ones begin.
    head->used = used;
    head->updated = olbNow();
    head->oldSlots = head->oldUsed = 0;
    LibEntry* to = olbEntries(dst.get());
    int32_t j = 0;
    for (int32_t i = 0; i < oldSlots; ++i)
        if (olbEntryIsValid(&from[i])) to[j++] = from[i];
    return hdr;
}

// Writes the new file of a batch append; false on any failure.
bool writeBulk(HWND owner, GmHandle lib, HANDLE src, int32_t srcSize, HANDLE out, GmHandle hdr, int32_t valid,
               const char* blockFile, int32_t n, bool names)
{
    char type[12], version[8];
    olbGetTypeVersion(lib, type, version);
    if (!qzfWriteHdrAs(out, type, version) || !olbWriteBlockAll(out, olbGetIdBlock(lib))) return false;
    const int32_t dirPos = olbLibHdrPos(lib);
    int32_t position;
    {
        GmLock<LibHdr> h(hdr);
        // Records start behind the enlarged directory, which itself is written at the very end.
        position = dirPos + static_cast<int32_t>(h->size);
        h->largest = 0;
    }
    // Writes one record at the running position and enters it in its slot. The directory, position
    // and largest length change only after the write succeeded. Unlike in olbCopyFile, a single
    // failure ends the whole batch.
    auto put = [&](int32_t slot, GmHandle data) {
        int32_t len = recordLength(data);
        if (!len || !flSeek(out, static_cast<uint32_t>(position)) || !olbWriteBlockAll(out, data)) return false;
        GmLock<unsigned char> p(hdr);
        olbEntries(p.get())[slot].offset = position;
        position += len;
        if (len > olbHead(p.get())->largest) olbHead(p.get())->largest = len;
        return true;
    };
    // Existing records are read through their old offsets, which put then replaces in the same
    // slot, so each entry is copied out first.
    for (int32_t i = 0; i < valid; ++i) {
        LibEntry e;
        {
            GmLock<unsigned char> p(hdr);
            e = olbEntries(p.get())[i];
        }
        OlbBlock data(olbReadRecordAt(src, srcSize, &e, true, nullptr));
        if (!put(i, data.get())) return false;
    }
    uint32_t blockSize = 0;
    OlbFile blocks(flOpenReadEx(blockFile, &blockSize, true));
    if (!blocks.ok()) return false;
    int32_t left = static_cast<int32_t>(blockSize);
    for (int32_t i = 0; i < n; ++i) {
        const int32_t slot = valid + i;
        char name[32] = "";
        // With names, the block file holds two packets per record, the name and then the data;
        // without, only the data.
        if (names) {
            OlbBlock nameBlock(flReadPacketErr(blocks.get(), &left, true, nullptr));
            if (!nameBlock.get()) return false;
            char raw[64] = "";
            {
                GmLock<char> p(nameBlock.get());
                // The prefix counts its own 4 bytes, so a prefix of 12 means 8 characters. Longer
                // text is cut at 63, which leaves the last byte of the zeroed buffer as
                // terminator.
                int32_t len = gmPrefixSize(nameBlock.get()) - 4;
                if (len > 63) len = 63;
                if (len > 0) memcpy(raw, p.get() + 4, static_cast<size_t>(len));
            }
            olbCleanName(raw, name);
        }
        OlbBlock data(flReadPacketErr(blocks.get(), &left, true, nullptr));
        if (!data.get()) return false;
        // Reached when names are off or cleaning left nothing. The name is derived from the
        // directory being built, so each new entry must be in it before the next round, both here
        // and for the duplicate test below.
        if (!name[0] && !olbNextName(hdr, name)) return false;
        // One name, one valid entry: a name already in the library or the
        // batch is refused.
        if (olbFindEntry(hdr, name) >= 0) {
            olbReportPath(owner, "The name \"%s\" is already in the library.", name);
            return false;
        }
        {
            // The name goes in before put, which fills in only the offset.
            GmLock<unsigned char> p(hdr);
            LibEntry& e = olbEntries(p.get())[slot];
            memset(&e, 0, sizeof e);
            olbPutText(e.name, sizeof e.name, name);
            e.stored = olbNow();
        }
        if (!put(slot, data.get())) return false;
    }
    GmLock<unsigned char> p(hdr);
    return flSeek(out, static_cast<uint32_t>(dirPos)) && olbWriteAll(out, p.get(), olbHead(p.get())->size);
}
}  // namespace

// Rebuilds the whole library in a file beside it, first the existing valid records, then n from
// the block file. The unnamed handle is ignored. Returns 1 once the new file has taken the
// library's place, otherwise 0.
int olbAppendFromFile(HWND owner, GmHandle lib, GmHandle, const char* blockFile, int32_t n, bool names)
{
    // Whatever this writes, the store reads the directory again next time.
    olbIdxSet(lib, nullptr);
    char path[kFlPathMax];
    olbCopyPath(lib, path);
    // A negative n would make the new directory smaller than the valid entries copied into it.
    if (!path[0] || n < 0 || n > 0x100000) return 0;
    uint32_t srcSize = 0;
    OlbFile src(flOpenReadEx(path, &srcSize, true));
    if (!src.ok() || srcSize == 0) return 0;
    char type[12], version[8];
    olbGetTypeVersion(lib, type, version);
    int32_t left = static_cast<int32_t>(srcSize);
    FileHeader fh;
    if (qzfCheckHdrMsg(src.get(), &left, &fh, type, nullptr) != kQzfHdrOk) return 0;
    if (!olbHdrIsOld(&fh)) {
        OlbBlock id(flReadPacketErr(src.get(), &left, true, nullptr));
        if (!id.get() || !olbCheckId(lib, id.get())) return 0;
    }
    // The directory is the file's own, so the offsets are right for it.
    OlbBlock old(olbLoadLibHdr(src.get(), &left));
    if (!old.get() || !olbHdrIsSound(old.get())) {
        olbReportRead(owner, path);
        return 0;
    }
    OlbBlock hdr(buildBulkHdr(old.get(), n));
    if (!hdr.get()) return 0;
    int32_t valid;
    {
        GmLock<LibHdr> h(hdr.get());
        valid = h->used - n;
    }
    char temp[kFlPathMax];
    OlbFile out;
    if (!olbCreateBeside(out, temp, path)) {
        flReportError(owner, path, kFlErrCannotSave);
        return 0;
    }
    const bool ok = writeBulk(owner, lib, src.get(), static_cast<int32_t>(srcSize), out.get(), hdr.get(), valid,
                              blockFile, n, names);
    // The library must be closed before the new file can take its place.
    src.reset();
    if (ok && olbFinishBeside(out, temp, path, 0)) return 1;
    out.reset();
    DeleteFileA(temp);
    // With ok still true the writing went through and only the final replacement failed; failures
    // inside writeBulk do not get this message.
    if (ok) flReportError(owner, path, kFlErrWrite);
    return 0;
}

// A block of another length moves everything behind it, so the file is rewritten with each record
// offset shifted by the difference. Files with an old header are refused. The caller keeps
// ownership of idBlock.
int olbReplaceIdBlock(HWND owner, GmHandle lib, GmHandle idBlock)
{
    // Whatever this writes, the store reads the directory again next time.
    olbIdxSet(lib, nullptr);
    char path[kFlPathMax];
    olbCopyPath(lib, path);
    int32_t newSize = recordLength(idBlock);
    if (!path[0] || !newSize) return 0;
    char temp[kFlPathMax];
    OlbFile out;
    if (!olbCreateBeside(out, temp, path)) {
        flReportError(owner, path, kFlErrCannotSave);
        return 0;
    }
    bool ok = false;
    {
        // This scope closes the old file before olbFinishBeside puts the new one in its place.
        uint32_t size = 0;
        OlbFile old(flOpenReadEx(path, &size, true));
        char type[12], version[8];
        olbGetTypeVersion(lib, type, version);
        int32_t left = static_cast<int32_t>(size);
        FileHeader fh;
        OlbBlock oldId, hdr;
        ok = old.ok() && qzfCheckHdrMsg(old.get(), &left, &fh, type, nullptr) == kQzfHdrOk && !olbHdrIsOld(&fh);
        if (ok) {
            oldId.reset(flReadPacketErr(old.get(), &left, true, nullptr));
            if (oldId.get()) hdr.reset(olbLoadLibHdr(old.get(), &left));
            ok = hdr.get() && olbHdrIsSound(hdr.get());
        }
        if (ok) {
            // Going from a block of 24 bytes to one of 40 gives a delta of 16, and a record at
            // 5000 moves to 5016. A shorter block gives a negative delta.
            const int32_t delta = newSize - gmPrefixSize(oldId.get());
            // Two directories are needed: hdr keeps the old offsets for reading, shifted carries
            // the new ones into the file.
            OlbBlock shifted(gmDup(hdr.get()));
            ok = shifted.get() && qzfWriteHdrAs(out.get(), type, version) && olbWriteBlockAll(out.get(), idBlock);
            int32_t slots = olbHdrSlots(hdr.get());
            if (ok) {
                GmLock<unsigned char> p(shifted.get());
                for (int32_t i = 0; i < slots; ++i) {
                    LibEntry& e = olbEntries(p.get())[i];
                    // Offsets of zero or below point at no record and must stay as they are; the
                    // copy loop skips the same entries.
                    if (e.offset > 0) e.offset += delta;
                }
                ok = olbWriteAll(out.get(), p.get(), olbHead(p.get())->size);
            }
            // Every record comes along, or the old file stays: an entry
            // pointing at bytes that are not its record is worse than none.
            for (int32_t i = 0; ok && i < slots; ++i) {
                LibEntry e;
                {
                    GmLock<unsigned char> p(hdr.get());
                    e = olbEntries(p.get())[i];
                }
                if (e.offset <= 0) continue;
                // A record may not land on the header, block or directory.
                if (e.offset + delta < 40 + newSize + static_cast<int32_t>(gmPrefixSize(hdr.get()))) {
                    ok = false;
                    break;
                }
                OlbBlock data(olbReadRecordAt(old.get(), static_cast<int32_t>(size), &e, true, nullptr));
                // Records keep their old spacing, so gaps between them are carried over rather
                // than compacted as in olbCopyFile.
                ok = data.get() && flSeek(out.get(), static_cast<uint32_t>(e.offset + delta)) &&
                     olbWriteBlockAll(out.get(), data.get());
            }
        }
    }
    if (!ok || !olbFinishBeside(out, temp, path, 0)) {
        out.reset();
        DeleteFileA(temp);
        return 0;
    }
    // Duplicated before the old block is freed, so a failed copy leaves the descriptor with what
    // it had, and idBlock may even be the descriptor's own block. The result is 1 either way,
    // because the file has already been replaced.
    GmHandle copy = gmPrefixDup(idBlock);
    if (copy) {
        olbFreeIdBlock(lib);
        olbSetIdBlock(lib, copy);
    }
    return 1;
}
