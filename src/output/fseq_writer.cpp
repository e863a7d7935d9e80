/*
 * Writes an FSEQ version 2 file: plan_file validates the job and builds the header with its block
 * index still zero, then write_frames streams the channel bytes run by run, filling each block's
 * index entry as it compresses it, and rewrites the header at the end. frame_channels feeds the
 * runs by rendering each frame through the channel map and keeping only the planned ranges.
 * write_fseq writes to a partial file that is renamed over the target only on success.
 */
#include "output/fseq_writer.h"

#include <fcntl.h>
#include <zstd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "layout/durable_io.h"
#include "output/frame_reader.h"
#include "output/posix_fd.h"
#include "output/sd_error.h"

namespace pixora {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kHeaderBytes = 32;
constexpr std::size_t kBlockEntryBytes = 8;
constexpr std::size_t kSparseRangeBytes = 6;
constexpr int kMaxBlocks = 255;        // what every reader of version 2.0 accepts
constexpr int kMaxSparseRanges = 255;  // the header's count is one byte
constexpr std::int64_t kMaxUint24 = 0xFFFFFF;
constexpr std::int64_t kBlockTargetBytes = std::int64_t{1} << 20;
constexpr int kZstdLevel = 3;

struct range {
    std::int64_t first;
    std::int64_t count;
};

// Writes the low `bytes` bytes of v least significant first, the byte order of every numeric
// header field here.
void put_le(std::vector<std::uint8_t>& out, std::size_t at, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

void add_variable(std::vector<std::uint8_t>& out, const char code[2], const std::string& text) {
    // The length counts its own four header bytes and the zero: "Pixora" gives 4 + 6 + 1 = 11.
    const std::size_t length = 4 + text.size() + 1;  // with its terminating zero
    if (length > 0xFFFF) {
        throw sd_error("the FSEQ header text \"" + text.substr(0, 40) + "...\" is too long");
    }
    const std::size_t at = out.size();
    out.resize(at + length, 0);
    put_le(out, at, length, 2);
    out[at + 2] = static_cast<std::uint8_t>(code[0]);
    out[at + 3] = static_cast<std::uint8_t>(code[1]);
    std::copy(text.begin(), text.end(), out.begin() + static_cast<std::ptrdiff_t>(at + 4));
}

std::vector<range> ranges_of(const fseq_job& job) {
    // Without sparse ranges every channel from 0 to channel_count is stored, gaps between
    // controllers included.
    if (!job.sparse) {
        return {{0, job.map->channel_count()}};
    }
    std::vector<range> out;
    for (const auto& c : job.map->controllers()) {
        out.push_back({c.first_channel, c.channel_count});
    }
    // The header table and frame_channels::next both walk the ranges in this sorted order, so each
    // frame's bytes follow the table.
    std::sort(out.begin(), out.end(),
              [](const range& a, const range& b) { return a.first < b.first; });
    if (out.size() > kMaxSparseRanges) {
        throw sd_error(
            "an FSEQ file holds at most 255 sparse ranges, one per controller; the "
            "project has " +
            std::to_string(out.size()) + " controllers");
    }
    for (const auto& r : out) {
        // Both start and length go into three-byte fields.
        if (r.first > kMaxUint24 || r.count > kMaxUint24) {
            throw sd_error("channel " + std::to_string(r.first + 1) +
                           " is beyond what an FSEQ sparse range can address; use lower "
                           "universes or leave out --sparse");
        }
    }
    return out;
}

struct plan {
    std::vector<range> ranges;
    std::int64_t frame_channels = 0;
    std::int64_t frames_per_block = 0;
    int blocks = 0;
    std::vector<std::uint8_t> header;  // through the channel data offset
};

plan plan_file(const fseq_job& job) {
    if (job.map == nullptr) {
        throw sd_error("FSEQ export needs the project's channel map");
    }
    if (job.step_ms < 1 || job.step_ms > 255) {
        throw sd_error("the FSEQ step time is 1 to 255 ms, not " + std::to_string(job.step_ms));
    }
    // The frame count and channels per frame fill four-byte header fields, hence these upper
    // bounds.
    if (job.frame_count < 1 || job.frame_count > 0xFFFFFFFF) {
        throw sd_error("the project has no frames to export");
    }
    plan p;
    p.ranges = ranges_of(job);
    for (const auto& r : p.ranges) {
        p.frame_channels += r.count;
    }
    if (p.frame_channels < 1 || p.frame_channels > 0xFFFFFFFF) {
        throw sd_error("the layout has no channels to export");
    }
    if (job.compression == fseq_compression::zstd) {
        // Blocks aim at about 1 MiB of raw channels but never number more than 255: with 1200
        // channels a frame and 10000 frames, by_size is 1048576 / 1200 = 873 and by_count is
        // (10000 + 254) / 255 = 40, so 873 frames a block give 12 blocks.
        const std::int64_t by_size =
            std::max<std::int64_t>(1, kBlockTargetBytes / p.frame_channels);
        const std::int64_t by_count = (job.frame_count + kMaxBlocks - 1) / kMaxBlocks;
        p.frames_per_block = std::max(by_size, by_count);
        p.blocks =
            static_cast<int>((job.frame_count + p.frames_per_block - 1) / p.frames_per_block);
    }
    // The fixed header, block index and sparse table precede the variable headers: 12 blocks and
    // no sparse ranges give 32 + 12 * 8 = 128 bytes.
    const std::size_t tables = kHeaderBytes + p.blocks * kBlockEntryBytes +
                               p.ranges.size() * (job.sparse ? kSparseRangeBytes : 0);
    p.header.assign(tables, 0);
    add_variable(p.header, "sp", "Pixora");
    if (!job.media_file.empty()) {
        add_variable(p.header, "mf", job.media_file);
    }
    // With the 11-byte "sp" header after 128 bytes of tables, 139 rounds up to 140, where channel
    // data starts.
    p.header.resize((p.header.size() + 3) / 4 * 4, 0);  // players align the data to 4 bytes
    auto& h = p.header;
    h[0] = 'P', h[1] = 'S', h[2] = 'E', h[3] = 'Q';
    put_le(h, 4, h.size(), 2);  // channel data offset
    h[6] = 0;                   // minor version
    h[7] = 2;                   // major version
    put_le(h, 8, tables, 2);    // where the variable headers start
    put_le(h, 10, static_cast<std::uint64_t>(p.frame_channels), 4);
    put_le(h, 14, static_cast<std::uint64_t>(job.frame_count), 4);
    h[18] = static_cast<std::uint8_t>(job.step_ms);
    h[20] = job.compression == fseq_compression::zstd ? 1 : 0;
    h[21] = static_cast<std::uint8_t>(p.blocks);
    h[22] = job.sparse ? static_cast<std::uint8_t>(p.ranges.size()) : 0;
    const std::uint64_t id =
        job.unique_id
            ? *job.unique_id
            : static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                             std::chrono::system_clock::now().time_since_epoch())
                                             .count());
    put_le(h, 24, id, 8);
    // Sparse ranges follow the block index, six bytes each: start, then count.
    if (job.sparse) {
        std::size_t at = kHeaderBytes + p.blocks * kBlockEntryBytes;
        for (const auto& r : p.ranges) {
            put_le(h, at, static_cast<std::uint64_t>(r.first), 3);
            put_le(h, at + 3, static_cast<std::uint64_t>(r.count), 3);
            at += kSparseRangeBytes;
        }
    }
    return p;
}

// Reads frames and turns them into the file's channel bytes, a run at a time.
class frame_channels {
  public:
    // The reader checks the frame file's length here, before any channel bytes are written; job_
    // and plan_ are references, so the job and plan must outlive this object.
    frame_channels(const fseq_job& job, const plan& p)
        : job_(job),
          plan_(p),
          reader_(job.frame_file, job.map->grid().frame_bytes(), job.frame_count),
          frame_(static_cast<std::size_t>(job.map->grid().frame_bytes())),
          all_(static_cast<std::size_t>(job.map->channel_count()), 0) {}

    // Appends the channels of the next `count` frames to `out`.
    void next(std::int64_t count, std::vector<std::uint8_t>& out) {
        // Frames are read one at a time, so only one frame and one full channel buffer are held
        // however long the run.
        for (std::int64_t k = 0; k < count; ++k) {
            reader_.read(frame_.data(), 1);
            // render writes only controllers' channels, so gaps in all_ keep the zeros it was
            // built with.
            job_.map->render(frame_.data(), all_.data());
            for (const auto& r : plan_.ranges) {
                const auto* from = all_.data() + r.first;
                out.insert(out.end(), from, from + r.count);
            }
        }
    }

  private:
    const fseq_job& job_;
    const plan& plan_;
    frame_reader reader_;
    std::vector<std::uint8_t> frame_;
    std::vector<std::uint8_t> all_;  // every channel of the map, gaps black
};

struct zstd_context_free {
    void operator()(ZSTD_CCtx* c) const { ZSTD_freeCCtx(c); }
};

std::int64_t write_frames(const fseq_job& job, plan& p, posix_fd& file) {
    frame_channels source(job, p);
    // Uncompressed files have no blocks but are still read and written in runs of about 1 MiB of
    // channels to bound memory.
    const std::int64_t run = p.blocks > 0
                                 ? p.frames_per_block
                                 : std::max<std::int64_t>(1, kBlockTargetBytes / p.frame_channels);
    // A null context stands for no compression, so the loop tests it instead of the job's setting.
    std::unique_ptr<ZSTD_CCtx, zstd_context_free> zstd(p.blocks > 0 ? ZSTD_createCCtx() : nullptr);
    if (p.blocks > 0 && !zstd) {
        throw sd_error("out of memory for FSEQ compression");
    }
    std::vector<std::uint8_t> raw;
    std::vector<std::uint8_t> packed;
    std::int64_t written = static_cast<std::int64_t>(p.header.size());
    // The header goes out first with a zero block index, reserving its place.
    file.write_all(p.header.data(), p.header.size());
    for (std::int64_t done = 0, block = 0; done < job.frame_count; ++block) {
        const std::int64_t count = std::min(run, job.frame_count - done);
        raw.clear();
        source.next(count, raw);
        if (!zstd) {
            file.write_all(raw.data(), raw.size());
            written += static_cast<std::int64_t>(raw.size());
        } else {
            // The buffer is sized to zstd's worst case so the whole run always fits in one call.
            packed.resize(ZSTD_compressBound(raw.size()));
            const std::size_t n = ZSTD_compressCCtx(zstd.get(), packed.data(), packed.size(),
                                                    raw.data(), raw.size(), kZstdLevel);
            if (ZSTD_isError(n) || n > 0xFFFFFFFF) {
                throw sd_error(std::string("FSEQ compression failed: ") + ZSTD_getErrorName(n));
            }
            file.write_all(packed.data(), n);
            written += static_cast<std::int64_t>(n);
            const std::size_t at =
                kHeaderBytes + static_cast<std::size_t>(block) * kBlockEntryBytes;
            // Each index entry holds the block's first frame number and its compressed size, four
            // bytes each; the check above keeps the size within that field.
            put_le(p.header, at, static_cast<std::uint64_t>(done), 4);
            put_le(p.header, at + 4, n, 4);
        }
        done += count;
        if (job.progress) {
            job.progress(done, job.frame_count);
        }
    }
    if (zstd) {
        file.seek_to(0);  // the block index is known only now
        file.write_all(p.header.data(), p.header.size());
    }
    return written;
}

}  // namespace

fseq_result write_fseq(const fseq_job& job) {
    // Planning validates the whole job before any file is created.
    plan p = plan_file(job);
    const fs::path target = job.output_file;
    fs::path partial = target;
    partial += ".partial";
    fseq_result result{target, job.frame_count, p.frame_channels, 0};
    try {
        posix_fd file(partial, O_WRONLY | O_CREAT | O_TRUNC);
        result.bytes = write_frames(job, p, file);
        file.sync_and_close();
        // The rename comes only after the data is synced, so the target is either the old file or
        // the complete new one.
        rename_durably(partial, target);
    } catch (...) {
        // Any failure, the rename's included, removes the partial file, ignoring errors from that
        // removal, then rethrows the original exception.
        std::error_code ignored;
        fs::remove(partial, ignored);
        throw;
    }
    return result;
}

}  // namespace pixora
