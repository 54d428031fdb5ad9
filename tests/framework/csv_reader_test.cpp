/*
 * Checks CSV splitting at two levels and the component that carries it. SplitCsvLine turns one
 * line into fields but leaves doubled quotes as they are; SplitCsvGrid cuts text into lines,
 * undoubles the quotes and returns a grid of optional cells with one spare row and column. The
 * splitting is static, so the world fixture is needed just for the component test.
 */
#include "framework/csv_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "framework/register.h"
#include "tests/support/world_fixture.h"

namespace {

struct LineCase {
    std::string line;
    std::vector<std::string> fields;
};

// Empty fields are kept at the start and in the middle, but a comma at the very end adds none:
// "a,b," has two fields. A carriage return ends a field and opens an empty one after it, and
// commas or newlines inside quotes do not split.
TEST(SplitCsvLine, FieldsOfEveryKindOfLine) {
    const std::vector<LineCase> cases = {
        {"a,,b", {"a", "", "b"}},
        {",a", {"", "a"}},
        {"a,b,", {"a", "b"}},
        {"", {}},
        {"a,b\r", {"a", "b", ""}},
        {"\r", {""}},
        {"\"a,b\",c", {"a,b", "c"}},
        {"\"say \"\"hi\"\"\"", {"say \"\"hi\"\""}},
        {"\"\"", {"\"\""}},
        {"\"abc,d", {"\"abc", "d"}},
        // Beyond the common cases: what follows a closing quote starts a new field.
        {"\"a\"b,c", {"a", "b", "c"}},
        {"\"a\"\"", {"a", "\""}},
        {" a , b ", {" a ", " b "}},
        {",,", {"", ""}},
        {"a\r\n", {"a", "", ""}},
        {"\"x\ny\",z", {"x\ny", "z"}},
        {std::string("a\0b,c", 5), {std::string("a\0b", 3), "c"}},
        {"h\xc3\xa9ros,\xe2\x9c\x93", {"h\xc3\xa9ros", "\xe2\x9c\x93"}},
    };
    for (const auto& c : cases) EXPECT_EQ(CSVReader::SplitCsvLine(c.line), c.fields) << '[' << c.line << ']';
}

TEST(SplitCsvLine, LongQuotedFieldSplitsWhole) {
    const std::string body(200000, 'x');
    EXPECT_EQ(CSVReader::SplitCsvLine("\"" + body + "\",y"), (std::vector<std::string>{body, "y"}));
}

TEST(SplitCsvGrid, OneSpareRowAndColumn) {
    const CSVReader::Grid grid = CSVReader::SplitCsvGrid("a,b\nc");
    ASSERT_EQ(grid.rows(), 3u);
    ASSERT_EQ(grid.cols(), 3u);
    EXPECT_EQ(grid(0, 0), "a");
    EXPECT_EQ(grid(0, 1), "b");
    EXPECT_EQ(grid(1, 0), "c");
    // These cells hold no value at all, which differs from an empty string. They are the spare row
    // and column plus the gap after the shorter second line.
    for (auto [r, c] : {std::pair{0, 2}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}})
        EXPECT_FALSE(grid(r, c).has_value()) << r << ',' << c;
    EXPECT_THROW(grid(3, 0), std::out_of_range);
    EXPECT_THROW(grid(0, 3), std::out_of_range);
}

// Rows are the line count plus one, and columns the widest line's field count plus one. In the
// third case "a,b" with its carriage return has three fields and the text has three lines, giving
// 4 by 4.
TEST(SplitCsvGrid, ShapesOfTrailingAndEmptyText) {
    struct ShapeCase {
        std::string text;
        std::size_t rows, cols;
    };
    const ShapeCase cases[] = {
        {"", 2, 1},
        {"a,b\n", 3, 3},  // the empty last line still counts
        {"a,b\r\nc\r\n", 4, 4},  // carriage returns stay and add an empty field
        {"x\n\n,y,z", 4, 4},
    };
    for (const auto& c : cases) {
        const auto grid = CSVReader::SplitCsvGrid(c.text);
        EXPECT_EQ(grid.rows(), c.rows) << c.text;
        EXPECT_EQ(grid.cols(), c.cols) << c.text;
    }
}

TEST(SplitCsvGrid, UndoublesQuotesAndKeepsLineEnds) {
    const auto grid = CSVReader::SplitCsvGrid("\"say \"\"hi\"\"\",\"\"\r\n1,\"x,y\"");
    EXPECT_EQ(grid(0, 0), "say \"hi\"");
    // A field of just two quotes comes out of the line splitter unchanged, and undoubling then
    // leaves one quote.
    EXPECT_EQ(grid(0, 1), "\"");
    // The carriage return produced this empty field, so the cell exists. The second line has no
    // such ending, and its third cell is absent.
    EXPECT_EQ(grid(0, 2), "");
    EXPECT_EQ(grid(1, 0), "1");
    EXPECT_EQ(grid(1, 1), "x,y");
    EXPECT_FALSE(grid(1, 2).has_value());
}

class CSVReaderComponentTest : public testing_support::WorldTest {};

// A scene may carry the reader; the splitting needs no instance.
TEST_F(CSVReaderComponentTest, SceneCanCarryTheReaderAndCopiesKeepIt) {
    // The JSON names the component by its type string, so the framework types have to be
    // registered before the object is built.
    Tavo::RegisterFrameworkTypes();
    engine::GameObject* go = engine::World::Build(
        engine::Json::parse(R"({"name":"Reader","components":[{"type":"CSVReader"}]})"),
        {engine::World::ActiveScene(), nullptr, true});
    ASSERT_NE(go, nullptr);
    CSVReader* reader = go->GetComponent<CSVReader>();
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->gameObject(), go);
    engine::GameObject* copy = engine::Instantiate(go);
    EXPECT_NE(copy->GetComponent<CSVReader>(), nullptr);
    EXPECT_NE(copy->GetComponent<CSVReader>(), reader);
}

}  // namespace
