/*
 * Draws a timeline state into an image by walking its display objects, recursing into sprites and
 * hiding objects under clip masks. draw_list turns a state into a list of depth and object pairs.
 * draw_range splits that list at clip objects and sends each clipped run to draw_masked.
 * draw_object decides whether an object needs its own layer for filters or a blend. draw_content
 * dispatches on the kind of character. A frame_ctx made in render is passed by reference down the
 * whole recursion, so its budgets count every shape, glyph and layer of the frame; going over one
 * throws swf_error out of render.
 */
#include "sources/swf/renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "sources/swf/layer_ops.h"
#include "sources/swf/paint_style.h"
#include "sources/swf/swf_error.h"
#include "sources/swf/swf_limits.h"
#include "sources/swf/text_field_draw.h"

namespace pixora {

// What one frame's drawing shares: the stage transform and the work still
// allowed, so that a hostile movie ends in an error instead of a frame
// that takes minutes.
struct swf_renderer::frame_ctx {
    QTransform stage;
    QSize size;
    // Only m11 and m22 are read, so rotation and shear are ignored here; the factor 20 turns twips
    // into stage pixels, so m11 = 0.05 gives 1.0.
    double scale_x = 1;  // stage pixels to image pixels, for filters
    double scale_y = 1;
    double stage_scale = 1;  // twips to image pixels, for strokes that keep their width
    std::size_t elements_left = swf_limits::max_draw_elements_per_frame;
    int layers_left = swf_limits::max_layers_per_frame;

    void spend(std::size_t elements) {
        // Compared before subtracting, so the unsigned count never wraps: with 5 left, spending 6
        // throws and leaves 5.
        if (elements > elements_left) {
            throw swf_error("SWF: this frame is too complex to draw (more than " +
                            std::to_string(swf_limits::max_draw_elements_per_frame) +
                            " path elements)");
        }
        elements_left -= elements;
    }
    QImage new_layer() {
        // Decremented first, so exactly max_layers_per_frame layers succeed and the next one
        // throws.
        if (--layers_left < 0) {
            throw swf_error("SWF: this frame needs more than " +
                            std::to_string(swf_limits::max_layers_per_frame) +
                            " masks, blends and filters");
        }
        // Every layer is as big as the target, which lets composite draw it at 0,0 with no offset.
        QImage layer(size, QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        return layer;
    }
};

namespace {

void setup(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

void composite(QPainter& p, const QImage& layer,
               QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver) {
    p.save();
    // The layer is already in device pixels, so the caller's transform must not apply; save and
    // restore give the painter back its transform and mode.
    p.resetTransform();
    p.setCompositionMode(mode);
    p.drawImage(0, 0, layer);
    p.restore();
}

// The geometric mean of the axis scales: scales of 2 and 8 give sqrt(16) = 4 pixels per twip.
double device_scale(const QTransform& t) {
    return std::sqrt(std::abs(t.determinant()));
}

}  // namespace

void swf_renderer::render(const timeline_state& root, QImage& target,
                          const QTransform& stage) const {
    frame_ctx ctx;
    ctx.stage = stage;
    ctx.size = target.size();
    ctx.scale_x = std::abs(stage.m11()) * 20;
    ctx.scale_y = std::abs(stage.m22()) * 20;
    ctx.stage_scale = device_scale(stage);
    // The painter draws straight into target, so a budget error partway leaves the image partly
    // drawn.
    QPainter p(&target);
    setup(p);
    draw_list(p, root, swf_matrix{}, color_transform{}, false, ctx);
}

void swf_renderer::draw_list(QPainter& p, const timeline_state& s, const swf_matrix& m,
                             const color_transform& cx, bool mask, frame_ctx& ctx) const {
    // The list holds pointers into s.objects, so it is valid only while s is unchanged. draw_range
    // treats its order as rising depth.
    object_list objs;
    objs.reserve(s.objects.size());
    for (const auto& [depth, o] : s.objects) {
        objs.emplace_back(depth, &o);
    }
    draw_range(p, objs, m, cx, mask, ctx);
}

// An object with a clip depth masks the objects above it up to that depth.
// Inside a mask, nested clips only add their content to the mask.
void swf_renderer::draw_range(QPainter& p, std::span<const object_list::value_type> objs,
                              const swf_matrix& m, const color_transform& cx, bool mask,
                              frame_ctx& ctx) const {
    std::size_t i = 0;
    while (i < objs.size()) {
        const display_object& o = *objs[i].second;
        if (o.clip_depth == 0) {
            draw_object(p, o, m, cx, mask, ctx);
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        // A clip at depth 3 with clip_depth 6, followed by objects at 4, 5, 6 and 7, stops j at 7,
        // so the content is 4 to 6 and the loop resumes at 7.
        while (j < objs.size() && objs[j].first <= o.clip_depth) {
            ++j;
        }
        const auto content = objs.subspan(i + 1, j - i - 1);
        if (mask) {
            draw_range(p, content, m, cx, true, ctx);
        } else {
            draw_masked(p, o, content, m, cx, ctx);
        }
        i = j;
    }
}

void swf_renderer::draw_masked(QPainter& p, const display_object& clip,
                               std::span<const object_list::value_type> content,
                               const swf_matrix& m, const color_transform& cx,
                               frame_ctx& ctx) const {
    // With nothing to clip, no layers are taken from the budget.
    if (content.empty()) {
        return;
    }
    QImage mask = ctx.new_layer();
    {
        QPainter mp(&mask);
        setup(mp);
        // The clip is drawn in mask mode, so only its coverage reaches this layer, painted white.
        draw_object(mp, clip, m, cx, true, ctx);
    }
    QImage layer = ctx.new_layer();
    {
        QPainter lp(&layer);
        setup(lp);
        // Content is drawn with mask off, so clips nested inside it get their own masked layers.
        draw_range(lp, content, m, cx, false, ctx);
    }
    apply_mask(layer, mask);
    composite(p, layer);
}

void swf_renderer::draw_object(QPainter& p, const display_object& o, const swf_matrix& m,
                               const color_transform& cx, bool mask, frame_ctx& ctx) const {
    if (!o.visible) {
        return;
    }
    const swf_matrix om = m * o.matrix;
    // A non-finite matrix skips the object together with any sprite children under it.
    if (!om.finite()) {
        return;
    }
    const color_transform ocx = cx * o.cxform;
    // In mask mode filters and blends are ignored, and a plain object needs no layer of its own.
    if (mask || (o.filters.empty() && o.blend == blend_mode::normal)) {
        draw_content(p, o, om, ocx, mask, ctx);
        return;
    }
    QImage layer = ctx.new_layer();
    {
        QPainter lp(&layer);
        setup(lp);
        draw_content(lp, o, om, ocx, false, ctx);
    }
    // Filters are sized in stage pixels and scaled to the image by the factors from render.
    apply_filters(layer, o.filters, ctx.scale_x, ctx.scale_y);
    // The blend needs the pixels underneath, which are only reachable when the painter draws into
    // a QImage; otherwise the object is composited normally.
    const auto* below = dynamic_cast<const QImage*>(p.device());
    if (o.blend == blend_mode::normal || o.blend == blend_mode::layer || below == nullptr) {
        composite(p, layer);
        return;
    }
    blend_into_layer(layer, *below, o.blend);
    // Source mode overwrites every target pixel with the full-size layer, so whatever
    // blend_into_layer leaves in the layer becomes the target's content.
    composite(p, layer, QPainter::CompositionMode_Source);
}

void swf_renderer::draw_content(QPainter& p, const display_object& o, const swf_matrix& m,
                                const color_transform& cx, bool mask, frame_ctx& ctx) const {
    // The object-to-stage matrix is applied first, then the stage-to-image transform.
    const QTransform device = m.to_qt() * ctx.stage;
    if (const auto* s = std::get_if<shape_def>(o.def)) {
        draw_shape(p, *s, device, cx, mask, ctx);
    } else if (const auto* morph = std::get_if<morph_def>(o.def)) {
        draw_shape(p, morph_at(*morph, o.ratio), device, cx, mask, ctx);
    } else if (std::holds_alternative<sprite_def>(*o.def)) {
        if (o.sprite) {
            // Sprites get the twip matrix, not device, because draw_list composes their children's
            // matrices onto it; a sprite with no state draws nothing.
            draw_list(p, *o.sprite, m, cx, mask, ctx);
        }
    } else if (const auto* text = std::get_if<text_def>(o.def)) {
        draw_text(p, *text, device, cx, mask, ctx);
    } else if (const auto* field = std::get_if<edit_text_def>(o.def)) {
        draw_field(p, *field, device, cx, mask, ctx);
    } else if (const auto* bitmap = std::get_if<bitmap_def>(o.def)) {
        // A bitmap placed directly shows each of its pixels as 20 twips.
        p.setTransform(QTransform::fromScale(20, 20) * device);
        if (mask) {
            // As a mask, a bitmap covers its whole rectangle whatever its alpha.
            p.fillRect(QRectF(0, 0, bitmap->image.width(), bitmap->image.height()), Qt::white);
        } else {
            p.drawImage(0, 0,
                        cx.is_identity() ? bitmap->image : transformed_image(bitmap->image, cx));
        }
    }
}

void swf_renderer::draw_shape(QPainter& p, const shape_def& s, const QTransform& t,
                              const color_transform& cx, bool mask, frame_ctx& ctx) const {
    // Charged before drawing, also in mask mode, so a mask costs as much as a visible shape.
    ctx.spend(s.elements);
    p.setTransform(t);
    const double scale = device_scale(t);
    for (const auto& g : s.groups) {
        for (const auto& fp : g.paths.fills) {
            // Style numbers are 1-based: 0 means no fill, style 2 reads fills[1], and a number
            // past the group's styles is skipped.
            if (fp.style == 0 || fp.style > g.fills.size()) {
                continue;
            }
            if (mask) {
                p.fillPath(fp.path, Qt::white);
            } else {
                fill(p, fp.path, g.fills[fp.style - 1], cx);
            }
        }
        // Strokes add nothing to a mask.
        if (mask) {
            continue;
        }
        for (const auto& sp : g.paths.strokes) {
            if (sp.style == 0 || sp.style > g.lines.size()) {
                continue;
            }
            const line_style& l = g.lines[sp.style - 1];
            // The line's own colour is the brush unless the line carries a fill style, which
            // replaces it.
            QBrush brush(to_qcolor(cx.apply(l.color)));
            if (l.fill && l.fill->kind != fill_kind::solid) {
                if (l.fill->kind == fill_kind::bitmap) {
                    const QImage* img = movie_.bitmap(l.fill->bitmap_id);
                    brush = img != nullptr
                                ? QBrush(cx.is_identity() ? *img : transformed_image(*img, cx))
                                : QBrush(Qt::NoBrush);
                    brush.setTransform(l.fill->matrix.to_qt());
                } else {
                    brush = gradient_brush(*l.fill, cx);
                }
            } else if (l.fill) {
                brush = QBrush(to_qcolor(cx.apply(l.fill->color)));
            }
            p.strokePath(sp.path, line_pen(l, brush, scale, ctx.stage_scale));
        }
    }
}

void swf_renderer::fill(QPainter& p, const QPainterPath& path, const fill_style& f,
                        const color_transform& cx) const {
    if (f.kind == fill_kind::solid) {
        p.fillPath(path, to_qcolor(cx.apply(f.color)));
        return;
    }
    if (f.kind != fill_kind::bitmap) {
        p.fillPath(path, gradient_brush(f, cx));
        return;
    }
    const QImage* img = movie_.bitmap(f.bitmap_id);
    if (img == nullptr) {
        return;
    }
    const QImage tex = cx.is_identity() ? *img : transformed_image(*img, cx);
    // Smoothing follows the fill's flag only for this fill and is set back to true, the state
    // setup gives every painter.
    p.setRenderHint(QPainter::SmoothPixmapTransform, f.bitmap_smooth);
    if (f.bitmap_repeat) {
        QBrush brush(tex);
        brush.setTransform(f.matrix.to_qt());
        p.fillPath(path, brush);
    } else {
        fill_clamped_bitmap(p, path, f, tex);
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

// A clipped bitmap fill repeats its border pixels beyond the image: the
// image is drawn with its edge rows, columns and corners stretched outward
// far enough to cover the path.
void swf_renderer::fill_clamped_bitmap(QPainter& p, const QPainterPath& path, const fill_style& f,
                                       const QImage& img) const {
    bool invertible = false;
    const QTransform to_shape = f.matrix.to_qt();
    // A matrix without an inverse gives no way to find which image pixels the path covers, so the
    // fill is dropped.
    const QTransform to_image = to_shape.inverted(&invertible);
    if (!invertible) {
        return;
    }
    const double w = img.width();
    const double h = img.height();
    const QRectF r = to_image.mapRect(path.boundingRect());
    // e is how far to stretch past the image, at least 1 plus a pixel of margin: for w = 100, h =
    // 50 and r from (-10, 0) to (120, 40), max(1, 10, 0, 20, -10) + 1 = 21.
    const double e = std::max({1.0, -r.left(), -r.top(), r.right() - w, r.bottom() - h}) + 1;
    // Source and destination rectangles: the image itself, its four one-pixel edge strips
    // stretched e wide, and its four corner pixels stretched to e by e squares.
    const std::array<std::pair<QRectF, QRectF>, 9> pieces{{
        {QRectF(0, 0, w, h), QRectF(0, 0, w, h)},
        {QRectF(0, 0, 1, h), QRectF(-e, 0, e, h)},
        {QRectF(w - 1, 0, 1, h), QRectF(w, 0, e, h)},
        {QRectF(0, 0, w, 1), QRectF(0, -e, w, e)},
        {QRectF(0, h - 1, w, 1), QRectF(0, h, w, e)},
        {QRectF(0, 0, 1, 1), QRectF(-e, -e, e, e)},
        {QRectF(w - 1, 0, 1, 1), QRectF(w, -e, e, e)},
        {QRectF(0, h - 1, 1, 1), QRectF(-e, h, e, e)},
        {QRectF(w - 1, h - 1, 1, 1), QRectF(w, h, e, e)},
    }};
    p.save();
    // The clip is set while the painter still maps shape twips, so it follows the path; the
    // transform is then changed to map image pixels through the fill matrix.
    p.setClipPath(path, Qt::IntersectClip);
    p.setTransform(to_shape * p.transform());
    p.setRenderHint(QPainter::Antialiasing, false);  // no seams between the pieces
    for (const auto& [src, dst] : pieces) {
        p.drawImage(dst, img, src);
    }
    p.restore();
}

// A field's own font is its id's, or the one its class names; bold and
// italic spans look for the face of that name and style among the movie's
// fonts and keep the field's font when there is none.
void swf_renderer::draw_field(QPainter& p, const edit_text_def& field, const QTransform& device,
                              const color_transform& cx, bool mask, frame_ctx& ctx) const {
    const font_def* own = field.font_id ? movie_.font(*field.font_id) : nullptr;
    if (own == nullptr && !field.font_class.empty()) {
        own = movie_.font_named(field.font_class, false, false);
    }
    const font_finder fonts = [&](const std::string& face, bool bold, bool italic) {
        // An empty face name means the field's own font.
        const std::string name = face.empty() && own != nullptr ? own->name : face;
        // The field's font is used directly when its name, in any letter case, and style already
        // match.
        if (own != nullptr && own->bold == bold && own->italic == italic &&
            QString::fromStdString(name).compare(QString::fromStdString(own->name),
                                                 Qt::CaseInsensitive) == 0) {
            return own;
        }
        const font_def* styled = movie_.font_named(name, bold, italic);
        return styled != nullptr ? styled : own;
    };
    // draw_text_field returns the cost of what it drew, so this budget is checked only after the
    // field is drawn.
    ctx.spend(draw_text_field(p, field, fonts, device, cx, mask));
}

void swf_renderer::draw_text(QPainter& p, const text_def& t, const QTransform& device,
                             const color_transform& cx, bool mask, frame_ctx& ctx) const {
    const QTransform base = t.matrix.to_qt() * device;
    for (const auto& run : t.runs) {
        const character* c = movie_.find(run.font_id);
        const auto* font = c != nullptr ? std::get_if<font_def>(c) : nullptr;
        if (font == nullptr) {
            continue;
        }
        // Glyph outlines are in font units: a 240-twip run in a 1024-unit font scales by about
        // 0.234.
        const double scale = run.height / font->units_per_em;
        const QColor color = mask ? QColor(Qt::white) : to_qcolor(cx.apply(run.color));
        for (const auto& g : run.glyphs) {
            // A glyph index past the font's glyphs is skipped rather than drawn.
            if (g.index >= font->glyphs.size()) {
                continue;
            }
            const QPainterPath& glyph = font->glyphs[g.index];
            ctx.spend(static_cast<std::size_t>(glyph.elementCount()));
            // Each glyph is scaled, then moved to its x and the run's baseline, before the text
            // matrix and device transform.
            p.setTransform(QTransform(scale, 0, 0, scale, g.x, run.y) * base);
            p.fillPath(glyph, color);
        }
    }
}

}  // namespace pixora
