// The DXF export: the layout as an AutoCAD R12 drawing in which every lamp is
// a circle, every port a chain of lines from a label "p" + port number, so
// that the DXF import reads it back into the same controllers and ports.
#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>

#include "layout/renumber.h"
#include "project/language.h"

namespace pixora {

class workspace;

// The whole drawing. A lamp at row r, column c is drawn at (c, can_h - 1 - r).
void write_r12(std::ostream& out, const controller_list& controllers, std::int32_t can_h);

// Writes the file beside its destination and renames it over it, so a failed
// export leaves an earlier file as it was. Throws dxf_error.
void out_autocad(const controller_list& controllers, std::int32_t can_h,
                 const std::filesystem::path& file, language lang);

// The open layout, with can_h of the design canvas.
void out_autocad(workspace& ws, const std::filesystem::path& file);

}  // namespace pixora
