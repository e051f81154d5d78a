/*
 * Finds the candidate with the fewest edits from a mistyped name and words it as a suggestion.
 * didYouMean() calls closestName(), which screens candidates by length and then ranks them with
 * editDistance().
 */
#include "platform/core/NearestName.h"

#include <algorithm>
#include <cctype>

namespace dusk {

size_t editDistance(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    // One row of the table is enough: row[j] holds the distance from the part of a handled so far
    // to the first j characters of b, and diag saves the upper-left value that writing row[j]
    // destroys.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diag = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t up = row[j];
            const size_t cost = lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1;
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + cost});
            diag = up;
        }
    }
    return row[b.size()];
}

std::string closestName(std::string_view wanted, const std::vector<std::string>& candidates) {
    // Long typed names get more slack; very long inputs are not worth comparing.
    if (wanted.size() > 256) return {};
    const size_t limit = std::max<size_t>(2, wanted.size() / 2);
    std::string best;
    // For a 5-letter name the limit is 2, so a distance must be below 3 to count; on a tie the
    // earlier candidate stays.
    size_t bestDistance = limit + 1;
    for (const auto& c : candidates) {
        // Two names differ by at least their difference in length, so this skips hopeless
        // candidates before the costly comparison.
        if (c.size() > wanted.size() + limit + 1 || c.size() + limit + 1 < wanted.size()) continue;
        const size_t d = editDistance(wanted, c);
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    return best;
}

std::string didYouMean(std::string_view wanted, const std::vector<std::string>& candidates) {
    std::string n = closestName(wanted, candidates);
    return n.empty() ? std::string() : " (did you mean \"" + n + "\"?)";
}

}  // namespace dusk
