// The script, visibility and transfer commands: nested runs of further
// command text, the command buffer saved to a text file, boxes and objects
// hidden and shown, the required-box marks, and fields passed to another
// open form.
#pragma once
#include <cstdint>

struct RcmdCall;
int16_t rcmdExec(const RcmdCall& c);            // exec
int16_t rcmdExecExitNow(const RcmdCall& c);     // execfinow
int16_t rcmdExecBuffer(const RcmdCall& c);      // execbuffer, execbuff
int16_t rcmdExecFieldText(const RcmdCall& c);   // execfldtx
int16_t rcmdSaveBufferText(const RcmdCall& c);  // savebufftx
int16_t rcmdHideShow(const RcmdCall& c);        // hide, show
int16_t rcmdMarkRequired(const RcmdCall& c);    // mrf
int16_t rcmdPunt(const RcmdCall& c);            // punt, punt2
int16_t rcmdTransferData(const RcmdCall& c);
