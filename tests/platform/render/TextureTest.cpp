#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/core/Log.h"
#include "platform/render/Texture.h"

using namespace platform;

namespace {

void ExpectColor(Color a, Color b, float eps = 1.0f / 255.0f) {
    EXPECT_NEAR(a.r, b.r, eps);
    EXPECT_NEAR(a.g, b.g, eps);
    EXPECT_NEAR(a.b, b.b, eps);
    EXPECT_NEAR(a.a, b.a, eps);
}

class TextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("tr-texture-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // A 4 x 3 PNG written by SDL itself: the top row red, the bottom row blue with a grey first
    // pixel, the middle row green with alpha rising to the right.
    std::filesystem::path WriteTestPng() {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 3, 32, SDL_PIXELFORMAT_RGBA32);
        EXPECT_NE(s, nullptr);
        auto put = [&](int x, int row, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
            Uint8* p = static_cast<Uint8*>(s->pixels) + row * s->pitch + x * 4;
            p[0] = r;
            p[1] = g;
            p[2] = b;
            p[3] = a;
        };
        for (int x = 0; x < 4; ++x) {
            put(x, 0, 255, 0, 0, 255);
            put(x, 1, 0, 255, 0, static_cast<Uint8>(x * 85));
            put(x, 2, 0, 0, 255, 255);
        }
        put(0, 2, 128, 128, 128, 255);
        const std::filesystem::path file = dir / "ground.png";
        EXPECT_EQ(IMG_SavePNG(s, file.string().c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
        return file;
    }

    std::filesystem::path dir;
};

TEST_F(TextureTest, PixelsOfALoadedPngAreReadFromTheBottomRowUp) {
    std::shared_ptr<Texture> t = Texture::Load(WriteTestPng());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Width(), 4);
    EXPECT_EQ(t->Height(), 3);
    ExpectColor(t->GetPixel(0, 0), Color::FromBytes(128, 128, 128));
    ExpectColor(t->GetPixel(3, 0), {0, 0, 1, 1});
    ExpectColor(t->GetPixel(2, 1), Color::FromBytes(0, 255, 0, 170));
    ExpectColor(t->GetPixel(1, 2), {1, 0, 0, 1});
    // Outside the image the edge pixel repeats (clamp), or the image wraps round.
    ExpectColor(t->GetPixel(-5, 99), {1, 0, 0, 1});
    t->wrapMode = Texture::WrapMode::Repeat;
    ExpectColor(t->GetPixel(4, 3), Color::FromBytes(128, 128, 128));
    ExpectColor(t->GetPixel(-1, -1), {1, 0, 0, 1});
    // The raw buffer keeps the file's order: its first row is the image's top row.
    EXPECT_EQ(t->Pixels()[0], 255);
    EXPECT_EQ(t->Pitch(), 16);
}

TEST_F(TextureTest, BilinearReadsBlendNeighbouringPixels) {
    std::shared_ptr<Texture> t = Texture::Load(WriteTestPng());
    ASSERT_NE(t, nullptr);
    // Pixel centres sit at (i + 0.5) / size.
    ExpectColor(t->GetPixelBilinear(1.5f / 4.0f, 0.5f / 3.0f), {0, 0, 1, 1});
    // Halfway between the bottom (blue) and middle (green, alpha 85) rows, at x = 1.
    ExpectColor(t->GetPixelBilinear(1.5f / 4.0f, 1.0f / 3.0f),
                {0, 0.5f, 0.5f, (1.0f + 85.0f / 255.0f) / 2.0f});
    t->filterMode = Texture::FilterMode::Point;
    ExpectColor(t->Sample(1.5f / 4.0f, 1.01f / 3.0f), Color::FromBytes(0, 255, 0, 85));
}

TEST_F(TextureTest, SharedLoadsGiveOneTexturePerFile) {
    const auto file = WriteTestPng();
    std::shared_ptr<Texture> a = Texture::LoadShared(file);
    std::shared_ptr<Texture> b = Texture::LoadShared(dir / "." / "ground.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_NE(Texture::Load(file), a);
}

TEST_F(TextureTest, AFileThatCannotBeReadGivesAMessageNamingItAndNoTexture) {
    const std::filesystem::path missing = dir / "no-such.png";
    const std::filesystem::path broken = dir / "broken.png";
    std::ofstream(broken) << "this is not an image";
    for (const auto& file : {missing, broken}) {
        SCOPED_TRACE(file.string());
        Log::StartCapture();
        EXPECT_EQ(Texture::Load(file), nullptr);
        EXPECT_EQ(Texture::LoadShared(file), nullptr);
        const std::string messages = Log::StopCapture();
        EXPECT_NE(messages.find(file.string()), std::string::npos) << messages;
    }
    Log::StartCapture();
    EXPECT_EQ(Texture::FromPixels(2, 2, std::vector<uint8_t>(15)), nullptr);
    EXPECT_FALSE(Log::StopCapture().empty());
}

// The ground tiles are written as RGB and small sprites may come as palettes: every colour type
// decodes to the same RGBA pixels (opaque where the file has no alpha), rows in the file's order.
TEST_F(TextureTest, EveryColourTypeDecodesToTheSamePixels) {
    struct Kind {
        const char* name;
        Uint32 format;
    };
    const Kind kinds[] = {{"rgb", SDL_PIXELFORMAT_RGB24},
                          {"rgba", SDL_PIXELFORMAT_RGBA32},
                          {"palette", SDL_PIXELFORMAT_INDEX8}};
    const Uint8 colours[3][3] = {{95, 100, 120}, {200, 170, 120}, {255, 255, 255}};
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, SDL_BITSPERPIXEL(kind.format), kind.format);
        ASSERT_NE(s, nullptr) << SDL_GetError();
        if (s->format->palette) {
            SDL_Color entries[3];
            for (int i = 0; i < 3; ++i) entries[i] = {colours[i][0], colours[i][1], colours[i][2], 255};
            SDL_SetPaletteColors(s->format->palette, entries, 0, 3);
        }
        for (int row = 0; row < 2; ++row)
            for (int x = 0; x < 3; ++x) {
                const Uint8* c = colours[(x + row) % 3];
                SDL_Rect one{x, row, 1, 1};
                SDL_FillRect(s, &one, SDL_MapRGBA(s->format, c[0], c[1], c[2], 255));
            }
        const auto file = dir / (std::string(kind.name) + ".png");
        ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
        std::shared_ptr<Texture> t = Texture::Load(file);
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(t->Width(), 3);
        ASSERT_EQ(t->Height(), 2);
        for (int row = 0; row < 2; ++row)
            for (int x = 0; x < 3; ++x) {
                const Uint8* c = colours[(x + row) % 3];
                // Row 0 of the file is the top row, y 1 from the bottom.
                ExpectColor(t->GetPixel(x, 1 - row), Color::FromBytes(c[0], c[1], c[2], 255));
            }
    }
}

// A file whose header is sound but whose pixel data is cut short or damaged is refused, naming the
// file, and leaves no texture.
TEST_F(TextureTest, APngWithDamagedPixelDataIsRefused) {
    const std::string whole = [&] {
        std::ifstream in(WriteTestPng(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    const std::size_t data = whole.find("IDAT");
    ASSERT_NE(data, std::string::npos);
    std::string flipped = whole;
    for (std::size_t i = data + 6; i < data + 14 && i < flipped.size(); ++i)
        flipped[i] = static_cast<char>(~flipped[i]);
    const std::pair<const char*, std::string> cases[] = {{"cut.png", whole.substr(0, data + 8)},
                                                         {"flipped.png", flipped}};
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const auto file = dir / name;
        std::ofstream(file, std::ios::binary) << bytes;
        Log::StartCapture();
        EXPECT_EQ(Texture::Load(file), nullptr);
        const std::string log = Log::StopCapture();
        EXPECT_NE(log.find(file.string()), std::string::npos) << log;
    }
}

std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

// The first 24 bytes of a PNG of the given size (signature, IHDR length, type, width, height).
std::string PngHeader(uint32_t w, uint32_t h) {
    std::string out = Bytes({0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'});
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xff));
    return out + Bytes({8, 6, 0, 0, 0, 0, 0, 0, 0});
}

// Tiny files that claim a huge canvas or are not what their name says: each must be refused from
// its header, before any pixel memory is asked for, with a message naming the file.
TEST_F(TextureTest, ImagesAreDecodedOnlyAsPngAndWithinThePixelBudget) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    };
    const Case cases[] = {
        // A GIF whose logical screen and image are 20000 x 20000.
        {"gif-in-disguise.png", "GIF89a" + Bytes({0x20, 0x4e, 0x20, 0x4e, 0, 0, 0, ',',  0,    0, 0,  0,
                                                  0x20, 0x4e, 0x20, 0x4e, 0, 2, 2, 0x4c, 0x01, 0, ';'}),
         "is not a PNG image"},
        {"svg-in-disguise.png", "<svg xmlns='http://www.w3.org/2000/svg' width='20000' height='20000'/>",
         "is not a PNG image"},
        {"huge.png", PngHeader(16384, 16384) + std::string(40, '\0'), "16384x16384 is outside"},
        {"no-width.png", PngHeader(0, 7) + std::string(40, '\0'), "0x7 is outside"},
        {"ground.bmp", "BM" + std::string(60, '\0'), "only .png images are read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir / c.name;
        std::ofstream(file, std::ios::binary) << c.bytes;
        Log::StartCapture();
        EXPECT_EQ(Texture::Load(file), nullptr);
        const std::string log = Log::StopCapture();
        EXPECT_NE(log.find(file.string()), std::string::npos) << log;
        EXPECT_NE(log.find(c.says), std::string::npos) << log;
    }
}

TEST_F(TextureTest, WrittenPixelsReadBackAndSurviveAPngRoundTrip) {
    Texture t(3, 2, Color::Black());
    const uint32_t before = t.Revision();
    t.SetPixel(2, 1, {0.2f, 0.4f, 0.6f, 1});
    t.SetPixel(7, 7, Color::White()); // outside: ignored
    EXPECT_GT(t.Revision(), before);
    ExpectColor(t.GetPixel(2, 1), {0.2f, 0.4f, 0.6f, 1});
    ASSERT_TRUE(t.SavePng(dir / "out.png"));
    std::shared_ptr<Texture> back = Texture::Load(dir / "out.png");
    ASSERT_NE(back, nullptr);
    ExpectColor(back->GetPixel(2, 1), {0.2f, 0.4f, 0.6f, 1});
    ExpectColor(back->GetPixel(0, 0), Color::Black());
    EXPECT_EQ(Texture(0, 5).Width(), 0);
    ExpectColor(Texture(0, 5).GetPixel(0, 0), Color::Clear());
}

} // namespace
