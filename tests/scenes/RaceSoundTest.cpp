// A two-player race on Desert heard through the loopback device: every frame's sound is rendered
// and kept, and each race event is looked for in the frames that follow it.
//
// The race is scripted so that every event happens whatever the driving rules of the day: an input
// script aims, throws, lets go and flips for both players through their own axes, and the test
// moves each car on to the next checkpoint on a fixed beat (placed at the checkpoint's entry,
// facing down the road at speed, so the car drives through it), which gives laps and finishes. Once,
// the second car is held still with a hot engine until it blows up.
//
// An event's sound is found by correlating the output that follows the event's frame with the
// event's own sound file: the other sounds of the race (engines, the other car, the ambience, the
// music) are unrelated to it, so a high correlation says that this sound is in the mix.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/audio/CarEventSounds.h"
#include "game/audio/SoundEffect.h"
#include "game/flow/GameManager.h"
#include "game/hook/RopeScript.h"
#include "game/hook/ThrowHook.h"
#include "game/race/Checkpoint.h"
#include "game/race/LevelSetup.h"
#include "game/race/RaceTracker.h"
#include "game/race/Tracker.h"
#include "game/vehicle/CarEngine.h"
#include "game/vehicle/FrictionDetection.h"
#include "platform/app/Engine.h"
#include "platform/audio/AudioEngineSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/InputConfig.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/EventSystem.h"
#include "scenes/HeadlessGame.h"
#include "scenes/RaceRunner.h"
#include "scenes/RopePrefabs.h"
#include "scenes/Tuning.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

const fs::path kSource = TR_TEST_SOURCE_DIR;
constexpr int kRate = 44100;
constexpr int kBlock = kRate / 60; // samples rendered after each frame of 1/60 s

// Tilts a signal towards its highs (a first difference): engines, rumble and wind are mostly low, the
// events' sounds are told apart by their brighter parts.
std::vector<float> Emphasised(std::vector<float> x) {
    for (size_t i = x.size(); i-- > 1;) x[i] -= 0.95f * x[i - 1];
    return x;
}

std::vector<float> ReadSound(const std::string& file) {
    SF_INFO info{};
    SNDFILE* sf = sf_open((kSource / "assets" / file).string().c_str(), SFM_READ, &info);
    if (!sf) return {};
    std::vector<float> samples(static_cast<size_t>(info.frames * info.channels));
    sf_readf_float(sf, samples.data(), info.frames);
    sf_close(sf);
    return info.channels == 1 ? samples : std::vector<float>{};
}

// The best normalised correlation of the loudest tenth of a second in the opening of `sound` with the
// mono mix, the
// sound taken to start within two blocks of `from` (a voice starts at the beginning of the next
// block, give or take the device's update).
float Correlation(const std::vector<float>& mix, size_t from, const std::vector<float>& sound) {
    const size_t length = std::min<size_t>(kRate / 10, sound.size());
    size_t part = 0;
    double energy = 0.0;
    const size_t opening = std::min<size_t>(sound.size(), kRate * 4 / 10); // what follows the event's frame
    for (size_t start = 0; start + length <= opening; start += length / 4) {
        double e = 0.0;
        for (size_t k = 0; k < length; ++k) e += double(sound[start + k]) * sound[start + k];
        if (e > energy) {
            energy = e;
            part = start;
        }
    }
    float best = 0.0f;
    const size_t lags = std::getenv("TR_LAG") ? 60 * kBlock : 2 * kBlock;
    size_t bestLag = 0;
    for (size_t lag = 0; lag <= lags && from + part + lag + length <= mix.size(); ++lag) {
        double dot = 0.0, heard = 0.0;
        for (size_t k = 0; k < length; ++k) {
            const double m = mix[from + part + lag + k];
            dot += m * sound[part + k];
            heard += m * m;
        }
        if (heard > 0.0 && energy > 0.0 && dot / std::sqrt(heard * energy) > best) {
            best = static_cast<float>(dot / std::sqrt(heard * energy));
            bestLag = lag;
        }
    }
    if (std::getenv("TR_LAG")) std::printf("best lag %zu blocks\n", bestLag / kBlock);
    return best;
}

// The engine loop plays from wherever it has got to: the best correlation over every point of the loop.
float LoopCorrelation(const std::vector<float>& mix, size_t from, const std::vector<float>& loop, size_t length) {
    double heard = 0.0;
    for (size_t k = 0; k < length; ++k) heard += double(mix[from + k]) * mix[from + k];
    float best = 0.0f;
    for (size_t offset = 0; offset < loop.size(); offset += 2) {
        double dot = 0.0, energy = 0.0;
        for (size_t k = 0; k < length; ++k) {
            const double s = loop[(offset + k) % loop.size()];
            dot += double(mix[from + k]) * s;
            energy += s * s;
        }
        if (heard > 0.0 && energy > 0.0) best = std::max(best, static_cast<float>(dot / std::sqrt(heard * energy)));
    }
    return best;
}

struct EventLog : Object {
    std::map<std::string, std::vector<int>> frames;
    int now = 0;
    void Lap() { frames["lap"].push_back(now); }
    void Finished(int, int, float) { frames["finish"].push_back(now); }
    void Death() { frames["explosion"].push_back(now); }
};

// Aim, throw, let go and flip for each player, through the axes the keyboard drives.
std::string Script(int first, int last, int period) {
    std::ostringstream s;
    s << "{\"version\": 1, \"events\": [";
    bool comma = false;
    auto add = [&](const std::string& event) {
        s << (comma ? ", " : "") << event;
        comma = true;
    };
    for (int player = 0; player < 2; ++player) {
        for (int at = first + player * period / 2; at + period < last; at += period) {
            const std::string p = std::to_string(player);
            const float aim = ((at / period) % 2 == 0) ? 1.0f : -1.0f;
            add("{\"axis\": \"Vertical\", \"player\": " + p + ", \"value\": " + std::to_string(aim) +
                ", \"frames\": [" + std::to_string(at) + ", " + std::to_string(at + 40) + "]}");
            add("{\"axis\": \"Horizontal\", \"player\": " + p + ", \"value\": -1, \"frame\": " +
                std::to_string(at + 45) + "}");
            add("{\"axis\": \"Horizontal\", \"player\": " + p + ", \"value\": -1, \"frame\": " +
                std::to_string(at + 110) + "}");
            add("{\"axis\": \"Horizontal\", \"player\": " + p + ", \"value\": 1, \"frame\": " +
                std::to_string(at + 170) + "}");
        }
    }
    s << "]}";
    return s.str();
}

TEST(RaceSound, EveryEventIsHeardInAMixedTwoPlayerRaceAndNothingClips) {
    PlayerPrefs::SetStore(nullptr);
    PlayerPrefs::DeleteAll();
    constexpr int kStart = 240;   // frames: the race has started by then
    constexpr int kBeat = 50;     // frames a car has for each checkpoint
    constexpr int kEnd = 4000;    // the race is over well before
    constexpr int kHoldAt = 600;  // the second car is held still from here until it blows up
    Engine engine;
    {
        // The game's headless systems, with a loopback device that the test renders itself.
        auto* input = engine.AddSystem(std::make_unique<InputSystem>(InputConfig::LoadFromAssets()));
        input->AddSource(ScriptedInput::Parse(Script(kStart + 20, kEnd, 400), "race sound script"));
        engine.AddSystem(std::make_unique<EventSystem>(engine.GetWorld()));
        auto* physics = engine.AddSystem(std::make_unique<PhysicsWorld2D>());
        scenes::RopePrefabs::ApplyPhysics(*physics, scenes::RopePrefabs::LoadRopeSettings(scenes::Tuning::Game()));
        AudioSystemDef audio;
        audio.forceLoopback = true;
        audio.renderLoopbackInUpdate = false;
        engine.AddSystem(std::make_unique<AudioEngineSystem>(audio));
        engine.AddSystem(std::make_unique<TweenSystem>());
    }
    scenes::HeadlessGame::Boot(engine);
    AudioSystem* audio = AudioSystem::Current();
    ASSERT_NE(audio, nullptr);

    ASSERT_EQ(audio->Frequency(), kRate);

    std::string error;
    ASSERT_TRUE(scenes::RaceRunner::Start({0, 2, 2}, &error)) << error;
    game::GameManager* manager = game::GameManager::Instance.Get();
    ASSERT_NE(manager, nullptr);

    std::vector<float> mix; // mono: left + right
    float peak = 0.0f;
    int peakFrame = 0;
    double squares = 0.0;
    std::vector<float> block(2 * kBlock);
    EventLog log;
    std::vector<game::Tracker*> cars;
    std::vector<Vector3> entries, headings;
    std::vector<float> depths;
    struct HookState {
        bool ropes = false, grip = false;
    };
    std::vector<HookState> hooks(2);
    std::vector<int> sides(2, 0);
    std::map<std::string, std::vector<int>> engineStarts;
    std::vector<int> next(2, 1); // the checkpoint each car goes to next
    int holdUntil = -1;
    bool held = false;

    for (int frame = 0; frame < kEnd; ++frame) {
        log.now = frame;
        if (const char* mute = std::getenv("TR_SOUND_MUTE")) {
            for (const char* g : {"Music", "Sound", "Atmo"})
                if (std::string(mute).find(g) != std::string::npos) audio->Mixer().SetFloat(g, -80.0f);
        }
        if (frame == kStart) {
            // The race is built: hook the test's ears to the cars and read the checkpoints.
            ASSERT_TRUE(manager->isInGame);
            ASSERT_EQ(manager->curPlayerTrackers.size(), 2u);
            for (auto& ref : manager->curPlayerTrackers) cars.push_back(ref.Get());
            for (game::Tracker* car : cars) {
                car->lapUp.Add(&log, &EventLog::Lap);
                car->GetComponent<game::CarEngine>()->OnDeath.Add(&log, &EventLog::Death);
            }
            manager->raceTracker->playerFinished.Add(&log, &EventLog::Finished);
            // Pitches stay as recorded, so the output can be compared with the files.
            std::vector<game::SoundEffect*> effects;
            engine.GetWorld().FindObjectsOfType(effects, true);
            for (game::SoundEffect* e : effects) e->doRandomizePitch = false;
            const game::LevelSetup* level = game::LevelSetup::Instance.Get();
            ASSERT_NE(level, nullptr);
            for (const auto& cp : level->Checkpoints()) {
                Transform* t = cp->GetThisTransform();
                const auto* box = t->gameObject()->GetComponent<BoxCollider2D>();
                ASSERT_NE(box, nullptr);
                entries.push_back(t->Position());
                headings.push_back(t->Up());
                depths.push_back(box->size.y);
            }
        }
        if (frame >= kStart) {
            for (size_t i = 0; i < cars.size(); ++i) {
                Transform* car = cars[i]->transform();
                auto* body = car->gameObject()->GetComponent<Rigidbody2D>();
                auto* engineOf = car->gameObject()->GetComponent<game::CarEngine>();
                if (i == 1 && frame == kHoldAt) {
                    engineOf->heat = 0.9f * engineOf->maxHeat;
                    holdUntil = frame + 240;
                    held = true;
                }
                if (i == 1 && held && frame < holdUntil && !engineOf->hasExploded) {
                    body->SetVelocity({0, 0});
                    continue;
                }
                if (i == 1 && held && engineOf->hasExploded) held = false;
                const int phase = frame - kStart - static_cast<int>(i) * kBeat / 2;
                if (phase < 0 || phase % kBeat != 0 || engineOf->hasExploded) continue;
                // On to the next checkpoint: just short of its entry area, facing down the road.
                const size_t k = static_cast<size_t>(next[i]);
                next[i] = (next[i] + 1) % static_cast<int>(entries.size());
                const Vector3 dir = headings[k];
                const Vector3 across(-dir.y, dir.x, 0.0f);
                const float side = i == 0 ? 3.0f : -3.0f;
                const Vector3 at = entries[k] - dir * (0.5f * depths[k] + 0.8f) + across * side;
                const float angle = std::atan2(dir.y, dir.x) * Quaternion::kRadToDeg;
                car->SetPositionAndRotation(at, Quaternion::FromZAngle(angle));
                body->SetVelocity({dir.x * 12.0f, dir.y * 12.0f});
                body->SetAngularVelocity(0.0f);
            }
        }

        engine.Frame(1.0 / 60.0);
        if (std::getenv("TR_SOUND_DEBUG") && frame < kStart) {
            std::vector<game::CarEventSounds*> all;
            engine.GetWorld().FindObjectsOfType(all, true);
            for (auto* ev : all)
                for (auto* fx : {ev->flipSound.Get(), ev->hookThrowSound.Get(), ev->lapSound.Get()})
                    if (fx && fx->IsEnabled()) std::printf("early: frame %d %s on, pitch %.2f\n", frame, fx->gameObject()->name.c_str(), fx->audioSource->pitch);
        }

        for (size_t i = 0; i < cars.size(); ++i) {
            const int side = cars[i]->GetComponent<game::FrictionDetection>()->curCarSideIndex;
            if (side != sides[i]) log.frames["flip"].push_back(frame);
            sides[i] = side;
            const auto* hook = cars[i]->GetComponent<game::ThrowHook>();
            const bool ropes = hook->hasRopes;
            const game::RopeScript* first = hook->ropes.empty() ? nullptr : hook->ropes.front().Get();
            const bool grip = ropes && first && first->hasArrived;
            if (ropes && !hooks[i].ropes) log.frames["throw"].push_back(frame);
            if (grip && !hooks[i].grip) log.frames["grip"].push_back(frame);
            if (!ropes && hooks[i].ropes && hook->canInput) log.frames["release"].push_back(frame);
            hooks[i] = {ropes, grip};
        }
        if (std::getenv("TR_SOUND_DEBUG") && !cars.empty()) {
            for (size_t i = 0; i < cars.size(); ++i) {
                auto* ev = cars[i]->GetComponent<game::CarEventSounds>();
                if (!log.frames["flip"].empty() && log.frames["flip"].back() == frame)
                    std::printf("flip frame %d car %zu playing %d enabled %d clip %s vol %.2f pitch %.2f pos %.1f %.1f\n", frame, i,
                                ev->flipSound->audioSource->IsPlaying(), ev->flipSound->IsEnabled(),
                                ev->flipSound->audioSource->clip ? ev->flipSound->audioSource->clip->Name().c_str() : "-",
                                ev->flipSound->audioSource->volume, ev->flipSound->audioSource->pitch,
                                cars[i]->transform()->Position().x, cars[i]->transform()->Position().y);
            }
        }
        ASSERT_TRUE(audio->RenderLoopback(block.data(), kBlock));
        for (int s = 0; s < kBlock; ++s) {
            const float l = block[2 * s], r = block[2 * s + 1];
            if (std::max(std::fabs(l), std::fabs(r)) > peak) peakFrame = frame;
            peak = std::max({peak, std::fabs(l), std::fabs(r)});
            squares += double(l) * l + double(r) * r;
            mix.push_back(l + r);
        }
        if (std::getenv("TR_SOUND_DEBUG")) {
            float bp = 0.0f;
            for (float v : block) bp = std::max(bp, std::fabs(v));
            if (frame % 30 == 0 || bp > 1.0f) std::printf("frame %d peak %.2f\n", frame, bp);
        }
        if (scenes::RaceRunner::Finished() && log.frames["finish"].size() == 2 && frame > log.frames["finish"][1] + 240)
            break;
    }
    ASSERT_TRUE(scenes::RaceRunner::Finished()) << scenes::RaceRunner::ResultJson();

    // Nothing clips: the loudest sample of the mix stays below full scale, with a margin.
    const double rms = std::sqrt(squares / (2.0 * static_cast<double>(mix.size())));
    std::printf("race mix: peak %.3f (%.1f dBFS) in frame %d, rms %.4f (%.1f dBFS), %zu samples\n", peak,
                20.0 * std::log10(peak), peakFrame, rms, 20.0 * std::log10(rms), mix.size());
    EXPECT_LT(peak, 0.9f) << "the mixed race reaches full scale";
    EXPECT_GT(rms, 0.01) << "the race is nearly silent";

    // Every event, every time it happened: its sound is in the frames that follow. The lap that
    // finishes a car's race plays the fanfare instead of the chime.
    const std::map<std::string, std::string> files = {
        {"throw", "sounds/hook_throw.wav"},     {"grip", "sounds/hook_attach.wav"},
        {"release", "sounds/rope_release.wav"}, {"flip", "sounds/flip.wav"},
        {"lap", "sounds/lap_chime.wav"},        {"finish", "sounds/finish_fanfare.wav"},
        {"explosion", "sounds/explosion.wav"},
    };
    const std::vector<float> heardMix = Emphasised(mix);
    const std::vector<int>& finishes = log.frames["finish"];
    auto isFinish = [&](int frame) { return std::find(finishes.begin(), finishes.end(), frame) != finishes.end(); };
    for (const auto& [event, file] : files) {
        const std::vector<int>& at = log.frames[event];
        ASSERT_FALSE(at.empty()) << "the scripted race had no " << event;
        const std::vector<float> sound = Emphasised(ReadSound(file));
        ASSERT_FALSE(sound.empty()) << file;
        const int clipFrames = static_cast<int>(sound.size() / kBlock) + 1;
        for (int frame : at) {
            const size_t from = static_cast<size_t>(frame) * kBlock;
            const float heard = Correlation(heardMix, from, sound);
            if (event == "lap" && isFinish(frame)) {
                std::printf("%-9s frame %4d: correlation %.2f (the finishing lap: no chime)\n", event.c_str(), frame,
                            heard);
                EXPECT_LT(heard, 0.2f) << "the finishing lap at frame " << frame << " chimes";
                continue;
            }
            // The same sound a second earlier, where it was not played (unless an earlier event of
            // the kind still rings there).
            const int before = frame - 60;
            const bool quietBefore = before > 0 && std::none_of(at.begin(), at.end(), [&](int other) {
                return other < frame && other + clipFrames > before - 2;
            });
            const float elsewhere = quietBefore ? Correlation(heardMix, static_cast<size_t>(before) * kBlock, sound) : 0.0f;
            std::printf("%-9s frame %4d: correlation %.2f (a second before: %.2f)\n", event.c_str(), frame, heard,
                        elsewhere);
            EXPECT_GT(heard, 0.35f) << event << " at frame " << frame << " is not clearly heard";
            if (quietBefore) EXPECT_GT(heard, elsewhere + 0.15f) << event << " at frame " << frame;
        }
    }
    EXPECT_EQ(log.frames["lap"].size(), 4u); // two laps each
    EXPECT_EQ(finishes.size(), 2u);          // both cars home

    // The engines: a cruising stretch of the mix holds the running-engine loop.
    const std::vector<float> engineLoop = ReadSound("sounds/engine_loop.wav");
    ASSERT_FALSE(engineLoop.empty());
    const size_t cruise = static_cast<size_t>(kStart + 10) * kBlock;
    const float engineHeard = LoopCorrelation(mix, cruise, engineLoop, kRate / 50);
    std::printf("engine at frame %d: correlation %.2f\n", kStart + 10, engineHeard);
    EXPECT_GT(engineHeard, 0.3f);
}

} // namespace
