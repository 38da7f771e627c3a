/*
 * Turns the tuning's player colours into two parallel lists, colours and names, and keeps one
 * shared palette built on first use.
 */
#include "scenes/Palette.h"

#include "scenes/Tuning.h"

namespace scenes {

game::ColorPallet Palette::FromTuning(const Tuning& tuning) {
    game::ColorPallet palette;
    if (const nlohmann::json* list = tuning.Node("players.palette"); list && list->is_array()) {
        for (const auto& entry : *list) {
            if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) continue;
            const auto& c = entry.value("color", nlohmann::json::array());
            // Alpha is optional: [0.2, 0.4, 1] keeps the preset 1 in v[3]. The upper limit keeps
            // the loop below inside v.
            if (!c.is_array() || c.size() < 3 || c.size() > 4) continue;
            float v[4] = {1, 1, 1, 1};
            bool ok = true;
            for (size_t i = 0; i < c.size(); ++i) {
                if (!c[i].is_number())
                    ok = false;
                else
                    v[i] = c[i].get<float>();
            }
            if (!ok) continue;
            // Both lists grow together, after every check has passed, so one index gives a colour
            // and its name.
            palette.colors.emplace_back(v[0], v[1], v[2], v[3]);
            palette.colorNames.push_back(entry["name"].get<std::string>());
        }
    }
    // The built-in six stand in only when no entry was accepted; a single valid entry replaces
    // them all.
    if (palette.colors.empty()) {
        palette.colors = {{0.92f, 0.22f, 0.2f, 1}, {0.2f, 0.45f, 0.95f, 1},  {0.25f, 0.8f, 0.3f, 1},
                          {0.98f, 0.84f, 0.2f, 1}, {0.95f, 0.55f, 0.15f, 1}, {0.65f, 0.35f, 0.9f, 1}};
        palette.colorNames = {"Red", "Blue", "Green", "Yellow", "Orange", "Purple"};
    }
    return palette;
}

const game::ColorPallet& Palette::Game() {
    static const game::ColorPallet palette = FromTuning(Tuning::Game());
    return palette;
}

} // namespace scenes
