#pragma once
// Keyed preferences: integers, floats and strings, kept in one file of the data folder
// ("prefs.json"). Read on first use; written by Save() (and when the application quits), always
// atomically. A damaged file is kept aside as "prefs.json.bad" and the defaults apply.

#include <cstdint>
#include <string>

namespace engine {

class PlayerPrefs {
  public:
    static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
    static void SetInt(const std::string& key, int32_t value);
    static float GetFloat(const std::string& key, float defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = {});
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes the file now. False (the old file untouched) when it could not be written.
    static bool Save();
    // Writes the file only when something changed since it was read or written.
    static bool SaveIfChanged();

    // Forgets what was read, so that the next access reads the file of the current data folder.
    static void Reload();
    static std::string FilePath();
};

}  // namespace engine
