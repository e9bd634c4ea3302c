/*
 * Formats a category's four fields as one line, without quoting or escaping text.
 */
#include "src/words/Category.h"

#include <fmt/format.h>

namespace lanes {

std::string Category::toString() const {
    return fmt::format("[Category: Id={0}, Title={1}, CategoryDescription={2}, Tag={3}]", Id, Title,
                       CategoryDescription, Tag);
}

} // namespace lanes
