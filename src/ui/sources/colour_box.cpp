/*
 * Fills a combo box with named colours, each entry holding a swatch icon and its colour forced
 * opaque. A final "..." entry is flagged by kOtherRole; choosing it opens the colour dialog.
 * set_colour selects the entry whose colour matches, and if none does, it first inserts a new
 * entry named by the colour's hex code just before "...". last_index_ remembers the last real
 * choice, so a cancelled dialog can put it back.
 */
#include "ui/sources/colour_box.h"

#include <QColorDialog>
#include <QPixmap>

namespace pixora::ui {

namespace {

struct named_colour {
    const char* name;
    argb colour;
};

constexpr named_colour kColours[] = {
    {"White", make_argb(255, 255, 255)},  {"Black", make_argb(0, 0, 0)},
    {"Red", make_argb(255, 0, 0)},        {"Lime", make_argb(0, 255, 0)},
    {"Blue", make_argb(0, 0, 255)},       {"Yellow", make_argb(255, 255, 0)},
    {"Aqua", make_argb(0, 255, 255)},     {"Fuchsia", make_argb(255, 0, 255)},
    {"Orange", make_argb(255, 165, 0)},   {"Purple", make_argb(128, 0, 128)},
    {"Green", make_argb(0, 128, 0)},      {"Navy", make_argb(0, 0, 128)},
    {"Maroon", make_argb(128, 0, 0)},     {"Olive", make_argb(128, 128, 0)},
    {"Teal", make_argb(0, 128, 128)},     {"Gray", make_argb(128, 128, 128)},
    {"Silver", make_argb(192, 192, 192)}, {"Dark gray", make_argb(50, 50, 50)},
};

constexpr int kOtherRole = Qt::UserRole + 1;

}  // namespace

colour_box::colour_box(argb initial, QWidget* parent) : QComboBox(parent) {
    for (const named_colour& c : kColours) {
        add_colour(QString::fromLatin1(c.name), c.colour);
    }
    addItem(QStringLiteral("..."));
    // The flag lets index_of skip this entry and add_colour keep inserting before it.
    setItemData(count() - 1, true, kOtherRole);
    set_colour(initial);
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (itemData(index, kOtherRole).toBool()) {
            pick_other();
        } else {
            last_index_ = index;
        }
    });
}

void colour_box::add_colour(const QString& name, argb c) {
    QPixmap swatch(14, 14);
    swatch.fill(QColor::fromRgb(c));
    // The "other colour" entry stays last.
    const int at =
        count() > 0 && itemData(count() - 1, kOtherRole).toBool() ? count() - 1 : count();
    // Alpha is forced to 0xFF in the stored data, and index_of applies the same mask, so colours
    // that differ only in alpha match. For example, 0x00FF0000 is stored and found as 0xFFFF0000.
    insertItem(at, QIcon(swatch), name, QVariant::fromValue<uint>(c | 0xFF000000u));
}

argb colour_box::colour() const {
    return currentData().toUInt() | 0xFF000000u;
}

int colour_box::index_of(argb c) const {
    for (int i = 0; i < count(); ++i) {
        if (!itemData(i, kOtherRole).toBool() && itemData(i).toUInt() == (c | 0xFF000000u)) {
            return i;
        }
    }
    return -1;
}

void colour_box::set_colour(argb c) {
    int i = index_of(c);
    if (i < 0) {
        // The new entry is named by QColor::name, the "#rrggbb" form, and goes just before "...".
        add_colour(QColor::fromRgb(c).name(), c);
        i = index_of(c);
    }
    setCurrentIndex(i);
    last_index_ = i;
}

void colour_box::pick_other() {
    const QColor chosen = QColorDialog::getColor(QColor::fromRgb(colour()), this);
    if (chosen.isValid()) {
        set_colour(chosen.rgb());
    } else {
        // Activating "..." has already selected it, so a cancelled dialog puts back the last real
        // colour.
        setCurrentIndex(last_index_);
    }
}

}  // namespace pixora::ui
