// Damaged copies of saved containers of each kind: bytes flipped and
// overwritten at places drawn from a fixed pseudo-random sequence, and one
// copy cut at every offset. Each is checked, read, walked with a cursor,
// verified and stored into: records or a message, never a crash, a read
// past the file or a leak; a refused store leaves the file as it was.
#include <iterator>
#include "tests/store/olbtest_util.h"

namespace {
struct Kind {
    const char* type;
    const char* id;   // identification block content, or null for {4}
};
const Kind kKinds[] = {{"OLB", nullptr}, {"flname", nullptr}, {"FORMDB", "FORMID-BLOCK"}};

GmHandle kindLib(const Kind& k, const std::string& path)
{
    GmHandle id = k.id ? gmPrefixFromBytes(k.id, static_cast<int32_t>(strlen(k.id))) : nullptr;
    return newLib(path, k.type, id);
}

Bytes savedContainer(const Kind& k)
{
    OlbDir dir;
    FixedClock clock;
    const std::string path = dir.file("s.olb");
    GmHandle lib = kindLib(k, path);
    olbCreateFile(nullptr, lib, path.c_str());
    for (int i = 0; i < 4; ++i) store(lib, "Rec" + std::to_string(i), "content " + std::to_string(i));
    olbDeleteObj(nullptr, lib, "Rec1");
    Bytes b = fileBytes(path);
    olbFreeLib(lib);
    return b;
}

// The same records in a directory of only four slots (a compact copy), so
// that cutting at every offset stays quick.
Bytes smallContainer(const Kind& k)
{
    OlbDir dir;
    FixedClock clock;
    putFile(dir.file("s.olb"), savedContainer(k));
    GmHandle lib = kindLib(k, dir.file("s.olb"));
    GmHandle full = olbReadLibHdr(nullptr, lib);
    GmHandle sel = gmReAlloc(nullptr, 68 + 48 * 4);
    {
        GmLock<uint8_t> from(full), to(sel);
        memcpy(to.get(), from.get(), 68 + 48 * 4);
        reinterpret_cast<LibHdr*>(to.get())->size = 68 + 48 * 4;
        reinterpret_cast<LibHdr*>(to.get())->slots = 4;
    }
    olbCopyFile(nullptr, lib, dir.file("small.olb").c_str(), sel);
    gmFree(sel);
    gmFree(full);
    olbFreeLib(lib);
    return fileBytes(dir.file("small.olb"));
}

const int32_t kInteresting[] = {0, 1, 2, 4, 6, 40, 44, 68, 116, 0x7F, 0x80, 0xFF, 0x7FFF, 0x8000, 0xFFFF,
                                0x10000, 0x7FFFFFFF, INT32_MIN, -1, -2, -68, 1000, 3188};

void damage(Bytes& b, Rng& rng)
{
    size_t at = rng.below(static_cast<uint32_t>(b.size()));
    const int32_t value = kInteresting[rng.below(std::size(kInteresting))];
    if (damagePlain(b, at, value, rng.below(5), rng)) return;
    // A field of the directory head or of an entry.
    static const int fields[] = {0, 28, 32, 44, 46, 48, 52, 68 + 32, 68 + 36, 116 + 32, 164 + 32, 212 + 32};
    size_t f = 44 + static_cast<size_t>(fields[rng.below(std::size(fields))]);
    if (f + 4 <= b.size()) put32(b, f, value);
}

// Everything a reader may do with the copy; answers whether a store was
// accepted.
void exercise(const Kind& k, const OlbDir& dir, const Bytes& copy, int round, bool withStore = true)
{
    const std::string path = dir.file("d.olb");
    putFile(path, copy);
    GmHandle lib = kindLib(k, path);
    olbCheckFile(lib);
    olbVerify(nullptr, lib);
    GmHandle hdr = olbReadLibHdr(nullptr, lib);
    if (hdr) {
        int32_t n = 0;
        gmFree(olbSearchNames(hdr, "rec", false, &n));
        char name[32];
        olbNextName(hdr, name);
        gmFree(hdr);
    }
    int code = 0;
    gmFree(olbReadHdrFile(nullptr, path.c_str(), &code));
    gmFree(olbGetNameList(nullptr, lib, ','));
    gmFree(olbReadObjNamed(nullptr, lib, "Rec2"));
    gmFree(olbReadNthObj(nullptr, lib, 1, nullptr));
    LibHdr head;
    olbReadLibHead(nullptr, lib, &head);
    GmHandle cursor = olbOpenCursor(nullptr, lib);
    if (cursor) {
        int status = 0;
        int steps = 0;
        for (GmHandle r = olbCursorFirst(cursor, nullptr, &status); !olbCursorAtEnd(status) && steps < 200;
             r = olbCursorNext(cursor, nullptr, &status), ++steps)
            gmFree(r);
        olbCloseCursor(nullptr, &cursor);
    }
    if (!withStore) {
        olbFreeLib(lib);
        DeleteFileA(path.c_str());
        return;
    }
    const Bytes before = fileBytes(path);
    GmHandle r = makeRecord("stored into damage");
    int ok = olbAppendObj(nullptr, lib, r, "New");
    gmFree(r);
    if (!ok) {
        EXPECT_EQ(before, fileBytes(path)) << "round " << round << ": " << hexOf(copy);
    } else {
        GmHandle back = olbReadObjNamed(nullptr, lib, "New");
        EXPECT_EQ("stored into damage", recordText(back)) << "round " << round << ": " << hexOf(copy);
        gmFree(back);
    }
    olbFreeLib(lib);
    EXPECT_LE(dir.files().size(), 1u) << "round " << round;
    DeleteFileA(path.c_str());
}

TEST(OlbDamage, DamagedCopiesOfEachKind)
{
    FixedClock clock;
    MsgRecorder rec;
    OlbDir dir;
    int round = 0;
    for (const Kind& k : kKinds) {
        const Bytes saved = savedContainer(k);
        ASSERT_GT(saved.size(), 300u);
        Rng rng(0x5EED0 + round);
        for (int i = 0; i < 30; ++i, ++round) {
            Bytes copy = saved;
            const int hits = 1 + static_cast<int>(rng.below(3));
            for (int h = 0; h < hits; ++h) damage(copy, rng);
            LeakCheck leaks;
            exercise(k, dir, copy, round);
            EXPECT_EQ(0, leaks.delta()) << "round " << round;
        }
    }
}

TEST(OlbDamage, CutAtEveryOffset)
{
    FixedClock clock;
    MsgRecorder rec;
    OlbDir dir;
    const Bytes saved = smallContainer(kKinds[2]);
    ASSERT_GT(saved.size(), 300u);
    ASSERT_LT(saved.size(), 600u);
    // Every cut is read; every 32nd is stored into as well.
    for (size_t n = 0; n < saved.size(); ++n) {
        Bytes copy(saved.begin(), saved.begin() + static_cast<long>(n));
        LeakCheck leaks;
        exercise(kKinds[2], dir, copy, static_cast<int>(n), n % 32 == 0);
        EXPECT_EQ(0, leaks.delta()) << "cut at " << n;
    }
}
}  // namespace
