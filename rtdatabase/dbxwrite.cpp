/*
 * Turns database records into lines of delimited text and puts the result in place of the target
 * file in one step. Both public writers lead to writeRecords, which resolves the field list,
 * refuses unsuitable targets, asks about an existing file, and then builds the whole output in a
 * temporary file. Records are taken through a directory of entries, either all slots or the
 * caller's, and each is formatted into one line. Leaving early removes the temporary file, and
 * only a completed one is renamed over the target. The option helpers manage the three text
 * handles that an option record owns.
 */
#include "rtdatabase/dbxwrite.h"
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>
#include "formlogic/fdb.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/flsafe.h"
#include "foundation/prg.h"
#include "model/qzfhdr.h"
#include "rtdatabase/dv.h"
#include "rtdatabase/rcddb.h"
#include "rtdatabase/rcdtext.h"
#include "rtdatabase/rcdwindow.h"
#include "store/olb.h"
#include "store/olbint.h"

namespace {
// Exports of more records than this show the progress window.
constexpr int32_t kExportProgressFrom = 200;

GmHandle dupText(GmHandle h)
{
    if (!h) return nullptr;
    GmLock<char> p(h);
    if (!p) return nullptr;
    const uint32_t size = gmSize(h);
    // The length is bounded by the block, so text without a closing NUL is not read past its end.
    std::string s(p.get(), strnlen(p.get(), size));
    return gmFromStr(s.c_str());
}

int32_t formatOf(const FormDbTypeInfo& t)
{
    // The format is split over two members: the upper half of lead becomes the low 16 bits, tail
    // the high ones. A lead of 0x00030005 with a tail of 1 gives 0x00010003.
    return static_cast<int32_t>((t.lead >> 16) | (static_cast<uint32_t>(t.tail) << 16));
}

// The selected fields of a list (names the definition does not hold are
// dropped) or, without one, every named field.
std::vector<RcdSelectedField> selectFields(GmHandle formId, const char* list, char delim)
{
    std::vector<RcdSelectedField> out;
    auto add = [&](const std::string& name) {
        // Empty names arise from doubled delimiters and from the gap between CR and LF.
        if (name.empty()) return;
        FormDbTypeInfo type{};
        const int16_t n = fdbFindField(formId, name.c_str(), &type, nullptr);
        if (n < 0) return;
        RcdSelectedField f{};
        snprintf(f.name, sizeof f.name, "%.31s", name.c_str());
        f.index = n;
        f.format = formatOf(type);
        out.push_back(f);
    };
    if (list) {
        std::string item;
        for (const char* p = list;; ++p) {
            // The closing NUL also ends a name, so "A,B" with a comma adds A at the comma and B at
            // the end, before the loop stops.
            if (!*p || *p == delim || *p == '\r' || *p == '\n') {
                add(item);
                item.clear();
                if (!*p) break;
            } else {
                item += *p;
            }
        }
        return out;
    }
    for (int32_t i = 0;; ++i) {
        FormDbTypeInfo type{};
        char name[32] = "";
        if (!fdbGetFieldAt(formId, i, &type, name)) break;
        // Unnamed fields are left out but still counted by i, so the index stored below remains
        // the field's place in the definition.
        if (!name[0]) continue;
        RcdSelectedField f{};
        memcpy(f.name, name, sizeof f.name);
        f.index = i;
        f.format = formatOf(type);
        out.push_back(f);
    }
    return out;
}

bool exportFullPath(const char* path, char* out)
{
    out[0] = 0;
    if (!path || !path[0]) return false;
    DWORD n = GetFullPathNameA(path, kFlPathMax, out, nullptr);
    // When the buffer is too small, GetFullPathNameA returns the size it needs, so a value at or
    // above the limit is a failure too.
    if (n == 0 || n >= kFlPathMax) return false;
    flNormalizePath(out);
    return true;
}

bool writeText(HANDLE h, const std::string& s)
{
    return s.empty() || flWrite(h, s.data(), static_cast<uint32_t>(s.size())) == s.size();
}

// The last two bytes of a file are CR LF (or it is empty).
bool endsWithLineEnd(HANDLE h, uint32_t size)
{
    if (size == 0) return true;
    // One byte cannot hold CR LF. The seek and read move the file position, which the caller must
    // set again before writing.
    if (size < 2 || !flSeek(h, size - 2)) return false;
    char tail[2] = {0, 0};
    return flRead(h, tail, 2) == 2 && tail[0] == '\r' && tail[1] == '\n';
}

class WaitCursor {
public:
    WaitCursor() : old_(SetCursor(LoadCursor(nullptr, IDC_WAIT))) {}
    ~WaitCursor() { SetCursor(old_); }
private:
    HCURSOR old_;
};

class ExportProgress {
public:
    ExportProgress(HWND owner, int32_t total)
    {
        // Below the limit w_ stays null, and step() then answers false.
        if (total >= kExportProgressFrom) w_ = prgOpen(owner, "Exporting records", 0, total, true);
    }
    ~ExportProgress() { if (w_) prgClose(w_); }
    bool step(int32_t i)
    {
        // The window is updated and asked about cancelling at every 64th record: 0, 64, 128 and so
        // on.
        if (!w_ || (i & 63)) return false;
        prgSetPos(w_, i);
        return prgCancelled(w_);
    }
private:
    PrgWindow w_ = nullptr;
};

// Answers 0 with *error set for a failure and -1 for a cancel. With rows false, slots and count
// are ignored and every slot is taken.
int32_t writeRecords(HWND owner, const char* path, GmHandle db, GmHandle hdrIn, const char* fieldList,
                     int16_t listDelim, const DbTextOptions* o, const int32_t* slots, int32_t count, bool rows,
                     int* error)
{
    *error = 0;
    if (!db || !o) return 0;
    GmHandle formId = olbGetIdBlock(db);
    std::vector<RcdSelectedField> fields = selectFields(formId, fieldList, static_cast<char>(listDelim));
    if (fields.empty()) {
        *error = kDbxErrNoField;
        return 0;
    }
    if (!path || !path[0] || strlen(path) >= kFlPathMax) {
        *error = kDbxErrOutput;
        return 0;
    }
    // Refused before the question and before any file is created, so Overwrite cannot be offered
    // for a database.
    if (dbxIsDatabaseFile(path, db)) {
        *error = kDbxErrIsDb;
        return 0;
    }
    // ownHdr holds a directory read here; one passed in by the caller is used directly and stays
    // the caller's.
    OlbBlock ownHdr(hdrIn ? nullptr : olbReadLibHdr(owner, db));
    GmHandle hdr = hdrIn ? hdrIn : ownHdr.get();
    if (!hdr || !olbHdrIsSound(hdr)) {
        *error = kDbxErrNoDir;
        return 0;
    }
    bool append = o->append != 0;
    // The question is skipped when the options already ask for appending. Choosing Append changes
    // the local flag, not the options.
    if (!append && flExists(path)) {
        const int answer = fileExistsQuery(owner, path);
        if (answer == kFileqCancel) return -1;
        if (answer == kFileqAppend) append = true;
    }
    WaitCursor wait;
    // The new text goes into a file beside the target, the old text first
    // when appending; the target changes only by the final rename.
    char temp[kFlPathMax];
    if (!flTempFileBeside(temp, path)) {
        *error = kDbxErrOutput;
        return 0;
    }
    bool oldEndsLine = true;
    uint32_t oldSize = 0;
    if (append && flExists(path)) {
        // The old text is copied, and new lines are added to the copy, so the target itself stays
        // as it was until the rename.
        if (!CopyFileA(path, temp, FALSE)) {
            DeleteFileA(temp);
            *error = kDbxErrOutput;
            return 0;
        }
    }
    OlbFile out(append ? flOpenReadWrite(temp) : flCreate(temp, false));
    if (!out.ok()) {
        DeleteFileA(temp);
        *error = kDbxErrOutput;
        return 0;
    }
    if (append) {
        oldSize = flGetSize(out.get());
        oldEndsLine = endsWithLineEnd(out.get(), oldSize);
        // The line-end check has moved the position, so it goes back to the end before anything is
        // written.
        flSeekEnd(out.get());
    }
    // Gone before the handle it writes to is closed, on every path.
    std::optional<FlBufferedWrites> buffered;
    // The order matters: pending writes go while the handle is open, and the file is closed before
    // it is deleted.
    auto fail = [&](int code) {
        buffered.reset();
        out.reset();
        DeleteFileA(temp);
        *error = code;
        return 0;
    };
    char dbPath[kFlPathMax] = "";
    olbCopyPath(db, dbPath);
    RcdWindow in;
    if (!in.open(dbPath)) return fail(kDbxErrDb);
    const uint32_t dbSize = in.fileSize();
    // The lines collect in memory and reach the file in large writes.
    buffered.emplace(out.get());
    const char delim = static_cast<char>(o->delimiter);
    const char sep = static_cast<char>(o->separator);
    bool wroteAny = false;
    // Appending to a file that already holds text adds no second names line.
    if (o->includeNames && oldSize == 0) {
        std::string head;
        for (size_t i = 0; i < fields.size(); ++i) {
            // With '"' and TAB, the fields Name and City give "Name", a TAB and "City"; the last
            // name has no separator after it.
            if (delim) head += delim;
            head += fields[i].name;
            if (delim) head += delim;
            if (i + 1 < fields.size()) head += sep;
        }
        head += "\r\n";
        if (!writeText(out.get(), head)) return fail(kDbxErrWrite);
    }
    // A file that does not end in a line end gets one before the first new
    // line, so records never run together.
    bool needBreak = !oldEndsLine;
    std::vector<int32_t> order;
    {
        GmLock<unsigned char> p(hdr);
        const int32_t n = olbHdrSlots(hdr);
        if (rows) {
            for (int32_t i = 0; i < count; ++i)
                if (slots[i] >= 0 && slots[i] < n) order.push_back(slots[i]);
        } else {
            for (int32_t i = 0; i < n; ++i) order.push_back(i);
        }
    }
    ExportProgress progress(owner, static_cast<int32_t>(order.size()));
    int32_t written = 0, altered = 0;
    std::string text;
    for (size_t k = 0; k < order.size(); ++k) {
        if (progress.step(static_cast<int32_t>(k))) {
            buffered.reset();
            out.reset();
            DeleteFileA(temp);
            return -1;
        }
        LibEntry e;
        {
            GmLock<unsigned char> p(hdr);
            e = olbEntries(p.get())[order[k]];
        }
        if (!olbEntryIsValid(&e)) continue;
        if (e.offset < 0 || static_cast<uint32_t>(e.offset) >= dbSize) continue;   // a seek that fails
        const uint8_t* image = nullptr;
        uint32_t held = 0;
        // Invalid entries and offsets outside the file were passed over above, but a record that
        // fails to read ends the whole export.
        if (!in.record(e, &image, &held)) return fail(kDbxErrRecord);
        rcdSelectedLineHeld(&text, image, held, fields.data(), static_cast<int32_t>(fields.size()), delim, sep,
                            (o->flags & kDbxTrailingSep) != 0, false, &altered);
        // The line ends at its first NUL, as a text does.
        text.resize(strnlen(text.c_str(), text.size()));
        if (text.empty()) continue;
        // The break goes before a line, not after it: three records give A, CR LF, B, CR LF, C.
        // The first record after a names line needs none, since that line brings its own.
        if ((wroteAny || needBreak) && !writeText(out.get(), "\r\n")) return fail(kDbxErrWrite);
        needBreak = false;
        if (!writeText(out.get(), text)) return fail(kDbxErrWrite);
        wroteAny = true;
        ++written;
    }
    if (o->lineEndAtLast && wroteAny && !writeText(out.get(), "\r\n")) return fail(kDbxErrWrite);
    // Writes are held in memory, so a full disk may not show until this flush; its result has to
    // be checked before the target is replaced.
    if (!buffered->flush()) return fail(kDbxErrWrite);
    buffered.reset();
    // The data is pushed to disk and the handle closed before the rename, so the target is not
    // replaced by a file still being written.
    FlushFileBuffers(out.get());
    out.reset();
    if (!flReplaceWith(temp, path, MOVEFILE_WRITE_THROUGH)) {
        DeleteFileA(temp);
        *error = kDbxErrWrite;
        return 0;
    }
    // Once per export: how many values were changed to keep the columns.
    rcdReportGuarded(owner, altered);
    // 0 with *error 0 means that no record gave a line; the target has been replaced all the same.
    return written;
}
}  // namespace

void dbxInitOptions(DbTextOptions* o, const char* allList, int16_t listDelim)
{
    if (!o) return;
    // Handles already in the record are overwritten without being freed, so this is for a new
    // record or one that has been through dbxFreeOptions.
    memset(o, 0, sizeof *o);
    o->allList = allList ? gmFromStr(allList) : nullptr;
    o->listDelim = listDelim;
    o->delimiter = '"';
    o->separator = '\t';
}

void dbxFreeOptions(DbTextOptions* o)
{
    if (!o) return;
    gmFree(o->allList);
    gmFree(o->selList);
    gmFree(o->outFile);
    // Cleared so that a second call does not free the same blocks again.
    o->allList = o->selList = o->outFile = nullptr;
}

void dbxCopyOptions(DbTextOptions* to, const DbTextOptions* from)
{
    *to = *from;
    // The plain copy above left both records with the same handles; these three lines give the new
    // one its own. Handles that were in it before are not freed.
    to->allList = dupText(from->allList);
    to->selList = dupText(from->selList);
    to->outFile = dupText(from->outFile);
}

int32_t dbxWriteAll(HWND owner, const char* path, GmHandle db, GmHandle hdr, const char* fieldList,
                    int16_t listDelim, const DbTextOptions* o, int* error)
{
    int dummy;
    return writeRecords(owner, path, db, hdr, fieldList, listDelim, o, nullptr, 0, false, error ? error : &dummy);
}

int32_t dbxWriteRows(HWND owner, const char* path, GmHandle db, GmHandle hdr, const char* fieldList,
                     int16_t listDelim, const DbTextOptions* o, const int32_t* slots, int32_t count, int* error)
{
    int dummy;
    // Without a slot list no record is exported, but the rows mode stays on, so it does not turn
    // into an export of everything.
    if (!slots) count = 0;
    return writeRecords(owner, path, db, hdr, fieldList, listDelim, o, slots, count, true, error ? error : &dummy);
}

bool dbxIsDatabaseFile(const char* path, GmHandle db)
{
    char target[kFlPathMax];
    if (!exportFullPath(path, target)) return false;
    char dbPath[kFlPathMax] = "", full[kFlPathMax];
    if (db) olbCopyPath(db, dbPath);
    // Both sides are made full paths and compared without regard to case, so a relative name or
    // other capitals still match.
    if (dbPath[0] && exportFullPath(dbPath, full) && _stricmp(full, target) == 0) return true;
    for (int16_t i = 0; i < dvListCount(); ++i) {
        char shown[kFlPathMax] = "";
        if (dvGetDbPath(dvListAt(i), shown) && exportFullPath(shown, full) && _stricmp(full, target) == 0) return true;
    }
    FileHeader fh;
    // The last test needs an existing file with a readable header and goes by the type stored in
    // it, not by the extension.
    if (flExists(target) && qzfReadHdrByNameEx(target, &fh, false))
        return strncmp(fh.type, kRcdDbType, sizeof fh.type) == 0;
    return false;
}
