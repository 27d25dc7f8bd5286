// The command handlers the dispatcher's table names, by group.
#pragma once
#include "rtcommands/rcmddispatch.h"

// Page turns and modes (rcmdpages.cpp).
int16_t rcmdFirstPage(const RcmdCall& c);
int16_t rcmdLastPage(const RcmdCall& c);
int16_t rcmdStepPage(const RcmdCall& c);       // nextpage, prevpage
int16_t rcmdStepHistory(const RcmdCall& c);    // goback, goforward
int16_t rcmdGoPageName(const RcmdCall& c);
int16_t rcmdGoPageNum(const RcmdCall& c);
int16_t rcmdViewMode(const RcmdCall& c);
int16_t rcmdEntryMode(const RcmdCall& c);

// The program, its frame and the outside world (rcmdshell.cpp).
int16_t rcmdHelpOnKey(const RcmdCall& c);
int16_t rcmdPlay(const RcmdCall& c);
int16_t rcmdSys(const RcmdCall& c);
int16_t rcmdExit(const RcmdCall& c);
int16_t rcmdMail(const RcmdCall& c);
int16_t rcmdOpenDialog(const RcmdCall& c);
int16_t rcmdCloseAll(const RcmdCall& c);
int16_t rcmdEnd(const RcmdCall& c);
int16_t rcmdDbTestSave(const RcmdCall& c);
int16_t rcmdDone(const RcmdCall& c);           // commands that do nothing and succeed
int16_t rcmdUnavailable(const RcmdCall& c);    // dll_load, dll_unload, dll
int16_t rcmdRefuse(const RcmdCall& c);         // winctrl
int16_t rcmdOpenLibrary(const RcmdCall& c);    // openolb

// The page's record and values through the page window's menu commands
// (rcmdpagecmds.cpp).
int16_t rcmdUpdateRecord(const RcmdCall& c);
int16_t rcmdSaveRecordToDb(const RcmdCall& c);
int16_t rcmdNewRecord(const RcmdCall& c);
int16_t rcmdStepRecord(const RcmdCall& c);     // nextrcdbsn, prevrcdbsn
int16_t rcmdExport(const RcmdCall& c);         // expoxrc, expoasc
int16_t rcmdImportRecord(const RcmdCall& c);   // imporcd, impoxrc, impoasc
int16_t rcmdLoadMapper(const RcmdCall& c);     // loadimpmap: 9261 with the path
int16_t rcmdUnloadMapper(const RcmdCall& c);
int16_t rcmdClearPage(const RcmdCall& c);
int16_t rcmdUndo(const RcmdCall& c);
int16_t rcmdUpdate(const RcmdCall& c);
int16_t rcmdResetChanged(const RcmdCall& c);
int16_t rcmdLoadCounter(const RcmdCall& c);
int16_t rcmdSendToPage(const RcmdCall& c);     // createrp, fax, faxall

// Opening forms: gofile (in the page window's place) and open, openfile (a
// new window through the frame) (rcmdopen.cpp).
int16_t rcmdGoFile(const RcmdCall& c);
int16_t rcmdOpenFile(const RcmdCall& c);

// Printing, report files, projects, web addresses and the document window
// (rcmdoutput.cpp); DataView windows (rcmddataview.cpp); the text merge
// (rcmdmergecmd.cpp).
int16_t rcmdOutputCommand(const RcmdCall& c);
int16_t rcmdDataViewCommand(const RcmdCall& c);
int16_t rcmdMergeCommand(const RcmdCall& c);
// The page window's DataView: the one "opendv" opened while it is still
// open, else the one showing the form's database; none without either.
HWND rcmdPageDataView(HWND page);

// The report-table commands rptbsearch ... getcolsum (rcmdrptb.cpp).
int16_t rcmdReportTableCommand(const RcmdCall& c);
// Batch files (rcmdbatch.cpp).
int16_t rcmdBatchCommand(const RcmdCall& c);
int16_t rcmdScriptCommand(const RcmdCall& c);

// Form and file commands (rcmdform.cpp).
int16_t rcmdFormCommand(const RcmdCall& c);

// Records and databases (rcmdrecord.cpp).
int16_t rcmdRecordCommand(const RcmdCall& c);

// The shopping cart and external carts (rcmdcartcmds.cpp).
int16_t rcmdCartCommand(const RcmdCall& c);

// Object commands (rcmdobject.cpp).
int16_t rcmdObjectCommand(const RcmdCall& c);

// Field values (rcmdfieldcmds.cpp), conditions and message boxes
// (rcmdcond.cpp), dates and times (rcmddates.cpp).
int16_t rcmdFieldCommand(const RcmdCall& c);
int16_t rcmdConditionCommand(const RcmdCall& c);
int16_t rcmdDateCommand(const RcmdCall& c);
