// benchdv: the DataView's sort by a text, a number and a date column, its
// Find down a text column and its export of four fields over a database of
// 100,000 records (or the given count), against the same-process floor:
// the same rows read from the file once and compared by a plain loop (for
// the sorts, the standard sort with the same comparison; for the export,
// the lines made by a plain loop and written in one write). The program
// links the runtime's dialogs, so the progress windows open as in the
// programs. Each operation runs in rounds, taking turns with its floor;
// medians. Then the sort of 1,000 rows with its progress window and without
// (the window kept from opening), in turns. Then each operation once more in
// a process of its own, for its peak memory (the working set, sampled, less
// what it was before). The rows are also written as a tab-separated text
// file for the reference. Arguments: the folder, then optionally the count.
// The progress window is offered as in the programs: it shows only once the
// work has run half a second, so a short sort makes none.
// Lines:
//   dv  operation  records  ms  ms(floor)  first  last  floor first  floor last
//   progress  records  ms(with)  ms(without)
//   mem  operation  records  bytes
#include "bench/benchrows.h"
#include "bench/benchutil.h"
#include <psapi.h>
#include <cstdint>
#include <string>
#include "foundation/dt.h"
#include "foundation/flfile.h"
#include "foundation/msg.h"
#include "rtdatabase/dbxwrite.h"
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
        std::string notes = benchNotes(words, 200);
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

const int kRounds = 3;
const char kFields[] = "Name\nNotes\nQty\nDay";

// One operation of the view and its floor.
struct Result {
    double ms = 0, floorMs = 0;
    std::string first, last, floorFirst, floorLast;
};

double run(HWND v, const std::string& op, const std::string& folder, Result* r)
{
    const int32_t rows = [&] { DvRef d(v); return d->rowCount; }();
    if (op.rfind("sort-", 0) == 0) {
        dvClearSelection(v);
        dvSelectColumn(v, op == "sort-text" ? 1 : op == "sort-number" ? 2 : 3);
        dvSetAscending(v, false);
        const double start = benchNow();
        dvSort(v);
        const double ms = benchNow() - start;
        if (r) {
            r->first = rowName(v, 0);
            r->last = rowName(v, rows - 1);
        }
        // Back to the file's order, so every sort starts where the floor's does.
        dvUndo(v);
        return ms;
    }
    if (op == "find-text") {
        dvFindReset(v);
        dvClearSelection(v);
        dvSelectColumn(v, 1);
        const double start = benchNow();
        const int found = dvFindText(v, true, kWord, false);
        const double ms = benchNow() - start;
        if (r) r->first = found ? rowName(v, dvGetSelRow(v)) : "";
        return ms;
    }
    // export
    const std::string out = folder + "\\export.txt";
    DeleteFileA(out.c_str());
    DbTextOptions o;
    dbxInitOptions(&o, kFields, '\n');
    o.allFields = 1;
    int error = 0;
    const double start = benchNow();
    const int32_t n = dbxWriteAll(v, out.c_str(), dvGetDb(v), dvGetLibHdr(v), kFields, '\n', &o, &error);
    const double ms = benchNow() - start;
    dbxFreeOptions(&o);
    if (r) r->first = std::to_string(n);
    DeleteFileA(out.c_str());
    return ms;
}

double runFloor(const std::string& db, const std::string& op, const std::string& folder, Result* r)
{
    const double start = benchNow();
    std::vector<FloorRow> fr = floorRead(db);
    std::string first, last;
    if (op.rfind("sort-", 0) == 0) {
        const int column = op == "sort-text" ? 1 : op == "sort-number" ? 2 : 3;
        std::stable_sort(fr.begin(), fr.end(), [&](const FloorRow& a, const FloorRow& b) {
            return column == 1 ? a.notes < b.notes : column == 2 ? a.qty < b.qty : a.day < b.day;
        });
        if (!fr.empty()) {
            first = fr.front().name;
            last = fr.back().name;
        }
    } else if (op == "find-text") {
        for (const FloorRow& row : fr)
            if (row.whole.find(kWord) != std::string::npos) {
                first = row.name;
                break;
            }
    } else {
        std::string text;
        char num[32];
        for (const FloorRow& row : fr) {
            snprintf(num, sizeof num, "%.1f", row.qty);
            text += '"' + row.name + "\"\t\"" + row.whole + "\"\t" + num + "\t\"" + std::to_string(row.day) + "\"\r\n";
        }
        const std::string out = folder + "\\floor.txt";
        HANDLE h = flCreate(out.c_str(), false);
        flWrite(h, text.data(), static_cast<uint32_t>(text.size()));
        FlushFileBuffers(h);
        flClose(h);
        DeleteFileA(out.c_str());
        first = std::to_string(fr.size());
    }
    const double ms = benchNow() - start;
    if (r) {
        r->floorFirst = first;
        r->floorLast = last;
    }
    return ms;
}

// Keeps every dialog from opening while it lives: the progress window too.
class NoDialogs {
public:
    NoDialogs() : hook_(SetWindowsHookExA(WH_CBT, onCbt, nullptr, GetCurrentThreadId())) {}
    ~NoDialogs() { UnhookWindowsHookEx(hook_); }
private:
    static LRESULT CALLBACK onCbt(int code, WPARAM wp, LPARAM lp)
    {
        if (code == HCBT_CREATEWND) {
            char cls[16] = "";
            GetClassNameA(reinterpret_cast<HWND>(wp), cls, sizeof cls);
            if (strcmp(cls, "#32770") == 0) return 1;
        }
        return CallNextHookEx(nullptr, code, wp, lp);
    }
    HHOOK hook_;
};

// The largest working set seen by a thread that looks every millisecond.
class PeakMemory {
public:
    PeakMemory() : base_(current()), peak_(base_)
    {
        thread_ = CreateThread(nullptr, 0, watch, this, 0, nullptr);
    }
    size_t stop()
    {
        stop_ = 1;
        WaitForSingleObject(thread_, INFINITE);
        CloseHandle(thread_);
        const size_t now = current();
        if (now > peak_) peak_ = now;
        return peak_ > base_ ? peak_ - base_ : 0;
    }
private:
    static size_t current()
    {
        PROCESS_MEMORY_COUNTERS c = {};
        c.cb = sizeof c;
        return GetProcessMemoryInfo(GetCurrentProcess(), &c, sizeof c) ? c.WorkingSetSize : 0;
    }
    static DWORD WINAPI watch(void* p)
    {
        PeakMemory* m = static_cast<PeakMemory*>(p);
        while (!m->stop_) {
            const size_t now = current();
            if (now > m->peak_) m->peak_ = now;
            Sleep(1);
        }
        return 0;
    }
    size_t base_;
    volatile size_t peak_;
    volatile LONG stop_ = 0;
    HANDLE thread_ = nullptr;
};

HWND openView(const std::string& db)
{
    const RECT r = {0, 0, 600, 400};
    // The view is owned as the programs own it: by a window of the frame.
    static HWND owner = CreateWindowA("STATIC", "bench", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr,
                                      GetModuleHandleA(nullptr), nullptr);
    HWND v = dvCreateDataView(owner, "DataView", 0, &r, 9211);
    if (!v || !dvOpenDbFile(v, db.c_str())) {
        fprintf(stderr, "benchdv: the view did not open %s\n", db.c_str());
        return nullptr;
    }
    return v;
}

// The child: one operation's peak memory over an open view.
int memoryOf(const std::string& db, const std::string& op, const std::string& folder)
{
    dvRegisterClasses(GetModuleHandleA(nullptr));
    HWND v = openView(db);
    if (!v) return 1;
    const int32_t rows = [&] { DvRef d(v); return d->rowCount; }();
    PeakMemory peak;
    run(v, op, folder, nullptr);
    const size_t bytes = peak.stop();
    printf("mem\t%s\t%d\t%u\n", op.c_str(), rows, static_cast<unsigned>(bytes));
    DestroyWindow(v);
    return 0;
}

// Runs this program as the child for one operation; prints its line.
void measureInChild(const std::string& db, const std::string& op, const std::string& folder)
{
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, sizeof exe);
    std::string cmd = std::string("\"") + exe + "\" mem \"" + db + "\" " + op + " \"" + folder + "\"";
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &sa, 0)) return;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = writeEnd;
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION pi = {};
    std::vector<char> line(cmd.begin(), cmd.end());
    line.push_back(0);
    const BOOL started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
    CloseHandle(writeEnd);
    std::string text;
    char buf[256];
    DWORD got = 0;
    while (started && ReadFile(readEnd, buf, sizeof buf, &got, nullptr) && got) text.append(buf, got);
    CloseHandle(readEnd);
    if (started) {
        WaitForSingleObject(pi.hProcess, INFINITE);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    const size_t at = text.find("mem\t");
    if (at != std::string::npos) {
        const size_t end = text.find('\n', at);
        printf("%s\n", text.substr(at, end == std::string::npos ? std::string::npos : end - at).c_str());
        fflush(stdout);
    }
}
}  // namespace

int main(int argc, char** argv)
{
    msgSetSink(benchPrintBox);
    if (argc > 4 && std::string(argv[1]) == "mem") return memoryOf(argv[2], argv[3], argv[4]);
    const std::string folder = argc > 1 ? argv[1] : ".";
    const int n = argc > 2 ? atoi(argv[2]) : 100000;
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::vector<std::string> words = benchWordList("harb");
    std::string db, txt, small, smallTxt;
    if (!makeFiles(folder, n, words, &db, &txt) || !makeFiles(folder, 1000, words, &small, &smallTxt)) {
        fprintf(stderr, "benchdv: could not write the files of %d records\n", n);
        return 1;
    }
    DeleteFileA(smallTxt.c_str());
    dvRegisterClasses(GetModuleHandleA(nullptr));
    HWND v = openView(db);
    if (!v) return 1;
    const int32_t rows = [&] { DvRef d(v); return d->rowCount; }();
    const char* const ops[] = {"sort-text", "sort-number", "sort-date", "find-text", "export"};
    for (const char* op : ops) {
        Result r;
        std::vector<double> times, floors;
        for (int i = 0; i < kRounds; ++i) {
            times.push_back(run(v, op, folder, &r));
            floors.push_back(runFloor(db, op, folder, &r));
        }
        printf("dv\t%s\t%d\t%.3f\t%.3f\t%s\t%s\t%s\t%s\n", op, rows, benchMedian(times), benchMedian(floors),
               r.first.c_str(), r.last.c_str(), r.floorFirst.c_str(), r.floorLast.c_str());
        fflush(stdout);
    }
    DestroyWindow(v);
    // The sort of 1,000 rows offers its progress window (shown only past half
    // a second); the same sort with every dialog kept from opening.
    HWND s = openView(small);
    if (!s) return 1;
    std::vector<double> with, without;
    for (int i = 0; i < 7; ++i) {
        with.push_back(run(s, "sort-text", folder, nullptr));
        NoDialogs none;
        without.push_back(run(s, "sort-text", folder, nullptr));
    }
    printf("progress\t1000\t%.3f\t%.3f\n", benchMedian(with), benchMedian(without));
    fflush(stdout);
    DestroyWindow(s);
    DeleteFileA(small.c_str());
    for (const char* op : ops) measureInChild(db, op, folder);
    DeleteFileA(db.c_str());
    return 0;
}
