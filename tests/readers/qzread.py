"""Host-side readers of the programs' files: the common file header, the
library container (identification block, LibHdr directory, entries and
records; object libraries and record databases alike) and record images.
Every length and offset is checked against what is there; a fault raises
ReadError and nothing else."""
import struct


class ReadError(Exception):
    pass


def u16(b, at):
    if at < 0 or at + 2 > len(b):
        raise ReadError("u16 at %d past %d bytes" % (at, len(b)))
    return struct.unpack_from("<H", b, at)[0]


def i16(b, at):
    if at < 0 or at + 2 > len(b):
        raise ReadError("i16 at %d past %d bytes" % (at, len(b)))
    return struct.unpack_from("<h", b, at)[0]


def u32(b, at):
    if at < 0 or at + 4 > len(b):
        raise ReadError("u32 at %d past %d bytes" % (at, len(b)))
    return struct.unpack_from("<I", b, at)[0]


def i32(b, at):
    if at < 0 or at + 4 > len(b):
        raise ReadError("i32 at %d past %d bytes" % (at, len(b)))
    return struct.unpack_from("<i", b, at)[0]


def text(b, at, n):
    if at < 0 or at + n > len(b):
        raise ReadError("text at %d past %d bytes" % (at, len(b)))
    return b[at:at + n].split(b"\0", 1)[0].decode("latin-1")


# ---- common file header: 40 bytes ----
def file_header(b):
    if len(b) < 40:
        raise ReadError("no 40-byte file header")
    return {"logo": text(b, 0, 8), "version": text(b, 8, 8), "type": text(b, 16, 12),
            "time": i32(b, 28), "build": i32(b, 32)}


def packet(b, at):
    """A block whose first u32 is its length (itself included)."""
    n = u32(b, at)
    if n < 4 or at + n > len(b):
        raise ReadError("packet at %d of length %d past %d bytes" % (at, n, len(b)))
    return b[at:at + n]


# ---- library container ----
HEAD = 68
ENTRY = 48


def container(b):
    """Header, identification block, directory head and entries."""
    hdr = file_header(b)
    at = 40
    ident = b""
    if hdr["version"] != "1.0":
        ident = packet(b, at)
        at += len(ident)
    size = u32(b, at)
    code = i16(b, at + 4)
    slots = i32(b, at + 28)
    used = i32(b, at + 32)
    if code != 332:
        raise ReadError("directory code %d" % code)
    if slots < 0 or size != HEAD + ENTRY * slots or at + size > len(b):
        raise ReadError("directory of %d slots in %d bytes" % (slots, size))
    if used < 0 or used > slots:
        raise ReadError("used count %d of %d slots" % (used, slots))
    entries = []
    for s in range(slots):
        e = at + HEAD + ENTRY * s
        name = text(b, e, 32)
        offset = i32(b, e + 32)
        deleted = b[e + 36]
        entries.append({"slot": s, "name": name, "offset": offset, "deleted": deleted,
                        "stored": i32(b, e + 38), "valid": bool(name) and deleted == 0 and offset > 0})
    return {"header": hdr, "id": ident, "slots": slots, "used": used, "entries": entries,
            "counter": i32(b, at + 58), "increment": i32(b, at + 62)}


def record(b, entry):
    """The record an entry names; its first u32 is its length (a record
    image's own length word)."""
    return packet(b, entry["offset"])


# ---- record images ----
def image_fields(img):
    """The field blocks of a record image (kind 310): (kind, bytes) in field
    order; containers (310, 301) are stepped into and must be filled exactly."""
    fields = []

    def walk(at, end, depth):
        while at < end:
            if end - at < 6:
                raise ReadError("block head past its container at %d" % at)
            n = u32(img, at)
            kind = i16(img, at + 4)
            if n < 6 or at + n > end:
                raise ReadError("block of length %d at %d past %d" % (n, at, end))
            if kind in (310, 301):
                if depth > 3:
                    raise ReadError("containers nested too deep")
                walk(at + 6, at + n, depth + 1)
            else:
                fields.append((kind, img[at:at + n]))
            at += n

    if len(img) < 6 or i16(img, 4) != 310 or u32(img, 0) != len(img):
        raise ReadError("not a record image")
    walk(6, len(img), 0)
    return fields


def value_text(block):
    """The text of a value block of kind 300; None for other kinds."""
    if i16(block, 4) != 300:
        return None
    return block[6:].split(b"\0", 1)[0].decode("latin-1")
