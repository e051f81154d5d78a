// Feeds arbitrary bytes to the prefs file reader, both as a whole file and as
// a body under a correct header (so mutations get past the checksum). Whatever
// the reader accepts must serialize back to the very same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/prefs/Prefs.h"

namespace {
void check(std::string_view bytes) {
    auto parsed = dusk::Prefs::parse(bytes);
    if (parsed && dusk::Prefs::serialize(*parsed) != bytes) std::abort();
}

std::string withHeader(std::string_view body) {
    static const char hex[] = "0123456789abcdef";
    std::uint32_t crc = dusk::Prefs::crc32(body);
    std::string out = "dusk-acre-prefs 1 ";
    for (int shift = 28; shift >= 0; shift -= 4) out += hex[(crc >> shift) & 15u];
    out += ' ';
    out += std::to_string(body.size());
    out += '\n';
    out += body;
    return out;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    check(bytes);
    check(withHeader(bytes));
    return 0;
}
