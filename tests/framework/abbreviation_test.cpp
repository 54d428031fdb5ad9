/*
 * Checks number shortening by comparing tables of inputs with the exact text they must give.
 * AbbreviateNumber works on 64-bit integers and prints whole units. toCurrency works on a double,
 * or an int that passes through a float, and takes its rows as an argument, so some tests hand it
 * the shared Standard() table and others a table of their own or an empty one. No state passes
 * from one test to the next.
 */
#include "framework/abbreviation.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

struct AbbrevCase {
    std::int64_t number;
    const char* text;
};

// The remainder is dropped, not rounded, so 1999 gives 1K and 999999999999 stays at 999B. Above
// the last unit the count simply grows, as in 5000T. Negative numbers are printed in full, which
// also covers INT64_MIN, whose magnitude does not fit in an int64_t.
TEST(AbbreviateNumber, TruncatesToTheLargestFittingUnit) {
    const AbbrevCase cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1K"},
        {1999, "1K"},
        {999999, "999K"},
        {1000000, "1M"},
        {1999999, "1M"},
        {2500000000LL, "2B"},
        {1000000000000LL, "1T"},
        {999999999999LL, "999B"},
        {5000000000000000LL, "5000T"},
        {INT64_MAX, "9223372T"},
        {-5000, "-5000"},
        {INT64_MIN, "-9223372036854775808"},
    };
    for (const auto& c : cases) EXPECT_EQ(AbbrevationUtility::AbbreviateNumber(c.number), c.text) << c.number;
}

TEST(AbbreviateNumber, TableHoldsTheFourUnitsInOrder) {
    const auto& table = AbbrevationUtility::abbrevations();
    ASSERT_EQ(table.size(), 4u);
    auto it = table.begin();
    EXPECT_EQ(it->first, 1000);
    EXPECT_EQ(it->second, "K");
    // The checks share one iterator and move it as they go, so their order matters. The last two
    // look at the same fourth entry.
    EXPECT_EQ((++it)->second, "M");
    EXPECT_EQ((++it)->second, "B");
    EXPECT_EQ((++it)->first, 1000000000000LL);
    EXPECT_EQ(it->second, "T");
}

TEST(CurrencyFormatter, StandardIsOneSharedTable) {
    const auto& standard = Tavo::CurrencyFormatter::Standard();
    EXPECT_EQ(&standard, &Tavo::CurrencyFormatter::Standard());
    ASSERT_EQ(standard.size(), 4u);
    const double maxValues[] = {1000.0, 1000000.0, 1000000000.0, 1000000000000.0};
    const char* outputs[] = {" ", "K", "M", "B"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(standard[i].maxValue, maxValues[i]);
        EXPECT_EQ(standard[i].output, outputs[i]);
    }
}

struct CurrencyCase {
    double value;
    const char* text;
};

// A row's unit is a thousandth of its maxValue: 1500 falls in the row ending at 1000000, whose
// unit is 1000, giving 1.5K. Results below 1000 are rounded to a whole number with no suffix, and
// negatives stay unabbreviated.
TEST(ToCurrency, DoubleFormWithTheStandardTable) {
    const CurrencyCase cases[] = {
        {0.0, "0"},
        {-0.4, "0"},
        {999.0, "999"},
        {999.4, "999"},
        {999.5, "1.0K"},  // rounds up into the K row
        {2.5, "3"},       // halves away from zero
        {-2.5, "-3"},
        {-1500.0, "-1500"},
        {1000.0, "1.0K"},
        {1500.0, "1.5K"},
        {1999.0, "1.9K"},  // tenths truncate
        {999999.0, "999.9K"},
        {1000000.0, "1.0M"},
        {2500000.0, "2.5M"},
        {1000000000.0, "1.0B"},
        {999999999999.0, "999.9B"},
        // Beyond the table the largest row keeps going.
        {1000000000000.0, "1000.0B"},
        {5500000000000.0, "5500.0B"},
    };
    const auto& standard = Tavo::CurrencyFormatter::Standard();
    for (const auto& c : cases) EXPECT_EQ(Tavo::String::toCurrency(c.value, standard), c.text) << c.value;
}

// A float cannot hold 16777217 and takes 16777216 instead. The listed text is unaffected, since
// tenths are truncated to 16.7M.
TEST(ToCurrency, IntFormGoesThroughAFloat) {
    const auto& standard = Tavo::CurrencyFormatter::Standard();
    const std::pair<std::int32_t, const char*> cases[] = {
        {999, "999"},
        {-5000, "-5000"},
        {1000, "1.0K"},
        {123456, "123.4K"},
        {16777217, "16.7M"},
        {INT32_MAX, "2.1B"},  // 2^31 as a float, not a wrapped negative
        {INT32_MIN, "-2147483648"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(Tavo::String::toCurrency(value, standard), text) << value;
}

TEST(ToCurrency, PicksTheSmallestRowAboveTheValueWhateverTheOrder) {
    const std::vector<Tavo::CurrencyFormatter> table{{1e9, "big"}, {5e6, "mid"}, {5e6, "second"}, {2e4, "small"}};
    EXPECT_EQ(Tavo::String::toCurrency(10000.0, table), "500.0small");  // unit 20
    // 20000 equals the limit of "small", so the next limit up, 5000000, applies: its unit is 5000
    // and 20000 / 5000 is 4.0.
    EXPECT_EQ(Tavo::String::toCurrency(20000.0, table), "4.0mid");       // maxValue is exclusive; first of a tie
    EXPECT_EQ(Tavo::String::toCurrency(7500000.0, table), "7.5big");
}

// With no rows to choose from, the value is printed as a plain whole number. NaN and infinities
// have no sensible text and must throw, even the negative one, though finite negatives are
// accepted.
TEST(ToCurrency, EmptyTableAndBadValues) {
    EXPECT_EQ(Tavo::String::toCurrency(123456.0, std::span<const Tavo::CurrencyFormatter>{}), "123456");
    const auto& standard = Tavo::CurrencyFormatter::Standard();
    EXPECT_THROW(Tavo::String::toCurrency(std::nan(""), standard), std::invalid_argument);
    EXPECT_THROW(Tavo::String::toCurrency(-std::numeric_limits<double>::infinity(), standard), std::invalid_argument);
}

}  // namespace
