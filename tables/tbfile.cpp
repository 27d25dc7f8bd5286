// Tables and reports between memory and file layout: the head and every cell
// change their width (their fonts shrink to the file font), the areas
// between and after them pass unchanged. A block read from a file is
// checked whole before the record is handed on.
#include "tables/tbfile.h"
#include "model/qzfmap.h"
#include "model/qzfobj.h"
#include "tables/tbblock.h"

namespace {
#define COUNT(a) static_cast<int>(sizeof(a) / sizeof((a)[0]))

// The head's first 60 bytes keep their places; +32 is rewritten.
const QzfMapItem kHead[] = {
    {0, 0, kMapBytes, 60}, {60, 60, kMapFont, 0}, {110, 120, kMap8, 0},
};
const QzfMapItem kCell[] = {
    {0, 0, kMapBytes, 22}, {22, 22, kMapFont, 0}, {72, 82, kMap32, 0}, {76, 86, kMap32, 0},
};

struct Sides {
    int32_t headSize, cellSize;
};
const Sides kMem = {kTbHeadSize, kTbCellSize};
const Sides kFile = {kTbFileHeadSize, kTbFileCellSize};

// Converts the type data from one layout to the other into a new record of
// the right length; toFile chooses the direction.
GmHandle convert(const uint8_t* src, int32_t srcLength, bool toFile)
{
    const int32_t srcHead = toFile ? kObHeaderSize : kQzfHeadSize;
    const int32_t dstHead = toFile ? kQzfHeadSize : kObHeaderSize;
    const Sides from = toFile ? kMem : kFile, to = toFile ? kFile : kMem;
    const uint8_t nameLen = src[offsetof(ObjRec, nameLen)];
    const int32_t at = srcHead + nameLen;
    const uint8_t* data = src + at;
    const int32_t dataLen = srcLength - at;
    TbLayout l;
    if (dataLen < 0 || !tbMeasure(data, dataLen, from.headSize, from.cellSize, &l)) return nullptr;
    // A file's cell area must say what its counts say.
    if (!toFile && qzfGet32(data + offsetof(TbHead, cellBytes)) != l.cellCount * from.cellSize) return nullptr;
    const int64_t shrink = (from.headSize - to.headSize) + l.cellCount * (from.cellSize - to.cellSize);
    const int64_t length = dstHead + nameLen + dataLen - shrink;
    if (length > INT32_MAX) return nullptr;
    GmHandle h = gmReAlloc(nullptr, static_cast<int32_t>(length));
    if (!h) return nullptr;
    GmLock<uint8_t> d(h);
    uint8_t* out = d.get() + dstHead + nameLen;
    if (toFile) {
        qzfHeadToFile(src, d.get(), static_cast<int32_t>(length), qzfGet16(src + 4));
        qzfMapToFile(kHead, COUNT(kHead), data, out);
    } else {
        qzfHeadFromFile(src, d.get(), static_cast<int32_t>(length), qzfGet16(src + 4));
        qzfMapFromFile(kHead, COUNT(kHead), data, out);
    }
    qzfPut32(out + offsetof(TbHead, cellBytes), static_cast<int32_t>(l.cellCount * to.cellSize));
    // The A-byte area, the column widths and the row heights.
    memcpy(out + to.headSize, data + from.headSize, static_cast<size_t>(l.cellsAt - from.headSize));
    uint8_t* cell = out + to.headSize + (l.cellsAt - from.headSize);
    for (int64_t i = 0; i < l.cellCount; ++i, cell += to.cellSize) {
        const uint8_t* c = data + l.cellsAt + i * from.cellSize;
        if (toFile)
            qzfMapToFile(kCell, COUNT(kCell), c, cell);
        else
            qzfMapFromFile(kCell, COUNT(kCell), c, cell);
    }
    memcpy(cell, data + l.moreAt, static_cast<size_t>(dataLen - l.moreAt));
    return h;
}
}  // namespace

GmHandle qzfTableToFile(const uint8_t* mem, int32_t memLength) { return convert(mem, memLength, true); }

GmHandle qzfTableFromFile(const uint8_t* file, int32_t fileLength)
{
    GmHandle h = convert(file, fileLength, false);
    if (!h) return nullptr;
    bool sound;
    {
        GmLock<uint8_t> m(h);
        uint8_t* data = m.get() + kObHeaderSize + m.get()[offsetof(ObjRec, nameLen)];
        // Files of old writers left the word 0; a word that was set stays.
        if (qzfGet16(data + offsetof(TbHead, defEditOpts)) == 0)
            qzfPut16(data + offsetof(TbHead, defEditOpts), kTbDefEditOpts);
        // Format 2 kept its cell fill apart from the object's; 3 fills solid.
        if (data[offsetof(TbHead, format)] == 2) {
            data[offsetof(TbHead, format)] = 3;
            m.get()[offsetof(ObjRec, fillKind)] = kFillSolid;
        }
        // Nothing uses a block whose counts and offsets do not hold: the
        // record is refused like any other damaged one.
        sound = tbCheckBlock(data, qzfGet32(m.get()) - (kObHeaderSize + m.get()[offsetof(ObjRec, nameLen)]));
    }
    if (!sound) {
        gmFree(h);
        return nullptr;
    }
    return h;
}

int32_t qzfTableFileSize(const uint8_t* mem, int32_t n)
{
    ObjRec r;
    memcpy(&r, mem, sizeof r);
    const int32_t at = kObHeaderSize + r.nameLen;
    int64_t cells = 0;
    if (r.length >= at + kTbHeadSize && n >= at + kTbHeadSize) {
        int64_t columns = qzfGet16(mem + at + offsetof(TbHead, columns));
        int64_t rows = qzfGet16(mem + at + offsetof(TbHead, rows));
        cells = columns * rows;
    }
    return static_cast<int32_t>(r.length - 24 - 10 * cells);
}

#undef COUNT
