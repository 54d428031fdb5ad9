#pragma once
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

// Short money texts: 2500 -> "2K". Every price, reward and balance on screen goes through here.
class AbbrevationUtility {
public:
    // Threshold -> suffix, ascending. Built on first use; never changes afterwards.
    static const std::map<std::int64_t, std::string>& abbrevations();

    // Truncates (1999 -> "1K"); below 1000, negatives included, the plain number.
    static std::string AbbreviateNumber(std::int64_t number);
};

namespace Tavo {

// One row of a currency table: values below maxValue are written with output as suffix.
struct CurrencyFormatter {
    double maxValue;
    std::string output;

    CurrencyFormatter(double maxValue, std::string output);

    // The shared four-row table (" ", "K", "M", "B"), built on first read.
    static const std::vector<CurrencyFormatter>& Standard();
};

namespace String {

// "<whole units>.<tenths><suffix>", e.g. 1500 -> "1.5K" with the standard table; values that
// round below 1000 come back as a plain whole number. Non-finite values throw std::invalid_argument.
std::string toCurrency(double value, std::span<const CurrencyFormatter> formats);
std::string toCurrency(std::int32_t value, std::span<const CurrencyFormatter> formats);

}  // namespace String
}  // namespace Tavo
