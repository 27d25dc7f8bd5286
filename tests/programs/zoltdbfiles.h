// Record databases and forms the runtime's record tests start from, made in
// this process with the runtime's own libraries: a form is shown in a
// hidden page window with its boxes built as the runtime builds them.
#pragma once
#include <map>
#include <string>

namespace zoltdb {
// A new database of the form beside it; with a name, holding one record of
// the values (field name to typed text) under it.
bool writeDatabase(const std::string& form, const std::string& db, const std::map<std::string, std::string>& values,
                   const char* name);
// One more record of the values under the name in an existing database.
bool appendRecord(const std::string& form, const std::string& db, const std::map<std::string, std::string>& values,
                  const char* name);
// The text of the named field of the named record in the database.
std::string storedText(const std::string& form, const std::string& db, const char* record, const char* fieldName);
// A form of one text field without a value of its own.
bool writePlainForm(const std::string& path);
// A copy of the form at from written to to, the named field of its first
// page carrying the text as its exit commands; false when the form could not
// be read or saved or has no such field.
bool writeExitCommands(const std::string& from, const std::string& to, const char* fieldName,
                       const std::string& commands);
// The exit commands of the named field of the form's first page, read from
// the file; "<none>" when it has none.
std::string exitCommandsOf(const std::string& form, const char* fieldName);
}  // namespace zoltdb
