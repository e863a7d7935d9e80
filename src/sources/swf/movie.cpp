/*
 * Turns a decoded SWF file into a movie: a dictionary of characters by id, an ordered list of font
 * ids, an optional background, a root timeline and a short list of problems. movie::parse checks
 * the stage size and hands the tags to movie_parser. The parser routes each tag either to a
 * definition handler chosen from a table or to the root timeline builder. Ordinary read errors are
 * caught per tag or per sprite and noted, so parsing goes on, while limit errors propagate and
 * abort the whole parse. The lookup methods only read the finished dictionary.
 */
#include "sources/swf/movie.h"

#include <QString>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "sources/swf/bitmaps.h"
#include "sources/swf/swf_error.h"
#include "sources/swf/swf_limits.h"
#include "sources/swf/swf_tags.h"

namespace pixora {

namespace {
// Problems past the twentieth are dropped, while parsing still continues.
constexpr std::size_t kMaxProblemsKept = 20;
}  // namespace

// Reads the tags of one movie into a `movie`. Definition tags fill the
// dictionary (the first definition of an id wins); control tags go to the
// root timeline.
class movie_parser {
  public:
    // The root builder starts with false; a later FileAttributes tag passes it the ActionScript 3
    // flag through set_ignore_actions.
    explicit movie_parser(movie& m) : m_(m), root_(false) {}

    void run(std::span<const std::uint8_t> tags);
    // Notes what was skipped; the first few are kept for the user.
    void note(std::string problem);

    using handler = void (*)(movie_parser&, swf_reader&);

  private:
    static const std::unordered_map<std::uint16_t, handler>& handlers();
    void read_tag(const swf_tag& tag);
    bool define(const swf_tag& tag);
    void define_shape(swf_reader& r, int version);
    void define_morph(swf_reader& r, int version);
    void define_font(swf_reader& r, int version);
    void define_text(swf_reader& r, int version);
    void define_edit_text(swf_reader& r);
    void define_bitmap(swf_reader& r, swf_tag_code code);
    void define_sprite(swf_reader& r);
    void keep_jpeg_tables(swf_reader& r);
    void file_attributes(swf_reader& r);
    void background(swf_reader& r);
    void add(std::uint16_t id, character c);

    movie& m_;
    timeline_builder root_;
    // One budget shared by every shape, morph shape and font of the movie.
    edge_budget edges_;
    // The latest JPEGTables body, used by any DefineBits that comes after it.
    std::vector<std::uint8_t> jpeg_tables_;
    // Running pixel total of all decoded bitmaps, checked against the movie-wide limit.
    std::size_t bitmap_pixels_ = 0;
    bool as3_ = false;
};

// A damaged element is skipped and noted, as players skip it; a tag stream
// that breaks off (a truncated file) keeps every frame read before the
// break. Only a movie of which no frame is left is refused.
void movie_parser::run(std::span<const std::uint8_t> tags) {
    swf_tag_stream stream(tags);
    bool ended = false;
    try {
        while (auto tag = stream.next()) {
            if (tag->code == static_cast<std::uint16_t>(swf_tag_code::end)) {
                ended = true;
                break;
            }
            read_tag(*tag);
        }
    } catch (const swf_limit_error&) {
        // Limit errors abort the whole parse. Any other error ends the tag stream here and keeps
        // everything read so far.
        throw;
    } catch (const swf_error& e) {
        note(e.what());
    }
    // A missing End tag is noted only when nothing else was, so it does not push out the real
    // cause.
    if (!ended && m_.problems_.empty()) {
        note("SWF: the movie ends without its End tag");
    }
    // The movie is refused only when the root timeline has no content and something went wrong. An
    // empty movie with no problems still finishes.
    if (!root_.has_content() && !m_.problems_.empty()) {
        throw swf_error("SWF: no frame of the movie can be drawn: " + m_.problems_.front());
    }
    m_.root_ = root_.finish(m_.header_.frame_count);
}

void movie_parser::read_tag(const swf_tag& tag) {
    try {
        // Tags with no definition handler, unknown ones included, go to the root timeline builder.
        if (!define(tag)) {
            root_.add(tag);
        }
    } catch (const swf_limit_error&) {
        throw;
    } catch (const swf_error& e) {
        // A failed tag is noted with its name and dropped, and the next tag is read normally.
        note(std::string(e.what()) + " (" + swf_tag_name(tag.code) + " skipped)");
    }
}

void movie_parser::note(std::string problem) {
    if (m_.problems_.size() < kMaxProblemsKept) {
        m_.problems_.push_back(std::move(problem));
    }
}

void movie_parser::add(std::uint16_t id, character c) {
    // try_emplace keeps the existing character, so a later definition of the same id is read but
    // discarded.
    m_.dictionary_.try_emplace(id, std::move(c));
}

// The definition tags and how each is read; every other tag is a control
// tag for the root timeline or unknown and skipped.
const std::unordered_map<std::uint16_t, movie_parser::handler>& movie_parser::handlers() {
    using c = swf_tag_code;
    auto code = [](c v) { return static_cast<std::uint16_t>(v); };
    // Built once on first use. Each handler is a captureless lambda, so it converts to the plain
    // handler pointer type.
    static const std::unordered_map<std::uint16_t, handler> table = {
        {code(c::define_shape), [](movie_parser& p, swf_reader& r) { p.define_shape(r, 1); }},
        {code(c::define_shape2), [](movie_parser& p, swf_reader& r) { p.define_shape(r, 2); }},
        {code(c::define_shape3), [](movie_parser& p, swf_reader& r) { p.define_shape(r, 3); }},
        {code(c::define_shape4), [](movie_parser& p, swf_reader& r) { p.define_shape(r, 4); }},
        {code(c::define_morph_shape), [](movie_parser& p, swf_reader& r) { p.define_morph(r, 1); }},
        {code(c::define_morph_shape2),
         [](movie_parser& p, swf_reader& r) { p.define_morph(r, 2); }},
        {code(c::define_font), [](movie_parser& p, swf_reader& r) { p.define_font(r, 1); }},
        {code(c::define_font2), [](movie_parser& p, swf_reader& r) { p.define_font(r, 2); }},
        {code(c::define_font3), [](movie_parser& p, swf_reader& r) { p.define_font(r, 3); }},
        {code(c::define_text), [](movie_parser& p, swf_reader& r) { p.define_text(r, 1); }},
        {code(c::define_text2), [](movie_parser& p, swf_reader& r) { p.define_text(r, 2); }},
        {code(c::define_edit_text), [](movie_parser& p, swf_reader& r) { p.define_edit_text(r); }},
        {code(c::define_sprite), [](movie_parser& p, swf_reader& r) { p.define_sprite(r); }},
        {code(c::jpeg_tables), [](movie_parser& p, swf_reader& r) { p.keep_jpeg_tables(r); }},
        {code(c::define_bits),
         [](movie_parser& p, swf_reader& r) { p.define_bitmap(r, c::define_bits); }},
        {code(c::define_bits_jpeg2),
         [](movie_parser& p, swf_reader& r) { p.define_bitmap(r, c::define_bits_jpeg2); }},
        {code(c::define_bits_jpeg3),
         [](movie_parser& p, swf_reader& r) { p.define_bitmap(r, c::define_bits_jpeg3); }},
        {code(c::define_bits_jpeg4),
         [](movie_parser& p, swf_reader& r) { p.define_bitmap(r, c::define_bits_jpeg4); }},
        {code(c::define_bits_lossless),
         [](movie_parser& p, swf_reader& r) { p.define_bitmap(r, c::define_bits_lossless); }},
        {code(c::define_bits_lossless2),
         [](movie_parser& p, swf_reader& r) { p.define_bitmap(r, c::define_bits_lossless2); }},
        {code(c::set_background_color), [](movie_parser& p, swf_reader& r) { p.background(r); }},
        {code(c::file_attributes), [](movie_parser& p, swf_reader& r) { p.file_attributes(r); }},
    };
    return table;
}

bool movie_parser::define(const swf_tag& tag) {
    const auto it = handlers().find(tag.code);
    if (it == handlers().end()) {
        return false;
    }
    swf_reader r(tag.data, swf_tag_name(tag.code));
    it->second(*this, r);
    return true;
}

void movie_parser::define_shape(swf_reader& r, int version) {
    const std::uint16_t id = r.u16();
    add(id, read_shape(r, version, edges_));
}

void movie_parser::define_morph(swf_reader& r, int version) {
    const std::uint16_t id = r.u16();
    add(id, read_morph_shape(r, version, edges_));
}

void movie_parser::define_font(swf_reader& r, int version) {
    const std::uint16_t id = r.u16();
    font_def f = read_font(r, version, edges_);
    // The id is listed only on its first definition, so font_ids_ keeps definition order without
    // duplicates and matches the dictionary entry.
    if (!m_.dictionary_.contains(id)) {
        m_.font_ids_.push_back(id);
    }
    add(id, std::move(f));
}

void movie_parser::define_edit_text(swf_reader& r) {
    const std::uint16_t id = r.u16();
    add(id, read_edit_text(r, m_.header_.version));
}

void movie_parser::define_text(swf_reader& r, int version) {
    const std::uint16_t id = r.u16();
    add(id, read_text(r, version));
}

void movie_parser::keep_jpeg_tables(swf_reader& r) {
    const auto data = r.rest();
    // A later JPEGTables tag replaces the earlier tables for every DefineBits that follows it.
    jpeg_tables_.assign(data.begin(), data.end());
}

// FileAttributes bit 3 marks an ActionScript 3 movie, whose DoAction tags
// the player must ignore.
void movie_parser::file_attributes(swf_reader& r) {
    // An empty body counts as not ActionScript 3. The flag also reaches sprites defined
    // afterwards.
    as3_ = !r.at_end() && (r.u8() & 0x08) != 0;
    root_.set_ignore_actions(as3_);
}

// Players keep the first background a movie asks for.
void movie_parser::background(swf_reader& r) {
    const rgba c = read_rgb(r);
    if (!m_.background_) {
        m_.background_ = c;
    }
}

void movie_parser::define_bitmap(swf_reader& r, swf_tag_code code) {
    const std::uint16_t id = r.u16();
    // A duplicate id returns before decoding, so its pixels cost no time and do not count toward
    // the limit.
    if (m_.dictionary_.contains(id)) {
        return;
    }
    const auto body = r.rest();
    QImage img;
    switch (code) {
        case swf_tag_code::define_bits:
            img = decode_define_bits(body, jpeg_tables_);
            break;
        case swf_tag_code::define_bits_jpeg2:
            img = decode_jpeg2(body);
            break;
        case swf_tag_code::define_bits_jpeg3:
            img = decode_jpeg3(body, false);
            break;
        case swf_tag_code::define_bits_jpeg4:
            img = decode_jpeg3(body, true);
            break;
        case swf_tag_code::define_bits_lossless:
            img = decode_lossless(body, 1);
            break;
        // Only define_bits_lossless2 reaches the default, since the handler table sends no other
        // code here.
        default:
            img = decode_lossless(body, 2);
            break;
    }
    // The pixel total of all bitmaps is checked after each decode. Exceeding it throws a limit
    // error, which ends the whole parse rather than skipping the tag.
    bitmap_pixels_ += std::size_t(img.width()) * std::size_t(img.height());
    if (bitmap_pixels_ > swf_limits::max_total_bitmap_pixels) {
        throw swf_limit_error("SWF: the movie's bitmaps hold more than " +
                              std::to_string(swf_limits::max_total_bitmap_pixels) + " pixels");
    }
    add(id, bitmap_def{std::move(img)});
}

// A sprite holds control tags only; definition tags inside one are invalid
// and skipped, so sprites never nest at parse time. Damage inside a sprite
// costs the damaged tag, or the rest of the sprite when its tags break off.
void movie_parser::define_sprite(swf_reader& r) {
    const std::uint16_t id = r.u16();
    const std::uint16_t frames = r.u16();
    // A sprite takes the ActionScript 3 flag as it stands when the sprite is defined.
    timeline_builder tb(as3_);
    swf_tag_stream stream(r.rest());
    // The outer catch handles a tag stream that breaks off; the inner one skips a single damaged
    // tag and goes on.
    try {
        while (auto tag = stream.next()) {
            if (tag->code == static_cast<std::uint16_t>(swf_tag_code::end)) {
                break;
            }
            try {
                tb.add(*tag);
            } catch (const swf_limit_error&) {
                throw;
            } catch (const swf_error& e) {
                note(std::string(e.what()) + " (" + swf_tag_name(tag->code) +
                     " skipped, in sprite " + std::to_string(id) + ")");
            }
        }
    } catch (const swf_limit_error&) {
        throw;
    } catch (const swf_error& e) {
        note(std::string(e.what()) + " (rest of sprite " + std::to_string(id) + " skipped)");
    }
    // The sprite is added even when damaged, with the frame count from its own header.
    add(id, sprite_def{tb.finish(frames)});
}

movie movie::parse(std::span<const std::uint8_t> file) {
    swf_file f = decode_swf(file);
    movie m;
    m.header_ = f.header;
    const swf_rect& stage = m.header_.frame_size;
    // A stage with zero or negative width or height is refused before any tag is read.
    if (!(stage.width() > 0) || !(stage.height() > 0)) {
        // Stage sizes are whole twips: pixels with at most two decimals.
        const auto pixels = [](double twips) {
            std::ostringstream text;
            // A pixel is 20 twips, so a width of 550 twips prints as 27.5.
            text << twips / 20;
            return text.str();
        };
        throw swf_error("SWF: the stage size " + pixels(stage.width()) + " x " +
                        pixels(stage.height()) + " pixels has no area");
    }
    movie_parser(m).run(f.tags());
    return m;
}

const character* movie::find(std::uint16_t id) const {
    const auto it = dictionary_.find(id);
    return it == dictionary_.end() ? nullptr : &it->second;
}

const font_def* movie::font(std::uint16_t id) const {
    const character* c = find(id);
    // nullptr for an absent id or for a character of another kind.
    return c != nullptr ? std::get_if<font_def>(c) : nullptr;
}

const font_def* movie::font_named(const std::string& name, bool bold, bool italic) const {
    const QString wanted = QString::fromStdString(name);
    // Checks fonts in definition order and returns the first whose bold and italic flags match
    // exactly and whose name matches ignoring case; nullptr when none does.
    for (const std::uint16_t id : font_ids_) {
        const font_def* f = font(id);
        if (f != nullptr && f->bold == bold && f->italic == italic &&
            QString::fromStdString(f->name).compare(wanted, Qt::CaseInsensitive) == 0) {
            return f;
        }
    }
    return nullptr;
}

const QImage* movie::bitmap(std::uint16_t id) const {
    const character* c = find(id);
    const auto* b = c != nullptr ? std::get_if<bitmap_def>(c) : nullptr;
    // nullptr when the id is absent or is not a bitmap; otherwise a pointer to the image held in
    // the dictionary.
    return b != nullptr ? &b->image : nullptr;
}

}  // namespace pixora
