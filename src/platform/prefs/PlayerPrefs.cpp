/*
 * Forwards each preference call to the store that Store() picks at that moment, so a change made
 * by SetStore applies from the next call on.
 */
#include "platform/prefs/PlayerPrefs.h"

#include <memory>
#include <utility>

namespace platform {

namespace {
struct Current {
    std::unique_ptr<PreferenceStore> fallback = PreferenceStore::OpenInMemory();
    PreferenceStore* store = nullptr;
};

// Built on first use, so a call made during static initialisation already finds the fallback.
Current& State() {
    static Current current;
    return current;
}
} // namespace

// No values are carried over: what was written to the fallback stays there, and is seen again
// after SetStore(nullptr).
void PlayerPrefs::SetStore(PreferenceStore* store) {
    State().store = store;
}

PreferenceStore* PlayerPrefs::Store() {
    Current& current = State();
    return current.store != nullptr ? current.store : current.fallback.get();
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return Store()->HasKey(key);
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return Store()->GetInt(key, defaultValue);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Store()->GetFloat(key, defaultValue);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string defaultValue) {
    return Store()->GetString(key, std::move(defaultValue));
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Store()->SetInt(key, value);
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Store()->SetFloat(key, value);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Store()->SetString(key, value);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Store()->DeleteKey(key);
}

void PlayerPrefs::DeleteAll() {
    Store()->DeleteAll();
}

// True means queued or nothing to write, not yet on disk. The in-memory fallback has no database,
// so it returns false.
bool PlayerPrefs::Save() {
    return Store()->FlushInBackground();
}

} // namespace platform
