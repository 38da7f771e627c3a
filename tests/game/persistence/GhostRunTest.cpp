// The ghost's run: interpolation on the race clock, its stored form read back, refusals of damaged
// text, and the store's rule (the faster run is kept; a damaged one goes, and only it).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/persistence/GhostRun.h"
#include "game/persistence/GhostStore.h"
#include "game/persistence/HighScoreManager.h"
#include "platform/app/Engine.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

using game::GhostRun;
using game::GhostStore;
using platform::PlayerPrefs;

namespace {

// Builds a repeatable run from the sample index alone. The race time is taken as given and not
// derived from count, so a caller wanting both to agree passes (count - 1) / rate: 400 samples at
// 20 per second span 399 / 20 = 19.95 s.
GhostRun MakeRun(size_t count, float raceTime, int rate = 20) {
    GhostRun run;
    run.sampleRate = rate;
    run.raceTime = raceTime;
    run.playerName = "Red";
    for (size_t i = 0; i < count; ++i) {
        GhostRun::Pose p;
        p.position = {static_cast<float>(i) * 0.7f, -3.0f + static_cast<float>(i % 7)};
        // The angle falls from 3.1 in steps of 0.11 and passes minus pi at i = 57 (3.1 - 6.27 =
        // -3.17), then starts again at i = 60.
        p.angle = 3.1f - 0.11f * static_cast<float>(i % 60); // crosses the half turn
        // The side changes every ten samples (0, 1, 2, 0 and so on). The rope repeats every 4
        // samples and visibility every 13, so the states meet in varying combinations.
        p.side = static_cast<int>(i / 10 % 3);
        p.ropeOut = i % 4 < 2;
        p.hookPoint = p.position + platform::Vector2{2.5f, -4.25f};
        p.shown = i % 13 != 5;
        // Samples are rounded to the stored precision before they are kept. Without this, the
        // exact comparisons after a decode could fail on rounding alone.
        run.samples.push_back(GhostRun::Quantised(p));
    }
    return run;
}

// Encode writes into a string passed to it; returning that string lets tests use the text inside
// an expression.
std::string Encoded(const GhostRun& run) {
    std::string text;
    run.Encode(text);
    return text;
}

// Preferences are reached through static calls and outlive a test, so they are emptied before and
// after each one. A faster ghost left behind would make a later Offer fail.
class GhostStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::SetStore(nullptr);
        PlayerPrefs::DeleteAll();
    }
    void TearDown() override { PlayerPrefs::DeleteAll(); }
};

} // namespace

TEST(GhostRun, StoredFormReadsBackEverySampleExactly) {
    const GhostRun run = MakeRun(400, 19.95f);
    GhostRun back;
    std::string reason;
    ASSERT_TRUE(GhostRun::Decode(Encoded(run), back, &reason)) << reason;
    EXPECT_EQ(back.sampleRate, 20);
    EXPECT_EQ(back.raceTime, run.raceTime);
    EXPECT_EQ(back.playerName, "Red");
    ASSERT_EQ(back.samples.size(), run.samples.size());
    for (size_t i = 0; i < run.samples.size(); ++i) {
        const GhostRun::Pose& a = run.samples[i];
        const GhostRun::Pose& b = back.samples[i];
        EXPECT_EQ(a.position, b.position) << i;
        EXPECT_FLOAT_EQ(a.angle, b.angle) << i;
        EXPECT_EQ(a.side, b.side) << i;
        EXPECT_EQ(a.ropeOut, b.ropeOut) << i;
        EXPECT_EQ(a.shown, b.shown) << i;
        // The hook point counts only while the rope is out, and it gets a small tolerance where
        // the position must match exactly.
        if (a.ropeOut) {
            EXPECT_NEAR((a.hookPoint - b.hookPoint).Magnitude(), 0.0f, 1e-4f) << i;
        }
    }
}

TEST(GhostRun, AMinuteTakesTwentyFiveThousandSixHundredBytesOfText) {
    // A minute at 20 samples per second has 60 * 20 + 1 = 1201 samples, both ends included. In
    // base64, 25600 characters carry 19200 bytes, or about 16 bytes a sample.
    const GhostRun minute = MakeRun(1201, 60.0f);
    const size_t bytes = Encoded(minute).size();
    EXPECT_NEAR(static_cast<double>(bytes), 25600.0, 100.0);
    // The longest run allowed must still fit the text limit, because Decode refuses longer text
    // and such a ghost could never be read back.
    EXPECT_LE(Encoded(MakeRun(GhostRun::maxSamples, 299.9f)).size(), GhostRun::maxTextBytes);
}

TEST(GhostRun, PoseBetweenSamplesIsInterpolatedAndTheStatesAreTheEarlierSamples) {
    // At 10 samples per second sample 1 lies at 0.1 s, so 0.05 s is exactly halfway between the
    // first two.
    GhostRun run = MakeRun(3, 0.1f, 10);
    run.samples[0].position = {0, 0};
    run.samples[1].position = {1, 2};
    run.samples[0].angle = 3.0f;
    run.samples[1].angle = -3.0f; // the short way is across the half turn
    run.samples[0].side = 1;
    run.samples[1].side = 2;
    run.samples[0].shown = run.samples[1].shown = true;
    const GhostRun::Pose at0 = run.At(0.0f);
    EXPECT_EQ(at0.position, run.samples[0].position);
    const GhostRun::Pose mid = run.At(0.05f);
    EXPECT_NEAR(mid.position.x, 0.5f, 1e-5f);
    EXPECT_NEAR(mid.position.y, 1.0f, 1e-5f);
    // From 3.0 to -3.0 the short way is 2 pi - 6 = 0.283, and half of it leads to 3.1416. A plain
    // average would give 0. The sign at the half turn may be either, hence the absolute value.
    EXPECT_NEAR(std::fabs(mid.angle), 3.14159f, 2e-3f);
    EXPECT_EQ(mid.side, 1);
    const GhostRun::Pose at1 = run.At(0.1f);
    EXPECT_EQ(at1.position, run.samples[1].position);
    EXPECT_EQ(at1.side, 2);
    // Past the last sample the run is over: the ghost is not shown.
    EXPECT_FALSE(run.At(5.0f).shown);
    // A time before the start is held at the first sample.
    EXPECT_EQ(run.At(-1.0f).position, run.samples[0].position);
}

TEST(GhostRun, DamagedTextIsRefusedWithAReason) {
    const std::string good = Encoded(MakeRun(50, 2.45f));
    // Swaps one character for another base64 letter. Length and alphabet stay valid, so the damage
    // shows only in the decoded content.
    auto flip = [&](size_t at) {
        std::string t = good;
        t[at] = t[at] == 'A' ? 'B' : 'A';
        return t;
    };
    // Each case spoils one property. The cut removes eight characters, two whole groups of four,
    // and the misplaced padding replaces one group, so neither is caught by a broken group length.
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"not base64", std::string(good.size(), '!')},
        {"cut short", good.substr(0, good.size() - 8)},
        {"a flipped byte in the samples", flip(good.size() / 2)},
        {"a flipped byte in the header", flip(5)},
        {"too long", std::string(GhostRun::maxTextBytes + 4, 'A')},
        {"padding in the middle", good.substr(0, 8) + "AA==" + good.substr(12)},
        {"another record", "QUJDRA=="},
    };
    for (const Case& c : cases) {
        // The output starts with three samples, so finding it empty proves that a refusal clears
        // it and no old or half-read run stays behind.
        GhostRun out = MakeRun(3, 0.1f);
        std::string reason;
        EXPECT_FALSE(GhostRun::Decode(c.text, out, &reason)) << c.what;
        EXPECT_FALSE(reason.empty()) << c.what;
        EXPECT_TRUE(out.samples.empty()) << c.what;
    }
}

TEST_F(GhostStoreTest, AFasterRunReplacesTheStoredGhostASlowerOneDoesNot) {
    EXPECT_TRUE(GhostStore::Offer("Desert", MakeRun(1001, 50.0f)));
    EXPECT_FALSE(GhostStore::Offer("Desert", MakeRun(1201, 60.0f)));
    EXPECT_FALSE(GhostStore::Offer("Desert", MakeRun(1001, 50.0f))); // a tie keeps the older run
    GhostRun stored;
    ASSERT_EQ(GhostStore::Load("Desert", stored), GhostStore::LoadResult::Loaded);
    EXPECT_EQ(stored.raceTime, 50.0f);
    EXPECT_TRUE(GhostStore::Offer("Desert", MakeRun(801, 40.0f)));
    ASSERT_EQ(GhostStore::Load("Desert", stored), GhostStore::LoadResult::Loaded);
    EXPECT_EQ(stored.raceTime, 40.0f);
    // Each track keeps its own.
    EXPECT_FALSE(GhostStore::Has("Forest"));
}

TEST_F(GhostStoreTest, ADamagedGhostIsDiscardedAndTheBestTimesStay) {
    // Best times share the preferences with the ghost under keys of their own; these two entries
    // would show a discard that deletes too much.
    PlayerPrefs::SetFloat("HighScoreDesert0Time", 42.5f);
    PlayerPrefs::SetString("HighScoreDesert0TimeName", "Red");
    std::string text = Encoded(MakeRun(100, 4.95f));
    text[text.size() / 3] ^= 1;
    PlayerPrefs::SetString(GhostStore::Key("Desert"), text);
    GhostRun out;
    EXPECT_EQ(GhostStore::Load("Desert", out), GhostStore::LoadResult::Discarded);
    EXPECT_TRUE(out.Empty());
    EXPECT_FALSE(GhostStore::Has("Desert"));
    EXPECT_EQ(PlayerPrefs::GetFloat("HighScoreDesert0Time"), 42.5f);
    EXPECT_EQ(PlayerPrefs::GetString("HighScoreDesert0TimeName"), "Red");
    // A number where the text should be is damage too; a faster run may then take the place.
    PlayerPrefs::SetInt(GhostStore::Key("Desert"), 7);
    EXPECT_EQ(GhostStore::Load("Desert", out), GhostStore::LoadResult::Discarded);
    EXPECT_TRUE(GhostStore::Offer("Desert", MakeRun(100, 4.95f)));
}

// A stored ghost is judged by its header's time first: damage behind a slower header still gives
// way to a faster run, and damage behind a faster header is found and discarded, as is a text
// too short to have a header.
TEST_F(GhostStoreTest, AnOfferJudgesTheStoredHeaderAndStillFindsDamage) {
    // Field taken also decides which time must be stored at the end. In the third case the
    // header's 30 beats the offered 40, so the offer succeeds only because the damage is found.
    struct Case {
        const char* what;
        float storedTime;
        bool damaged;
        float offeredTime;
        bool taken;
    } cases[] = {
        {"a faster run over a sound slower one", 50.0f, false, 40.0f, true},
        {"a faster run over a damaged slower one", 50.0f, true, 40.0f, true},
        {"a slower run under a damaged faster one", 30.0f, true, 40.0f, true},
        {"a slower run under a sound faster one", 30.0f, false, 40.0f, false},
    };
    for (const Case& c : cases) {
        std::string text = Encoded(MakeRun(1001, c.storedTime));
        // The middle of the text lies in the samples, so the header's time stays readable and only
        // the data behind it is damaged.
        if (c.damaged) text[text.size() / 2] ^= 1;
        PlayerPrefs::SetString(GhostStore::Key("Desert"), text);
        EXPECT_EQ(GhostStore::Offer("Desert", MakeRun(1001, c.offeredTime)), c.taken) << c.what;
        GhostRun stored;
        // The text is stored afresh for each case, and each must end with a ghost that loads: a
        // refused offer leaves the old one whole.
        ASSERT_EQ(GhostStore::Load("Desert", stored), GhostStore::LoadResult::Loaded) << c.what;
        EXPECT_EQ(stored.raceTime, c.taken ? c.offeredTime : c.storedTime) << c.what;
    }
    PlayerPrefs::SetString(GhostStore::Key("Desert"), "VFJHSA==");
    EXPECT_TRUE(GhostStore::Offer("Desert", MakeRun(100, 4.95f)));
}

TEST_F(GhostStoreTest, ResettingATracksBestTimesRemovesItsGhostOnly) {
    GhostStore::Offer("Desert", MakeRun(100, 4.95f));
    GhostStore::Offer("Forest", MakeRun(100, 4.95f));
    platform::Engine engine;
    auto* scores = engine.GetWorld().CreateGameObject("Scores")->AddComponent<game::HighScoreManager>();
    // Clearing works on the track that is loaded, so Desert is loaded and given a saved time
    // first. Its ghost then goes through ClearHighScores alone, with no call to the ghost store
    // here.
    scores->LoadHighScore("Desert");
    scores->SetPlayerName("Red");
    scores->ReturnRank(4.95f);
    scores->SaveScore();
    scores->ClearHighScores();
    EXPECT_FALSE(GhostStore::Has("Desert"));
    EXPECT_TRUE(GhostStore::Has("Forest"));
}
