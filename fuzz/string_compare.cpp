// The reduction of a typed answer and the edit distances that answer matching rests on.
#include "fuzz/FuzzInput.h"
#include "src/words/StringCompare.h"

#include <cstdlib>

using lanes::StringCompare;

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

std::u16string widened(std::string_view text) {
    return std::u16string(text.begin(), text.end());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    const int threshold = input.nextSmall() - 8; // negative thresholds too
    const std::string_view source = input.next();
    const std::string_view target = input.remaining();

    const std::string reduced = StringCompare::RemoveSpecialCharacters(source);
    require(reduced.size() <= source.size());
    for (char c : reduced) {
        require((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'));
    }
    require(StringCompare::RemoveSpecialCharacters(reduced) == reduced);

    // The quadratic full table is kept to short texts, as answers are.
    if (source.size() > 256 || target.size() > 256) {
        StringCompare::DamerauLevenshteinDistance(source, target, threshold);
        return 0;
    }
    const int bounded = StringCompare::DamerauLevenshteinDistance(source, target, threshold);
    // An empty text against a non-empty one is no match at any threshold (no column takes part in
    // the row minimum of an empty text), as the tests pin down.
    if (source.empty() != target.empty()) {
        require(bounded == StringCompare::NO_MATCH);
        return 0;
    }
    const int unbounded = StringCompare::DamerauLevenshteinDistance(source, target, 1 << 20);
    const int levenshtein = StringCompare::CalcLevenshteinDistance(source, target);
    require(unbounded >= 0 && unbounded <= levenshtein);
    require(bounded == (unbounded <= threshold ? unbounded : StringCompare::NO_MATCH));
    require(StringCompare::DamerauLevenshteinDistance(target, source, threshold) == bounded);
    require(StringCompare::DamerauLevenshteinDistance(widened(source), widened(target), threshold) ==
            bounded);
    return 0;
}
