// Record databases of generated rows for the benches that read them (the
// record search, the DataView): a seeded word list, a form of named fields,
// and the database written in the store's batch layout beside a
// tab-separated text file of the same rows for the reference programs.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The benches' one random sequence (a fixed seed, so every run makes the
// same files).
uint32_t benchRand();

// 600 lower-case ASCII words of 2 to 9 letters, none holding `avoid`.
std::vector<std::string> benchWordList(const char* avoid);

// Words drawn from the list, joined by spaces until the text holds at least
// `atLeast` characters.
std::string benchNotes(const std::vector<std::string>& words, size_t atLeast);

// A field of the form: type 3 text, 7 double, 15 date (stored as text).
struct BenchField {
    int16_t type;
    const char* name;
};

// One row: a text per field (the first is the record's name); a double
// field's number is `numbers[i]`, its text the one the text file shows.
struct BenchRow {
    std::vector<std::string> texts;
    std::vector<double> numbers;
};

using BenchRowMaker = std::function<void(int index, BenchRow* row)>;

// Writes <folder>\<prefix><n>.xdb and <prefix><n>.txt; false when either
// fails. The store writes the file head and the definition; the directory of
// n entries and the records follow in one write, laid out as the store's
// batch append lays them out: records one after another in slot order.
bool benchMakeDb(const std::string& folder, const char* prefix, int n, const std::vector<BenchField>& fields,
                 const BenchRowMaker& makeRow, std::string* db, std::string* txt);
