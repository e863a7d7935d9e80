// A colour box (ComboColorBox): a drop-down list of named colours with
// swatches, and a last entry that opens the colour dialog for any other.
#pragma once

#include <QComboBox>

#include "layout/records.h"

namespace pixora::ui {

class colour_box : public QComboBox {
    Q_OBJECT
  public:
    colour_box(argb initial, QWidget* parent);

    // The chosen colour, opaque.
    argb colour() const;
    // Selects the entry of `c`, adding one when the list has none.
    void set_colour(argb c);

  private:
    void pick_other();
    int index_of(argb c) const;
    void add_colour(const QString& name, argb c);

    int last_index_ = 0;
};

}  // namespace pixora::ui
