/*
 * Exercises the pause menu, the win screen and the menu keys against FakeGameFlow, which records
 * requests and passes on the events they depend on. The fixture builds one HUD object holding the
 * panels, the table and both components. A test usually calls StartRace, then drives the menu
 * directly or invokes OnPlayerFinished to fill in the table's lines and raceFinished to show them.
 * Scene loads and reloads are merely recorded, so a test that needs the play state to change along
 * with them publishes that itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeGameFlow.h"
#include "game/persistence/HighScoreManager.h"
#include "game/ui/HUD.h"
#include "game/ui/IngameMenu.h"
#include "game/ui/MenuKeys.h"
#include "game/ui/OptionMenu.h"
#include "game/ui/WinScreen.h"
#include "platform/app/Engine.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/Prefab.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

using namespace platform;
using game::IngameMenu;
using game::WinScreen;

// The HUD object with its pause menu as a race has it: two panels (pause, a second one), the pause
// button as the one in-game object, the win screen with its table and two buttons.
class IngameMenuTest : public ::testing::Test {
protected:
    IngameMenuTest() {
        // Comes before the components are made, so that what they read or write through
        // PlayerPrefs goes to the in-memory store.
        PlayerPrefs::SetStore(store.get());
        GameObject* flowObject = world.CreateGameObject("Flow");
        flow = flowObject->AddComponent<uitest::FakeGameFlow>();
        flow->raceTracker = flowObject->AddComponent<game::RaceTracker>();
        scores = flowObject->AddComponent<game::HighScoreManager>();

        GameObject* hudObject = world.CreateGameObject("HUD");
        hud = hudObject->AddComponent<game::HUD>([&](game::HUD& h) {
            h.splitScreenImages = {
                world.CreateGameObject("Divider", hudObject->transform())->AddComponent<Image>()};
            flow->hud = &h;
        });
        pausePanel = world.CreateGameObject("Pause", hudObject->transform());
        otherPanel = world.CreateGameObject("Other", hudObject->transform());
        auto* resume = world.CreateGameObject("Resume", pausePanel->transform())->AddComponent<Text>();
        pauseButton = world.CreateGameObject("PauseButton", hudObject->transform());

        winObject = world.CreateGameObject("WinScreen", hudObject->transform());
        table = world.CreateGameObject("Table", winObject->transform());
        restart = world.CreateGameObject("Restart", table->transform())->AddComponent<Button>();
        mainMenu = world.CreateGameObject("MainMenu", table->transform())->AddComponent<Button>();
        win = winObject->AddComponent<WinScreen>([&](WinScreen& w) {
            w.playerTable = table->transform();
            w.playerTableGameObject = table;
            w.restartMenuButton = restart;
            w.mainMenuButton = mainMenu;
            w.playerTableEntry = Prefab("Line", [](World& wd, Transform* parent) {
                GameObject* line = wd.CreateGameObject("Line", parent);
                line->AddComponent<Text>();
                return line;
            });
        });
        menu = hudObject->AddComponent<IngameMenu>([&](IngameMenu& m) {
            m.menus = {pausePanel, otherPanel};
            m.inGameMenus = {pauseButton};
            m.winScreen = win;
            m.winScreenGameObject = winObject;
            m.resumeText = resume;
            m.highScoreManager = scores;
            // Creation already asks the flow for SetIngameMenu, which wires raceFinished to the
            // menu only if inGameMenu is set, so this cannot wait until AddComponent returns.
            flow->inGameMenu = &m;
        });
    }
    // PlayerPrefs holds a plain pointer to the store. It is cleared here because the members,
    // store included, are destroyed right after this body.
    ~IngameMenuTest() override { PlayerPrefs::SetStore(nullptr); }

    // The player number has to be set first, because DoStart builds one table line per player.
    // Clearing published drops the start's own entry, so tests list just what follows.
    void StartRace(int players) {
        flow->playerNumber = players;
        menu->DoStart();
        flow->published.clear();
    }
    // The lines of the table in the container's order, and whether each is shown.
    std::vector<std::string> ShownLines() const {
        std::vector<std::string> out;
        for (int i = 0; i < table->transform()->ChildCount(); ++i) {
            GameObject* child = table->transform()->GetChild(i)->gameObject();
            auto* text = child->GetComponent<Text>();
            // The buttons in the table carry no Text and drop out. ActiveInHierarchy also covers
            // the parents, so a hidden win screen or table gives an empty list.
            if (text && child->ActiveInHierarchy() && text->IsEnabled()) out.push_back(text->text);
        }
        return out;
    }

    // Declared before the engine, so it is destroyed after it and outlives the world's components.
    std::unique_ptr<PreferenceStore> store = PreferenceStore::OpenInMemory();
    Engine engine;
    World& world = engine.GetWorld();
    uitest::FakeGameFlow* flow = nullptr;
    game::HighScoreManager* scores = nullptr;
    game::HUD* hud = nullptr;
    GameObject* pausePanel = nullptr;
    GameObject* otherPanel = nullptr;
    GameObject* pauseButton = nullptr;
    GameObject* winObject = nullptr;
    GameObject* table = nullptr;
    Button* restart = nullptr;
    Button* mainMenu = nullptr;
    WinScreen* win = nullptr;
    IngameMenu* menu = nullptr;
};

TEST_F(IngameMenuTest, CreationWiresTheFinishEventsAndHidesTheWinScreen) {
    EXPECT_EQ(flow->OnPlayerFinished.CountOf(win, &WinScreen::SetWinText), 1u);
    EXPECT_EQ(flow->raceTracker->raceFinished.CountOf(menu, &IngameMenu::SetHasFinishedRace), 1u);
    EXPECT_EQ(menu->menuCount, 2);
    EXPECT_EQ(menu->inGameMenuCount, 1);
    EXPECT_FALSE(winObject->ActiveSelf());
    EXPECT_FALSE(table->ActiveSelf());
}

TEST_F(IngameMenuTest, DoStartEndsInRacing) {
    // Starts from the paused state, so the checks below show that DoStart undoes a pause and does
    // not just keep the defaults.
    menu->Pause(true);
    flow->playerNumber = 2;
    menu->DoStart();
    EXPECT_FALSE(menu->isPaused);
    EXPECT_FALSE(menu->hasFinishedRace);
    EXPECT_EQ(flow->published.back(), true);
    EXPECT_FALSE(pausePanel->ActiveSelf());
    EXPECT_FALSE(otherPanel->ActiveSelf());
    EXPECT_TRUE(pauseButton->ActiveSelf());
    EXPECT_EQ(menu->resumeText->text, "Resume");
    EXPECT_EQ(win->entryCount, 2);
}

TEST_F(IngameMenuTest, PausingTwicePublishesTheStopOnce) {
    StartRace(1);
    menu->Pause(true);
    menu->Pause(true);
    EXPECT_EQ(flow->published, (std::vector<bool>{false}));
    EXPECT_TRUE(menu->isPaused);
    EXPECT_TRUE(pausePanel->ActiveSelf());
    EXPECT_FALSE(pauseButton->ActiveSelf());

    menu->Pause(false);
    EXPECT_EQ(flow->published, (std::vector<bool>{false, true}));
    EXPECT_FALSE(pausePanel->ActiveSelf());
    EXPECT_TRUE(pauseButton->ActiveSelf());
}

TEST_F(IngameMenuTest, ResumingWhileRacingPublishesNothingButStillSetsThePanels) {
    StartRace(1);
    // Both objects are put in the wrong state by hand, so the checks fail if Pause(false) returns
    // early when nothing is paused.
    otherPanel->SetActive(true);
    pauseButton->SetActive(false);
    menu->Pause(false);
    EXPECT_TRUE(flow->published.empty());
    EXPECT_FALSE(menu->isPaused);
    EXPECT_FALSE(otherPanel->ActiveSelf());
    EXPECT_TRUE(pauseButton->ActiveSelf());
}

TEST_F(IngameMenuTest, GoToMenuShowsOnePanelAndOutsideIndicesHideAll) {
    StartRace(1);
    for (int index : {0, 1, -1, 2, 7}) {
        // Switched on again in each round, so that the hiding is the work of this GoToMenu call.
        // Index 2 is one past the last panel.
        pauseButton->SetActive(true);
        menu->GoToMenu(index);
        EXPECT_EQ(pausePanel->ActiveSelf(), index == 0) << index;
        EXPECT_EQ(otherPanel->ActiveSelf(), index == 1) << index;
        EXPECT_FALSE(pauseButton->ActiveSelf()) << index;
    }
}

// Once the race is finished the argument no longer matters: Pause(false) and Pause(true) both ask
// for a reload. StartRace clears the finished state between the rounds.
TEST_F(IngameMenuTest, AfterTheFinishAnyPauseRestartsTheTrack) {
    for (bool argument : {false, true}) {
        StartRace(1);
        flow->raceTracker->raceFinished.Invoke();
        EXPECT_TRUE(menu->hasFinishedRace);
        EXPECT_EQ(menu->resumeText->text, "Restart");
        EXPECT_TRUE(winObject->ActiveSelf());
        EXPECT_TRUE(table->ActiveSelf());
        EXPECT_FALSE(pauseButton->ActiveSelf());

        const int before = flow->reloads;
        menu->Pause(argument);
        EXPECT_EQ(flow->reloads, before + 1) << argument;
        EXPECT_TRUE(flow->published.empty()) << argument; // the reload starts play, not the menu
        EXPECT_FALSE(winObject->ActiveSelf());
    }
}

TEST_F(IngameMenuTest, TwoPlayersTableShowsBothLinesWinnerFirstInTheirColours) {
    StartRace(2);
    const Color red{0.9f, 0.1f, 0.1f, 1.0f};
    const Color blue{0.1f, 0.2f, 0.9f, 1.0f};
    flow->OnPlayerFinished.Invoke(0, "1 - Red - 01:23:45", red);
    EXPECT_TRUE(ShownLines().empty());                               // filled in, still hidden
    flow->OnPlayerFinished.Invoke(5, "6 - Nobody - 00:00:00", blue); // no such line: ignored
    flow->OnPlayerFinished.Invoke(-1, "0 - Nobody - 00:00:00", blue);
    flow->OnPlayerFinished.Invoke(1, "2 - Blue - 01:30:00", blue);
    flow->raceTracker->raceFinished.Invoke();

    EXPECT_EQ(ShownLines(), (std::vector<std::string>{"1 - Red - 01:23:45", "2 - Blue - 01:30:00"}));
    EXPECT_EQ(win->entryTexts[0]->color, red);
    EXPECT_EQ(win->entryTexts[1]->color, blue);
    // The two buttons follow the lines.
    const int count = table->transform()->ChildCount();
    ASSERT_EQ(count, 4);
    // Children 0 and 1 are the lines, 2 and 3 the buttons. The buttons existed before the lines,
    // so they have to be moved to the end.
    EXPECT_EQ(table->transform()->GetChild(count - 2), restart->transform());
    EXPECT_EQ(table->transform()->GetChild(count - 1), mainMenu->transform());
}

TEST_F(IngameMenuTest, DisplayCountLimitsTheShownLines) {
    StartRace(2);
    // StartRace has already built two lines; the display count limits how many are shown, not how
    // many exist.
    win->SetupDisplayCount(1);
    winObject->SetActive(true);
    flow->OnPlayerFinished.Invoke(0, "first", Color::White());
    flow->OnPlayerFinished.Invoke(1, "second", Color::White());
    win->ShowWinScreen(true);
    EXPECT_EQ(ShownLines(), (std::vector<std::string>{"first"}));
    // A count above the number of lines shows the two there are. It takes effect with the next
    // ShowWinScreen call.
    win->SetupDisplayCount(9);
    win->ShowWinScreen(true);
    EXPECT_EQ(ShownLines().size(), 2u);
}

TEST_F(IngameMenuTest, ANewRaceAfterTheMainMenuHasFreshLinesAndReadsResume) {
    StartRace(2);
    flow->OnPlayerFinished.Invoke(0, "1 - Red - 01:00:00", Color::White());
    flow->OnPlayerFinished.Invoke(1, "2 - Blue - 01:10:00", Color::White());
    flow->raceTracker->raceFinished.Invoke();
    // Copies of the references, because the next start replaces the list. A Ref to a destroyed
    // object tests as false, which the loop below relies on.
    const std::vector<Ref<GameObject>> oldLines = win->entryObjects;
    // Switched on first, so that the check after GoToMainMenu shows the menu turning the images
    // off.
    hud->SetMiddleGroundImage(true);

    menu->GoToMainMenu();
    EXPECT_EQ(flow->loads, (std::vector<int>{-2}));
    EXPECT_FALSE(hud->splitScreenImages[0]->IsEnabled());
    EXPECT_FALSE(winObject->ActiveSelf());
    EXPECT_FALSE(pausePanel->ActiveSelf());

    StartRace(1);
    for (const auto& line : oldLines) EXPECT_FALSE(line) << "old lines are gone";
    // Old lines still waiting to be destroyed would make this five, so they must be out of the
    // table by the time DoStart returns.
    EXPECT_EQ(table->transform()->ChildCount(), 3); // one line, two buttons
    EXPECT_EQ(menu->resumeText->text, "Resume");
    EXPECT_FALSE(menu->hasFinishedRace);
    flow->OnPlayerFinished.Invoke(0, "1 - Green - 00:50:00", Color::White());
    flow->raceTracker->raceFinished.Invoke();
    EXPECT_EQ(ShownLines(), (std::vector<std::string>{"1 - Green - 00:50:00"}));
}

TEST_F(IngameMenuTest, MainMenuSavesTheHighScores) {
    scores->LoadHighScore("Desert");
    scores->SetPlayerName("Red");
    // The store starts out empty, so 42 s takes the first place and is kept under index 0, the key
    // checked below.
    scores->ReturnRank(42.0f);
    menu->GoToMainMenu();
    EXPECT_TRUE(PlayerPrefs::HasKey(game::HighScoreManager::TimeKey("Desert", 0)));
}

TEST_F(IngameMenuTest, OptionsAndQuitGoThroughTheGameManager) {
    StartRace(1);
    menu->Pause(true);
    menu->GoToOptionMenu();
    EXPECT_EQ(flow->optionRequests, (std::vector<bool>{true}));
    EXPECT_FALSE(pausePanel->ActiveSelf());
    EXPECT_TRUE(menu->isPaused); // still paused behind the options
    menu->CloseApp();
    EXPECT_EQ(flow->closeRequests, 1);
}

// The subscribed method belongs to the win screen, which is still alive here, so the menu has to
// remove the subscription when it is destroyed.
TEST_F(IngameMenuTest, DestroyingTheMenuRemovesTheFinishSubscription) {
    world.DestroyImmediate(menu);
    EXPECT_EQ(flow->OnPlayerFinished.CountOf(win, &WinScreen::SetWinText), 0u);
}

TEST_F(IngameMenuTest, WinScreenWithoutARestartButtonStillMovesTheMainMenuButton) {
    // New lines are added behind the buttons. If the missing button stopped the reordering, the
    // last child would be a line and not the main menu button.
    win->restartMenuButton = nullptr;
    StartRace(2);
    EXPECT_EQ(table->transform()->GetChild(table->transform()->ChildCount() - 1), mainMenu->transform());
}

// What the race menus' keys do in each state.
TEST_F(IngameMenuTest, MenuKeysActByState) {
    GameObject* optionsObject = world.CreateGameObject("Options");
    GameObject* optionsPanel = world.CreateGameObject("Panel", optionsObject->transform());
    auto* options = optionsObject->AddComponent<game::OptionMenu>(
        [&](game::OptionMenu& o) { o.optionMenuGameObject = optionsPanel; });
    options->Setup(flow, nullptr);
    // Needed for GoToOptionMenu to have any effect: the flow passes the request on to the options
    // page only when optionMenu is set.
    flow->optionMenu = options;
    auto* keys = world.CreateGameObject("Keys")->AddComponent<game::MenuKeys>([&](game::MenuKeys& k) {
        k.ingameMenu = menu;
        k.optionMenu = options;
    });

    // Racing: Pause pauses, Cancel alone does nothing.
    StartRace(1);
    keys->OnKeys(false, true);
    EXPECT_FALSE(menu->isPaused);
    // Both keys arrive in one call and must count as one action; pausing and then cancelling would
    // leave the race running.
    keys->OnKeys(true, true);
    EXPECT_TRUE(menu->isPaused);
    // Paused: either key resumes.
    keys->OnKeys(false, true);
    EXPECT_FALSE(menu->isPaused);
    keys->OnKeys(true, false);
    keys->OnKeys(true, false);
    EXPECT_FALSE(menu->isPaused);
    // Two pauses and two resumes, in turn. The first call, Cancel while racing, added nothing.
    EXPECT_EQ(flow->published, (std::vector<bool>{false, true, false, true}));

    // Options open from the pause menu: the key closes them and lands on the pause menu, once.
    menu->Pause(true);
    menu->GoToOptionMenu();
    EXPECT_TRUE(options->isMenuOpen);
    // Closing goes through the flow, whose GoToMenu(0) brings the pause panel back. If the same
    // call also went on to resume, isPaused would be false below.
    keys->OnKeys(true, true);
    EXPECT_FALSE(options->isMenuOpen);
    EXPECT_FALSE(optionsPanel->ActiveSelf());
    EXPECT_TRUE(pausePanel->ActiveSelf());
    EXPECT_TRUE(menu->isPaused);

    // Finished: nothing, above all no restart.
    menu->Pause(false);
    flow->raceTracker->raceFinished.Invoke();
    // Published by hand, as neither the fake flow nor the menu announces the end of play when
    // raceFinished is invoked.
    flow->InvokeChangedToInGame(false);
    keys->OnKeys(true, true);
    // Pause would ask for a reload in this state, so a count of zero shows that the keys never got
    // as far as calling it.
    EXPECT_EQ(flow->reloads, 0);

    // The menus (no race running): nothing.
    StartRace(1);
    menu->GoToMainMenu();
    flow->InvokeChangedToInGame(false);
    keys->OnKeys(true, false);
    EXPECT_FALSE(pausePanel->ActiveSelf());
    EXPECT_FALSE(menu->isPaused);
}

} // namespace
