// Helpers of the page-file and page-store tests: a scratch folder, forms
// with pages and objects, file bytes, and record-by-record comparison.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>
#include "foundation/flfile.h"
#include "model/frm.h"
#include "model/objtree.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "model/pgdata.h"
#include "model/pgs.h"
#include "model/qzfobj.h"
#include "tests/model/objtest_util.h"

typedef std::vector<uint8_t> Bytes;

// A folder of its own under the temporary folder, removed with its files.
class ScratchDir {
public:
    ScratchDir()
    {
        char base[MAX_PATH];
        GetTempPathA(sizeof base, base);
        static int serial = 0;
        path_ = std::string(base) + "pfiletest" + std::to_string(GetCurrentProcessId()) + "_" +
                std::to_string(++serial);
        CreateDirectoryA(path_.c_str(), nullptr);
    }
    ~ScratchDir()
    {
        for (const std::string& f : files()) DeleteFileA((path_ + "\\" + f).c_str());
        RemoveDirectoryA(path_.c_str());
    }
    std::string file(const std::string& name) const { return path_ + "\\" + name; }
    const std::string& path() const { return path_; }
    std::vector<std::string> files() const { return filesIn(path_, "*"); }
    static std::vector<std::string> filesIn(const std::string& folder, const std::string& pattern)
    {
        std::vector<std::string> out;
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA((folder + "\\" + pattern).c_str(), &fd);
        if (h == INVALID_HANDLE_VALUE) return out;
        do {
            if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) out.push_back(fd.cFileName);
        } while (FindNextFileA(h, &fd));
        FindClose(h);
        return out;
    }
private:
    std::string path_;
};

// The "~qz" page files in the temporary folder.
inline std::vector<std::string> tempPageFiles()
{
    char folder[MAX_PATH];
    tmpGetFolder(folder);
    std::string f = folder;
    if (!f.empty() && f.back() == '\\') f.pop_back();
    return ScratchDir::filesIn(f, "~qz*.tmp");
}

inline Bytes readBytes(const std::string& path)
{
    Bytes b;
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return b;
    DWORD size = GetFileSize(h, nullptr), got = 0;
    b.resize(size);
    if (size) ReadFile(h, b.data(), size, &got, nullptr);
    CloseHandle(h);
    b.resize(got);
    return b;
}

inline void writeBytes(const std::string& path, const Bytes& b)
{
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD put = 0;
    if (!b.empty()) WriteFile(h, b.data(), static_cast<DWORD>(b.size()), &put, nullptr);
    CloseHandle(h);
}

inline void put16(Bytes& b, size_t at, int v) { int16_t w = static_cast<int16_t>(v); memcpy(&b[at], &w, 2); }
inline void put32(Bytes& b, size_t at, int32_t v) { memcpy(&b[at], &v, 4); }
inline int32_t get32(const Bytes& b, size_t at) { int32_t v; memcpy(&v, &b[at], 4); return v; }
inline int16_t get16(const Bytes& b, size_t at) { int16_t v; memcpy(&v, &b[at], 2); return v; }
inline void append16(Bytes& b, int v) { b.resize(b.size() + 2); put16(b, b.size() - 2, v); }
inline void append32(Bytes& b, int32_t v) { b.resize(b.size() + 4); put32(b, b.size() - 4, v); }

// Bytes equal except the header's time of writing (offset 28).
inline bool sameExceptTime(Bytes a, Bytes b)
{
    if (a.size() != b.size() || a.size() < 40) return false;
    memset(&a[28], 0, 4);
    memset(&b[28], 0, 4);
    return a == b;
}

inline int countOf(const Bytes& hay, const std::string& needle)
{
    int n = 0;
    for (size_t i = 0; i + needle.size() <= hay.size(); ++i)
        if (memcmp(&hay[i], needle.data(), needle.size()) == 0) ++n;
    return n;
}

// A named rectangle of the shape layout (8 bytes of type data).
inline GmHandle newRect(const char* name, int32_t x, int32_t fill = 0x00FF0000)
{
    GmHandle h = newObj(kObtRectangle, 8);
    {
        GmLock<ObjRec> r(h);
        r->cx = x;
        r->cy = 2 * x;
        r->width = 720;
        r->height = 360;
        r->lineWidth = 15;
        r->fillKind = kFillSolid;
        r->fillColor = fill;
        unsigned char* d = reinterpret_cast<unsigned char*>(r.get()) + kObHeaderSize;
        d[0] = 7;
        d[4] = 9;
    }
    char buf[32];
    strcpy(buf, name);
    return obSetName(h, buf);
}

// A check box (a type stored scrambled) with an 80-byte type data block.
inline GmHandle newCheck(const char* name)
{
    GmHandle h = newObj(kObtCheckbox, 80);
    char buf[32];
    strcpy(buf, name);
    return obSetName(h, buf);
}

inline GmHandle prefixOf(const std::string& text) { return gmPrefixFromStr(text.c_str()); }

// A new page with the objects appended in order.
inline GmHandle pageWith(const std::vector<GmHandle>& objs)
{
    GmHandle page = pgNewRecord(nullptr);
    for (GmHandle o : objs) pgAppendObj(page, o);
    return page;
}

// Every record of a page in file order (the page record's tree, then each
// object's tree), as its file layout and its extra-data block.
inline std::vector<Bytes> recordsOf(GmHandle page)
{
    std::vector<Bytes> out;
    auto addTree = [&](GmHandle root, auto&& self) -> void {
        for (GmHandle h = root; h; h = obGetNextSibling(h)) {
            obGetRecSize(h, 0);
            GmHandle f = qzfObjToFile(h);
            Bytes b;
            if (f) {
                GmLock<uint8_t> p(f);
                b.assign(p.get(), p.get() + get32(Bytes(p.get(), p.get() + 4), 0));
            }
            gmFree(f);
            if (GmHandle x = obGetExtra(h)) {
                GmLock<uint8_t> p(x);
                b.insert(b.end(), p.get(), p.get() + gmPrefixSize(x));
            }
            out.push_back(b);
            if (GmHandle c = obGetFirstChild(h)) self(c, self);
            if (GmHandle a = obGetAttached(h)) self(a, self);
        }
    };
    GmHandle first = pgGetFirstObj(page);
    pgStoredSize(page);
    addTree(page, addTree);
    for (GmHandle h = first; h; h = obGetNext(h)) addTree(h, addTree);
    return out;
}

inline void expectSameRecords(GmHandle a, GmHandle b, const std::string& what)
{
    std::vector<Bytes> ra = recordsOf(a), rb = recordsOf(b);
    ASSERT_EQ(ra.size(), rb.size()) << what;
    for (size_t i = 0; i < ra.size(); ++i) EXPECT_EQ(ra[i], rb[i]) << what << ", record " << i;
}

inline PageEntry entryOf(GmHandle form, int i)
{
    PageEntry* d = frmLockPgd(form);
    PageEntry e = d[i];
    frmUnlockPgd(form);
    return e;
}

// The blocks that live for the program's run (the user's default page, the
// reset layer lists) exist before a test takes its leak baseline.
class WarmTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frmFree(frmNew());
        pgFree(pgNewRecord(nullptr));
    }
};
