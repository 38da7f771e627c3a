/*
 * Builds the game's menus in code: the pause panel and win screen under the HUD, the options panel
 * with its sound sources, the five pages of the main menu, and the focus frame. The menu builders
 * create their objects from small shared helpers, hand the pointers to the component that runs the
 * menu, and hook up clicks once that component exists. A slider reports through the SliderListener
 * on it to the listener object it is given after the build. Page numbers, slider ids and list
 * positions tie the parts together, so a change to one list must reach its partners.
 */
#include "scenes/MenusPrefab.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/audio/MusicPlayer.h"
#include "game/audio/PlayUISliderSound.h"
#include "game/audio/SliderDelegateSound.h"
#include "game/audio/UISoundPlayer.h"
#include "game/flow/GameManager.h"
#include "game/input/PlayerSliders.h"
#include "game/input/PlayerSlidersSlide.h"
#include "game/input/SliderListener.h"
#include "game/persistence/HighScoreManager.h"
#include "game/ui/FocusFrame.h"
#include "game/ui/HighScoreMapSelection.h"
#include "game/ui/HighScoreMenu.h"
#include "game/ui/IngameMenu.h"
#include "game/ui/LevelSelection.h"
#include "game/ui/MainMenu.h"
#include "game/ui/MainMenuKeys.h"
#include "game/ui/MenuKeys.h"
#include "game/ui/MenuNavigation.h"
#include "game/ui/MenuPageButton.h"
#include "game/ui/OptionMenu.h"
#include "game/ui/PlayerSelection.h"
#include "game/ui/PlayerSlider.h"
#include "game/ui/SelectOnEnable.h"
#include "game/ui/TotorialPlayer.h"
#include "game/ui/WinScreen.h"
#include "platform/app/Paths.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scenes/HudPrefab.h"
#include "scenes/OpponentsPrefab.h"
#include "scenes/Tuning.h"

namespace scenes {

using platform::Alignment;
using platform::Button;
using platform::Color;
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
    // The pause panel, the win screen and the options panel all call this before they add their
    // frame and controls, which makes the dimmer the first child and leaves the later siblings on
    // top of it.
    GameObject* dim = HudPrefab::Stretch(world, "Dim", parent);
    dim->AddComponent<platform::Image>([](platform::Image& i) { i.color = HudPrefab::dimColor; });
}

// Children top to bottom, centred; with fill each child is as wide as the column.
GameObject* Column(World& world, const std::string& name, Transform* parent, const Place& place,
                   float spacing, bool fill = true) {
    // Callers give the children a zero offset and leave the stacking to the group. Heights are not
    // taken over here, so the children's heights plus the gaps between them have to fit into
    // place.size.y; the callers' sizes are worked out that way.
    GameObject* column = HudPrefab::Box(world, name, parent, place);
    column->AddComponent<LayoutGroup>([&](LayoutGroup& g) {
        g.axis = platform::RectTransform::Axis::Vertical;
        g.spacing = spacing;
        g.childAlignment = Alignment::UpperCenter;
        // The options page passes false: its 1000-wide rows and its 560-wide Back button share one
        // column and have to keep their own widths.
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
        // Adding n before subtracting keeps the unsigned index from wrapping below zero. With four
        // items, item 0 goes up to (0 + 4 - 1) % 4 = 3 and item 3 goes down to (3 + 1) % 4 = 0; a
        // single item points at itself. An empty list skips the loop, so there is no modulo by
        // zero.
        nav.selectOnUp = items[(i + n - 1) % n];
        nav.selectOnDown = items[(i + 1) % n];
    }
}

// HudPrefab::MakeButton names the caption's child "Caption", and that name is the link used here.
// The result is null when there is no such child, so a caller has to allow for a button without a
// caption.
Text* CaptionOf(Button* button) {
    Transform* t = button->transform()->Find("Caption");
    return t ? t->gameObject()->GetComponent<Text>() : nullptr;
}

platform::AudioSource* MakeSource(World& world, const std::string& name, Transform* parent, const char* file,
                                  platform::AudioGroup group, bool loop, bool music = false,
                                  float volume = 1.0f) {
    auto clip = platform::AudioClip::Load(platform::Paths::AssetsDir() / "sounds" / file);
    GameObject* go = world.CreateGameObject(name, parent);
    // The MusicPlayer goes on the same object as the source it belongs to. Of the sources made in
    // this code, just the menu music asks for it.
    if (music) go->AddComponent<game::MusicPlayer>();
    return go->AddComponent<platform::AudioSource>([&](platform::AudioSource& s) {
        s.clip = clip;
        s.group = group;
        s.loop = loop;
        // A loop starts by itself and a one-shot waits until something plays it, because this
        // follows the loop flag. A looping sound that has to wait for a cue would need a parameter
        // of its own.
        s.playOnAwake = loop;
        s.volume = volume;
    });
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The main menu.

namespace {

constexpr float kContentSize = 1000.0f; // every page fits a 1000 x 1000 box: landscape and portrait
constexpr float kRowLabelFont = 44.0f;
constexpr float kSlotLabelFont = 36.0f;
constexpr Color kBaseColor{0.07f, 0.07f, 0.08f, 1.0f};
// The same numbers as HudPrefab::trackColor, but a constant of its own: changing the slider
// track's colour does not change the "None" swatch of the legend.
constexpr Color kNoPlayerColor{0.3f, 0.32f, 0.35f, 1.0f};

// Menu controls light up only when selected, so a mouse resting elsewhere never makes a second
// bright control beside the keyboard's.
void SelectionOnlyHighlight(Selectable* control) {
    // This copies the normal colour as it is at this moment, so call it after the control has its
    // final colours. A normal colour set later would leave the old one behind as the highlight.
    control->colors.highlightedColor = control->colors.normalColor;
}

// The main menu's buttons and the options page's Back button are made here. The pause and win
// panels call HudPrefab::MakeButton directly and apply the same highlight rule in a loop
// afterwards.
Button* MenuButton(World& world, const std::string& name, Transform* parent, const Place& place,
                   const std::string& caption) {
    Button* b = HudPrefab::MakeButton(world, name, parent, place, caption, kButtonFont);
    SelectionOnlyHighlight(b);
    return b;
}

// A slider as menus use it: its SliderListener tells the menu, and it sounds through the menu
// sound player.
platform::Slider* MenuSlider(World& world, const std::string& name, Transform* parent, const Place& place,
                             float minValue, float maxValue, bool whole, int sliderId,
                             std::vector<game::SliderListener*>* listeners) {
    platform::Slider* slider = HudPrefab::MakeSlider(world, name, parent, place, minValue, maxValue, whole);
    SelectionOnlyHighlight(slider);
    GameObject* go = slider->gameObject();
    // Just the id is set at this point. The object the listener reports to usually does not exist
    // yet while the rows are being built, so it is filled in once the page's component is there.
    game::SliderListener* listener =
        go->AddComponent<game::SliderListener>([&](game::SliderListener& l) { l.sliderId = sliderId; });
    // PlayerRow passes null here because it subscribes to onValueChanged itself. Its listener
    // therefore stays out of the list that BuildMainMenu walks to connect sliders with their
    // pages.
    if (listeners) listeners->push_back(listener);
    // The sound takes two components: this one watches the slider, and PlayUISliderSound below is
    // given the watcher, not the slider. The watcher has to be created first for that reason.
    auto* watch = go->AddComponent<game::SliderDelegateSound>([&](game::SliderDelegateSound& s) {
        s.slider = slider;
        s.endsOnRelease = true;
        s.lastValue = slider->Value();
    });
    go->AddComponent<game::PlayUISliderSound>([&](game::PlayUISliderSound& p) { p.sliderDelegate = watch; });
    return slider;
}

// A row of the level and score pages: the label above, the slider below it.
game::PlayerSlider* LabelledSlider(World& world, const std::string& name, Transform* parent, float minValue,
                                   float maxValue, int sliderId,
                                   std::vector<game::SliderListener*>& listeners) {
    // The 140 units split into a label of 70 at the top (70 to 140 from the bottom) and a slider
    // of 60 centred at 35 (5 to 65), which leaves a gap of 5. The anchor at the top centre with no
    // offset suits a column, which places the row; a caller without a layout group has to set the
    // anchors itself.
    GameObject* row = HudPrefab::Box(world, name, parent, {{0.5f, 1.0f}, {0, 0}, {900.0f, 140.0f}});
    Text* label =
        HudPrefab::Label(world, "Label", row->transform(), {{0.5f, 1.0f}, {0, -35.0f}, {900.0f, 70.0f}}, "",
                         kRowLabelFont, Alignment::MiddleCenter, platform::FontFace::Bold);
    platform::Slider* slider =
        MenuSlider(world, "Slider", row->transform(), {{0.5f, 0.0f}, {0, 35.0f}, {860.0f, 60.0f}}, minValue,
                   maxValue, true, sliderId, &listeners);
    // The PlayerSlider sits on the row, not on the slider object, so GetComponent on the result
    // reaches the row's rectangle while GetSlider gives the control. The score page uses both.
    return row->AddComponent<game::PlayerSlider>([&](game::PlayerSlider& p) {
        p.slider = slider;
        p.text = label;
    });
}

// A shorter row for the level page's player slots: a smaller label over a thinner slider.
game::PlayerSlider* SlotSlider(World& world, const std::string& name, Transform* parent, float maxValue,
                               int sliderId, std::vector<game::SliderListener*>& listeners) {
    // The same split as the taller row, in 110 units: the label covers 56 to 110 from the bottom
    // and the slider 1 to 51. The level page's column is filled to the last unit, so a taller row
    // here needs space taken from elsewhere on that page.
    GameObject* row = HudPrefab::Box(world, name, parent, {{0.5f, 1.0f}, {0, 0}, {900.0f, 110.0f}});
    Text* label =
        HudPrefab::Label(world, "Label", row->transform(), {{0.5f, 1.0f}, {0, -27.0f}, {900.0f, 54.0f}}, "",
                         kSlotLabelFont, Alignment::MiddleCenter, platform::FontFace::Bold);
    platform::Slider* slider =
        MenuSlider(world, "Slider", row->transform(), {{0.5f, 0.0f}, {0, 26.0f}, {860.0f, 50.0f}}, 0.0f,
                   maxValue, true, sliderId, &listeners);
    return row->AddComponent<game::PlayerSlider>([&](game::PlayerSlider& p) {
        p.slider = slider;
        p.text = label;
    });
}

// A page: a solid base (child 0, it also keeps pointers off the scene behind), the place of the
// shared background (child 1), then the content box, centred.
struct Page {
    // Goes into MainMenu's page lists, and carries the page's own component and its
    // SelectOnEnable.
    GameObject* root = nullptr;
    // Parent for everything visible on the page. Titles are placed from its top edge (anchor y 1,
    // negative offsets) and button rows from its bottom edge (anchor y 0).
    Transform* content = nullptr;
};
Page MakePage(World& world, const std::string& name, Transform* parent) {
    Page page;
    page.root = HudPrefab::Stretch(world, name, parent);
    // Has to be created before Content, since the order of creation is what makes it child 0. With
    // the two the other way round, the solid base would end up over the page's controls.
    HudPrefab::Stretch(world, "Base", page.root->transform())
        ->AddComponent<platform::Image>([](platform::Image& i) { i.color = kBaseColor; });
    page.content = HudPrefab::Box(world, "Content", page.root->transform(),
                                  {{0.5f, 0.5f}, {0, 0}, {kContentSize, kContentSize}})
                       ->transform();
    return page;
}

// y is the height of the row's centre above the bottom of the content box; the pages pass 80, so
// the row covers 25 to 135. The width takes two buttons of 400 (800 + 30 = 830) or three of 290
// (870 + 60 = 930) within its 960.
GameObject* ButtonRow(World& world, Transform* parent, float y) {
    GameObject* row = HudPrefab::Box(world, "Buttons", parent, {{0.5f, 0.0f}, {0, y}, {960.0f, 110.0f}});
    row->AddComponent<LayoutGroup>([](LayoutGroup& g) {
        g.axis = platform::RectTransform::Axis::Horizontal;
        g.spacing = 30.0f;
        g.childAlignment = Alignment::MiddleCenter;
    });
    return row;
}

std::shared_ptr<platform::Sprite> LoadSprite(const std::string& relative) {
    // An empty path means that no picture is wanted, and is not logged as an error. A file that
    // cannot be loaded is logged. Both give null, and the callers store that in the image's sprite
    // as it is, so the menu is still built without the picture.
    if (relative.empty()) return nullptr;
    auto texture = platform::Texture::LoadShared(platform::Paths::AssetsDir() / relative);
    if (!texture) {
        platform::Log::Error("menu picture " + relative + " cannot be shown");
        return nullptr;
    }
    return std::make_shared<platform::Sprite>(texture);
}

// The palette swatch of the player selection's legend: the colour with its name on it.
platform::Prefab Swatch() {
    // What is returned is a recipe, not an object. The lambda captures nothing, so it can be kept
    // and run long after this function has returned, as PlayerSelection's colorPrefab requires.
    return platform::Prefab("Swatch", [](World& world, Transform* parent) {
        GameObject* go = HudPrefab::Box(world, "Swatch", parent, {{0.5f, 0.5f}, {0, 0}, {130.0f, 100.0f}});
        // The swatches explain the slider steps and are no controls, so they let pointers pass.
        go->AddComponent<platform::Image>([](platform::Image& i) { i.raycastTarget = false; });
        Text* name =
            HudPrefab::Label(world, "Name", go->transform(), {{0.5f, 0.5f}, {0, 0}, {130.0f, 100.0f}}, "",
                             28.0f, Alignment::MiddleCenter, platform::FontFace::Bold);
        // Nearly black, because the name is written directly on the player's colour instead of on
        // a dark panel.
        name->color = {0.05f, 0.05f, 0.05f, 1.0f};
        return go;
    });
}

// One player slot's slider row: "Player N" and "not playing" above a slider whose handle area is
// exactly the row, so its steps sit under the legend's items.
platform::Prefab PlayerRow() {
    return platform::Prefab("PlayerSlider", [](World& world, Transform* parent) {
        GameObject* row =
            HudPrefab::Box(world, "PlayerSlider", parent, {{0.5f, 1.0f}, {0, 0}, {840.0f, 150.0f}});
        // Label and Info are each 420 wide with their pivots on the row's outer edges, so in a row
        // of 840 they meet in the middle. When the column gives the row another width, they stay
        // at its two ends.
        Text* label = HudPrefab::Label(world, "Label", row->transform(),
                                       {{0.0f, 1.0f}, {0, -35.0f}, {420.0f, 70.0f}, {0.0f, 0.5f}}, "",
                                       kRowLabelFont, Alignment::MiddleLeft, platform::FontFace::Bold);
        Text* info = HudPrefab::Label(world, "Info", row->transform(),
                                      {{1.0f, 1.0f}, {0, -35.0f}, {420.0f, 70.0f}, {1.0f, 0.5f}},
                                      "not playing", 36.0f, Alignment::MiddleRight);
        // The range 0 to 1 is a starting value; the number of colours is not known to this recipe.
        platform::Slider* slider =
            MenuSlider(world, "Slider", row->transform(), {{0.5f, 0.0f}, {0, 40.0f}, {840.0f, 60.0f}}, 0.0f,
                       1.0f, true, 1, nullptr);
        auto* rt = slider->GetComponent<platform::RectTransform>();
        // Anchored to both ends of the row, the slider follows the row's width when the layout
        // changes it. The offset of 40 from the bottom edge, given above, stays in force.
        rt->anchorMin = {0.0f, 0.0f};
        rt->anchorMax = {1.0f, 0.0f};
        // With stretched anchors the x value is added to the parent's width. In a row of 840 the
        // slider becomes 840 + 54 = 894 wide and sticks out 27 on each side, which is half a
        // handle. The factor 0.9 has to match the proportion of the handle that
        // HudPrefab::MakeSlider builds, or the steps drift away from the legend's items.
        rt->sizeDelta = {60.0f * 0.9f, 60.0f}; // the handle's width: the handle area is the row
        slider->SetValueWithoutNotify(0.0f);   // a slot starts on no player
        auto* slide = row->AddComponent<game::PlayerSlidersSlide>([&](game::PlayerSlidersSlide& s) {
            s.slider = slider;
            s.text = label;
            s.infoText = info;
        });
        // The cast picks the overload of OnSliderSlide that takes a float; the bare name would not
        // tell the compiler which one is meant. It is added after the starting value is set.
        slider->onValueChanged.Add(slide, static_cast<void (game::PlayerSlidersSlide::*)(float)>(
                                              &game::PlayerSlidersSlide::OnSliderSlide));
        row->AddComponent<game::PlayerSlider>([&](game::PlayerSlider& p) {
            p.slider = slider;
            p.text = label;
        });
        return row;
    });
}

// One tutorial slide. The picture is a path relative to the assets folder, in the form LoadSprite
// takes. The order of the array below is the order in which the slides are handed to the tutorial.
struct SlideDef {
    const char* title;
    const char* text;
    const char* picture;
};
// Lines are broken by hand: a caption has to fit the 1000-unit content box of a portrait phone.
constexpr SlideDef kSlides[] = {
    {"Your car drives itself",
     "It speeds up on its own.\nYou steer it with a hook on a rope\nand by flipping it over.",
     "sprites/tutorial/slide_0.png"},
    {"Aim",
     "Move your slider, or hold Up / Down\n(W / S for the second player):\nthe cross-hair moves to that "
     "side.",
     "sprites/tutorial/slide_1.png"},
    {"Throw",
     "Let go of the slider, or press Left (A):\nthe hook flies to the cross-hair\nand the car swings round "
     "it.",
     "sprites/tutorial/slide_2.png"},
    {"Release",
     "Tap the slider or press Left (A) again\nto let go. While the hook reloads,\nthe slider slides back.",
     "sprites/tutorial/slide_3.png"},
    {"Flip",
     "The round FLIP button or Right (D)\nturns the car over. One side grips\nthe road, the other the dirt.",
     "sprites/tutorial/slide_4.png"},
    {"Read the screen",
     "Your place and lap: your top corner.\nThe race clock: the top middle.\nToo slow for too long: the "
     "engine blows.",
     "sprites/tutorial/slide_5.png"},
};

} // namespace

// The label is the whole prefab, so the Text is on the root object of each line. The line's height
// of 84 counts against the room in the win screen's table.
platform::Prefab MenusPrefab::WinLine() {
    return platform::Prefab("WinLine", [](World& world, Transform* parent) {
        Text* line = HudPrefab::Label(world, "WinLine", parent, {{0.5f, 1.0f}, {0, 0}, {900.0f, 84.0f}}, "",
                                      60.0f, Alignment::MiddleCenter, platform::FontFace::Display);
        return line->gameObject();
    });
}

// The panels become children of the HUD's root and share its canvas. Each group of controls comes
// first, then the component that needs their pointers, then the clicks that need the component.
// Without a HUD nothing is built and the result is null.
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
                     "Paused", kTitleSize, Alignment::MiddleCenter, platform::FontFace::Display);
    // Four buttons of 116 and three gaps of 30 make 464 + 90 = 554 of the 560 available. A fifth
    // button needs a taller column and a taller frame.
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
    for (Button* b : {resume, options, mainMenu, quit}) SelectionOnlyHighlight(b);
    pausePanel->AddComponent<game::SelectOnEnable>(
        [&](game::SelectOnEnable& s) { s.firstSelected = resume; });
    // The panel starts hidden, with its controls and first selection already in place for when it
    // is opened.
    pausePanel->SetActive(false);

    // Win screen.
    GameObject* winObject = HudPrefab::Stretch(world, "WinScreen", root);
    Dim(world, winObject->transform());
    HudPrefab::Panel(world, "Frame", winObject->transform(), {{0.5f, 0.5f}, {0, 0}, {1060.0f, 780.0f}},
                     HudPrefab::panelColor);
    HudPrefab::Label(world, "Title", winObject->transform(), {{0.5f, 0.5f}, {0, 300.0f}, {1000.0f, 110.0f}},
                     "Finish", kTitleSize, Alignment::MiddleCenter, platform::FontFace::Display);
    // The column holds the two buttons and is also the parent given to WinScreen for the result
    // lines. The buttons use 2 x 104 + 24 = 232 of the 540; every line adds 84 + 24 = 108, so two
    // lines bring it to 448 and a third would run over.
    GameObject* table =
        Column(world, "Table", winObject->transform(), {{0.5f, 0.5f}, {0, -70.0f}, {900.0f, 540.0f}}, 24.0f);
    const Place tableButton{{0.5f, 1.0f}, {0, 0}, {900.0f, 104.0f}};
    Button* restart =
        HudPrefab::MakeButton(world, "Restart", table->transform(), tableButton, "Restart", kButtonFont);
    Button* toMenu =
        HudPrefab::MakeButton(world, "MainMenu", table->transform(), tableButton, "Main Menu", kButtonFont);
    ChainVertically({restart, toMenu});
    for (Button* b : {restart, toMenu}) SelectionOnlyHighlight(b);
    // The table is passed both as a transform and as an object, together with the line prefab and
    // the two buttons that share the column with the lines.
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
        // A panel's position in this list is its menu number; the pause panel is 0.
        m.menus = {pausePanel};
        // A HUD without a pause button is accepted: the list is then left alone here, and the
        // click is not hooked up further down.
        if (pauseButton) m.inGameMenus = {pauseButton};
        m.winScreen = win;
        m.winScreenGameObject = winObject;
        // The menu gets the text object, not the button, so it can reach the caption of "Resume"
        // directly.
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
    // Restart shares Resume's handler, and both Main Menu buttons share GoToMainMenu. A change to
    // OnResumeButton therefore affects the pause panel and the win screen alike.
    restart->onClick.Add(menu, &game::IngameMenu::OnResumeButton);
    toMenu->onClick.Add(menu, &game::IngameMenu::GoToMainMenu);
    return menu;
}

namespace {
// The menu music's level under the player's music volume.
float MusicVolume(const Tuning& tuning) {
    // The value returned when tuning has no entry: full level, leaving the loudness to the
    // player's own music setting.
    float volume = 1.0f;
    tuning.Read("sounds.musicVolume", volume, Bounds::Between(0.0, 1.0));
    return volume;
}
} // namespace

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
    HudPrefab::Panel(world, "Frame", panel->transform(), {{0.5f, 0.5f}, {0, 0}, {1060.0f, 940.0f}},
                     HudPrefab::panelColor);
    HudPrefab::Label(world, "Title", panel->transform(), {{0.5f, 0.5f}, {0, 370.0f}, {1000.0f, 110.0f}},
                     "Options", kTitleSize, Alignment::MiddleCenter, platform::FontFace::Display);
    // Four rows and the Back button, each 112 high, with four gaps of 28 make 560 + 112 = 672 of
    // the 700 available.
    GameObject* rows = Column(world, "Rows", panel->transform(),
                              {{0.5f, 0.5f}, {0, -30.0f}, {1000.0f, 700.0f}}, 28.0f, false);

    struct Row {
        const char* name;
        const char* label;
        float max;
        bool whole;
    };
    // The position in this table is the slider's id and also its index in the sliders list, from
    // which the menu's quality, music, sound and atmo fields are filled below. Reordering the rows
    // means changing those assignments too, and the loop's count of 4 has to match the table.
    // Quality moves in whole steps from 0 to 6, the three volumes freely from 0 to 1.
    const Row rowDefs[] = {
        {"Quality", "Quality", 6.0f, true},
        {"Music", "Music", 1.0f, false},
        {"Sound", "Sound", 1.0f, false},
        {"Atmo", "Atmosphere", 1.0f, false},
    };
    std::vector<game::PlayerSlider*> sliders;
    std::vector<game::SliderListener*> relays;
    std::vector<Selectable*> order;
    for (int id = 0; id < 4; ++id) {
        const Row& def = rowDefs[id];
        GameObject* row =
            HudPrefab::Box(world, def.name, rows->transform(), {{0.5f, 1.0f}, {0, 0}, {1000.0f, 112.0f}});
        // The label is held by the left edge and the slider by the right one. Together they take
        // 380 + 580 = 960 of the row's 1000, which leaves 40 between them.
        Text* label = HudPrefab::Label(world, "Label", row->transform(),
                                       {{0.0f, 0.5f}, {0, 0}, {380.0f, 100.0f}, {0.0f, 0.5f}}, def.label,
                                       52.0f, Alignment::MiddleLeft, platform::FontFace::Bold);
        platform::Slider* slider = HudPrefab::MakeSlider(
            world, "Slider", row->transform(), {{1.0f, 0.5f}, {0, 0}, {580.0f, 60.0f}, {1.0f, 0.5f}}, 0.0f,
            def.max, def.whole);
        // The listener learns its id now and its target after the loop, when the OptionMenu
        // exists.
        relays.push_back(slider->gameObject()->AddComponent<game::SliderListener>(
            [&](game::SliderListener& r) { r.sliderId = id; }));
        SelectionOnlyHighlight(slider);
        auto* watch =
            slider->gameObject()->AddComponent<game::SliderDelegateSound>([&](game::SliderDelegateSound& w) {
                w.slider = slider;
                w.endsOnRelease = true;
            });
        slider->gameObject()->AddComponent<game::PlayUISliderSound>(
            [&](game::PlayUISliderSound& p) { p.sliderDelegate = watch; });
        sliders.push_back(row->AddComponent<game::PlayerSlider>([&](game::PlayerSlider& p) {
            p.slider = slider;
            p.text = label;
        }));
        order.push_back(slider);
    }
    Button* back =
        MenuButton(world, "Back", rows->transform(), {{0.5f, 1.0f}, {0, 0}, {560.0f, 112.0f}}, "Back");
    // Back joins the walk as the fifth and last item, so up from Quality lands on it and down from
    // it returns to Quality.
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
    // Each source plays in its own mixer group, so the three volume sliders have something
    // separate to act on. The click is the one that does not loop, so it stays silent until
    // played. The music's level comes from tuning; the other two keep MakeSource's default of 1.
    std::vector<Ref<platform::AudioSource>> sources{
        MakeSource(world, "Music", audio->transform(), "menu_music_loop.ogg", platform::AudioGroup::Music,
                   true, true, MusicVolume(Tuning::Game())),
        MakeSource(world, "Sound", audio->transform(), "ui_click.wav", platform::AudioGroup::Sound, false),
        MakeSource(world, "Atmo", audio->transform(), "desert_wind_loop.ogg", platform::AudioGroup::Atmo,
                   true),
    };

    // Added after the rows and the sources because it takes pointers to all of them. It sits on
    // the root and not on the panel, so it stays active while the panel is hidden.
    auto* menu = root->AddComponent<game::OptionMenu>([&](game::OptionMenu& o) {
        o.optionMenuGameObject = panel;
        o.qualitySlider = sliders[0];
        o.musicSlider = sliders[1];
        o.soundSlider = sliders[2];
        o.atmoSlider = sliders[3];
        o.audioSources = sources;
        // Reads into the component while it is being set up, so the tuned mixer levels are in
        // place together with its other fields.
        ReadMixer(Tuning::Game(), o);
    });
    // The second half of the slider wiring: until this loop runs, the listeners have an id but
    // nobody to report to.
    for (game::SliderListener* relay : relays) relay->abstractSliderListener = menu;
    back->onClick.Add(menu, &game::OptionMenu::SetOptionMenuGameObject);
    panel->SetActive(false);
    return menu;
}

// Each of the three snapshots holds a level for each of the three groups, so nine keys are tried,
// built from a path and a group name: "mixer.paused" and "music" give "mixer.paused.music". Any of
// them may be absent from tuning.
void MenusPrefab::ReadMixer(const Tuning& tuning, game::OptionMenu& menu) {
    constexpr Bounds decibels = Bounds::Between(-80.0, 20.0);
    const std::pair<const char*, platform::AudioMixerSnapshot*> snapshots[] = {
        {"mixer.inGame", &menu.inGameSnapShot},
        {"mixer.paused", &menu.pausedSnapShot},
        {"mixer.mute", &menu.muteSnapShot}};
    const std::pair<const char*, platform::AudioGroup> groups[] = {{"music", platform::AudioGroup::Music},
                                                                   {"sound", platform::AudioGroup::Sound},
                                                                   {"atmo", platform::AudioGroup::Atmo}};
    for (const auto& [path, snapshot] : snapshots)
        for (const auto& [key, group] : groups) {
            // Starting from the snapshot's own level keeps the menu's default wherever tuning has
            // nothing to say; the level is written back just when the read succeeds.
            float level = snapshot->Level(group);
            if (tuning.Read(std::string(path) + "." + key, level, decibels)) snapshot->SetLevel(group, level);
        }
    // Read straight into the menu's field, so the value already there serves as the default.
    tuning.Read("mixer.transitionTime", menu.snapShotTransitionTime, Bounds::Between(0.0, 10.0));
}

namespace {

// The menus' designer values ("menu" section), with the game's own.
struct MenuValues {
    std::string background = "sprites/menu/desert_background.png";
    std::string playerText = "Player ";
    std::string lapString = "Laps: ";
    // minLaps and maxLaps become the two ends of the level page's lap slider and laps its first
    // position, so laps belongs between the other two.
    int minLaps = 1;
    int maxLaps = 9;
    int laps = 3;
};

MenuValues ReadMenuValues(const Tuning& tuning) {
    // The lowest count is 1, since a race needs a lap; the highest is the game manager's own
    // limit, so the slider cannot be tuned to offer more laps than the game allows.
    constexpr Bounds kLaps = Bounds::Between(1, game::GameManager::MaxLapCount);
    // Every field starts with its default and a read replaces it in place, so a tuning file may
    // name just the values it wants to change.
    MenuValues v;
    tuning.Read("menu.background", v.background);
    tuning.Read("menu.playerText", v.playerText);
    tuning.Read("menu.lapString", v.lapString);
    tuning.Read("menu.minLaps", v.minLaps, kLaps);
    tuning.Read("menu.maxLaps", v.maxLaps, kLaps);
    tuning.Read("menu.laps", v.laps, kLaps);
    return v;
}

} // namespace

MenusPrefab::MainMenuParts MenusPrefab::BuildMainMenu(World& world, Transform* parent,
                                                      const MainMenuLinks& links) {
    platform::BuildScope scope(world);
    const MenuValues values = ReadMenuValues(Tuning::Game());
    MainMenuParts parts;
    GameObject* root = world.CreateGameObject("MainMenu", parent);
    root->AddComponent<platform::RectTransform>();
    root->AddComponent<platform::Canvas>([](platform::Canvas& c) {
        c.referenceResolution = {1920.0f, 1080.0f};
        c.matchWidthOrHeight = 0.5f;
        c.sortingOrder = mainMenuSortingOrder;
    });
    // Added before the pages because the player selection, the tutorial and the page buttons all
    // take a pointer to it. Its own lists of pages are filled near the end, when the pages exist.
    auto* mainMenu = root->AddComponent<game::MainMenu>();
    parts.mainMenu = mainMenu;
    std::vector<game::SliderListener*> listeners;

    // The shared background: a close-up of a track of the chosen track's theme (the first track's at
    // the start), dark, and wide enough for any window.
    GameObject* background =
        HudPrefab::Box(world, "Background", root->transform(), {{0.5f, 0.5f}, {0, 0}, {3414.0f, 1920.0f}});
    background->AddComponent<platform::Image>([&](platform::Image& i) {
        i.sprite = LoadSprite(values.background);
        i.color = {0.35f, 0.35f, 0.35f, 1.0f};
        i.raycastTarget = false;
    });

    // 0: the title page.
    Page title = MakePage(world, "TitlePanel", root->transform());
    HudPrefab::Label(world, "Title", title.content, {{0.5f, 1.0f}, {0, -110.0f}, {1000.0f, 170.0f}},
                     "Tether Rally", 130.0f, Alignment::MiddleCenter, platform::FontFace::Display);
    HudPrefab::Label(world, "Tagline", title.content, {{0.5f, 1.0f}, {0, -225.0f}, {1000.0f, 60.0f}},
                     "Throw the hook, swing round the corners", 38.0f);
    // Five buttons of 108 and four gaps of 24 make 540 + 96 = 636 of the 660 available. The column
    // covers 10 to 670 from the bottom, and the tagline above it ends at 745.
    GameObject* titleButtons =
        Column(world, "Buttons", title.content, {{0.5f, 0.0f}, {0, 340.0f}, {560.0f, 660.0f}}, 24.0f);
    const Place columnButton{{0.5f, 1.0f}, {0, 0}, {560.0f, 108.0f}};
    Button* play = MenuButton(world, "Play", titleButtons->transform(), columnButton, "Play");
    Button* scoresButton =
        MenuButton(world, "HighScores", titleButtons->transform(), columnButton, "High Scores");
    Button* tutorialButton =
        MenuButton(world, "Tutorial", titleButtons->transform(), columnButton, "Tutorial");
    Button* optionsButton = MenuButton(world, "Options", titleButtons->transform(), columnButton, "Options");
    Button* quit = MenuButton(world, "Quit", titleButtons->transform(), columnButton, "Quit");
    ChainVertically({play, scoresButton, tutorialButton, optionsButton, quit});
    title.root->AddComponent<game::SelectOnEnable>([&](game::SelectOnEnable& s) { s.firstSelected = play; });

    // 1: the player selection.
    Page players = MakePage(world, "PlayerPanel", root->transform());
    HudPrefab::Label(world, "Title", players.content, {{0.5f, 1.0f}, {0, -60.0f}, {1000.0f, 110.0f}},
                     "Who plays?", kTitleSize, Alignment::MiddleCenter, platform::FontFace::Display);
    HudPrefab::Label(world, "Hint", players.content, {{0.5f, 1.0f}, {0, -140.0f}, {1000.0f, 50.0f}},
                     "Each player picks a colour; its name is the player's name", 32.0f);
    const int paletteSize = static_cast<int>(links.palette.colors.size());
    const float legendInset = 10.0f;
    // The legend has one item more than the palette, for "None". With four colours each is (1000 -
    // 20) / 5 = 196 wide. That extra item also keeps the divisor at 1 or more when the palette is
    // empty.
    const float itemWidth = (kContentSize - 2.0f * legendInset) / static_cast<float>(paletteSize + 1);
    GameObject* legend = HudPrefab::Stretch(world, "Legend", players.content, {0.0f, 1.0f}, {1.0f, 1.0f});
    auto* legendRt = legend->GetComponent<platform::RectTransform>();
    // With the pivot on the top edge the offset is the distance from the top of the content box,
    // so the legend covers 190 to 290 below it.
    legendRt->pivot = {0.5f, 1.0f};
    legendRt->anchoredPosition = {0.0f, -190.0f};
    // The x value is added to the stretched width: 1000 - 20 = 980, the same width that itemWidth
    // divides up.
    legendRt->sizeDelta = {-2.0f * legendInset, 100.0f};
    legend->AddComponent<LayoutGroup>([](LayoutGroup& g) {
        g.axis = platform::RectTransform::Axis::Horizontal;
        g.controlChildWidth = true;
        g.controlChildHeight = true;
    });
    GameObject* noPlayer =
        HudPrefab::Box(world, "NoPlayer", legend->transform(), {{0.5f, 0.5f}, {0, 0}, {itemWidth, 100.0f}});
    noPlayer->AddComponent<platform::Image>([](platform::Image& i) {
        i.color = kNoPlayerColor;
        i.raycastTarget = false;
    });
    HudPrefab::Label(world, "Name", noPlayer->transform(), {{0.5f, 0.5f}, {0, 0}, {itemWidth, 100.0f}},
                     "None", 28.0f, Alignment::MiddleCenter, platform::FontFace::Bold);
    // The area ends at 0.69 x 1000 = 690 from the bottom, 20 below the legend, whose lower edge is
    // at 710. Two player rows with the buttons and the gaps need 2 x 150 + 110 + 2 x 24 = 458 of
    // it.
    GameObject* sliders =
        HudPrefab::Stretch(world, "PlayerSliders", players.content, {0.0f, 0.0f}, {1.0f, 0.69f});
    sliders->AddComponent<LayoutGroup>([](LayoutGroup& g) {
        g.axis = platform::RectTransform::Axis::Vertical;
        g.spacing = 24.0f;
        g.childAlignment = Alignment::UpperCenter;
        g.controlChildWidth = true;
    });
    // Gets three rectangles: the area of the rows, the "None" item and the whole legend. The
    // slider steps have to line up with the legend, so moving or resizing one of these concerns
    // the others.
    sliders->AddComponent<game::PlayerSliders>([&](game::PlayerSliders& p) {
        p.thisRectTransform = sliders->GetComponent<platform::RectTransform>();
        p.noPlayerRectTransform = noPlayer->GetComponent<platform::RectTransform>();
        p.legendrectTransform = legendRt;
    });
    // The buttons are a child of the sliders' column, not of the page as on the other pages, so
    // they move down as rows are added above them.
    GameObject* playerButtons =
        HudPrefab::Box(world, "Buttons", sliders->transform(), {{0.5f, 1.0f}, {0, 0}, {840.0f, 110.0f}});
    playerButtons->AddComponent<LayoutGroup>([](LayoutGroup& g) {
        g.axis = platform::RectTransform::Axis::Horizontal;
        g.spacing = 30.0f;
        g.childAlignment = Alignment::MiddleCenter;
    });
    const Place rowButton{{0.5f, 0.5f}, {0, 0}, {400.0f, 108.0f}};
    Button* playersBack = MenuButton(world, "Back", playerButtons->transform(), rowButton, "Back");
    Button* playersStart = MenuButton(world, "Start", playerButtons->transform(), rowButton, "Next");
    auto* selection = players.root->AddComponent<game::PlayerSelection>([&](game::PlayerSelection& p) {
        p.playerColors = links.palette;
        p.legendTransform = legend->transform();
        p.colorPrefab = Swatch();
        p.playerSlidersTransform = sliders->transform();
        p.playerSlider = PlayerRow();
        p.startButton = playerButtons; // the buttons' row stays after the sliders
        p.mainMenu = mainMenu;
        p.playerText = values.playerText;
    });
    // No first selection is named: the player rows come from the PlayerRow prefab, so there is no
    // slider yet that could be given here.
    players.root->AddComponent<game::SelectOnEnable>();
    playersStart->onClick.Add(selection, &game::PlayerSelection::StartButton);

    // 2: the level selection.
    Page level = MakePage(world, "LevelPanel", root->transform());
    HudPrefab::Label(world, "Title", level.content, {{0.5f, 1.0f}, {0, -55.0f}, {1000.0f, 110.0f}},
                     "Choose a track", kTitleSize, Alignment::MiddleCenter, platform::FontFace::Display);
    // Covers 120.5 to 323.5 below the top of the content box, between the title, which ends at
    // 110, and the rows, which start at 328.
    platform::Image* cover = HudPrefab::Panel(world, "Cover", level.content,
                                              {{0.5f, 1.0f}, {0, -222.0f}, {360.0f, 203.0f}}, Color::White());
    cover->preserveAspect = true;
    // Exactly full with two player slots: two rows of 140, two of 110 and three gaps of 8 make 280
    // + 220 + 24 = 524. The column covers 148 to 672 from the bottom, just above the buttons,
    // which end at 135. Another slot or a taller row means making room elsewhere.
    GameObject* levelRows =
        Column(world, "Rows", level.content, {{0.5f, 0.0f}, {0, 410.0f}, {900.0f, 524.0f}}, 8.0f);
    // The range 0 to 0 is a starting value, since the number of tracks is not used here. The score
    // page's slider has the same id; the two do not clash, because each listener is connected to
    // the page above it.
    game::PlayerSlider* mapSlider = LabelledSlider(world, "Track", levelRows->transform(), 0.0f, 0.0f,
                                                   game::LevelSelectionMenu::mapSliderId, listeners);
    game::PlayerSlider* lapsSlider =
        LabelledSlider(world, "Laps", levelRows->transform(), static_cast<float>(values.minLaps),
                       static_cast<float>(values.maxLaps), 1, listeners);
    // Sets the first position without sending a change, as the page that would receive it has not
    // been built.
    lapsSlider->GetSlider()->SetValueWithoutNotify(static_cast<float>(values.laps));
    // One row per player slot: a person's ghost, or the empty slot's computer opponent.
    std::vector<Ref<game::PlayerSlider>> slotRows;
    const std::vector<std::string>& opponentLevels = OpponentsPrefab::LevelNames();
    // The slider runs from 0 to the number of opponent levels, which is one step more than there
    // are names: three names give the steps 0 to 3. The ids count up from firstSlotSliderId, so
    // the slot is the id minus that base.
    for (int k = 0; k < game::GameManager::MaxPlayerNumber; ++k)
        slotRows.emplace_back(SlotSlider(world, "Slot" + std::to_string(k), levelRows->transform(),
                                         static_cast<float>(opponentLevels.size()),
                                         game::LevelSelection::firstSlotSliderId + k, listeners));
    GameObject* levelButtons = ButtonRow(world, level.content, 80.0f);
    Button* levelBack = MenuButton(world, "Back", levelButtons->transform(), rowButton, "Back");
    Button* levelStart = MenuButton(world, "Start", levelButtons->transform(), rowButton, "Race!");
    auto* levelSelection = level.root->AddComponent<game::LevelSelection>([&](game::LevelSelection& l) {
        l.mapSlider = mapSlider;
        l.lapsSlider = lapsSlider;
        l.mapCoverImage = cover;
        l.menuBackgroundImage = background->GetComponent<platform::Image>();
        l.lapString = values.lapString;
        l.slotSliders = slotRows;
        l.playerColors = links.palette;
        l.opponentLevels = opponentLevels;
    });
    level.root->AddComponent<game::SelectOnEnable>(
        [&](game::SelectOnEnable& s) { s.firstSelected = mapSlider->GetSlider(); });
    levelStart->onClick.Add(levelSelection, &game::LevelSelection::StartMap);
    // Listed from top to bottom as on the screen, the buttons being given separately as the row
    // beneath. A new slider row has to be added here as well, or it is left out of the linked
    // controls.
    std::vector<platform::Selectable*> levelSliders{mapSlider->GetSlider(), lapsSlider->GetSlider()};
    for (const auto& row : slotRows) levelSliders.push_back(row->GetSlider());
    game::MenuNavigation::Link(levelSliders, {levelBack, levelStart});

    // 3: the best times.
    Page scores = MakePage(world, "HighScorePanel", root->transform());
    HudPrefab::Label(world, "Title", scores.content, {{0.5f, 1.0f}, {0, -55.0f}, {1000.0f, 110.0f}},
                     "Best times", kTitleSize, Alignment::MiddleCenter, platform::FontFace::Display);
    GameObject* scoreTrack =
        HudPrefab::Box(world, "TrackRow", scores.content, {{0.5f, 1.0f}, {0, -185.0f}, {900.0f, 140.0f}});
    game::PlayerSlider* scoreSlider = LabelledSlider(world, "Track", scoreTrack->transform(), 0.0f, 0.0f,
                                                     game::LevelSelectionMenu::mapSliderId, listeners);
    // LabelledSlider anchors its row to the parent's top edge for a column, and this box has no
    // layout group. Centring the anchors puts the row exactly into the box of the same size;
    // without this it would sit half its height, 70 units, too high.
    scoreSlider->GetComponent<platform::RectTransform>()->anchorMin = {0.5f, 0.5f};
    scoreSlider->GetComponent<platform::RectTransform>()->anchorMax = {0.5f, 0.5f};
    // Ten lines of 52 and nine gaps of 2 make 520 + 18 = 538 of the 540 available, so a longer
    // list of places needs smaller lines or less space between them.
    GameObject* lines =
        Column(world, "Lines", scores.content, {{0.5f, 1.0f}, {0, -540.0f}, {900.0f, 540.0f}}, 2.0f);
    std::vector<Ref<Text>> lineTexts;
    // Without a score manager the page is still laid out, with ten empty lines.
    const int shownPlaces = links.highScoreManager ? links.highScoreManager->GetHighScoreLength() : 10;
    for (int i = 0; i < shownPlaces; ++i)
        lineTexts.emplace_back(HudPrefab::Label(world, "Line" + std::to_string(i), lines->transform(),
                                                {{0.5f, 1.0f}, {0, 0}, {900.0f, 52.0f}}, "", 40.0f));
    GameObject* scoreButtons = ButtonRow(world, scores.content, 80.0f);
    Button* scoresBack = MenuButton(world, "Back", scoreButtons->transform(), rowButton, "Back");
    Button* reset = MenuButton(world, "Reset", scoreButtons->transform(), rowButton, "Reset");
    // Lies over the area of the lines, not in their column, so showing or hiding it does not move
    // them. HighScoreMenu gets its object for that.
    Text* emptyNote =
        HudPrefab::Label(world, "NoTimes", scores.content, {{0.5f, 1.0f}, {0, -330.0f}, {900.0f, 60.0f}},
                         "No times on this track yet", 40.0f);
    emptyNote->color = {0.8f, 0.8f, 0.8f, 1.0f};
    auto* scoreMenu = scores.root->AddComponent<game::HighScoreMenu>([&](game::HighScoreMenu& m) {
        m.emptyNote = emptyNote->gameObject();
        m.highScoreManager = links.highScoreManager;
        m.highScores = lineTexts;
        m.playerColors = links.palette;
    });
    scores.root->AddComponent<game::HighScoreMapSelection>([&](game::HighScoreMapSelection& h) {
        h.mapSlider = scoreSlider;
        h.highScoreManager = links.highScoreManager;
        h.highScoreMenu = scoreMenu;
    });
    scores.root->AddComponent<game::SelectOnEnable>(
        [&](game::SelectOnEnable& s) { s.firstSelected = scoreSlider->GetSlider(); });
    reset->onClick.Add(scoreMenu, &game::HighScoreMenu::ResetHighScore);
    // Down from the track slider lands on Back, never on the button that deletes the times.
    game::MenuNavigation::Link({scoreSlider->GetSlider()}, {scoresBack, reset}, scoresBack);

    // 4: the tutorial.
    Page tutorial = MakePage(world, "TutorialPanel", root->transform());
    // The slides lie on top of each other in the same content box and all have the same name, so
    // their position in this list is what tells them apart.
    std::vector<Ref<GameObject>> slides;
    for (const SlideDef& def : kSlides) {
        GameObject* slide = HudPrefab::Stretch(world, "Slide", tutorial.content);
        HudPrefab::Label(world, "Title", slide->transform(), {{0.5f, 1.0f}, {0, -55.0f}, {1000.0f, 110.0f}},
                         def.title, kTitleSize, Alignment::MiddleCenter, platform::FontFace::Display);
        platform::Image* picture =
            HudPrefab::Panel(world, "Picture", slide->transform(),
                             {{0.5f, 1.0f}, {0, -375.0f}, {880.0f, 495.0f}}, Color::White());
        // The picture box is 880 x 495, which is 16:9. With the aspect preserved, a picture of
        // another shape is fitted into it undistorted.
        picture->sprite = LoadSprite(def.picture);
        picture->preserveAspect = true;
        HudPrefab::Label(world, "Text", slide->transform(), {{0.5f, 0.0f}, {0, 240.0f}, {980.0f, 150.0f}},
                         def.text, 38.0f);
        slides.emplace_back(slide);
    }
    GameObject* tutorialButtons = ButtonRow(world, tutorial.content, 80.0f);
    const Place smallButton{{0.5f, 0.5f}, {0, 0}, {290.0f, 108.0f}};
    // The object is called Previous while its caption reads "Back"; it steps one slide back, and
    // Skip is the button that serves as the way out of the tutorial.
    Button* previous = MenuButton(world, "Previous", tutorialButtons->transform(), smallButton, "Back");
    Button* skip = MenuButton(world, "Skip", tutorialButtons->transform(), smallButton, "Skip");
    Button* next = MenuButton(world, "Next", tutorialButtons->transform(), smallButton, "Next");
    auto* player = tutorial.root->AddComponent<game::TotorialPlayer>([&](game::TotorialPlayer& t) {
        t.introObjects = slides;
        t.mainMenu = mainMenu;
    });
    tutorial.root->AddComponent<game::SelectOnEnable>(
        [&](game::SelectOnEnable& s) { s.firstSelected = next; });
    previous->onClick.Add(player, &game::TotorialPlayer::PreviousSlide);
    next->onClick.Add(player, &game::TotorialPlayer::NextSlide);
    skip->onClick.Add(player, &game::TotorialPlayer::SkipButton);
    game::MenuNavigation::Link({}, {previous, skip, next});
    // Comes after the slides have been handed over, so that there is a list to go back to the
    // start of.
    player->ResetTutorial();

    // Every slider tells the page it sits on.
    for (game::SliderListener* l : listeners) {
        Transform* t = l->transform();
        while (t && !t->gameObject()->GetComponent<game::AbstractSliderListener>()) t = t->Parent();
        if (t) l->abstractSliderListener = t->gameObject()->GetComponent<game::AbstractSliderListener>();
    }

    // The position in this list is the page number used by the page buttons, the keys' list of
    // back buttons and GoToMenu. A page inserted in the middle shifts the numbers after it in all
    // of these places.
    mainMenu->menus = {title.root, players.root, level.root, scores.root, tutorial.root};
    // Runs parallel to menus: the entry at each index is the parent of the shared background for
    // that page.
    mainMenu->menusBackgroundParent = {title.root->transform(), players.root->transform(),
                                       level.root->transform(), scores.root->transform(),
                                       tutorial.root->transform()};
    mainMenu->background = background;
    mainMenu->gameManager = links.gameManager;

    // Page changes.
    const std::pair<Button*, int> pageButtons[] = {{play, 1},        {scoresButton, 3}, {tutorialButton, 4},
                                                   {playersBack, 0}, {levelBack, 1},    {scoresBack, 0}};
    // Start on the player page and on the level page are missing from the table on purpose of
    // their own handlers: they go through PlayerSelection and LevelSelection, which have choices
    // to take over first.
    for (const auto& [button, pageIndex] : pageButtons) {
        const int page = pageIndex; // a lambda may not capture a structured binding before clang 16
        // Open takes no page number, so the number is stored in a small component on the button
        // itself.
        auto* target = button->gameObject()->AddComponent<game::MenuPageButton>([&](game::MenuPageButton& m) {
            m.mainMenu = mainMenu;
            m.menuIndex = page;
        });
        button->onClick.Add(target, &game::MenuPageButton::Open);
    }
    optionsButton->onClick.Add(mainMenu, &game::MainMenu::GoToOptionMenu);
    quit->onClick.Add(mainMenu, &game::MainMenu::CloseApp);

    root->AddComponent<game::MainMenuKeys>([&](game::MainMenuKeys& k) {
        k.mainMenu = mainMenu;
        k.optionMenu = links.optionMenu;
        // One entry per page, in the order of mainMenu->menus. The title page has no way back,
        // hence the null, and the tutorial leaves through Skip, since its own "Back" button turns
        // slides.
        k.backButtons = {nullptr, playersBack, levelBack, scoresBack, skip};
    });
    // Opens the title page. This has to stay after the lists and the background have been handed
    // over, because the page number refers to them.
    mainMenu->GoToMenu(0);
    return parts;
}

game::FocusFrame* MenusPrefab::BuildFocusFrame(World& world, Transform* parent) {
    platform::BuildScope scope(world);
    GameObject* root = world.CreateGameObject("FocusFrame", parent);
    root->AddComponent<platform::RectTransform>();
    root->AddComponent<platform::Canvas>([](platform::Canvas& c) {
        c.referenceResolution = {1920.0f, 1080.0f};
        c.matchWidthOrHeight = 0.5f;
        c.sortingOrder = focusSortingOrder;
    });
    // Four separate edges rather than one picture, so the middle stays open. They are created at
    // the default place, 100 x 100 in the centre, and handed to FocusFrame.
    std::array<Ref<platform::Image>, 4> edges;
    for (size_t i = 0; i < edges.size(); ++i)
        edges[i] = HudPrefab::Box(world, "Edge" + std::to_string(i), root->transform(), {})
                       ->AddComponent<platform::Image>([](platform::Image& img) {
                           img.color = focusColor;
                           // The frame is sorted on a canvas of its own, so its edges must let
                           // pointers through to the control they surround.
                           img.raycastTarget = false;
                       });
    return root->AddComponent<game::FocusFrame>([&](game::FocusFrame& f) { f.edges = edges; });
}

// Adds the click sound beside whatever each button already does. It works on the buttons present
// at the time of the call, so it belongs after the menu is built; a button created later has to be
// given its sound separately. Without a root or a player it does nothing.
void MenusPrefab::AddClickSounds(GameObject* root, game::UISoundPlayer* player) {
    if (!root || !player) return;
    std::vector<Button*> buttons;
    // The true includes inactive objects. The pause and options panels are switched off at the end
    // of their builders, and their buttons would otherwise be passed over.
    root->GetComponentsInChildren(buttons, true);
    for (Button* b : buttons) b->onClick.Add(player, &game::UISoundPlayer::Play);
}

} // namespace scenes
