// The shopping cart commands, one handler per command word; the router
// rcmdCartCommand (rcmdhandlers.h) picks them by id.
#pragma once
#include "rtcommands/rcmddispatch.h"

int16_t scGet(const RcmdCall& c);
int16_t scReturn(const RcmdCall& c);
int16_t scSaveItem(const RcmdCall& c);
int16_t scNewItem(const RcmdCall& c);
int16_t scSave(const RcmdCall& c);
int16_t scEmpty(const RcmdCall& c);
int16_t scShow(const RcmdCall& c);
int16_t scSetFont(const RcmdCall& c);
int16_t scShowFields(const RcmdCall& c);
int16_t scColumnWidths(const RcmdCall& c);
int16_t scUniformWidth(const RcmdCall& c);
int16_t scUpdateRecords(const RcmdCall& c);
int16_t scReturnOk(const RcmdCall& c);
int16_t scReturnCancel(const RcmdCall& c);

// External carts (rcmdextcart.cpp).
int16_t escEdit(const RcmdCall& c);
int16_t escFree(const RcmdCall& c);
int16_t escCommit(const RcmdCall& c);
int16_t escLoadTable(const RcmdCall& c);
int16_t escUpdateRecords(const RcmdCall& c);

// The calling page window's commands 9442 (accept) and 9443 (cancel), with
// the cart file's path as a text block in lp (taken over), and 9440, 9441
// as sc_r_OK and sc_r_Cancel; the command's result.
int escPageCommand(HWND page, WPARAM id, LPARAM lp);

// Commits the cart into the database (none: the form's own; a relative
// name from the form's folder, else base) as sc_save does, reporting under
// the command word; 1 committed.
int16_t scCommit(HWND page, const char* database, const char* base, const char* word);
// The close prompt: "There are items in the shopping cart. Save them?";
// 1 only when the items were then committed.
int scClosePrompt(HWND page);
