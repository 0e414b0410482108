#pragma once
// Keyed preferences: integers, floats and strings, kept in one file of the data folder
// ("prefs.json"). Read on first use; written by Save() (and when the application quits), always
// atomically, with the previous file kept as "prefs.json.bak". A file that is not what Save
// writes (not JSON, over 4 MB, a value of the wrong type or out of its type's range) is damaged:
// kept aside as "prefs.json.bad", and the backup or the defaults apply (engine/core/data_file.h).

#include <cstdint>
#include <span>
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
    // True when bytes are a preferences file that loads (the fuzzer's entry).
    static bool IsValidFile(std::span<const uint8_t> bytes);
};

}  // namespace engine
