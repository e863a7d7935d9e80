// The group values of one entity, for the entity readers: an entity's values
// run up to the next group code 0; only the first value of each needed code
// counts, the rest is skipped.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "cad/dxf_pair_reader.h"

namespace pixora {

class dxf_entity_fields {
  public:
    // Reads the entity's values; the next group code 0 is left for the caller.
    dxf_entity_fields(dxf_pair_reader& r, const char* kind, std::size_t at, std::size_t max_text);

    const dxf_pair* find(int code) const;
    // A coordinate or size; throws dxf_error naming the entity's line when
    // the code is missing or not a number.
    double number(int code) const;
    // The code's number, or `fallback` when the entity does not have it.
    double number_or(int code, double fallback) const;
    // MTEXT splits long texts into code-3 chunks ahead of the final code 1.
    std::string text() const;
    // An OCS whose extrusion points down (code 230 negative) mirrors x.
    bool mirrored() const { return number_or(230, 1) < 0; }

  private:
    static constexpr std::array<int, 17> kWanted = {1,  2,  10, 20, 11, 21,  40, 41, 42,
                                                    44, 45, 50, 70, 71, 230, 3,  66};
    void take(dxf_pair& p);

    language lang_;
    const char* kind_;
    std::size_t at_;
    std::size_t max_text_;
    std::array<std::optional<dxf_pair>, kWanted.size()> values_;
    std::string chunks_;
};

}  // namespace pixora
