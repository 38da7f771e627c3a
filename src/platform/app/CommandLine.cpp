/*
 * Turns the argument list into CommandLine fields in one pass from left to right, and holds the
 * matching help text. Parse takes each option's value, has a strict number helper convert it,
 * checks its range and returns at the first error. Names such as driver levels and file paths are
 * passed on unchecked, beyond a test for empty text.
 */
#include "platform/app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <string>

namespace platform {

namespace {
// Succeeds only when the whole text is one number in T's range: "12x" fails because parsing stops
// at the x, and a leading space or plus sign fails too. On a conversion error out keeps its value,
// but "12x" has already stored 12.
template <typename T> bool ParseNumber(const std::string& text, T& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end;
}

bool ParseDouble(const std::string& text, double& out) {
    try {
        // stod throws when there is no number or it is out of range; the catch turns both into a
        // plain false.
        size_t used = 0;
        out = std::stod(text, &used);
        // "1.5s" uses 3 of 4 characters and is refused. stod also accepts "nan" and "inf"; a NaN
        // must stop here, because every range comparison in Parse would be false for it and let it
        // through.
        return used == text.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}
} // namespace

std::string CommandLine::Usage() {
    // The defaults and limits in this text are written by hand, so a change to a field's default
    // or to a check in Parse needs the same change here.
    return "usage: tether-rally [options]\n"
           "  --help                 show this text\n"
           "  --headless             run without a window (software drawing, no input devices)\n"
           "  --data-dir DIR         keep saves and the log in DIR instead of the user's data folder\n"
           "  --track I              start a race on track I (0 is the first track) instead of the menus\n"
           "  --players P            players of that race, 1 or 2 (default 1)\n"
           "  --laps L               laps of that race (default 3)\n"
           "  --frames N             stop after N frames\n"
           "  --fixed-dt S           advance every frame by S seconds (headless default 1/60)\n"
           "  --seed N               seed of the random numbers, for repeatable runs (default 1)\n"
           "  --input-script FILE    drive the players from a scripted input file\n"
           "  --driver P=LEVEL       a computer drives player P (0 or 1): casual, expert or none (the\n"
           "                         default: a player nobody drives gets no input); repeatable\n"
           "  --opponent LEVEL       a computer player races the people of --track: casual or expert\n"
           "                         (its car follows theirs: --players 1 --opponent expert is a race of "
           "two)\n"
           "  --ghost                the people of --track race the track's stored best run\n"
           "  --driver-log           computer drivers print every corner, throw, release and blow-up\n"
           "                         with what they saw (standard error), for tuning them\n"
           "  --screenshot FILE      save a PNG of the last frame when the run ends\n"
           "  --fps N                pace a window to N frames a second where presenting does not wait\n"
           "                         for the display (default: its refresh rate, or 60); 0 never waits\n"
           "  --fullscreen           start in full screen (F11 toggles)\n"
           "  --size WxH             window size (default 1280x720)\n";
}

// Use out only when nothing is returned: options before the error are already stored, and a number
// that fails its range check has been written as well. "--players 5" leaves players at 5 and
// returns the message. A repeated option overwrites the earlier value, except --driver, which
// replaces per player.
std::optional<std::string> CommandLine::Parse(const std::vector<std::string>& args, CommandLine& out) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* what) -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            (void)what;
            // Moves i on, so the loop does not read the value as an option. The next argument is
            // taken whatever it looks like, which is how "--track -1" reaches the range check.
            return args[++i];
        };
        auto missing = [&](const std::string& opt) { return "option " + opt + " needs a value"; };
        if (a == "--help" || a == "-h") {
            // Parsing goes on after help, so a later bad option still returns an error.
            out.help = true;
        } else if (a == "--headless") {
            out.headless = true;
        } else if (a == "--driver-log") {
            out.driverLog = true;
        } else if (a == "--fullscreen") {
            out.fullscreen = true;
        } else if (a == "--data-dir") {
            auto v = value("dir");
            // Empty text counts as missing, since an empty string is also the field's default and
            // would look like no option at all.
            if (!v || v->empty()) return missing(a);
            out.dataDir = *v;
        } else if (a == "--input-script") {
            auto v = value("file");
            if (!v || v->empty()) return missing(a);
            out.inputScript = *v;
        } else if (a == "--screenshot") {
            auto v = value("file");
            if (!v || v->empty()) return missing(a);
            out.screenshot = *v;
        } else if (a == "--fixed-dt") {
            auto v = value("seconds");
            if (!v) return missing(a);
            // Zero is refused because 0 in this field means that no fixed step was asked for;
            // exactly 1 is accepted.
            if (!ParseDouble(*v, out.fixedDt) || out.fixedDt <= 0.0 || out.fixedDt > 1.0)
                return "--fixed-dt wants seconds between 0 and 1, not '" + *v + "'";
        } else if (a == "--fps") {
            auto v = value("rate");
            if (!v) return missing(a);
            // Negative rates are refused, as the default of -1 stands for the display's own rate.
            if (!ParseDouble(*v, out.fps) || out.fps < 0.0 || out.fps > 1000.0)
                return "--fps wants frames a second from 1 to 1000, or 0 for unpaced, not '" + *v + "'";
        } else if (a == "--frames") {
            auto v = value("count");
            if (!v) return missing(a);
            // 0 is a valid count, while -1 is kept for "no limit" and cannot be asked for.
            if (!ParseNumber(*v, out.frames) || out.frames < 0)
                return "--frames wants a whole number of frames, not '" + *v + "'";
        } else if (a == "--seed") {
            auto v = value("number");
            if (!v) return missing(a);
            // The field is unsigned, so ParseNumber itself refuses a minus sign.
            if (!ParseNumber(*v, out.seed)) return "--seed wants a whole number, not '" + *v + "'";
        } else if (a == "--track") {
            auto v = value("index");
            if (!v) return missing(a);
            // Only the lower end is checked; this code does not know how many tracks there are.
            if (!ParseNumber(*v, out.track) || out.track < 0)
                return "--track wants a track index (0, 1, ...), not '" + *v + "'";
        } else if (a == "--players") {
            auto v = value("count");
            if (!v) return missing(a);
            if (!ParseNumber(*v, out.players) || out.players < 1 || out.players > 2)
                return "--players wants 1 or 2, not '" + *v + "'";
        } else if (a == "--laps") {
            auto v = value("count");
            if (!v) return missing(a);
            if (!ParseNumber(*v, out.laps) || out.laps < 1 || out.laps > 99)
                return "--laps wants a number of laps from 1 to 99, not '" + *v + "'";
        } else if (a == "--driver") {
            auto v = value("P=LEVEL");
            if (!v) return missing(a);
            // "1=expert" splits into player 1 and level "expert"; "=expert" fails because an empty
            // text is no number. The parts go into a local Driver, so a bad value leaves the list
            // untouched.
            const size_t eq = v->find('=');
            Driver d;
            if (eq == std::string::npos || !ParseNumber(v->substr(0, eq), d.player) || d.player < 0 ||
                d.player > 1)
                return "--driver wants PLAYER=LEVEL with a player 0 or 1, not '" + *v + "'";
            // The game knows its levels; main checks the name.
            d.level = v->substr(eq + 1);
            if (d.level.empty()) return "--driver wants PLAYER=LEVEL, not '" + *v + "'";
            // Keeps one entry per player: "0=casual" followed by "0=expert" leaves only expert,
            // placed at the end of the list.
            std::erase_if(out.drivers, [&](const Driver& old) { return old.player == d.player; });
            out.drivers.push_back(d);
        } else if (a == "--opponent") {
            auto v = value("LEVEL");
            if (!v || v->empty()) return missing(a);
            // The game knows its levels; main checks the name.
            out.opponent = *v;
        } else if (a == "--ghost") {
            out.ghost = true;
        } else if (a == "--size") {
            auto v = value("WxH");
            if (!v) return missing(a);
            // Splits at the first x, so "1280x720" gives 1280 and 720, while "1280x720x2" fails on
            // the second part "720x2".
            size_t x = v->find('x');
            if (x == std::string::npos || !ParseNumber(v->substr(0, x), out.width) ||
                !ParseNumber(v->substr(x + 1), out.height) || out.width < 320 || out.height < 240 ||
                out.width > 16384 || out.height > 16384)
                return "--size wants WIDTHxHEIGHT of at least 320x240, not '" + *v + "'";
        } else {
            // Options are compared as whole words, so "--laps=5" and stray file names end here
            // too.
            return "unknown option '" + a + "'";
        }
    }
    return std::nullopt;
}

} // namespace platform
