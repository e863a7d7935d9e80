/*
 * Runs an SD write from start to finish. A precheck looks for lamps and the frame file. A plan
 * then checks shape, header counts and frame geometry before any folder is touched. The files are
 * written into a staging folder and swapped into place as one set. Controllers are handled in
 * groups of at most kMaxOpenFiles; each group gets its headers and then one pass over the frame
 * file. An IC code the format does not drive gives header-only files and no frame reader.
 */
#include "output/sd_writer.h"

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <set>
#include <system_error>

#include "output/frame_reader.h"
#include "output/sd_data_pass.h"
#include "output/sd_error.h"
#include "output/sd_header.h"
#include "output/sd_paths.h"
#include "output/sd_set_swap.h"
#include "output/slot_encoder.h"

namespace pixora {

namespace fs = std::filesystem;

namespace {

// Controller files kept open at once; more controllers take further passes.
constexpr std::size_t kMaxOpenFiles = 64;

// Returns true as soon as any port of any controller holds a non-empty slot. An empty list, or one
// whose ports are all empty slots, gives false.
bool has_lamps(const controller_list& controllers) {
    for (const auto& c : controllers) {
        for (int p = 0; p < c->get_port_n(); ++p) {
            const auto& slots = c->port(p);
            if (std::any_of(slots.begin(), slots.end(),
                            [](const z_back_array_class& r) { return !r.is_empty_slot(); })) {
                return true;
            }
        }
    }
    return false;
}

const controller_list& controllers_of(const sd_write_job& job) {
    if (job.controllers == nullptr) {
        throw sd_error("SD output needs the project's controller list");
    }
    return *job.controllers;
}

sd_shape shape_of(const sd_write_job& job) {
    sd_shape s{format_for_model(job.model_name), job.params.port_n, job.params.slots_per_port,
               job.params.lamp_kind};
    check_shape(s);
    // Called only for its throw, so a colour order outside 0..5 fails in the plan rather than
    // partway through the write.
    colour_order_at(job.params.rgb_ord);
    return s;
}

sd_levels levels_of(const sd_write_job& job) {
    const auto& p = job.params;
    return {p.ceilings, job.pwm, job.gamma};
}

// The header filler is drawn anew for every file; a seed makes it repeatable.
sd_random random_for(const sd_write_job& job, std::size_t file_index) {
    // Mixing the file index into the seed gives each controller file its own offset and filler.
    // With a fixed seed, the same index always gives the same header bytes.
    const auto j = static_cast<std::uint32_t>(file_index);
    if (job.random_seed) {
        const std::uint64_t s = *job.random_seed;
        std::seed_seq seq{static_cast<std::uint32_t>(s), static_cast<std::uint32_t>(s >> 32), j};
        return sd_random(seq);
    }
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    std::random_device device;
    std::seed_seq seq{static_cast<std::uint32_t>(now), static_cast<std::uint32_t>(now >> 32),
                      device(), j};
    return sd_random(seq);
}

// The output folder is replaced as a whole: it must not hold the project.
void check_frame_file_outside(const sd_file_set& set, const fs::path& frames) {
    const fs::path source = fs::weakly_canonical(frames);
    const fs::path folder = fs::weakly_canonical(set.base());
    // std::mismatch compares path components. The frame file counts as inside when every component
    // of the folder matches, as with folder /card/0 and frames /card/0/x/f.bin. A frame file at
    // /card/0.bin differs in its last component and is allowed.
    const auto [end, _] = std::mismatch(folder.begin(), folder.end(), source.begin(), source.end());
    if (end == folder.end()) {
        throw sd_error("the SD folder " + folder.string() +
                       " would be replaced but holds the frame file; choose another place");
    }
}

std::vector<slot_encoder> make_encoders(const sd_write_job& job, const sd_shape& shape,
                                        const frame_shape& grid) {
    std::vector<slot_encoder> encoders;
    const auto& list = *job.controllers;
    encoders.reserve(list.size());
    for (std::size_t j = 0; j < list.size(); ++j) {
        encoders.emplace_back(*list[j], static_cast<int>(j), shape, levels_of(job),
                              job.params.rgb_ord, grid);
    }
    return encoders;
}

struct write_plan {
    sd_shape shape;
    frame_shape grid;
    bool with_data = false;
    sd_file_set files;
    std::vector<sd_header_fields> headers;
    std::vector<slot_encoder> encoders;
};

// Everything that can be checked before a folder is touched.
write_plan plan_write(const sd_write_job& job) {
    const auto& list = controllers_of(job);
    write_plan plan{
        shape_of(job), {job.grid_rows, job.grid_cols}, false, sd_file_set(job.output_file), {}, {}};
    plan.with_data = writes_data_for(plan.shape.format, job.ic.icn);
    // One header per controller, and only index 0 is marked first. A count that does not fit
    // throws here, before any folder exists.
    for (std::size_t j = 0; j < list.size(); ++j) {
        plan.headers.push_back(
            make_header_fields(plan.shape, job.ic.icn, job.ic.ff_chip, job.frame_count, j == 0));
    }
    if (plan.with_data) {
        check_frame_shape(plan.grid);
        plan.encoders = make_encoders(job, plan.shape, plan.grid);
    }
    check_frame_file_outside(plan.files, job.frame_file);
    return plan;
}

// W lamps of the byte format get the group reorder; everything else passes through.
reorder_stream reorder_for(const sd_write_job& job, const sd_shape& shape) {
    if (shape.format == sd_format::byte_format && shape.rgb_class == 2) {
        return reorder_stream(colour_order_at(job.params.rgb_ord));
    }
    return reorder_stream();
}

// Creates the files of controllers [first, last) in the staged set with their
// headers, then writes their data in one pass over the frame file.
void write_group(const sd_write_job& job, const write_plan& plan, const sd_file_set& staged,
                 frame_reader* reader, std::size_t first, std::size_t last) {
    std::vector<posix_fd> files;
    // Without this reserve, emplace_back could reallocate and leave the streams' file pointers
    // dangling. It must cover all last - first files.
    files.reserve(last - first);  // the streams point at these files
    std::vector<controller_stream> streams;
    for (std::size_t j = first; j < last; ++j) {
        ensure_folder(staged.folder(static_cast<int>(j)));
        auto& file =
            files.emplace_back(staged.file(static_cast<int>(j)), O_WRONLY | O_CREAT | O_TRUNC);
        sd_random rng = random_for(job, j);
        const auto header = build_sd_header(plan.headers[j], rng);
        file.write_all(header.data(), header.size());
        if (plan.with_data) {
            if (job.frame_count > 0) {
                // The file's exact final size: its header and every frame's bytes.
                file.reserve(static_cast<std::int64_t>(
                    header.size() +
                    plan.encoders[j].frame_bytes() * static_cast<std::size_t>(job.frame_count)));
            }
            streams.push_back({&plan.encoders[j], reorder_for(job, plan.shape), &file});
        }
    }
    if (reader != nullptr) {
        const std::size_t count = plan.headers.size();
        // Progress spans every pass. With 130 controllers there are 3 passes; the group starting
        // at 64 has pass_index 1, so its frames are reported after one frame_count, out of 3 ×
        // frame_count.
        const auto passes = static_cast<std::int64_t>((count + kMaxOpenFiles - 1) / kMaxOpenFiles);
        const auto pass_index = static_cast<std::int64_t>(first / kMaxOpenFiles);
        const data_pass_plan pass{job.frame_count, plan.grid.frame_bytes(), job.buffer_bytes,
                                  pass_index * job.frame_count, passes * job.frame_count};
        run_data_pass(*reader, streams, pass, job.progress);
    }
    // Files are synced only after the pass has written all their data. If anything throws first,
    // the staging folder is removed by sd_set_staging's destructor, since the set never landed.
    for (auto& file : files) {
        file.sync_and_close();
    }
}

}  // namespace

std::optional<sd_result> sd_precheck(const sd_write_job& job) {
    // Lamps are checked before the frame file, so a project with no lamps reports no_lamps even
    // when frames are missing as well.
    if (!has_lamps(controllers_of(job))) {
        return sd_result{sd_outcome::no_lamps, std::string(kSdNoLampsMessage), {}};
    }
    if (job.frame_file.empty()) {  // no project open
        return sd_result{sd_outcome::no_frame_file, {}, {}};
    }
    std::error_code ec;
    const bool present = fs::exists(job.frame_file, ec);
    if (ec) {
        throw sd_error("cannot look for the frame file " + job.frame_file.string() + ": " +
                       ec.message());
    }
    if (!present) {
        return sd_result{sd_outcome::no_frame_file, {}, {}};
    }
    return std::nullopt;
}

sd_result write_sd_files(const sd_write_job& job) {
    if (auto early = sd_precheck(job)) {
        return *early;
    }
    const write_plan plan = plan_write(job);
    std::optional<frame_reader> reader;
    if (plan.with_data) {
        reader.emplace(job.frame_file, plan.grid.frame_bytes(), job.frame_count);
    }
    const std::size_t count = job.controllers->size();
    // Constructing the staging object repairs a half-swapped set and clears any old staging
    // folder. It is the first step that changes folders.
    sd_set_staging staging(plan.files.base());
    const sd_file_set staged(staging.folder(), plan.files.name());
    for (std::size_t first = 0; first < count; first += kMaxOpenFiles) {
        write_group(job, plan, staged, reader ? &*reader : nullptr, first,
                    std::min(count, first + kMaxOpenFiles));
    }
    sd_result result{plan.with_data ? sd_outcome::written : sd_outcome::header_only,
                     std::string(kSdOkMessage),
                     {}};
    // replaced names only the numbered folders 1..count. land keeps every other entry of the base
    // folder, such as folders 4 and 5 left by an earlier write with five controllers.
    std::set<std::string> replaced;
    for (std::size_t j = 0; j < count; ++j) {
        replaced.insert(plan.files.folder(static_cast<int>(j)).filename().string());
        // Lists the final paths under the base folder, not the staged ones, as they will be after
        // land.
        result.files.push_back(plan.files.file(static_cast<int>(j)));
    }
    staging.land(replaced);
    return result;
}

// One row per ceiling key, then rgbw_ord and pwm, as text in the form store_changed_rows compares
// against the stored values.
std::vector<sd_config_row> sd_config_rows(const project_params& params, bool pwm) {
    std::vector<sd_config_row> rows;
    for (std::size_t ch = 0; ch < kCeilingKeys.size(); ++ch) {
        rows.push_back({kCeilingKeys[ch], std::to_string(params.ceilings[ch])});
    }
    rows.push_back({"rgbw_ord", std::to_string(params.rgb_ord)});
    rows.push_back({"pwm", pwm ? "1" : "0"});
    return rows;
}

}  // namespace pixora
