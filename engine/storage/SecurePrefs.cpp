#include "engine/storage/SecurePrefs.h"

#include "engine/core/Log.h"
#include "engine/storage/DamagedFile.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/Paths.h"
#include "engine/storage/SecretBox.h"

#include <algorithm>
#include <charconv>
#include <fmt/format.h>

namespace engine {
namespace {

constexpr const char* KIND_INT = "int";
constexpr const char* KIND_STRING = "string";

struct OpenStore {
    SecretBox box;
    std::unique_ptr<KeyValueStore> values;
};

std::uint64_t changes = 0;

std::unique_ptr<OpenStore>& openStore() {
    static std::unique_ptr<OpenStore> store;
    return store;
}

// How many stored values are tried when a store is opened.
constexpr std::size_t VALUES_TRIED = 16;

// True when `box` holds the key `values` was written with: the store is empty or one of the values
// tried opens. Only a store in which none opens is another key's (or a lost key's).
bool keyOpensStore(const SecretBox& box, KeyValueStore& values) {
    const std::vector<KeyValueStore::Entry> tried = values.someEntries(VALUES_TRIED);
    return tried.empty() || std::any_of(tried.begin(), tried.end(), [&](const KeyValueStore::Entry& entry) {
               const auto* sealed = std::get_if<KeyValueStore::Blob>(&entry.value);
               return sealed != nullptr && box.open(*sealed).has_value();
           });
}

OpenStore& store() {
    std::unique_ptr<OpenStore>& current = openStore();
    if (!current) {
        const std::filesystem::path& dir = Paths::dataDir();
        const std::filesystem::path file = dir / "secure.db";
        current = std::make_unique<OpenStore>(
            OpenStore{SecretBox::fromKeyFile(dir / "secure.key"), KeyValueStore::open(file)});
        if (!keyOpensStore(current->box, *current->values)) {
            // Every value would read as absent and every once-only marker would be written again
            // beside rows that nothing can open any more: the store goes aside whole instead.
            current->values.reset();
            const std::filesystem::path aside = DamagedFile::keepAside(file);
            Log::warning(
                fmt::format("Secure preferences {} cannot be opened with the key in {}; kept them as "
                            "{} and started empty.",
                            file.string(), (dir / "secure.key").string(), aside.filename().string()));
            current->values = KeyValueStore::open(file);
        }
    }
    return *current;
}

// The key name is sealed with the value (NUL-separated; key names hold no NUL) so that a sealed value
// moved onto another key no longer opens.
std::string bindToKey(const std::string& key, const std::string& value) {
    std::string plainText;
    plainText.reserve(key.size() + 1 + value.size());
    plainText.append(key).push_back('\0');
    plainText.append(value);
    return plainText;
}

void writeSealed(const std::string& key, const char* kind, const std::string& value) {
    ++changes;
    OpenStore& current = store();
    current.values->write(current.box.hashName(key), kind, current.box.seal(bindToKey(key, value)));
}

// The plain value under `key` when it was written as `kind`; a value that does not open is reported.
std::optional<std::string> readSealed(const std::string& key, const char* kind) {
    OpenStore& current = store();
    const std::optional<KeyValueStore::Entry> entry = current.values->read(current.box.hashName(key));
    if (!entry || entry->kind != kind) {
        return std::nullopt;
    }
    const auto* sealed = std::get_if<KeyValueStore::Blob>(&entry->value);
    std::optional<std::string> plainText = sealed ? current.box.open(*sealed) : std::nullopt;
    const std::string prefix = bindToKey(key, "");
    if (!plainText || plainText->compare(0, prefix.size(), prefix) != 0) {
        // The name is left out: some names carry service tokens.
        Log::warning("A secure preference could not be decrypted; reading it as absent.");
        return std::nullopt;
    }
    return plainText->substr(prefix.size());
}

} // namespace

int SecurePrefs::getInt(const std::string& key, int fallback) {
    const std::optional<std::string> text = readSealed(key, KIND_INT);
    if (!text) {
        return fallback;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc() || end != text->data() + text->size()) {
        Log::warning("A secure preference holds no integer; reading it as absent.");
        return fallback;
    }
    return value;
}

void SecurePrefs::setInt(const std::string& key, int value) {
    writeSealed(key, KIND_INT, std::to_string(value));
}

std::string SecurePrefs::getString(const std::string& key, const std::string& fallback) {
    std::optional<std::string> value = readSealed(key, KIND_STRING);
    return value ? std::move(*value) : fallback;
}

void SecurePrefs::setString(const std::string& key, const std::string& value) {
    writeSealed(key, KIND_STRING, value);
}

bool SecurePrefs::hasKey(const std::string& key) {
    OpenStore& current = store();
    return current.values->contains(current.box.hashName(key));
}

void SecurePrefs::deleteKey(const std::string& key) {
    ++changes;
    OpenStore& current = store();
    current.values->erase(current.box.hashName(key));
}

void SecurePrefs::deleteAll() {
    ++changes;
    store().values->clear();
}

void SecurePrefs::close() {
    ++changes;
    openStore().reset();
}

std::uint64_t SecurePrefs::changeCount() {
    return changes;
}

} // namespace engine
