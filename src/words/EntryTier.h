#pragma once

namespace lanes {

// How well players know an answer: everyday answers come to mind first and are the only ones the
// game shows (example words, the bot's answers); known ones are recognised; rare ones are accepted
// but never shown. Stored as the number in the answer table's `Tier` column.
enum class EntryTier { Everyday = 1, Known = 2, Rare = 3 };

} // namespace lanes
