// The fixed-column text import (command 3004): a text file that describes
// its own columns in "[RecordName]", "[FIELDNAME]" and "[DATA]" sections.
#include <cstring>
#include <string>
#include <vector>
#include "formlogic/fdb.h"
#include "foundation/flfile.h"
#include "rtdatabase/dv.h"
#include "rtdatabase/dvimpint.h"
#include "rtdatabase/dvimport.h"
#include "rtdatabase/imptext.h"
#include "rtdatabase/rcdimage.h"

namespace {
// Data types a fixed column may fill.
bool isImportType(int16_t t)
{
    return (t >= 3 && t <= 9) || t == 12 || t == 13 || t == 15 || t == 16 || (t >= 18 && t <= 23) || t == 31 ||
           t == 50 || t == 60 || t == 61 || t == 100 || t == 101 || t == 110;
}

struct MapEntry {
    int32_t field;    // running index
    int16_t type;
    int32_t column;   // index into the layout's fields, -1 none
};

// Every field of the definition with the column of the same name (case
// ignored), for the types a column may fill.
std::vector<MapEntry> impMapFields(GmHandle formId, const ImpFixedLayout& layout, int32_t* matched)
{
    std::vector<MapEntry> map;
    *matched = 0;
    for (int32_t n = 0;; ++n) {
        FormDbTypeInfo type{};
        char name[32] = "";
        if (!fdbGetFieldAt(formId, n, &type, name)) break;
        MapEntry e{n, static_cast<int16_t>(type.lead & 0xFFFF), -1};
        if (name[0] && isImportType(e.type)) {
            // The first column of that name wins and a later duplicate is ignored. matched counts
            // form fields, so zero means that no column can fill anything.
            for (size_t c = 0; c < layout.fields.size(); ++c)
                if (_stricmp(layout.fields[c].name, name) == 0) {
                    e.column = static_cast<int32_t>(c);
                    ++*matched;
                    break;
                }
        }
        map.push_back(e);
    }
    return map;
}

const char kTextFilter[] = "ASCII Files (*.txt)|*.txt|";
}  // namespace

// Answers the number of records appended. 0 also covers a cancel, a refused question and a fault;
// the error word is left at 0 unless a fault was found.
int dvImportFixedFile(HWND view, const char* path)
{
    dvImpSetError(0);
    GmHandle formId = dvGetFormId(view);
    char dbPath[kFlPathMax] = "";
    if (!formId || !dvGetDbPath(view, dbPath)) return 0;
    std::vector<char> bytes;
    if (!dvImpLoadFile(path, &bytes)) {
        dvImpReportError(view);
        return 0;
    }
    const std::vector<std::string> lines =
        impSplitLines(bytes.data(), static_cast<int32_t>(bytes.size()), kImpFixedLineMax);
    bytes.clear();
    ImpFixedLayout layout;
    int code = impParseFixed(lines, &layout);
    int32_t matched = 0;
    std::vector<MapEntry> map;
    // kImpNoData passes here too, so a file with neither a matching column nor data is reported as
    // kImpNoMatch.
    if (code == 0 || code == kImpNoData) {
        map = impMapFields(formId, layout, &matched);
        if (!matched) code = kImpNoMatch;
    }
    // A missing data section is found after the temporary file, as the
    // steps go; the other faults come first.
    if (code && code != kImpNoData) {
        dvImpSetError(static_cast<int16_t>(code), layout.badLine);
        dvImpReportError(view);
        return 0;
    }
    char tempPath[kFlPathMax] = "";
    HANDLE temp = dvImpCreateTemp(dbPath, tempPath);
    if (temp == INVALID_HANDLE_VALUE) {
        dvImpSetError(kImpNoTemp);
        dvImpReportError(view);
        return 0;
    }
    if (code == kImpNoData) {
        dvImpSetError(kImpNoData);
        // The error word is already set, so dvImpFinish asks nothing and appends nothing; it
        // closes and deletes the temporary file and shows the error.
        return dvImpFinish(view, &temp, tempPath, 0, false);
    }
    int32_t count = 0;
    {
        // The inner block ends the progress window before dvImpFinish puts its question.
        DvImpProgress progress(view, static_cast<int32_t>(lines.size()));
        // dataLine is the first index taken and dataEnd the first one left out: 5 and 8 read
        // lines[5] to lines[7].
        for (size_t i = static_cast<size_t>(layout.dataLine); i < static_cast<size_t>(layout.dataEnd); ++i) {
            const std::string& line = lines[i];
            // A line that starts with a semicolon yields no record and is not counted; an empty
            // line passes this test and yields one.
            if (!line.empty() && line[0] == ';') continue;
            if (progress.cancelled(count, static_cast<int32_t>(i))) {
                // The handle must go first, since dvImpCreateTemp opens the file without sharing
                // and it could not be deleted while open. No error word is set, so a cancel is
                // silent.
                flClose(temp);
                DeleteFileA(tempPath);
                return 0;
            }
            GmHandle image = rcdEmptyImage(formId);
            if (!image) {
                dvImpSetError(kImpNoMemory);
                break;
            }
            for (const MapEntry& e : map) {
                if (e.column < 0) continue;
                const ImpFixedField& f = layout.fields[static_cast<size_t>(e.column)];
                const std::string text = impColumnText(line, f.start, f.end);
                if (text.empty()) continue;
                // The setter may answer another handle, which then replaces image; on null the old
                // handle is kept and the record goes on to its next field.
                GmHandle next = rcdSetFieldText(image, e.field, e.type, text.c_str());
                if (next) image = next;
            }
            bool ok = true;
            // The name block goes ahead of its image, for each record or for none, because
            // dvImpFinish passes hasNames once for the whole file.
            if (layout.hasNames) ok = dvImpWriteName(temp, impColumnText(line, layout.nameStart, layout.nameEnd).substr(0, 31));
            ok = ok && dvImpWriteImage(temp, image);
            gmFree(image);
            if (!ok) {
                dvImpSetError(kImpNoTemp);
                break;
            }
            ++count;
        }
    }
    return dvImpFinish(view, &temp, tempPath, count, layout.hasNames);
}

int dvImportFixed(HWND view)
{
    if (!dvGetData(view) || !dvGetFormId(view)) return 0;
    if (!dvQuerySave(view)) return 0;
    dvImpSetError(0);
    char path[kFlPathMax];
    if (!dvImpAskFile(view, "Import Data", path, "txt", kTextFilter)) return 0;
    return dvImportFixedFile(view, path);
}
