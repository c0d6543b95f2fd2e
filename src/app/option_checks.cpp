/*
 * Checks for option values, each answering with an empty string when the text is good and with the
 * message for the user when it is not. `WholeNumberFault` does the strict integer reading that the
 * whole number, seed and size checks share.
 */
#include "app/option_checks.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace app {

std::string OptionChecks::WholeNumberFault(const std::string& text, long long min, long long max) {
    const std::string range = "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    // Keeps out the leading blanks that `strtoll` would skip. Text such as "5-3" passes here but
    // stops the parse at the minus, and the check of `end` refuses it.
    const bool digits = !text.empty() && text.find_first_not_of("-+0123456789") == std::string::npos;
    if (!digits) return "must be " + range + ", got '" + text + "'";
    // `strtoll` sets `errno` on overflow but does not clear it on success, so an old value would
    // be misread.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (end != text.c_str() + text.size()) return "must be " + range + ", got '" + text + "'";
    const bool negative = text[0] == '-';
    // On overflow the value is clamped, so the sign decides which limit the message names, even
    // when that limit is itself the type's extreme.
    if ((errno == ERANGE && negative) || value < min) return "must be at least " + std::to_string(min);
    if (errno == ERANGE || value > max) return "must be at most " + std::to_string(max);
    return {};
}

CLI::Validator OptionChecks::WholeNumber(long long min, long long max) {
    return CLI::Validator([min, max](const std::string& text) { return WholeNumberFault(text, min, max); },
                          "WHOLE NUMBER");
}

CLI::Validator OptionChecks::Seed() {
    return WholeNumber(0, static_cast<long long>(kMaxSeed));
}

CLI::Validator OptionChecks::Seconds() {
    return CLI::Validator(
        [](const std::string& text) -> std::string {
            char* end = nullptr;
            const double value = std::strtod(text.c_str(), &end);
            // Empty text needs its own test, as `end` then equals the end of the string. `strtod`
            // also accepts "inf" and "nan", which the finite test refuses.
            if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value))
                return "must be a number of seconds, got '" + text + "'";
            if (value <= 0.0) return "must be more than 0 seconds";
            return {};
        },
        "SECONDS");
}

CLI::Validator OptionChecks::Size() {
    return CLI::Validator(
        [](const std::string& text) -> std::string {
            int w = 0, h = 0;
            // The parsed sides are dropped; here only success counts.
            if (ParseSize(text, w, h)) return {};
            return "expected WIDTHxHEIGHT with each side from 1 to " + std::to_string(kMaxSide) +
                   " pixels, e.g. 540x960, got '" + text + "'";
        },
        "WIDTHxHEIGHT");
}

bool OptionChecks::ParseSize(const std::string& text, int& width, int& height) {
    // Splits at the first x: "540x960" gives "540" and "960", while "1x2x3" leaves "2x3", which is
    // no whole number.
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    const std::string w = text.substr(0, x);
    const std::string h = text.substr(x + 1);
    if (!WholeNumberFault(w, 1, kMaxSide).empty() || !WholeNumberFault(h, 1, kMaxSide).empty()) return false;
    // `WholeNumberFault` allows a leading plus, but a size does not. Both texts are known to be
    // non-empty by now.
    if (w[0] == '+' || h[0] == '+') return false;
    // The outputs are written only after both sides passed, so a failed call leaves them
    // untouched.
    width = std::atoi(w.c_str());
    height = std::atoi(h.c_str());
    return true;
}

}  // namespace app
