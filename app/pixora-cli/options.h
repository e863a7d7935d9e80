// A small parser for "--name value" options, "--flag" switches and positional
// arguments, refusing anything it was not told about.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cli.h"

namespace pixora::cli {

class options {
  public:
    // `valued`: options that take a value; `flags`: switches without one.
    options(const args& a, const std::set<std::string>& valued, const std::set<std::string>& flags);

    const std::vector<std::string>& positional() const { return positional_; }
    std::optional<std::string> get(const std::string& name) const;
    std::string get_or(const std::string& name, const std::string& fallback) const;
    bool has(const std::string& name) const { return flags_.contains(name); }
    // An integer option within [lo, hi]; a usage_error names the option otherwise.
    std::optional<long long> get_int(const std::string& name, long long lo, long long hi) const;
    // The value must be one of `choices`.
    std::string get_choice(const std::string& name, const std::vector<std::string>& choices,
                           const std::string& fallback) const;

  private:
    std::map<std::string, std::string> values_;
    std::set<std::string> flags_;
    std::vector<std::string> positional_;
};

long long parse_int(const std::string& text, const std::string& what, long long lo, long long hi);

}  // namespace pixora::cli
