// Thin version: the auto-save backup log, until auto save's own lands.
#pragma once

// True when the file is one of the auto-save backups in the backup log.
bool asHasEntry(const char* path);
