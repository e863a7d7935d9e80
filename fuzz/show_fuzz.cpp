// libFuzzer entry point for the show-file reader (".qk", ".tol"): any bytes
// either decode into pictures or are refused with a source_error; nothing
// else - no crash, no overread, no unbounded allocation - may happen.
#include <QImage>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sources/show_file.h"
#include "sources/show_import.h"
#include "sources/source_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const pixora::show_file show(std::vector<std::uint8_t>(data, data + size), "fuzz input");
        const int last = std::min(show.pictures(), 4);
        const bool small = std::int64_t(show.header().rows) * show.header().cols <= 4096;
        // Pictures 0 and last + 1 probe the out-of-range path as well.
        for (int k = 0; k <= last + 1; ++k) {
            const QImage picture = show.picture(k);
            if (small) {
                pixora::stretch_picture(picture, 7, 5);
            }
        }
    } catch (const pixora::source_error&) {
        // A refused file is a correct answer.
    }
    return 0;
}
