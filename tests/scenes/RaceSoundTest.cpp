// The booted game heard through the loopback device: a click on the title page, then a two-player
// race on Desert. Every frame's sound is rendered and kept, each event a player causes or sees is
// looked for in the frames that follow it, and nothing reaches full scale.
//
// The race is scripted so that every event happens whatever the driving rules of the day: an input
// script aims (the aim slider's grab, drag and release sounds), throws, lets go and flips for both
// players through their own axes, and the test moves each car on to the next checkpoint on a fixed
// beat (placed at the checkpoint's entry, facing down the road at speed, so the car drives through
// it), which gives laps and finishes. Once, the second car is held still with a hot engine (its
// strained engine) until it blows up and comes back (the ignition).
//
// An event's sound is found by correlating the output that follows the event's frame with the
// event's own sound file: the other sounds of the race (engines, the other car, the ambience, the
// music) are unrelated to it, so a high correlation says that this sound is in the mix. Loops
// (engines, the slider's drag) are matched at every point of the loop. Each event's level over the
// bed of the race (the mix a moment before it) is printed: the numbers the mix is balanced by.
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

#include "game/audio/AmbiencePlayer.h"
#include "game/audio/CarEventSounds.h"
#include "game/audio/PlayUISliderSound.h"
#include "game/audio/SoundEffect.h"
#include "game/flow/GameManager.h"
#include "game/hook/RopeScript.h"
#include "game/hook/ThrowHook.h"
#include "game/input/SliderDelegate.h"
#include "game/input/UIInput.h"
#include "game/race/Checkpoint.h"
#include "game/race/LevelSetup.h"
#include "game/race/RaceTracker.h"
#include "game/race/Tracker.h"
#include "game/ui/MainMenu.h"
#include "game/vehicle/CarEngine.h"
#include "game/vehicle/FrictionDetection.h"
#include "platform/app/Engine.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioEngineSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/InputConfig.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "scenes/HeadlessGame.h"
#include "scenes/PhysicsTuning.h"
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
// mono mix, the sound taken to start within two blocks of `from` (a voice starts at the beginning of the next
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
    const size_t lags = 2 * kBlock;
    for (size_t lag = 0; lag <= lags && from + part + lag + length <= mix.size(); ++lag) {
        double dot = 0.0, heard = 0.0;
        for (size_t k = 0; k < length; ++k) {
            const double m = mix[from + part + lag + k];
            dot += m * sound[part + k];
            heard += m * m;
        }
        if (heard > 0.0 && energy > 0.0)
            best = std::max(best, static_cast<float>(dot / std::sqrt(heard * energy)));
    }
    return best;
}

// The engine loop plays from wherever it has got to: the best correlation over every point of the loop.
float LoopCorrelation(const std::vector<float>& mix, size_t from, const std::vector<float>& loop,
                      size_t length) {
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
        if (heard > 0.0 && energy > 0.0)
            best = std::max(best, static_cast<float>(dot / std::sqrt(heard * energy)));
    }
    return best;
}

// RMS of the mix over [from, from + length), in dBFS (per channel: the mix is left + right).
double Level(const std::vector<float>& mix, size_t from, size_t length) {
    double sum = 0.0;
    size_t n = 0;
    for (size_t k = from; k < from + length && k < mix.size(); ++k, ++n) sum += double(mix[k]) * mix[k];
    return n == 0 || sum == 0.0 ? -120.0 : 10.0 * std::log10(sum / (4.0 * double(n)));
}

struct EventLog : Object {
    std::map<std::string, std::vector<int>> frames;
    int now = 0;
    void Lap() { frames["lap"].push_back(now); }
    void Finished(int, int, float) { frames["finish"].push_back(now); }
    void Death() { frames["explosion"].push_back(now); }
    void Respawn() { frames["ignition"].push_back(now); }
};

// Aim (held for aimFrames), let the aim key go, throw, let go of the hook and flip, for each player
// through the axes the keyboard drives.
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
                ", \"frames\": [" + std::to_string(at) + ", " + std::to_string(at + 35) + "]}");
            add("{\"axis\": \"Horizontal\", \"player\": " + p +
                ", \"value\": -1, \"frame\": " + std::to_string(at + 60) + "}");
            add("{\"axis\": \"Horizontal\", \"player\": " + p +
                ", \"value\": -1, \"frame\": " + std::to_string(at + 125) + "}");
            add("{\"axis\": \"Horizontal\", \"player\": " + p +
                ", \"value\": 1, \"frame\": " + std::to_string(at + 185) + "}");
        }
    }
    s << "]}";
    return s.str();
}

platform::GameObject* FindNamed(platform::GameObject* root, const std::string& name) {
    std::vector<Transform*> all;
    root->transform()->CollectHierarchy(all);
    for (Transform* t : all)
        if (t->gameObject()->name == name) return t->gameObject();
    return nullptr;
}

TEST(RaceSound, EveryEventIsHeardInAMixedTwoPlayerRaceAndNothingClips) {
    PlayerPrefs::SetStore(nullptr);
    PlayerPrefs::DeleteAll();
    constexpr int kClickAt = 20; // frames: the title page's Play button is pressed
    constexpr int kRaceAt = 60;  // the race is asked for
    constexpr int kStart = 300;  // the race has started by then
    constexpr int kBeat = 50;    // frames a car has for each checkpoint
    constexpr int kEnd = 4000;   // the race is over well before
    constexpr int kHoldAt = 660; // the second car is held still from here until it blows up
    Engine engine;
    {
        // The game's headless systems, with a loopback device that the test renders itself.
        auto* input = engine.AddSystem(std::make_unique<InputSystem>(InputConfig::LoadFromAssets()));
        input->AddSource(ScriptedInput::Parse(Script(kStart + 20, kEnd, 400), "race sound script"));
        engine.AddSystem(std::make_unique<EventSystem>(engine.GetWorld()));
        scenes::PhysicsTuning::Add(engine, scenes::Tuning::Game());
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
    game::GameManager* manager = game::GameManager::Instance.Get();
    ASSERT_NE(manager, nullptr);

    std::vector<float> mix; // mono: left + right
    float peak = 0.0f;
    int peakFrame = 0;
    double squares = 0.0;
    std::vector<float> block(2 * kBlock);
    EventLog log;
    std::vector<game::Tracker*> cars;
    std::vector<game::PlayUISliderSound*> sliderSounds;
    std::vector<Vector3> entries, headings;
    std::vector<float> depths;
    struct HookState {
        bool ropes = false, grip = false;
    };
    std::vector<HookState> hooks(2);
    std::vector<int> sides(2, 0);
    std::vector<bool> grabbed(2, false);
    std::vector<int> next(2, 1); // the checkpoint each car goes to next
    int holdUntil = -1;
    bool held = false;

    for (int frame = 0; frame < kEnd; ++frame) {
        log.now = frame;
        if (frame == kClickAt) {
            game::MainMenu* menu = manager->mainMenu.Get();
            ASSERT_NE(menu, nullptr);
            ASSERT_EQ(menu->CurrentMenu(), 0);
            GameObject* play = FindNamed(menu->menus[0].Get(), "Play");
            ASSERT_NE(play, nullptr);
            play->GetComponent<Button>()->Press();
            log.frames["click"].push_back(frame);
        }
        if (frame == kRaceAt) {
            std::string error;
            ASSERT_TRUE(scenes::RaceRunner::Start({0, 2, 2}, &error)) << error;
        }
        if (frame == kStart) {
            // The race is built: hook the test's ears to the cars and read the checkpoints.
            ASSERT_TRUE(manager->isInGame);
            ASSERT_EQ(manager->curPlayerTrackers.size(), 2u);
            for (auto& ref : manager->curPlayerTrackers) cars.push_back(ref.Get());
            for (size_t i = 0; i < cars.size(); ++i) {
                cars[i]->lapUp.Add(&log, &EventLog::Lap);
                auto* carEngine = cars[i]->GetComponent<game::CarEngine>();
                carEngine->OnDeath.Add(&log, &EventLog::Death);
                carEngine->OnRespawn.Add(&log, &EventLog::Respawn);
                sliderSounds.push_back(
                    manager->uiInput->sliderDelegates[i]->GetComponent<game::PlayUISliderSound>());
                ASSERT_NE(sliderSounds.back(), nullptr);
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
                    engineOf->heat = 0.6f * engineOf->maxHeat; // about a second and a quarter from blowing up
                    holdUntil = frame + 240;
                    held = true;
                    log.frames["strained"].push_back(frame + 10);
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

        const bool wasInGame = manager->isInGame;
        engine.Frame(1.0 / 60.0);
        // The race starts in the frame it is built: both engines are started (the ignition).
        if (manager->isInGame && !wasInGame && cars.empty()) log.frames["ignition"].push_back(frame);

        // Events count while the race runs: once it is over the mix moves to its paused levels.
        for (size_t i = 0; i < cars.size() && manager->isInGame; ++i) {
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
            // The aim slider: grabbed by the aim key, its drag sound 0.301 s on, released with the key.
            const bool clicked = sliderSounds[i]->hasClicked;
            if (clicked && !grabbed[i]) {
                log.frames["slider grab"].push_back(frame);
                log.frames["slider drag"].push_back(frame + 22);
            }
            if (!clicked && grabbed[i]) log.frames["slider release"].push_back(frame);
            grabbed[i] = clicked;
        }
        ASSERT_TRUE(audio->RenderLoopback(block.data(), kBlock));
        for (int s = 0; s < kBlock; ++s) {
            const float l = block[2 * s], r = block[2 * s + 1];
            if (std::max(std::fabs(l), std::fabs(r)) > peak) peakFrame = frame;
            peak = std::max({peak, std::fabs(l), std::fabs(r)});
            squares += double(l) * l + double(r) * r;
            mix.push_back(l + r);
        }
        if (scenes::RaceRunner::Finished() && log.frames["finish"].size() == 2 &&
            frame > log.frames["finish"][1] + 240)
            break;
    }
    ASSERT_TRUE(scenes::RaceRunner::Finished()) << scenes::RaceRunner::ResultJson();
    for (const auto& [event, at] : log.frames) {
        std::printf("%-15s at", event.c_str());
        for (int frame : at) std::printf(" %d", frame);
        std::printf("\n");
    }

    // The race's atmosphere: the theme's loop on the atmosphere group, heard with the others muted.
    {
        const auto* ambience = engine.GetWorld().FindObjectOfType<game::AmbiencePlayer>();
        ASSERT_NE(ambience, nullptr);
        ASSERT_NE(ambience->CurrentClip(), nullptr);
        EXPECT_NE(ambience->CurrentClip()->Name().find("desert_wind_loop"), std::string::npos)
            << ambience->CurrentClip()->Name();
        audio->Mixer().SetFloat("Music", -80.0f);
        audio->Mixer().SetFloat("Sound", -80.0f);
        engine.Frame(1.0 / 60.0);
        std::vector<float> atmo(2 * kRate / 2);
        ASSERT_TRUE(audio->RenderLoopback(atmo.data(), kRate / 2));
        std::vector<float> mono;
        for (size_t k = 0; k + 1 < atmo.size(); k += 2) mono.push_back(atmo[k] + atmo[k + 1]);
        const double level = Level(mono, 0, mono.size());
        std::printf("atmosphere alone: %.1f dBFS\n", level);
        EXPECT_GT(level, -45.0) << "the race's atmosphere is not heard";
    }

    // Nothing clips: the loudest sample of the mix stays below full scale, with a margin.
    const double rms = std::sqrt(squares / (2.0 * static_cast<double>(mix.size())));
    std::printf("race mix: peak %.3f (%.1f dBFS) in frame %d, rms %.4f (%.1f dBFS), %zu samples\n", peak,
                20.0 * std::log10(peak), peakFrame, rms, 20.0 * std::log10(rms), mix.size());
    EXPECT_LT(peak, 0.89f) << "the mixed race comes within 1 dB of full scale";
    EXPECT_GT(rms, 0.01) << "the race is nearly silent";

    // Every event, every time it happened: its sound is in the frames that follow. The lap that
    // finishes a car's race plays the fanfare instead of the chime.
    struct Heard {
        const char* event;
        const char* file;
        bool loop;
        bool bright = false; // a loop of clicks, matched by its highs over a longer stretch
    };
    const Heard heard[] = {
        {"click", "sounds/ui_click.wav", false},
        {"ignition", "sounds/ignition.wav", false},
        {"strained", "sounds/engine_strained_loop.wav", true},
        {"slider grab", "sounds/slider_grab.wav", false},
        {"slider drag", "sounds/slider_drag_loop.wav", true, true},
        {"slider release", "sounds/slider_release.wav", false},
        {"throw", "sounds/hook_throw.wav", false},
        {"grip", "sounds/hook_attach.wav", false},
        {"release", "sounds/rope_release.wav", false},
        {"flip", "sounds/flip.wav", false},
        {"lap", "sounds/lap_chime.wav", false},
        {"finish", "sounds/finish_fanfare.wav", false},
        {"explosion", "sounds/explosion.wav", false},
    };
    const std::vector<float> heardMix = Emphasised(mix);
    const std::vector<int>& finishes = log.frames["finish"];
    auto isFinish = [&](int frame) {
        return std::find(finishes.begin(), finishes.end(), frame) != finishes.end();
    };
    // The bed: both engines cruising, the music and the atmosphere, before the first event of the race.
    const size_t cruise = static_cast<size_t>(kStart + 10) * kBlock;
    const double bed = Level(mix, cruise, kRate / 3);
    std::printf("bed (two engines cruising, music, atmosphere): %.1f dBFS\n", bed);
    std::printf("%-15s %5s %6s %6s %8s %8s %8s\n", "event", "times", "worst", "median", "dBFS", "peak",
                "over bed");
    for (const Heard& h : heard) {
        const std::vector<int>& at = log.frames[h.event];
        ASSERT_FALSE(at.empty()) << "the scripted race had no " << h.event;
        const std::vector<float> file = ReadSound(h.file);
        ASSERT_FALSE(file.empty()) << h.file;
        const std::vector<float> sound = Emphasised(file);
        const int clipFrames = static_cast<int>(sound.size() / kBlock) + 1;
        const size_t window = std::min<size_t>(file.size(), kRate * 3 / 10);
        std::vector<float> found;
        double level = 0.0;
        float loudest = 0.0f;
        for (int frame : at) {
            const size_t from = static_cast<size_t>(frame) * kBlock;
            float c = 0.0f;
            if (h.loop) {
                c = h.bright ? LoopCorrelation(heardMix, from, sound, kRate / 8)
                             : LoopCorrelation(mix, from, file, kRate / 50);
            } else {
                c = Correlation(heardMix, from, sound);
                if (std::string(h.event) == "lap" && isFinish(frame)) {
                    EXPECT_LT(c, 0.2f) << "the finishing lap at frame " << frame << " chimes";
                    continue;
                }
                // The same sound a second earlier, where it was not played (unless an earlier event
                // of the kind still rings there).
                const int before = frame - 60;
                const bool quietBefore = before > 0 && std::none_of(at.begin(), at.end(), [&](int other) {
                                             return other < frame && other + clipFrames > before - 2;
                                         });
                if (quietBefore) {
                    EXPECT_GT(c, Correlation(heardMix, static_cast<size_t>(before) * kBlock, sound) + 0.05f)
                        << h.event << " at frame " << frame << " is not heard above the race";
                }
            }
            // Each time, the sound is there, even when another car's louder sound covers part of it.
            EXPECT_GT(c, 0.12f) << h.event << " at frame " << frame << " is not heard";
            found.push_back(c);
            level += Level(mix, from, window);
            for (size_t k = from; k < from + window && k < mix.size(); ++k)
                loudest = std::max(loudest, std::fabs(mix[k]) / 2);
        }
        if (found.empty()) continue;
        std::vector<float> sorted = found;
        std::sort(sorted.begin(), sorted.end());
        const float median = sorted[sorted.size() / 2];
        // Mostly, it is clearly heard.
        EXPECT_GT(median, h.loop ? 0.25f : 0.35f) << h.event << " is not clearly heard";
        const double mean = level / static_cast<double>(found.size());
        std::printf("%-15s %5zu %6.2f %6.2f %8.1f %8.1f %8.1f\n", h.event, found.size(), sorted.front(),
                    median, mean, 20.0 * std::log10(std::max(loudest, 1e-6f)), mean - bed);
    }
    EXPECT_EQ(log.frames["lap"].size(), 4u);      // two laps each
    EXPECT_EQ(finishes.size(), 2u);               // both cars home
    EXPECT_EQ(log.frames["ignition"].size(), 2u); // both cars at the start, the blown-up one again

    // The engines: a cruising stretch of the mix holds the running-engine loop.
    const std::vector<float> engineLoop = ReadSound("sounds/engine_loop.wav");
    ASSERT_FALSE(engineLoop.empty());
    const float engineHeard = LoopCorrelation(mix, cruise, engineLoop, kRate / 50);
    std::printf("engine at frame %d: correlation %.2f, the race at %.1f dBFS\n", kStart + 10, engineHeard,
                Level(mix, cruise, kRate / 2));
    EXPECT_GT(engineHeard, 0.3f);
}

} // namespace
