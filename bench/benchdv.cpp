// benchdv: the DataView's sort by a text, a number and a date column and
// its Find down a text column over a database of 100,000 records (or the
// given count), against the same-process floor: the same rows read from
// the file once and compared by a plain loop (for the sorts, the standard
// sort with the same comparison). The rows are also written as a
// tab-separated text file for the reference (the sqlite3 command-line
// program, run by scripts/bench.sh). Arguments: the folder, then
// optionally the count. One line per operation:
//   dv  operation  records  ms  ms(floor)  first  last
#include "bench/benchrows.h"
#include "bench/benchutil.h"
#include <cstdint>
#include <string>
#include "foundation/dt.h"
#include "foundation/flfile.h"
#include "foundation/msg.h"
#include "rtdatabase/dv.h"
#include "rtdatabase/dvinst.h"
#include "rtdatabase/dvint.h"
#include "rtdatabase/dvops.h"
#include "rtdatabase/rcdimage.h"
#include "store/olb.h"

namespace {
const char kWord[] = "harbour";

// The database and the text file of n rows (Name, Notes, Qty, Day); the
// word sits only in the last record, so Find goes down the whole column.
bool makeFiles(const std::string& folder, int n, const std::vector<std::string>& words, std::string* db,
               std::string* txt)
{
    const std::vector<BenchField> fields = {{3, "Name"}, {3, "Notes"}, {7, "Qty"}, {15, "Day"}};
    return benchMakeDb(folder, "dv_", n, fields, [&](int i, BenchRow* row) {
        char name[32];
        snprintf(name, sizeof name, "R%07d", i);
        std::string notes;
        while (notes.size() < 200) {
            if (!notes.empty()) notes += ' ';
            notes += words[benchRand() % words.size()];
        }
        if (i == n - 1) notes.insert(notes.size() / 2, std::string(" ") + kWord + " ");
        // Words start in either case so the text sort folds them.
        if (benchRand() % 2) notes[0] = static_cast<char>(notes[0] - 32);
        char day[16];
        snprintf(day, sizeof day, "%02d/%02d/%02d", 1 + static_cast<int>(benchRand() % 12),
                 1 + static_cast<int>(benchRand() % 28), static_cast<int>(benchRand() % 100));
        const double number = static_cast<double>(benchRand() % 100000) / 10;
        char num[32];
        snprintf(num, sizeof num, "%.1f", number);
        row->texts = {name, notes, num, day};
        row->numbers[2] = number;
    }, db, txt);
}

// The floor's rows: name and the three keys, read from the file once.
struct FloorRow {
    std::string name;
    std::string notes;
    std::string whole;
    double qty;
    double day;
};

std::vector<FloorRow> floorRead(const std::string& path)
{
    std::vector<FloorRow> rows;
    uint32_t size = 0;
    OlbFile f(flOpenReadEx(path.c_str(), &size, false));
    if (!f.ok()) return rows;
    std::string all(size, '\0');
    if (flRead(f.get(), &all[0], size) != size) return rows;
    int32_t left = 0;
    (void)left;
    int32_t idSize = 0;
    memcpy(&idSize, &all[40], 4);
    const size_t dir = 40 + static_cast<size_t>(idSize);
    LibHdr head;
    memcpy(&head, &all[dir], sizeof head);
    for (int32_t i = 0; i < head.slots; ++i) {
        LibEntry e;
        memcpy(&e, &all[dir + kOlbHeadSize + static_cast<size_t>(i) * kOlbEntrySize], sizeof e);
        if (!olbEntryIsValid(&e)) continue;
        // image head 6, page head 6, then name, notes, qty, day blocks.
        size_t at = static_cast<size_t>(e.offset) + 12;
        auto text = [&](std::string* out) {
            int32_t n = 0;
            memcpy(&n, &all[at], 4);
            out->assign(&all[at + 6], strnlen(&all[at + 6], static_cast<size_t>(n - 6)));
            at += static_cast<size_t>(n);
        };
        FloorRow r;
        text(&r.name);
        text(&r.notes);
        memcpy(&r.qty, &all[at + 6], 8);
        at += 14;
        std::string day;
        text(&day);
        int16_t y = 0, m = 0, d = 0;
        r.day = dtParseDateStyle(day.c_str(), 2, &y, &m, &d) ? dtKeyYmd(y, m, d) : 0;
        for (char& c : r.notes)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        r.whole = r.notes;
        r.notes.resize(r.notes.size() < 64 ? r.notes.size() : 64);
        rows.push_back(r);
    }
    return rows;
}

std::string rowName(HWND v, int32_t row)
{
    char name[32] = "";
    dvRowName(v, row, name);
    return name;
}
}  // namespace

int main(int argc, char** argv)
{
    msgSetSink(benchPrintBox);
    const std::string folder = argc > 1 ? argv[1] : ".";
    const int n = argc > 2 ? atoi(argv[2]) : 100000;
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::vector<std::string> words = benchWordList("harb");
    std::string db, txt;
    if (!makeFiles(folder, n, words, &db, &txt)) {
        fprintf(stderr, "benchdv: could not write the files of %d records\n", n);
        return 1;
    }
    dvRegisterClasses(GetModuleHandleA(nullptr));
    const RECT r = {0, 0, 600, 400};
    HWND v = dvCreateDataView(nullptr, "DataView", 0, &r, 9211);
    if (!v || !dvOpenDbFile(v, db.c_str())) {
        fprintf(stderr, "benchdv: the view did not open %s\n", db.c_str());
        return 1;
    }
    const int32_t rows = [&] { DvRef d(v); return d->rowCount; }();
    struct Op {
        const char* what;
        int32_t column;
    };
    const Op ops[] = {{"sort-text", 1}, {"sort-number", 2}, {"sort-date", 3}};
    for (const Op& op : ops) {
        dvClearSelection(v);
        dvSelectColumn(v, op.column);
        dvSetAscending(v, false);
        double start = benchNow();
        dvSort(v);
        const double ms = benchNow() - start;
        start = benchNow();
        std::vector<FloorRow> fr = floorRead(db);
        std::stable_sort(fr.begin(), fr.end(), [&](const FloorRow& a, const FloorRow& b) {
            return op.column == 1 ? a.notes < b.notes : op.column == 2 ? a.qty < b.qty : a.day < b.day;
        });
        const double floorMs = benchNow() - start;
        printf("dv\t%s\t%d\t%.3f\t%.3f\t%s\t%s\t%s\t%s\n", op.what, rows, ms, floorMs, rowName(v, 0).c_str(),
               rowName(v, rows - 1).c_str(), fr.empty() ? "" : fr.front().name.c_str(),
               fr.empty() ? "" : fr.back().name.c_str());
        fflush(stdout);
        // Back to the file's order, so every sort starts where the floor's does.
        dvUndo(v);
    }
    dvFindReset(v);
    dvClearSelection(v);
    dvSelectColumn(v, 1);
    double start = benchNow();
    const int found = dvFindText(v, true, kWord, false);
    const double ms = benchNow() - start;
    start = benchNow();
    std::vector<FloorRow> fr = floorRead(db);
    std::string hit;
    for (const FloorRow& row : fr)
        if (row.whole.find(kWord) != std::string::npos) {
            hit = row.name;
            break;
        }
    const double floorMs = benchNow() - start;
    printf("dv\tfind-text\t%d\t%.3f\t%.3f\t%s\t%s\t%s\t%s\n", rows, ms, floorMs,
           found ? rowName(v, dvGetSelRow(v)).c_str() : "", "", hit.c_str(), "");
    DestroyWindow(v);
    DeleteFileA(db.c_str());
    return 0;
}
