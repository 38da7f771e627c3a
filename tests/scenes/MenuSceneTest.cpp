// The menus as the game assembles them: the real boot scene, headless, driven through the menu's
// own buttons and sliders (their SliderListeners tell the pages, as a finger or a key would).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "game/flow/GameManager.h"
#include "game/persistence/HighScoreManager.h"
#include "game/race/RaceTracker.h"
#include "game/ui/FocusFrame.h"
#include "game/ui/HighScoreMapSelection.h"
#include "game/ui/HighScoreMenu.h"
#include "game/ui/LevelSelection.h"
#include "game/ui/MainMenu.h"
#include "game/ui/OptionMenu.h"
#include "game/ui/PlayerSelection.h"
#include "game/ui/PlayerSlider.h"
#include "game/ui/TotorialPlayer.h"
#include "game/ui/UiLayoutCheck.h"
#include "platform/app/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scenes/HeadlessGame.h"
#include "scenes/RaceRunner.h"
#include "scenes/SceneRegistry.h"

using namespace platform;

namespace {

enum Page { kTitle = 0, kPlayers = 1, kLevel = 2, kScores = 3, kTutorial = 4 };

GameObject* FindNamed(GameObject* root, const std::string& name) {
    std::vector<Transform*> all;
    root->transform()->CollectHierarchy(all);
    for (Transform* t : all)
        if (t->gameObject()->name == name) return t->gameObject();
    return nullptr;
}

Color NormalColorOf(GameObject* go) {
    return go->GetComponent<Button>()->colors.normalColor;
}

class MenuAssemblyTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::SetStore(nullptr);
        PlayerPrefs::DeleteAll();
        input = scenes::HeadlessGame::AddSystems(engine);
        scenes::HeadlessGame::Boot(engine);
        Frames(3);
        manager = game::GameManager::Instance.Get();
        ASSERT_NE(manager, nullptr);
        menu = manager->mainMenu.Get();
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->menus.size(), 5u);
    }
    void TearDown() override { PlayerPrefs::DeleteAll(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60.0);
    }
    GameObject* PageObject(int page) { return menu->menus[static_cast<size_t>(page)].Get(); }
    // Presses the button called name on the page shown (a click, as the pointer or Submit gives).
    void Press(int page, const std::string& name) {
        ASSERT_EQ(menu->CurrentMenu(), page);
        GameObject* go = FindNamed(PageObject(page), name);
        ASSERT_NE(go, nullptr) << name;
        ASSERT_TRUE(go->ActiveInHierarchy()) << name;
        go->GetComponent<Button>()->Press();
        Frames(1);
    }
    game::PlayerSelection* Players() { return PageObject(kPlayers)->GetComponent<game::PlayerSelection>(); }
    game::LevelSelection* Level() { return PageObject(kLevel)->GetComponent<game::LevelSelection>(); }
    Slider* PlayerSliderAt(size_t slot) { return Players()->playerSliders.at(slot)->GetSlider(); }
    int ActivePages() {
        int n = 0;
        for (auto& page : menu->menus) n += page->ActiveSelf() ? 1 : 0;
        return n;
    }

    // Plays a script from the next frame on, then runs its frames.
    void Play(const std::string& events, int frames) {
        input->AddSource(ScriptedInput::Parse("{\"version\":1,\"events\":[" + events + "]}", "test.json"));
        Frames(frames);
    }
    std::string At(GameObject* go) {
        Canvas::ForceUpdateCanvases(engine.GetWorld());
        const Vector2 c = go->GetComponent<RectTransform>()->ScreenRect().Center();
        return "[" + std::to_string(c.x) + "," + std::to_string(c.y) + "]";
    }

    Engine engine;
    InputSystem* input = nullptr;
    game::GameManager* manager = nullptr;
    game::MainMenu* menu = nullptr;
};

// One thing lit at a time: the keyboard's selection is framed and tinted, and a mouse resting on
// another button does not light it as well.
TEST_F(MenuAssemblyTest, OnlyTheSelectionIsLitWhileTheMouseRestsElsewhere) {
    GameObject* play = FindNamed(PageObject(kTitle), "Play");
    GameObject* quit = FindNamed(PageObject(kTitle), "Quit");
    Play(R"({"frame":0,"pointer":"mouse","action":"move","at":)" + At(quit) + "}", 3);
    auto* frame = engine.GetWorld().FindObjectOfType<game::FocusFrame>();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsShown());
    auto tint = [](GameObject* go) { return go->GetComponent<Button>()->targetGraphic->Tint(); };
    EXPECT_EQ(tint(quit), NormalColorOf(quit));
    EXPECT_NE(tint(play), NormalColorOf(play));
    // The frame sits round the selected button, not round the one under the mouse.
    const Rectangle playRect = play->GetComponent<RectTransform>()->ScreenRect();
    const Rectangle edge = frame->edges[0]->rectTransform()->ScreenRect();
    EXPECT_LT(edge.y, playRect.y);
    EXPECT_GT(edge.y, playRect.y - playRect.height);
}

// The same pages by pad, by mouse and by finger: the pad's d-pad and A open a page and B goes back;
// a mouse click and a finger tap press the button under them.
TEST_F(MenuAssemblyTest, PadMouseAndTouchWalkThePages) {
    Play(R"({"frame":0,"padButton":"dpdown"},{"frame":4,"padButton":"a"})", 8);
    EXPECT_EQ(menu->CurrentMenu(), kScores);
    Play(R"({"frame":0,"padButton":"b"})", 4);
    EXPECT_EQ(menu->CurrentMenu(), kTitle);
    Play(R"({"frame":0,"pointer":"mouse","action":"tap","at":)" +
             At(FindNamed(PageObject(kTitle), "Tutorial")) + "}",
         4);
    EXPECT_EQ(menu->CurrentMenu(), kTutorial);
    Play(R"({"frame":0,"pointer":0,"action":"tap","at":)" + At(FindNamed(PageObject(kTutorial), "Skip")) +
             "}",
         4);
    EXPECT_EQ(menu->CurrentMenu(), kTitle);
    // A finger on the first player slider's "Green" step, then Next.
    Play(R"({"frame":0,"pointer":0,"action":"tap","at":)" + At(FindNamed(PageObject(kTitle), "Play")) + "}",
         4);
    ASSERT_EQ(menu->CurrentMenu(), kPlayers);
    Frames(1);
    Slider* first = PlayerSliderAt(0);
    Canvas::ForceUpdateCanvases(engine.GetWorld());
    const Rectangle area =
        first->handleRect->transform()->Parent()->gameObject()->GetComponent<RectTransform>()->ScreenRect();
    const float x = area.x + area.width * 3.0f / first->MaxValue(), y = area.y + area.height * 0.5f;
    Play(R"({"frame":0,"pointer":1,"action":"tap","at":[)" + std::to_string(x) + "," + std::to_string(y) +
             "]}",
         4);
    EXPECT_EQ(first->Value(), 3.0f);
    Play(R"({"frame":0,"pointer":1,"action":"tap","at":)" + At(FindNamed(PageObject(kPlayers), "Start")) +
             "}",
         4);
    EXPECT_EQ(menu->CurrentMenu(), kLevel);
    ASSERT_EQ(manager->players.size(), 1u);
    EXPECT_EQ(manager->players[0].playerName, "Green");
    // Escape on the level page goes back one page.
    Play(R"({"frame":0,"key":"Escape"})", 4);
    EXPECT_EQ(menu->CurrentMenu(), kPlayers);
}

// Enter on a page's slider presses the page's button that goes on: a newcomer who keeps the
// defaults gets from the title to a race with Enter alone. On the best times page that button is
// Back, never the one that deletes the times.
TEST_F(MenuAssemblyTest, EnterAloneGoesFromTheTitleToARace) {
    Play(R"({"frame":0,"key":"Return"})", 4);
    ASSERT_EQ(menu->CurrentMenu(), kPlayers);
    Play(R"({"frame":0,"key":"Return"})", 4);
    ASSERT_EQ(menu->CurrentMenu(), kLevel);
    ASSERT_EQ(manager->players.size(), 1u);
    Play(R"({"frame":0,"key":"Return"})", 6);
    EXPECT_EQ(engine.Scenes().ActiveSceneIndex(), scenes::kMenuSceneIndex + 1); // the first track
    EXPECT_TRUE(manager->isInGame);

    manager->DoLoadScene(-2);
    Frames(3);
    Play(R"({"frame":0,"key":"Down"},{"frame":4,"key":"Return"})", 8);
    ASSERT_EQ(menu->CurrentMenu(), kScores);
    PlayerPrefs::SetString(game::HighScoreManager::TimeKey(manager->GetRaceTracks()[0].thisName, 0), "1:00");
    Play(R"({"frame":0,"key":"Return"})", 4);
    EXPECT_EQ(menu->CurrentMenu(), kTitle);
    EXPECT_TRUE(
        PlayerPrefs::HasKey(game::HighScoreManager::TimeKey(manager->GetRaceTracks()[0].thisName, 0)));
}

TEST_F(MenuAssemblyTest, TheTitlePageLeadsToEveryPageAndBackAndTheBackgroundFollows) {
    EXPECT_EQ(menu->CurrentMenu(), kTitle);
    EXPECT_EQ(ActivePages(), 1);
    GameObject* background = menu->background.Get();
    ASSERT_NE(background, nullptr);
    const struct {
        const char* button;
        int page;
        const char* back;
    } roads[] = {
        {"Play", kPlayers, "Back"}, {"HighScores", kScores, "Back"}, {"Tutorial", kTutorial, "Skip"}};
    for (const auto& road : roads) {
        Press(kTitle, road.button);
        EXPECT_EQ(menu->CurrentMenu(), road.page) << road.button;
        EXPECT_EQ(ActivePages(), 1);
        // The shared background lies on the page shown, as its second child.
        EXPECT_EQ(background->transform()->Parent(), PageObject(road.page)->transform());
        EXPECT_EQ(background->transform()->GetSiblingIndex(), 1);
        Press(road.page, road.back);
        EXPECT_EQ(menu->CurrentMenu(), kTitle);
    }
    // Options: every page goes, the options panel opens; its Back brings the title page again.
    game::OptionMenu* options = manager->optionMenu.Get();
    Press(kTitle, "Options");
    EXPECT_EQ(menu->CurrentMenu(), -1);
    EXPECT_EQ(ActivePages(), 0);
    EXPECT_TRUE(options->isMenuOpen);
    FindNamed(options->gameObject(), "Back")->GetComponent<Button>()->Press();
    Frames(1);
    EXPECT_FALSE(options->isMenuOpen);
    EXPECT_EQ(menu->CurrentMenu(), kTitle);
}

TEST_F(MenuAssemblyTest, ThePlayerSelectionHandlesConflictsEmptySlotsAndASecondSlotAlone) {
    Press(kTitle, "Play");
    game::PlayerSelection* players = Players();
    ASSERT_EQ(players->playerSliders.size(), 2u);
    EXPECT_EQ(players->playerSliders[0]->GetText()->GetText(), "Player 1");
    EXPECT_EQ(players->playerSliders[1]->GetText()->GetText(), "Player 2");
    EXPECT_EQ(PlayerSliderAt(0)->MaxValue(), static_cast<float>(players->colorCount));
    EXPECT_EQ(PlayerSliderAt(0)->Value(), 1.0f); // the first slot starts on the first colour
    EXPECT_EQ(PlayerSliderAt(1)->Value(), 0.0f);

    // Same colour twice: the later slot goes back to no player and the page stays; a second press
    // then starts one player.
    PlayerSliderAt(1)->SetValue(1.0f);
    Press(kPlayers, "Start");
    EXPECT_EQ(menu->CurrentMenu(), kPlayers);
    EXPECT_EQ(PlayerSliderAt(1)->Value(), 0.0f);
    Press(kPlayers, "Start");
    EXPECT_EQ(menu->CurrentMenu(), kLevel);
    EXPECT_EQ(manager->playerNumber, 1);
    Press(kLevel, "Back");

    // No player at all: the first slot is put on the first colour and the page stays.
    PlayerSliderAt(0)->SetValue(0.0f);
    PlayerSliderAt(1)->SetValue(0.0f);
    Press(kPlayers, "Start");
    EXPECT_EQ(menu->CurrentMenu(), kPlayers);
    EXPECT_EQ(PlayerSliderAt(0)->Value(), 1.0f);

    // First slot empty, second on Green: one player, from slot 1, named after the colour.
    PlayerSliderAt(0)->SetValue(0.0f);
    PlayerSliderAt(1)->SetValue(3.0f);
    Press(kPlayers, "Start");
    EXPECT_EQ(menu->CurrentMenu(), kLevel);
    ASSERT_EQ(manager->playerNumber, 1);
    ASSERT_EQ(manager->players.size(), 1u);
    EXPECT_EQ(manager->players[0].playerName, "Green");
    EXPECT_EQ(manager->players[0].playerCorner, 1);
    EXPECT_EQ(manager->players[0].playerColorId, 2);
    EXPECT_EQ(manager->raceTracker->playerNumber, 1);
}

TEST_F(MenuAssemblyTest, TheLevelSelectionShowsTheTrackItsCoverAndTableAndStartsTheRace) {
    Press(kTitle, "Play");
    Press(kPlayers, "Start");
    ASSERT_EQ(menu->CurrentMenu(), kLevel);
    game::LevelSelection* level = Level();
    const auto& tracks = manager->GetRaceTracks();
    ASSERT_GE(tracks.size(), 2u);
    Slider* map = level->mapSlider->GetSlider();
    EXPECT_EQ(map->MaxValue(), static_cast<float>(tracks.size() - 1));
    EXPECT_EQ(level->mapSlider->GetText()->GetText(), tracks[0].thisName);
    EXPECT_EQ(manager->currentMapName, tracks[0].thisName);

    // Moving the track slider shows the new name and cover and loads that track's table; the
    // laps label stays.
    const std::string lapsBefore = level->lapsSlider->GetText()->GetText();
    const auto coverBefore = level->mapCoverImage->GetSprite();
    map->SetValue(1.0f);
    EXPECT_EQ(level->mapSlider->GetText()->GetText(), tracks[1].thisName);
    EXPECT_EQ(manager->currentMapName, tracks[1].thisName);
    EXPECT_EQ(manager->highScoreManager->loadedMapName, tracks[1].thisName);
    ASSERT_NE(level->mapCoverImage->GetSprite(), nullptr);
    EXPECT_NE(level->mapCoverImage->GetSprite(), coverBefore);
    EXPECT_EQ(level->lapsSlider->GetText()->GetText(), lapsBefore);

    // Laps at 3: the label and the race both say 3; only the laps label changes.
    level->lapsSlider->GetSlider()->SetValue(2.0f);
    level->lapsSlider->GetSlider()->SetValue(3.0f);
    EXPECT_EQ(level->lapsSlider->GetText()->GetText(), level->lapString + "3");
    EXPECT_EQ(level->mapSlider->GetText()->GetText(), tracks[1].thisName);
    Press(kLevel, "Start");
    EXPECT_EQ(menu->CurrentMenu(), -1);
    EXPECT_EQ(ActivePages(), 0);
    Frames(3);
    EXPECT_EQ(engine.Scenes().ActiveSceneIndex(), scenes::kMenuSceneIndex + 2);
    EXPECT_TRUE(manager->isInGame);
    EXPECT_EQ(manager->lapCount, 3);
    EXPECT_EQ(manager->raceTracker->lapCount, 3);
    EXPECT_EQ(manager->currentMapName, tracks[1].thisName);

    // Back to the menus: the title page, and the level page keeps its choices for the next visit.
    manager->DoLoadScene(-2);
    Frames(3);
    EXPECT_EQ(engine.Scenes().ActiveSceneIndex(), scenes::kMenuSceneIndex);
    EXPECT_EQ(menu->CurrentMenu(), kTitle);
    Press(kTitle, "Play");
    Press(kPlayers, "Start");
    EXPECT_EQ(level->GetMap(), 1);
    EXPECT_EQ(level->GetLapCount(), 3);
    EXPECT_EQ(manager->currentMapName, tracks[1].thisName);
}

TEST_F(MenuAssemblyTest, TheBestTimesScreenColoursUnderlinesAndResetsTheShownTrack) {
    const auto& tracks = manager->GetRaceTracks();
    ASSERT_GE(tracks.size(), 2u);
    game::HighScoreManager* scores = manager->highScoreManager.Get();
    // Meadow has two times: an unknown name and Green, the latest result.
    scores->LoadHighScore(tracks[1].thisName);
    scores->SetPlayerName("Nobody");
    scores->ReturnRank(50.0f);
    scores->SetPlayerName("Green");
    scores->ReturnRank(40.0f);
    scores->SaveScore();

    Press(kTitle, "HighScores");
    game::HighScoreMenu* board = PageObject(kScores)->GetComponent<game::HighScoreMenu>();
    ASSERT_NE(board, nullptr);
    auto line = [&](size_t i) { return board->highScores.at(i).Get(); };
    // A track without times: empty lines only.
    EXPECT_EQ(manager->currentMapName, tracks[0].thisName);
    for (size_t i = 0; i < board->highScores.size(); ++i) EXPECT_EQ(line(i)->GetText(), "") << i;
    ASSERT_TRUE(board->emptyNote);
    EXPECT_TRUE(board->emptyNote->ActiveSelf());

    auto* selection = PageObject(kScores)->GetComponent<game::HighScoreMapSelection>();
    selection->mapSlider->GetSlider()->SetValue(1.0f);
    EXPECT_EQ(selection->mapSlider->GetText()->GetText(), tracks[1].thisName);
    const auto& palette = board->playerColors;
    EXPECT_NE(line(0)->GetText().find("<u>Green</u>"), std::string::npos) << line(0)->GetText();
    EXPECT_EQ(line(0)->color, palette.colors[2]);
    EXPECT_EQ(line(1)->GetText().find("<u>"), std::string::npos) << line(1)->GetText();
    EXPECT_NE(line(1)->GetText().find("Nobody"), std::string::npos);
    EXPECT_EQ(line(1)->color, palette.colors[0]); // not in the palette: its first colour
    EXPECT_EQ(line(2)->GetText(), "");
    EXPECT_FALSE(board->emptyNote->ActiveSelf());

    Press(kScores, "Reset");
    for (size_t i = 0; i < board->highScores.size(); ++i) EXPECT_EQ(line(i)->GetText(), "") << i;
    EXPECT_TRUE(board->emptyNote->ActiveSelf());
    scores->LoadHighScore(tracks[1].thisName);
    EXPECT_TRUE(scores->scores.empty() || scores->ReturnScores().scoreLines.empty() ||
                scores->ReturnScores().scoreNames[0].empty());
    EXPECT_FALSE(PlayerPrefs::HasKey(game::HighScoreManager::TimeKey(tracks[1].thisName, 0)));
}

TEST_F(MenuAssemblyTest, TheTutorialEndsOnTheTitlePageFromEitherEndAndAStepOfZeroStays) {
    Press(kTitle, "Tutorial");
    auto* tutorial = PageObject(kTutorial)->GetComponent<game::TotorialPlayer>();
    ASSERT_NE(tutorial, nullptr);
    const int slides = static_cast<int>(tutorial->introObjects.size());
    ASSERT_GE(slides, 4);
    auto shown = [&] {
        int n = 0, at = -1;
        for (int i = 0; i < slides; ++i)
            if (tutorial->introObjects[static_cast<size_t>(i)]->ActiveSelf()) {
                ++n;
                at = i;
            }
        return n == 1 ? at : -1;
    };
    EXPECT_EQ(shown(), 0);
    // Back on the first slide ends it.
    Press(kTutorial, "Previous");
    EXPECT_EQ(menu->CurrentMenu(), kTitle);
    Press(kTitle, "Tutorial");
    EXPECT_EQ(shown(), 0);
    Press(kTutorial, "Next");
    EXPECT_EQ(shown(), 1);
    tutorial->PlayNextSlide(0);
    EXPECT_EQ(shown(), 1);
    EXPECT_EQ(menu->CurrentMenu(), kTutorial);
    for (int i = 1; i < slides - 1; ++i) Press(kTutorial, "Next");
    EXPECT_EQ(shown(), slides - 1);
    // Past the last slide: rewound, and the title page again.
    Press(kTutorial, "Next");
    EXPECT_EQ(menu->CurrentMenu(), kTitle);
    EXPECT_EQ(tutorial->currentSlide, 0);
    EXPECT_EQ(shown(), 0);
}

// The slides' pictures are the tool's: it redraws the committed files byte for byte, and every
// slide of the booted game shows its picture.
TEST_F(MenuAssemblyTest, TheTutorialPicturesAreTheToolsAndEverySlideShowsOne) {
    namespace fs = std::filesystem;
    const fs::path tool = fs::path(TR_TEST_TOOL_DIR) / "tutorialgen" / "tutorialgen";
    const fs::path out = fs::temp_directory_path() / ("tr-tutorialgen-" + std::to_string(::getpid()));
    fs::remove_all(out);
    ASSERT_EQ(std::system(("\"" + tool.string() + "\" \"" + out.string() + "\" > /dev/null").c_str()), 0);
    auto bytes = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    auto* tutorial = PageObject(kTutorial)->GetComponent<game::TotorialPlayer>();
    for (size_t i = 0; i < tutorial->introObjects.size(); ++i) {
        SCOPED_TRACE(i);
        const std::string name = "slide_" + std::to_string(i) + ".png";
        const std::string drawn = bytes(out / name);
        EXPECT_FALSE(drawn.empty());
        EXPECT_EQ(drawn, bytes(fs::path(TR_TEST_SOURCE_DIR) / "assets/sprites/tutorial" / name));
        GameObject* picture = FindNamed(tutorial->introObjects[i].Get(), "Picture");
        ASSERT_NE(picture, nullptr);
        const auto& sprite = picture->GetComponent<Image>()->GetSprite();
        ASSERT_TRUE(sprite && sprite->texture);
        EXPECT_EQ(sprite->texture->Width(), 640);
    }
    fs::remove_all(out);
}

// A race started from the command line races, names and stores under its own track, whatever the
// menus showed when they were made.
TEST_F(MenuAssemblyTest, ADirectStartStoresUnderTheStartedTracksName) {
    const auto& tracks = manager->GetRaceTracks();
    ASSERT_GE(tracks.size(), 2u);
    game::HighScoreManager* scores = manager->highScoreManager.Get();
    for (int track : {0, 1}) {
        SCOPED_TRACE(track);
        const std::string name = tracks[static_cast<size_t>(track)].thisName;
        std::string error;
        ASSERT_TRUE(scenes::RaceRunner::Start({track, 1, 1}, &error)) << error;
        Frames(5);
        ASSERT_EQ(engine.Scenes().ActiveSceneIndex(), scenes::kMenuSceneIndex + 1 + track);
        EXPECT_EQ(manager->currentMapName, name);
        EXPECT_EQ(scores->loadedMapName, name);
        EXPECT_NE(scenes::RaceRunner::ResultJson().find("\"track\":\"" + name + "\""), std::string::npos);
        // The car's finish goes into this track's table and no other.
        manager->raceTracker->playerFinished.Invoke(0, 0, 61.25f);
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(game::HighScoreManager::TimeKey(name, 0)), 61.25f);
        for (size_t later = static_cast<size_t>(track) + 1; later < tracks.size(); ++later) {
            EXPECT_FALSE(PlayerPrefs::HasKey(game::HighScoreManager::TimeKey(tracks[later].thisName, 0)));
        }
        manager->DoLoadScene(-2);
        Frames(3);
        ASSERT_EQ(engine.Scenes().ActiveSceneIndex(), scenes::kMenuSceneIndex);
    }
}

} // namespace

namespace {

// Every page of the main menu and the options page, at the landscape sizes and on a phone held
// upright: inside the screen, readable, every caption in its box, no control over another.
TEST_F(MenuAssemblyTest, EveryPageIsReadableInLandscapeAndPortrait) {
    auto renderer = Renderer::CreateSoftware(64, 64);
    ASSERT_TRUE(renderer);
    auto* canvas = menu->GetComponent<Canvas>();
    game::OptionMenu* options = manager->optionMenu.Get();
    struct Size {
        float w, h, minPixels;
    };
    // The longest texts the labels show during a game.
    const std::vector<std::string> samples{"Label:Player 2", "Label:Quarry Fork", "Label:Laps: 9",
                                           "Line0:10 - <u>Purple</u> - 100:59:99"};
    for (const Size s : {Size{1920, 1080, 28}, Size{1280, 720, 18}, Size{720, 1280, 18}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(s.w)) + "x" + std::to_string(static_cast<int>(s.h)));
        Canvas::SetScreenSize({s.w, s.h});
        for (int page = 0; page < static_cast<int>(menu->menus.size()); ++page) {
            SCOPED_TRACE("page " + std::to_string(page));
            menu->GoToMenu(page);
            Frames(2);
            uitest::CheckReadable(canvas, *renderer, s.minPixels, samples, {"Background"});
        }
        // Every tutorial slide.
        menu->GoToMenu(kTutorial);
        auto* tutorial = PageObject(kTutorial)->GetComponent<game::TotorialPlayer>();
        for (size_t slide = 1; slide < tutorial->introObjects.size(); ++slide) {
            SCOPED_TRACE("slide " + std::to_string(slide));
            tutorial->PlayNextSlide(1);
            uitest::CheckReadable(canvas, *renderer, s.minPixels, {}, {"Background"});
        }
        tutorial->ResetTutorial();
        menu->GoToOptionMenu();
        Frames(1);
        uitest::CheckReadable(options->GetComponent<Canvas>(), *renderer, s.minPixels);
        options->SetOptionMenuGameObject();
        Frames(1);
    }
    Canvas::SetScreenSize({1920, 1080});
}

} // namespace
