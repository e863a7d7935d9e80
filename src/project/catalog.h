// The controller and IC catalog of the settings database.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "layout/controller_params.h"
#include "project/language.h"
#include "project/settings_db.h"

namespace pixora {

struct ic_company_node {
    std::string label;
    std::vector<std::string> types;
};

class catalog {
  public:
    explicit catalog(settings_db& settings) : settings_(settings) {}

    // Model names in row order.
    std::vector<std::string> models();
    // Makers with their IC types, labelled in the language ("big" uses the
    // Chinese labels, as the catalog has no others); makers are merged by
    // label without regard to letter case, rows keep the query's order.
    std::vector<ic_company_node> ic_tree(language lang);
    // The IC `ic_text` for the model `model`, both matched without regard to
    // letter case; nullopt when the model does not drive it (or is unknown).
    std::optional<controller_class_ic_c> resolve_ic(const std::string& model,
                                                    const std::string& ic_text, language lang);

  private:
    settings_db& settings_;
};

// Letter-case-insensitive comparison of ASCII letters; other bytes compare exactly.
bool same_text_ignoring_case(const std::string& a, const std::string& b);

}  // namespace pixora
