/*
 * Holds a grid of floats and reads it from text with one row per line and commas between values.
 * load checks and reads the file, parse splits it into rows, and parseValue turns each cell into a
 * number. One bad cell or uneven row refuses the whole field, with the reason in error.
 */
#include "exercises/grafo/DeviationField.h"

#include "platform/services/RegularFile.h"

#include "platform/services/Log.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// from_chars takes neither leading blanks nor a plus sign, so both are removed first. The whole
// cell must be used up: " +1.5 " gives 1.5, while "1.5x", an empty cell, infinity and NaN are
// refused.
std::optional<float> parseValue(std::string_view text)
{
    text = trimmed(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

DeviationField::DeviationField(int tamX, int tamY, float fill)
    : m_tamX(tamX)
    , m_tamY(tamY)
    , m_values(static_cast<size_t>(tamX) * static_cast<size_t>(tamY), fill)
{
    MV_ASSERT(tamX >= 0 && tamY >= 0, "DeviationField: pass a size of zero or more cells");
}

// Cells lie row after row: with m_tamY at 5, cell (2, 3) is value 13.
int DeviationField::index(int i, int j) const
{
    MV_ASSERT(contains(i, j), "DeviationField::at: clamp the cell into the grid before reading it");
    return i * m_tamY + j;
}

std::optional<DeviationField> DeviationField::parse(std::string_view text, std::string& error)
{
    // Trimming first keeps a final line break from making an empty last row. A blank line between
    // rows is still refused, as its one cell is empty.
    text = trimmed(text);
    if (text.empty()) {
        error = "the field is empty";
        return std::nullopt;
    }
    std::vector<float> values;
    int rows = 0;
    int firstRowSize = -1;
    while (true) {
        auto lineEnd = text.find('\n');
        std::string_view row = trimmed(text.substr(0, lineEnd));
        int count = 0;
        while (true) {
            auto comma = row.find(',');
            std::string_view cell = row.substr(0, comma);
            auto value = parseValue(cell);
            if (!value) {
                error = "line " + std::to_string(rows + 1) + ", value " + std::to_string(count + 1) + " (\""
                    + std::string(trimmed(cell)) + "\") is not a number";
                return std::nullopt;
            }
            values.push_back(*value);
            ++count;
            // The check follows the parsing, so a comma at the end of a row leaves an empty last
            // cell, which is refused.
            if (comma == std::string_view::npos)
                break;
            row.remove_prefix(comma + 1);
        }
        if (firstRowSize < 0) {
            firstRowSize = count;
            // Room for 200 rows is only a first guess; the vector grows if there are more.
            values.reserve(static_cast<size_t>(count) * 200);
        } else if (count != firstRowSize) {
            error = "line " + std::to_string(rows + 1) + " has " + std::to_string(count)
                + " values where the first has " + std::to_string(firstRowSize);
            return std::nullopt;
        }
        ++rows;
        if (lineEnd == std::string_view::npos)
            break;
        text.remove_prefix(lineEnd + 1);
    }
    DeviationField field;
    field.m_tamX = rows;
    field.m_tamY = firstRowSize;
    field.m_values = std::move(values);
    return field;
}

std::optional<DeviationField> DeviationField::load(std::string const& path, std::string& error)
{
    if (std::string reason; !Platform::RegularFile::check(path, reason)) {
        error = "cannot read " + path + ": " + reason;
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The temporary string lives until parse returns, and the field holds only numbers, so no view
    // of the text is left behind.
    auto field = parse(text.str(), error);
    if (!field)
        error = path + ": " + error;
    return field;
}
