// benchsave: one record stored (olbAppendObj, the store's save, through a
// descriptor kept open as the runtime keeps its form's database) into
// record databases of 1,000, 10,000 and 100,000 records, against the floor
// of a save: open the file, append the record, flush, write a directory
// entry and the head, flush, close. Each size runs 200 saves, each followed
// by one floor save; medians. Then saves in a row into a new database: the
// first tenth and all 100,000 (or the given count), their mean per save.
// Arguments: the folder, then optionally the count of saves in a row.
// Lines:
//   save  records  ms(median)  ms(floor median)  ms(mean)
//   row   saves    ms(total)   ms per save
#include "bench/benchrows.h"
#include "bench/benchutil.h"
#include <cstdint>
#include <string>
#include "foundation/flfile.h"
#include "foundation/msg.h"
#include "store/olb.h"

namespace {
const int kRounds = 200;

GmHandle openDb(const std::string& path)
{
    GmHandle lib = olbNewLib(nullptr, kOlbKind, nullptr, "FORMDB", "KZ Database (*.xdb)\0*.xdb\0", "xdb",
                             path.c_str());
    if (lib) olbNoIdCheck(lib);
    return lib;
}

// The floor's save: what any store must do to keep a record safe.
bool floorSave(const std::string& path, GmHandle record, int i)
{
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD done = 0;
    const DWORD n = static_cast<DWORD>(gmPrefixSize(record));
    const DWORD end = SetFilePointer(h, 0, nullptr, FILE_END);
    bool ok;
    {
        GmLock<unsigned char> p(record);
        ok = WriteFile(h, p.get(), n, &done, nullptr) && done == n && FlushFileBuffers(h);
    }
    LibEntry e = {};
    snprintf(e.name, sizeof e.name, "F%06d", i);
    e.offset = static_cast<int32_t>(end);
    LibHdr head = {};
    head.used = i;
    ok = ok && SetFilePointer(h, 44 + kOlbHeadSize + (i % 64) * kOlbEntrySize, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
         WriteFile(h, &e, sizeof e, &done, nullptr) && SetFilePointer(h, 44, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
         WriteFile(h, &head, sizeof head, &done, nullptr) && FlushFileBuffers(h);
    CloseHandle(h);
    return ok;
}

GmHandle sampleRecord(const std::string& db)
{
    GmHandle lib = openDb(db);
    char name[32];
    GmHandle r = olbReadNthObj(nullptr, lib, 0, name);
    olbFreeLib(lib);
    return r;
}
}  // namespace

int main(int argc, char** argv)
{
    msgSetSink(benchPrintBox);
    const std::string folder = argc > 1 ? argv[1] : ".";
    const int inRow = argc > 2 ? atoi(argv[2]) : 100000;
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::vector<std::string> words = benchWordList("zzz");
    const std::vector<BenchField> fields = {{3, "Name"}, {3, "Notes"}, {7, "Qty"}};
    auto row = [&](int i, BenchRow* r) {
        char name[32];
        snprintf(name, sizeof name, "R%07d", i);
        std::string notes = benchNotes(words, 120);
        r->texts = {name, notes, "12.5"};
        r->numbers[2] = 12.5;
    };
    const std::string floorPath = folder + "\\floor.bin";
    GmHandle record = nullptr;
    for (int n : {1000, 10000, 100000}) {
        std::string db, txt;
        if (!benchMakeDb(folder, "save_", n, fields, row, &db, &txt)) {
            fprintf(stderr, "benchsave: could not write %d records\n", n);
            return 1;
        }
        DeleteFileA(txt.c_str());
        if (!record) record = sampleRecord(db);
        if (!record) {
            fprintf(stderr, "benchsave: no record to store\n");
            return 1;
        }
        {
            HANDLE h = flCreate(floorPath.c_str(), false);
            std::string blank(44 + kOlbHeadSize + 64 * kOlbEntrySize, '\0');
            flWrite(h, blank.data(), static_cast<uint32_t>(blank.size()));
            flClose(h);
        }
        GmHandle lib = openDb(db);
        // The database is written full: its first store makes the room.
        if (olbAppendObj(nullptr, lib, record, "S-first") != 1) {
            fprintf(stderr, "benchsave: the first store into %d records failed\n", n);
            return 1;
        }
        std::vector<double> saves, floors;
        double total = 0;
        for (int i = 0; i < kRounds; ++i) {
            char name[32];
            snprintf(name, sizeof name, "S%06d", i);
            double t = benchNow();
            const int ok = olbAppendObj(nullptr, lib, record, name);
            const double ms = benchNow() - t;
            t = benchNow();
            floorSave(floorPath, record, i);
            floors.push_back(benchNow() - t);
            if (ok != 1) {
                fprintf(stderr, "benchsave: store %d into %d records failed\n", i, n);
                return 1;
            }
            saves.push_back(ms);
            total += ms;
        }
        printf("save\t%d\t%.3f\t%.3f\t%.3f\n", n, benchMedian(saves), benchMedian(floors), total / kRounds);
        fflush(stdout);
        olbFreeLib(lib);
        DeleteFileA(db.c_str());
    }
    DeleteFileA(floorPath.c_str());
    // Saves in a row into a new database.
    const std::string path = folder + "\\row.xdb";
    GmHandle lib = openDb(path);
    if (olbCreateFile(nullptr, lib, path.c_str()) != 1) return 1;
    const double start = benchNow();
    const int first = inRow / 10 > 0 ? inRow / 10 : 1;
    for (int i = 0; i < inRow; ++i) {
        char name[32];
        snprintf(name, sizeof name, "N%07d", i);
        if (olbAppendObj(nullptr, lib, record, name) != 1) {
            fprintf(stderr, "benchsave: save %d in a row failed\n", i);
            return 1;
        }
        if (i + 1 == first) {
            const double ms = benchNow() - start;
            printf("row\t%d\t%.3f\t%.4f\n", first, ms, ms / first);
            fflush(stdout);
        }
    }
    const double ms = benchNow() - start;
    printf("row\t%d\t%.3f\t%.4f\n", inRow, ms, ms / inRow);
    olbFreeLib(lib);
    gmFree(record);
    DeleteFileA(path.c_str());
    return 0;
}
