/*
 * Moves one record between the page and a file: out as text or XRC, in from text, XRC or another
 * database. The rws entries hand their argument block to the exp and imp commands, which copy its
 * text, free it at once and split it into a file name and an optional delimiter. A named file goes
 * through resolve, and where no name is given most commands ask with a dialog that starts from the
 * path last used. Exports build the whole text or image before writing, while imports first offer
 * to save the current record, except from a database, and then show an image or pass a transfer
 * packet on. The remembered path is stored after success, so a cancelled or failed run leaves it
 * alone.
 */
#include "runtime/rwsrcdtext.h"
#include "foundation/flsafe.h"
#include "foundation/gmowner.h"
#include "foundation/gmtext.h"
#include "runtime/rwstextimport.h"
#include <cstdio>
#include "fillin/fisstate.h"
#include <cstring>
#include <string>
#include <vector>
#include "formlogic/fdb.h"
#include "formlogic/tkn.h"
#include "foundation/cfg.h"
#include "foundation/fldlg.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/msg.h"
#include "foundation/nv.h"
#include "rtdatabase/dvimport.h"
#include "rtdatabase/imptext.h"
#include "rtdatabase/rcddb.h"
#include "rtdatabase/rcdimage.h"
#include "rtdatabase/rcdimport.h"
#include "rtdatabase/rcdstore.h"
#include "rtdatabase/rcdtext.h"
#include "rtdatabase/rcdxfer.h"
#include "rtdatabase/textoptdlg.h"
#include "rtdatabase/xrcfile.h"
#include "runtime/rwsforms.h"
#include "runtime/rwshist.h"
#include "runtime/rmwframe.h"
#include "store/olbpick.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
using RcdBlock = GmOwner;

// The argument's file and delimiter words. A resolved path from a script
// comes before a line feed, the delimiter word after it; any other text is
// words parted by blanks or commas.
struct Arg {
    std::string file;
    char delim = 0;
    // Tells a delimiter named in the argument from the default 0 in delim; a text export or import
    // without one asks with the options dialog.
    bool hasDelim = false;
};

// The message line names the file the record went to: an export writes the
// record shown, one record a file.
void sayWritten(HWND page, const char* path)
{
    // The fixed words take 34 characters and the ending zero one more, so 40 extra bytes hold them
    // beside the longest path.
    char text[kFlPathMax + 40];
    snprintf(text, sizeof text, "The current record was written to %s", path);
    if (IsWindow(page)) fisSetStatusText(page, text);
}

// With words set, "a.txt ;" gives the file "a.txt" and the delimiter ';'. Without words and
// without a line feed the whole text is the file name, so a name with blanks stays in one piece.
Arg splitArg(const std::string& text, bool words)
{
    Arg a;
    std::string rest;
    const size_t lf = text.find('\n');
    if (lf != std::string::npos) {
        a.file = text.substr(0, lf);
        rest = text.substr(lf + 1);
    } else if (words) {
        size_t i = text.find_first_not_of(" ,");
        if (i == std::string::npos) return a;
        size_t end = text.find_first_of(" ,", i);
        a.file = text.substr(i, end == std::string::npos ? std::string::npos : end - i);
        rest = end == std::string::npos ? std::string() : text.substr(end);
    } else {
        a.file = text;
    }
    // Blanks, commas, tabs and line ends are skipped as separators, so none of them can be named
    // as the delimiter here. Just the first character of the word counts: "tab" gives 't'.
    const size_t d = rest.find_first_not_of(" ,\r\n\t");
    if (d != std::string::npos) {
        a.delim = rest[d];
        a.hasDelim = true;
    }
    while (!a.file.empty() && (a.file.back() == ' ' || a.file.back() == '\r')) a.file.pop_back();
    // A name too long for a path buffer is treated as no name at all.
    if (a.file.size() >= kFlPathMax) a.file.clear();
    return a;
}

// The form's folder (with its final backslash), empty for an unsaved form.
std::string formFolder(HWND page)
{
    char path[kFlPathMax] = "";
    if (!wsGetFileName(page, path) || !path[0]) return std::string();
    flDirOf(path);
    std::string s = path;
    if (!s.empty() && s.back() != '\\') s += '\\';
    return s;
}

// A file named relative to the form, or through a token file.
bool resolve(HWND page, const std::string& name, char* out)
{
    // The output must hold kFlPathMax characters and is written only on success; impRecordFromDb
    // relies on this when it picks the name for its message.
    RcdBlock full(dbuGetDbPath(page, name.c_str()));
    const std::string p = gmStrText(full.get());
    if (p.empty() || p.size() >= kFlPathMax) return false;
    strcpy(out, p.c_str());
    return true;
}

// Fills in the path the file dialog starts with: the stored setting, or else the form's folder,
// which is empty for an unsaved form.
void propose(HWND page, const char* setting, char* path)
{
    path[0] = 0;
    if (!cfgGetStr(setting, path)) snprintf(path, kFlPathMax, "%s", formFolder(page).c_str());
}

bool askSave(HWND page, const char* title, const char* setting, const char* ext, const char* bars, char* path)
{
    propose(page, setting, path);
    // The filter is converted in place, so the constant text is copied to a local buffer first.
    char filter[128];
    snprintf(filter, sizeof filter, "%s", bars);
    flFilterFromBars(filter);
    return flSaveDialog(page, title, path, ext, filter);
}

bool askOpen(HWND page, const char* title, const char* setting, const char* ext, const char* bars, char* path)
{
    propose(page, setting, path);
    char filter[128];
    snprintf(filter, sizeof filter, "%s", bars);
    flFilterFromBars(filter);
    return flOpenDialog(page, title, path, ext, filter);
}

// Writes the text beside the target and renames it in; an existing file is
// confirmed first. A failed write leaves the old file as it was.
bool writeWhole(HWND page, const char* path, const std::string& text)
{
    if (flExists(path) && !flConfirmOverwrite(page, path)) return false;
    char temp[kFlPathMax];
    // The temporary file is made beside the target so that the final rename stays within one
    // folder.
    if (!flTempFileBeside(temp, path)) {
        flReportError(page, path, kFlErrCannotSave);
        return false;
    }
    HANDLE h = flCreate(temp, false);
    bool ok = h != INVALID_HANDLE_VALUE && h;
    if (ok) {
        // Empty text needs no write call and still gives a file, of length zero. A short write
        // counts as a failure.
        ok = text.empty() || flWrite(h, text.data(), static_cast<uint32_t>(text.size())) == text.size();
        // The data is flushed before the rename, so the new name does not come to stand for
        // contents still held in the cache.
        FlushFileBuffers(h);
        flClose(h);
    }
    ok = ok && flReplaceWith(temp, path, MOVEFILE_WRITE_THROUGH);
    if (!ok) {
        DeleteFileA(temp);
        flReportError(page, path, kFlErrWrite);
    }
    return ok;
}

// The delimited line of every field of the form in definition order, each
// in its display format.
std::string recordLine(HWND page, char delim, char sep, int32_t* altered)
{
    RcdBlock formId(rcdFormIdOf(page));
    RcdBlock image(rcdMakeImage(page));
    if (!formId.get() || !image.get()) return std::string();
    std::vector<int32_t> formats;
    // The fields are counted by asking for index after index until fdbGetFieldAt fails; the number
    // of formats collected is the field count passed on.
    for (int32_t i = 0;; ++i) {
        FormDbTypeInfo type{};
        char name[32];
        if (!fdbGetFieldAt(formId.get(), i, &type, name)) break;
        // The format word is put together from two members: the upper half of lead becomes the low
        // half, and the low half of tail the high half. A lead of 0x00050000 with a tail of 2
        // gives 0x00020005.
        formats.push_back(static_cast<int32_t>((type.lead >> 16) | (static_cast<uint32_t>(type.tail) << 16)));
    }
    RcdBlock line(rcdDelimitedLine(image.get(), static_cast<int32_t>(formats.size()), formats.data(), delim, sep, false,
                                false, altered));
    return gmStrText(line.get());
}

// The image is shown with no record name and the form unmodified.
int showImported(HWND page, GmHandle image)
{
    // Showing the record may end with the page window gone, so the window is checked before its
    // name and modified flag are touched. The image still belongs to the caller's owner object.
    if (!rcdShowRecordFocus(page, image) || !IsWindow(page)) return 0;
    rcdSetRecordName(page, "");
    wsClearModified(page);
    return 1;
}

// The whole file (6402's text when it cannot be read).
bool loadText(HWND page, const char* path, std::vector<char>* bytes)
{
    uint32_t size = 0;
    HANDLE h = flOpenReadEx(path, &size, false);
    // Files up to and including 16 MB (0x1000000 bytes) are accepted. A larger one has been opened
    // by now, so its handle is closed before the message.
    if (h == INVALID_HANDLE_VALUE || !h || size > 0x1000000) {
        if (h != INVALID_HANDLE_VALUE && h) flClose(h);
        msgErrorId(page, 613);
        return false;
    }
    bytes->resize(size);
    // An empty file loads successfully as no bytes.
    const bool ok = size == 0 || flRead(h, bytes->data(), size) == size;
    flClose(h);
    if (!ok) msgErrorId(page, 613);
    return ok;
}

// Takes a single record from the file, the first data record; later ones are not read. A delimiter
// from the argument skips the options dialog and sets the separator to a tab, while the names
// setting still comes from the stored options.
int importDelimited(HWND page, const char* path, bool hasDelim, char delim)
{
    int32_t names = 0;
    int16_t d = 0, sep = '\t';
    dvGetTextOptions(&names, &d, &sep);
    if (hasDelim) {
        // The cast through unsigned char keeps a character above 127 positive in the 16-bit value:
        // 0xA7 becomes 167 and not -89.
        d = static_cast<unsigned char>(delim);
        sep = '\t';
    } else {
        int32_t shown = names;
        if (!textOptionsDialog(page, "Import Option", &shown, &d, &sep, true, true)) return 0;
    }
    std::vector<char> bytes;
    if (!loadText(page, path, &bytes)) return 0;
    ImpTextReader r;
    impTextBegin(&r, bytes.data(), static_cast<int32_t>(bytes.size()), static_cast<char>(d), impIsCsvPath(path),
                 0x100000);
    std::string namesLine, dataLine;
    // With names on, the first record holds the field names and the second the data; otherwise the
    // first record is the data. A names line beyond kImpNamesLineMax is cut to that length.
    if (names) {
        impNextRecord(&r, &namesLine);
        if (namesLine.size() > kImpNamesLineMax) namesLine.resize(kImpNamesLineMax);
    }
    impNextRecord(&r, &dataLine);
    RcdBlock formId(rcdFormIdOf(page));
    RcdBlock image(impLineToImage(formId.get(), namesLine.c_str(), dataLine.c_str(), names != 0, static_cast<char>(d),
                               static_cast<char>(sep)));
    if (!image.get()) {
        msgWarning(page, dvImportErrorText(kImpNoMatch, 0).c_str());
        return 0;
    }
    return showImported(page, image.get());
}

// Collects the pairs of all lines in one table first, then sets them one by one in an image of the
// current record, so fields the file does not name keep their values.
int importNameValues(HWND page, const char* path, bool continuation)
{
    std::vector<char> bytes;
    if (!loadText(page, path, &bytes)) return 0;
    int32_t count = 0;
    GmHandle table = nullptr;
    for (const std::string& line : impSplitLines(bytes.data(), static_cast<int32_t>(bytes.size()), 0x100000)) {
        // The parser is given a zero-ended buffer of its own for the line, not the string's
        // constant text.
        std::vector<char> buf(line.begin(), line.end());
        buf.push_back(0);
        int16_t status = 0;
        // A null result keeps the table built so far, so its entries are still used and freed
        // below.
        if (GmHandle t = nvParseLine(table, &count, buf.data(), '=', continuation, &status)) table = t;
    }
    RcdBlock formId(rcdFormIdOf(page));
    RcdBlock image(rcdMakeImage(page));
    int set = 0;
    {
        // The inner block ends the lock on the table before nvFreeTable is called.
        GmLock<NameValueRec> p(table);
        for (int32_t i = 0; p && i < count && image.get(); ++i) {
            const std::string value = gmStrText(p.get()[i].value);
            if (GmHandle next = rcdSetNamedText(image.get(), formId.get(), p.get()[i].name, value.c_str())) {
                // A successful set returns the image to go on with. The owner lets go of the old
                // handle before it takes the new one, so it does not free the old handle itself.
                // On null the current image stays and the pair is not counted.
                image.release();
                image.reset(next);
                ++set;
            }
        }
    }
    nvFreeTable(table, count);
    if (!set || !image.get()) {
        msgMessageId(page, 6030, MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    return showImported(page, image.get());
}
}  // namespace

// "-D file.txt" gives mode 3 with rest at "file.txt". A letter must be followed by a blank, a
// comma or the end, so "-Data" gives 0, and rest then keeps the text with its dash, past leading
// blanks and commas.
int rwsImportMode(const char* arg, const char** rest)
{
    const char* p = arg ? arg : "";
    while (*p == ' ' || *p == ',') ++p;
    if (rest) *rest = p;
    if (p[0] != '-' || !p[1] || (p[2] && p[2] != ' ' && p[2] != ',')) return 0;
    int mode = 0;
    // Clearing bit 0x20 makes lower case match upper case: 'd' (0x64) becomes 'D' (0x44).
    switch (p[1] & ~0x20) {
    case 'D': mode = 3; break;
    case 'M': mode = 1; break;
    case 'N': mode = 4; break;
    case 'X': mode = 2; break;
    default: return 0;
    }
    if (rest) {
        p += 2;
        while (*p == ' ' || *p == ',') ++p;
        *rest = p;
    }
    return mode;
}

// The block is copied and freed before anything can fail, so no later return has to care for it.
// The file is settled first, then the options, then the text; cancelling either dialog ends the
// export before anything is written.
int expRecordText(HWND page, GmHandle argBlock, int mode)
{
    const std::string argText = gmStrText(argBlock);
    gmFree(argBlock);
    const Arg a = splitArg(argText, true);
    char path[kFlPathMax] = "";
    if (!a.file.empty()) {
        if (!resolve(page, a.file, path)) return 0;
    } else if (!askSave(page, "Export To ASCII", "exp_tx_fn", "txt", "ASCII Files (*.txt)|*.txt|", path)) {
        return 0;
    }
    char delim = a.hasDelim ? a.delim : 0;
    char sep = '\t';
    // The options are asked for one delimited line without a named delimiter. Name-and-value text
    // in mode 2 uses neither delimiter nor separator.
    if (mode == 0 && !a.hasDelim) {
        int32_t names = 0;
        int16_t d = 0, s = '\t';
        if (!textOptionsDialog(page, "Export Option", &names, &d, &s, false, true)) return 0;
        delim = static_cast<char>(d);
        sep = static_cast<char>(s);
    }
    std::string text;
    // Filled in by the delimited line alone, so it stays 0 in mode 2. It is reported last, after
    // the file has been written.
    int32_t altered = 0;
    if (mode == 2) {
        RcdBlock data(rwsPageDataText(page));
        text = gmStrText(data.get());
    } else {
        text = recordLine(page, delim, sep, &altered);
    }
    if (!writeWhole(page, path, text)) return 0;
    cfgSetStr("exp_tx_fn", path);
    sayWritten(page, path);
    rcdReportGuarded(page, altered);
    return 1;
}

int expRecordXrc(HWND page, GmHandle argBlock)
{
    const std::string argText = gmStrText(argBlock);
    gmFree(argBlock);
    // The argument is not split at blanks, so "my file.xrc" is one name.
    const Arg a = splitArg(argText, false);
    char path[kFlPathMax] = "";
    if (!a.file.empty()) {
        if (!resolve(page, a.file, path)) return 0;
    } else if (!askSave(page, "Export To XRC", "exp_xrc_fn", "xrc", "KZ XRC Files (*.xrc)|*.xrc|", path)) {
        return 0;
    }
    RcdBlock image(rcdMakeImage(page));
    if (!image.get() || !xrcWriteFile(page, path, image.get(), "")) return 0;
    cfgSetStr("exp_xrc_fn", path);
    sayWritten(page, path);
    return 1;
}

// The user is asked about the current record before any file is chosen, since the import replaces
// what is shown. Refusing, or a page window that is gone afterwards, ends the import. Mode 3
// leaves for the multi-record import with the argument unused.
int impRecordText(HWND page, GmHandle argBlock, int mode)
{
    const std::string argText = gmStrText(argBlock);
    gmFree(argBlock);
    if (!rcdQuerySave(page, 0) || !IsWindow(page)) return 0;
    if (mode == 3) return rwsImportMultiRecord(page, 0);
    if (mode == 2) {
        msgMessage(page, "XML file import is not supported at this time.", MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    // Mode 0 alone splits the argument into words. The name-and-value modes keep a file name with
    // blanks whole, and mode 4 differs from mode 1 in allowing continuation lines.
    const Arg a = splitArg(argText, mode == 0);
    char path[kFlPathMax] = "";
    if (!a.file.empty()) {
        if (!resolve(page, a.file, path)) return 0;
    } else if (!askOpen(page, "Import ASCII File", "imp_tx_fn", "txt", "ASCII (*.txt)|*.txt|", path)) {
        return 0;
    }
    const int done = mode == 0 ? importDelimited(page, path, a.hasDelim, a.delim)
                               : importNameValues(page, path, mode == 4);
    if (done) cfgSetStr("imp_tx_fn", path);
    return done;
}

int impRecordXrc(HWND page, GmHandle argBlock)
{
    const std::string argText = gmStrText(argBlock);
    gmFree(argBlock);
    if (!rcdQuerySave(page, 0) || !IsWindow(page)) return 0;
    const Arg a = splitArg(argText, false);
    char path[kFlPathMax] = "";
    if (!a.file.empty()) {
        if (!resolve(page, a.file, path)) return 0;
    } else if (!askOpen(page, "Import XRC File", "imp_xrc_fn", "xrc", "KZ Record Files (*.xrc)|*.xrc|", path)) {
        return 0;
    }
    GmHandle fileId = nullptr;
    int exact = 0;
    // The reader returns the image, the file's form identity and whether the match is exact. An
    // exact match is shown directly; otherwise the image travels with that identity in a transfer
    // packet to rcdImportXferPacket.
    RcdBlock image(xrcImportFile(page, path, &fileId, &exact, nullptr));
    RcdBlock formId(fileId);
    int done = 0;
    if (image.get() && exact) {
        done = showImported(page, image.get());
    } else if (image.get() && formId.get()) {
        // The packet takes the image over.
        GmHandle xfer = rcdNewXfer(formId.get(), nullptr, image.get(), "");
        // The owner gives the image up only once the packet exists; if none could be made, the
        // owner still frees it.
        if (xfer) image.release();
        done = xfer && rcdImportXferPacket(page, xfer) ? 1 : 0;
        rcdFreeXfer(xfer);
        if (done && IsWindow(page)) wsClearModified(page);
    } else {
        msgError(page, "Failed to import the XRC file.");
    }
    if (done) cfgSetStr("imp_xrc_fn", path);
    return done;
}

int impRecordFromDb(HWND page, GmHandle argBlock)
{
    const std::string argText = gmStrText(argBlock);
    gmFree(argBlock);
    const Arg a = splitArg(argText, false);
    char path[kFlPathMax] = "";
    // Here a missing name is an error and not a reason to ask; rwsImportFromDb does the asking
    // beforehand.
    if (a.file.empty() || !resolve(page, a.file, path) || !flExists(path)) {
        char text[400];
        // Shows the resolved path when there is one, otherwise the name as it was given.
        snprintf(text, sizeof text, "Could not find the database file:\r\n%s\r\nto import.",
                 path[0] ? path : a.file.c_str());
        msgError(page, text);
        return 0;
    }
    char name[32] = "";
    RcdBlock image(olbPickByPath(page, "Select record", path, name));
    // The database's form is read only after a record was picked, so a cancelled choice ends
    // quietly without that work.
    RcdBlock formId(image.get() ? fdbRead(path) : nullptr);
    if (!image.get() || !formId.get() || !IsWindow(page)) return 0;
    GmHandle xfer = rcdNewXfer(formId.get(), nullptr, image.get(), name);
    if (xfer) image.release();
    const int done = xfer && rcdImportXferPacket(page, xfer) ? 1 : 0;
    rcdFreeXfer(xfer);
    return done;
}

int rwsExportText(HWND page, LPARAM arg) { return expRecordText(page, reinterpret_cast<GmHandle>(arg), 0); }

// The menu form passes no argument, so the file is always asked for, and it clears the modified
// flag after success. The plain entry leaves that flag as it is.
int rwsExportTextMenu(HWND page, LPARAM)
{
    const int done = expRecordText(page, nullptr, 0);
    if (done && IsWindow(page)) wsClearModified(page);
    return done;
}

int rwsExportNameValues(HWND page, LPARAM arg) { return expRecordText(page, reinterpret_cast<GmHandle>(arg), 2); }

int rwsExportXrc(HWND page, LPARAM arg) { return expRecordXrc(page, reinterpret_cast<GmHandle>(arg)); }

int rwsExportXrcMenu(HWND page, LPARAM)
{
    const int done = expRecordXrc(page, nullptr);
    if (done && IsWindow(page)) wsClearModified(page);
    return done;
}

int rwsImportText(HWND page, LPARAM arg) { return impRecordText(page, reinterpret_cast<GmHandle>(arg), 0); }
int rwsImportNameValuesCont(HWND page, LPARAM arg) { return impRecordText(page, reinterpret_cast<GmHandle>(arg), 4); }
int rwsImportXrc(HWND page, LPARAM arg) { return impRecordXrc(page, reinterpret_cast<GmHandle>(arg)); }
int rwsImportFromDb(HWND page, LPARAM arg)
{
    GmHandle named = reinterpret_cast<GmHandle>(arg);
    if (!named) {
        // Chosen from the menu: the database is asked for first.
        char path[kFlPathMax] = "";
        if (!flOpenDialog(page, "Select a Database to Import From", path, kRcdDbExt, kRcdDbFilter) || !path[0])
            return 0;
        // The chosen path is wrapped in a block like a named argument, and impRecordFromDb frees
        // it. If the page window has gone meanwhile, the block is freed here instead.
        named = gmFromStr(path);
        if (!named || !IsWindow(page)) {
            gmFree(named);
            return 0;
        }
    }
    return impRecordFromDb(page, named);
}
