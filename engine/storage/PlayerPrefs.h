#pragma once

#include <string>

namespace engine {

// The game's preference store: integers, floats and strings by key, in `<dataDir>/prefs.db`.
// Every write is durable when it returns (it survives the process being killed), so save() has
// nothing left to do. A value is read only as the kind it was written as: getInt on a key holding a
// string gives the fallback. A preference file that is no database, or whose table is damaged, is
// renamed to `prefs.db.damaged-<YYYYMMDD-HHMMSS>` with a warning and the game goes on with empty
// preferences. Main thread only.
class PlayerPrefs {
public:
    // The integer stored under `key`, or `fallback` when there is none.
    static int getInt(const std::string& key, int fallback = 0);
    // Stores `value` under `key`, replacing whatever was there.
    static void setInt(const std::string& key, int value);

    // The float stored under `key`, or `fallback` when there is none.
    static float getFloat(const std::string& key, float fallback = 0.0f);
    // Stores `value` under `key`, replacing whatever was there.
    static void setFloat(const std::string& key, float value);

    // The string stored under `key`, or `fallback` when there is none.
    static std::string getString(const std::string& key, const std::string& fallback = "");
    // Stores `value` under `key`, replacing whatever was there.
    static void setString(const std::string& key, const std::string& value);

    // True when some value is stored under `key`.
    static bool hasKey(const std::string& key);
    // Removes the value under `key`, if any.
    static void deleteKey(const std::string& key);
    // Removes every stored value.
    static void deleteAll();

    // Kept for callers that expect to flush: every write is already on disk, so this does nothing.
    static void save() {}

    // Closes the file; the next access opens `<dataDir>/prefs.db` again (used when the data dir changes).
    static void close();
};

} // namespace engine
