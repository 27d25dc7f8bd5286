// The password dialogs are run for real and driven by the shared dialog
// driver: each step fills the edit boxes and presses one button.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>
#include "foundation/pwd.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

namespace {
// Limits and masking of the edit boxes 100..103, read when the dialog opens.
struct Boxes {
    // Index 0 is box 100 and index 3 is box 103; -1 stands for a box the dialog lacks. An empty
    // vector also means that nothing was read yet.
    std::vector<LRESULT> limits;
    std::vector<bool> masked;
};

// Adds the reading of the boxes to a step. The callback keeps the bare pointer, so the Boxes must
// outlive the driver; the tests declare them first.
DlgStep inspect(Boxes* out, DlgStep step)
{
    return step.run([out](HWND dlg) {
        // A second run would append four more entries; the first reading is kept.
        if (!out->limits.empty()) return;
        for (int id = 100; id <= 103; ++id) {
            HWND e = GetDlgItem(dlg, id);
            out->limits.push_back(e ? SendMessageA(e, EM_GETLIMITTEXT, 0, 0) : -1);
            out->masked.push_back(e && (GetWindowLongA(e, GWL_STYLE) & ES_PASSWORD));
        }
    });
}

// The text of an edit box after the press, "<none>" when the dialog lacks it.
std::string after(const DialogDriver& d, size_t step, int id)
{
    // A control the dialog lacks still has an entry here, with an empty class name.
    const DlgControlState& c = d.seen(step).after.at(id);
    return c.className.empty() ? "<none>" : c.text;
}

DlgStep ok(int id, const std::string& text) { return dlgSetPress(id, text, IDOK); }
// Fills the old, new and confirm boxes, 101 to 103, and presses OK.
DlgStep ok3(const std::string& old, const std::string& fresh, const std::string& confirm)
{
    return DlgStep().set(101, old).set(102, fresh).set(103, confirm).press(IDOK);
}

const char kWrongOld[] = "Wrong old password";
const char kMismatch[] = "New password retype does not match.";
const char kTooMany[] = "Too many errors in setting password.  The request is dropped.";
}  // namespace

TEST(PasswordDialog, TwoRetriesThenTheThirdWrongAnswerRefuses)
{
    MsgRecorder rec;
    Boxes boxes;
    // Two retries allow three answers. The first two wrong ones bring a warning and leave the
    // dialog open, the third brings the error and closes it.
    DialogDriver d({inspect(&boxes, ok(100, "one")), ok(100, "two"), ok(100, "three")});
    EXPECT_EQ(pwAsk(nullptr, "Secret", 2), 0);
    // A dialog that asked a fourth time would have run out of steps.
    EXPECT_FALSE(d.overran());
    ASSERT_EQ(rec.count(), 3u);
    EXPECT_EQ(rec.boxes()[0].text, "Incorrect password.  Please retry");
    EXPECT_EQ(rec.boxes()[0].caption, std::string(msgTitle()) + " Warning");
    EXPECT_EQ(rec.boxes()[1].text, "Incorrect password.  Please retry");
    EXPECT_EQ(rec.boxes()[2].text, "Sorry, you do not have the correct password");
    EXPECT_EQ(rec.boxes()[2].caption, std::string(msgTitle()) + " Error");
    EXPECT_NE(rec.boxes()[0].owner, nullptr);   // owned by the dialog
    ASSERT_EQ(d.stepsRun(), 3u);
    EXPECT_EQ(d.seen(0).before.caption, "Password");
    EXPECT_EQ(after(d, 0, 100), "");   // emptied for the retry
    EXPECT_TRUE(!d.seen(2).after.open);
    EXPECT_EQ(boxes.limits[0], kPwdMaxLen);
    EXPECT_TRUE(boxes.masked[0]);
}

TEST(PasswordDialog, AnswerInOtherCaseIsAccepted)
{
    MsgRecorder rec;
    DialogDriver d({ok(100, "sECRET")});
    EXPECT_EQ(pwAsk(nullptr, "Secret", 2), 1);
    EXPECT_EQ(rec.count(), 0u);
}

TEST(PasswordDialog, EmptyExpectedAnswersAtOnceAndCancelRefuses)
{
    // These three calls come before any driver exists, so they must answer 1 without opening a
    // dialog that nobody would close.
    EXPECT_EQ(pwAsk(nullptr, "", 3), 1);
    EXPECT_EQ(pwAsk(nullptr, nullptr, 3), 1);
    EXPECT_EQ(pwAskVerified(nullptr, nullptr, 0, 3), 1);
    MsgRecorder rec;
    DialogDriver d({dlgPress(IDCANCEL)});
    EXPECT_EQ(pwAsk(nullptr, "x", 3), 0);
    EXPECT_EQ(rec.count(), 0u);
}

TEST(PasswordDialog, AsksAgainstAStoredVerifier)
{
    GmHandle v = pwdMakeVerifier("Opener");
    MsgRecorder rec;
    DialogDriver d({ok(100, "wrong"), ok(100, "OPENER")});
    {
        GmLock<> p(v);
        EXPECT_EQ(pwAskVerified(nullptr, p.get(), static_cast<int32_t>(gmSize(v)), 3), 1);
    }
    EXPECT_EQ(rec.count(), 1u);
    gmFree(v);
}

TEST(PasswordDialog, ChangeRefusesAnOldPasswordOfOtherCase)
{
    MsgRecorder rec;
    char out[kPwdMaxLen + 1] = "junk";
    Boxes boxes;
    // The plain old password is compared exactly, so "old" fails against "Old", although pwAsk
    // accepts an answer in other case.
    DialogDriver d({inspect(&boxes, ok3("old", "new", "new")), ok3("Old", "NewPw", "NewPw")});
    EXPECT_EQ(pwChange(nullptr, "Old", out), 1);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, kWrongOld);
    EXPECT_EQ(d.seen(0).before.caption, "Change Password");
    EXPECT_EQ(after(d, 0, 101), "");     // old box emptied
    EXPECT_EQ(after(d, 0, 102), "new");  // the new boxes were not looked at
    EXPECT_STREQ(out, "NewPw");
    EXPECT_TRUE(boxes.masked[1] && boxes.masked[2] && boxes.masked[3]);
}

TEST(PasswordDialog, ConfirmMustMatchExactly)
{
    MsgRecorder rec;
    char out[kPwdMaxLen + 1];
    Boxes boxes;
    // Only the new and confirm boxes are filled, as this dialog has no old box. "abc" and "ABC"
    // differ, so the first press is refused.
    DialogDriver d({inspect(&boxes, DlgStep().set(102, "abc").set(103, "ABC").press(IDOK)),
                    DlgStep().set(102, "").set(103, "").press(IDOK)});
    EXPECT_EQ(pwInit(nullptr, out, 10), 1);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, kMismatch);
    EXPECT_EQ(d.seen(0).before.caption, "Create Password");
    EXPECT_EQ(after(d, 0, 102), "");
    EXPECT_EQ(after(d, 0, 103), "");
    EXPECT_EQ(after(d, 0, 101), "<none>");   // no old box
    // Box 102 takes its limit from the length handed to pwInit.
    EXPECT_EQ(boxes.limits[2], 10);
    EXPECT_STREQ(out, "");   // an empty new password is allowed
}

TEST(PasswordDialog, TheFifthFailureDropsTheRequest)
{
    MsgRecorder rec;
    char out[kPwdMaxLen + 1] = "junk";
    // Wrong old passwords and mismatches share one count: three of the first and two of the second
    // make five. The sixth step would succeed and must never be reached.
    DialogDriver d({ok3("bad", "a", "a"), ok3("old", "a", "b"), ok3("bad", "a", "a"),
              ok3("old", "a", "b"), ok3("bad", "a", "a"), ok3("old", "a", "a")});
    EXPECT_EQ(pwChangeEx(nullptr, "old", out, 20), 0);
    EXPECT_STREQ(out, "");
    // The fifth failure shows its own message and then the final one, so five failures give six
    // boxes.
    ASSERT_EQ(rec.count(), 6u);
    const char* expect[] = {kWrongOld, kMismatch, kWrongOld, kMismatch, kWrongOld, kTooMany};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(rec.boxes()[i].text, expect[i]) << i;
    EXPECT_EQ(d.stepsRun(), 5u);
    EXPECT_TRUE(!d.seen(4).after.open);
}

TEST(PasswordDialog, ChangeAgainstAVerifierIgnoresCase)
{
    GmHandle v = pwdMakeVerifier("Old");
    MsgRecorder rec;
    char out[kPwdMaxLen + 1];
    // A verifier is made from the folded text, so "OLD" is accepted for "Old" here, unlike in
    // pwChange with a plain password.
    DialogDriver d({ok3("older", "n", "n"), ok3("OLD", "n2", "n2")});
    {
        GmLock<> p(v);
        EXPECT_EQ(pwChangeVerified(nullptr, p.get(), static_cast<int32_t>(gmSize(v)), out, 64), 1);
    }
    EXPECT_EQ(rec.count(), 1u);
    EXPECT_STREQ(out, "n2");
    gmFree(v);
}

TEST(PasswordDialog, CancelLeavesTheOutputEmpty)
{
    // The old content shows that the call itself clears the buffer, even though it is cancelled.
    char out[kPwdMaxLen + 1] = "junk";
    DialogDriver d({dlgSetPress(102, "typed", IDCANCEL)});
    EXPECT_EQ(pwInit(nullptr, out, 64), 0);
    EXPECT_STREQ(out, "");
}

TEST(PasswordDialog, OutOfMemoryLeavesTheOutputEmpty)
{
    // Made before the leak count starts and freed after it is read, so this block does not enter
    // the difference.
    GmHandle v = pwdMakeVerifier("Old");
    MsgRecorder rec;
    LeakCheck leaks;
    char out[kPwdMaxLen + 1] = "junk";
    gmFailAfter(1);
    EXPECT_EQ(pwChangeEx(nullptr, "old", out, 64), 0);
    EXPECT_STREQ(out, "");

    // Filled and armed again, so that the second call has to clear the buffer and meet a failure
    // by itself.
    strcpy(out, "junk");
    gmFailAfter(1);
    {
        GmLock<> p(v);
        EXPECT_EQ(pwChangeVerified(nullptr, p.get(), static_cast<int32_t>(gmSize(v)), out, 64), 0);
    }
    // Turned off before the checks, so that later allocations succeed again.
    gmFailAfter(0);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(rec.count(), 2u);   // the allocator's own reports
    EXPECT_EQ(leaks.delta(), 0);
    gmFree(v);
}
