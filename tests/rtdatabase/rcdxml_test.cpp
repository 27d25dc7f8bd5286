// The XML record file: its exact bytes, escaped values and valid names in
// UTF-8, the free-space check before anything is touched, a refused
// overwrite and a failed write keeping the old file, and the dialogs of the
// two commands.
#include <gtest/gtest.h>
#include "foundation/fldlg.h"
#include "foundation/flfile.h"
#include "rtdatabase/rcddb.h"
#include "rtdatabase/rcdimage.h"
#include "rtdatabase/rcdimport.h"
#include "rtdatabase/rcdxml.h"
#include "tests/rtdatabase/rdbtest_util.h"
#include "tests/support/msgrecorder.h"

using namespace rdbtest;

namespace {
// Writes the record shown in a form window to an XML file and checks the bytes, the messages and
// what is left on disk. The free-space, write and file-dialog calls are replaced through global
// hooks, and the two hook structs put the old ones back when their scope ends. These are the lines
// expected for the record that Xml::window() sets up: Customer is filled and the other fields are
// empty. The fifth field has no name and so appears as Field_4.
const char kLines[] =
    "<Customer> A&lt;B &amp; \xC3\xA9 </Customer>\r\n<Qty>  </Qty>\r\n<Note>  </Note>\r\n"
    "<Count>  </Count>\r\n<Field_4>  </Field_4>\r\n<Price>  </Price>\r\n";

// The hook has no parameter for test data, so the figure is passed through this global.
uint64_t g_free = 0;
BOOL WINAPI fakeFree(LPCSTR, PULARGE_INTEGER avail, PULARGE_INTEGER total, PULARGE_INTEGER free)
{
    // All three figures are the same, so the result doesn't depend on which one the caller looks
    // at.
    avail->QuadPart = total->QuadPart = free->QuadPart = g_free;
    return TRUE;
}

// The member initializer saves the hooks before the constructor body changes them. Only the
// free-space call is replaced; the others keep working.
struct FreeSpace {
    FlOsHooks saved = flGetOsHooks();
    explicit FreeSpace(uint64_t n)
    {
        g_free = n;
        FlOsHooks h = saved;
        h.diskFreeEx = fakeFree;
        flSetOsHooks(&h);
    }
    ~FreeSpace() { flSetOsHooks(&saved); }
};

struct FailWrites {
    FlOsHooks saved = flGetOsHooks();
    static BOOL WINAPI fail(HANDLE, LPCVOID, DWORD, LPDWORD done, LPOVERLAPPED)
    {
        // Reports zero bytes written along with the failure, as a full disk would.
        if (done) *done = 0;
        SetLastError(ERROR_DISK_FULL);
        return FALSE;
    }
    FailWrites()
    {
        FlOsHooks h = saved;
        h.writeFile = fail;
        flSetOsHooks(&h);
    }
    ~FailWrites() { flSetOsHooks(&saved); }
};

// Title and extension record the last dialog shown. The answer is the path to return, and an empty
// one stands for Cancel.
std::string g_title, g_ext, g_xmlAnswer;
BOOL answerXmlDialog(bool, OPENFILENAMEA* ofn)
{
    g_title = ofn->lpstrTitle ? ofn->lpstrTitle : "";
    g_ext = ofn->lpstrDefExt ? ofn->lpstrDefExt : "";
    if (g_xmlAnswer.empty()) return FALSE;
    snprintf(ofn->lpstrFile, ofn->nMaxFile, "%s", g_xmlAnswer.c_str());
    return TRUE;
}

struct Xml : testing::Test {
    DbHooks hooks;
    HWND host = nullptr;
    RdbDir dir;
    void SetUp() override { host = newHost(); }
    void TearDown() override
    {
        // Done here so that the runner is also removed when a test ends early.
        flSetDialogRunner(nullptr);
        if (IsWindow(host)) DestroyWindow(host);
    }
    HWND window()
    {
        HWND v = orderWindow(host, dir + "order.qz");
        GmHandle id = rcdFormIdOf(v);
        // The value holds "<", "&" and the byte E9, so both escaping and the change to UTF-8 show
        // in the output.
        GmHandle img = rcdSetNamedText(rcdEmptyImage(id), id, "Customer", "A<B & \xE9");
        // The record has to be placed in the window, because the writer is given only the window
        // and a path.
        EXPECT_EQ(1, rcdShowImported(v, img, false));
        gmFree(img);
        gmFree(id);
        return v;
    }
    std::string text(const std::string& path)
    {
        const Bytes b = fileBytes(path);
        return std::string(b.begin(), b.end());
    }
};
}  // namespace

TEST_F(Xml, FileBytesAreDeclarationRootAndOneLinePerField)
{
    // The window is made before the LeakCheck starts, so its own allocations aren't counted.
    HWND v = window();
    const std::string path = dir + "rec.xml";
    LeakCheck leaks;
    EXPECT_TRUE(xmlWriteRecordTo(v, path.c_str()));
    EXPECT_EQ(std::string("<?xml version=\"1.0\"?>\r\n<Zolt_Record>\r\n") + kLines + "</Zolt_Record>\r\n",
              text(path));
    EXPECT_EQ(0, leaks.delta());
}

TEST_F(Xml, FreeSpaceIsCheckedBeforeTheOldFileIsTouched)
{
    HWND v = window();
    const std::string path = dir + "full.xml";
    putFile(path, Bytes{'o', 'l', 'd'});
    // The field lines without the closing NUL, plus 54 bytes around them: 23 for the declaration,
    // 15 for the opening root and 16 for the closing root, each with its CR LF.
    const uint64_t need = sizeof kLines - 1 + 54;
    MsgRecorder rec;
    {
        FreeSpace space(need - 1);
        EXPECT_FALSE(xmlWriteRecordTo(v, path.c_str()));
    }
    // A single message shows that the space check comes before the overwrite question.
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ("Not enouth disk space for saving file", rec.last().text);
    EXPECT_EQ("old", text(path));
    rec.clear();
    // The old file still exists, so the second attempt asks about overwriting and needs this OK.
    rec.answer(IDOK);
    {
        FreeSpace space(need);
        EXPECT_TRUE(xmlWriteRecordTo(v, path.c_str()));
    }
    EXPECT_EQ(need, text(path).size());
}

TEST_F(Xml, ARefusedOverwriteOrAFailedWriteKeepsTheOldFile)
{
    HWND v = window();
    const std::string path = dir + "kept.xml";
    putFile(path, Bytes{'o', 'l', 'd'});
    MsgRecorder rec;
    rec.answer(IDCANCEL);
    EXPECT_FALSE(xmlWriteRecordTo(v, path.c_str()));
    EXPECT_EQ("old", text(path));
    rec.clear();
    rec.answer(IDOK);
    {
        FailWrites fail;
        EXPECT_FALSE(xmlWriteRecordTo(v, path.c_str()));
    }
    EXPECT_EQ("old", text(path));
    // The overwrite question comes first, then at least one message about the failed write; the
    // last one must name the path.
    ASSERT_GE(rec.count(), 2u);
    EXPECT_NE(std::string::npos, rec.last().text.find(path));
    // Nothing is left beside it.
    WIN32_FIND_DATAA fd;
    int files = 0;
    HANDLE h = FindFirstFileA((dir + "*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        // Counts plain files other than the form's own order.qz. Only kept.xml may remain, so a
        // leftover temporary file would make it 2.
        do files += !(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && strcmp(fd.cFileName, "order.qz") != 0;
        while (FindNextFileA(h, &fd));
        FindClose(h);
    }
    EXPECT_EQ(1, files);
}

TEST_F(Xml, ExportAsksForTheFileAndImportOnlyLetsOnePick)
{
    HWND v = window();
    flSetDialogRunner(answerXmlDialog);
    g_xmlAnswer = dir + "picked.xml";
    // A null name makes the call ask for the file.
    EXPECT_TRUE(xmlWriteRecord(v, nullptr));
    EXPECT_EQ("Export To XML", g_title);
    EXPECT_EQ("xml", g_ext);
    EXPECT_TRUE(flExists(g_xmlAnswer.c_str()));
    // A name given is taken (and freed) without a dialog.
    g_title.clear();
    // The call takes over the name handle, so the test must not free it. The title cleared just
    // before stays empty if no dialog was shown.
    EXPECT_TRUE(xmlWriteRecord(v, gmFromStr((dir + "named.xml").c_str())));
    EXPECT_EQ("", g_title);
    EXPECT_TRUE(flExists((dir + "named.xml").c_str()));
    // Cancelled: nothing.
    g_xmlAnswer.clear();
    EXPECT_FALSE(xmlWriteRecord(v, nullptr));
    // Import: the open dialog without a name, nothing with one; always false.
    g_xmlAnswer = dir + "picked.xml";
    EXPECT_FALSE(xmlReadRecord(v, nullptr));
    EXPECT_EQ("Import XML File", g_title);
    g_title.clear();
    // With a name given no dialog opens, and the handle is again left to the call.
    EXPECT_FALSE(xmlReadRecord(v, gmFromStr("x.xml")));
    EXPECT_EQ("", g_title);
}
