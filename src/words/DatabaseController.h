#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "src/words/DataService.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lanes {

// The game's single entry point to the word data: a scene object that creates its `DataService`
// on the first query (which copies the packaged file if needed and opens it) and delegates to it.
class DatabaseController : public engine::Component {
public:
    // The controller of the loaded scene, set when it wakes.
    static engine::Ref<DatabaseController> instance;

    // The database file name, set on the scene object ("words.db" in the game).
    std::string databaseName;

    void awake() override;

    // The categories allowed with the letter within the completion-rate bounds, possibly none.
    std::vector<Category> getCategories(char startLetter, float minCompletionRate, float maxCompletionRate);
    // The categories with these ids, in the database's row order.
    std::vector<Category> getCategoriesFromIndices(std::span<const int> categoryIds);
    // The displayed answer whose reduced form is exactly `simplifiedEntry`, or none.
    std::optional<CategoryEntry> getCategoryEntryFromStringNoSigns(const Category& category,
                                                                   const std::string& simplifiedEntry);
    // A random answer of the category beginning with the letter, at most `maxLength` characters long.
    std::optional<CategoryEntry> getRandomCategoryEntry(const Category& category, char startLetter,
                                                        int maxLength);
    // The category's answers beginning with the letter; no list when there are none.
    std::optional<std::vector<CategoryEntry>> getAllCategoryEntries(const Category& category,
                                                                    char startLetter);
    // The category's answers of the tier beginning with the letter (`getCategoryEntriesOfTier`), or no
    // list.
    std::optional<std::vector<CategoryEntry>> getCategoryEntriesOfTier(const Category& category,
                                                                       char startLetter, EntryTier tier);
    // The category's reduced answers beginning with the letter; no list when there are none.
    std::optional<std::vector<CategoryEntryNoSigns>> getAllCategoryEntriesNoSigns(const Category& category,
                                                                                  char startLetter);
    // The category's reduced answers within `threshold` edits of `reducedEntry` that share its first
    // character, in row order; no list when there are none.
    std::optional<std::vector<CategoryEntryNoSigns>>
    getAllCategoryEntriesNoSignsWithin(const Category& category, const std::string& reducedEntry,
                                       int threshold);
    // The letter rules of every letter within the completion-rate bounds.
    std::vector<CategoryLetterAllowed> getCategoryLetterAllowed(float minCompletionRate,
                                                                float maxCompletionRate);
    // The answer with this id, or none.
    std::optional<CategoryEntry> getEntry(int entryId);
    // True when every id has a letter rule for the letter; the out list gets the ids without one.
    bool isLetterCategoriesCombinationPossible(char startLetter, std::vector<int>& unsupportedCategoryIds,
                                               std::span<const int> categoryIds);
    // Does nothing: the preparation routines are never started during play.
    void updateDatabase();

    // Hands the controller a service that is already open (tools and tests that open a file by
    // path); it is used in place of one made from `databaseName`.
    void useDataService(std::unique_ptr<DataService> service);

private:
    DataService& initializeDatabaseConnection();

    std::unique_ptr<DataService> dataService;
};

} // namespace lanes
