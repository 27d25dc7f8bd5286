// Field maps between the memory and file layouts, fonts, and record heads.
#include "model/qzfmap.h"
#include "model/qzfobj.h"

// Converts record parts between the memory and file layouts, driven by tables of QzfMapItem for
// type data and by fixed code for fonts and heads. Each conversion has a mirror for the other
// direction, so a change to one side must be made to the other. The copying routines check no
// sizes: both buffers must already be large enough, and qzfFileHeadOk is the test for a head and
// name in file layout. Here the five long font fields are cut to 16 bits.
void qzfFontToFile(const LOGFONTA* mem, FileFont* file)
{
    file->height = static_cast<int16_t>(mem->lfHeight);
    file->width = static_cast<int16_t>(mem->lfWidth);
    file->escapement = static_cast<int16_t>(mem->lfEscapement);
    file->orientation = static_cast<int16_t>(mem->lfOrientation);
    file->weight = static_cast<int16_t>(mem->lfWeight);
    file->italic = mem->lfItalic;
    file->underline = mem->lfUnderline;
    file->strikeOut = mem->lfStrikeOut;
    file->charSet = mem->lfCharSet;
    file->outPrecision = mem->lfOutPrecision;
    file->clipPrecision = mem->lfClipPrecision;
    file->quality = mem->lfQuality;
    file->pitchAndFamily = mem->lfPitchAndFamily;
    memcpy(file->faceName, mem->lfFaceName, sizeof file->faceName);
}

// The 16-bit fields widen with their sign, so a height of -13 comes back as -13. A value outside
// the int16 range does not survive the trip: 40000 returns as -25536.
void qzfFontFromFile(const FileFont* file, LOGFONTA* mem)
{
    mem->lfHeight = file->height;
    mem->lfWidth = file->width;
    mem->lfEscapement = file->escapement;
    mem->lfOrientation = file->orientation;
    mem->lfWeight = file->weight;
    mem->lfItalic = file->italic;
    mem->lfUnderline = file->underline;
    mem->lfStrikeOut = file->strikeOut;
    mem->lfCharSet = file->charSet;
    mem->lfOutPrecision = file->outPrecision;
    mem->lfClipPrecision = file->clipPrecision;
    mem->lfQuality = file->quality;
    mem->lfPitchAndFamily = file->pitchAndFamily;
    memcpy(mem->lfFaceName, file->faceName, sizeof mem->lfFaceName);
}

namespace {
void fontToFile(const uint8_t* mem, uint8_t* file)
{
    // Works on local copies because the byte pointers into a record need not be aligned for these
    // structures.
    LOGFONTA lf;
    FileFont ff;
    memcpy(&lf, mem, sizeof lf);
    qzfFontToFile(&lf, &ff);
    memcpy(file, &ff, sizeof ff);
}

void fontFromFile(const uint8_t* file, uint8_t* mem)
{
    LOGFONTA lf;
    FileFont ff;
    memcpy(&ff, file, sizeof ff);
    qzfFontFromFile(&ff, &lf);
    memcpy(mem, &lf, sizeof lf);
}
}  // namespace

void qzfMapToFile(const QzfMapItem* items, int count, const uint8_t* mem, uint8_t* file)
{
    // Bytes that no item names are not touched, so the caller must have given them a value.
    for (int i = 0; i < count; ++i) {
        const QzfMapItem& it = items[i];
        uint8_t* f = file + it.file;
        const uint8_t* m = mem + it.mem;
        switch (it.kind) {
        case kMap8: *f = *m; break;
        case kMap16: memcpy(f, m, 2); break;
        case kMap32: memcpy(f, m, 4); break;
        case kMapBytes: memcpy(f, m, it.n); break;
        case kMapFont: fontToFile(m, f); break;
        case kMap16From8: qzfPut16(f, *m); break;
        // Takes the low byte because the int32 is stored little-endian; the upper three bytes are
        // lost.
        case kMap8Lo32: *f = *m; break;
        case kMap16Lo32S:
        // One copy serves both kinds, as the low half is the same; they part only on reading. A
        // memory value of -2 is stored as FFFE and returns as -2 with kMap16Lo32S but as 65534
        // with kMap16Lo32U.
        case kMap16Lo32U: memcpy(f, m, 2); break;
        case kMapConst16: qzfPut16(f, it.n); break;
        case kMapConst32: qzfPut32(f, it.n); break;
        // Subtracts as unsigned so that an extreme value wraps instead of overflowing. With n =
        // 20, 120 in memory is 100 in the file, and reading adds the 20 back.
        case kMap32Less: qzfPut32(f, static_cast<int32_t>(static_cast<uint32_t>(qzfGet32(m)) - it.n)); break;
        }
    }
}

void qzfMapFromFile(const QzfMapItem* items, int count, const uint8_t* file, uint8_t* mem)
{
    for (int i = 0; i < count; ++i) {
        const QzfMapItem& it = items[i];
        const uint8_t* f = file + it.file;
        uint8_t* m = mem + it.mem;
        switch (it.kind) {
        case kMap8: *m = *f; break;
        case kMap16: memcpy(m, f, 2); break;
        case kMap32: memcpy(m, f, 4); break;
        case kMapBytes: memcpy(m, f, it.n); break;
        case kMapFont: fontFromFile(f, m); break;
        // Keeps the low byte only: a file value of 0x0105 gives 5.
        case kMap16From8: *m = static_cast<uint8_t>(qzfGet16(f)); break;
        case kMap8Lo32: qzfPut32(m, *f); break;
        case kMap16Lo32S: qzfPut32(m, qzfGet16(f)); break;
        case kMap16Lo32U: qzfPut32(m, static_cast<uint16_t>(qzfGet16(f))); break;
        case kMapConst16:
        // A constant has no place in memory, so the file's value is skipped without being compared
        // with n.
        case kMapConst32: break;
        case kMap32Less: qzfPut32(m, static_cast<int32_t>(static_cast<uint32_t>(qzfGet32(f)) + it.n)); break;
        }
    }
}

void qzfHeadToFile(const uint8_t* mem, uint8_t* file, int32_t fileLength, int16_t fileType)
{
    ObjRec r;
    memcpy(&r, mem, sizeof r);
    ObjFileHead h;
    // The two heads agree up to the last 14 bytes of the file head, which hold the seven link
    // flags set below. Length and type lie in the copied part, so they must be set after it.
    memcpy(&h, mem, sizeof h - 14);
    h.length = fileLength;
    h.type = fileType;
    // A handle means nothing outside the running program, so only whether each link exists is
    // stored.
    h.hasExtra = r.extra != nullptr;
    h.hasPrev = r.prev != nullptr;
    h.hasNext = r.next != nullptr;
    h.hasParent = r.parent != nullptr;
    h.hasFirstChild = r.firstChild != nullptr;
    h.hasNextSibling = r.nextSibling != nullptr;
    h.hasAttached = r.attached != nullptr;
    memcpy(file, &h, sizeof h);
    memcpy(file + kQzfHeadSize, mem + kObHeaderSize, r.nameLen);
}

void qzfHeadFromFile(const uint8_t* file, uint8_t* mem, int32_t memLength, int16_t memType)
{
    ObjFileHead h;
    memcpy(&h, file, sizeof h);
    ObjRec r;
    // Leaves prev, next and parent null, although the file has flags for them.
    memset(&r, 0, sizeof r);
    memcpy(&r, file, sizeof h - 14);
    r.length = memLength;
    r.type = memType;
    // Only these four links are read back from a file; the reader puts the
    // records it reads into the slots marked here.
    GmHandle mark = reinterpret_cast<GmHandle>(1);
    // The mark is not a usable handle; it must be replaced before anything follows the link.
    r.extra = h.hasExtra ? mark : nullptr;
    r.firstChild = h.hasFirstChild ? mark : nullptr;
    r.nextSibling = h.hasNextSibling ? mark : nullptr;
    r.attached = h.hasAttached ? mark : nullptr;
    memcpy(mem, &r, sizeof r);
    memcpy(mem + kObHeaderSize, file + kQzfHeadSize, h.nameLen);
}

bool qzfFileHeadOk(const uint8_t* rec, uint32_t n)
{
    if (!rec || n < static_cast<uint32_t>(kQzfHeadSize)) return false;
    ObjFileHead h;
    memcpy(&h, rec, sizeof h);
    // Testing the lower bound first refuses a negative length, which the cast would otherwise turn
    // into a huge number. Bytes beyond the record's own length are allowed.
    if (h.length < kQzfHeadSize || static_cast<uint32_t>(h.length) > n) return false;
    if (h.nameLen > kObMaxNameLen || h.length < kQzfHeadSize + h.nameLen) return false;
    // A name counts its NUL in nameLen, so one without a NUL in those bytes is refused; length 0
    // means no name and needs none.
    if (h.nameLen > 0 && !memchr(rec + kQzfHeadSize, 0, h.nameLen)) return false;
    return true;
}
