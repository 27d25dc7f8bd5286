/*
 * Stacks message recorders: a new one takes over the sink, and its end restores the outer one.
 */
#include "tests/support/msgrecorder.h"

static MsgRecorder* g_current = nullptr;

MsgRecorder::MsgRecorder() : previous_(msgSetSink(&MsgRecorder::sink)), outer_(g_current)
{
    g_current = this;
}

MsgRecorder::~MsgRecorder()
{
    // Nested recorders must end in reverse order, as scopes do.
    g_current = outer_;
    msgSetSink(previous_);
}

int MsgRecorder::sink(HWND owner, const char* text, const char* caption, unsigned type)
{
    MsgRecorder* r = g_current;
    if (!r) return IDOK;
    r->boxes_.push_back({owner, text ? text : "", caption ? caption : "", type});
    if (r->answers_.empty()) return IDOK;
    int a = r->answers_.front();
    r->answers_.pop_front();
    return a;
}
