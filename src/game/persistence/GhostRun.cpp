/*
 * Turns a recorded run into base64 text and back, and works out the pose at a given moment of it.
 * Encode lays out a header, the driver's name, fixed-size samples and a checksum as bytes, then
 * writes them as text; Decode reverses this and checks sizes before it reads further. Angles and
 * hook offsets are rounded when stored, and Quantised applies the same rounding in memory, so the
 * three must change together.
 */
#include "game/persistence/GhostRun.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>

namespace game {

using platform::Vector2;

namespace {

// Encode writes these bytes first and both readers compare them, so changing them makes existing
// records unreadable.
constexpr char kMagic[4] = {'T', 'R', 'G', 'H'};
constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;
constexpr float kHookUnit = 0.01f; // metres per stored step of the hook offset

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of kAlphabet, so the two must keep the same order. '=' gives -1 as well, because
// Base64Decode handles padding itself.
int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Writes into a string sized once, by index: a long run is encoded at a finish, in that frame.
void Base64Encode(const std::vector<uint8_t>& in, std::string& out) {
    // Three bytes become four characters, rounded up: 4 bytes give (4 + 2) / 3 * 4 = 8. The writes
    // below fill exactly this length.
    out.resize((in.size() + 2) / 3 * 4);
    char* to = out.data();
    size_t i = 0;
    // Adding to i avoids the unsigned wrap that size() - 2 would have for inputs shorter than two
    // bytes.
    for (; i + 2 < in.size(); i += 3) {
        const uint32_t v = (uint32_t{in[i]} << 16) | (uint32_t{in[i + 1]} << 8) | in[i + 2];
        *to++ = kAlphabet[(v >> 18) & 63];
        *to++ = kAlphabet[(v >> 12) & 63];
        *to++ = kAlphabet[(v >> 6) & 63];
        *to++ = kAlphabet[v & 63];
    }
    const size_t rest = in.size() - i;
    if (rest == 0) return;
    // One leftover byte becomes two characters and "==", two become three characters and "=", so
    // the final character is '=' either way.
    uint32_t v = uint32_t{in[i]} << 16;
    if (rest == 2) v |= uint32_t{in[i + 1]} << 8;
    *to++ = kAlphabet[(v >> 18) & 63];
    *to++ = kAlphabet[(v >> 12) & 63];
    *to++ = rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    *to = '=';
}

// Empty text succeeds with no bytes; line breaks and spaces are refused. After a refusal out may
// still hold the groups decoded so far.
bool Base64Decode(std::string_view in, std::vector<uint8_t>& out) {
    out.clear();
    if (in.size() % 4 != 0) return false;
    out.reserve(in.size() / 4 * 3);
    for (size_t i = 0; i < in.size(); i += 4) {
        const bool last = i + 4 == in.size();
        int v[4];
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = in[i + static_cast<size_t>(k)];
            // '=' is padding only as the third or fourth character of the last group; elsewhere it
            // reaches Base64Value and is refused.
            if (c == '=' && last && k >= 2) {
                v[k] = 0;
                ++pad;
                continue;
            }
            if (pad > 0) return false; // data after padding
            v[k] = Base64Value(c);
            if (v[k] < 0) return false;
        }
        const uint32_t n = (static_cast<uint32_t>(v[0]) << 18) | (static_cast<uint32_t>(v[1]) << 12) |
                           (static_cast<uint32_t>(v[2]) << 6) | static_cast<uint32_t>(v[3]);
        out.push_back(static_cast<uint8_t>(n >> 16));
        // Each '=' drops one byte from the end: "QQ==" yields the single byte 65.
        if (pad < 2) out.push_back(static_cast<uint8_t>(n >> 8));
        if (pad < 1) out.push_back(static_cast<uint8_t>(n));
    }
    return true;
}

// 32-bit FNV-1a: the xor comes before the multiply, and the product wraps modulo 2^32. Encode and
// Decode must both use it unchanged for stored checksums to match.
uint32_t Fnv1a(const uint8_t* data, size_t size) {
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < size; ++i) {
        h ^= data[i];
        h *= 16777619u;
    }
    return h;
}

// Writes into a buffer already sized for the whole record.
class Writer {
public:
    // Nothing checks for the end of the buffer, so its size must cover every write that follows.
    explicit Writer(uint8_t* start) : at(start) {}
    void U8(uint8_t v) { *at++ = v; }
    // Low byte first on every machine: 0x1234 is stored as 0x34, 0x12. U32 and F32 build on this
    // order and Reader mirrors it.
    void U16(uint16_t v) {
        U8(static_cast<uint8_t>(v));
        U8(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v) {
        U16(static_cast<uint16_t>(v));
        U16(static_cast<uint16_t>(v >> 16));
    }
    void F32(float v) { U32(std::bit_cast<uint32_t>(v)); }

private:
    uint8_t* at;
};

// Has no bounds check, so callers compare sizes before reading. It holds a reference, so the
// vector must outlive it; callers set at directly to jump to a field.
class Reader {
public:
    Reader(const std::vector<uint8_t>& bytes) : bytes(bytes) {}
    size_t at = 0;
    uint8_t U8() { return bytes[at++]; }
    uint16_t U16() {
        // The low part is read in its own statement because C++ does not fix the order in which
        // the operands of | are evaluated.
        const uint16_t lo = U8();
        return static_cast<uint16_t>(lo | (U8() << 8));
    }
    uint32_t U32() {
        const uint32_t lo = U16();
        return lo | (uint32_t{U16()} << 16);
    }
    float F32() { return std::bit_cast<float>(U32()); }

private:
    const std::vector<uint8_t>& bytes;
};

uint16_t AngleToTurns(float radians) {
    float turns = radians / kTurn;
    turns -= std::floor(turns);
    return static_cast<uint16_t>(static_cast<uint32_t>(std::lround(turns * 65536.0f)) & 0xFFFFu);
}
float TurnsToAngle(uint16_t turns) {
    float a = static_cast<float>(turns) / 65536.0f * kTurn;
    // Brings the result into -pi (exclusive) to pi: 49152 comes back as -pi/2, not 3pi/2.
    if (a > std::numbers::pi_v<float>) a -= kTurn;
    return a;
}
// Rounds to whole centimetres, so 1.234 m becomes 123. The clamp must come before the cast, as it
// limits offsets to 327.67 m either way and keeps them within int16_t.
int16_t HookStep(float metres) {
    const float steps = std::clamp(metres / kHookUnit, -32767.0f, 32767.0f);
    return static_cast<int16_t>(std::lround(steps));
}

// Returns false so that Decode can refuse in one statement; reason may be null.
bool Refuse(std::string* reason, const std::string& why) {
    if (reason) *reason = why;
    return false;
}

// From 3.0 to -3.0 the difference is -6.0, which remainder turns into about 0.28, so the car turns
// slightly instead of nearly all the way round. The result may pass pi.
float LerpAngle(float a, float b, float t) {
    float d = std::remainder(b - a, kTurn); // the shorter way round
    return a + d * t;
}

} // namespace

// Counts the gaps between samples, not the samples: 61 samples at 20 per second last 3 seconds.
float GhostRun::Duration() const {
    if (samples.size() < 2 || sampleRate <= 0) return 0.0f;
    return static_cast<float>(samples.size() - 1) / static_cast<float>(sampleRate);
}

GhostRun::Pose GhostRun::At(float t) const {
    if (samples.empty()) return Pose{};
    const float s = std::max(t, 0.0f) * static_cast<float>(sampleRate);
    const float last = static_cast<float>(samples.size() - 1);
    // Written as a negation so that a NaN time also lands here instead of being cast to an index.
    // Exactly at the last sample the pose keeps its shown flag; beyond it the pose stays but is
    // hidden.
    if (!(s < last)) {
        Pose end = samples.back();
        end.shown = s <= last && end.shown;
        return end;
    }
    const size_t i = static_cast<size_t>(s);
    const float f = s - static_cast<float>(i);
    const Pose& a = samples[i];
    const Pose& b = samples[i + 1];
    Pose p = a;
    p.position = a.position + (b.position - a.position) * f;
    p.angle = LerpAngle(a.angle, b.angle, f);
    // Blends only while the rope is out in both samples; otherwise the earlier sample's hook point
    // stays, as do its side and flags.
    if (a.ropeOut && b.ropeOut) p.hookPoint = a.hookPoint + (b.hookPoint - a.hookPoint) * f;
    return p;
}

// Gives the pose a stored sample would come back as. Position is unchanged because it is stored as
// full floats, and without a rope the hook point falls back to the car's position.
GhostRun::Pose GhostRun::Quantised(const Pose& pose) {
    Pose q = pose;
    q.angle = TurnsToAngle(AngleToTurns(pose.angle));
    q.side = std::clamp(pose.side, 0, maxSides - 1);
    if (pose.ropeOut) {
        const Vector2 d = pose.hookPoint - pose.position;
        q.hookPoint = pose.position + Vector2{static_cast<float>(HookStep(d.x)) * kHookUnit,
                                              static_cast<float>(HookStep(d.y)) * kHookUnit};
    } else {
        q.hookPoint = pose.position;
    }
    return q;
}

void GhostRun::Encode(std::string& out) const {
    std::vector<uint8_t> bytes;
    const size_t count = std::min(samples.size(), maxSamples);
    const size_t nameBytes = std::min(playerName.size(), maxNameBytes);
    // Samples and name bytes beyond the limits are cut off here. The size must equal the bytes
    // written below, so a new field also needs headerBytes or sampleBytes changed.
    bytes.resize(headerBytes + nameBytes + count * sampleBytes + checksumBytes);
    Writer w(bytes.data());
    for (char c : kMagic) w.U8(static_cast<uint8_t>(c));
    w.U16(formatVersion);
    w.U16(static_cast<uint16_t>(std::clamp(sampleRate, minSampleRate, maxSampleRate)));
    w.U32(static_cast<uint32_t>(count));
    w.F32(raceTime);
    w.U8(static_cast<uint8_t>(nameBytes));
    for (size_t i = 0; i < nameBytes; ++i) w.U8(static_cast<uint8_t>(playerName[i]));
    for (size_t i = 0; i < count; ++i) {
        const Pose& p = samples[i];
        w.F32(p.position.x);
        w.F32(p.position.y);
        w.U16(AngleToTurns(p.angle));
        // Side takes the low three bits, rope adds 8 and shown 16: side 2 with both is 26. Decode
        // refuses the remaining bits.
        const uint8_t flags = static_cast<uint8_t>((std::clamp(p.side, 0, maxSides - 1) & 7) |
                                                   (p.ropeOut ? 8 : 0) | (p.shown ? 16 : 0));
        w.U8(flags);
        w.U8(0);
        const Vector2 d = p.ropeOut ? p.hookPoint - p.position : Vector2{};
        // Negative steps are stored as their 16-bit pattern: -150 goes out as 65386, and Decode's
        // int16_t cast restores the sign.
        w.U16(static_cast<uint16_t>(HookStep(d.x)));
        w.U16(static_cast<uint16_t>(HookStep(d.y)));
    }
    // Must come last, as it covers every byte before itself.
    w.U32(Fnv1a(bytes.data(), bytes.size() - checksumBytes));
    Base64Encode(bytes, out);
}

// Reads the race time without decoding the samples or comparing the checksum, so a true result
// does not mean that Decode will accept the record.
bool GhostRun::PeekRaceTime(std::string_view text, float& raceTime) {
    // Magic, version, rate, count and race time are the first 16 bytes: the first 24 characters.
    constexpr size_t kPeekChars = 24;
    if (text.size() < kPeekChars) return false;
    std::vector<uint8_t> bytes;
    if (!Base64Decode(text.substr(0, kPeekChars), bytes)) return false;
    // The 24 characters give 18 bytes, or 16 if they end in "==", so the reads below stay inside.
    if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return false;
    Reader r(bytes);
    r.at = sizeof kMagic;
    if (r.U16() != formatVersion) return false;
    r.U16();
    r.U32();
    raceTime = r.F32();
    return std::isfinite(raceTime);
}

// Clears the samples, name and race time first, so a refused text leaves no old run in out.
bool GhostRun::Decode(std::string_view text, GhostRun& out, std::string* reason) {
    out.samples.clear();
    out.playerName.clear();
    out.raceTime = 0.0f;
    if (text.size() > maxTextBytes)
        return Refuse(reason, "it is " + std::to_string(text.size()) + " bytes, more than the " +
                                  std::to_string(maxTextBytes) + " a ghost may take");
    std::vector<uint8_t> bytes;
    if (!Base64Decode(text, bytes)) return Refuse(reason, "it is not base64 text");
    // Guarantees that the fixed header and the checksum can be read without running off the end.
    if (bytes.size() < headerBytes + checksumBytes) return Refuse(reason, "it is too short for a ghost");
    if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return Refuse(reason, "it is not a ghost record");
    const size_t body = bytes.size() - checksumBytes;
    Reader check(bytes);
    check.at = body;
    if (check.U32() != Fnv1a(bytes.data(), body)) return Refuse(reason, "its checksum does not match");
    Reader r(bytes);
    r.at = sizeof kMagic;
    const uint16_t version = r.U16();
    if (version != formatVersion)
        return Refuse(reason, "it has format version " + std::to_string(version) + ", this game reads " +
                                  std::to_string(formatVersion));
    const uint16_t rate = r.U16();
    const uint32_t count = r.U32();
    const float raceTime = r.F32();
    const size_t nameBytes = r.U8();
    if (rate < minSampleRate || rate > maxSampleRate)
        return Refuse(reason, "its sample rate " + std::to_string(rate) + " is outside 1 ... 60");
    if (count < 1 || count > maxSamples)
        return Refuse(reason, "its sample count " + std::to_string(count) + " is outside 1 ... " +
                                  std::to_string(maxSamples));
    if (nameBytes > maxNameBytes) return Refuse(reason, "its driver's name is too long");
    // Every sample and name byte read below depends on this exact match, since Reader does not
    // check bounds.
    if (bytes.size() != headerBytes + nameBytes + size_t{count} * sampleBytes + checksumBytes)
        return Refuse(reason, "its length does not match its sample count");
    const float duration = static_cast<float>(count - 1) / static_cast<float>(rate);
    // Allows the race time up to one second past the last sample: 61 samples at 20 per second
    // accept times up to 4 seconds.
    if (!std::isfinite(raceTime) || raceTime <= 0.0f || raceTime > duration + 1.0f)
        return Refuse(reason, "its race time does not fit its samples");
    GhostRun run;
    run.sampleRate = rate;
    run.raceTime = raceTime;
    run.playerName.assign(reinterpret_cast<const char*>(bytes.data() + r.at), nameBytes);
    r.at += nameBytes;
    run.samples.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        Pose p;
        p.position.x = r.F32();
        p.position.y = r.F32();
        p.angle = TurnsToAngle(r.U16());
        const uint8_t flags = r.U8();
        const uint8_t spare = r.U8();
        const auto dx = static_cast<int16_t>(r.U16());
        const auto dy = static_cast<int16_t>(r.U16());
        if (!std::isfinite(p.position.x) || !std::isfinite(p.position.y) ||
            std::fabs(p.position.x) > maxCoordinate || std::fabs(p.position.y) > maxCoordinate)
            return Refuse(reason, "sample " + std::to_string(i) + " lies outside the world");
        if (spare != 0 || (flags & 0xE0) != 0)
            return Refuse(reason, "sample " + std::to_string(i) + " has unknown flags");
        p.side = flags & 7;
        p.ropeOut = (flags & 8) != 0;
        p.shown = (flags & 16) != 0;
        p.hookPoint =
            p.position + Vector2{static_cast<float>(dx) * kHookUnit, static_cast<float>(dy) * kHookUnit};
        // Encode writes a zero offset when no rope is out, so any other value is refused.
        if (!p.ropeOut && (dx != 0 || dy != 0))
            return Refuse(reason, "sample " + std::to_string(i) + " has a hook point without a hook");
        run.samples.push_back(p);
    }
    // Samples are built in a local run and moved only now, so a refusal halfway never leaves out
    // partly filled.
    out = std::move(run);
    return true;
}

} // namespace game
