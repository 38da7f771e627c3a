#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMarkup.h"
#include "platform/ui/UiOverlay.h"

using namespace platform;

namespace {

struct Box {
    int left = 0, top = 0, right = -1, bottom = -1; // inclusive, rows counted from the top
    bool Empty() const { return right < left; }
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

// A 960 x 540 software screen under a canvas with the 1920 x 1080 reference: half a pixel per
// canvas unit, so wrong scaling shows.
class UiOverlayTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 960, kHeight = 540;

    void SetUp() override {
        auto r = Renderer::CreateSoftware(kWidth, kHeight);
        ASSERT_NE(r, nullptr);
        renderer = engine.AddSystem(std::move(r));
        renderer->AddOverlay(&overlay);
        canvas = MakeCanvas("Canvas", 0);
    }
    ~UiOverlayTest() override { Canvas::SetScreenSize({1920, 1080}); }

    Canvas* MakeCanvas(const std::string& name, int order) {
        GameObject* go = world.CreateGameObject(name);
        RectTransform::Ensure(go);
        return go->AddComponent<Canvas>([&](Canvas& c) { c.sortingOrder = order; });
    }
    // An object whose rectangle is r in canvas units (origin lower left).
    GameObject* Place(const std::string& name, Rectangle r, Canvas* parent = nullptr) {
        GameObject* go = world.CreateGameObject(name, (parent ? parent : canvas)->transform());
        go->AddComponent<RectTransform>([&](RectTransform& rt) {
            rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
            rt.anchoredPosition = {r.x, r.y};
            rt.sizeDelta = {r.width, r.height};
        });
        return go;
    }
    Image* MakeImage(Rectangle r, Color color, std::shared_ptr<Sprite> sprite = nullptr,
                     Canvas* parent = nullptr) {
        return Place("image", r, parent)->AddComponent<Image>([&](Image& i) {
            i.color = color;
            i.sprite = std::move(sprite);
        });
    }
    Text* MakeText(Rectangle r, const std::string& s, float size, TextAlignment alignment) {
        return Place("text", r)->AddComponent<Text>([&](Text& t) {
            t.text = s;
            t.fontSize = size;
            t.alignment = alignment;
            t.color = Color::White();
        });
    }
    // 2 x 2 texture: red lower left, green lower right, blue upper left, white upper right.
    std::shared_ptr<Sprite> Quadrants() {
        auto tex = std::make_shared<Texture>(2, 2);
        tex->SetPixel(0, 0, Color(1, 0, 0));
        tex->SetPixel(1, 0, Color(0, 1, 0));
        tex->SetPixel(0, 1, Color(0, 0, 1));
        tex->SetPixel(1, 1, Color(1, 1, 1));
        tex->filterMode = Texture::FilterMode::Point;
        return std::make_shared<Sprite>(tex, 100.0f);
    }

    void Draw() {
        engine.Frame(1.0 / 60.0);
        pixels.assign(static_cast<size_t>(kWidth * kHeight * 4), 0);
        ASSERT_EQ(
            SDL_RenderReadPixels(renderer->Sdl(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), kWidth * 4),
            0);
    }
    // Pixel (x, row from the top) of the last frame.
    Color At(int x, int y) const {
        const uint8_t* p = &pixels[static_cast<size_t>((y * kWidth + x) * 4)];
        return Color::FromBytes(p[0], p[1], p[2], p[3]);
    }
    // The bounding box of the bright pixels (the white text) inside a region of the screen.
    Box Bright(int x0 = 0, int y0 = 0, int x1 = kWidth - 1, int y1 = kHeight - 1) const {
        Box b{kWidth, kHeight, -1, -1};
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (At(x, y).g > 0.5f) {
                    b.left = std::min(b.left, x);
                    b.right = std::max(b.right, x);
                    b.top = std::min(b.top, y);
                    b.bottom = std::max(b.bottom, y);
                }
        return b;
    }
    static bool Near(Color c, Color want) {
        return std::abs(c.r - want.r) < 0.1f && std::abs(c.g - want.g) < 0.1f &&
               std::abs(c.b - want.b) < 0.1f;
    }

    UiOverlay overlay; // outlives the renderer, which keeps a pointer to it
    Engine engine;
    World& world = engine.GetWorld();
    Renderer* renderer = nullptr;
    Canvas* canvas = nullptr;
    std::vector<uint8_t> pixels;
};

TEST_F(UiOverlayTest, AnImageCoversTheRowsItsLowerLeftRectangleNames) {
    // Canvas (100, 100) + (200 x 100) is pixels x 50..149 and, counted from the top, rows
    // 540 - 100 = 440 .. 489.
    MakeImage({100, 100, 200, 100}, Color(1, 0, 0));
    Draw();
    EXPECT_EQ(Canvas::ScreenSize(), (Vector2{kWidth, kHeight}));
    EXPECT_TRUE(Near(At(50, 440), Color(1, 0, 0)));
    EXPECT_TRUE(Near(At(149, 489), Color(1, 0, 0)));
    EXPECT_TRUE(Near(At(100, 438), Color(0, 0, 0))); // above
    EXPECT_TRUE(Near(At(100, 491), Color(0, 0, 0))); // below
    EXPECT_TRUE(Near(At(48, 465), Color(0, 0, 0)));
    EXPECT_TRUE(Near(At(151, 465), Color(0, 0, 0)));
    EXPECT_EQ(overlay.lastDrawnGraphics, 1);
}

TEST_F(UiOverlayTest, TextSitsAtItsAlignmentInsideTheRectangleAtTheScaledSize) {
    // Canvas rectangle (1000, 600) + (600 x 300): pixels x 500..799, rows 90..239. 80 canvas
    // units are 40 pixels: a capital H is about 29 pixels tall (58 if the scale were ignored).
    const struct {
        TextAlignment alignment;
        const char* name;
    } cases[] = {{TextAlignment::UpperLeft, "upper left"},
                 {TextAlignment::MiddleCenter, "middle centre"},
                 {TextAlignment::LowerRight, "lower right"}};
    Text* text = MakeText({1000, 600, 600, 300}, "HH", 80, TextAlignment::UpperLeft);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        text->alignment = c.alignment;
        Draw();
        const Box all = Bright();
        ASSERT_FALSE(all.Empty());
        EXPECT_GE(all.left, 500);
        EXPECT_LE(all.right, 799);
        EXPECT_GE(all.top, 90);
        EXPECT_LE(all.bottom, 239);
        EXPECT_GT(all.Height(), 22);
        EXPECT_LT(all.Height(), 36);
        switch (c.alignment) {
        case TextAlignment::UpperLeft:
            EXPECT_LE(all.left, 506);
            EXPECT_LE(all.top, 90 + 14); // the space above the capitals in the line
            break;
        case TextAlignment::MiddleCenter:
            EXPECT_NEAR((all.left + all.right) / 2.0, 649.5, 4.0);
            EXPECT_NEAR((all.top + all.bottom) / 2.0, 164.5, 8.0);
            break;
        default:
            EXPECT_GE(all.right, 793);
            EXPECT_GE(all.bottom, 239 - 14); // the descent below the baseline
            break;
        }
    }
}

TEST_F(UiOverlayTest, UnderlineRunsAreDrawnAndPlainTextShowsTheTags) {
    // Underlined spaces draw nothing but the underline: a thin bar.
    MakeText({0, 800, 960, 200}, "<u>    </u>", 80, TextAlignment::MiddleLeft);
    Text* tagged = MakeText({0, 400, 1920, 200}, "<u>x</u>", 80, TextAlignment::MiddleLeft);
    Draw();
    const Box bar = Bright(0, 40, kWidth - 1, 139);
    ASSERT_FALSE(bar.Empty());
    EXPECT_LE(bar.Height(), 4);
    EXPECT_GT(bar.Width(), 30); // four spaces of about 13 pixels
    const Box rich = Bright(0, 240, kWidth - 1, 339);
    ASSERT_FALSE(rich.Empty());

    tagged->richText = false;
    Draw();
    const Box plain = Bright(0, 240, kWidth - 1, 339);
    EXPECT_GT(plain.Width(), rich.Width() * 4); // "<u>x</u>" written out is eight characters
}

TEST_F(UiOverlayTest, SpritesStretchTheRightWayUpAndFillsRevealThePicture) {
    // Pixels x 100..299, rows 240..439; the quadrant centres are 50 pixels in.
    const Rectangle rect{200, 200, 400, 400};
    const struct {
        const char* name;
        Image::Type type;
        Image::FillMethod method;
        int origin;
        float amount;
        Color upperLeft, upperRight, lowerLeft, lowerRight; // black: not drawn
    } cases[] = {
        {"whole", Image::Type::Simple, Image::FillMethod::Horizontal, 0, 1.0f, Color(0, 0, 1), Color(1, 1, 1),
         Color(1, 0, 0), Color(0, 1, 0)},
        {"left half", Image::Type::Filled, Image::FillMethod::Horizontal, 0, 0.5f, Color(0, 0, 1),
         Color(0, 0, 0), Color(1, 0, 0), Color(0, 0, 0)},
        {"right half", Image::Type::Filled, Image::FillMethod::Horizontal, 1, 0.5f, Color(0, 0, 0),
         Color(1, 1, 1), Color(0, 0, 0), Color(0, 1, 0)},
        {"bottom half", Image::Type::Filled, Image::FillMethod::Vertical, 0, 0.5f, Color(0, 0, 0),
         Color(0, 0, 0), Color(1, 0, 0), Color(0, 1, 0)},
        {"top half", Image::Type::Filled, Image::FillMethod::Vertical, 1, 0.5f, Color(0, 0, 1),
         Color(1, 1, 1), Color(0, 0, 0), Color(0, 0, 0)},
    };
    Image* image = MakeImage(rect, Color::White(), Quadrants());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        image->type = c.type;
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillAmount = c.amount;
        Draw();
        EXPECT_TRUE(Near(At(150, 290), c.upperLeft));
        EXPECT_TRUE(Near(At(250, 290), c.upperRight));
        EXPECT_TRUE(Near(At(150, 390), c.lowerLeft));
        EXPECT_TRUE(Near(At(250, 390), c.lowerRight));
    }
}

TEST_F(UiOverlayTest, PreserveAspectCentresTheSpriteAndTheColourTintsIt) {
    // A square sprite in a 400 x 200 pixel rectangle (x 100..499) keeps to the middle 200.
    Image* image = MakeImage({200, 200, 800, 400}, Color(1, 1, 1, 1), Quadrants());
    image->preserveAspect = true;
    image->color = Color(1, 0, 0, 1); // a red tint leaves only the red channel
    Draw();
    EXPECT_TRUE(Near(At(150, 340), Color(0, 0, 0)));
    EXPECT_TRUE(Near(At(450, 340), Color(0, 0, 0)));
    EXPECT_TRUE(Near(At(250, 390), Color(1, 0, 0))); // the red quadrant
    EXPECT_TRUE(Near(At(350, 290), Color(1, 0, 0))); // white, tinted red
    EXPECT_TRUE(Near(At(250, 290), Color(0, 0, 0))); // blue, tinted red
}

TEST_F(UiOverlayTest, HigherCanvasesDrawOverAndLaterSiblingsOverEarlierOnes) {
    Canvas* top = MakeCanvas("Top", 5); // made first, but sorted above the default canvas
    MakeImage({0, 0, 400, 400}, Color(1, 0, 0), nullptr, top);
    MakeImage({0, 0, 800, 800}, Color(0, 1, 0));
    MakeImage({0, 0, 800, 200}, Color(0, 0, 1)); // later sibling over the green one
    Draw();
    EXPECT_TRUE(Near(At(50, 520), Color(1, 0, 0)));
    EXPECT_TRUE(Near(At(300, 520), Color(0, 0, 1)));
    EXPECT_TRUE(Near(At(300, 300), Color(0, 1, 0)));
    EXPECT_EQ(overlay.lastDrawnGraphics, 3);
}

TEST(UiOverlayRunsTest, PiecesMatchTheMarkupParser) {
    const char* cases[] = {"",        "plain",        "1. <u>Red</u> 01:02:03", "<u>all</u>",
                           "<u>open", "stray </u> x", "<u>a<u>b</u>c</u>d",     "<u></u>empty",
                           "a <u",    "</u></u><u>",  "<u>x</u><u>y</u>",       "<U>x</U>"};
    for (const char* text : cases) {
        std::vector<TextMarkup::Run> runs;
        UiOverlay::VisitRuns(text, true, [&](std::string_view piece, bool underline) {
            EXPECT_FALSE(piece.empty()) << text;
            if (!runs.empty() && runs.back().underline == underline)
                runs.back().text += piece;
            else
                runs.push_back({std::string(piece), underline});
        });
        EXPECT_EQ(runs, TextMarkup::Parse(text)) << text;
    }
    std::string plain;
    UiOverlay::VisitRuns("<u>x</u>", false, [&](std::string_view piece, bool underline) {
        EXPECT_FALSE(underline);
        plain += piece;
    });
    EXPECT_EQ(plain, "<u>x</u>");
}

} // namespace
