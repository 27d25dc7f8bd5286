// The common file header: writers, checks and file kinds.
#include "model/qzfhdr.h"
#include "foundation/flfile.h"
#include "foundation/msg.h"
#include "foundation/appenv.h"
#include <cstdio>
#include <cstring>
#include <ctime>

// Stamps a fixed header on a file and later decides from it whether the file is ours and what kind
// it is. The two writers share writeHeader and the two checkers share checkFields; the checkers
// differ in the logos they accept and in who shows the error. qzfFileKind joins the steps for a
// path: open, check, close, then turn the type word into a code. Message ids go through
// g_reporter, the one piece of state shared by these calls.
const char kQzfVersion[] = "3.0";

namespace {
const char kOwnLogo[] = "Quvane";

void boxReporter(int textId, int captionId)
{
    if (captionId)
        msgErrorIds(nullptr, textId, captionId);
    else
        msgErrorId(nullptr, textId);
}

// Not null at any time, because qzfSetReporter puts boxReporter in place of null; qzfReport
// therefore calls it without a test.
QzfReportFn g_reporter = boxReporter;

// Whole-text comparison, case ignored, of a field that may lack its NUL.
bool fieldIs(const char* field, size_t width, const char* text)
{
    // Comparing lengths first rules out prefix matches: a field holding "FORMDB" has length 6 and
    // does not match "FORM" with 4. The strnlen bound keeps a field filled to its last byte from
    // being read past its end.
    size_t n = strnlen(field, width);
    return strlen(text) == n && _strnicmp(field, text, n) == 0;
}

void putField(char* field, size_t width, const char* text)
{
    // Zeroing first pads the field, and copying at most width - 1 characters keeps its last byte
    // zero, so an 8-byte field takes 7 characters and cuts the rest. Null text leaves the field
    // all zero.
    memset(field, 0, width);
    if (text) strncpy(field, text, width - 1);
}

int32_t writeHeader(HANDLE file, const char* type, const char* version, int32_t build)
{
    FileHeader h;
    // Clears the four trailing bytes too, which no later line sets.
    memset(&h, 0, sizeof h);
    putField(h.logo, sizeof h.logo, kOwnLogo);
    putField(h.version, sizeof h.version, version);
    putField(h.type, sizeof h.type, type);
    h.time = static_cast<int32_t>(time(nullptr));
    h.build = build;
    if (!flSeekStart(file) || flWrite(file, &h, sizeof h) != sizeof h) {
        qzfReport(kQzfTextWriteHeader, 0);
        return 0;
    }
    return sizeof h;
}

// The checks after the read, shared by both readers.
int checkFields(const FileHeader& h, const char* type, const char* version, bool zolvu, int* text)
{
    // The tests run from logo to type to version and the first failure picks the text. A wrong
    // logo and a wrong type give the same result code, so only the text tells them apart; on
    // success *text is left alone.
    bool logoOk = fieldIs(h.logo, sizeof h.logo, kOwnLogo) || fieldIs(h.logo, sizeof h.logo, "Nimbo") ||
                  (zolvu && fieldIs(h.logo, sizeof h.logo, "Zolvu"));
    if (!logoOk) {
        *text = kQzfTextNotOurs;
        return kQzfHdrForeign;
    }
    if (type && *type && !fieldIs(h.type, sizeof h.type, type)) {
        *text = kQzfTextWrongType;
        return kQzfHdrForeign;
    }
    if (version && *version && !fieldIs(h.version, sizeof h.version, version)) {
        *text = kQzfTextWrongVersion;
        return kQzfHdrVersion;
    }
    return kQzfHdrOk;
}

// The type word as a NUL-terminated text.
void typeText(const FileHeader& h, char out[sizeof(FileHeader::type) + 1])
{
    // The type word may fill its field, hence the extra byte in out for the NUL.
    size_t n = strnlen(h.type, sizeof h.type);
    memcpy(out, h.type, n);
    out[n] = 0;
}
}  // namespace

QzfReportFn qzfSetReporter(QzfReportFn fn)
{
    QzfReportFn old = g_reporter;
    // The previous reporter is returned so that the caller can put it back afterwards.
    g_reporter = fn ? fn : boxReporter;
    return old;
}

void qzfReport(int textId, int captionId) { g_reporter(textId, captionId); }

void qzfGetLogo(char* out) { strcpy(out, kOwnLogo); }

// The version text and build number are the program's own (appSetVersion).
int32_t qzfWriteHdr(HANDLE file, const char* type)
{
    char version[16];
    appGetVersionText(version);
    return writeHeader(file, type, version, appGetBuildNumber());
}

int32_t qzfWriteHdrAs(HANDLE file, const char* type, const char* version)
{
    // Build 0 goes with a version text chosen by the caller, not taken from the program.
    return writeHeader(file, type, version, 0);
}

int qzfCheckHdr(HANDLE file, int32_t* left, FileHeader* out, const char* type, const char* version,
                bool report)
{
    FileHeader h;
    // The read counts down a copy, so *left and *out change only when the checks pass and a caller
    // can still use its own count after a failure.
    int32_t counter = left ? *left : 0;
    // These starting values stand when the seek or the read fails, since checkFields then does not
    // run.
    int text = kQzfTextReadHeader;
    int result = kQzfHdrUnreadable;
    if (flSeekStart(file) && flReadCountedEx(file, &counter, &h, sizeof h, false))
        result = checkFields(h, type, version, true, &text);
    if (result == kQzfHdrOk) {
        if (out) *out = h;
        if (left) *left = counter;
    } else if (report) {
        qzfReport(text, 0);
    }
    return result;
}

int qzfCheckHdrMsg(HANDLE file, int32_t* left, FileHeader* out, const char* type, const char* version)
{
    return qzfCheckHdr(file, left, out, type, version, true);
}

int qzfCheckFormHdr(HANDLE file, int32_t* left, FileHeader* out, const char* type, const char* version)
{
    FileHeader h;
    int32_t counter = left ? *left : 0;
    if (!flSeekStart(file) || !flReadCounted(file, &counter, &h, sizeof h)) return kQzfHdrUnreadable;
    // Filled in by checkFields but dropped here: the caller gets the result code and has to report
    // a mismatch itself.
    int text = 0;
    int result = checkFields(h, type, version, false, &text);
    if (result == kQzfHdrOk) {
        if (out) *out = h;
        if (left) *left = counter;
    }
    return result;
}

bool qzfCheckFormHdrMsg(HANDLE file, int32_t* left, FileHeader* out)
{
    return qzfCheckHdrMsg(file, left, out, "FORM", nullptr) == kQzfHdrOk;
}

bool qzfReadHdrByNameEx(const char* path, FileHeader* out, bool report)
{
    HANDLE file = flOpenRead(path);
    if (file == INVALID_HANDLE_VALUE) return false;
    int32_t left = static_cast<int32_t>(flGetSize(file));
    // Only reads the bytes; logo, type and version are not compared, so true does not mean that
    // the file is ours. The left > 0 test refuses an empty file before the read.
    bool ok = left > 0 && flReadCountedEx(file, &left, out, sizeof *out, report);
    flClose(file);
    return ok;
}

bool qzfReadHdrByName(const char* path, FileHeader* out) { return qzfReadHdrByNameEx(path, out, true); }

int qzfTypeCode(const char* type, bool report)
{
    static const struct { const char* word; int code; } kinds[] = {
        {"FORM", kQzfKindForm}, {"DATA", kQzfKindData}, {"DBDIC", kQzfKindDbDic},
        {"SYSLOG", kQzfKindSysLog}, {"DBLOG", kQzfKindDbLog}, {"OLB", kQzfKindLibrary},
        {"PTNLIB", kQzfKindPatterns}, {"KZRCD", kQzfKindRecords},
        {"KZXRC031199", kQzfKindRecordsX}, {"FORMDB", kQzfKindFormDb},
    };
    // Whole words are compared with case ignored, so "form" gives kQzfKindForm. A null type
    // matches nothing and ends as kQzfKindNone.
    for (const auto& k : kinds)
        if (type && _stricmp(type, k.word) == 0) return k.code;
    if (report) qzfReport(kQzfTextUnknownKind, kQzfTextContinue);
    return kQzfKindNone;
}

// kQzfKindNone stands for a failed open, a refused header and an unknown type word alike. A "FORM"
// file with the logo "Nimbo" passes qzfCheckHdr but also ends as kQzfKindNone, with no message
// even when report is true; a "DATA" file with that logo keeps its code.
int qzfFileKind(const char* path, bool report)
{
    uint32_t size = 0;
    HANDLE file = flOpenReadEx(path, &size, report);
    if (file == INVALID_HANDLE_VALUE) return kQzfKindNone;
    FileHeader h;
    int32_t left = static_cast<int32_t>(size);
    int result = qzfCheckHdr(file, &left, &h, nullptr, nullptr, report);
    // Closed before the result is looked at, so each return below leaves no open handle.
    flClose(file);
    if (result != kQzfHdrOk) return kQzfKindNone;
    char type[sizeof h.type + 1];
    typeText(h, type);
    int code = qzfTypeCode(type, report);
    // Related programs write page files of their own that ours cannot open.
    if (code == kQzfKindForm && !fieldIs(h.logo, sizeof h.logo, kOwnLogo)) return kQzfKindNone;
    return code;
}

bool qzfIsForm(const char* path) { return qzfFileKind(path, false) == kQzfKindForm; }

bool qzfIsLibrary(const char* path) { return qzfFileKind(path, false) == kQzfKindLibrary; }

GmHandle qzfHeaderText(const FileHeader* hdr)
{
    if (!hdr) return nullptr;
    GmHandle h = gmReAlloc(nullptr, 256);
    if (!h) return nullptr;
    GmLock<char> p(h);
    // The precisions bound each text to its field, which may lack a NUL. With two full 8-byte
    // fields the text is 61 characters, well within the block.
    snprintf(p.get(), 256, "Quillvane File Header: \r\nLogo:    %.*s\r\nVersion: %.*s",
             static_cast<int>(strnlen(hdr->logo, sizeof hdr->logo)), hdr->logo,
             static_cast<int>(strnlen(hdr->version, sizeof hdr->version)), hdr->version);
    return h;
}
