#include "src/words/StringCompare.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace lanes {
namespace {

bool isAsciiLetterOrDigit(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Room for the three rows of the usual texts on the stack: validation compares one answer with
// hundreds of candidates, and an allocation per comparison would cost more than the comparison.
constexpr int STACK_WIDTH = 64;

// Each character that one text holds more often than the other needs an edit of its own, and a
// transposition changes no count: the larger surplus is a lower bound of the distance, found in a
// few passes, which lets most hopeless candidates skip the table.
int surplusBound(std::string_view a, std::string_view b) {
    thread_local std::array<int, 256> balance{}; // all zero between calls
    for (char c : a) {
        ++balance[static_cast<unsigned char>(c)];
    }
    for (char c : b) {
        --balance[static_cast<unsigned char>(c)];
    }
    int surplusOfA = 0;
    int surplusOfB = 0;
    for (char c : a) {
        int& count = balance[static_cast<unsigned char>(c)];
        if (count > 0) {
            surplusOfA += count;
            count = 0;
        }
    }
    for (char c : b) {
        int& count = balance[static_cast<unsigned char>(c)];
        if (count < 0) {
            surplusOfB -= count;
            count = 0;
        }
    }
    return std::max(surplusOfA, surplusOfB);
}

int surplusBound(std::u16string_view, std::u16string_view) {
    return 0;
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
    if (surplusBound(source, target) > threshold) {
        return NO_MATCH;
    }
    if (length1 > length2) {
        Swap(source, target);
        Swap(length1, length2);
    }
    const int n = length1;
    const int m = length2;
    // No distance exceeds the longer length; a smaller bound keeps the band arithmetic in range.
    threshold = std::min(threshold, m);

    int onStack[3][STACK_WIDTH];
    std::vector<int> onHeap;
    int* current = onStack[0];
    int* previous = onStack[1];
    int* beforePrevious = onStack[2];
    if (n + 1 > STACK_WIDTH) {
        const auto width = static_cast<std::size_t>(n) + 1;
        onHeap.resize(3 * width);
        current = onHeap.data();
        previous = current + width;
        beforePrevious = previous + width;
    }
    // Rows 1 and 2 read the first row only up to column threshold + 1.
    for (int i = 0; i <= std::min(n, threshold + 1); ++i) {
        current[i] = i;
    }

    // Only the cells within `threshold` of the diagonal are computed: any other cell is at least
    // |i - j| > threshold, so it can neither be the result nor bring a row within the threshold.
    // The cells just outside that band hold threshold + 1, which is all the band's edge needs.
    const int outside = threshold + 1;
    for (int j = 1; j <= m; ++j) {
        int* reused = beforePrevious;
        beforePrevious = previous;
        previous = current;
        current = reused;

        current[0] = j;
        const int first = std::max(1, j - threshold);
        const int last = std::min(n, j + threshold);
        if (first > 1) {
            current[first - 1] = outside;
        }
        const auto targetChar = target[j - 1];
        const bool canTranspose = j > 1;
        const auto targetBefore = canTranspose ? target[j - 2] : targetChar;
        int left = current[first - 1];
        int diagonal = previous[first - 1];
        int rowMinimum = NO_MATCH;
        for (int i = first; i <= last; ++i) {
            const auto sourceChar = source[i - 1];
            const int cost = sourceChar == targetChar ? 0 : 1;
            const int above = previous[i];
            int cell = std::min(diagonal + cost, std::min(above, left) + 1);
            if (canTranspose && i > 1 && sourceChar == targetBefore && source[i - 2] == targetChar) {
                cell = std::min(cell, beforePrevious[i - 2] + cost);
            }
            current[i] = cell;
            rowMinimum = std::min(rowMinimum, cell);
            left = cell;
            diagonal = above;
        }
        if (last < n) {
            current[last + 1] = outside;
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
