// Makes a project folder in one step. Its contents are built in a hidden
// folder beside it (".NAME.new-PID"), synced, and only then renamed into
// place, or swapped with the folder they replace: a failure, a full disk or
// a crash never leaves a half-made project where the project belongs, and a
// hidden folder left by a crash is removed by the next creation of that name.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "project/language.h"
#include "project/project_lock.h"
#include "project/project_paths.h"

namespace pixora {

// Writes the new project's files into `folder` (its database is `database`).
using project_filler =
    std::function<void(const std::filesystem::path& folder, const std::filesystem::path& database)>;

// Builds the project of `loc` with `fill` and puts it in place. An existing
// folder is replaced only when `replace` is set (then after taking its
// project's lock, so a project open elsewhere is refused with project_busy).
// Returns the new project's lock, held for `program`.
project_lock create_project_folder(const project_location& loc, bool replace,
                                   const std::string& program, language lang,
                                   const project_filler& fill);

}  // namespace pixora
