// The password dialogs are run for real and driven from a thread timer,
// which the dialog's own modal loop dispatches: each tick finds the dialog
// of this thread, fills its edit boxes and presses one button.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>
#include "foundation/pwd.h"
#include "tests/support/msgrecorder.h"

namespace {
struct Step {
    std::vector<std::pair<int, std::string>> fields;
    int button;
};

struct Seen {
    std::string caption;
    std::vector<std::string> texts;   // edit boxes 100..103 after the step
    bool closed;
};

struct Script {
    std::vector<Step> steps;
    size_t next = 0;
    std::vector<Seen> seen;
    std::vector<LRESULT> limits;      // EM_GETLIMITTEXT of 100..103 at the first tick
    std::vector<bool> masked;
    bool overran = false;
};

Script* g_script = nullptr;

BOOL CALLBACK findDialog(HWND w, LPARAM out)
{
    char cls[16];
    if (IsWindowVisible(w) && GetClassNameA(w, cls, sizeof cls) && strcmp(cls, "#32770") == 0) {
        *reinterpret_cast<HWND*>(out) = w;
        return FALSE;
    }
    return TRUE;
}

std::string editText(HWND dlg, int id)
{
    if (!GetDlgItem(dlg, id)) return "<none>";
    char buf[128];
    GetDlgItemTextA(dlg, id, buf, sizeof buf);
    return buf;
}

void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD)
{
    HWND dlg = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), findDialog, reinterpret_cast<LPARAM>(&dlg));
    if (!dlg || !g_script) return;
    Script& s = *g_script;
    if (s.limits.empty()) {
        for (int id = 100; id <= 103; ++id) {
            HWND e = GetDlgItem(dlg, id);
            s.limits.push_back(e ? SendMessageA(e, EM_GETLIMITTEXT, 0, 0) : -1);
            s.masked.push_back(e && (GetWindowLongA(e, GWL_STYLE) & ES_PASSWORD));
        }
    }
    if (s.next >= s.steps.size()) {
        s.overran = true;   // the dialog should have ended by now
        SendMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    const Step& step = s.steps[s.next++];
    for (const auto& f : step.fields) SetDlgItemTextA(dlg, f.first, f.second.c_str());
    char caption[64];
    GetWindowTextA(dlg, caption, sizeof caption);
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(step.button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dlg, step.button)));
    Seen seen{caption, {}, !IsWindow(dlg) || !IsWindowVisible(dlg)};
    if (!seen.closed)
        for (int id = 100; id <= 103; ++id) seen.texts.push_back(editText(dlg, id));
    s.seen.push_back(seen);
}

// Installs the script for the duration of one dialog call.
struct Driver {
    Script script;
    UINT_PTR timer;
    explicit Driver(std::vector<Step> steps)
    {
        script.steps = std::move(steps);
        g_script = &script;
        timer = SetTimer(nullptr, 0, 20, tick);
    }
    ~Driver()
    {
        KillTimer(nullptr, timer);
        g_script = nullptr;
    }
};

Step ok(int id, const std::string& text) { return {{{id, text}}, IDOK}; }
Step ok3(const std::string& old, const std::string& fresh, const std::string& confirm)
{
    return {{{101, old}, {102, fresh}, {103, confirm}}, IDOK};
}

const char kWrongOld[] = "Wrong old password";
const char kMismatch[] = "New password retype does not match.";
const char kTooMany[] = "Too many errors in setting password.  The request is dropped.";
}  // namespace

TEST(PasswordDialog, TwoRetriesThenTheThirdWrongAnswerRefuses)
{
    MsgRecorder rec;
    Driver d({ok(100, "one"), ok(100, "two"), ok(100, "three")});
    EXPECT_EQ(pwAsk(nullptr, "Secret", 2), 0);
    EXPECT_FALSE(d.script.overran);
    ASSERT_EQ(rec.count(), 3u);
    EXPECT_EQ(rec.boxes()[0].text, "Incorrect password.  Please retry");
    EXPECT_EQ(rec.boxes()[0].caption, std::string(msgTitle()) + " Warning");
    EXPECT_EQ(rec.boxes()[1].text, "Incorrect password.  Please retry");
    EXPECT_EQ(rec.boxes()[2].text, "Sorry, you do not have the correct password");
    EXPECT_EQ(rec.boxes()[2].caption, std::string(msgTitle()) + " Error");
    EXPECT_NE(rec.boxes()[0].owner, nullptr);   // owned by the dialog
    ASSERT_EQ(d.script.seen.size(), 3u);
    EXPECT_EQ(d.script.seen[0].caption, "Password");
    EXPECT_EQ(d.script.seen[0].texts[0], "");   // emptied for the retry
    EXPECT_TRUE(d.script.seen[2].closed);
    EXPECT_EQ(d.script.limits[0], kPwdMaxLen);
    EXPECT_TRUE(d.script.masked[0]);
}

TEST(PasswordDialog, AnswerInOtherCaseIsAccepted)
{
    MsgRecorder rec;
    Driver d({ok(100, "sECRET")});
    EXPECT_EQ(pwAsk(nullptr, "Secret", 2), 1);
    EXPECT_EQ(rec.count(), 0u);
}

TEST(PasswordDialog, EmptyExpectedAnswersAtOnceAndCancelRefuses)
{
    EXPECT_EQ(pwAsk(nullptr, "", 3), 1);
    EXPECT_EQ(pwAsk(nullptr, nullptr, 3), 1);
    EXPECT_EQ(pwAskVerified(nullptr, nullptr, 0, 3), 1);
    MsgRecorder rec;
    Driver d({{{}, IDCANCEL}});
    EXPECT_EQ(pwAsk(nullptr, "x", 3), 0);
    EXPECT_EQ(rec.count(), 0u);
}

TEST(PasswordDialog, AsksAgainstAStoredVerifier)
{
    GmHandle v = pwdMakeVerifier("Opener");
    MsgRecorder rec;
    Driver d({ok(100, "wrong"), ok(100, "OPENER")});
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
    Driver d({ok3("old", "new", "new"), ok3("Old", "NewPw", "NewPw")});
    EXPECT_EQ(pwChange(nullptr, "Old", out), 1);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, kWrongOld);
    EXPECT_EQ(d.script.seen[0].caption, "Change Password");
    EXPECT_EQ(d.script.seen[0].texts[1], "");     // old box emptied
    EXPECT_EQ(d.script.seen[0].texts[2], "new");  // the new boxes were not looked at
    EXPECT_STREQ(out, "NewPw");
    EXPECT_TRUE(d.script.masked[1] && d.script.masked[2] && d.script.masked[3]);
}

TEST(PasswordDialog, ConfirmMustMatchExactly)
{
    MsgRecorder rec;
    char out[kPwdMaxLen + 1];
    Driver d({{{{102, "abc"}, {103, "ABC"}}, IDOK}, {{{102, ""}, {103, ""}}, IDOK}});
    EXPECT_EQ(pwInit(nullptr, out, 10), 1);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, kMismatch);
    EXPECT_EQ(d.script.seen[0].caption, "Create Password");
    EXPECT_EQ(d.script.seen[0].texts[2], "");
    EXPECT_EQ(d.script.seen[0].texts[3], "");
    EXPECT_EQ(d.script.seen[0].texts[1], "<none>");   // no old box
    EXPECT_EQ(d.script.limits[2], 10);
    EXPECT_STREQ(out, "");   // an empty new password is allowed
}

TEST(PasswordDialog, TheFifthFailureDropsTheRequest)
{
    MsgRecorder rec;
    char out[kPwdMaxLen + 1] = "junk";
    Driver d({ok3("bad", "a", "a"), ok3("old", "a", "b"), ok3("bad", "a", "a"),
              ok3("old", "a", "b"), ok3("bad", "a", "a"), ok3("old", "a", "a")});
    EXPECT_EQ(pwChangeEx(nullptr, "old", out, 20), 0);
    EXPECT_STREQ(out, "");
    ASSERT_EQ(rec.count(), 6u);
    const char* expect[] = {kWrongOld, kMismatch, kWrongOld, kMismatch, kWrongOld, kTooMany};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(rec.boxes()[i].text, expect[i]) << i;
    EXPECT_EQ(d.script.seen.size(), 5u);
    EXPECT_TRUE(d.script.seen[4].closed);
}

TEST(PasswordDialog, ChangeAgainstAVerifierIgnoresCase)
{
    GmHandle v = pwdMakeVerifier("Old");
    MsgRecorder rec;
    char out[kPwdMaxLen + 1];
    Driver d({ok3("older", "n", "n"), ok3("OLD", "n2", "n2")});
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
    char out[kPwdMaxLen + 1] = "junk";
    Driver d({{{{102, "typed"}}, IDCANCEL}});
    EXPECT_EQ(pwInit(nullptr, out, 64), 0);
    EXPECT_STREQ(out, "");
}

TEST(PasswordDialog, OutOfMemoryLeavesTheOutputEmpty)
{
    GmHandle v = pwdMakeVerifier("Old");
    MsgRecorder rec;
    LeakCheck leaks;
    char out[kPwdMaxLen + 1] = "junk";
    gmFailAfter(1);
    EXPECT_EQ(pwChangeEx(nullptr, "old", out, 64), 0);
    EXPECT_STREQ(out, "");

    strcpy(out, "junk");
    gmFailAfter(1);
    {
        GmLock<> p(v);
        EXPECT_EQ(pwChangeVerified(nullptr, p.get(), static_cast<int32_t>(gmSize(v)), out, 64), 0);
    }
    gmFailAfter(0);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(rec.count(), 2u);   // the allocator's own reports
    EXPECT_EQ(leaks.delta(), 0);
    gmFree(v);
}
