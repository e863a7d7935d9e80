/*
 * Runs one flash_session from first to last: it ticks until tick returns false, reporting each
 * stored frame, then closes so the final background write is waited for and counted.
 */
#include "sources/flash_capture.h"

#include "sources/flash_session.h"

namespace pixora {

int capture_movie(swf_player& player, const frame_target& target, int first, int last,
                  const std::function<void(int)>& progress) {
    flash_session session(player, target);
    session.start(first, last);
    try {
        while (session.tick()) {
            if (progress) {
                // The tick has already moved next_movie_frame on, so minus one is the frame just
                // captured.
                progress(session.next_movie_frame() - 1);
            }
        }
        session.close();
    } catch (...) {
        // Count what reached the file before the failure, then report it.
        try {
            session.close();
        } catch (...) {
        }
        throw;
    }
    return static_cast<int>(session.stored());
}

}  // namespace pixora
