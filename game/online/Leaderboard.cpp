// The leaderboard exchanges: the fields sent and how the replies are read.
#include "game/online/Leaderboard.h"

#include <cmath>

#include "engine/platform/Platform.h"
#include "game/online/GameServer.h"
#include "game/state/Modules.h"
#include "game/state/SaveLoadData.h"

namespace game {

namespace {

/// Whole UTF-8 sequences only (no overlong forms, surrogates or code points past U+10FFFF), and
/// no control characters, which no name or number needs.
bool IsShowableText(std::string_view text) {
    // Each pass handles one character: the lead byte tells how many continuation bytes follow, and
    // each of those adds six bits. For E2 82 AC the code grows from 0x2 to 0x82 to 0x20AC, the
    // euro sign.
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f) return false;
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        uint32_t code = 0;
        if ((c & 0xe0) == 0xc0)
            extra = 1, code = c & 0x1f;
        else if ((c & 0xf0) == 0xe0)
            extra = 2, code = c & 0x0f;
        else if ((c & 0xf8) == 0xf0)
            extra = 3, code = c & 0x07;
        else
            return false;
        // A sequence cut off by the end of the text is refused before its missing bytes are read.
        if (i + extra >= text.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) return false;
            code = (code << 6) | (next & 0x3f);
        }
        // Indexed by the number of continuation bytes, this is the smallest code that needs such a
        // length. C0 80 decodes to 0, below 0x80, and is refused as overlong.
        static constexpr uint32_t kLowest[] = {0, 0x80, 0x800, 0x10000};
        if (code < kLowest[extra] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return false;
        i += extra + 1;
    }
    return true;
}

// The digit limit does not count a leading minus, and a minus alone is refused. The number is
// never converted, so its size cannot overflow anything.
bool IsWholeNumber(std::string_view text) {
    if (text.starts_with('-')) text.remove_prefix(1);
    if (text.empty() || text.size() > Leaderboard::kMaxScoreDigits) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// Empty parts are kept so that field positions hold: "a;;b" gives "a", "" and "b", and an empty
// text gives one empty part. The parts are views and must not outlive `text`.
std::vector<std::string_view> Split(std::string_view text, char at) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(at, start);
        parts.push_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

std::string Decimal(long long value) {
    return std::to_string(value);
}

} // namespace

std::string Leaderboard::CountryForRequests() {
    std::string country = SaveLoadData::LoadData("CodeCountry", true);
    return country.empty() ? "Null" : country;
}

std::vector<engine::WebField> Leaderboard::ScoreFields(std::string_view deviceId, std::string_view country) {
    // The best score is a float in the record; a value past what a decimal integer field can hold
    // (or not a number at all, from a damaged save) is sent as what the player can see.
    const float best = Modules.totalScore;
    // The finite check comes first because rounding NaN or infinity gives no usable integer; both
    // are sent as 0. The cap of 2.0e9 lies below the signed 32-bit maximum of 2147483647, and a
    // negative score is sent as 0.
    const long long score = std::isfinite(best) ? std::llround(std::fmin(std::fmax(best, 0.0f), 2.0e9f)) : 0;
    return {{"table", "useTramquest"},
            {"idUser", std::string(deviceId)},
            {"name", Modules.fbName},
            {"avatar", Modules.fbLinkAvatar.empty() ? std::string("Null") : Modules.fbLinkAvatar},
            {"score", Decimal(score)},
            {"country", country.empty() ? std::string("Null") : std::string(country)},
            {"win", Decimal(Modules.winNow)},
            {"lose", Decimal(Modules.loseNow)},
            {"fail", Decimal(Modules.failNow)}};
}

// World and multiplayer lists send the same fields and differ by address alone; the country list
// adds its filter.
std::vector<engine::WebField> Leaderboard::ListFields(LeaderboardList list, std::string_view country) {
    std::vector<engine::WebField> fields{{"table", "useTramquest"}, {"limit", "30"}};
    if (list == LeaderboardList::country)
        fields.push_back({"country", country.empty() ? std::string("Null") : std::string(country)});
    return fields;
}

const std::string& Leaderboard::ListAddress(LeaderboardList list) {
    switch (list) {
    case LeaderboardList::world:
        return Modules.linkGet;
    case LeaderboardList::country:
        return Modules.linkGetCountry;
    case LeaderboardList::multiplayer:
        break;
    }
    return Modules.linkGetDataMultiplayer;
}

// Tells two cases apart: nothing for a reply that is empty or "null", and an empty list for a
// reply that came but held no usable row.
std::optional<std::vector<LeaderboardRow>> Leaderboard::ReadList(std::string_view reply) {
    if (reply.empty() || reply == "null") return std::nullopt;
    std::vector<LeaderboardRow> rows;
    int rank = 0;
    for (const std::string_view line : Split(reply, '\n')) {
        // The rank is the line's place in the reply, counted before any check. If the second line
        // is malformed, the third is still shown as rank 3.
        ++rank;
        if (line.empty()) continue;
        if (rows.size() >= kMaxRows) break;
        const std::vector<std::string_view> fields = Split(line, ';');
        // Fields after the third are ignored.
        if (fields.size() < 3) continue;
        const std::string_view name = fields[0], avatar = fields[1], score = fields[2];
        if (name.size() > kMaxNameBytes || !IsShowableText(name) || !IsShowableText(avatar) ||
            !IsWholeNumber(score))
            continue;
        rows.push_back({rank, std::string(name), std::string(avatar), std::string(score)});
    }
    return rows;
}

engine::SpriteRef Leaderboard::AvatarSprite(const engine::TextureRef& texture) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return nullptr;
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->texture = texture;
    // A texture larger than the avatar side is cropped to the part starting at 0,0, not scaled
    // down; a smaller one is used whole.
    sprite->rect = {0, 0, static_cast<float>(std::min(texture->width(), kAvatarSide)),
                    static_cast<float>(std::min(texture->height(), kAvatarSide))};
    sprite->pivot = {0, 0};
    sprite->name = "avatar";
    return sprite;
}

// Subtracts what was posted instead of zeroing, so games that ended while the post was under way
// are kept for the next: 5 now and 3 posted leaves 2. A counter that has dropped below the posted
// count stops at 0. A reply that IsStored turns down changes nothing.
bool Leaderboard::ApplyPostReply(std::string_view reply, int postedWin, int postedLose, int postedFail) {
    if (!IsStored(reply)) return false;
    const auto less = [](int now, int posted) { return now > posted ? now - posted : 0; };
    Modules.winNow = less(Modules.winNow, postedWin);
    Modules.loseNow = less(Modules.loseNow, postedLose);
    Modules.failNow = less(Modules.failNow, postedFail);
    SaveCounters();
    return true;
}

namespace {

/// The post under way, shared by every caller; its outcome once it has ended.
struct PostInFlight {
    engine::WebRequestRef request;
    // Starts as true so that the first caller finds no post to join and sends its own.
    bool ended = true;
    bool stored = false;
    int win = 0, lose = 0, fail = 0; ///< the counts it carries
};

PostInFlight& Flight() {
    static PostInFlight flight;
    return flight;
}

} // namespace

// Keeps posts from overlapping, since two carrying the same counts would report them twice. A
// finished but unread post is settled first, a running one is joined, and otherwise a new one is
// sent. The result goes through a shared pointer, so writing it stays valid even if the caller has
// gone.
engine::Routine Leaderboard::PostBest(std::shared_ptr<bool> stored) {
    PostInFlight& flight = Flight();
    // A post whose sender was stopped after its reply came: its outcome counts before a new one.
    if (!flight.ended && flight.request && flight.request->isDone())
        flight = {flight.request,
                  true,
                  ApplyPostReply(GameServer::ReplyText(flight.request), flight.win, flight.lose, flight.fail),
                  0,
                  0,
                  0};
    if (!flight.ended && flight.request) {
        const engine::WebRequestRef shared = flight.request;
        // Copied before the wait, because the shared state may be settled or replaced while this
        // routine is suspended.
        const int win = flight.win, lose = flight.lose, fail = flight.fail;
        co_await GameServer::AwaitReply(shared);
        // One more frame gives the sender, which waits for the same reply, the chance to settle it
        // first.
        co_await engine::NextFrame{};
        // The sender was stopped before it read its reply (its page was hidden): read it here.
        if (Flight().request == shared && !Flight().ended)
            Flight() = {shared, true, ApplyPostReply(GameServer::ReplyText(shared), win, lose, fail),
                        0,      0,    0};
        // If a newer post has taken the place of the joined one, its outcome is no longer known
        // here and is reported as false.
        if (stored) *stored = Flight().request == shared && Flight().stored;
        co_return;
    }
    engine::Platform* platform = engine::Platform::TryCurrent();
    const std::string device = platform ? platform->device().UniqueIdentifier() : std::string("Null");
    // Without a device id nothing is sent and the counters stay, yet the caller is told true.
    if (device == "Null") {
        if (stored) *stored = true;
        co_return;
    }
    // These are the counts ScoreFields puts in the form just below; nothing suspends in between,
    // so the two cannot differ.
    const int win = Modules.winNow, lose = Modules.loseNow, fail = Modules.failNow;
    engine::WebRequestRef request =
        GameServer::Post(Modules.linkPost, ScoreFields(device, CountryForRequests()));
    // Recorded before the first wait, so that a caller arriving meanwhile joins this post. A null
    // request, as when no server is set, is not joined; it ends below with an empty reply.
    flight = {request, false, false, win, lose, fail};
    co_await GameServer::AwaitReply(request);
    const bool done = IsStored(GameServer::ReplyText(request));
    // A joiner may already have settled this post; without the check its counts would be
    // subtracted twice.
    if (Flight().request == request && !Flight().ended) {
        ApplyPostReply(GameServer::ReplyText(request), win, lose, fail);
        Flight() = {request, true, done, 0, 0, 0};
    }
    if (stored) *stored = done;
}

// The names and the flag match those in LoadCounters; change them in both places or the counts
// read back as 0.
void Leaderboard::SaveCounters() {
    SaveLoadData::SaveData("SaveWinNow", Decimal(Modules.winNow), true);
    SaveLoadData::SaveData("SaveLoseNow", Decimal(Modules.loseNow), true);
    SaveLoadData::SaveData("SaveFailNow", Decimal(Modules.failNow), true);
}

void Leaderboard::LoadCounters() {
    // Saved by this game only; a damaged entry verifies as "" and reads as 0.
    Modules.winNow = ModulesRecord::IntParseFast(SaveLoadData::LoadData("SaveWinNow", true));
    Modules.loseNow = ModulesRecord::IntParseFast(SaveLoadData::LoadData("SaveLoseNow", true));
    Modules.failNow = ModulesRecord::IntParseFast(SaveLoadData::LoadData("SaveFailNow", true));
}

} // namespace game
