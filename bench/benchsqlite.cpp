// benchsqlite: the reference for scripts/bench.sh, the sqlite3 library
// (built 32-bit with the project's toolchain from its amalgamation) run in
// the same emulation as the benches, on file databases with the default
// journal and full syncing. Not built by CMake: scripts/sqlite-peer.sh
// fetches the amalgamation and builds this program. Commands:
//   save <folder>                   a row inserted in a transaction of its own into
//                                   tables of 1,000, 10,000 and 100,000 rows; 200 each,
//                                   median ms:  save  rows  ms
//   search <folder> <txt> <n>       the rows of a tab-separated file loaded, then
//                                   LIKE '%harbour%' on the notes and on name or
//                                   notes, five runs each, medians:
//                                   search  n  ms  ms(all)  hits  hits(all)
//   dv <folder> <txt>               the DataView rows (name, notes, qty, day): the
//                                   sorts and the find, three runs each, medians:
//                                   dv  op  ms  first  last
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "sqlite3.h"

namespace {
double now()
{
    static LARGE_INTEGER freq = {};
    if (!freq.QuadPart) QueryPerformanceFrequency(&freq);
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(freq.QuadPart);
}

double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

bool exec(sqlite3* db, const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
    fprintf(stderr, "benchsqlite: %s: %s\n", sql, err ? err : "");
    sqlite3_free(err);
    return false;
}

sqlite3* openNew(const std::string& path)
{
    DeleteFileA(path.c_str());
    DeleteFileA((path + "-journal").c_str());
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return nullptr;
    exec(db, "pragma synchronous=full");
    return db;
}

// Rows of a tab-separated file, each split into its columns.
std::vector<std::vector<std::string>> readRows(const std::string& path)
{
    std::vector<std::vector<std::string>> rows;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return rows;
    std::string line;
    int c;
    std::vector<std::string> row(1);
    while ((c = fgetc(f)) != EOF) {
        if (c == '\r') continue;
        if (c == '\t') {
            row.emplace_back();
        } else if (c == '\n') {
            rows.push_back(row);
            row.assign(1, std::string());
        } else {
            row.back() += static_cast<char>(c);
        }
    }
    fclose(f);
    return rows;
}

bool load(sqlite3* db, const char* create, const char* insert, const std::vector<std::vector<std::string>>& rows)
{
    if (!exec(db, create) || !exec(db, "begin")) return false;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, insert, -1, &st, nullptr) != SQLITE_OK) return false;
    for (const auto& r : rows) {
        for (size_t i = 0; i < r.size(); ++i) sqlite3_bind_text(st, static_cast<int>(i + 1), r[i].c_str(), -1, SQLITE_STATIC);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    return exec(db, "commit");
}

// The first column of a query's rows: count, first and last.
struct Answer {
    long count = 0;
    std::string first, last;
};
Answer query(sqlite3* db, const char* sql)
{
    Answer a;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return a;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        std::string v = t ? reinterpret_cast<const char*>(t) : "";
        if (!a.count) a.first = v;
        a.last = v;
        ++a.count;
    }
    sqlite3_finalize(st);
    return a;
}

int saves(const std::string& folder)
{
    std::string notes;
    for (int i = 0; notes.size() < 120; ++i) notes += "word" + std::to_string(i) + " ";
    for (int n : {1000, 10000, 100000}) {
        const std::string path = folder + "\\save_" + std::to_string(n) + ".db";
        sqlite3* db = openNew(path);
        if (!db) return 1;
        exec(db, "create table r(name text primary key, notes text, qty real)");
        exec(db, "begin");
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "insert into r values(?, ?, 12.5)", -1, &st, nullptr);
        char name[32];
        for (int i = 0; i < n; ++i) {
            snprintf(name, sizeof name, "R%07d", i);
            sqlite3_bind_text(st, 1, name, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, notes.c_str(), -1, SQLITE_STATIC);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        exec(db, "commit");
        std::vector<double> times;
        for (int i = 0; i < 200; ++i) {
            snprintf(name, sizeof name, "S%06d", i);
            const double t = now();
            exec(db, "begin");
            sqlite3_bind_text(st, 1, name, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, notes.c_str(), -1, SQLITE_STATIC);
            sqlite3_step(st);
            sqlite3_reset(st);
            exec(db, "commit");
            times.push_back(now() - t);
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        DeleteFileA(path.c_str());
        printf("save\t%d\t%.3f\n", n, median(times));
        fflush(stdout);
    }
    return 0;
}

int search(const std::string& folder, const std::string& txt, int n)
{
    const std::string path = folder + "\\search.db";
    sqlite3* db = openNew(path);
    if (!db || !load(db, "create table r(name text, notes text, num real)", "insert into r values(?, ?, ?)",
                     readRows(txt)))
        return 1;
    std::vector<double> a, b;
    Answer ha, hb;
    for (int i = 0; i < 5; ++i) {
        double t = now();
        ha = query(db, "select count(*) from r where notes like '%harbour%'");
        a.push_back(now() - t);
        t = now();
        hb = query(db, "select count(*) from r where name like '%harbour%' or notes like '%harbour%'");
        b.push_back(now() - t);
    }
    sqlite3_close(db);
    DeleteFileA(path.c_str());
    printf("search\t%d\t%.3f\t%.3f\t%s\t%s\n", n, median(a), median(b), ha.first.c_str(), hb.first.c_str());
    return 0;
}

int dataview(const std::string& folder, const std::string& txt)
{
    const std::string path = folder + "\\dv.db";
    sqlite3* db = openNew(path);
    if (!db || !load(db, "create table r(name text, notes text, qty real, day text)", "insert into r values(?, ?, ?, ?)",
                     readRows(txt)))
        return 1;
    const struct { const char* op; const char* sql; } ops[] = {
        {"sort-text", "select name from r order by notes collate nocase"},
        {"sort-number", "select name from r order by qty"},
        {"find-text", "select name from r where instr(lower(notes), 'harbour') > 0"},
    };
    for (const auto& o : ops) {
        std::vector<double> t;
        Answer ans;
        for (int i = 0; i < 3; ++i) {
            const double s = now();
            ans = query(db, o.sql);
            t.push_back(now() - s);
        }
        printf("dv\t%s\t%.3f\t%s\t%s\n", o.op, median(t), ans.first.c_str(), ans.last.c_str());
    }
    sqlite3_close(db);
    DeleteFileA(path.c_str());
    return 0;
}
}  // namespace

int main(int argc, char** argv)
{
    const std::string cmd = argc > 1 ? argv[1] : "";
    if (cmd == "save" && argc > 2) return saves(argv[2]);
    if (cmd == "search" && argc > 4) return search(argv[2], argv[3], atoi(argv[4]));
    if (cmd == "dv" && argc > 3) return dataview(argv[2], argv[3]);
    fprintf(stderr, "benchsqlite: save <folder> | search <folder> <txt> <n> | dv <folder> <txt>\n");
    return 2;
}
