// PlayerPrefs: the game's way to the preference store in use. The engine opens the store, hands it
// over with SetStore and clears it again before destroying it; until then (and in tests that set
// none) every call goes to an internal in-memory store, so game code never meets a missing store.
#pragma once

#include <string>
#include <string_view>

#include "platform/prefs/PreferenceStore.h"

namespace platform {

class PlayerPrefs {
public:
    // Not owned: the caller keeps the store alive until it sets another one or nullptr.
    static void SetStore(PreferenceStore* store);
    // The store calls go to: the one set, or the internal in-memory store. Never null.
    static PreferenceStore* Store();

    static bool HasKey(std::string_view key);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string defaultValue = "");
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Queues a flush of the store in use and returns at once (the game saves from inside frames);
    // see PreferenceStore::FlushInBackground.
    static bool Save();
};

} // namespace platform
