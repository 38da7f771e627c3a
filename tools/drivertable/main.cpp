// The measurement table of the game's feel: for every track of tracks.json, one and two players,
// three laps, N seeds and each driver level (both cars get the same one), how many races end with
// every car home and no engine blown up, the median lap and race times (DNF: no lap completed
// within the cap), and per row whether the goals hold: casual gets home cleanly in at least 8 of
// 10 seeds and laps at least 1.5 times faster than no driver at all, and expert laps at least 10 %
// faster than casual. Prints a markdown table; exits 1 when a goal fails. Races run as headless
// game processes, several at once; a race is cut off at --cap seconds of play.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

struct Race {
    int track = 0;
    int players = 1;
    std::string level;
    int seed = 1;
    // Results.
    bool clean = false; // every car finished, no blow-up
    int blowUps = 0;
    std::vector<double> laps;
    std::vector<double> raceTimes;
};

double Median(std::vector<double> v) {
    if (v.empty()) return -1.0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

std::string Seconds(double s) {
    if (s < 0) return "DNF";
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", s);
    return b;
}

void Run(Race& r, const std::string& game, int capSeconds, const std::string& dataDir,
         const std::string& logDir) {
    std::string cmd = game + " --headless --track " + std::to_string(r.track) + " --players " +
                      std::to_string(r.players) + " --laps 3 --seed " + std::to_string(r.seed) +
                      " --frames " + std::to_string(capSeconds * 60) + " --data-dir " + dataDir;
    for (int p = 0; p < r.players; ++p) cmd += " --driver " + std::to_string(p) + "=" + r.level;
    if (logDir.empty()) {
        cmd += " 2>/dev/null";
    } else {
        const std::string log = logDir + "/" + std::to_string(r.track) + "-" + std::to_string(r.players) +
                                "p-" + r.level + "-" + std::to_string(r.seed) + ".log";
        cmd += " --driver-log 2>'" + log + "'";
    }
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return;
    std::string out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
    pclose(pipe);
    const size_t brace = out.rfind("{\"finished\"");
    if (brace == std::string::npos) return;
    nlohmann::json j = nlohmann::json::parse(out.substr(brace), nullptr, false);
    if (j.is_discarded()) return;
    bool all = j.value("finished", false);
    for (const auto& car : j["results"]) {
        r.blowUps += car.value("blowUps", 0);
        for (const auto& lap : car["lapTimes"]) r.laps.push_back(lap.get<double>());
        if (car.value("finished", false)) r.raceTimes.push_back(car.value("raceTime", 0.0));
    }
    r.clean = all && r.blowUps == 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string game = TR_GAME_PATH;
    int seeds = 10, jobs = 6, cap = 600;
    std::string logDir;
    std::vector<std::string> only; // driver levels to run; empty: all
    std::vector<int> onlyTracks;   // track indices to run; empty: all
    int onlyPlayers = 0;           // 1 or 2: that player count only; 0: both
    auto usage = [] {
        std::fprintf(
            stderr,
            "usage: drivertable [--game PATH] [--seeds N] [--jobs N (at most 6)] [--cap SECONDS]\n"
            "                   [--levels none,casual,expert] [--tracks 0,2 (indices in tracks.json)]\n"
            "                   [--players 1|2] [--log DIR (each race's driver log)]\n");
        return 2;
    };
    for (int i = 1; i < argc; i += 2) {
        const std::string a = argv[i];
        if (i + 1 == argc) return usage(); // an option without its value, or --help: not a full run
        if (a == "--game")
            game = argv[i + 1];
        else if (a == "--seeds")
            seeds = std::max(1, std::atoi(argv[i + 1]));
        else if (a == "--jobs")
            jobs = std::clamp(std::atoi(argv[i + 1]), 1, 6);
        else if (a == "--cap")
            cap = std::max(10, std::atoi(argv[i + 1]));
        else if (a == "--log")
            logDir = argv[i + 1];
        else if (a == "--levels") {
            std::string list = argv[i + 1];
            for (size_t at = 0; at <= list.size();) {
                const size_t comma = std::min(list.find(',', at), list.size());
                if (comma > at) only.push_back(list.substr(at, comma - at));
                at = comma + 1;
            }
        } else if (a == "--tracks") {
            std::string list = argv[i + 1];
            for (size_t at = 0; at <= list.size();) {
                const size_t comma = std::min(list.find(',', at), list.size());
                if (comma > at) onlyTracks.push_back(std::atoi(list.substr(at, comma - at).c_str()));
                at = comma + 1;
            }
        } else if (a == "--players") {
            onlyPlayers = std::clamp(std::atoi(argv[i + 1]), 0, 2);
        } else {
            return usage();
        }
    }
    std::ifstream list(std::string(TR_ASSETS_DIR) + "/tracks/tracks.json");
    nlohmann::json tracks = nlohmann::json::parse(list, nullptr, false);
    if (tracks.is_discarded() || !tracks.contains("tracks")) {
        std::fprintf(stderr, "drivertable: cannot read tracks.json\n");
        return 2;
    }
    std::vector<std::string> names;
    for (const auto& t : tracks["tracks"]) names.push_back(t.value("name", "?"));
    const char* levels[] = {"none", "casual", "expert"};
    auto wanted = [&](const char* l) {
        return only.empty() || std::find(only.begin(), only.end(), l) != only.end();
    };
    if (!logDir.empty()) std::filesystem::create_directories(logDir);
    std::vector<Race> races;
    for (int t = 0; t < static_cast<int>(names.size()); ++t)
        for (int p = 1; p <= 2; ++p)
            for (const char* l : levels)
                for (int s = 1; s <= seeds; ++s) {
                    if (!wanted(l)) continue;
                    if (!onlyTracks.empty() &&
                        std::find(onlyTracks.begin(), onlyTracks.end(), t) == onlyTracks.end())
                        continue;
                    if (onlyPlayers != 0 && p != onlyPlayers) continue;
                    Race r;
                    r.track = t;
                    r.players = p;
                    r.level = l;
                    r.seed = s;
                    races.push_back(r);
                }

    const std::filesystem::path dataDir = std::filesystem::temp_directory_path() / "drivertable-data";
    std::filesystem::create_directories(dataDir);
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    for (int j = 0; j < jobs; ++j)
        pool.emplace_back([&, j] {
            const std::string dir = (dataDir / std::to_string(j)).string();
            std::filesystem::create_directories(dir);
            for (size_t i; (i = next++) < races.size();) Run(races[i], game, cap, dir, logDir);
        });
    for (auto& t : pool) t.join();

    // One markdown row per track, player count and driver; the verdict of a player count's goals
    // stands on its casual and expert rows (none has no goal of its own: it is the yardstick).
    std::printf("| track | players | driver | finishes without a blow-up | blow-ups | median lap (s) | "
                "median race (s) | verdict |\n");
    std::printf("| --- | --- | --- | --- | --- | --- | --- | --- |\n");
    bool allPass = true;
    for (int t = 0; t < static_cast<int>(names.size()); ++t) {
        for (int p = 1; p <= 2; ++p) {
            const bool rowRan = std::any_of(races.begin(), races.end(),
                                            [&](const Race& r) { return r.track == t && r.players == p; });
            if (!rowRan) continue;
            double lap[3] = {-1, -1, -1}, race[3] = {-1, -1, -1};
            int clean[3] = {0, 0, 0}, blow[3] = {0, 0, 0};
            for (int l = 0; l < 3; ++l) {
                std::vector<double> laps, times;
                for (const Race& r : races)
                    if (r.track == t && r.players == p && r.level == levels[l]) {
                        clean[l] += r.clean;
                        blow[l] += r.blowUps;
                        laps.insert(laps.end(), r.laps.begin(), r.laps.end());
                        times.insert(times.end(), r.raceTimes.begin(), r.raceTimes.end());
                    }
                lap[l] = Median(laps);
                race[l] = Median(times);
            }
            // A driver that never completes a lap within the cap is DNF: slower than any time.
            const bool casualClean = clean[1] * 10 >= 8 * seeds;
            const bool casualFaster = lap[1] >= 0 && (lap[0] < 0 || lap[0] >= 1.5 * lap[1]);
            const bool expertFaster = lap[2] >= 0 && lap[1] >= 0 && lap[2] <= 0.9 * lap[1];
            std::string verdict[3];
            verdict[0] = "-";
            verdict[1] = casualClean && casualFaster ? "PASS" : "FAIL";
            if (!casualClean) verdict[1] += " (clean < 8/10)";
            if (!casualFaster) verdict[1] += " (lap not 1.5x none's)";
            verdict[2] = expertFaster ? "PASS" : "FAIL (lap not 10% under casual's)";
            allPass = allPass && casualClean && casualFaster && expertFaster;
            for (int l = 0; l < 3; ++l)
                if (wanted(levels[l]))
                    std::printf("| %s | %d | %s | %d / %d | %d | %s | %s | %s |\n",
                                names[static_cast<size_t>(t)].c_str(), p, levels[l], clean[l], seeds, blow[l],
                                Seconds(lap[l]).c_str(), Seconds(race[l]).c_str(), verdict[l].c_str());
        }
    }
    // A run of some levels only compares with missing rows (no laps): its verdicts are a guide.
    if (!only.empty() || !onlyTracks.empty() || onlyPlayers != 0)
        std::printf("\n(only some tracks, player counts or driver levels ran: the verdicts that compare "
                    "levels are not final)\n");
    std::printf("\n%s\n", allPass ? "ALL PASS" : "FAIL");
    return allPass ? 0 : 1;
}
