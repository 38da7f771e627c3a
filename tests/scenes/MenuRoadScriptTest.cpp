// The whole road from the title to a race and back, played only by an input script (keys, pointer
// taps and drags), on the real boot scene: Play; Green for the first slot and no player for the
// second; Meadow with one lap; the race, driven by a recording of the autopilot; Main Menu on the
// win screen by keys; the best times of Meadow, where the new time stands first, green and underlined.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "game/flow/GameManager.h"
#include "game/persistence/HighScoreManager.h"
#include "game/ui/HighScoreMapSelection.h"
#include "game/ui/HighScoreMenu.h"
#include "game/ui/LevelSelection.h"
#include "game/ui/MainMenu.h"
#include "game/ui/PlayerSelection.h"
#include "game/ui/PlayerSlider.h"
#include "platform/app/Engine.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scenes/HeadlessGame.h"
#include "scenes/SceneRegistry.h"

using namespace platform;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kTrack = 1; // Meadow
constexpr int kGreen = 3; // slider value of the palette's third colour

GameObject* FindNamed(GameObject* root, const std::string& name) {
    std::vector<Transform*> all;
    root->transform()->CollectHierarchy(all);
    for (Transform* t : all)
        if (t->gameObject()->name == name) return t->gameObject();
    return nullptr;
}

Vector2 CentreOf(GameObject* go) {
    return go->GetComponent<RectTransform>()->ScreenRect().Center();
}

// Where a finger grabs a slider's handle, and where it lets go for value v.
struct SliderPath {
    Vector2 from, to;
};
SliderPath PathTo(Slider* slider, float value) {
    const Rectangle area =
        slider->handleRect->transform()->Parent()->gameObject()->GetComponent<RectTransform>()->ScreenRect();
    const float n = (value - slider->MinValue()) / (slider->MaxValue() - slider->MinValue());
    const Vector2 from = slider->handleRect->ScreenRect().Center();
    return {from, {area.x + n * area.width, from.y}};
}

json At(Vector2 p) {
    return json::array({p.x, p.y});
}

// Where every control of the road is, read from a booted game before the scripted one starts.
struct Places {
    Vector2 next, race, highScores;
    SliderPath firstSlot, track, laps, scoresTrack;
};

Places ProbePlaces() {
    PlayerPrefs::SetStore(nullptr);
    PlayerPrefs::DeleteAll();
    Places p;
    Engine engine;
    scenes::HeadlessGame::AddSystems(engine);
    scenes::HeadlessGame::Boot(engine);
    for (int i = 0; i < 3; ++i) engine.Frame(1.0 / 60.0);
    game::GameManager* manager = game::GameManager::Instance.Get();
    game::MainMenu* menu = manager->mainMenu.Get();
    auto show = [&](int page) {
        menu->GoToMenu(page);
        for (int i = 0; i < 2; ++i) engine.Frame(1.0 / 60.0);
        Canvas::ForceUpdateCanvases(engine.GetWorld());
        return menu->menus[static_cast<size_t>(page)].Get();
    };
    p.highScores = CentreOf(FindNamed(show(0), "HighScores"));
    GameObject* players = show(1);
    p.firstSlot =
        PathTo(players->GetComponent<game::PlayerSelection>()->playerSliders[0]->GetSlider(), kGreen);
    p.next = CentreOf(FindNamed(players, "Start"));
    GameObject* level = show(2);
    auto* selection = level->GetComponent<game::LevelSelection>();
    p.track = PathTo(selection->mapSlider->GetSlider(), kTrack);
    p.laps = PathTo(selection->lapsSlider->GetSlider(), 1.0f);
    p.race = CentreOf(FindNamed(level, "Start"));
    p.scoresTrack =
        PathTo(show(3)->GetComponent<game::HighScoreMapSelection>()->mapSlider->GetSlider(), kTrack);
    engine.Shutdown();
    PlayerPrefs::DeleteAll();
    return p;
}

TEST(MenuRoadScriptTest, TitleToARaceAndBackToItsBestTimesByInputAlone) {
    const Places places = ProbePlaces();

    // The race itself: the autopilot's recording of one lap of Meadow for one player.
    const fs::path dir = fs::temp_directory_path() / ("tr-menu-road-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path recording = dir / "race.json";
    const std::string command = "\"" + (fs::path(TR_TEST_TOOL_DIR) / "autopilot" / "autopilot").string() +
                                "\" --track " + std::to_string(kTrack) + " --players 1 --laps 1 --out \"" +
                                recording.string() + "\" --data-dir \"" + (dir / "data").string() +
                                "\" > /dev/null 2> \"" + (dir / "autopilot.txt").string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << "the autopilot did not finish its lap";
    json race;
    std::ifstream(recording) >> race;
    // It reports how many frames the race took ("autopilot: N frames, ...").
    int raceFrames = 0;
    {
        std::ifstream report(dir / "autopilot.txt");
        std::string word;
        report >> word >> raceFrames;
    }
    ASSERT_GT(raceFrames, 0);

    json events = json::array();
    auto drag = [&](int first, const SliderPath& path) {
        events.push_back({{"frames", {first, first + 10}},
                          {"pointer", 0},
                          {"action", "drag"},
                          {"from", At(path.from)},
                          {"to", At(path.to)}});
    };
    auto tap = [&](int frame, Vector2 at) {
        events.push_back({{"frame", frame}, {"pointer", "mouse"}, {"action", "tap"}, {"at", At(at)}});
    };
    events.push_back({{"frame", 10}, {"key", "Return"}}); // the title page starts on Play
    drag(20, places.firstSlot);                           // a finger puts slot 1 on Green
    tap(40, places.next);
    drag(50, places.track);
    drag(70, places.laps);
    tap(90, places.race);
    // The click lands as the button is let go, one frame after the press: from then on the race
    // runs frame for frame as it did for the autopilot.
    const int raceStart = 91;
    for (json e : race["events"]) {
        if (e.contains("frames"))
            e["frames"] = {e["frames"][0].get<int>() + raceStart, e["frames"][1].get<int>() + raceStart};
        else
            e["frame"] = e["frame"].get<int>() + raceStart;
        events.push_back(e);
    }
    const int home = raceStart + raceFrames + 240;
    // The win screen starts on Restart; Down and Enter take the players to the menus.
    events.push_back({{"frame", home}, {"key", "Down"}});
    events.push_back({{"frame", home + 10}, {"key", "Return"}});
    tap(home + 60, places.highScores);
    drag(home + 90, places.scoresTrack);
    const int end = home + 130;
    const json script = {{"version", ScriptedInput::kVersion}, {"events", events}};
    std::ofstream(dir / "road.json") << script.dump(1);

    PlayerPrefs::SetStore(nullptr);
    PlayerPrefs::DeleteAll();
    Engine engine;
    std::vector<std::unique_ptr<InputSource>> sources;
    sources.push_back(ScriptedInput::Parse(script.dump(), "road.json"));
    scenes::HeadlessGame::AddSystems(engine, std::move(sources));
    scenes::HeadlessGame::Boot(engine);
    game::GameManager* manager = game::GameManager::Instance.Get();
    game::MainMenu* menu = manager->mainMenu.Get();
    bool sawPlayers = false, sawLevel = false, raced = false;
    std::string trackAtStart;
    int lapsAtStart = 0;
    int finishedAt = -1;
    for (int frame = 0; frame <= end; ++frame) {
        engine.Frame(1.0 / 60.0);
        if (finishedAt < 0 && raced && !manager->isInGame) finishedAt = frame;
        sawPlayers |= menu->CurrentMenu() == 1;
        sawLevel |= menu->CurrentMenu() == 2;
        if (!raced && manager->isInGame) {
            raced = true;
            trackAtStart = manager->currentMapName;
            lapsAtStart = manager->lapCount;
            ASSERT_EQ(manager->players.size(), 1u);
            EXPECT_EQ(manager->players[0].playerName, "Green");
            EXPECT_EQ(manager->players[0].playerCorner, 0);
        }
    }
    EXPECT_TRUE(sawPlayers);
    EXPECT_TRUE(sawLevel);
    ASSERT_TRUE(raced);
    const std::string meadow = manager->GetRaceTracks()[kTrack].thisName;
    EXPECT_EQ(trackAtStart, meadow);
    EXPECT_EQ(lapsAtStart, 1);
    EXPECT_GE(finishedAt, 0) << "the race never finished";

    // Back in the menus, on the best times of Meadow: the new time, first, green and underlined.
    EXPECT_EQ(engine.Scenes().ActiveSceneIndex(), scenes::kMenuSceneIndex);
    ASSERT_EQ(menu->CurrentMenu(), 3);
    GameObject* scores = menu->menus[3].Get();
    EXPECT_EQ(scores->GetComponent<game::HighScoreMapSelection>()->mapSlider->GetText()->GetText(), meadow);
    auto* board = scores->GetComponent<game::HighScoreMenu>();
    const Text* first = board->highScores[0].Get();
    EXPECT_NE(first->GetText().find("<u>Green</u>"), std::string::npos) << first->GetText();
    EXPECT_EQ(first->color, board->playerColors.colors[kGreen - 1]);
    EXPECT_EQ(board->highScores[1]->GetText(), "");
    EXPECT_TRUE(PlayerPrefs::HasKey(game::HighScoreManager::TimeKey(meadow, 0)));
    engine.Shutdown();
    PlayerPrefs::DeleteAll();
    fs::remove_all(dir);
}

} // namespace
