// Where the video and screen sources hand their finished pictures: one w x h
// BGRA picture per call, valid only during the call.
#pragma once

#include <functional>

#include "layout/bitmap_view.h"

namespace pixora {

// May throw to end the capture; the exception's text becomes its error.
using picture_sink = std::function<void(const bitmap_view&)>;

}  // namespace pixora
