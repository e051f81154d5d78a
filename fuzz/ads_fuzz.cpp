// Feeds arbitrary text to the reader of the ad settings file (config/ads.json).
// A refusal says why and leaves the settings as they were; accepted settings
// hold only counts, delays and revenue the test provider can use.
// The replay test includes this file with FUZZ_NO_ENTRY defined.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/ads/AdSdk.h"

namespace dusk {

inline std::string checkAdsInput(std::string_view text) {
    AdConfig config;
    config.sdkKey = "untouched";
    std::string error;
    if (!AdConfig::parse(text, config, error)) {
        if (error.empty()) return "refused without a message";
        if (config.sdkKey != "untouched" || config.enabled) return "a refusal changed the settings";
        return {};
    }
    if (config.failCount < 0) return "a negative fail count";
    if (!std::isfinite(config.delaySeconds) || config.delaySeconds < 0) return "an unusable delay";
    if (!std::isfinite(config.revenue) || config.revenue < 0) return "an unusable revenue";
    return {};
}

}  // namespace dusk

#ifndef FUZZ_NO_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!dusk::checkAdsInput(std::string_view(reinterpret_cast<const char*>(data), size)).empty()) std::abort();
    return 0;
}
#endif
