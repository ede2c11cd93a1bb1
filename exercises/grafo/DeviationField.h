#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One component of a figure's deviation field: tamX columns of cells from the left, each
// of tamY cells from the bottom, a displacement in cells per cell. Read from the text
// assets: one line per column, the column's values separated by commas.
class DeviationField {
public:
    DeviationField() = default;
    DeviationField(int tamX, int tamY, float fill = 0);

    int tamX() const { return m_tamX; }
    int tamY() const { return m_tamY; }
    bool empty() const { return m_values.empty(); }
    bool sameSize(DeviationField const& other) const
    {
        return m_tamX == other.m_tamX && m_tamY == other.m_tamY;
    }
    bool contains(int i, int j) const { return i >= 0 && i < m_tamX && j >= 0 && j < m_tamY; }

    // Column by column: cell (i, j) at i * tamY + j.
    std::vector<float> const& values() const { return m_values; }
    std::vector<float>& values() { return m_values; }

    float at(int i, int j) const { return m_values[index(i, j)]; }
    float& at(int i, int j) { return m_values[index(i, j)]; }

    // The whole text, trimmed, split at line feeds into columns, each column trimmed and
    // split at commas into decimal numbers. Nothing, and the reason in `error`, when the
    // text is empty, a column has another number of values than the first, or a value
    // is not a finite number.
    static std::optional<DeviationField> parse(std::string_view text, std::string& error);
    // The same from a file; a file that cannot be read is an error too.
    static std::optional<DeviationField> load(std::string const& path, std::string& error);

private:
    int index(int i, int j) const;

    int m_tamX { 0 };
    int m_tamY { 0 };
    std::vector<float> m_values;
};
