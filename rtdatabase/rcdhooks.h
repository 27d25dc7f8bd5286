// The record database's bodies of the fill-in engine's database hooks
// (fillin/fishooks.h), which the runtime installs at start.
#pragma once
#include "fillin/fishooks.h"

// Fills the database entries of the table: the form's FormID, creating,
// checking and opening the form's database, reporting a database the form
// cannot use, and remembering a database used with the form.
void rcdFillHooks(FisHooks* hooks);
// The same bodies, callable on their own.
bool rcdOpenFormDb(HWND page, const char* path);     // creates it; true when made
bool rcdSetFormDb(HWND page, const char* path);      // true when the form can use it
GmHandle rcdOpenDbAt(HWND page, const char* path);   // a new descriptor for it
// Adds the database to the form's database list (form log tag 2) under its
// file name, made unique with "(n)"; true when an entry was added (false
// for a path the list already holds).
bool rcdRememberDb(HWND page, const char* path);
