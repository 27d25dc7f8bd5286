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
#include "bench/benchrows.h"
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

// The database and the text file of n rows (Name, Notes, Number); the
// word sits in the notes of one record in a hundred.
bool makeFiles(const std::string& folder, int n, const std::vector<std::string>& words, std::string* db,
               std::string* txt)
{
    const std::vector<BenchField> fields = {{3, "Name"}, {3, "Notes"}, {7, "Number"}};
    return benchMakeDb(folder, "search_", n, fields, [&](int i, BenchRow* row) {
        char name[32];
        snprintf(name, sizeof name, "R%07d", i);
        std::string notes = benchNotes(words, 200);
        if (i % 100 == 37) notes.insert(notes.size() / 2, std::string(" ") + kWord + " ");
        const double number = static_cast<double>(benchRand() % 100000) / 10;
        char num[32];
        snprintf(num, sizeof num, "%.1f", number);
        row->texts = {name, notes, num};
        row->numbers[2] = number;
    }, db, txt);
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
    const std::vector<std::string> words = benchWordList("harb");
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
