/*
 * Splits a command's arguments into positional words, flags and option values in one pass at
 * construction, and rejects unknown --words there. The getters then read the stored results and
 * check values on demand, so a bad number or choice only fails when the command asks for that
 * option.
 */
#include "options.h"

#include <charconv>

namespace pixora::cli {

options::options(const args& a, const std::set<std::string>& valued,
                 const std::set<std::string>& flags) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::string& s = a[i];
        // Only a leading double dash marks an option, so -h, -5 and a lone - all count as
        // positional.
        if (!s.starts_with("--")) {
            positional_.push_back(s);
            continue;
        }
        // Flags are checked first, so a name given in both sets acts as a switch.
        if (flags.contains(s)) {
            flags_.insert(s);
        } else if (valued.contains(s)) {
            if (i + 1 >= a.size()) {
                throw usage_error(s + " needs a value");
            }
            // The next word is taken as the value even when it starts with --, and a repeated
            // option keeps its last value.
            values_[s] = a[++i];
        } else {
            throw usage_error("unknown option " + s);
        }
    }
}

std::optional<std::string> options::get(const std::string& name) const {
    const auto it = values_.find(name);
    return it == values_.end() ? std::nullopt : std::optional(it->second);
}

std::string options::get_or(const std::string& name, const std::string& fallback) const {
    return get(name).value_or(fallback);
}

long long parse_int(const std::string& text, const std::string& what, long long lo, long long hi) {
    long long v = 0;
    // from_chars takes an optional minus but no plus sign or leading spaces, and it fails on empty
    // text. The ptr check below refuses trailing characters, so ' 7', '+7' and '7x' are all
    // rejected.
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || ptr != text.data() + text.size() || v < lo || v > hi) {
        throw usage_error(what + " must be a whole number from " + std::to_string(lo) + " to " +
                          std::to_string(hi) + ", not '" + text + "'");
    }
    return v;
}

std::optional<long long> options::get_int(const std::string& name, long long lo,
                                          long long hi) const {
    const auto v = get(name);
    if (!v) {
        return std::nullopt;
    }
    return parse_int(*v, name, lo, hi);
}

std::string options::get_choice(const std::string& name, const std::vector<std::string>& choices,
                                const std::string& fallback) const {
    const auto v = get(name);
    if (!v) {
        return fallback;
    }
    for (const auto& c : choices) {
        if (*v == c) {
            return c;
        }
    }
    std::string list;
    for (const auto& c : choices) {
        // Builds the list for the message, e.g. rgb|w|y; the match above is exact and
        // case-sensitive.
        list += (list.empty() ? "" : "|") + c;
    }
    throw usage_error(name + " must be one of " + list + ", not '" + *v + "'");
}

}  // namespace pixora::cli
