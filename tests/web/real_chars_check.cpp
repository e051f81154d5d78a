// Reals written and read the way the game's log, prefs and scene data expect:
// the shortest text that reads back the same, fixed or scientific, whichever is
// shorter. Built natively (the standard library's own results prove the table)
// and for the browser, whose C++ library gets these forms from web/include/charconv.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

namespace {
int failures = 0;

void expectWritten(float value, const char* want) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    const std::string got = ec == std::errc() ? std::string(buf, end) : "(error)";
    if (got == want) return;
    std::printf("to_chars(%.9g f) = \"%s\", want \"%s\"\n", static_cast<double>(value), got.c_str(), want);
    ++failures;
}

void expectWritten(double value, const char* want) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    const std::string got = ec == std::errc() ? std::string(buf, end) : "(error)";
    if (got == want) return;
    std::printf("to_chars(%.17g) = \"%s\", want \"%s\"\n", value, got.c_str(), want);
    ++failures;
}

// `used` is how many characters the read takes; -1 when it must fail.
void expectRead(const char* text, int used, float want) {
    float v = -12345.0f;
    auto [end, ec] = std::from_chars(text, text + std::strlen(text), v);
    const int got = ec == std::errc() ? static_cast<int>(end - text) : -1;
    if (got == used && (used < 0 || v == want)) return;
    std::printf("from_chars(\"%s\") took %d giving %.9g, want %d giving %.9g\n", text, got, static_cast<double>(v),
                used, static_cast<double>(want));
    ++failures;
}
}  // namespace

int main() {
    expectWritten(0.0f, "0");
    expectWritten(1.0f, "1");
    expectWritten(-2.5f, "-2.5");
    expectWritten(0.1f, "0.1");
    expectWritten(100.0f, "100");
    expectWritten(123456.0f, "123456");
    expectWritten(1e6f, "1e+06");
    expectWritten(1234567.0f, "1234567");
    expectWritten(0.001f, "0.001");
    expectWritten(0.0001f, "1e-04");
    expectWritten(1.5e-7f, "1.5e-07");
    expectWritten(3.14159274f, "3.1415927");
    expectWritten(16.7f, "16.7");
    expectWritten(1e10f, "1e+10");
    expectWritten(0.3, "0.3");
    expectWritten(0.1 + 0.2, "0.30000000000000004");
    expectWritten(2e22, "2e+22");
    expectRead("1.5", 3, 1.5f);
    expectRead("-0.25xyz", 5, -0.25f);
    expectRead("1e3", 3, 1000.0f);
    expectRead("0x10", 1, 0.0f);
    expectRead("+1", -1, 0);
    expectRead(" 1", -1, 0);
    expectRead("abc", -1, 0);
    expectRead("", -1, 0);
    std::printf("%s: %d failed\n", failures ? "real_chars_check FAILED" : "real_chars_check ok", failures);
    return failures ? 1 : 0;
}
