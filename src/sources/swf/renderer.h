// Draws a display state with QPainter into an image: shapes, morphs, static
// text, text fields and bitmaps with anti-aliasing, sprites recursively, clip-depth masks,
// colour transforms, blend modes and the blur, glow and drop-shadow
// filters. Masks, blends and filters go through full-size layers.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include <QImage>
#include <QPainter>
#include <QTransform>

#include "sources/swf/display_state.h"

namespace pixora {

class swf_renderer {
  public:
    explicit swf_renderer(const movie& m) : movie_(m) {}

    // `stage` maps stage twips to image pixels. The image must be
    // Format_ARGB32_Premultiplied and already hold the background. Throws
    // swf_error when the frame needs more work than swf_limits allows.
    void render(const timeline_state& root, QImage& target, const QTransform& stage) const;

  private:
    struct frame_ctx;
    using object_list = std::vector<std::pair<std::uint16_t, const display_object*>>;

    void draw_list(QPainter& p, const timeline_state& s, const swf_matrix& m,
                   const color_transform& cx, bool mask, frame_ctx& ctx) const;
    void draw_range(QPainter& p, std::span<const object_list::value_type> objs, const swf_matrix& m,
                    const color_transform& cx, bool mask, frame_ctx& ctx) const;
    void draw_masked(QPainter& p, const display_object& clip,
                     std::span<const object_list::value_type> content, const swf_matrix& m,
                     const color_transform& cx, frame_ctx& ctx) const;
    void draw_object(QPainter& p, const display_object& o, const swf_matrix& m,
                     const color_transform& cx, bool mask, frame_ctx& ctx) const;
    void draw_content(QPainter& p, const display_object& o, const swf_matrix& m,
                      const color_transform& cx, bool mask, frame_ctx& ctx) const;
    void draw_shape(QPainter& p, const shape_def& s, const QTransform& t, const color_transform& cx,
                    bool mask, frame_ctx& ctx) const;
    void fill(QPainter& p, const QPainterPath& path, const fill_style& f,
              const color_transform& cx) const;
    void fill_clamped_bitmap(QPainter& p, const QPainterPath& path, const fill_style& f,
                             const QImage& img) const;
    void draw_text(QPainter& p, const text_def& t, const QTransform& device,
                   const color_transform& cx, bool mask, frame_ctx& ctx) const;
    void draw_field(QPainter& p, const edit_text_def& field, const QTransform& device,
                    const color_transform& cx, bool mask, frame_ctx& ctx) const;

    const movie& movie_;
};

}  // namespace pixora
