// Database token files: writing, reading, their failures and the database
// path a name resolves to.
#include <gtest/gtest.h>
#include <string>
#include "formlogic/tkn.h"
#include "tests/foundation/fltestdir.h"
#include "tests/support/msgrecorder.h"

namespace {
std::string dbPath(const char* name)
{
    GmHandle h = dbuGetDbPath(nullptr, name);
    std::string s = "<none>";
    if (h) {
        // The lock lives only inside this block, so the handle is unlocked again before gmFree
        // gets it.
        GmLock<char> p(h);
        s = p.get();
    }
    gmFree(h);
    return s;
}

// Makes a folder current for the lifetime of the guard.
struct CurrentDir {
    // Holds the folder to go back to. A guard declared after an FlTestDir is destroyed before it,
    // so the process has left the folder by the time that object's destructor runs.
    char saved[MAX_PATH];
    explicit CurrentDir(const std::string& dir)
    {
        GetCurrentDirectoryA(MAX_PATH, saved);
        SetCurrentDirectoryA(dir.c_str());
    }
    ~CurrentDir() { SetCurrentDirectoryA(saved); }
};
}  // namespace

TEST(Token, WrittenAndReadBack)
{
    FlTestDir dir;
    MsgRecorder rec;
    LeakCheck leaks;
    const std::string path = dir.path("orders.tkn");
    ASSERT_TRUE(tknWriteFile(path.c_str(), "orders.xdb"));
    EXPECT_EQ(FlTestDir::read(path), "[file type = dbtoken]\r\norders.xdb");
    // Starting from "junk" shows that the read really overwrote the buffer.
    char name[260] = "junk";
    EXPECT_TRUE(tknReadDbName(nullptr, path.c_str(), name, sizeof name, true));
    EXPECT_STREQ(name, "orders.xdb");
    // Writing again replaces the token; nothing is left beside it.
    ASSERT_TRUE(tknWriteFile(path.c_str(), "C:\\data\\other.xdb"));
    EXPECT_EQ(FlTestDir::read(path), "[file type = dbtoken]\r\nC:\\data\\other.xdb");
    WIN32_FIND_DATAA f;
    // FindFirstFileA already fills in the first entry, so the loop counts before it asks for the
    // next. The folder entries "." and ".." match the pattern too and are left out by their
    // attribute.
    HANDLE h = FindFirstFileA((dir.dir() + "*.*").c_str(), &f);
    int files = 0;
    do {
        if (!(f.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++files;
    } while (FindNextFileA(h, &f));
    FindClose(h);
    EXPECT_EQ(files, 1);
    EXPECT_EQ(rec.count(), 0u);

    // The folder is missing, so the file cannot be created. The count of 0 just before makes this
    // box the first of the whole test.
    EXPECT_FALSE(tknWriteFile(dir.path("no such folder\\x.tkn").c_str(), "a.xdb"));
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "Can not save to\r\n  " + dir.path("no such folder\\x.tkn"));
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(Token, FirstLines)
{
    FlTestDir dir;
    MsgRecorder rec;
    // The first line needs its brackets, an equals sign and exactly the word dbtoken. Letter case,
    // blanks around the words and the kind of line end do not matter, and both "type" and "file
    // type" serve as the key. The name is the second line alone.
    const struct {
        const char* bytes;
        bool ok;
        const char* name;
    } cases[] = {
        {"[TYPE=DBToken]\r\nx.xdb", true, "x.xdb"},
        {"[ kind =  dbtoken  ]\nx.xdb\r\nmore", true, "x.xdb"},
        {"[FILE TYPE = DBTOKEN]\r\nx.xdb\r\n", true, "x.xdb"},
        {"file type = dbtoken\r\nx.xdb", false, ""},
        {"[type=dbtokens]\r\nx.xdb", false, ""},
        {"[type dbtoken]\r\nx.xdb", false, ""},
    };
    for (const auto& c : cases) {
        const std::string path = dir.write("t.tkn", c.bytes);
        char name[260];
        EXPECT_EQ(tknReadDbName(nullptr, path.c_str(), name, sizeof name, false), c.ok) << c.bytes;
        if (c.ok) {
            EXPECT_STREQ(name, c.name);
        }
        // Opening applies the same first-line check as reading the name, so both must agree in
        // each case.
        HANDLE h = tknOpenFile(nullptr, path.c_str(), false);
        EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.ok);
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
    EXPECT_EQ(rec.count(), 0u);   // quiet without report
}

TEST(Token, FailuresAreReported)
{
    FlTestDir dir;
    MsgRecorder rec;
    char name[260];
    const std::string missing = dir.path("missing.tkn");
    EXPECT_FALSE(tknReadDbName(nullptr, missing.c_str(), name, sizeof name, true));
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "Can not open the token file:\r\n " + missing);
    EXPECT_NE(rec.last().type & MB_ICONSTOP, 0u);

    // An empty file opens without trouble but yields no first line, which counts as a read error
    // and not as a wrong format.
    const std::string empty = dir.write("empty.tkn", "");
    EXPECT_FALSE(tknReadDbName(nullptr, empty.c_str(), name, sizeof name, true));
    EXPECT_EQ(rec.last().text, "Error reading the token file: \r\n " + empty);

    const std::string wrong = dir.write("wrong.tkn", "file type = dbtoken\r\nx.xdb");
    EXPECT_FALSE(tknReadDbName(nullptr, wrong.c_str(), name, sizeof name, true));
    EXPECT_EQ(rec.last().text, "The file is not in correct token file format: \r\n " + wrong);

    // A first line with no line end and one with nothing after it both count as a missing name.
    for (const char* bytes : {"[file type = dbtoken]", "[file type = dbtoken]\r\n"}) {
        const std::string none = dir.write("none.tkn", bytes);
        EXPECT_FALSE(tknReadDbName(nullptr, none.c_str(), name, sizeof name, true));
        EXPECT_EQ(rec.last().text, "No database name in the token file: \r\n " + none);
    }
    // One box each for the missing, empty and wrong files, and two from the loop.
    EXPECT_EQ(rec.count(), 5u);
}

TEST(Token, LongNamesAreCut)
{
    FlTestDir dir;
    // 256 + 4 = 260 characters, one more than the 259 that come back even though the buffer has
    // room for 400. A cut name still counts as success.
    const std::string long260 = std::string(256, 'n') + ".xdb";
    const std::string path = dir.write("long.tkn", "[file type = dbtoken]\r\n" + long260);
    char name[400];
    ASSERT_TRUE(tknReadDbName(nullptr, path.c_str(), name, sizeof name, false));
    EXPECT_EQ(std::string(name), long260.substr(0, 259));
    // Here the buffer is the smaller limit: 8 bytes hold seven characters and the NUL.
    char small[8];
    ASSERT_TRUE(tknReadDbName(nullptr, path.c_str(), small, sizeof small, false));
    EXPECT_STREQ(small, "nnnnnnn");
}

TEST(Token, DatabasePaths)
{
    FlTestDir d, e;
    MsgRecorder rec;
    d.write("orders.tkn", "[file type = dbtoken]\r\norders.xdb");
    d.write("abs.tkn", "[file type = dbtoken]\r\nC:\\shared\\all.xdb");
    // The current folder is deliberately not the one holding the tokens, so a relative name that
    // resolves to ddir can only have taken its folder from the token's path.
    CurrentDir here(e.dir());
    std::string ddir = d.dir();
    EXPECT_EQ(dbPath((ddir + "orders.tkn").c_str()), ddir + "orders.xdb");
    // The extension is matched without regard to case, and the file name in the result comes from
    // the token's text, not from the path passed in.
    EXPECT_EQ(dbPath((ddir + "ORDERS.TKN").c_str()), ddir + "orders.xdb");
    EXPECT_EQ(dbPath((ddir + "abs.tkn").c_str()), "C:\\shared\\all.xdb");
    // Without a saved form a relative name stays as it is.
    EXPECT_EQ(dbPath("plain.xdb"), "plain.xdb");
    EXPECT_EQ(dbPath("  C:\\x\\y.xdb  "), "C:\\x\\y.xdb");
    EXPECT_EQ(dbPath(""), "<none>");
    EXPECT_EQ(dbPath(nullptr), "<none>");
    EXPECT_EQ(rec.count(), 0u);
    // A token that cannot be opened gives no path and does show a box, unlike the empty and null
    // names above.
    EXPECT_EQ(dbPath("missing.tkn"), "<none>");
    EXPECT_EQ(rec.count(), 1u);
}

TEST(Token, TokenNames)
{
    // Only the extension of the last path component counts, so a dot or a ".tkn" in a folder name
    // changes nothing.
    EXPECT_TRUE(tknIsTokenPath("orders.TKN"));
    EXPECT_TRUE(tknIsTokenPath("C:\\a.b\\orders.tkn"));
    EXPECT_FALSE(tknIsTokenPath("orders.tkn.bak"));
    EXPECT_FALSE(tknIsTokenPath("C:\\a.tkn\\orders"));
    EXPECT_FALSE(tknIsTokenPath("orders"));
    EXPECT_FALSE(tknIsTokenPath(nullptr));
}
