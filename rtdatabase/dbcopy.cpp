// Merging, copying and moving records between record databases, and the
// name lists of record sets.
#include "rtdatabase/dbcopy.h"
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>
#include "foundation/flfile.h"
#include "foundation/flsafe.h"
#include "foundation/msg.h"
#include "foundation/prg.h"
#include "model/qzfhdr.h"
#include "rtdatabase/dbpath.h"
#include "rtdatabase/rcdformid.h"
#include "rtdatabase/rcddb.h"
#include "store/olb.h"
#include "workspace/wsview.h"

namespace {
// Rebuilds record databases as whole files instead of editing them in place. Merging and copying
// both read the directory block, pick entries from it, turn each into a Piece naming its input
// file, and hand the list to writeDatabase, which writes a temporary file and renames it over the
// path. The handles in the pieces belong to OpenDb objects of the calling function, so those must
// live until the writer is done with them. A move is a copy followed by marking the same entries
// deleted in the source. The functions near the end only list names or decide whether an output
// path may be used.
enum { kProgressFrom = 200, kFileHeader = 40 };

// One record to write: read from `file` at the entry's offset.
struct Piece {
    // Borrowed from an OpenDb, never closed through the piece. Once writeDatabase has closed its
    // inputs this handle is dead.
    HANDLE file;
    int32_t size;
    LibEntry entry;
};

// Key for matching names without regard to case: "Smith" and "SMITH" give the same string. A name
// may fill all 32 bytes with no NUL, hence strnlen.
std::string foldedName(const LibEntry& e)
{
    std::string s(e.name, strnlen(e.name, 32));
    if (!s.empty()) CharLowerBuffA(&s[0], static_cast<DWORD>(s.size()));
    return s;
}

// The directory's valid entries (slot order).
std::vector<LibEntry> validEntries(GmHandle hdr, std::vector<int32_t>* slots = nullptr)
{
    std::vector<LibEntry> out;
    const int32_t n = olbHdrSlots(hdr);
    GmLock<uint8_t> h(hdr);
    // A directory without slots gives no entry pointer, and the loop then does not run.
    const LibEntry* e = n > 0 ? reinterpret_cast<const LibEntry*>(h.get() + kOlbHeadSize) : nullptr;
    for (int32_t i = 0; i < n; ++i)
        if (olbEntryIsValid(&e[i])) {
            out.push_back(e[i]);
            // Kept parallel to the result: with slots 0 and 2 valid and 1 not, the entries get
            // indexes 0 and 1 and this list holds 0, 2.
            if (slots) slots->push_back(i);
        }
    return out;
}

// A short write counts as a failure, not only an error.
bool writeAll(HANDLE f, const void* p, uint32_t n) { return flWrite(f, p, n) == n; }

// The identification block of the file at the path (u32 length first), as
// bytes; empty when it does not read.
std::vector<uint8_t> readIdBlock(const char* path)
{
    std::vector<uint8_t> out;
    uint32_t size = 0;
    OlbFile f(flOpenReadEx(path, &size, false));
    // Requiring room for the header and the length word also keeps the subtraction below from
    // wrapping.
    if (!f.ok() || size < kFileHeader + 4 || !flSeek(f.get(), kFileHeader)) return out;
    uint32_t n = 0;
    // The length counts its own 4 bytes, so less than 4 is broken. In a file of 100 bytes it may
    // be at most 60, the part behind the 40-byte header.
    if (flRead(f.get(), &n, 4) != 4 || n < 4 || n > size - kFileHeader) return out;
    out.resize(n);
    memcpy(out.data(), &n, 4);
    // A length of exactly 4 is a block of the length word alone, with nothing more to read. A
    // short read empties the result, which callers take as failure.
    if (n > 4 && flRead(f.get(), out.data() + 4, n - 4) != n - 4) out.clear();
    return out;
}

// Writes a whole database beside the path and renames it in: the header
// (type word, version "2.0"), the identification block, the directory of
// `head.slots` slots and the pieces' records in order. 0 written, 1
// cancelled, -7 not created, -9 a record did not read, -10 writing failed.
int writeDatabase(HWND owner, const char* path, const char* type, const std::vector<uint8_t>& id, LibHdr head,
                  const std::vector<Piece>& pieces, const char* caption, const std::vector<OlbFile*>& inputs)
{
    const DWORD attrs = GetFileAttributesA(path);
    // A read-only target is refused before any temporary file is made.
    if (attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_READONLY)) return kDbMergeCannotCreate;
    // The temporary file sits in the target's own folder, so the final step is a rename and not a
    // copy across volumes.
    std::string temp = std::string(path) + ".~wr";
    OlbFile out(CreateFileA(temp.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!out.ok()) return kDbMergeCannotCreate;
    struct Guard {
        OlbFile& out;
        const std::string& temp;
        bool keep = false;
        // Runs on every early return: the handle has to be closed before the delete, because the
        // file was opened without sharing. keep is set only after the rename, when no temporary
        // file is left.
        ~Guard()
        {
            if (keep) return;
            out.reset();
            DeleteFileA(temp.c_str());
        }
    } guard{out, temp};
    // Slots include the spare ones the caller added: 3 records with 64 spare slots make a
    // directory of 67 entries behind its head.
    const uint32_t dirSize = kOlbHeadSize + kOlbEntrySize * static_cast<uint32_t>(head.slots);
    head.size = dirSize;
    // Counted anew from the records really written, so the values copied from the old header do
    // not matter.
    head.used = 0;
    head.largest = 0;
    std::vector<uint8_t> dir(dirSize, 0);
    // The directory goes out as zeros first to hold its place. Its real content needs the offset
    // and length of each record, known only after the loop.
    if (!qzfWriteHdrAs(out.get(), type, kOlbVersion) || !writeAll(out.get(), id.data(), static_cast<uint32_t>(id.size())) ||
        !writeAll(out.get(), dir.data(), dirSize))
        return kDbMergeDbWriteFailed;
    // With an identification block of 60 bytes the directory starts at 100, and the first record
    // follows at 100 + dirSize.
    const uint32_t dirPos = kFileHeader + static_cast<uint32_t>(id.size());
    uint32_t position = dirPos + dirSize;
    const int32_t n = static_cast<int32_t>(pieces.size());
    // Small jobs run without a progress window, and so cannot be cancelled through it.
    PrgWindow progress = n >= kProgressFrom ? prgOpen(owner, caption, 0, n, true) : nullptr;
    // Closes the window on each way out of the function, including Cancel and write errors.
    struct ProgressGuard {
        PrgWindow w;
        ~ProgressGuard() { if (w) prgClose(w); }
    } pg{progress};
    LibEntry* entries = reinterpret_cast<LibEntry*>(dir.data() + kOlbHeadSize);
    for (int32_t i = 0; i < n; ++i) {
        const Piece& p = pieces[static_cast<size_t>(i)];
        OlbBlock rec(olbReadRecordAt(p.file, p.size, &p.entry, false, nullptr));
        // The record's own length prefix decides how much is written. It must cover at least
        // itself and may not exceed the memory block, or the write below would run past the end.
        const uint32_t len = rec.get() ? static_cast<uint32_t>(gmPrefixSize(rec.get())) : 0;
        if (!rec.get() || len < 4 || len > gmSize(rec.get())) return kDbMergeBadRecord;
        {
            GmLock<uint8_t> r(rec.get());
            if (!flSeek(out.get(), position) || !writeAll(out.get(), r.get(), len)) return kDbMergeDbWriteFailed;
        }
        // Name and other fields are carried over, while the offset is replaced by the place in the
        // new file. Entries are packed from slot 0, so the slots after the last piece stay zero as
        // spare ones.
        entries[i] = p.entry;
        entries[i].offset = static_cast<int32_t>(position);
        entries[i].deleted = 0;
        position += len;
        ++head.used;
        if (static_cast<int32_t>(len) > head.largest) head.largest = static_cast<int32_t>(len);
        if (progress) {
            prgSetPos(progress, i + 1);
            if (prgCancelled(progress)) return kDbMergeCancelled;
        }
    }
    // The head is copied in only now, when used and largest are final. The directory then
    // overwrites the zeros written at the start.
    memcpy(dir.data(), &head, kOlbHeadSize);
    if (!flSeek(out.get(), dirPos) || !writeAll(out.get(), dir.data(), dirSize)) return kDbMergeDbWriteFailed;
    // The data is pushed to disk before the rename, so the old file is not replaced by one still
    // sitting in the cache.
    FlushFileBuffers(out.get());
    out.reset();
    // The inputs are closed first: the target may be one of them.
    for (OlbFile* f : inputs) f->reset();
    if (!flReplaceWith(temp.c_str(), path, MOVEFILE_WRITE_THROUGH)) {
        // The same failed rename has two codes: not creatable when a file already stood at the
        // path, writing failed when there was none.
        return attrs != INVALID_FILE_ATTRIBUTES ? kDbMergeCannotCreate : kDbMergeDbWriteFailed;
    }
    guard.keep = true;
    return kDbMergeOk;
}

// Decides whether the header's counter is carried forward; when both fields are 0 callers leave it
// as it was.
bool counterInUse(const LibHdr& h) { return h.reserved2[0] != 0 || h.increment != 0; }

// An input file with its size. Closing it through reset is part of writeDatabase, and the
// destructor covers the other ways out.
struct OpenDb {
    OlbFile file;
    int32_t size = 0;
    bool open(const char* path)
    {
        uint32_t s = 0;
        file.reset(flOpenReadEx(path, &s, false));
        // A size that does not fit in an int32 is stored as 0 and not as a negative number.
        size = s <= 0x7FFFFFFF ? static_cast<int32_t>(s) : 0;
        return file.ok();
    }
};

// Passed through the LPARAM of both window callbacks: path goes in, found comes back and stays
// null without a match.
struct PageSearch {
    const char* path;
    HWND found;
};

// Answering FALSE ends the enumeration, so the first matching page is the one kept.
BOOL CALLBACK findPage(HWND w, LPARAM lp)
{
    PageSearch* s = reinterpret_cast<PageSearch*>(lp);
    char db[MAX_PATH] = "";
    if (wsIsPageView(w) && rcdGetFormDbPath(w, db) && dbSamePath(db, s->path)) {
        s->found = w;
        return FALSE;
    }
    return TRUE;
}

// Tests a top-level window of this process and then its descendants.
BOOL CALLBACK findPageTop(HWND w, LPARAM lp)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid != GetCurrentProcessId()) return TRUE;
    if (!findPage(w, lp)) return FALSE;
    EnumChildWindows(w, findPage, lp);
    // Stopping the child enumeration does not stop the outer one, so found is checked to end that
    // as well.
    return reinterpret_cast<PageSearch*>(lp)->found ? FALSE : TRUE;
}
}  // namespace

// Checks both databases, sorts the source's records into new names and duplicates, settles the
// duplicates by mode, and only then opens the files and rewrites the target. Up to that last step
// the target is not touched.
int dbMergeDb(HWND owner, GmHandle target, GmHandle source, int (*compare)(GmHandle, GmHandle), GmHandle* dupSlots,
              int32_t* dupCount, int mode)
{
    // Cleared first, so an early return never leaves the caller with an old handle or count.
    if (dupSlots) *dupSlots = nullptr;
    if (dupCount) *dupCount = 0;
    if (!target || !source) return kDbMergeNoPath;
    if (!dbDescCompatible(target, source, compare)) return kDbMergeIncompatible;
    char targetPath[MAX_PATH] = "", sourcePath[MAX_PATH] = "";
    olbCopyPath(target, targetPath);
    olbCopyPath(source, sourcePath);
    if (!targetPath[0] || !sourcePath[0]) return kDbMergeNoPath;
    if (olbCheckFile(target) != kOlbOk) return kDbMergeBadTarget;
    if (olbCheckFile(source) != kOlbOk) return kDbMergeBadSource;
    OlbBlock targetHdr(olbReadLibHdr(owner, target));
    OlbBlock sourceHdr(olbReadLibHdr(owner, source));
    if (!targetHdr.get() || !sourceHdr.get()) return kDbMergeNoLibHdr;
    LibHdr head;
    {
        GmLock<uint8_t> h(targetHdr.get());
        memcpy(&head, h.get(), sizeof head);
    }
    std::vector<LibEntry> own = validEntries(targetHdr.get());
    std::vector<int32_t> srcSlots;
    std::vector<LibEntry> theirs = validEntries(sourceHdr.get(), &srcSlots);
    // Names matched through one hash of the target's names.
    std::unordered_map<std::string, size_t> names;
    names.reserve(own.size() * 2 + 1);
    // emplace keeps the index already stored when the target holds the same folded name twice.
    for (size_t i = 0; i < own.size(); ++i) names.emplace(foldedName(own[i]), i);
    std::vector<size_t> added, dups;
    // Both lists hold indexes into theirs, not directory slots. Only the target's names are looked
    // up, so two source records sharing a new name are both added.
    for (size_t i = 0; i < theirs.size(); ++i) (names.count(foldedName(theirs[i])) ? dups : added).push_back(i);
    bool overwrite = mode == 2;
    if (mode == 1 && !dups.empty()) {
        char text[160];
        snprintf(text, sizeof text, "Found %d records already in the database (with same record names).  Overwrite?",
                 static_cast<int>(dups.size()));
        const int16_t answer = msgMessage(owner, text, MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL) return kDbMergeCancelled;
        // No leaves overwrite false, and the duplicates then stay out just as in the modes that do
        // not ask.
        overwrite = answer == IDYES;
    }
    // Drops the matched target records and takes all of the source in its own order. Target A, B,
    // C with source B, D becomes A, C, B, D.
    if (overwrite) {
        std::vector<char> drop(own.size(), 0);
        for (size_t i : dups) drop[names[foldedName(theirs[i])]] = 1;
        std::vector<LibEntry> kept;
        for (size_t i = 0; i < own.size(); ++i)
            if (!drop[i]) kept.push_back(own[i]);
        own.swap(kept);
        added.clear();
        for (size_t i = 0; i < theirs.size(); ++i) added.push_back(i);
        // Nothing is kept out any more, so the caller gets no duplicate list.
        dups.clear();
    }
    if (!dups.empty() && dupSlots) {
        GmHandle list = gmReAlloc(nullptr, static_cast<uint32_t>(dups.size()) * 4);
        if (list) {
            GmLock<int32_t> l(list);
            // Turns indexes into theirs back into slots of the source directory, which is what the
            // caller works with.
            for (size_t i = 0; i < dups.size(); ++i) l.get()[i] = srcSlots[dups[i]];
        }
        *dupSlots = list;
        if (dupCount) *dupCount = list ? static_cast<int32_t>(dups.size()) : 0;
    }
    // With nothing to add the target is not rewritten. The duplicate list has already been handed
    // over by now.
    if (added.empty()) return kDbMergeOk;
    OpenDb t, s;
    if (!t.open(targetPath) || !s.open(sourcePath)) return kDbMergeCannotCreate;
    std::vector<Piece> pieces;
    pieces.reserve(own.size() + added.size());
    for (const LibEntry& e : own) pieces.push_back({t.file.get(), t.size, e});
    for (size_t i : added) pieces.push_back({s.file.get(), s.size, theirs[i]});
    // The identification block and type word come from the target, so the merged file keeps the
    // target's identity.
    const std::vector<uint8_t> id = readIdBlock(targetPath);
    if (id.empty()) return kDbMergeBadTarget;
    char type[12] = "", version[8] = "";
    olbGetTypeVersion(target, type, version);
    head.slots = static_cast<int32_t>(pieces.size()) + kOlbSpareSlots;
    head.updated = olbNow();
    // The counter advances one increment for each record taken from the source, overwriting ones
    // included: increment 2 and 5 records add 10.
    if (counterInUse(head)) head.counter += head.increment * static_cast<int32_t>(added.size());
    // Both files are read while the merged one is written beside the target.
    const int result = writeDatabase(owner, targetPath, type, id, head, pieces, "Merging records...",
                                     {&t.file, &s.file});
    return result;
}

namespace {
// Builds a new database from the listed entries, with the source's header, identification block
// and type word as the pattern. An empty list still gives a database, holding spare slots only.
int copyEntries(HWND owner, GmHandle source, const std::vector<LibEntry>& list, const char* output)
{
    char path[MAX_PATH] = "";
    olbCopyPath(source, path);
    OlbBlock hdr(olbReadLibHdr(owner, source));
    if (!hdr.get()) return kDbMergeNoLibHdr;
    LibHdr head;
    {
        GmLock<uint8_t> h(hdr.get());
        memcpy(&head, h.get(), sizeof head);
    }
    OpenDb s;
    if (!s.open(path)) return kDbMergeCannotCreate;
    std::vector<Piece> pieces;
    for (const LibEntry& e : list) pieces.push_back({s.file.get(), s.size, e});
    const std::vector<uint8_t> id = readIdBlock(path);
    if (id.empty()) return kDbMergeBadSource;
    char type[12] = "", version[8] = "";
    olbGetTypeVersion(source, type, version);
    head.slots = static_cast<int32_t>(list.size()) + kOlbSpareSlots;
    // The output is a new database, so its creation time is now and not the source's.
    head.created = head.updated = olbNow();
    if (counterInUse(head)) {
        // The counter starts over from the records copied: increment 5 with 3 records gives 15. An
        // empty list counts as one step, giving 5.
        const int32_t n = list.empty() ? 1 : static_cast<int32_t>(list.size());
        head.counter = head.increment * n;
    }
    return writeDatabase(owner, output, type, id, head, pieces, "Copying records...", {&s.file});
}

// The listed slots' valid entries (names and offsets as the directory has them).
std::vector<LibEntry> listedEntries(GmHandle hdr, const int32_t* slots, int32_t count)
{
    std::vector<LibEntry> out;
    const int32_t n = olbHdrSlots(hdr);
    GmLock<uint8_t> h(hdr);
    const LibEntry* e = n > 0 ? reinterpret_cast<const LibEntry*>(h.get() + kOlbHeadSize) : nullptr;
    // The result follows the order of the list, not of the directory, and a slot listed twice
    // comes out twice. Slots outside the directory are skipped, and a null list gives nothing.
    for (int32_t i = 0; slots && i < count; ++i)
        if (slots[i] >= 0 && slots[i] < n && olbEntryIsValid(&e[slots[i]])) out.push_back(e[slots[i]]);
    return out;
}

void reportCopyFailure(HWND owner, int code, const char* output)
{
    // A cancelled copy is the user's own choice and gets no message.
    if (code == kDbMergeCancelled || code == kDbMergeOk) return;
    char text[MAX_PATH + 40];
    snprintf(text, sizeof text, "Can not write to:\r\n%s", output);
    msgError(owner, text);
}
}  // namespace

int dbCopySelected(HWND owner, GmHandle source, const int32_t* slots, int32_t count, const char* output)
{
    OlbBlock hdr(olbReadLibHdr(owner, source));
    if (!hdr.get() || !output || !output[0]) return 0;
    const int code = copyEntries(owner, source, listedEntries(hdr.get(), slots, count), output);
    reportCopyFailure(owner, code, output);
    return code == kDbMergeOk ? 1 : 0;
}

// The copy is finished before the source is changed, so a failed or cancelled copy leaves every
// record where it was.
int dbCopyRecordsTo(HWND owner, GmHandle source, const int32_t* slots, int32_t count, const char* output, bool copy)
{
    char path[MAX_PATH] = "";
    olbCopyPath(source, path);
    if (!output || !output[0] || !dbOutputAllowed(owner, path, output)) return 0;
    OlbBlock hdr(olbReadLibHdr(owner, source));
    if (!hdr.get()) return 0;
    // These copies of the entries are kept for the move below, which looks them up by name and
    // offset.
    const std::vector<LibEntry> list = listedEntries(hdr.get(), slots, count);
    const int code = copyEntries(owner, source, list, output);
    reportCopyFailure(owner, code, output);
    if (code != kDbMergeOk) return 0;
    if (copy) return 1;
    // The moved entries found again by name and offset in the file's own
    // directory: a slot number alone could name another record by now.
    OlbBlock now(olbReadLibHdr(owner, source));
    if (!now.get()) return 0;
    {
        const int32_t n = olbHdrSlots(now.get());
        GmLock<uint8_t> h(now.get());
        LibEntry* e = reinterpret_cast<LibEntry*>(h.get() + kOlbHeadSize);
        for (const LibEntry& m : list)
            for (int32_t i = 0; i < n; ++i)
                if (olbEntryIsValid(&e[i]) && e[i].offset == m.offset && !strncmp(e[i].name, m.name, 32)) {
                    e[i].deleted = 1;
                    // Lowered with each entry marked, so the head's count stays in step. The break
                    // below limits each moved record to one deletion.
                    reinterpret_cast<LibHdr*>(h.get())->used -= 1;
                    break;
                }
    }
    // The marks must be stored before the source is rewritten. The output already exists here, so
    // a 0 from this point on can mean the records are in both files.
    if (!olbWriteLibHdr(owner, source, now.get())) return 0;
    return olbAppendObj(owner, source, nullptr, "") ? 1 : 0;
}

int dbSaveNameList(HWND owner, GmHandle lib, const int32_t* slots, int32_t count, const char* path)
{
    OlbBlock hdr(olbReadLibHdr(owner, lib));
    if (!hdr.get() || !path || !path[0]) return 0;
    std::string text;
    {
        const int32_t n = olbHdrSlots(hdr.get());
        GmLock<uint8_t> h(hdr.get());
        const LibEntry* e = reinterpret_cast<const LibEntry*>(h.get() + kOlbHeadSize);
        for (int32_t i = 0; slots && i < count; ++i) {
            // Only an empty name is skipped. The entry's validity is not tested here.
            if (slots[i] < 0 || slots[i] >= n || !e[slots[i]].name[0]) continue;
            // The break goes between names and not after the last: A and B give "A\r\nB".
            if (!text.empty()) text += "\r\n";
            text.append(e[slots[i]].name, strnlen(e[slots[i]].name, 32));
        }
    }
    // Tested before the file is opened, because CREATE_ALWAYS empties an existing one.
    if (flGetDiskFree(path) < text.size()) {
        msgError(owner, "Not enough disk space to write file.");
        return 0;
    }
    OlbFile f(CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f.ok() || !writeAll(f.get(), text.data(), static_cast<uint32_t>(text.size()))) {
        char msg[MAX_PATH + 40];
        snprintf(msg, sizeof msg, "Can not write to:\r\n%s", path);
        msgError(owner, msg);
        return 0;
    }
    return 1;
}

void dbAddNamesToList(HWND list, GmHandle lib, const int32_t* slots, int32_t count)
{
    OlbBlock hdr(olbReadLibHdr(nullptr, lib));
    if (!hdr.get()) return;
    const int32_t n = olbHdrSlots(hdr.get());
    GmLock<uint8_t> h(hdr.get());
    const LibEntry* e = reinterpret_cast<const LibEntry*>(h.get() + kOlbHeadSize);
    for (int32_t i = 0; slots && i < count; ++i) {
        if (slots[i] < 0 || slots[i] >= n || !e[slots[i]].name[0]) continue;
        // One byte more than the field, since a 32-character name has no NUL of its own.
        char name[33];
        memcpy(name, e[slots[i]].name, 32);
        name[32] = 0;
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    }
}

// Compares with the source first, then searches this process's windows for a form page attached to
// the output, and last asks for a view showing it.
bool dbOutputAllowed(HWND owner, const char* source, const char* output)
{
    if (dbSamePath(source, output)) {
        msgError(owner, "The output database can not be the database the records come from.");
        return false;
    }
    PageSearch s{output, nullptr};
    EnumWindows(findPageTop, reinterpret_cast<LPARAM>(&s));
    if (s.found || dbViewShowing(output, nullptr)) {
        msgError(owner, "The output database is in use by a form or a DataView window.  Choose another file.");
        return false;
    }
    return true;
}

int dbCopyByDate(HWND owner, GmHandle source, const char* output, const int16_t* date, bool before, bool copy,
                 bool ask)
{
    if (!source || !output || !output[0] || !date) return 0;
    int32_t n = 0;
    // The store's month is counted from 0.
    OlbBlock slots(olbSearchByDate(source, date[0], date[1] - 1, date[2], !before, &n));
    if (n <= 0) {
        if (ask) msgMessage(owner, "No records match the condition.", MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    char text[MAX_PATH + 80];
    // Without ask neither question appears, and an existing output is replaced.
    if (ask) {
        snprintf(text, sizeof text,
                 copy ? "Found %d records to be copied to the output.  Ok to proceeds?"
                      : "Found %d records to be mvoed to the output.  Ok to proceeds?",
                 static_cast<int>(n));
        if (msgMessage(owner, text, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return 0;
        if (flExists(output)) {
            snprintf(text, sizeof text, "File\r\n%s\r\nexist.  OK to overwrite?", output);
            if (msgMessage(owner, text, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return 0;
        }
    }
    // The lock has to last through the call, which reads the slots through the raw pointer. It is
    // released before the block, being declared later.
    GmLock<int32_t> s(slots.get());
    return dbCopyRecordsTo(owner, source, s.get(), n, output, copy);
}
