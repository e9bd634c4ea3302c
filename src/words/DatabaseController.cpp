/*
 * Answers word queries by passing them to one DataService, which is created from databaseName the
 * first time a query needs it. The query methods reach the service through
 * initializeDatabaseConnection, so whichever runs first pays for the creation. Where a method
 * takes a Category, just its Id goes on to the service. useDataService can put a ready service in
 * place, and awake makes the controller reachable through the static instance.
 */
#include "src/words/DatabaseController.h"

namespace lanes {

engine::Ref<DatabaseController> DatabaseController::instance;

void DatabaseController::awake() {
    // The assignment is unconditional, so when several controllers wake, the last one is the one
    // found through instance.
    instance = this;
}

// Creates the service if none is held. databaseName is read only at that moment, so it must be set
// before the first query; a later change has no effect while a service is held. If the constructor
// throws, dataService stays empty and the next query tries again.
DataService& DatabaseController::initializeDatabaseConnection() {
    if (!dataService) {
        dataService = std::make_unique<DataService>(databaseName);
    }
    // The controller keeps ownership: the reference holds until useDataService replaces the
    // service or the controller is destroyed.
    return *dataService;
}

void DatabaseController::useDataService(std::unique_ptr<DataService> service) {
    // The move destroys a service held before, which ends references to it. A null argument leaves
    // the pointer empty, so the next query creates a service from databaseName again.
    dataService = std::move(service);
}

std::vector<Category> DatabaseController::getCategories(char startLetter, float minCompletionRate,
                                                        float maxCompletionRate) {
    return initializeDatabaseConnection().getCategoriesAllowed(startLetter, minCompletionRate,
                                                               maxCompletionRate);
}

std::vector<Category> DatabaseController::getCategoriesFromIndices(std::span<const int> categoryIds) {
    return initializeDatabaseConnection().getCategories(categoryIds);
}

// Takes two lookups: the reduced text finds a reduced row within the category, then that row leads
// to the displayed answer. A miss in either one gives none.
std::optional<CategoryEntry>
DatabaseController::getCategoryEntryFromStringNoSigns(const Category& category,
                                                      const std::string& simplifiedEntry) {
    DataService& service = initializeDatabaseConnection();
    const auto reduced = service.getCategoryEntryNoSigns(category.Id, simplifiedEntry);
    if (!reduced) {
        return std::nullopt;
    }
    // EntryId links to the displayed answer; the reduced row's own Id numbers rows of a different
    // table.
    return service.getCategoryEntry(reduced->EntryId);
}

std::optional<CategoryEntry> DatabaseController::getRandomCategoryEntry(const Category& category,
                                                                        char startLetter, int maxLength) {
    return initializeDatabaseConnection().getRandomCategoryEntry(category.Id, startLetter, maxLength);
}

std::optional<std::vector<CategoryEntry>> DatabaseController::getAllCategoryEntries(const Category& category,
                                                                                    char startLetter) {
    return initializeDatabaseConnection().getAllCategoryEntries(category.Id, startLetter);
}

std::optional<std::vector<CategoryEntry>>
DatabaseController::getCategoryEntriesOfTier(const Category& category, char startLetter, EntryTier tier) {
    return initializeDatabaseConnection().getCategoryEntriesOfTier(category.Id, startLetter, tier);
}

std::optional<std::vector<CategoryEntryNoSigns>>
DatabaseController::getAllCategoryEntriesNoSigns(const Category& category, char startLetter) {
    return initializeDatabaseConnection().getAllCategoryEntriesNoSigns(category.Id, startLetter);
}

std::optional<std::vector<CategoryEntryNoSigns>>
DatabaseController::getAllCategoryEntriesNoSignsWithin(const Category& category,
                                                       const std::string& reducedEntry, int threshold) {
    return initializeDatabaseConnection().getAllCategoryEntriesNoSignsWithin(category.Id, reducedEntry,
                                                                             threshold);
}

std::vector<CategoryLetterAllowed> DatabaseController::getCategoryLetterAllowed(float minCompletionRate,
                                                                                float maxCompletionRate) {
    return initializeDatabaseConnection().getCategoryAllowedFromCompletionRate(minCompletionRate,
                                                                               maxCompletionRate);
}

std::optional<CategoryEntry> DatabaseController::getEntry(int entryId) {
    return initializeDatabaseConnection().getCategoryEntry(entryId);
}

bool DatabaseController::isLetterCategoriesCombinationPossible(char startLetter,
                                                               std::vector<int>& unsupportedCategoryIds,
                                                               std::span<const int> categoryIds) {
    return initializeDatabaseConnection().isLetterCategoriesCombinationPossible(
        startLetter, unsupportedCategoryIds, categoryIds);
}

void DatabaseController::updateDatabase() {}

} // namespace lanes
