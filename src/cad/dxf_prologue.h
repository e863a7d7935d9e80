// The fixed text every DXF export starts with: an AutoCAD R12 (AC1009)
// header, tables and empty blocks, up to the opening of the entity section.
#pragma once

namespace pixora {

class dxf_r12_writer;

void write_r12_prologue(dxf_r12_writer& w);

}  // namespace pixora
