/*
 * Turns a text field's initial text into paragraphs of formatted spans. Plain text is decoded from
 * UTF-8 and split at its line ends. HTML text is scanned tag by tag, with a stack of formats that
 * <font>, <b> and <i> push and their closing tags pop, and the entity-decoded text between tags
 * takes the format on top. paragraph_builder gathers both kinds, and field_paragraphs then drops a
 * trailing empty HTML paragraph and masks password text.
 */
#include "sources/swf/field_text.h"

#include <QString>
#include <algorithm>
#include <cctype>
#include <map>

namespace pixora {

namespace {

// Characters read from a field are capped, so a huge text costs no more
// than a screenful would.
constexpr std::size_t kMaxCharacters = 20000;

std::u32string decode_utf8(const std::string& s) {
    const QList<uint> units = QString::fromUtf8(s.data(), qsizetype(s.size())).toUcs4();
    return std::u32string(units.begin(), units.end());
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Collects spans and paragraphs while the text is read.
class paragraph_builder {
  public:
    // The builder starts with one empty paragraph, so current() and add always have a paragraph to
    // work on.
    explicit paragraph_builder(text_align align) { out_.push_back({align, {}}); }

    void add(char32_t c, const text_format& f) {
        // The counter keeps growing past the cap, and every character beyond kMaxCharacters is
        // dropped; paragraph breaks are not counted and still happen.
        if (count_++ >= kMaxCharacters) {
            return;
        }
        auto& spans = out_.back().spans;
        // A new span starts only when the format differs from the last span's, so neighbouring
        // characters of equal format share one span.
        if (spans.empty() || !same(spans.back().format, f)) {
            spans.push_back({{}, f});
        }
        spans.back().text += c;
    }
    void add_text(const std::u32string& text, const text_format& f) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char32_t c = text[i];
            // CR, LF and the pair CR LF each end one paragraph: "a\r\nb" gives two paragraphs, and
            // "a\n\nb" gives three, the middle one empty. The new paragraph keeps the current
            // alignment.
            if (c == U'\r' || c == U'\n') {
                if (c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') {
                    ++i;
                }
                new_paragraph(out_.back().align);
            } else {
                add(c, f);
            }
        }
    }
    void new_paragraph(text_align align) { out_.push_back({align, {}}); }
    text_paragraph& current() { return out_.back(); }
    std::vector<text_paragraph> take() { return std::move(out_); }

  private:
    static bool same(const text_format& a, const text_format& b) {
        return a.face == b.face && a.size == b.size && a.color == b.color && a.bold == b.bold &&
               a.italic == b.italic;
    }
    std::vector<text_paragraph> out_;
    std::size_t count_ = 0;
};

struct html_tag {
    std::string name;  // lower case, without '/'
    bool closing = false;
    std::map<std::string, std::string> attributes;  // names in lower case
};

// `<name a="v" b='v' c=v>` from just after its '<' up to its '>'.
html_tag parse_tag(const std::string& body) {
    html_tag t;
    std::size_t i = 0;
    // A leading '/' marks a closing tag. A body such as "br/" still yields the name br, because
    // word_end stops at '/'.
    if (i < body.size() && body[i] == '/') {
        t.closing = true;
        ++i;
    }
    const auto word_end = [&](std::size_t from) {
        while (from < body.size() && !std::isspace(static_cast<unsigned char>(body[from])) &&
               body[from] != '=' && body[from] != '/') {
            ++from;
        }
        return from;
    };
    std::size_t e = word_end(i);
    t.name = lower(body.substr(i, e - i));
    for (i = e; i < body.size();) {
        while (i < body.size() &&
               (std::isspace(static_cast<unsigned char>(body[i])) || body[i] == '/')) {
            ++i;
        }
        e = word_end(i);
        if (e == i) {
            break;
        }
        const std::string name = lower(body.substr(i, e - i));
        i = e;
        std::string value;
        // A value may be double-quoted, single-quoted or bare. For align='center' the quote is ',
        // the value runs to the matching quote, and scanning resumes after it. Without a closing
        // quote, the value runs to the end of the body. A name without '=' gets an empty value,
        // and a repeated name keeps its last value.
        if (i < body.size() && body[i] == '=') {
            ++i;
            const char quote = i < body.size() && (body[i] == '"' || body[i] == '\'') ? body[i] : 0;
            const std::size_t start = quote != 0 ? i + 1 : i;
            const std::size_t end = quote != 0 ? body.find(quote, start) : word_end(start);
            value = body.substr(start, std::min(end, body.size()) - start);
            i = end == std::string::npos ? body.size() : end + (quote != 0 ? 1 : 0);
        }
        t.attributes[name] = value;
    }
    return t;
}

std::u32string decode_entities(const std::string& text) {
    static const std::map<std::string, char32_t> named = {
        {"lt", U'<'}, {"gt", U'>'}, {"amp", U'&'}, {"quot", U'"'}, {"apos", U'\''}, {"nbsp", 0xa0}};
    std::string plain;
    std::u32string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only an '&' that has a ';' at most ten characters later can start an entity; anything
        // else is plain text.
        const std::size_t semi = text[i] == '&' ? text.find(';', i) : std::string::npos;
        if (semi == std::string::npos || semi - i > 10) {
            plain += text[i];
            continue;
        }
        const std::string name = text.substr(i + 1, semi - i - 1);
        char32_t c = 0;
        // Numeric references are decimal (&#65;) or hexadecimal (&#x41;), and both give 'A'. Named
        // ones are matched case-insensitively.
        if (!name.empty() && name[0] == '#') {
            const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
            c = static_cast<char32_t>(
                std::strtoul(name.c_str() + (hex ? 2 : 1), nullptr, hex ? 16 : 10));
        } else if (const auto it = named.find(lower(name)); it != named.end()) {
            c = it->second;
        }
        // Unknown names, numbers that strtoul reads as 0 and values beyond Unicode all leave the
        // '&' as ordinary text.
        if (c == 0 || c > 0x10ffff) {
            plain += text[i];
            continue;
        }
        // Plain bytes are gathered and decoded together, so a multi-byte UTF-8 sequence is never
        // split at an entity.
        out += decode_utf8(plain);
        plain.clear();
        out += c;
        i = semi;
    }
    return out + decode_utf8(plain);
}

text_align align_named(const std::string& v, text_align fallback) {
    // An empty or unknown name keeps the fallback, which is the paragraph's current alignment.
    const std::string a = lower(v);
    return a == "left"      ? text_align::left
           : a == "right"   ? text_align::right
           : a == "center"  ? text_align::center
           : a == "justify" ? text_align::justify
                            : fallback;
}

// <font>'s attributes change the format they open.
text_format font_format(text_format f, const html_tag& t) {
    if (const auto it = t.attributes.find("face"); it != t.attributes.end()) {
        f.face = it->second;
    }
    if (const auto it = t.attributes.find("size");
        it != t.attributes.end() && !it->second.empty()) {
        // Sizes are in pixels and stored as twips, 20 to the pixel, and a leading sign makes them
        // relative. From 240 twips, size="+2" gives 280, as does size="14". The result is held
        // between 1 and 2000 pixels.
        const double px = std::atof(it->second.c_str());
        const bool relative = it->second[0] == '+' || it->second[0] == '-';
        f.size = std::clamp(relative ? f.size + px * 20 : px * 20, 20.0, 2000.0 * 20);
    }
    if (const auto it = t.attributes.find("color");
        it != t.attributes.end() && it->second.size() == 7 && it->second[0] == '#') {
        // Only the #rrggbb form is read, and alpha stays as it was: #ff8000 gives red 255, green
        // 128, blue 0.
        const auto v =
            static_cast<std::uint32_t>(std::strtoul(it->second.c_str() + 1, nullptr, 16));
        f.color = {std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v), f.color.a};
    }
    return f;
}

void read_html(const std::string& html, paragraph_builder& out, const text_format& base) {
    // The bottom entry, with an empty name, holds the base format and is never popped.
    std::vector<std::pair<std::string, text_format>> stack{{"", base}};
    bool paragraph_open = false;  // a <p> whose text has begun
    for (std::size_t i = 0; i < html.size();) {
        const std::size_t lt = html.find('<', i);
        out.add_text(decode_entities(html.substr(i, lt - i)), stack.back().second);
        if (lt == std::string::npos) {
            break;
        }
        const std::size_t gt = html.find('>', lt);
        // A '<' with no '>' after it ends reading, and the rest of the text is dropped.
        if (gt == std::string::npos) {
            break;
        }
        const html_tag t = parse_tag(html.substr(lt + 1, gt - lt - 1));
        i = gt + 1;
        if (t.name == "br") {
            out.new_paragraph(out.current().align);
        } else if (t.name == "p" && !t.closing) {
            // A <p> opens a new paragraph only if text has been added or an earlier <p> is still
            // open, so a leading <p> reuses the first paragraph. For <p>a</p><p>b</p>, the a goes
            // into the first paragraph and </p> opens an empty second one. The next <p> reuses
            // that for b, and the last </p> leaves an empty third, which field_paragraphs drops.
            if (paragraph_open || !out.current().spans.empty()) {
                out.new_paragraph(out.current().align);
            }
            const auto a = t.attributes.find("align");
            out.current().align =
                align_named(a != t.attributes.end() ? a->second : "", out.current().align);
            paragraph_open = true;
        } else if (t.name == "p") {
            paragraph_open = false;
            out.new_paragraph(out.current().align);
        } else if (t.closing) {
            // A closing tag pops back to its nearest open match, which discards any unclosed tags
            // opened after it. A closing tag with no match changes nothing.
            for (std::size_t k = stack.size(); k-- > 1;) {
                if (stack[k].first == t.name) {
                    stack.resize(k);
                    break;
                }
            }
        } else if (t.name == "font" || t.name == "b" || t.name == "i") {
            // Bold and italic add to what the enclosing format already has, and only <font>
            // changes face, size or colour. Every other tag is ignored, and its text is kept.
            text_format f = stack.back().second;
            f = t.name == "font" ? font_format(f, t) : f;
            f.bold = f.bold || t.name == "b";
            f.italic = f.italic || t.name == "i";
            stack.emplace_back(t.name, f);
        }
    }
}

}  // namespace

std::vector<text_paragraph> field_paragraphs(const edit_text_def& field, const text_format& base) {
    paragraph_builder out(field.align);
    if (field.html) {
        read_html(field.text, out, base);
    } else {
        out.add_text(decode_utf8(field.text), base);
    }
    std::vector<text_paragraph> paragraphs = out.take();
    // A closing </p> at the very end opens no further line.
    if (paragraphs.size() > 1 && paragraphs.back().spans.empty() && field.html) {
        paragraphs.pop_back();
    }
    // Masking runs after parsing, so each decoded character, including one from an entity, becomes
    // one '*'.
    if (field.password) {
        for (auto& p : paragraphs) {
            for (auto& s : p.spans) {
                std::fill(s.text.begin(), s.text.end(), U'*');
            }
        }
    }
    return paragraphs;
}

}  // namespace pixora
