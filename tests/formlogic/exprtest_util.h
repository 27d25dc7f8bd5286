// A table of fields and cells that equations read in the tests, installed
// through the fill-in engine's lookup seam for the lifetime of the guard.
#pragma once
#include <map>
#include <string>
#include <tuple>
#include <vector>
#include "formlogic/ibexpr.h"

struct ExprTable {
    struct Entry {
        int result;
        double value;
    };
    // Fields by upper-case name; a missing one answers "not found".
    std::map<std::string, Entry> fields;
    // Cells by table (upper case, "" for the computed box's own table),
    // column and row; a missing cell answers column * 1000 + row of the
    // text's numbering (A1 = 1001, B3 = 2003) when `anyCell` is set.
    std::map<std::tuple<std::string, int, int>, Entry> cells;
    bool anyCell = true;
    std::vector<std::string> fieldLog;
    std::vector<std::tuple<std::string, int, int>> cellLog;
};

class ExprTableGuard {
public:
    explicit ExprTableGuard(ExprTable* t)
    {
        current() = t;
        IbExprLookups l = {field, cell};
        previous_ = ibSetExprLookups(&l);
    }
    ~ExprTableGuard()
    {
        ibSetExprLookups(&previous_);
        current() = nullptr;
    }

private:
    static ExprTable*& current()
    {
        static ExprTable* t = nullptr;
        return t;
    }
    static std::string upper(const char* s)
    {
        std::string u = s ? s : "";
        for (char& c : u)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return u;
    }
    static int field(const char* name, double* out)
    {
        ExprTable* t = current();
        t->fieldLog.push_back(name ? name : "<null>");
        auto it = t->fields.find(upper(name));
        if (it == t->fields.end()) return kIbExprNoField;
        *out = it->second.value;
        return it->second.result;
    }
    static int cell(const char* table, int32_t column, int32_t row, double* out)
    {
        ExprTable* t = current();
        auto key = std::make_tuple(upper(table), static_cast<int>(column), static_cast<int>(row));
        t->cellLog.push_back(key);
        auto it = t->cells.find(key);
        if (it != t->cells.end()) {
            *out = it->second.value;
            return it->second.result;
        }
        if (!t->anyCell) return kIbExprNoCell;
        *out = (column + 1) * 1000.0 + (row + 1);
        return kIbExprFound;
    }
    IbExprLookups previous_;
};
