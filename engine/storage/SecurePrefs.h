#pragma once

#include <cstdint>
#include <string>

namespace engine {

// An encrypted preference store for markers, counters and remote configuration, in
// `<dataDir>/secure.db`. Each value is sealed with libsodium's secretbox under a random nonce kept
// beside it; the key lives in `<dataDir>/secure.key`, created with mode 0600 on first use. Key names
// are stored as keyed hashes (some names carry service tokens), and each sealed value also carries
// its key name, so a value copied onto another key does not decrypt. A value that fails to decrypt reads as
// absent, with a warning. A damaged store file is put aside like PlayerPrefs', and so is a store that
// the key cannot open (another key of the right size, a lost key file), so that no row is left that
// nothing can read. Main thread only.
class SecurePrefs {
public:
    // The integer stored under `key`, or `fallback` when there is none or it cannot be decrypted.
    static int getInt(const std::string& key, int fallback = 0);
    // Seals `value` and stores it under `key`, replacing whatever was there.
    static void setInt(const std::string& key, int value);

    // The string stored under `key`, or `fallback` when there is none or it cannot be decrypted.
    static std::string getString(const std::string& key, const std::string& fallback = "");
    // Seals `value` and stores it under `key`, replacing whatever was there.
    static void setString(const std::string& key, const std::string& value);

    // True when some value (readable or not) is stored under `key`.
    static bool hasKey(const std::string& key);
    // Removes the value under `key`, if any.
    static void deleteKey(const std::string& key);
    // Removes every stored value (the key file stays).
    static void deleteAll();

    // Kept for callers that expect to flush: every write is already on disk, so this does nothing.
    static void save() {}

    // Closes the store and forgets the key; the next access opens the files of the current data dir.
    static void close();

    // A number that changes with every write, removal and close (a change of data dir closes the
    // store), so that a reader may keep what it derived from a value until the number moves on.
    static std::uint64_t changeCount();
};

} // namespace engine
