// The none bodies of the runtime services and the installed table.
#include "rtcommands/rcmdhost.h"

namespace {
// Callers give up the handles whether or not a runtime is installed, so dropping them here would
// leak. The hand-over data stays the caller's.
void noSetHandOver(HWND, GmHandle a, GmHandle b, GmHandle c, GmHandle d, const FisHandOver*, GmHandle e)
{
    // Nobody takes the handles over: they are freed here.
    gmFree(a);
    gmFree(b);
    gmFree(c);
    gmFree(d);
    gmFree(e);
}
// The caller's structure is reset as well, so it reads as an empty hand-over and not as leftover
// values.
GmHandle noGetHandOver(HWND, FisHandOver* data)
{
    if (data) *data = FisHandOver{};
    return nullptr;
}
GmHandle noHandOverRecord(HWND, GmHandle* formId)
{
    if (formId) *formId = nullptr;
    return nullptr;
}
void noClearHandOver(HWND) {}
GmHandle noHandOverFile(HWND) { return nullptr; }
void noFocusFirstField(HWND) {}
bool noStepHistory(HWND, int) { return false; }
bool noStepRecord(HWND, int) { return false; }
void noLog(const char*) {}
int noCopyFieldValue(HWND, GmHandle, int32_t) { return 0; }
HWND noOpenForm(HWND, const char*) { return nullptr; }
GmHandle noOpenRequest(const char*, const char*, int16_t) { return nullptr; }
void noFreeOpenRequest(GmHandle request) { gmFree(request); }
// Serves both checkRequired and querySave: with nobody to ask, the command must be able to go on.
int allPass(HWND) { return 1; }
HWND noReport(HWND, HWND) { return nullptr; }
void noProject(HWND) {}
int noOpenProject(HWND, const char*) { return 0; }
void noSetHandOverFile(HWND, GmHandle file) { gmFree(file); }

// The entries are matched by position and must keep the field order of RcmdHost. Several share a
// signature, such as noClearHandOver and noFocusFirstField, so the compiler would accept them
// swapped.
const RcmdHost kNone = {noSetHandOver, noGetHandOver,  noHandOverRecord, noClearHandOver, noHandOverFile,
                        noFocusFirstField, noStepHistory, noStepRecord,  noLog, noCopyFieldValue,
                        noOpenForm,    noOpenRequest, noFreeOpenRequest, allPass, allPass,
                        noReport,      noProject,     noOpenProject, noProject,
                        noSetHandOverFile};
// Starts as a copy of the none table and has no null entry afterwards, so callers use rcmdHost()
// without testing its pointers.
RcmdHost g_host = kNone;

template <typename F>
void take(F* to, F from, F none)
{
    *to = from ? from : none;
}
}  // namespace

// This is the live table: a reference kept by a caller sees what a later rcmdSetHost installs.
const RcmdHost& rcmdHost() { return g_host; }

// The pointers are copied, so the caller's table need not outlive the call. A null field puts the
// none body back even where another body was installed before.
void rcmdSetHost(const RcmdHost* host)
{
    if (!host) {
        g_host = kNone;
        return;
    }
    // A field added to RcmdHost needs a line here as well as an entry in kNone; otherwise its
    // installed body is never used.
    take(&g_host.setHandOver, host->setHandOver, kNone.setHandOver);
    take(&g_host.getHandOver, host->getHandOver, kNone.getHandOver);
    take(&g_host.getHandOverRecord, host->getHandOverRecord, kNone.getHandOverRecord);
    take(&g_host.clearHandOver, host->clearHandOver, kNone.clearHandOver);
    take(&g_host.getHandOverFile, host->getHandOverFile, kNone.getHandOverFile);
    take(&g_host.focusFirstField, host->focusFirstField, kNone.focusFirstField);
    take(&g_host.canStepHistory, host->canStepHistory, kNone.canStepHistory);
    take(&g_host.stepRecord, host->stepRecord, kNone.stepRecord);
    take(&g_host.logMessage, host->logMessage, kNone.logMessage);
    take(&g_host.copyFieldValue, host->copyFieldValue, kNone.copyFieldValue);
    take(&g_host.openForm, host->openForm, kNone.openForm);
    take(&g_host.newOpenRequest, host->newOpenRequest, kNone.newOpenRequest);
    take(&g_host.checkRequired, host->checkRequired, kNone.checkRequired);
    take(&g_host.querySave, host->querySave, kNone.querySave);
    take(&g_host.freeOpenRequest, host->freeOpenRequest, kNone.freeOpenRequest);
    take(&g_host.makeReport, host->makeReport, kNone.makeReport);
    take(&g_host.newProject, host->newProject, kNone.newProject);
    take(&g_host.openProject, host->openProject, kNone.openProject);
    take(&g_host.closeProject, host->closeProject, kNone.closeProject);
    take(&g_host.setHandOverFile, host->setHandOverFile, kNone.setHandOverFile);
}
