// Compares our SWF renderer with the expected pictures of a Flash player's
// public test suite. Every folder below SUITE that holds test.swf, test.toml
// and NAME.expected.png is a visual test; those whose movie carries no
// ActionScript (no DoAction, DoInitAction, DoABC, clip or button actions)
// are drawn at the size of their expected picture, on the movie's own
// background, after the number of frames the test runs, and compared.
//
// A test matches "strictly" when it passes its own checks (tolerance and
// allowed outliers, counted per channel as the suite counts them) and
// "loosely" when at most 2% of its pixels differ by more than 24 in a
// colour channel.
//
//   swf_suite_check SUITE [--list] [--save FOLDER]
//
// --list prints every compared test with its outcome; --save writes our
// picture of each beside a copy of the expected one, for a look.
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "sources/swf/display_state.h"
#include "sources/swf/movie.h"
#include "sources/swf/renderer.h"
#include "sources/swf/swf_error.h"
#include "sources/swf/swf_reader.h"

namespace {

using namespace pixora;

constexpr int kLooseTolerance = 24;
constexpr double kLooseShare = 0.02;

struct check {
    int tolerance = 0;
    long max_outliers = 0;
};

struct comparison {
    std::string name;
    std::optional<int> trigger;  // iteration; the last one when empty
    std::vector<check> checks;
};

struct test_options {
    int iterations = 1;
    std::map<std::string, comparison> images;
};

std::string unquote(std::string s) {
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') {
        return s.substr(1, s.size() - 2);
    }
    return s;
}

comparison& image_named(test_options& t, const std::string& name) {
    comparison& c = t.images[name];
    c.name = name;
    return c;
}

// The few keys of test.toml that say what to draw and how to compare it.
test_options read_options(const QString& toml) {
    QFile f(toml);
    test_options t;
    if (!f.open(QIODevice::ReadOnly)) {
        return t;
    }
    static const std::regex section(
        R"(^\[\[?image_comparisons\.("[^"]*"|[A-Za-z0-9_.]+?)(\.checks)?\]\]?)");
    static const std::regex other_section(R"(^\[)");
    static const std::regex key(R"(^([A-Za-z0-9_."]+)\s*=\s*([^#]*?)\s*(#.*)?$)");
    comparison* current = nullptr;
    bool in_other = false;
    std::smatch m;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const std::string line = raw.trimmed().toStdString();
        if (std::regex_search(line, m, section)) {
            current = &image_named(t, unquote(m[1]));
            if (m[2].matched) {
                current->checks.emplace_back();
            }
            in_other = false;
            continue;
        }
        if (std::regex_search(line, other_section)) {
            current = nullptr;
            in_other = true;
            continue;
        }
        if (!std::regex_match(line, m, key)) {
            continue;
        }
        std::string k = m[1];
        const std::string v = m[2];
        comparison* target = current;
        static const std::regex dotted(R"(^image_comparisons\.("[^"]*"|[A-Za-z0-9_]+)\.(\w+)$)");
        std::smatch d;
        if (!current && std::regex_match(k, d, dotted)) {
            target = &image_named(t, unquote(d[1]));
            k = d[2];
        } else if (!current && !in_other && (k == "num_frames" || k == "num_ticks")) {
            t.iterations = std::max(1, std::atoi(v.c_str()));
            continue;
        }
        if (target == nullptr) {
            continue;
        }
        if (target->checks.empty()) {
            target->checks.emplace_back();
        }
        if (k == "tolerance") {
            target->checks.back().tolerance = std::atoi(v.c_str());
        } else if (k == "max_outliers") {
            target->checks.back().max_outliers = std::atol(v.c_str());
        } else if (k == "trigger" && std::isdigit(static_cast<unsigned char>(unquote(v)[0]))) {
            target->trigger = std::atoi(unquote(v).c_str());
        }
    }
    for (auto& [name, c] : t.images) {
        if (c.checks.empty()) {
            c.checks.emplace_back();
        }
    }
    return t;
}

// Tags that carry ActionScript, and PlaceObject2/3 with clip actions; sprites
// are searched too.
bool has_script(std::span<const std::uint8_t> tags) {
    swf_tag_stream stream(tags);
    while (auto tag = stream.next()) {
        switch (tag->code) {
            case 12:  // DoAction
            case 59:  // DoInitAction
            case 72:  // DoABC
            case 82:  // DoABC2
                return true;
            case 7:  // DefineButton: its actions follow the records
            case 34: {
                swf_reader r(tag->data);
                r.u16();
                if (tag->code == 34 && (r.u8(), r.u16() != 0)) {
                    return true;
                }
                if (tag->code == 7 && tag->data.size() > 1 &&
                    tag->data[tag->data.size() - 2] != 0) {
                    return true;
                }
                break;
            }
            case 26:
            case 70:
                if (!tag->data.empty() && (tag->data[0] & 0x80) != 0) {
                    return true;
                }
                break;
            case 39:
                if (tag->data.size() > 4 && has_script(tag->data.subspan(4))) {
                    return true;
                }
                break;
            default:
                break;
        }
    }
    return false;
}

bool script_free(const QString& swf) {
    QFile f(swf);
    if (!f.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray data = f.readAll();
    try {
        const swf_file file = decode_swf(
            {reinterpret_cast<const std::uint8_t*>(data.constData()), std::size_t(data.size())});
        return !has_script(file.tags());
    } catch (const std::exception&) {
        return true;  // unreadable: drawn (or refused) like any other movie
    }
}

// The root after `iterations` frames of playing: a movie of more than one
// frame starts again at its end, a one-frame movie stays and its sprites
// play on.
timeline_state play(const movie& m, const timeline_runner& runner, int iterations) {
    timeline_state s = runner.start();
    const std::size_t total = m.header().frame_count;
    for (int i = 1; i < iterations; ++i) {
        if (total > 1 && s.frame + 1 >= total) {
            s = runner.start();
        } else {
            runner.step(s);
        }
    }
    return s;
}

QImage draw(const movie& m, const timeline_state& s, QSize size) {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    const rgba bg = m.background().value_or(rgba{255, 255, 255, 255});
    img.fill(QColor(bg.r, bg.g, bg.b));
    const swf_rect& stage = m.header().frame_size;
    const double sx = size.width() / stage.width();
    const double sy = size.height() / stage.height();
    swf_renderer(m).render(s, img, QTransform(sx, 0, 0, sy, -stage.xmin * sx, -stage.ymin * sy));
    return img.convertToFormat(QImage::Format_ARGB32);
}

struct verdict {
    bool strict = true;
    bool loose = true;
};

verdict compare(const QImage& got, const QImage& want, const std::vector<check>& checks) {
    if (got.size() != want.size()) {
        return {false, false};
    }
    std::vector<int> hist(256, 0);  // per-channel differences
    long loose_bad = 0;
    for (int y = 0; y < got.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(got.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(want.constScanLine(y));
        for (int x = 0; x < got.width(); ++x) {
            const int d[4] = {
                std::abs(qRed(a[x]) - qRed(b[x])), std::abs(qGreen(a[x]) - qGreen(b[x])),
                std::abs(qBlue(a[x]) - qBlue(b[x])), std::abs(qAlpha(a[x]) - qAlpha(b[x]))};
            for (int v : d) {
                ++hist[std::size_t(v)];
            }
            loose_bad += std::max({d[0], d[1], d[2]}) > kLooseTolerance ? 1 : 0;
        }
    }
    verdict v;
    for (const check& c : checks) {
        long outliers = 0;
        for (int d = c.tolerance + 1; d < 256; ++d) {
            outliers += hist[std::size_t(d)];
        }
        v.strict = v.strict && outliers <= c.max_outliers;
    }
    v.loose = loose_bad <= long(kLooseShare * got.width() * got.height());
    return v;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: swf_suite_check SUITE [--list] [--save FOLDER]\n";
        return 2;
    }
    bool list = false;
    QString save;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--list") {
            list = true;
        } else if (a == "--save" && i + 1 < argc) {
            save = QString::fromLocal8Bit(argv[++i]);
        }
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int visual = 0, scripted = 0, compared = 0, strict = 0, loose = 0, refused = 0;
    const QString root = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDirIterator it(root, {"test.swf"}, QDir::Files, QDirIterator::Subdirectories);
    std::vector<QString> files;
    while (it.hasNext()) {
        files.push_back(it.next());
    }
    std::sort(files.begin(), files.end());
    for (const QString& swf : files) {
        const QString dir = QFileInfo(swf).path();
        const test_options opts = read_options(dir + "/test.toml");
        std::vector<std::pair<comparison, QImage>> wanted;
        for (const auto& [name, c] : opts.images) {
            QImage img(dir + "/" + QString::fromStdString(name) + ".expected.png");
            if (!img.isNull()) {
                wanted.emplace_back(c, img.convertToFormat(QImage::Format_ARGB32));
            }
        }
        if (wanted.empty()) {
            continue;
        }
        ++visual;
        if (!script_free(swf)) {
            ++scripted;
            continue;
        }
        QFile f(swf);
        f.open(QIODevice::ReadOnly);
        const QByteArray data = f.readAll();
        std::string outcome;
        try {
            const movie m = movie::parse({reinterpret_cast<const std::uint8_t*>(data.constData()),
                                          std::size_t(data.size())});
            const timeline_runner runner(m);
            verdict all;
            for (const auto& [c, want] : wanted) {
                const int n = c.trigger.value_or(opts.iterations);
                const QImage got = draw(m, play(m, runner, n), want.size());
                const verdict v = compare(got, want, c.checks);
                if (!save.isEmpty()) {
                    const QString stem = save + "/" +
                                         QString(dir).remove(0, root.size() + 1).replace('/', '~') +
                                         "~" + QString::fromStdString(c.name);
                    got.save(stem + ".ours.png");
                    want.save(stem + ".expected.png");
                }
                all.strict = all.strict && v.strict;
                all.loose = all.loose && v.loose;
            }
            ++compared;
            strict += all.strict ? 1 : 0;
            loose += all.loose ? 1 : 0;
            outcome = all.strict ? "strict" : (all.loose ? "loose" : "differs");
        } catch (const std::exception& e) {
            ++compared;
            ++refused;
            outcome = std::string("refused: ") + e.what();
        }
        if (list) {
            std::cout << dir.toStdString() << ": " << outcome << "\n";
        }
    }
    const auto share = [&](int n) { return compared ? 100.0 * n / compared : 0.0; };
    std::cout << "visual tests " << visual << ", with scripts " << scripted << ", compared "
              << compared << "\n"
              << "matching strictly " << strict << " (" << share(strict) << "%), loosely " << loose
              << " (" << share(loose) << "%), refused " << refused << "\n";
    return 0;
}
