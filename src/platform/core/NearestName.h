#pragma once
// "Did you mean ..." for names typed in scene files, scripts and prefs keys.
#include <string>
#include <string_view>
#include <vector>

namespace dusk {

// Edit distance (insert, delete, substitute), ignoring ASCII case.
size_t editDistance(std::string_view a, std::string_view b);
// The candidate closest to `wanted`, or empty when nothing is near enough.
std::string closestName(std::string_view wanted, const std::vector<std::string>& candidates);
// " (did you mean \"X\"?)" or "".
std::string didYouMean(std::string_view wanted, const std::vector<std::string>& candidates);

}  // namespace dusk
