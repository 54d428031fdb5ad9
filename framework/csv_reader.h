#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"

// Splits comma-separated text (the hero description table) into a grid of cells. A component
// only so a scene can carry one; it holds nothing and its work is all static.
class CSVReader : public engine::Component {
public:
    // rows x cols cells; a cell that no field filled is absent (nullopt).
    class Grid {
    public:
        Grid() = default;
        Grid(std::size_t rows, std::size_t cols);

        std::size_t rows() const { return rows_; }
        std::size_t cols() const { return cols_; }

        // Throws std::out_of_range outside the grid.
        const std::optional<std::string>& operator()(std::size_t row, std::size_t col) const;
        std::optional<std::string>& operator()(std::size_t row, std::size_t col);

    private:
        std::size_t index(std::size_t row, std::size_t col) const;

        std::size_t rows_ = 0;
        std::size_t cols_ = 0;
        std::vector<std::optional<std::string>> cells_;
    };

    // One row per line feed separated line plus one spare row, one spare column past the
    // widest line; doubled quotes become single ones. Row y holds line y.
    static Grid SplitCsvGrid(std::string_view csvText);

    // The fields of one line in order; quoted fields keep their doubled quotes.
    static std::vector<std::string> SplitCsvLine(std::string_view line);
};
