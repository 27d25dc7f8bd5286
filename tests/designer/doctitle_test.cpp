// A document's caption names its current page by the page's title, the
// text page lists show, and by the page's object name only without one.
#include "tests/designer/dview_util.h"
#include "workspace/docframe.h"
#include "model/frm.h"
#include "model/obj.h"
#include "model/pg.h"
#include "model/pgs.h"
#include "tests/support/msgrecorder.h"

namespace {
using DocTitle = DocFrame;

std::string captionOf(HWND doc)
{
    char t[1024] = "";
    GetWindowTextA(doc, t, sizeof t);
    return t;
}
}  // namespace

TEST_F(DocTitle, TheCaptionNamesThePageByItsTitle)
{
    MsgRecorder rec;
    const std::string path = samplePath();
    HWND doc = docOpenPath(frame, path.c_str());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(captionOf(doc), path + " - Page 1 of 5 Cover");
    EXPECT_EQ(rec.count(), 0u);
}

TEST_F(DocTitle, APageWithoutTitleIsNamedByItsObjectName)
{
    MsgRecorder rec;
    HWND doc = docNewBlank(frame);
    HWND view = docGetView(doc);
    ASSERT_NE(view, nullptr);
    GmHandle page = wsGetCurPage(view);
    ASSERT_NE(page, nullptr);
    char name[] = "Front";
    ASSERT_TRUE(obSetName(page, name));
    docSetTitle(doc);
    EXPECT_EQ(captionOf(doc), "Untitled - Page 1 of 1 Front");
    // A title wins over the name.
    ASSERT_EQ(pgSetTitle(page, "Intro"), page);
    docSetTitle(doc);
    EXPECT_EQ(captionOf(doc), "Untitled - Page 1 of 1 Intro");
}

// The first new form of the run gives way to the first form opened while it
// is untouched; later ones stay.
TEST_F(DocTitle, TheFirstNewFormGivesWayToTheFirstOpenedForm)
{
    MsgRecorder rec;
    HWND untitled = docNewBlank(frame);
    ASSERT_NE(untitled, nullptr);
    EXPECT_EQ(docCount(), 1);
    const std::string path = samplePath();
    HWND doc = docOpenPath(frame, path.c_str());
    EXPECT_EQ(doc, untitled);
    EXPECT_EQ(docCount(), 1);
    EXPECT_EQ(captionOf(doc), path + " - Page 1 of 5 Cover");
    HWND second = docNewBlank(frame);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, doc);
    EXPECT_EQ(docCount(), 2);
    EXPECT_EQ(rec.count(), 0u);
}
