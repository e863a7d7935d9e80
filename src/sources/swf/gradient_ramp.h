// The colour ramp of an SWF gradient as Flash players build it: 256 entries
// filled from the gradient's records in the order the file gives them.
#pragma once

#include <array>
#include <vector>

#include "sources/swf/shape_def.h"

namespace pixora {

using colour_ramp = std::array<rgba, 256>;

// Entry t takes the colour between the record reached so far and the one
// after it. The walk moves on by at most one record per entry, so records
// that repeat a ratio each hold one entry, and a record whose ratio lies
// below its predecessor's is passed at once: out-of-order records blend as
// players blend them instead of being sorted into new steps. Before the
// first ratio the first colour holds, after the last the last. Linear-RGB
// gradients interpolate in linear light. No records give transparent black.
colour_ramp gradient_ramp(const gradient_def& g);

struct ramp_stop {
    double position;  // 0..1 along the gradient
    rgba color;
};

// The ramp as the few stops that draw it: each entry stands at the middle
// of its 1/256 of the gradient, the ends are held out to 0 and 1, and entries
// that lie on the straight line between their neighbours (within one colour
// step) are left out. Plain gradients of a few records come down to
// a few stops; a linear-light one keeps its curve.
std::vector<ramp_stop> gradient_ramp_stops(const gradient_def& g);

}  // namespace pixora
