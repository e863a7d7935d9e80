// Messages of the project and lamp-grid layers in the three interface
// languages. "{}" marks where a value goes; the values are filled in order.
#pragma once

#include <filesystem>
#include <string>

#include "layout/grid_file.h"
#include "project/language.h"

namespace pixora::project_text {

extern const tr_text kCannotOpen;        // project, cause
extern const tr_text kCannotStore;       // project, cause
extern const tr_text kCannotCreate;      // project, cause
extern const tr_text kNoProjectFile;     // file
extern const tr_text kNotAProject;       // file, table
extern const tr_text kKeyOutOfRange;     // file, key, value
extern const tr_text kFolderIsAFile;     // path
extern const tr_text kUndoStateLost;     // file
extern const tr_text kUndoStateDamaged;  // file

// The lamp-grid file's problem in language `l`.
std::string grid_message(const grid_file_problem& p, language l);

// The text of an error thrown while opening, storing or creating a project,
// in language `l` where the error carries its facts.
std::string cause_of(const std::exception& e, language l);

}  // namespace pixora::project_text
