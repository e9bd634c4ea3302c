/*
 * Turns typed reads and writes into entries of one KeyValueStore, opened on the first access and
 * kept until close(). Each setter tags its value with a kind name, and the getters go through
 * readAs, which wants both that kind and the matching C++ type before it hands a value back.
 * Anything else becomes the caller's fallback.
 */
#include "engine/storage/PlayerPrefs.h"

#include "engine/storage/KeyValueStore.h"
#include "engine/storage/Paths.h"

namespace engine {
namespace {

// These names are stored beside the values: changing one makes existing entries of that kind read
// as absent.
constexpr const char* KIND_INT = "int";
constexpr const char* KIND_FLOAT = "float";
constexpr const char* KIND_STRING = "string";

std::unique_ptr<KeyValueStore>& openStore() {
    static std::unique_ptr<KeyValueStore> store;
    return store;
}

// If opening throws, the pointer stays null and the next access tries again.
KeyValueStore& store() {
    std::unique_ptr<KeyValueStore>& current = openStore();
    if (!current) {
        current = KeyValueStore::open(Paths::dataDir() / "prefs.db");
    }
    return *current;
}

// The value under `key` when it was written as `kind` and holds a `T`.
template <typename T> std::optional<T> readAs(const std::string& key, const char* kind) {
    const std::optional<KeyValueStore::Entry> entry = store().read(key);
    if (!entry || entry->kind != kind || !std::holds_alternative<T>(entry->value)) {
        return std::nullopt;
    }
    return std::get<T>(entry->value);
}

} // namespace

int PlayerPrefs::getInt(const std::string& key, int fallback) {
    const std::optional<std::int64_t> value = readAs<std::int64_t>(key, KIND_INT);
    return value ? static_cast<int>(*value) : fallback;
}

void PlayerPrefs::setInt(const std::string& key, int value) {
    store().write(key, KIND_INT, static_cast<std::int64_t>(value));
}

float PlayerPrefs::getFloat(const std::string& key, float fallback) {
    const std::optional<double> value = readAs<double>(key, KIND_FLOAT);
    // setFloat widened a float to double, which is exact, so narrowing gives back the same number.
    return value ? static_cast<float>(*value) : fallback;
}

void PlayerPrefs::setFloat(const std::string& key, float value) {
    store().write(key, KIND_FLOAT, static_cast<double>(value));
}

std::string PlayerPrefs::getString(const std::string& key, const std::string& fallback) {
    std::optional<std::string> value = readAs<std::string>(key, KIND_STRING);
    return value ? std::move(*value) : fallback;
}

void PlayerPrefs::setString(const std::string& key, const std::string& value) {
    store().write(key, KIND_STRING, value);
}

bool PlayerPrefs::hasKey(const std::string& key) {
    return store().contains(key);
}

void PlayerPrefs::deleteKey(const std::string& key) {
    store().erase(key);
}

void PlayerPrefs::deleteAll() {
    store().clear();
}

// Does not open the store, so a call before any access does nothing.
void PlayerPrefs::close() {
    openStore().reset();
}

} // namespace engine
