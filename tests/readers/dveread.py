"""Host-side reader of a DataView layout file (extension DVE):
  0    40      common file header, type "DATAVIEW"
  40   232     the view's instance block
  272  n       the database's FormID, its first u32 its length
  272+n 18c+6  column block (kind 307) when the instance's column handle is set
Every length and offset is checked; a fault raises ReadError."""
from qzread import ReadError, file_header, i16, i32, packet, text, u16, u32

INSTANCE = [  # (name, offset, reader)
    ("size", 0, u32), ("kind", 4, i16), ("columnCount", 8, i32), ("rowCount", 12, i32),
    ("charWidth", 76, i32), ("lineHeight", 80, i32), ("numberWidth", 84, i32),
    ("nameWidth", 88, i32), ("timeWidth", 92, i32), ("defaultWidth", 96, i32),
    ("headerHeight", 100, i32), ("rowHeight", 104, i32), ("minWidth", 108, i32),
    ("firstColumn", 112, i32), ("firstRow", 116, i32), ("selColumn", 120, i32), ("selRow", 124, i32),
    ("xferCommand", 128, i16), ("flags", 134, u16), ("columns", 144, u32), ("timeStyle", 186, i16),
    ("sortFlags", 220, u16), ("sortKeyLength", 222, i16),
]


def formid_fields(fid):
    """(offset of the entry, data type, format, name) of every field."""
    if len(fid) < 70:
        return []
    blocks = i16(fid, 40)
    at = 70
    out = []
    for _ in range(max(blocks, 0)):
        length = i32(fid, at)
        if length < 40 or at + length > len(fid):
            raise ReadError("field block of length %d at %d" % (length, at))
        count = i16(fid, at + 38)
        e = at + 40
        for _ in range(max(count, 0)):
            if e + 7 > at + length:
                raise ReadError("field entry past its block at %d" % e)
            end = fid.find(b"\0", e + 6, at + length)
            if end < 0:
                raise ReadError("field name without its end at %d" % e)
            out.append((e, i16(fid, e), i32(fid, e + 2), fid[e + 6:end].decode("latin-1")))
            e = end + 1
        at += length
    return out


def layout(b):
    hdr = file_header(b)
    if hdr["type"].upper() != "DATAVIEW":
        raise ReadError("type %r" % hdr["type"])
    if len(b) < 272:
        raise ReadError("instance block cut")
    block = b[40:272]
    inst = {name: reader(block, at) for name, at, reader in INSTANCE}
    inst["version"] = block[6]
    inst["face"] = text(block, 16 + 28, 32)
    fid = packet(b, 272)
    at = 272 + len(fid)
    columns = []
    if inst["columns"]:
        cb = packet(b, at)
        if i16(cb, 4) != 307 or (len(cb) - 6) % 18 or len(cb) < 24:
            raise ReadError("column block of %d bytes" % len(cb))
        names = {off: name for off, _, _, name in formid_fields(fid)}
        for k in range((len(cb) - 6) // 18):
            e = 6 + 18 * k
            off = i32(cb, e + 14)
            columns.append({"field": i16(cb, e), "block": i16(cb, e + 2), "width": i32(cb, e + 4),
                            "type": i16(cb, e + 8), "format": i32(cb, e + 10), "offset": off,
                            "name": names.get(off)})
    return {"header": hdr, "blockSize": len(block), "instance": inst, "formid": fid, "columns": columns}
