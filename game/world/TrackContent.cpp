// Reading the segment catalogue and the scene lists. Each field is read with its default at the
// point of reading; a field of the wrong type or a key nobody reads is a problem line, never a throw.
#include "game/world/TrackContent.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/Assets.h"
#include "game/state/JsonFields.h"

namespace game {

namespace {

using Json = nlohmann::json;
// Turns the JSON track files into a TrackCatalogue of segments, looks, scenes and tuning.
// LoadTrackCatalogue reads an index file, passes each listed file to ParseSegmentsFile, and then
// merges in what LoadTrackScenes got from ParseScenesFile. Every document first goes through
// ParseDocument, and the readers then pull out fields through JsonFields. Faults are gathered as
// lines in `problems` while reading carries on with defaults, so a caller gets a catalogue in
// every case and has to look at that list to learn what went wrong.
constexpr int kVersion = 1;

// Ranges of a placement: a segment is at most kMaxSegmentLength long and the track a few lanes
// wide, so nothing placed on it is longer, wider or further out than that.
constexpr float kMaxSegmentLength = 1000;
constexpr float kMaxLane = 3, kMaxSide = 50, kMaxHeight = 200, kMaxSpeed = 200;
// An object carried by another ("other") is one level; a few cover every real use.
constexpr int kMaxOtherDepth = 4;

// Declared ahead because ReadPlacement uses it for a carried coin group.
void ReadCoins(const Json& j, const std::string& where, std::vector<std::string>& problems, CoinSpec& c);

// Fills `p` from one object and calls itself for the object carried in "other", with `depth`
// counting the levels. If `j` is no JSON object, `p` keeps the values it came with.
void ReadPlacement(const Json& j, const std::string& where, std::vector<std::string>& problems,
                   PlacementSpec& p, int depth) {
    if (!j.is_object()) return problems.push_back(where + ": an object must be a JSON object");
    JsonFields f(j, where, problems);
    p.kind = f.String("kind", "");
    if (p.kind.empty()) f.Problem("an object needs a \"kind\"");
    p.lane = f.Float("lane", 0, -kMaxLane, kMaxLane);
    // The Opt readers are given no default, unlike lane, z and y, which fall back to 0.
    p.x = f.OptFloat("x", -kMaxSide, kMaxSide);
    p.z = f.Float("z", 0, -kMaxSegmentLength, kMaxSegmentLength);
    p.y = f.Float("y", 0, -kMaxHeight, kMaxHeight);
    p.length = f.OptFloat("length", 0, kMaxSegmentLength);
    p.width = f.OptFloat("width", 0, kMaxSide);
    p.speed = f.OptFloat("speed", -kMaxSpeed, kMaxSpeed);
    p.percentShow = f.Int("percentShow", 100, 0, 100);
    p.horn = f.OptBool("horn");
    p.percentPlay = f.Int("percentPlay", 100, 0, 100);
    p.distancePlay = f.Float("distancePlay", 70, 0, kMaxSegmentLength);
    p.farMoreHide = f.Float("farMoreHide", 0, 0, kMaxSegmentLength);
    p.isWallLeft = f.Bool("isWallLeft", false);
    p.isWallRight = f.Bool("isWallRight", false);
    p.heightItem = f.Bool("heightItem", false);
    if (const Json* other = f.Raw("other")) {
        // The outermost object has depth 0, so a chain may hold it and four carried ones. An
        // "other" on the object at depth 4 is reported and dropped, which also bounds the
        // recursion.
        if (depth >= kMaxOtherDepth) {
            f.Problem("\"other\" nests deeper than " + std::to_string(kMaxOtherDepth) +
                      " objects; the rest is left out");
        } else if (other->is_object() && other->contains("shape")) {
            // The presence of "shape" alone decides that this is a coin group. Although ReadCoins
            // defaults the shape to "row", a carried group must spell it out: {"count": 3} would
            // be read as a placement and reported for its missing kind.
            p.otherCoins = std::make_shared<CoinSpec>();
            ReadCoins(*other, where + " other", problems, *p.otherCoins);
        } else {
            p.other = std::make_shared<PlacementSpec>();
            ReadPlacement(*other, where + " other", problems, *p.other, depth + 1);
        }
    }
    // Has to follow the last read, since a key not asked for by then counts as one nobody reads.
    f.Finish();
}

void ReadCoins(const Json& j, const std::string& where, std::vector<std::string>& problems, CoinSpec& c) {
    if (!j.is_object()) return problems.push_back(where + ": a coin group must be a JSON object");
    JsonFields f(j, where, problems);
    c.shape = f.String("shape", "row");
    // An unknown shape is reported but kept; CoinSpec::Lift treats it like a flat row.
    if (c.shape != "row" && c.shape != "arc") f.Problem("unknown coin shape \"" + c.shape + "\"");
    c.lane = f.Float("lane", 0, -kMaxLane, kMaxLane);
    c.x = f.OptFloat("x", -kMaxSide, kMaxSide);
    c.z = f.Float("z", 0, -kMaxSegmentLength, kMaxSegmentLength);
    c.y = f.Float("y", 0, -kMaxHeight, kMaxHeight);
    c.count = f.Int("count", 5, 1, 64);
    c.spacing = f.Float("spacing", 4, 0, 100);
    c.height = f.Float("height", 4.5f, 0, kMaxHeight);
    f.Finish();
}

// Each field defaults to the value `l` already holds, so a look only needs to name what differs.
// The caller makes sure that `j` is an object.
void ReadLook(const Json& j, const std::string& where, std::vector<std::string>& problems, LookSpec& l) {
    JsonFields f(j, where, problems);
    l.decoration = f.String("decoration", l.decoration);
    l.sky = f.Color("sky", l.sky);
    l.fog = f.Color("fog", l.fog);
    l.sun = f.Color("sun", l.sun);
    if (const Json* a = f.Raw("sunAngles")) {
        // The order of the tests matters: list and size before indexing, number before get, which
        // throws on another type. The range is checked as double before the values are narrowed to
        // float.
        if (a->is_array() && a->size() == 2 && (*a)[0].is_number() && (*a)[1].is_number() &&
            std::fabs((*a)[0].get<double>()) <= 360 && std::fabs((*a)[1].get<double>()) <= 360)
            l.sunAngles = {(*a)[0].get<float>(), (*a)[1].get<float>()};
        else
            f.Problem("\"sunAngles\" must be [pitch, heading] in degrees from -360 to 360");
    }
    l.ambient = f.Color("ambient", l.ambient);
    l.ambientGround = f.Color("ambientGround", l.ambientGround);
    l.road = f.Color("road", l.road);
    l.roadLine = f.Color("roadLine", l.roadLine);
    l.ground = f.Color("ground", l.ground);
    l.wall = f.Color("wall", l.wall);
    l.buildings = f.Colors("buildings", l.buildings);
    l.trim = f.Color("trim", l.trim);
    l.window = f.Color("window", l.window);
    l.trains = f.Colors("trains", l.trains);
    l.trainStripe = f.Color("trainStripe", l.trainStripe);
    l.barrier = f.Color("barrier", l.barrier);
    l.barrierStripe = f.Color("barrierStripe", l.barrierStripe);
    l.foliage = f.Color("foliage", l.foliage);
    l.accent = f.Color("accent", l.accent);
    l.tile = f.Color("tile", l.tile);
    f.Finish();
}

bool ParseDocument(std::string_view text, std::string_view fileName, std::vector<std::string>& problems,
                   Json& out) {
    // Depth is measured on the raw text, before the parser builds anything from it.
    if (!JsonFields::WithinDepth(text)) {
        problems.push_back(std::string(fileName) + ": nests deeper than " +
                           std::to_string(JsonFields::kMaxDepth) + " objects and lists");
        return false;
    }
    // With exceptions turned off, malformed text gives a discarded value instead of a throw.
    out = Json::parse(text.begin(), text.end(), nullptr, false);
    if (out.is_discarded() || !out.is_object()) {
        problems.push_back(std::string(fileName) + ": not a JSON object");
        return false;
    }
    auto version = out.find("version");
    // The type test comes first so that get<int> never meets a string. Both "1" and 1.0 are
    // refused; only the integer 1 passes.
    if (version == out.end() || !version->is_number_integer() || version->get<int>() != kVersion) {
        problems.push_back(std::string(fileName) + ": \"version\" must be " + std::to_string(kVersion));
        return false;
    }
    return true;
}

} // namespace

// Height of coin `i` above the group's base, along a parabola that is 0 at both ends and `height`
// in the middle. Five coins with height 4.5 give 0, 3.375, 4.5, 3.375 and 0. A group of one
// returns early, as count - 1 would divide by zero.
float CoinSpec::Lift(int i) const {
    if (shape != "arc" || count < 2) return 0;
    const float t = static_cast<float>(i) / static_cast<float>(count - 1);
    return height * 4.0f * t * (1.0f - t);
}

// The pointer leads into `segments`, so adding a segment may invalidate it. Null means no such
// code.
const SegmentSpec* TrackCatalogue::FindSegment(std::string_view code) const {
    for (const SegmentSpec& s : segments)
        if (s.code == code) return &s;
    return nullptr;
}

const LookSpec* TrackCatalogue::FindLook(std::string_view name) const {
    auto it = looks.find(name);
    return it == looks.end() ? nullptr : &it->second;
}

// Appends to `out`, so several files can be read into one catalogue. A document that fails
// ParseDocument adds a problem line and no segments.
void ParseSegmentsFile(std::string_view text, std::string_view fileName, TrackCatalogue& out) {
    Json doc;
    if (!ParseDocument(text, fileName, out.problems, doc)) return;
    JsonFields top(doc, std::string(fileName), out.problems);
    // ParseDocument has already checked the version; asking for it here keeps it from being
    // reported as an unread key.
    top.Raw("version");
    const Json* list = top.Raw("segments");
    if (!list || !list->is_array()) {
        top.Problem("\"segments\" must be a list");
        return top.Finish();
    }
    for (const Json& j : *list) {
        if (!j.is_object()) {
            top.Problem("a segment must be a JSON object");
            continue;
        }
        SegmentSpec s;
        s.file = std::string(fileName);
        // Read ahead of the field reader because the code is part of the label on that reader's
        // problem lines. A missing or non-text code shows as "?".
        const std::string code =
            j.contains("code") && j["code"].is_string() ? j["code"].get<std::string>() : "?";
        JsonFields f(j, std::string(fileName) + " " + code, out.problems);
        s.code = f.String("code", "");
        if (s.code.empty()) f.Problem("a segment needs a \"code\"");
        s.length = f.Float("length", 60);
        // A length of 0 or 1200 is reported and replaced by 60, so a stored segment always has a
        // usable length. Written as a negation, the test would reject a NaN too.
        if (!(s.length > 0 && s.length <= kMaxSegmentLength)) {
            f.Problem("\"length\" must be above 0 and at most 1000");
            s.length = 60;
        }
        s.alternatives = f.Strings("alternatives");
        s.percentRan = f.Int("percentRan", 0, 0, 100);
        s.supportMenu = f.Bool("supportMenu", true);
        s.look = f.String("look", "");
        s.decoration = f.String("decoration", "");
        s.ground = f.String("ground", "road");
        if (s.ground != "road" && s.ground != "sky") f.Problem("unknown ground \"" + s.ground + "\"");
        // A missing list is accepted in silence; only one of the wrong type is reported. The same
        // holds for "coins" below.
        if (const Json* objects = f.Raw("objects"); objects && objects->is_array()) {
            for (const Json& o : *objects)
                ReadPlacement(o, f.where(), out.problems, s.objects.emplace_back(), 0);
        } else if (objects) {
            f.Problem("\"objects\" must be a list");
        }
        if (const Json* coins = f.Raw("coins"); coins && coins->is_array()) {
            for (const Json& c : *coins) ReadCoins(c, f.where(), out.problems, s.coins.emplace_back());
        } else if (coins) {
            f.Problem("\"coins\" must be a list");
        }
        f.Finish();
        // Tested after all fields are read, so a duplicate still gets its own field problems
        // listed before it is dropped. The search covers earlier files as well. A segment with an
        // empty code is dropped without another line, having been reported above.
        if (out.FindSegment(s.code))
            f.Problem("the code \"" + s.code + "\" is used twice; the first one counts");
        else if (!s.code.empty())
            out.segments.push_back(std::move(s));
    }
    top.Finish();
}

// Reads looks, scenes, the two index lists and the tuning into `out`. Missing looks or scenes are
// reported, while a missing tuning block simply leaves the defaults.
void ParseScenesFile(std::string_view text, std::string_view fileName, TrackCatalogue& out) {
    Json doc;
    if (!ParseDocument(text, fileName, out.problems, doc)) return;
    JsonFields top(doc, std::string(fileName), out.problems);
    top.Raw("version");
    if (const Json* looks = top.Raw("looks"); looks && looks->is_object()) {
        for (auto it = looks->begin(); it != looks->end(); ++it) {
            LookSpec look;
            look.name = it.key();
            if (it->is_object())
                ReadLook(*it, std::string(fileName) + " look " + it.key(), out.problems, look);
            else
                top.Problem("look \"" + it.key() + "\" must be a JSON object");
            // Stored even when the entry was no object, so the name can still be found and gives a
            // look with default values.
            out.looks[it.key()] = std::move(look);
        }
    } else {
        top.Problem("\"looks\" must be an object of looks by name");
    }
    if (const Json* scenes = top.Raw("scenes"); scenes && scenes->is_array()) {
        for (const Json& j : *scenes) {
            if (!j.is_object()) {
                top.Problem("a scene must be a JSON object");
                continue;
            }
            SceneSpec scene;
            // The label uses the index the scene is about to get. An entry skipped above takes no
            // index, so in a list of scene, number, scene the last one becomes scene 1.
            JsonFields f(j, std::string(fileName) + " scene " + std::to_string(out.scenes.size()),
                         out.problems);
            scene.name = f.String("name", "");
            scene.look = f.String("look", "");
            scene.sequence = f.Strings("sequence");
            f.Finish();
            out.scenes.push_back(std::move(scene));
        }
    } else {
        top.Problem("\"scenes\" must be a list");
    }
    out.normal = top.Ints("normal");
    out.bonus = top.Ints("bonus");
    if (const Json* tuning = top.Raw("tuning"); tuning && tuning->is_object()) {
        JsonFields f(*tuning, std::string(fileName) + " tuning", out.problems);
        const float speed = f.Float("numEditSpeed", out.tuning.numEditSpeed);
        // The tuning value is overwritten only by a speed in range; a speed of 0 is reported and
        // the earlier value stays.
        if (speed > 0 && speed <= 1000)
            out.tuning.numEditSpeed = speed;
        else
            f.Problem("\"numEditSpeed\" must be above 0 and at most 1000");
        out.tuning.maxShowTerrainFront = f.Int("maxShowTerrainFront", out.tuning.maxShowTerrainFront, 1, 16);
        out.tuning.maxShowTerrainBack = f.Int("maxShowTerrainBack", out.tuning.maxShowTerrainBack, 1, 16);
        f.Finish();
    } else if (tuning) {
        top.Problem("\"tuning\" must be an object");
    }
    top.Finish();
}

// Files are read in the order the index lists them, which decides which of two equal codes counts.
// One unreadable file costs only its own segments, and the scenes are loaded even when the index
// itself fails.
TrackCatalogue LoadTrackCatalogue() {
    TrackCatalogue out;
    const char* index = "segments/catalogue.json";
    if (auto text = engine::ReadAssetText(index)) {
        Json doc;
        if (ParseDocument(*text, index, out.problems, doc)) {
            JsonFields f(doc, index, out.problems);
            f.Raw("version");
            for (const std::string& file : f.Strings("files")) {
                const std::string path = "segments/" + file;
                if (auto segments = engine::ReadAssetText(path))
                    ParseSegmentsFile(*segments, path, out);
                else
                    out.problems.push_back(path + ": cannot be read");
            }
            f.Finish();
        }
    } else {
        out.problems.push_back(std::string(index) + ": cannot be read");
    }
    TrackCatalogue scenes = LoadTrackScenes();
    out.looks = std::move(scenes.looks);
    out.scenes = std::move(scenes.scenes);
    out.normal = std::move(scenes.normal);
    out.bonus = std::move(scenes.bonus);
    out.tuning = scenes.tuning;
    // Appended rather than moved over, since `out` already holds the problems from the segment
    // files.
    out.problems.insert(out.problems.end(), scenes.problems.begin(), scenes.problems.end());
    return out;
}

// Can be used alone when no segments are needed, as `segments` stays empty. If the file cannot be
// read, the result holds defaults and one problem line.
TrackCatalogue LoadTrackScenes() {
    TrackCatalogue out;
    const char* scenes = "scenes/scenes.json";
    if (auto text = engine::ReadAssetText(scenes))
        ParseScenesFile(*text, scenes, out);
    else
        out.problems.push_back(std::string(scenes) + ": cannot be read");
    return out;
}

} // namespace game
