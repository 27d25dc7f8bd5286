// benchsearch: the record search over databases of 12,500 to 200,000
// records (doubling), against the same-process floor. A form of three
// fields (Name text, Notes text, Number double); each record a name, about
// 200 characters of notes drawn from a seeded list of ASCII words, and a
// number; the searched word sits in the notes of 1 % of the records. Each
// database is laid out as the store's batch append writes it, and the same rows are
// written as a tab-separated text file for the reference (the sqlite3
// command-line program, run by scripts/bench.sh). Arguments: the folder of
// the files, then optionally the largest size.
// Rounds alternate between srhFieldText in mode 2 (case off), mode 0,
// srhAllFields and the floor: the text file read in large pieces and each
// row's notes searched for the word by a plain loop. One line per size:
//   search  records  ms(mode 2)  ms(mode 0)  ms(all fields)  ms(floor)
//           hits(mode 2)  hits(mode 0)  hits(all fields)  hits(floor)  file bytes
#include "bench/benchutil.h"
#include <cstdint>
#include <string>
#include "foundation/flfile.h"
#include "foundation/msg.h"
#include "rtdatabase/srhengine.h"
#include "store/olb.h"

namespace {
const int kRounds = 5;
const char kWord[] = "harbour";

uint32_t g_seed = 20261214;
uint32_t nextRand()
{
    g_seed = g_seed * 1103515245u + 12345u;
    return g_seed >> 8;
}

std::vector<std::string> wordList()
{
    std::vector<std::string> words;
    for (int i = 0; i < 600; ++i) {
        std::string w;
        const int n = 2 + static_cast<int>(nextRand() % 8);
        for (int k = 0; k < n; ++k) w += static_cast<char>('a' + nextRand() % 26);
        if (w.find("harb") != std::string::npos) continue;
        words.push_back(w);
    }
    return words;
}

void put16(std::string& b, int16_t v) { b.append(reinterpret_cast<const char*>(&v), 2); }
void put32(std::string& b, int32_t v) { b.append(reinterpret_cast<const char*>(&v), 4); }
void set32(std::string& b, size_t at, int32_t v) { memcpy(&b[at], &v, 4); }

std::string formId()
{
    std::string b(70, '\0');
    set32(b, 4, 200);
    int16_t t = 1002, one = 1;
    memcpy(&b[8], &t, 2);
    memcpy(&b[14], "BENCH", 5);
    memcpy(&b[40], &one, 2);
    std::string blk(40, '\0');
    int16_t kind = 307, count = 3;
    memcpy(&blk[4], &kind, 2);
    memcpy(&blk[38], &count, 2);
    const struct { int16_t type; const char* name; } f[] = {{3, "Name"}, {3, "Notes"}, {7, "Number"}};
    for (const auto& e : f) {
        put16(blk, e.type);
        put32(blk, 0);
        blk += e.name;
        blk += '\0';
    }
    set32(blk, 0, static_cast<int32_t>(blk.size()));
    b += blk;
    set32(b, 0, static_cast<int32_t>(b.size()));
    return b;
}

std::string textBlock(const std::string& s)
{
    std::string b;
    put32(b, static_cast<int32_t>(6 + s.size() + 1));
    put16(b, 300);
    b += s;
    b += '\0';
    return b;
}

std::string record(const std::string& name, const std::string& notes, double number)
{
    std::string page;
    put32(page, 0);
    put16(page, 301);
    page += textBlock(name) + textBlock(notes);
    put32(page, 14);
    put16(page, 94);
    page.append(reinterpret_cast<const char*>(&number), 8);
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

// The database and the text file of n rows; false when either fails. The
// store writes the file head and the definition (olbCreateFile); the
// directory of n entries and the records follow in the store's layout in
// one write, as its batch append lays them out: records one after another
// in slot order after the directory.
bool makeFiles(const std::string& folder, int n, const std::vector<std::string>& words, std::string* db,
               std::string* txt)
{
    *db = folder + "\\search_" + std::to_string(n) + ".xdb";
    *txt = folder + "\\search_" + std::to_string(n) + ".txt";
    const std::string id = formId();
    GmHandle lib = olbNewLib(nullptr, kOlbKind, gmFromBytes(id.data(), static_cast<int32_t>(id.size())), "FORMDB",
                             "KZ Database (*.xdb)\0*.xdb\0", "xdb", db->c_str());
    if (!lib) return false;
    const bool created = olbCreateFile(nullptr, lib, db->c_str()) != 0;
    const int32_t dirPos = olbLibHdrPos(lib);
    olbFreeLib(lib);
    if (!created || dirPos <= 0) return false;
    std::string records, rows;
    records.reserve(static_cast<size_t>(n) * 300);
    rows.reserve(static_cast<size_t>(n) * 240);
    std::vector<LibEntry> entries(static_cast<size_t>(n));
    const int32_t first = dirPos + kOlbHeadSize + kOlbEntrySize * n;
    int32_t largest = 0;
    for (int i = 0; i < n; ++i) {
        char name[32];
        snprintf(name, sizeof name, "R%07d", i);
        std::string notes;
        while (notes.size() < 200) {
            if (!notes.empty()) notes += ' ';
            notes += words[nextRand() % words.size()];
        }
        if (i % 100 == 37) notes.insert(notes.size() / 2, std::string(" ") + kWord + " ");
        const double number = static_cast<double>(nextRand() % 100000) / 10;
        LibEntry& e = entries[static_cast<size_t>(i)];
        memset(&e, 0, sizeof e);
        memcpy(e.name, name, strlen(name));
        e.offset = first + static_cast<int32_t>(records.size());
        e.stored = 1700000000;
        const std::string r = record(name, notes, number);
        if (static_cast<int32_t>(r.size()) > largest) largest = static_cast<int32_t>(r.size());
        records += r;
        char num[32];
        snprintf(num, sizeof num, "%.1f", number);
        rows += std::string(name) + "\t" + notes + "\t" + num + "\n";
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
    bool ok = flSeek(h, static_cast<uint32_t>(dirPos)) && flWrite(h, &head, sizeof head) == sizeof head &&
              flWrite(h, entries.data(), static_cast<uint32_t>(entries.size() * sizeof(LibEntry))) ==
                  entries.size() * sizeof(LibEntry) &&
              flWrite(h, records.data(), static_cast<uint32_t>(records.size())) == records.size();
    flClose(h);
    return ok && writeAll(*txt, rows);
}

inline int fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

// The floor: the rows read in 1 MB pieces, each row's notes (second column)
// searched for the word ignoring case. Answers the rows that hold it.
int32_t floorSearch(const std::string& path, const char* word)
{
    HANDLE h = flOpenReadQuiet(path.c_str());
    if (h == INVALID_HANDLE_VALUE) return -1;
    const size_t wn = strlen(word);
    std::vector<char> buf(1 << 20);
    std::string carry;
    int32_t hits = 0;
    auto row = [&](const char* p, const char* end) {
        const char* tab = static_cast<const char*>(memchr(p, '\t', static_cast<size_t>(end - p)));
        if (!tab) return;
        const char* notes = tab + 1;
        const char* stop = static_cast<const char*>(memchr(notes, '\t', static_cast<size_t>(end - notes)));
        if (!stop) stop = end;
        for (const char* s = notes; s + wn <= stop; ++s) {
            size_t k = 0;
            while (k < wn && fold(static_cast<unsigned char>(s[k])) == static_cast<unsigned char>(word[k])) ++k;
            if (k == wn) {
                ++hits;
                return;
            }
        }
    };
    for (;;) {
        const uint32_t got = flRead(h, buf.data(), static_cast<uint32_t>(buf.size()));
        if (!got) break;
        const char* p = buf.data();
        const char* end = p + got;
        if (!carry.empty()) {
            const char* nl = static_cast<const char*>(memchr(p, '\n', got));
            const char* cut = nl ? nl : end;
            carry.append(p, cut);
            if (!nl) continue;
            row(carry.data(), carry.data() + carry.size());
            carry.clear();
            p = nl + 1;
        }
        for (;;) {
            const char* nl = static_cast<const char*>(memchr(p, '\n', static_cast<size_t>(end - p)));
            if (!nl) {
                carry.assign(p, end);
                break;
            }
            row(p, nl);
            p = nl + 1;
        }
    }
    if (!carry.empty()) row(carry.data(), carry.data() + carry.size());
    flClose(h);
    return hits;
}
}  // namespace

int main(int argc, char** argv)
{
    msgSetSink(benchPrintBox);
    const std::string folder = argc > 1 ? argv[1] : ".";
    // An optional largest size (the default 200,000).
    const int most = argc > 2 ? atoi(argv[2]) : 200000;
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::vector<std::string> words = wordList();
    for (int n = 12500; n <= most; n *= 2) {
        std::string db, txt;
        if (!makeFiles(folder, n, words, &db, &txt)) {
            fprintf(stderr, "benchsearch: could not write the files of %d records\n", n);
            return 1;
        }
        std::vector<double> t[4];
        int32_t hits[4] = {0, 0, 0, 0};
        for (int r = 0; r < kRounds; ++r) {
            for (int k = 0; k < 4; ++k) {
                const int which = (k + r) % 4;
                const double start = benchNow();
                if (which == 0 || which == 1) {
                    HitList list = {0, 0, nullptr};
                    hits[which] = srhFieldText(db.c_str(), "Notes", kWord, false, which == 0 ? 2 : 0, 0, &list);
                    t[which].push_back(benchNow() - start);
                    dbhFreeHits(&list);
                } else if (which == 2) {
                    GmHandle found = nullptr;
                    hits[2] = srhAllFields(db.c_str(), nullptr, 0, kWord, false, true, &found);
                    t[2].push_back(benchNow() - start);
                    gmFree(found);
                } else {
                    hits[3] = floorSearch(txt, kWord);
                    t[3].push_back(benchNow() - start);
                }
            }
        }
        printf("search\t%d\t%.3f\t%.3f\t%.3f\t%.3f\t%d\t%d\t%d\t%d\t%u\n", n, benchMedian(t[0]), benchMedian(t[1]),
               benchMedian(t[2]), benchMedian(t[3]), hits[0], hits[1], hits[2], hits[3], flGetSizeByName(db.c_str()));
        fflush(stdout);
        DeleteFileA(db.c_str());
    }
    return 0;
}
