#include "src/words/StringCompare.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace lanes {
namespace {

bool isAsciiLetterOrDigit(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The three rows are reused across calls: validation compares one answer with hundreds of
// candidates, and an allocation per candidate would cost more than the comparison itself.
struct DistanceRows {
    std::vector<int> current;
    std::vector<int> previous;
    std::vector<int> beforePrevious;

    void resize(std::size_t width) {
        current.resize(width);
        previous.resize(width);
        beforePrevious.resize(width);
    }
};

DistanceRows& distanceRows() {
    thread_local DistanceRows rows;
    return rows;
}

} // namespace

std::string StringCompare::RemoveSpecialCharacters(std::string_view str) {
    std::string reduced;
    reduced.reserve(str.size());
    for (char c : str) {
        if (isAsciiLetterOrDigit(static_cast<unsigned char>(c))) {
            reduced.push_back(c);
        }
    }
    return reduced;
}

int StringCompare::DamerauLevenshteinDistance(std::string_view source, std::string_view target,
                                              int threshold) {
    return boundedDistance(source, target, threshold);
}

int StringCompare::DamerauLevenshteinDistance(std::u16string_view source, std::u16string_view target,
                                              int threshold) {
    return boundedDistance(source, target, threshold);
}

template <class Text> int StringCompare::boundedDistance(Text source, Text target, int threshold) {
    int length1 = static_cast<int>(source.size());
    int length2 = static_cast<int>(target.size());
    // Texts this far apart in length cannot come within the threshold: skip the table entirely.
    if (std::abs(length1 - length2) > threshold) {
        return NO_MATCH;
    }
    if (length1 > length2) {
        Swap(source, target);
        Swap(length1, length2);
    }
    const int n = length1;
    const int m = length2;

    DistanceRows& rows = distanceRows();
    rows.resize(static_cast<std::size_t>(n) + 1);
    int* current = rows.current.data();
    int* previous = rows.previous.data();
    int* beforePrevious = rows.beforePrevious.data();
    for (int i = 0; i <= n; ++i) {
        current[i] = i;
    }

    for (int j = 1; j <= m; ++j) {
        int* reused = beforePrevious;
        beforePrevious = previous;
        previous = current;
        current = reused;

        current[0] = j;
        int rowMinimum = NO_MATCH;
        for (int i = 1; i <= n; ++i) {
            const int cost = source[i - 1] == target[j - 1] ? 0 : 1;
            int cell = std::min({previous[i - 1] + cost, previous[i] + 1, current[i - 1] + 1});
            if (i > 1 && j > 1 && source[i - 2] == target[j - 1] && source[i - 1] == target[j - 2]) {
                cell = std::min(cell, beforePrevious[i - 2] + cost);
            }
            current[i] = cell;
            rowMinimum = std::min(rowMinimum, cell);
        }
        // Every later cell grows from this row, so once its best cell is over the threshold the
        // final distance is too.
        if (rowMinimum > threshold) {
            return NO_MATCH;
        }
    }
    const int result = current[n];
    return result <= threshold ? result : NO_MATCH;
}

int StringCompare::CalcLevenshteinDistance(std::string_view a, std::string_view b) {
    if (a.empty() && b.empty()) {
        return 0;
    }
    if (a.empty()) {
        return static_cast<int>(b.size());
    }
    if (b.empty()) {
        return static_cast<int>(a.size());
    }
    const std::size_t rows = a.size() + 1;
    const std::size_t columns = b.size() + 1;
    std::vector<int> table(rows * columns);
    auto cell = [&](std::size_t i, std::size_t j) -> int& { return table[i * columns + j]; };
    for (std::size_t i = 0; i < rows; ++i) {
        cell(i, 0) = static_cast<int>(i);
    }
    for (std::size_t j = 0; j < columns; ++j) {
        cell(0, j) = static_cast<int>(j);
    }
    for (std::size_t i = 1; i < rows; ++i) {
        for (std::size_t j = 1; j < columns; ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            cell(i, j) = std::min({cell(i - 1, j) + 1, cell(i, j - 1) + 1, cell(i - 1, j - 1) + cost});
        }
    }
    return cell(rows - 1, columns - 1);
}

} // namespace lanes
