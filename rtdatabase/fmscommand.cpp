// The script command "dbsrhfld": its switches, its name=value pairs and the
// search with the hits shown in a DataView.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>
#include "fillin/fisstate.h"
#include "foundation/msg.h"
#include "rtdatabase/dv.h"
#include "rtdatabase/fms.h"
#include "rtdatabase/rcddb.h"
#include "store/olb.h"

namespace {
// Carries out the search command from its argument text to the displayed hits. fmsParseArgs strips
// the switches and leaves a pointer to the criteria, which fmsParseCriteria turns into an array.
// fmsCommand then settles which database to use, runs the search and reports the result unless
// told to be quiet. The criteria pointer lies inside the argument text, so that text must outlive
// the parsing.
const char kFoundText[] =
    "Found %d records, displayed in the DataView window.\r\nYou can double-click the record number to import the "
    "record.";
const char kNoneFoundText[] = "Did not find any records matching the criteria.";

const char* skipBlanks(const char* p)
{
    while (*p == ' ' || *p == '\t') ++p;
    return p;
}

std::string trimmedRange(const char* a, const char* b)
{
    while (a < b && (*a == ' ' || *a == '\t')) ++a;
    while (b > a && (b[-1] == ' ' || b[-1] == '\t')) --b;
    return std::string(a, b);
}

// The switch word after "-": its letters, upper-cased.
const char* switchWord(const char* p, std::string* word)
{
    // Letters are upper-cased, so "-db" works like "-DB". Other characters are kept in the word,
    // so "-C2" is not taken for "-C".
    word->clear();
    while (isalpha(static_cast<unsigned char>(*p))) word->push_back(static_cast<char>(toupper(*p++)));
    // Anything else up to a blank or "(" belongs to the word as well.
    while (*p && *p != ' ' && *p != '\t' && *p != '(') word->push_back(*p++);
    return p;
}

// "(path)" after "-DB": the path, blanks trimmed, cut to fit.
const char* dbPath(const char* p, char* out)
{
    p = skipBlanks(p);
    if (*p != '(') return nullptr;
    const char* close = strchr(p + 1, ')');
    if (!close) return nullptr;
    const std::string path = trimmedRange(p + 1, close);
    if (path.empty()) return nullptr;
    // A longer path is cut to MAX_PATH - 1 characters, leaving room for the NUL.
    snprintf(out, MAX_PATH, "%s", path.c_str());
    return close + 1;
}
}  // namespace

bool fmsParseArgs(const char* text, FmsArgs* args)
{
    if (!args) return false;
    args->second = false;
    args->quiet = false;
    args->path[0] = 0;
    args->rest = nullptr;
    if (!text) return false;
    const char* p = skipBlanks(text);
    bool any = false;
    // At most two switches are read. For "-C -DB(a.db) x=1" the first pass sets quiet, the second
    // takes a.db as the path, and rest points at "x=1".
    for (int n = 0; n < 2 && *p == '-'; ++n) {
        any = true;
        std::string word;
        p = switchWord(p + 1, &word);
        if (word == "S" || word == "SC") {
            args->second = true;
            args->quiet = word == "SC";
        } else if (word == "C") {
            args->quiet = true;
        } else if (word == "DB") {
            p = dbPath(p, args->path);
            if (!p) return false;
        }
        p = skipBlanks(p);
        if (word != "C") break;   // only "-C" may be followed by a second switch
    }
    // An argument without switches may be empty here; it then fails later for want of criteria.
    if (any && !*p) return false;
    args->rest = p;
    return true;
}

FieldCriterion* fmsParseCriteria(const char* text, int32_t* count)
{
    if (count) *count = 0;
    if (!text) return nullptr;
    std::vector<FieldCriterion> list;
    const char* p = text;
    for (;;) {
        p = skipBlanks(p);
        const char* eq = strchr(p, '=');
        if (!*p || !eq) break;
        const std::string name = trimmedRange(p, eq);
        // The length limit leaves a byte for the NUL in the 32-byte name. A name with a blank
        // inside, such as "a b", ends the reading, but pairs read before it stay.
        if (name.empty() || name.size() > kFmsNameMax || name.find_first_of(" \t") != std::string::npos) break;
        const char* v = skipBlanks(eq + 1);
        std::string value;
        const char* next;
        if (*v == '"') {
            // Commas between the quotes belong to the value: in name="a, b", x=2 the value is "a,
            // b". Text between the closing quote and the next comma is skipped.
            const char* close = strchr(v + 1, '"');
            if (!close) break;
            value.assign(v + 1, close);
            const char* comma = strchr(close + 1, ',');
            next = comma ? comma + 1 : close + 1 + strlen(close + 1);
        } else {
            const char* comma = strchr(v, ',');
            const char* end = comma ? comma : v + strlen(v);
            value = trimmedRange(v, end);
            next = comma ? comma + 1 : end;
        }
        FieldCriterion c;
        memset(&c, 0, sizeof c);
        memcpy(c.name, name.data(), name.size());
        c.fieldIndex = -1;
        c.value = value.empty() ? nullptr : gmFromStr(value.c_str());
        list.push_back(c);
        p = next;
    }
    if (list.empty()) return nullptr;
    FieldCriterion* out = new (std::nothrow) FieldCriterion[list.size()];
    if (!out) {
        // The value blocks belong to the list until the copy below, so they must be freed when
        // there is no array to take them.
        for (FieldCriterion& c : list) gmFree(c.value);
        return nullptr;
    }
    // The copy moves the value handles into the array; the vector frees only its own storage, not
    // the blocks.
    memcpy(out, list.data(), list.size() * sizeof(FieldCriterion));
    if (count) *count = static_cast<int32_t>(list.size());
    return out;
}

int fmsCommand(HWND page, const char* argText, int32_t* hits)
{
    if (hits) *hits = 0;
    FmsArgs args;
    if (!fmsParseArgs(argText, &args)) return 0;
    char path[MAX_PATH] = "";
    // A path given by switch comes first, then the second database if asked for, then the page's
    // database path, and last the database of the form itself.
    if (args.path[0]) {
        snprintf(path, sizeof path, "%s", args.path);
    } else if (args.second) {
        GmHandle s = fisGetStrangerDb(page);
        // The block size bounds the copy, so the text need not end in a NUL.
        if (s) snprintf(path, sizeof path, "%.*s", static_cast<int>(gmSize(s)), GmLock<char>(s).get());
    } else if (page && !fisGetDatabasePath(page, path)) {
        GmHandle lib = rcdGetFormDbDesc(page);
        if (lib) olbCopyPath(lib, path);
        olbFreeLib(lib);
    }
    if (!path[0]) return 0;
    int32_t count = 0;
    FieldCriterion* criteria = fmsParseCriteria(args.rest, &count);
    if (!criteria) return 0;
    GmHandle found = nullptr;
    const int32_t n = fmsSearchIn(page, path, criteria, count, &found, kFmsProgressFrom);
    if (hits) *hits = n;
    if (!args.quiet) {
        if (n > 0) {
            char box[256];
            snprintf(box, sizeof box, kFoundText, n);
            msgMessage(page, box, MB_OK | MB_ICONINFORMATION);
            HWND view = dvShowDb(page, page, path);
            if (view) {
                dvSetRows(view, found, n);
                // The view now has the hit list; clearing the handle keeps the gmFree below from
                // releasing it.
                found = nullptr;
            }
        } else {
            msgMessage(page, kNoneFoundText, MB_OK | MB_ICONINFORMATION);
        }
    }
    gmFree(found);
    fmsFreeCriteria(criteria, count);
    // A search without hits still counts as carried out.
    return 1;
}
