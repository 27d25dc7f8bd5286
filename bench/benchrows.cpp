/*
 * Builds the generated databases in memory and writes them around the store's own code. The store
 * creates the file with the form definition from formId and tells where its directory starts; the
 * directory head, the entries and the records are then written from that position in one pass.
 * Each row passes through the caller's row maker, then becomes both a binary record and a line of
 * text. All random draws share one seed state, so the order of calls decides what the files hold.
 */
#include "bench/benchrows.h"
#include <cstdio>
#include <algorithm>
#include <cstring>
#include "foundation/flfile.h"
#include "store/olb.h"

namespace {
uint32_t g_seed = 20261214;

void put16(std::string& b, int16_t v) { b.append(reinterpret_cast<const char*>(&v), 2); }
void put32(std::string& b, int32_t v) { b.append(reinterpret_cast<const char*>(&v), 4); }
// Overwrites four bytes already in the string; used to fill in sizes once a block is complete.
void set32(std::string& b, size_t at, int32_t v) { memcpy(&b[at], &v, 4); }

std::string formId(const std::vector<BenchField>& fields)
{
    std::string b(70, '\0');
    set32(b, 4, 200);
    int16_t t = 1002, one = 1;
    memcpy(&b[8], &t, 2);
    memcpy(&b[14], "BENCH", 5);
    memcpy(&b[40], &one, 2);
    std::string blk(40, '\0');
    int16_t kind = 307, count = static_cast<int16_t>(fields.size());
    memcpy(&blk[4], &kind, 2);
    memcpy(&blk[38], &count, 2);
    for (const BenchField& f : fields) {
        put16(blk, f.type);
        put32(blk, 0);
        blk += f.name;
        blk += '\0';
    }
    // The size counts the block's own 40-byte head. One field called "Name" adds 2 + 4 + 5 = 11
    // bytes, so the block is 51 and the whole definition 121.
    set32(blk, 0, static_cast<int32_t>(blk.size()));
    b += blk;
    set32(b, 0, static_cast<int32_t>(b.size()));
    return b;
}

std::string textBlock(const std::string& s)
{
    std::string b;
    // Four bytes of size, two of kind, the text and its terminator: "12.5" makes a block of 11.
    put32(b, static_cast<int32_t>(6 + s.size() + 1));
    put16(b, 300);
    b += s;
    b += '\0';
    return b;
}

// Field blocks sit inside a page block, and that inside the record, each with a 6-byte head. An
// 8-character text (15) and a number (14) make a page of 35 and a record of 41.
std::string record(const std::vector<BenchField>& fields, const BenchRow& row)
{
    std::string page;
    put32(page, 0);
    put16(page, 301);
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].type == 7) {
            put32(page, 14);
            put16(page, 94);
            page.append(reinterpret_cast<const char*>(&row.numbers[i]), 8);
        } else {
            page += textBlock(row.texts[i]);
        }
    }
    set32(page, 0, static_cast<int32_t>(page.size()));
    std::string img;
    put32(img, static_cast<int32_t>(6 + page.size()));
    put16(img, 310);
    return img + page;
}

bool writeAll(const std::string& path, const std::string& bytes)
{
    HANDLE h = flCreate(path.c_str(), false);
    if (h == INVALID_HANDLE_VALUE) return false;
    const bool ok = flWrite(h, bytes.data(), static_cast<uint32_t>(bytes.size())) == bytes.size();
    flClose(h);
    return ok;
}
}  // namespace

uint32_t benchRand()
{
    g_seed = g_seed * 1103515245u + 12345u;
    // The low bits of a generator modulo a power of two repeat after short periods, so the lowest
    // eight are dropped.
    return g_seed >> 8;
}

std::vector<std::string> benchWordList(const char* avoid)
{
    std::vector<std::string> words;
    for (int i = 0; i < 600; ++i) {
        std::string w;
        const int n = 2 + static_cast<int>(benchRand() % 8);
        for (int k = 0; k < n; ++k) w += static_cast<char>('a' + benchRand() % 26);
        // A rejected word is not drawn again, so the list can come out shorter than the loop
        // count.
        if (w.find(avoid) != std::string::npos) continue;
        words.push_back(w);
    }
    return words;
}

std::string benchNotes(const std::vector<std::string>& words, size_t atLeast)
{
    std::string notes;
    // The last word is kept whole: with words of up to 9 letters, asking for 120 gives 120 to 129
    // characters.
    while (notes.size() < atLeast) {
        if (!notes.empty()) notes += ' ';
        notes += words[benchRand() % words.size()];
    }
    return notes;
}

bool benchMakeDb(const std::string& folder, const char* prefix, int n, const std::vector<BenchField>& fields,
                 const BenchRowMaker& makeRow, std::string* db, std::string* txt)
{
    *db = folder + "\\" + prefix + std::to_string(n) + ".xdb";
    *txt = folder + "\\" + prefix + std::to_string(n) + ".txt";
    const std::string id = formId(fields);
    GmHandle lib = olbNewLib(nullptr, kOlbKind, gmFromBytes(id.data(), static_cast<int32_t>(id.size())), "FORMDB",
                             "KZ Database (*.xdb)\0*.xdb\0", "xdb", db->c_str());
    if (!lib) return false;
    const bool created = olbCreateFile(nullptr, lib, db->c_str()) != 0;
    // Has to be read before the library is freed on the next line.
    const int32_t dirPos = olbLibHdrPos(lib);
    olbFreeLib(lib);
    if (!created || dirPos <= 0) return false;
    std::string records, rows;
    records.reserve(static_cast<size_t>(n) * 300);
    rows.reserve(static_cast<size_t>(n) * 240);
    std::vector<LibEntry> entries(static_cast<size_t>(n));
    // Entry offsets count from the start of the file, and the first record follows the n directory
    // entries.
    const int32_t first = dirPos + kOlbHeadSize + kOlbEntrySize * n;
    int32_t largest = 0;
    BenchRow row;
    for (int i = 0; i < n; ++i) {
        // Sized afresh for each row, so a row maker may set a number by its index and leave the
        // others at zero.
        row.texts.assign(fields.size(), std::string());
        row.numbers.assign(fields.size(), 0.0);
        makeRow(i, &row);
        const std::string& name = row.texts[0];
        LibEntry& e = entries[static_cast<size_t>(i)];
        memset(&e, 0, sizeof e);
        memcpy(e.name, name.data(), std::min(name.size(), sizeof e.name - 1));
        // Taken before the record is appended, so it is the sum of the sizes of the records before
        // it.
        e.offset = first + static_cast<int32_t>(records.size());
        e.stored = 1700000000;
        const std::string r = record(fields, row);
        if (static_cast<int32_t>(r.size()) > largest) largest = static_cast<int32_t>(r.size());
        records += r;
        for (size_t k = 0; k < fields.size(); ++k) {
            if (k) rows += '\t';
            rows += row.texts[k];
        }
        rows += '\n';
    }
    LibHdr head;
    memset(&head, 0, sizeof head);
    head.size = static_cast<uint32_t>(kOlbHeadSize + kOlbEntrySize * n);
    head.code = kOlbHdrCode;
    head.slots = n;
    head.used = n;
    head.created = head.updated = 1700000000;
    head.largest = largest;
    HANDLE h = flOpenReadWrite(db->c_str());
    if (h == INVALID_HANDLE_VALUE) return false;
    // The offsets hold only if the head and entry structures have exactly the sizes kOlbHeadSize
    // and kOlbEntrySize; a short write fails the whole call.
    bool ok = flSeek(h, static_cast<uint32_t>(dirPos)) && flWrite(h, &head, sizeof head) == sizeof head &&
              flWrite(h, entries.data(), static_cast<uint32_t>(entries.size() * sizeof(LibEntry))) ==
                  entries.size() * sizeof(LibEntry) &&
              flWrite(h, records.data(), static_cast<uint32_t>(records.size())) == records.size();
    flClose(h);
    return ok && writeAll(*txt, rows);
}
