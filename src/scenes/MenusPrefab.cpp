#include "scenes/MenusPrefab.h"

#include <string>
#include <vector>

#include "game/persistence/HighScoreManager.h"
#include "game/ui/IngameMenu.h"
#include "game/ui/MenuKeys.h"
#include "game/ui/OptionMenu.h"
#include "game/ui/OptionSliderRelay.h"
#include "game/ui/PlayerSlider.h"
#include "game/ui/SelectOnEnable.h"
#include "game/ui/WinScreen.h"
#include "platform/app/Paths.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scenes/HudPrefab.h"

namespace scenes {

using platform::Alignment;
using platform::Button;
using platform::GameObject;
using platform::LayoutGroup;
using platform::Ref;
using platform::Selectable;
using platform::Text;
using platform::Transform;
using platform::World;
using Place = HudPrefab::Place;

namespace {

constexpr float kTitleSize = 80.0f;
constexpr float kButtonFont = 52.0f;

// A full-screen dimmer that also keeps pointers off whatever is behind the page.
void Dim(World& world, Transform* parent) {
    GameObject* dim = HudPrefab::Stretch(world, "Dim", parent);
    dim->AddComponent<platform::Image>([](platform::Image& i) { i.color = HudPrefab::dimColor; });
}

// Children top to bottom, centred; with fill each child is as wide as the column.
GameObject* Column(World& world, const std::string& name, Transform* parent, const Place& place,
                   float spacing, bool fill = true) {
    GameObject* column = HudPrefab::Box(world, name, parent, place);
    column->AddComponent<LayoutGroup>([&](LayoutGroup& g) {
        g.axis = platform::RectTransform::Axis::Vertical;
        g.spacing = spacing;
        g.childAlignment = Alignment::UpperCenter;
        g.controlChildWidth = fill;
    });
    return column;
}

// Up and down walk the column and wrap round; left and right stay.
void ChainVertically(const std::vector<Selectable*>& items) {
    const size_t n = items.size();
    for (size_t i = 0; i < n; ++i) {
        Selectable::Navigation& nav = items[i]->navigation;
        nav.mode = Selectable::Navigation::Mode::Explicit;
        nav.selectOnUp = items[(i + n - 1) % n];
        nav.selectOnDown = items[(i + 1) % n];
    }
}

Text* CaptionOf(Button* button) {
    Transform* t = button->transform()->Find("Caption");
    return t ? t->gameObject()->GetComponent<Text>() : nullptr;
}

platform::AudioSource* MakeSource(World& world, const std::string& name, Transform* parent, const char* file,
                                  platform::AudioGroup group, bool loop) {
    auto clip = platform::AudioClip::Load(platform::Paths::AssetsDir() / "sounds" / file);
    return world.CreateGameObject(name, parent)
        ->AddComponent<platform::AudioSource>([&](platform::AudioSource& s) {
            s.clip = clip;
            s.group = group;
            s.loop = loop;
            s.playOnAwake = loop;
        });
}

} // namespace

platform::Prefab MenusPrefab::WinLine() {
    return platform::Prefab("WinLine", [](World& world, Transform* parent) {
        Text* line = HudPrefab::Label(world, "WinLine", parent, {{0.5f, 1.0f}, {0, 0}, {900.0f, 84.0f}}, "",
                                      60.0f, Alignment::MiddleCenter, true);
        return line->gameObject();
    });
}

game::IngameMenu* MenusPrefab::BuildIngameMenu(World& world, GameObject* hud, const Links& links) {
    if (!hud) return nullptr;
    platform::BuildScope scope(world);
    Transform* root = hud->transform();

    // Pause panel (menu 0).
    GameObject* pausePanel = HudPrefab::Stretch(world, "PausePanel", root);
    Dim(world, pausePanel->transform());
    HudPrefab::Panel(world, "Frame", pausePanel->transform(), {{0.5f, 0.5f}, {0, 0}, {720.0f, 820.0f}},
                     HudPrefab::panelColor);
    HudPrefab::Label(world, "Title", pausePanel->transform(), {{0.5f, 0.5f}, {0, 320.0f}, {640.0f, 110.0f}},
                     "Paused", kTitleSize, Alignment::MiddleCenter, true);
    GameObject* buttons = Column(world, "Buttons", pausePanel->transform(),
                                 {{0.5f, 0.5f}, {0, -60.0f}, {560.0f, 560.0f}}, 30.0f);
    const Place buttonPlace{{0.5f, 1.0f}, {0, 0}, {560.0f, 116.0f}};
    Button* resume =
        HudPrefab::MakeButton(world, "Resume", buttons->transform(), buttonPlace, "Resume", kButtonFont);
    Button* options =
        HudPrefab::MakeButton(world, "Options", buttons->transform(), buttonPlace, "Options", kButtonFont);
    Button* mainMenu =
        HudPrefab::MakeButton(world, "MainMenu", buttons->transform(), buttonPlace, "Main Menu", kButtonFont);
    Button* quit =
        HudPrefab::MakeButton(world, "Quit", buttons->transform(), buttonPlace, "Quit", kButtonFont);
    ChainVertically({resume, options, mainMenu, quit});
    pausePanel->AddComponent<game::SelectOnEnable>(
        [&](game::SelectOnEnable& s) { s.firstSelected = resume; });
    pausePanel->SetActive(false);

    // Win screen.
    GameObject* winObject = HudPrefab::Stretch(world, "WinScreen", root);
    Dim(world, winObject->transform());
    HudPrefab::Panel(world, "Frame", winObject->transform(), {{0.5f, 0.5f}, {0, 0}, {1100.0f, 780.0f}},
                     HudPrefab::panelColor);
    HudPrefab::Label(world, "Title", winObject->transform(), {{0.5f, 0.5f}, {0, 300.0f}, {1000.0f, 110.0f}},
                     "Finish", kTitleSize, Alignment::MiddleCenter, true);
    GameObject* table =
        Column(world, "Table", winObject->transform(), {{0.5f, 0.5f}, {0, -70.0f}, {900.0f, 540.0f}}, 24.0f);
    const Place tableButton{{0.5f, 1.0f}, {0, 0}, {900.0f, 104.0f}};
    Button* restart =
        HudPrefab::MakeButton(world, "Restart", table->transform(), tableButton, "Restart", kButtonFont);
    Button* toMenu =
        HudPrefab::MakeButton(world, "MainMenu", table->transform(), tableButton, "Main Menu", kButtonFont);
    ChainVertically({restart, toMenu});
    auto* win = winObject->AddComponent<game::WinScreen>([&](game::WinScreen& w) {
        w.playerTable = table->transform();
        w.playerTableGameObject = table;
        w.restartMenuButton = restart;
        w.mainMenuButton = toMenu;
        w.playerTableEntry = WinLine();
    });
    winObject->AddComponent<game::SelectOnEnable>(
        [&](game::SelectOnEnable& s) { s.firstSelected = restart; });

    GameObject* pauseButton = HudPrefab::PauseButton(hud);
    auto* menu = hud->AddComponent<game::IngameMenu>([&](game::IngameMenu& m) {
        m.menus = {pausePanel};
        if (pauseButton) m.inGameMenus = {pauseButton};
        m.winScreen = win;
        m.winScreenGameObject = winObject;
        m.resumeText = CaptionOf(resume);
        m.highScoreManager = links.highScoreManager;
        m.gameManager = links.gameManager;
    });
    hud->AddComponent<game::MenuKeys>([&](game::MenuKeys& k) {
        k.ingameMenu = menu;
        k.optionMenu = links.optionMenu;
        k.gameManager = links.gameManager;
    });

    if (pauseButton) pauseButton->GetComponent<Button>()->onClick.Add(menu, &game::IngameMenu::OnPauseButton);
    resume->onClick.Add(menu, &game::IngameMenu::OnResumeButton);
    options->onClick.Add(menu, &game::IngameMenu::GoToOptionMenu);
    mainMenu->onClick.Add(menu, &game::IngameMenu::GoToMainMenu);
    quit->onClick.Add(menu, &game::IngameMenu::CloseApp);
    restart->onClick.Add(menu, &game::IngameMenu::OnResumeButton);
    toMenu->onClick.Add(menu, &game::IngameMenu::GoToMainMenu);
    return menu;
}

game::OptionMenu* MenusPrefab::BuildOptionMenu(World& world, Transform* parent) {
    platform::BuildScope scope(world);
    GameObject* root = world.CreateGameObject("OptionMenu", parent);
    root->AddComponent<platform::RectTransform>();
    root->AddComponent<platform::Canvas>([](platform::Canvas& c) {
        c.referenceResolution = {1920.0f, 1080.0f};
        c.matchWidthOrHeight = 0.5f;
        c.sortingOrder = optionSortingOrder;
    });

    GameObject* panel = HudPrefab::Stretch(world, "OptionPanel", root->transform());
    Dim(world, panel->transform());
    HudPrefab::Panel(world, "Frame", panel->transform(), {{0.5f, 0.5f}, {0, 0}, {1200.0f, 940.0f}},
                     HudPrefab::panelColor);
    HudPrefab::Label(world, "Title", panel->transform(), {{0.5f, 0.5f}, {0, 370.0f}, {1000.0f, 110.0f}},
                     "Options", kTitleSize, Alignment::MiddleCenter, true);
    GameObject* rows = Column(world, "Rows", panel->transform(),
                              {{0.5f, 0.5f}, {0, -30.0f}, {1000.0f, 700.0f}}, 28.0f, false);

    struct Row {
        const char* name;
        const char* label;
        float max;
        bool whole;
    };
    const Row rowDefs[] = {
        {"Quality", "Quality", 6.0f, true},
        {"Music", "Music", 1.0f, false},
        {"Sound", "Sound", 1.0f, false},
        {"Atmo", "Atmosphere", 1.0f, false},
    };
    std::vector<game::PlayerSlider*> sliders;
    std::vector<game::OptionSliderRelay*> relays;
    std::vector<Selectable*> order;
    for (int id = 0; id < 4; ++id) {
        const Row& def = rowDefs[id];
        GameObject* row =
            HudPrefab::Box(world, def.name, rows->transform(), {{0.5f, 1.0f}, {0, 0}, {1000.0f, 112.0f}});
        Text* label = HudPrefab::Label(world, "Label", row->transform(),
                                       {{0.0f, 0.5f}, {0, 0}, {380.0f, 100.0f}, {0.0f, 0.5f}}, def.label,
                                       52.0f, Alignment::MiddleLeft, true);
        platform::Slider* slider = HudPrefab::MakeSlider(
            world, "Slider", row->transform(), {{1.0f, 0.5f}, {0, 0}, {580.0f, 60.0f}, {1.0f, 0.5f}}, 0.0f,
            def.max, def.whole);
        relays.push_back(slider->gameObject()->AddComponent<game::OptionSliderRelay>(
            [&](game::OptionSliderRelay& r) { r.sliderId = id; }));
        sliders.push_back(row->AddComponent<game::PlayerSlider>([&](game::PlayerSlider& p) {
            p.slider = slider;
            p.text = label;
        }));
        order.push_back(slider);
    }
    Button* back = HudPrefab::MakeButton(world, "Back", rows->transform(),
                                         {{0.5f, 1.0f}, {0, 0}, {560.0f, 112.0f}}, "Back", kButtonFont);
    order.push_back(back);
    // Sliders keep left and right for their own steps; up and down walk the page and wrap.
    for (size_t i = 0; i < order.size(); ++i) {
        Selectable::Navigation& nav = order[i]->navigation;
        nav.mode = Selectable::Navigation::Mode::Explicit;
        nav.selectOnUp = order[(i + order.size() - 1) % order.size()];
        nav.selectOnDown = order[(i + 1) % order.size()];
    }
    panel->AddComponent<game::SelectOnEnable>([&](game::SelectOnEnable& s) { s.firstSelected = order[0]; });

    // The sources sit beside the panel, not in it: hiding the panel must not silence them.
    GameObject* audio = world.CreateGameObject("Audio", root->transform());
    std::vector<Ref<platform::AudioSource>> sources{
        MakeSource(world, "Music", audio->transform(), "menu_music_loop.ogg", platform::AudioGroup::Music,
                   true),
        MakeSource(world, "Sound", audio->transform(), "ui_click.wav", platform::AudioGroup::Sound, false),
        MakeSource(world, "Atmo", audio->transform(), "desert_wind_loop.ogg", platform::AudioGroup::Atmo,
                   true),
    };

    auto* menu = root->AddComponent<game::OptionMenu>([&](game::OptionMenu& o) {
        o.optionMenuGameObject = panel;
        o.qualitySlider = sliders[0];
        o.musicSlider = sliders[1];
        o.soundSlider = sliders[2];
        o.atmoSlider = sliders[3];
        o.audioSources = sources;
        o.snapShotTransitionTime = 0.5f;
    });
    for (game::OptionSliderRelay* relay : relays) relay->optionMenu = menu;
    back->onClick.Add(menu, &game::OptionMenu::SetOptionMenuGameObject);
    panel->SetActive(false);
    return menu;
}

} // namespace scenes
