// Reading, making and writing the set-up file's records.
#include "model/envsetup.h"
#include <cstring>
#include <initializer_list>
#include "foundation/app.h"
#include "foundation/cfg.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/fnt.h"
#include "foundation/str.h"
#include "model/frm.h"
#include "model/pg.h"
#include "model/pgdata.h"
#include "model/qzfhdr.h"
#include "model/tag.h"

// Module globals, owned from envLoadRecords to envFreeRecords.
GmHandle g_envFormHdr = nullptr;
GmHandle g_envPage = nullptr;
GmHandle g_envRec = nullptr;
GmHandle g_envHome = nullptr;

namespace {
const char kSetupType[] = "QZSETUP";
const char kSetupVersion[] = "4.0";

// A form header is taken when its length is 80 plus the resource bytes it
// names and those bytes hold a sound list, as a page file's form header is
// taken; its handle slots never come back from disk.
GmHandle checkedFormHdr(GmHandle h)
{
    const int32_t n = h ? gmPrefixSize(h) : 0;
    bool ok = n >= kFrmRecSize && static_cast<uint32_t>(n) <= gmSize(h);
    if (ok) {
        GmLock<unsigned char> p(h);
        FormRec* f = reinterpret_cast<FormRec*>(p.get());
        const TagListHead head = f->res;
        ok = f->type == kObtFormHeader && head.bytes >= 0 && n == kFrmRecSize + head.bytes &&
             tagListValid(p.get() + kFrmRecSize, n - kFrmRecSize, head.count, head.bytes, head.mask);
        if (ok) f->opt1 = f->opt2 = f->nameIndex = f->opt4 = f->pageDir = f->fileName = f->basePage = nullptr;
    }
    if (!ok) {
        gmFree(h);
        return nullptr;
    }
    return h;
}

// A page record is taken when it is a sound page of its own (no links) whose
// resource list lies whole within it.
GmHandle checkedPage(GmHandle h)
{
    if (!h || gmSize(h) < kPgFixedSize) {
        gmFree(h);
        return nullptr;
    }
    {
        GmLock<ObjRec> r(h);
        r->extra = r->prev = r->next = r->parent = r->firstChild = r->nextSibling = r->attached = nullptr;
    }
    bool listSound = false;
    {
        PgLock p(h);
        if (p && p.listOffset() <= static_cast<int32_t>(gmSize(h))) {
            p.data()->firstObj = nullptr;
            p.data()->extraBlock = nullptr;
            p.data()->palette = nullptr;
            // The layer lists are handles too; their counts mean nothing without them.
            memset(&p.data()->layers, 0, sizeof p.data()->layers);
            const TagListHead& res = p.data()->res;
            listSound = tagListValid(p.bytes() + p.listOffset(), static_cast<int32_t>(gmSize(h)) - p.listOffset(),
                                     res.count, res.bytes, res.mask);
        }
    }
    if (!listSound || obGetType(h) != kObtPage || !pgIsValid(h)) {
        gmFree(h);
        return nullptr;
    }
    return h;
}

// EnvRec is taken with its length, code and a sound tag list inside the block.
GmHandle checkedEnvRec(GmHandle h)
{
    int32_t n = gmPrefixSize(h);
    if (!h || n < kEnvRecSize || static_cast<uint32_t>(n) > gmSize(h)) {
        gmFree(h);
        return nullptr;
    }
    GmLock<unsigned char> p(h);
    const EnvRec* e = reinterpret_cast<const EnvRec*>(p.get());
    if (e->code != kEnvRecCode ||
        !tagListValid(p.get() + kEnvRecSize, n - kEnvRecSize, e->tagCount, e->tagBytes, e->tagMask)) {
        gmFree(h);
        return nullptr;
    }
    return h;
}

void freeRecordsNow()
{
    gmFree(g_envFormHdr);
    if (g_envPage) pgFree(g_envPage);
    gmFree(g_envRec);
    gmFree(g_envHome);
    g_envFormHdr = g_envPage = g_envRec = g_envHome = nullptr;
}
}  // namespace

void envFreeRecords() { freeRecordsNow(); }

const char* envSetupName() { return appIsRuntime() ? "~kzsetup" : "~qzsetup"; }

void envDefaultFormHdr(void* out80)
{
    FormRec* f = static_cast<FormRec*>(out80);
    memset(f, 0, kFrmRecSize);
    f->length = kFrmRecSize;
    f->type = kObtFormHeader;
    f->options = 0x2000;
    f->viewOptions = 22;
    f->view20 = 1;
    f->view22 = 16;
    f->view24 = 3;
    f->viewFlags = appIsRuntime() ? 0x4 : 0x2;
}

GmHandle envNewEnvRec()
{
    GmHandle h = gmReAlloc(nullptr, kEnvRecSize);
    if (!h) return nullptr;
    GmLock<EnvRec> e(h);
    e->length = kEnvRecSize;
    e->code = kEnvRecCode;
    e->options = appIsRuntime() ? 0x1002 : 0x822;
    e->zoom = -1;
    e->toolFlags = 0xFFFF;
    e->wsStyle = -1;
    e->flagColor = RGB(0, 0, 255);
    e->color70 = RGB(255, 255, 255);
    e->scrollStyle = 2;
    e->wsCustom = RGB(212, 255, 255);
    e->prefBits = 0x2;
    // The JPEG dialogs' own default level; a stored 0 would read as level 1.
    e->jpegLevel = 50;
    return h;
}

bool envCheckSetupVersion(const char* version, bool* upgrade)
{
    if (upgrade) *upgrade = false;
    if (!version) return false;
    if (lstrcmpiA(version, kSetupVersion) == 0) return true;
    if (lstrcmpiA(version, "3.0") == 0) {
        if (upgrade) *upgrade = true;
        return true;
    }
    return false;
}

bool envReadSetupFile(const char* path)
{
    uint32_t size = 0;
    HANDLE file = flOpenReadEx(path, &size, true);
    if (file == INVALID_HANDLE_VALUE) return false;
    int32_t left = static_cast<int32_t>(size);
    FileHeader hdr;
    bool ok = false;
    if (qzfCheckHdrMsg(file, &left, &hdr, kSetupType, nullptr) == kQzfHdrOk) {
        char version[9];
        memcpy(version, hdr.version, 8);
        version[8] = 0;
        bool upgrade = false;
        if (envCheckSetupVersion(version, &upgrade)) {
            GmHandle form = flReadPacket(file, &left);
            GmHandle page = form ? flReadPacket(file, &left) : nullptr;
            gmFree(g_envFormHdr);
            g_envFormHdr = checkedFormHdr(form);
            if (g_envPage) pgFree(g_envPage);
            g_envPage = checkedPage(page);
            if (page && left > 0) {
                GmHandle env = checkedEnvRec(flReadPacket(file, &left));
                if (env) {
                    gmFree(g_envRec);
                    g_envRec = env;
                    int32_t flags;
                    {
                        GmLock<EnvRec> e(env);
                        if (upgrade) e->prefBits |= 0x2;
                        flags = e->blockFlags;
                        // The start file moves into the settings; it is not written again.
                        e->blockFlags &= ~0x1;
                    }
                    // A block the flags announce is read even where the file
                    // ends, so that a cut there is told like any other.
                    bool whole = true;
                    if (flags & 0x1) {
                        GmHandle start = flReadPacket(file, &left);
                        whole = start != nullptr;
                        if (start) {
                            char name[MAX_PATH] = "";
                            GmLock<char> t(start);
                            int32_t n = gmPrefixSize(start) - 4;
                            if (n > 0) strCopyN(name, t.get() + 4, n < MAX_PATH - 1 ? n : MAX_PATH - 1);
                            cfgSetStr("StartFile", name);
                        }
                        gmFree(start);
                    }
                    if ((flags & 0x2) && whole) {
                        gmFree(g_envHome);
                        g_envHome = flReadPacket(file, &left);
                    }
                }
            }
            ok = g_envFormHdr && g_envPage;
        }
    }
    flClose(file);
    return ok;
}

bool envWriteSetup(HWND, const char* path)
{
    // Written beside and renamed over only when complete, so a failed write
    // never costs the previous set-up.
    char temp[MAX_PATH];
    if (!path || !flTempNameBeside(temp, path)) return false;
    HANDLE file = flCreate(temp, false);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool ok = qzfWriteHdrAs(file, kSetupType, kSetupVersion) != 0;
    // The header writer reports its own failure; the failure is told once.
    const bool reported = !ok;
    for (GmHandle h : {g_envFormHdr, g_envPage, g_envRec, g_envHome}) {
        if (!ok || !h) continue;
        if (h == g_envPage) pgUpdateLength(h);
        int32_t n = gmPrefixSize(h);
        if (h == g_envPage) {
            // Handles mean nothing on disk: the page goes out with its owned
            // lists and layer lists as none, and keeps them in memory.
            PgLock p(h);
            if (!p) { ok = false; continue; }
            PageData* d = p.data();
            const GmHandle first = d->firstObj, extra = d->extraBlock, palette = d->palette;
            const LayerState layers = d->layers;
            d->firstObj = d->extraBlock = d->palette = nullptr;
            memset(&d->layers, 0, sizeof d->layers);
            ok = n >= 4 && static_cast<uint32_t>(n) <= gmSize(h) && flWriteBlock(file, h) == static_cast<uint32_t>(n);
            d->firstObj = first;
            d->extraBlock = extra;
            d->palette = palette;
            d->layers = layers;
            continue;
        }
        ok = n >= 4 && static_cast<uint32_t>(n) <= gmSize(h) && flWriteBlock(file, h) == static_cast<uint32_t>(n);
    }
    flClose(file);
    if (ok) {
        flDelete(path);
        ok = flRename(temp, path);
    }
    if (!ok) {
        flDelete(temp);
        if (!reported) flReportError(nullptr, path, kFlErrWrite);
    }
    return ok;
}

bool envLoadRecords(const char* path)
{
    if (path && path[0] && flExists(path)) envReadSetupFile(path);
    if (!g_envPage) {
        GmHandle page = gmReAlloc(nullptr, kPgFixedSize);
        if (page) pgInitDefault(page);
        g_envPage = page;
    }
    if (g_envPage) g_envPage = pgEnsureMargins(g_envPage);
    if (!g_envFormHdr) {
        g_envFormHdr = gmReAlloc(nullptr, kFrmRecSize);
        if (g_envFormHdr) {
            GmLock<unsigned char> f(g_envFormHdr);
            envDefaultFormHdr(f.get());
        }
    }
    if (!g_envRec) g_envRec = envNewEnvRec();
    return g_envFormHdr && g_envPage && g_envRec;
}

void envSetDefFormHdr(const void* rec80)
{
    if (!g_envFormHdr || !rec80) return;
    GmLock<FormRec> f(g_envFormHdr);
    // A resource list read from the file stays behind the record, described
    // by the record's own header: a header copied from elsewhere would name
    // bytes that are not there.
    const TagListHead own = f->res;
    memcpy(f.get(), rec80, kFrmRecSize);
    f->res = own;
    f->length = kFrmRecSize + own.bytes;
}

GmHandle envGetDefPageRec() { return g_envPage; }
GmHandle envGetEnvRec() { return g_envRec; }
