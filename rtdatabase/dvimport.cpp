/*
 * Brings delimited text into the DataView's database and holds the steps that the fixed-column
 * import shares with it. Command 3005 asks for a file and options, then dvImportDelimitedFile
 * loads the text, binds its columns to form fields and writes one image per record to a temporary
 * file, which dvImpFinish appends in one go. Faults travel in one module-wide error word: an
 * import clears it at the start, a failing step sets it, and dvImpFinish appends only while it is
 * 0. A new import must therefore clear the word first and leave closing the handle to dvImpFinish,
 * unless it returns without calling it.
 */
#include "rtdatabase/dvimport.h"
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>
#include "formlogic/fdb.h"
#include "foundation/fldlg.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/msg.h"
#include "foundation/prg.h"
#include "rtdatabase/dv.h"
#include "rtdatabase/dvimpint.h"
#include "rtdatabase/dvint.h"
#include "rtdatabase/imptext.h"
#include "rtdatabase/rcdimage.h"
#include "rtdatabase/textoptdlg.h"
#include "store/olb.h"

namespace {
int16_t g_importError = 0;
int32_t g_errorLine = 0;
// Text files larger than this are refused as not openable.
constexpr uint32_t kImpFileMax = 0x10000000;
const char kImportTextFilter[] = "ASCII Files (*.txt)|*.txt|";

// field and type run in parallel, one entry per text column; bound counts the entries whose field
// is not -1, and an import with none is refused.
struct Binding {
    std::vector<int32_t> field;   // per column: running index or -1
    std::vector<int16_t> type;
    int32_t bound = 0;
};

int16_t dataTypeOf(const FormDbTypeInfo& t)
{
    return static_cast<int16_t>(t.lead & 0xFFFF);
}

// With names null, text column n is bound to field n until the definition runs out, whatever the
// field's type.
Binding bindColumns(GmHandle formId, const std::string* names, char delim, char sep)
{
    Binding b;
    if (names) {
        for (const std::string& item : impSplitItems(*names, delim, sep)) {
            FormDbTypeInfo type{};
            // An item without a match still takes a place with -1, so later columns keep their
            // positions: if only the second of three names is unknown, field holds two indexes
            // around a -1.
            const int16_t n = item.empty() ? -1 : fdbFindField(formId, item.c_str(), &type, nullptr);
            b.field.push_back(n);
            b.type.push_back(n >= 0 ? dataTypeOf(type) : 0);
            if (n >= 0) ++b.bound;
        }
        return b;
    }
    for (int32_t n = 0;; ++n) {
        FormDbTypeInfo type{};
        char name[32];
        if (!fdbGetFieldAt(formId, n, &type, name)) break;
        b.field.push_back(n);
        b.type.push_back(dataTypeOf(type));
        ++b.bound;
    }
    return b;
}

// A new image of the definition filled from one line's items.
GmHandle fillImage(GmHandle formId, const Binding& b, const std::string& line, char delim, char sep)
{
    GmHandle image = rcdEmptyImage(formId);
    if (!image) return nullptr;
    const std::vector<std::string> items = impSplitItems(line, delim, sep);
    const size_t n = items.size() < b.field.size() ? items.size() : b.field.size();
    for (size_t i = 0; i < n; ++i) {
        if (b.field[i] < 0 || items[i].empty()) continue;
        GmHandle next = rcdSetFieldText(image, b.field[i], b.type[i], items[i].c_str());
        if (next) image = next;
    }
    return image;
}

bool askFile(HWND view, const char* title, char* path, const char* ext, const char* bars)
{
    if (!dvGetDbPath(view, path)) path[0] = 0;
    char filter[128];
    snprintf(filter, sizeof filter, "%s", bars);
    flFilterFromBars(filter);
    return flOpenDialog(view, title, path, ext, filter);
}
}  // namespace

void dvGetTextOptions(int32_t* includeNames, int16_t* delimiter, int16_t* separator)
{
    if (includeNames) *includeNames = 0;
    if (delimiter) *delimiter = '"';
    if (separator) *separator = '\t';
}

int16_t dvImportError()
{
    return g_importError;
}

void dvImpSetError(int16_t code, int32_t line)
{
    g_importError = code;
    g_errorLine = line;
}

std::string dvImportErrorText(int16_t code, int32_t line)
{
    if (!code) return std::string();
    char format[256] = "";
    // The error code doubles as the string resource's number; without such a string a plain
    // numbered text stands in.
    if (!LoadStringA(GetModuleHandleA(nullptr), static_cast<UINT>(code), format, sizeof format))
        snprintf(format, sizeof format, "Import error %d", code);
    char text[300];
    // Only this message is used as a format, with the line number as its argument; the others are
    // copied through %s, so a percent sign in them stays text.
    if (code == kImpBadFieldLine) snprintf(text, sizeof text, format, line);
    else snprintf(text, sizeof text, "%s", format);
    return text;
}

void dvImpReportError(HWND view)
{
    if (g_importError) msgWarning(view, dvImportErrorText(g_importError, g_errorLine).c_str());
}

HANDLE dvImpCreateTemp(const char* besidePath, char* tempPath)
{
    char folder[kFlPathMax];
    snprintf(folder, sizeof folder, "%s", besidePath ? besidePath : "");
    flDirOf(folder);
    for (int i = 0; i < 100; ++i) {
        char name[16];
        snprintf(name, sizeof name, "~dvimp%02d.tmp", i);
        if (!flJoinPath(tempPath, folder, name)) return INVALID_HANDLE_VALUE;
        // CREATE_NEW fails when the file exists, which makes test and creation one step: with
        // ~dvimp00.tmp present the next try is ~dvimp01.tmp. An error other than an existing file
        // ends the search.
        HANDLE h = CreateFileA(tempPath, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) return h;
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    tempPath[0] = 0;
    return INVALID_HANDLE_VALUE;
}

bool dvImpWriteImage(HANDLE h, GmHandle image)
{
    return image && flWriteBlock(h, image) != 0;
}

bool dvImpWriteName(HANDLE h, const std::string& name)
{
    const std::string cut = name.substr(0, 31);
    // The length counts itself and the closing zero: for "Smith" it is 5 + 5 = 10, made of 4
    // length bytes, 5 characters and 1 zero.
    const int32_t length = static_cast<int32_t>(cut.size()) + 5;
    std::string block(reinterpret_cast<const char*>(&length), 4);
    block += cut;
    block += '\0';
    return flWrite(h, block.data(), static_cast<uint32_t>(block.size())) == block.size();
}

bool dvImpLoadFile(const char* path, std::vector<char>* bytes)
{
    uint32_t size = 0;
    HANDLE h = path && path[0] ? flOpenReadEx(path, &size, false) : INVALID_HANDLE_VALUE;
    if (h == INVALID_HANDLE_VALUE || !h) {
        dvImpSetError(kImpCannotOpen);
        return false;
    }
    bool ok = size <= kImpFileMax;
    if (ok) {
        try {
            bytes->resize(size);
        } catch (const std::bad_alloc&) {
            flClose(h);
            dvImpSetError(kImpNoMemory);
            return false;
        }
        // An empty file counts as loaded, and a short read as a failure.
        ok = size == 0 || flRead(h, bytes->data(), size) == size;
    }
    flClose(h);
    if (!ok) dvImpSetError(kImpCannotOpen);
    return ok;
}

DvImpProgress::DvImpProgress(HWND owner, int32_t size)
{
    // size is in the caller's unit, lines for fixed columns and bytes for delimited text; up to
    // 65536 there is no window and so no cancel.
    if (size > 0x10000) w_ = prgOpen(owner, "Importing records", 0, size, true);
}

DvImpProgress::~DvImpProgress()
{
    if (w_) prgClose(w_);
}

bool DvImpProgress::cancelled(int32_t record, int32_t position)
{
    // The window is consulted only when the low six bits of record are 0, that is at records 0,
    // 64, 128 and so on.
    if (!w_ || (record & 63)) return false;
    prgSetPos(w_, position);
    return prgCancelled(w_);
}

int dvImpFinish(HWND view, HANDLE* temp, const char* tempPath, int32_t count, bool names)
{
    if (*temp != INVALID_HANDLE_VALUE) {
        FlushFileBuffers(*temp);
        flClose(*temp);
        *temp = INVALID_HANDLE_VALUE;
    }
    int appended = 0;
    // The order matters: the question appears only without an error and with records to add, and
    // dvGetData is checked once the box has closed, just before the database is used.
    if (!g_importError && count > 0 &&
        msgMessage(view, "Dataview is now ready to update the database...", MB_OKCANCEL | MB_ICONQUESTION) ==
            IDOK &&
        dvGetData(view)) {
        // Rows count from 0, so the old row count is the index of the first new row: with 10 rows
        // before, row 10 is selected.
        int32_t before = 0;
        dvGetRowOrder(view, &before);
        if (olbAppendFromFile(view, dvGetDb(view), dvGetLibHdr(view), tempPath, count, names) == 1) {
            appended = count;
            dvLoad(view, true);
            dvSelectRow(view, before);
            dvScrollToRow(view, before);
            dvUpdateScrollBars(view);
            dvClearModified(view);
            InvalidateRect(view, nullptr, TRUE);
        } else {
            dvImpSetError(kImpFailed);
        }
    }
    if (tempPath && tempPath[0]) DeleteFileA(tempPath);
    dvImpReportError(view);
    return appended;
}

GmHandle impLineToImage(GmHandle formId, const char* namesLine, const char* dataLine, bool withNames, char delim,
                        char sep)
{
    if (!formId || !dataLine) return nullptr;
    const std::string names = withNames && namesLine ? namesLine : "";
    const Binding b = bindColumns(formId, withNames ? &names : nullptr, delim, sep);
    if (!b.bound) return nullptr;
    return fillImage(formId, b, dataLine, delim, sep);
}

int dvImportDelimitedFile(HWND view, const char* path, bool withNames, char delim, char sep)
{
    dvImpSetError(0);
    GmHandle formId = dvGetFormId(view);
    if (!formId) return 0;
    std::vector<char> bytes;
    if (!dvImpLoadFile(path, &bytes)) {
        dvImpReportError(view);
        return 0;
    }
    ImpTextReader r;
    // The reader is given a pointer into bytes, so bytes must not be resized or cleared while
    // records are being read.
    impTextBegin(&r, bytes.data(), static_cast<int32_t>(bytes.size()), delim, impIsCsvPath(path), 0x7FFFFFF);
    std::string line;
    Binding b;
    if (withNames) {
        // The names record is consumed here, so the loop below begins with the first data record.
        impNextRecord(&r, &line);
        b = bindColumns(formId, &line, delim, sep);
    } else {
        b = bindColumns(formId, nullptr, delim, sep);
    }
    if (!b.bound) {
        dvImpSetError(kImpNoMatch);
        dvImpReportError(view);
        return 0;
    }
    char tempPath[kFlPathMax] = "";
    HANDLE temp = dvImpCreateTemp(path, tempPath);
    if (temp == INVALID_HANDLE_VALUE) {
        dvImpSetError(kImpNoTemp);
        dvImpReportError(view);
        return 0;
    }
    int32_t count = 0;
    {
        DvImpProgress progress(view, static_cast<int32_t>(bytes.size()));
        while (impNextRecord(&r, &line)) {
            if (progress.cancelled(count, r.pos)) {
                flClose(temp);
                DeleteFileA(tempPath);
                return 0;
            }
            GmHandle image = fillImage(formId, b, line, delim, sep);
            const bool ok = dvImpWriteImage(temp, image);
            gmFree(image);
            if (!ok) {
                // image was freed above and is only tested for null here: null means that no image
                // could be made, otherwise the write failed.
                dvImpSetError(image ? kImpNoTemp : kImpNoMemory);
                break;
            }
            ++count;
        }
    }
    return dvImpFinish(view, &temp, tempPath, count, false);
}

int dvImportDelimited(HWND view)
{
    if (!dvGetData(view) || !dvGetFormId(view)) return 0;
    if (!dvQuerySave(view)) return 0;
    dvImpSetError(0);
    char path[kFlPathMax];
    if (!askFile(view, "Import Data", path, "txt", kImportTextFilter)) return 0;
    int32_t names;
    int16_t delim, sep;
    dvGetTextOptions(&names, &delim, &sep);
    if (!textOptionsDialog(view, "Import Option", &names, &delim, &sep, true, false)) return 0;
    return dvImportDelimitedFile(view, path, names != 0, static_cast<char>(delim), static_cast<char>(sep));
}

bool dvImpAskFile(HWND view, const char* title, char* path, const char* ext, const char* bars)
{
    return askFile(view, title, path, ext, bars);
}
