// benchdv: the DataView's sort by a text, a number and a date column and
// its Find down a text column over a database of 100,000 records (or the
// given count), against the same-process floor: the same rows read from
// the file once and compared by a plain loop (for the sorts, the standard
// sort with the same comparison). The rows are also written as a
// tab-separated text file for the reference (the sqlite3 command-line
// program, run by scripts/bench.sh). Arguments: the folder, then
// optionally the count. One line per operation:
//   dv  operation  records  ms  ms(floor)  first  last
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
    int16_t kind = 307, count = 4;
    memcpy(&blk[4], &kind, 2);
    memcpy(&blk[38], &count, 2);
    const struct { int16_t type; const char* name; } f[] = {{3, "Name"}, {3, "Notes"}, {7, "Qty"}, {15, "Day"}};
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

std::string record(const std::string& name, const std::string& notes, double number, const std::string& day)
{
    std::string page;
    put32(page, 0);
    put16(page, 301);
    page += textBlock(name) + textBlock(notes);
    put32(page, 14);
    put16(page, 94);
    page.append(reinterpret_cast<const char*>(&number), 8);
    page += textBlock(day);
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
    *db = folder + "\\dv_" + std::to_string(n) + ".xdb";
    *txt = folder + "\\dv_" + std::to_string(n) + ".txt";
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
        // The word only in the last record: Find goes down the whole column.
        if (i == n - 1) notes.insert(notes.size() / 2, std::string(" ") + kWord + " ");
        // Words start in either case so the text sort folds them.
        if (nextRand() % 2) notes[0] = static_cast<char>(notes[0] - 32);
        char day[16];
        snprintf(day, sizeof day, "%02d/%02d/%02d", 1 + static_cast<int>(nextRand() % 12),
                 1 + static_cast<int>(nextRand() % 28), static_cast<int>(nextRand() % 100));
        const double number = static_cast<double>(nextRand() % 100000) / 10;
        LibEntry& e = entries[static_cast<size_t>(i)];
        memset(&e, 0, sizeof e);
        memcpy(e.name, name, strlen(name));
        e.offset = first + static_cast<int32_t>(records.size());
        e.stored = 1700000000;
        const std::string r = record(name, notes, number, day);
        if (static_cast<int32_t>(r.size()) > largest) largest = static_cast<int32_t>(r.size());
        records += r;
        char num[32];
        snprintf(num, sizeof num, "%.1f", number);
        rows += std::string(name) + "\t" + notes + "\t" + num + "\t" + day + "\n";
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
    const std::vector<std::string> words = wordList();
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
