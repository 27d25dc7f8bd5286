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
#include "tests/support/damage.h"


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

// Makes a scratch folder the temporary folder of this test process, so that
// tests running side by side never see each other's page files.
class OwnTempFolder {
public:
    OwnTempFolder()
    {
        GetEnvironmentVariableA("TMP", tmp_, sizeof tmp_);
        GetEnvironmentVariableA("TEMP", temp_, sizeof temp_);
        SetEnvironmentVariableA("TMP", dir_.path().c_str());
        SetEnvironmentVariableA("TEMP", dir_.path().c_str());
    }
    ~OwnTempFolder()
    {
        SetEnvironmentVariableA("TMP", tmp_[0] ? tmp_ : nullptr);
        SetEnvironmentVariableA("TEMP", temp_[0] ? temp_ : nullptr);
    }
private:
    ScratchDir dir_;
    char tmp_[MAX_PATH] = "";
    char temp_[MAX_PATH] = "";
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

// A form of three pages with a base page, a group whose member carries an
// attached object, extra-data blocks, layer lists, a palette, page and form
// resources and an optional form block. Current page -1, as read forms are.
inline GmHandle richForm()
{
    GmHandle form = frmNew();
    GmHandle title = gmFromStr("Survey");
    form = frmSetTitle(form, title);
    gmFree(title);
    PageNumbering num;
    memset(&num, 0, sizeof num);
    num.length = 80;
    num.location = 2;
    num.alignment = 1;
    num.format = 1;
    num.start = 1;
    LOGFONTA lf;
    memset(&lf, 0, sizeof lf);
    lf.lfHeight = -240;
    lf.lfWeight = 700;
    strcpy(lf.lfFaceName, "Arial");
    memcpy(num.font, &lf, sizeof lf);
    form = frmSetPageNumbering(form, &num);

    GmHandle base = pageWith({newRect("BaseBox", 500)});
    frmSetBasePage(form, base);

    GmHandle a = newRect("First", 1000);
    obSetExtra(a, prefixOf("extra data of First"));
    GmHandle m1 = newRect("Member1", 1200), m2 = newRect("Member2", 1300);
    obSetAttached(m2, newRect("Attached", 1400));
    GmHandle group = obMakeGroup(kObtGroup, m1, m2, nullptr);
    GmHandle p0 = pageWith({a, group, newRect("Last", 1500)});
    {
        PgLock p(p0);
        LayerState old = p.data()->layers;
        lyrFreeState(&old);
        LayerState& st = p.data()->layers;
        int16_t used[4] = {1, 0, 3, 0}, editable[1] = {1}, hidden[1] = {3};
        st.used = gmFromBytes(used, sizeof used);
        st.editable = gmFromBytes(editable, sizeof editable);
        st.hidden = gmFromBytes(hidden, sizeof hidden);
        st.usedCount = 2;
        st.editableCount = 1;
        st.hiddenCount = 1;
        st.current = 3;
    }
    GmHandle p1 = pageWith({newRect("Second", 2000)});
    p1 = pgSetTitle(p1, "Details");
    int32_t fit[5] = {20};
    p1 = pgSetRes(p1, kPgResFitWindow, fit, sizeof fit);
    {
        PgLock p(p1);
        p.data()->extraBlock = prefixOf("page extra block");
        p.data()->blockFlags |= kPgStoresExtra;
    }
    GmHandle p2 = pageWith({newRect("Third", 3000), newRect("Fourth", 3100)});
    {
        PgLock p(p2);
        p.data()->palette = prefixOf("palette bytes");
    }
    for (GmHandle p : {p0, p1, p2}) frmAddPage(form, p);
    GmLock<FormRec> f(form);
    f->formFlags |= kFrmHasBasePage;
    f->opt1 = prefixOf("first optional block");
    f->curPage = -1;
    return form;
}

// The bytes of a one-page form with one rectangle, laid out by hand:
// header, 66-byte form packet, 20-byte WSB, no page-size array, page block
// (448-byte page record, 10-byte layer state, 84-byte rectangle).
enum { kGoldenPage = 126, kGoldenPageRec = 448, kGoldenRect = 84, kGoldenSize = 126 + 448 + 10 + 84 };
inline Bytes goldenBytes()
{
    Bytes b;
    b.resize(40);
    memcpy(&b[0], "Quvane", 6);
    memcpy(&b[8], "3.0", 3);
    memcpy(&b[16], "FORM", 4);
    put32(b, 28, 0x5F000000);
    put32(b, 32, 522);
    // Form packet.
    size_t f = b.size();
    b.resize(f + 66);
    put32(b, f + 0, 66);
    put16(b, f + 4, 1002);
    put32(b, f + 6, 0x12345678);
    memcpy(&b[f + 10], "golden.qz", 9);
    put16(b, f + 32, 0x13);       // what the WSB below gives back
    put16(b, f + 34, 0x2040);
    put16(b, f + 36, 1);
    put16(b, f + 38, 4);
    put16(b, f + 44, 7);
    put32(b, f + 46, 0x01020304);
    put16(b, f + 60, -1);
    // WSB packet.
    size_t w = b.size();
    b.resize(w + 20);
    put32(b, w, 20);
    b[w + 4] = 1;                 // grid as points
    b[w + 5] = 1;                 // snap
    b[w + 7] = 5;
    put16(b, w + 8, 16);
    b[w + 10] = 2;
    put16(b, w + 12, 3);
    put32(b, w + 14, 2);
    // Page record: head, then 376 bytes of page data in file layout.
    size_t p = b.size();
    b.resize(p + kGoldenPageRec);
    put32(b, p + 0, kGoldenPageRec);
    put16(b, p + 4, 1000);
    b[p + 6] = 1;
    put32(b, p + 8, 6120);
    put32(b, p + 12, 7920);
    put32(b, p + 16, 12240);
    put32(b, p + 20, 15840);
    put32(b, p + 44, 0xFFFF);
    put32(b, p + 48, 0xFFFF);
    size_t d = p + 72;
    b[d + 3] = 1;                 // portrait
    put16(b, d + 6, 3);           // inches
    put16(b, d + 72, 2);          // page settings block, as defaults fill it
    put16(b, d + 78, 16);
    put16(b, d + 188, 1);         // field properties head
    put16(b, d + 316, 1);         // one object
    put32(b, d + 318, kGoldenRect + 10);
    put32(b, d + 330, 0x2);       // layer state follows
    put32(b, d + 336, 10);
    // Layer state: nothing used, current layer 1.
    for (int v : {0, 0, 1, 0, 0}) append16(b, v);
    // The rectangle "Box".
    size_t r = b.size();
    b.resize(r + kGoldenRect);
    put32(b, r + 0, kGoldenRect);
    put16(b, r + 4, kObtRectangle);
    b[r + 6] = 1;
    b[r + 7] = 4;
    put32(b, r + 8, 1440);
    put32(b, r + 12, 2880);
    put32(b, r + 16, 720);
    put32(b, r + 20, 360);
    put16(b, r + 28, 15);
    b[r + 30] = 1;
    put32(b, r + 36, 0x00336699);
    put32(b, r + 44, 0xFFFF);
    put32(b, r + 48, 0xFFFF);
    memcpy(&b[r + 72], "Box", 4);
    b[r + 76] = 7;
    b[r + 80] = 9;
    return b;
}
