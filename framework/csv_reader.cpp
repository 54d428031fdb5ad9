#include "framework/csv_reader.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "framework/text_pattern.h"

namespace {

// An empty field (only before a comma or a line end), a quoted field with "" as an escaped
// quote, or a plain run up to the next comma; then one optional comma. All three alternatives
// capture into x; no other group captures.
constexpr char kFieldPattern[] =
    "(((?<x>(?=[,\\r\\n]+))|\"(?<x>([^\"]|\"\")+)\"|(?<x>[^,\\r\\n]+)),?)";

const pcre2_code* fieldPattern() {
    static const Tavo::TextPattern::Code code =
        Tavo::TextPattern::Compile(kFieldPattern, PCRE2_DUPNAMES | PCRE2_NO_AUTO_CAPTURE);
    return code.get();
}

std::string unescapeQuotes(const std::string& field) {
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        out += field[i];
        if (field[i] == '"' && i + 1 < field.size() && field[i + 1] == '"') ++i;
    }
    return out;
}

}  // namespace

CSVReader::Grid::Grid(std::size_t rows, std::size_t cols)
    : rows_(rows), cols_(cols), cells_(rows * cols) {}

std::size_t CSVReader::Grid::index(std::size_t row, std::size_t col) const {
    if (row >= rows_ || col >= cols_) throw std::out_of_range("CSV grid cell out of range");
    return row * cols_ + col;
}

const std::optional<std::string>& CSVReader::Grid::operator()(std::size_t row, std::size_t col) const {
    return cells_[index(row, col)];
}

std::optional<std::string>& CSVReader::Grid::operator()(std::size_t row, std::size_t col) {
    return cells_[index(row, col)];
}

std::vector<std::string> CSVReader::SplitCsvLine(std::string_view line) {
    const pcre2_code* code = fieldPattern();
    const Tavo::TextPattern::MatchData match = Tavo::TextPattern::MatchDataFor(code);

    const auto subject = reinterpret_cast<PCRE2_SPTR>(line.data());
    std::vector<std::string> fields;
    PCRE2_SIZE start = 0;
    while (start <= line.size()) {
        const int rc = pcre2_match(code, subject, line.size(), start, 0, match.get(), nullptr);
        if (rc == PCRE2_ERROR_NOMATCH) break;
        if (rc < 0) throw std::runtime_error("CSV line could not be split (PCRE2 error " + std::to_string(rc) + ")");

        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(match.get());
        // Exactly one of the x groups took part in the match.
        std::string field;
        for (int group = 1; group < rc; ++group) {
            if (ovector[2 * group] != PCRE2_UNSET) {
                field.assign(line.substr(ovector[2 * group], ovector[2 * group + 1] - ovector[2 * group]));
                break;
            }
        }
        fields.push_back(std::move(field));

        // An empty match (a field before a line end) moves the scan on by one character.
        start = ovector[1] > ovector[0] ? ovector[1] : ovector[0] + 1;
    }
    return fields;
}

CSVReader::Grid CSVReader::SplitCsvGrid(std::string_view csvText) {
    std::vector<std::vector<std::string>> lines;
    std::size_t width = 0;
    std::size_t begin = 0;
    while (true) {
        const std::size_t end = csvText.find('\n', begin);
        lines.push_back(SplitCsvLine(csvText.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin)));
        width = std::max(width, lines.back().size());
        if (end == std::string_view::npos) break;
        begin = end + 1;
    }

    Grid grid(lines.size() + 1, width + 1);
    for (std::size_t y = 0; y < lines.size(); ++y) {
        for (std::size_t x = 0; x < lines[y].size(); ++x) grid(y, x) = unescapeQuotes(lines[y][x]);
    }
    return grid;
}
