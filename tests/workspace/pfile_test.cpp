// Page files: a whole form saved and opened again, a fixture laid out by
// hand, the page-size array, the safe save and scrambled bodies.
#include <gtest/gtest.h>
#include "model/fopen.h"
#include "tests/model/pfiletest_util.h"
#include "tests/support/msgrecorder.h"
#include "workspace/ws.h"

namespace {
class PageFile : public WarmTest {};

// A form block is a fixed record of kFrmRecSize bytes followed by its resources, whose length is
// kept in res.bytes. The bytes are copied out while the lock is held, so two forms can be compared
// after both locks have gone.
Bytes formResources(GmHandle form)
{
    GmLock<uint8_t> p(form);
    FormRec* f = reinterpret_cast<FormRec*>(p.get());
    return Bytes(p.get() + kFrmRecSize, p.get() + kFrmRecSize + f->res.bytes);
}

// Copies a block that carries its own length, as measured by gmPrefixSize. A handle that locks to
// null gives an empty result, so a caller comparing two of these must first check that there is
// something to compare.
Bytes prefixBytes(GmHandle h)
{
    GmLock<uint8_t> p(h);
    return p ? Bytes(p.get(), p.get() + gmPrefixSize(h)) : Bytes();
}

std::string firstName(GmHandle page)
{
    // Starts empty, so an object for which obGetName writes nothing reads as an empty name and not
    // as stack contents.
    char name[32] = "";
    obGetName(pgGetFirstObj(page), name);
    return name;
}
}  // namespace

// Saves a form built in memory, opens the file and compares the two forms part by part. It then
// saves the opened form and compares the files, so a field lost in reading also shows up as a
// differing byte.
TEST_F(PageFile, WholeFormComesBackRecordByRecordAndSavesAgainIdentically)
{
    // Counting starts before the first handle is made, and delta() is read after everything has
    // been freed, so a handle lost anywhere between makes it non-zero.
    LeakCheck leaks;
    ScratchDir dir, dir2;
    // Two folders but one file name: a file records its own name, so different names would make
    // the byte comparison at the end fail.
    const std::string a = dir.file("form.qz"), b = dir2.file("form.qz");
    GmHandle form = richForm();
    ASSERT_TRUE(qzfSaveForm(nullptr, a.c_str(), form, false, true));

    GmHandle page = nullptr;
    GmHandle opened = qzfOpenForm(nullptr, a.c_str(), 0, &page);
    ASSERT_NE(opened, nullptr);
    ASSERT_NE(page, nullptr);
    GmHandle ws = wsNew(opened);
    ASSERT_EQ(wsGetPageCount(ws), 3);
    // Only page 0 was asked for on opening. wsGetPage has to fetch pages 1 and 2 from the file, so
    // this loop also tests loading on demand.
    for (int i = 0; i < 3; ++i) {
        GmHandle back = wsGetPage(ws, static_cast<int16_t>(i));
        ASSERT_NE(back, nullptr) << i;
        expectSameRecords(pgdGetPage(frmGetPgd(form), i), back, "page " + std::to_string(i));
    }
    expectSameRecords(frmGetBasePage(form), frmGetBasePage(opened), "base page");
    EXPECT_EQ(formResources(opened), formResources(form));
    PageNumbering n1, n2;
    ASSERT_TRUE(frmGetPageNumbering(form, &n1));
    ASSERT_TRUE(frmGetPageNumbering(opened, &n2));
    EXPECT_EQ(memcmp(&n1, &n2, sizeof n1), 0);
    {
        GmLock<FormRec> f(opened);
        // Without this check two absent blocks would both come back empty and pass the comparison
        // below.
        EXPECT_GT(prefixBytes(f->opt1).size(), 4u);
        GmLock<FormRec> o(form);
        EXPECT_EQ(prefixBytes(f->opt1), prefixBytes(o->opt1));
        // The current page is a matter of the session, not of the file: it is -1 even though page
        // 0 was loaded on opening.
        EXPECT_EQ(f->curPage, -1);
        EXPECT_EQ(f->viewOptions, o->viewOptions);
    }
    // The member's attached object and the first object's extra data.
    GmHandle group = obGetNext(pgGetFirstObj(page));
    ASSERT_EQ(obGetType(group), kObtGroup);
    GmHandle member2 = obGetNextSibling(obGetFirstChild(group));
    EXPECT_EQ(obGetParent(member2), group);
    ASSERT_NE(obGetAttached(member2), nullptr);
    // The attached object is reached through its member, and its own parent link is null although
    // that member sits in a group.
    EXPECT_EQ(obGetParent(obGetAttached(member2)), nullptr);
    EXPECT_NE(obGetExtra(pgGetFirstObj(page)), nullptr);

    ASSERT_TRUE(qzfSaveForm(nullptr, b.c_str(), opened, false, false));
    // The time of saving differs between the two files, so it is left out; all other bytes must
    // match.
    EXPECT_TRUE(sameExceptTime(readBytes(a), readBytes(b)));
    // The workspace owns the form given to wsNew, so opened gets no frmFree of its own. Freeing it
    // here as well would free it twice.
    wsFree(ws);
    frmFree(form);
    EXPECT_EQ(leaks.delta(), 0);
}

// The bytes come from a layout written by hand and not from qzfSaveForm, so a mistake shared by
// the writer and the reader can't cancel itself out here.
TEST_F(PageFile, HandMadeFixtureIsReadAndWrittenBackIdentically)
{
    LeakCheck leaks;
    MsgRecorder boxes;
    ScratchDir dir, dir2;
    const Bytes golden = goldenBytes();
    ASSERT_EQ(golden.size(), static_cast<size_t>(kGoldenSize));
    writeBytes(dir.file("golden.qz"), golden);

    // Opened without a page: the single page has no size until it is loaded.
    GmHandle form = qzfOpenForm(nullptr, dir.file("golden.qz").c_str(), -1, nullptr);
    ASSERT_NE(form, nullptr);
    PageEntry e = entryOf(form, 0);
    EXPECT_EQ(e.offset, kGoldenPage);
    EXPECT_EQ(e.size, 0);
    EXPECT_EQ(e.state, kPgdInForm);
    frmFree(form);

    GmHandle page = nullptr;
    form = qzfOpenForm(nullptr, dir.file("golden.qz").c_str(), 0, &page);
    ASSERT_NE(form, nullptr);
    ASSERT_NE(page, nullptr);
    {
        GmLock<FormRec> f(form);
        EXPECT_EQ(f->type, 1002);
        EXPECT_EQ(f->updateTime, 0x12345678);
        EXPECT_EQ(f->pageCount, 1);
        EXPECT_EQ(f->options, 0x2040);
        EXPECT_EQ(f->style, 4);
        EXPECT_EQ(f->viewOptions, 0x13);
        EXPECT_EQ(f->view20, 5);
        EXPECT_EQ(f->view21, 2);
        EXPECT_EQ(f->view22, 16);
        EXPECT_EQ(f->view24, 3);
        EXPECT_EQ(f->viewFlags, 2u);
        EXPECT_EQ(f->kept36, 7);
        EXPECT_EQ(f->kept38, 0x01020304);
        EXPECT_EQ(f->basePage, nullptr);
    }
    // Loading the page fills in the size that was 0 above: the page record, 10 bytes of layer
    // state and the rectangle's packet.
    EXPECT_EQ(entryOf(form, 0).size, kGoldenPageRec + 10 + kGoldenRect);
    EXPECT_EQ(entryOf(form, 0).page, page);
    char path[MAX_PATH];
    ASSERT_TRUE(frmGetFileName(form, path));
    EXPECT_EQ(std::string(path), dir.file("golden.qz"));
    ObjRec box = header(pgGetFirstObj(page));
    EXPECT_EQ(box.type, kObtRectangle);
    EXPECT_EQ(box.cx, 1440);
    EXPECT_EQ(box.cy, 2880);
    EXPECT_EQ(box.fillColor, 0x00336699);
    EXPECT_EQ(box.length, 86 + 4 + 8);
    EXPECT_EQ(firstName(page), "Box");
    EXPECT_EQ(obGetNext(pgGetFirstObj(page)), nullptr);

    ASSERT_TRUE(qzfSaveForm(nullptr, dir2.file("golden.qz").c_str(), form, false, false));
    EXPECT_TRUE(sameExceptTime(readBytes(dir2.file("golden.qz")), golden));
    // Neither of the two opens nor the save may show a message, since the recorder has been
    // running from the start.
    EXPECT_EQ(boxes.count(), 0u);
    frmFree(form);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(PageFile, TwoPagesHaveASizeArrayAndTheDirectoryFollowsIt)
{
    LeakCheck leaks;
    ScratchDir dir;
    GmHandle form = frmNew();
    frmAddPage(form, pageWith({newRect("A", 100)}));
    frmAddPage(form, pageWith({newRect("B", 200), newRect("C", 300)}));
    ASSERT_TRUE(qzfSaveForm(nullptr, dir.file("two.qz").c_str(), form, false, false));
    Bytes b = readBytes(dir.file("two.qz"));
    // The form packet starts at 40 and its length counts its own four bytes, so 40 plus that
    // length is the byte after it. The view settings then take 20 bytes; in the hand-made fixture
    // they lie from 106 to 126.
    const size_t p = 40 + get32(b, 40) + 20;   // no optional blocks, no base page
    // The array's length counts itself: 4 bytes for the length and 4 for each of two page sizes
    // make 12.
    ASSERT_EQ(get32(b, p), 12);
    const int32_t s0 = get32(b, p + 4), s1 = get32(b, p + 8);
    // The pages fill the rest of the file, so the two sizes must add up to what follows the array.
    EXPECT_EQ(static_cast<size_t>(s0 + s1), b.size() - p - 12);
    EXPECT_EQ(s0, pgStoredSize(pgdGetPage(frmGetPgd(form), 0)));

    GmHandle opened = qzfOpenForm(nullptr, dir.file("two.qz").c_str(), 1, nullptr);
    ASSERT_NE(opened, nullptr);
    // Offsets aren't stored but summed up: the first page begins right behind the 12-byte array,
    // the second s0 bytes later.
    EXPECT_EQ(entryOf(opened, 0).offset, static_cast<int32_t>(p + 12));
    EXPECT_EQ(entryOf(opened, 1).offset, static_cast<int32_t>(p + 12 + s0));
    EXPECT_EQ(entryOf(opened, 0).size, s0);
    // Page 1 was asked for, so page 0 has its offset and size from the array but no handle.
    EXPECT_EQ(entryOf(opened, 0).page, nullptr);
    EXPECT_EQ(firstName(entryOf(opened, 1).page), "B");
    frmFree(opened);

    // The first value is the array's own length, 4 + 3 * 4 = 16. From a start of 500 the pages lie
    // at 500 + 16 = 516, 516 + 100 = 616 and 616 + 200 = 816. The last size, 50, sets no offset.
    int32_t sizes[4] = {16, 100, 200, 50};
    GmHandle array = gmFromBytes(sizes, sizeof sizes);
    GmHandle made = CreatePGDList(500, array, 3);
    ASSERT_NE(made, nullptr);
    int32_t expected[3] = {516, 616, 816};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(pgdGetOffset(made, i), expected[i]);
    gmFree(made);
    // The list doesn't take over the size array, so the caller frees both.
    gmFree(array);
    frmFree(form);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(PageFile, SafeSaveLeavesNoAsideFileAndOtherNamesLeaveTheOldFile)
{
    LeakCheck leaks;
    ScratchDir dir;
    const std::string own = dir.file("own.qz"), other = dir.file("copy.qz");
    GmHandle form = richForm();
    ASSERT_TRUE(qzfSaveForm(nullptr, own.c_str(), form, false, true));
    frmFree(form);
    // Opened with one page, so that saving copies the others from the file.
    form = qzfOpenForm(nullptr, own.c_str(), 1, nullptr);
    ASSERT_NE(form, nullptr);
    const Bytes before = readBytes(own);
    // The change exists only in memory, on the one loaded page. A correct save has to join it with
    // pages 0 and 2 from the file.
    pgAppendObj(pgdGetPage(frmGetPgd(form), 1), newRect("Added", 4000));

    // Saving under another name reads pages from own.qz but must not alter it, and the form goes
    // on belonging to own.qz.
    ASSERT_TRUE(qzfSaveForm(nullptr, other.c_str(), form, false, false));
    EXPECT_EQ(readBytes(own), before);
    char path[MAX_PATH];
    frmGetFileName(form, path);
    EXPECT_EQ(std::string(path), own);

    // Here the file being replaced is also the source of pages 0 and 2, so its old bytes must stay
    // readable until they have been copied.
    ASSERT_TRUE(qzfSaveForm(nullptr, own.c_str(), form, false, true));
    std::vector<std::string> files = dir.files();
    EXPECT_EQ(files.size(), 2u);
    // A name that starts with a tilde would be the old file, put aside for the save and left
    // behind.
    for (const std::string& f : files) EXPECT_NE(f[0], '~') << f;
    // The same file but for the name it records of itself.
    Bytes mine = readBytes(own), theirs = readBytes(other);
    ASSERT_GT(mine.size(), 64u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&mine[50])), "own.qz");
    // The whole 14-byte name field is cleared in both files, because "own.qz" and "copy.qz" differ
    // in length as well as in letters.
    memset(&mine[50], 0, 14);
    memset(&theirs[50], 0, 14);
    EXPECT_TRUE(sameExceptTime(mine, theirs));
    // Pages not in memory are found again in the new file.
    GmHandle ws = wsNew(form);
    for (int i = 0; i < 3; ++i) EXPECT_NE(wsGetPage(ws, static_cast<int16_t>(i)), nullptr) << i;
    EXPECT_EQ(firstName(wsGetPage(ws, 2)), "Third");
    wsFree(ws);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(PageFile, PasswordFormScramblesEveryPageButTheBasePage)
{
    LeakCheck leaks;
    ScratchDir dir;
    GmHandle form = frmNew();
    frmSetBasePage(form, pageWith({newCheck("BaseCheck")}));
    {
        GmLock<FormRec> f(form);
        // The flag is set by hand, next to the page itself, so the form also declares the base
        // page it holds.
        f->formFlags |= kFrmHasBasePage;
    }
    for (int i = 0; i < 3; ++i) frmAddPage(form, pageWith({newCheck("SecretBox"), newRect("Plain", 10)}));
    // The call may hand back a different handle, so the old one must not be used after it.
    form = frmSetPassword(form, "Opensesame");
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(qzfSaveForm(nullptr, dir.file("a.qz").c_str(), form, false, false));
    Bytes a = readBytes(dir.file("a.qz"));
    EXPECT_EQ(countOf(a, "SecretBox"), 0);
    EXPECT_EQ(countOf(a, "BaseCheck"), 1);
    // Names of rectangles stay readable on scrambled pages, while those of checkboxes do not. The
    // three copies also show that all three pages were written.
    EXPECT_EQ(countOf(a, "Plain"), 3);
    frmFree(form);

    // No page in memory: every page is copied, read and scrambled anew.
    form = qzfOpenForm(nullptr, dir.file("a.qz").c_str(), -1, nullptr);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(qzfSaveForm(nullptr, dir.file("b.qz").c_str(), form, false, false));
    Bytes b = readBytes(dir.file("b.qz"));
    EXPECT_EQ(countOf(b, "SecretBox"), 0);
    EXPECT_EQ(countOf(b, "BaseCheck"), 1);

    // Without the password, pages not in memory are copied as they are.
    form = frmSetPassword(form, "");
    ASSERT_TRUE(qzfSaveForm(nullptr, dir.file("c.qz").c_str(), form, false, false));
    EXPECT_EQ(countOf(readBytes(dir.file("c.qz")), "SecretBox"), 0);
    frmFree(form);
    // The pages in c.qz were copied still scrambled after the password had been changed, yet they
    // must open like those in b.qz. Reading them can't depend on the password the form held when
    // its pages were first saved.
    for (const char* name : {"b.qz", "c.qz"}) {
        GmHandle page = nullptr;
        GmHandle back = qzfOpenForm(nullptr, dir.file(name).c_str(), 2, &page);
        ASSERT_NE(back, nullptr) << name;
        EXPECT_EQ(firstName(page), "SecretBox") << name;
        EXPECT_EQ(obGetType(pgGetFirstObj(page)), kObtCheckbox);
        frmFree(back);
    }
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(PageFile, VersionsAndLogos)
{
    // Each row puts its logo and version into the fixture. 2.1 still has the old view settings,
    // 2.2 and 3.0 the present ones; 2.0 is too old and 3.1 too new. Two logos are accepted, and an
    // unknown one fails as a plain read error.
    struct Case {
        const char* version;
        const char* logo;
        bool oldWsb;
        const char* message;   // null: opens
    } cases[] = {
        {"2.1", "Quvane", true, nullptr},
        {"2.2", "Quvane", false, nullptr},
        {"3.0", "Nimbo", false, nullptr},
        {"2.0", "Quvane", false, "The selected file was not supported."},
        {"3.1", "Quvane", false, "The selected file was created by a newer version of Quillvane."},
        {"3.0", "Zolvu", false, "Read file failed."},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        LeakCheck leaks;
        MsgRecorder boxes;
        Bytes b = goldenBytes();
        // Both 8-byte fields are cleared first. Otherwise a short logo would keep the tail of a
        // longer one: "Nimbo" over "Quvane" would read "Nimboe".
        memset(&b[0], 0, 16);
        memcpy(&b[0], c.logo, strlen(c.logo));
        memcpy(&b[8], c.version, strlen(c.version));
        if (c.oldWsb) {
            // The old view settings: a length and 12 raw bytes, no view24.
            Bytes wsb = {12, 0, 0, 0, 1, 1, 0, 5, 16, 0, 2, 0, 0, 0, 0, 0};
            // The old block is 16 bytes against 20, so everything behind it moves up by 4. Nothing
            // else needs mending, as a single page has no stored size or offset.
            b.erase(b.begin() + 106, b.begin() + 126);
            b.insert(b.begin() + 106, wsb.begin(), wsb.end());
        }
        writeBytes(dir.file("v.qz"), b);
        GmHandle page = nullptr;
        GmHandle form = qzfOpenForm(nullptr, dir.file("v.qz").c_str(), 0, &page);
        if (c.message) {
            EXPECT_EQ(form, nullptr) << c.version << c.logo;
            ASSERT_GE(boxes.count(), 1u) << c.version;
            EXPECT_EQ(boxes.last().text, c.message) << c.version << c.logo;
        } else {
            ASSERT_NE(form, nullptr) << c.version << c.logo;
            EXPECT_EQ(boxes.count(), 0u);
            GmLock<FormRec> f(form);
            EXPECT_EQ(f->viewOptions, 0x13) << c.version;
            // A 2.1 file holds no view24, so there the 3 is supplied by the reader. In the other
            // versions it comes from the file.
            EXPECT_EQ(f->view24, 3) << c.version;
            EXPECT_EQ(f->view21, 2) << c.version;
            EXPECT_EQ(firstName(page), "Box");
        }
        // Refused files reach this line with a null form, which frmFree has to accept. For opened
        // ones the lock above has already ended with its block.
        frmFree(form);
        EXPECT_EQ(leaks.delta(), 0) << c.version;
    }
}

TEST_F(PageFile, ChainRecordsAreReplacedByTheirMembers)
{
    LeakCheck leaks;
    ScratchDir dir;
    GmHandle form = frmNew();
    // The list of members ends with a null handle.
    GmHandle chain = obMakeGroup(kObtChain, newRect("C1", 10), newRect("C2", 20), nullptr);
    frmAddPage(form, pageWith({newRect("Before", 5), chain, newRect("After", 30)}));
    ASSERT_TRUE(qzfSaveForm(nullptr, dir.file("chain.qz").c_str(), form, false, false));
    frmFree(form);
    GmHandle page = nullptr;
    form = qzfOpenForm(nullptr, dir.file("chain.qz").c_str(), 0, &page);
    ASSERT_NE(form, nullptr);
    std::vector<std::string> names;
    for (GmHandle h : listOf(pgGetFirstObj(page))) {
        names.push_back(nameOf(h));
        // The members must become ordinary objects of the page, joined by the page's own list. A
        // parent or sibling link left over from the chain would still point into a record that has
        // gone.
        EXPECT_EQ(obGetParent(h), nullptr);
        EXPECT_EQ(obGetNextSibling(h), nullptr);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Before", "C1", "C2", "After"}));
    frmFree(form);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(PageFile, LookingIntoAnotherFile)
{
    LeakCheck leaks;
    MsgRecorder boxes;
    ScratchDir dir;
    GmHandle form = richForm();
    ASSERT_TRUE(qzfSaveForm(nullptr, dir.file("other.qz").c_str(), form, false, false));
    frmFree(form);

    // Reads the form and its page directory but loads no page; the calls below use that directory
    // to find the pages in the file.
    GmHandle info = qzfReadFormNamed(nullptr, dir.file("other.qz").c_str());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(pgdGetPage(frmGetPgd(info), 0), nullptr);
    // Turns a text block into a string and frees it. The inner braces end the lock before gmFree,
    // and strnlen stops at the block's size should there be no terminator.
    auto text = [](GmHandle h) {
        std::string s;
        {
            GmLock<char> p(h);
            if (p) s.assign(p.get(), strnlen(p.get(), gmSize(h)));
        }
        gmFree(h);
        return s;
    };
    const std::string path = dir.file("other.qz");
    // Every title is followed by an escape character, an empty one too, so three pages give three
    // of them. The literals are split because a hex escape takes in all hex digits after it: the
    // "De" of "Details" would become part of the number.
    EXPECT_EQ(text(qzfPageTitlesInFile(nullptr, path.c_str(), frmGetPgd(info), 3, false)),
              std::string("\x1b") + "Details\x1b" + "\x1b");
    EXPECT_EQ(text(qzfPageTitlesInFileNumbered(nullptr, path.c_str(), frmGetPgd(info), 3)),
              "1. \x1b" "2. Details\x1b" "3. \x1b");
    GmHandle rects = qzfReadRCArray(nullptr, path.c_str(), frmGetPgd(info), 3);
    ASSERT_NE(rects, nullptr);
    {
        GmLock<int32_t> r(rects);
        EXPECT_EQ(r.get()[0], 0);
        EXPECT_GT(r.get()[2], 0);
        // Taken four values to a page, index 10 is 2 * 4 + 2, the third page's counterpart of
        // index 2, so both pages have the same extent.
        EXPECT_EQ(r.get()[10], r.get()[2]);
    }
    gmFree(rects);
    frmFree(info);

    // Blanks around the title and the case of its letters don't count, and the result is a page
    // index from 0.
    EXPECT_EQ(qzfFindPageInFile(nullptr, dir.path().c_str(), "other.qz", "  details "), 1);
    EXPECT_EQ(qzfFindPageInFile(nullptr, dir.path().c_str(), "other.qz", "Nothing"), -1);
    EXPECT_EQ(qzfFindPageInFile(nullptr, dir.path().c_str(), "other.qz", ""), -1);
    GmHandle at = qzfOpenFormAtPageName(nullptr, dir.path().c_str(), "other.qz", "DETAILS");
    ASSERT_NE(at, nullptr);
    EXPECT_NE(pgdGetPage(frmGetPgd(at), 1), nullptr);
    frmFree(at);

    // The number before the dot counts from 1 and the result from 0, so "3. Third" gives 2. A
    // title without a dot gives -1.
    struct { const char* title; int index; } cases[] = {{"3. Third", 2}, {"1.", 0}, {"No dot", -1}};
    for (const auto& c : cases) EXPECT_EQ(qzfTitleIndex(c.title), c.index) << c.title;
    EXPECT_EQ(boxes.count(), 0u);

    // The recorder was still empty one line earlier, so the single message counted below belongs
    // to this call on a file that doesn't exist.
    EXPECT_EQ(qzfPageTitlesInFile(nullptr, dir.file("gone.qz").c_str(), nullptr, 1, false), nullptr);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "Unexpected end of file encountered");
    EXPECT_EQ(boxes.last().caption, "Press OK button to continue");
    EXPECT_EQ(leaks.delta(), 0);
}
