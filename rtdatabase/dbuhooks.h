// The database utilities' bodies of the fill-in engine's hooks.
#pragma once

struct FisHooks;

// Puts the key-list, record-pick and error-word bodies into the table.
void dbuFillHooks(FisHooks* hooks);
