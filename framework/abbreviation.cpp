#include "framework/abbreviation.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

const std::map<std::int64_t, std::string>& AbbrevationUtility::abbrevations() {
    static const std::map<std::int64_t, std::string> table{
        {1000LL, "K"},
        {1000000LL, "M"},
        {1000000000LL, "B"},
        {1000000000000LL, "T"},
    };
    return table;
}

std::string AbbrevationUtility::AbbreviateNumber(std::int64_t number) {
    const auto& table = abbrevations();
    for (auto it = table.rbegin(); it != table.rend(); ++it) {
        if (it->first <= number) return std::to_string(number / it->first) + it->second;
    }
    return std::to_string(number);
}

namespace Tavo {

CurrencyFormatter::CurrencyFormatter(double maxValue, std::string output)
    : maxValue(maxValue), output(std::move(output)) {}

const std::vector<CurrencyFormatter>& CurrencyFormatter::Standard() {
    static const std::vector<CurrencyFormatter> _Standard{
        {1000.0, " "},
        {1000000.0, "K"},
        {1000000000.0, "M"},
        {1000000000000.0, "B"},
    };
    return _Standard;
}

namespace String {
namespace {

// A whole double as decimal digits, however large ("%.0f" prints doubles exactly).
std::string wholeText(double whole) {
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", whole);
    return buf;
}

// Rounded is whole and at least 1000.
std::string formatWithTable(double rounded, std::span<const CurrencyFormatter> formats) {
    const CurrencyFormatter* picked = nullptr;
    for (const auto& row : formats) {
        if (row.maxValue > rounded && (!picked || row.maxValue < picked->maxValue)) picked = &row;
    }
    if (!picked) {
        // Beyond the table: keep the largest suffix and let the whole part grow, as
        // AbbreviateNumber does with "T".
        for (const auto& row : formats) {
            if (std::isfinite(row.maxValue) && row.maxValue > 0.0 &&
                (!picked || row.maxValue > picked->maxValue))
                picked = &row;
        }
        if (!picked) return wholeText(rounded);
    }
    const double unit = picked->maxValue / 1000.0;
    const double a = std::floor(rounded / unit);
    // Tenths are truncated like the whole part, so 999999 never shows as "1000.0K".
    double tenths = std::floor((rounded - a * unit) * 10.0 / unit);
    if (!(tenths >= 0.0)) tenths = 0.0;
    if (tenths > 9.0) tenths = 9.0;
    return wholeText(a) + "." + wholeText(tenths) + picked->output;
}

}  // namespace

std::string toCurrency(double value, std::span<const CurrencyFormatter> formats) {
    if (!std::isfinite(value)) throw std::invalid_argument("toCurrency: value is not a finite number");
    const double rounded = std::round(value);  // halves away from zero
    if (rounded < 1000.0) return wholeText(rounded == 0.0 ? 0.0 : rounded);
    return formatWithTable(rounded, formats);
}

std::string toCurrency(std::int32_t value, std::span<const CurrencyFormatter> formats) {
    // Goes through a float on purpose (large values lose their low digits); kept 64-bit so
    // that INT32_MAX, which becomes 2^31 as a float, does not wrap to a negative number.
    const auto rounded = static_cast<std::int64_t>(std::nearbyint(static_cast<float>(value)));
    if (rounded <= 999) return std::to_string(rounded);
    return formatWithTable(static_cast<double>(rounded), formats);
}

}  // namespace String
}  // namespace Tavo
