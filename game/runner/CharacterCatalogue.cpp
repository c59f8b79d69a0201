// Reading assets/characters/characters.json.
#include "game/runner/CharacterCatalogue.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/Assets.h"
#include "game/state/JsonFields.h"

namespace game {

namespace {

// Ranges of the catalogue's numbers: parts and offsets are metres on a body about 2 m tall, the
// camera and chaser sit within a segment's length of the runner, and the chaser's delay is a count
// of physics steps it replays the runner's path after (its buffer holds that many).
constexpr float kMaxPart = 10, kMaxDegrees = 360, kMaxDistance = 1000, kMaxSeconds = 60;
// kMaxTuning also bounds an integer field of the chaser, where it is cast, so it should stay a
// whole number.
constexpr float kMaxTuning = 1000, kMaxCost = 10000000;
constexpr int kMaxNote = 1000, kMaxFollowSteps = 600;

using Json = nlohmann::json;
// A different version is only reported; the rest of the file is still read.
constexpr int kVersion = 1;

// Builds the name-to-colour table that ReadParts checks part colours against. A bad entry is
// reported under its own key and left out, while the others are kept; a missing table gives an
// empty one.
std::map<std::string, engine::Color, std::less<>> ReadColors(JsonFields& f) {
    std::map<std::string, engine::Color, std::less<>> out;
    const Json* v = f.Raw("colors");
    if (!v) return out;
    // The comma expression reports the problem and then returns the still empty table.
    if (!v->is_object()) return f.Bad("colors", "an object"), out;
    for (auto it = v->begin(); it != v->end(); ++it) {
        engine::Color c;
        if (!it->is_string() || !engine::Color::TryParseHex(it->get<std::string>(), c))
            f.problems().push_back(f.where() + ".colors." + it.key() + ": expected \"#rrggbb\"");
        else
            out[it.key()] = c;
    }
    return out;
}

// The error text in ReadParts spells out this same list, so a new shape has to be added in both
// places.
bool KnownShape(const std::string& s) {
    return s == "box" || s == "roundedBox" || s == "capsule" || s == "cylinder" || s == "sphere" ||
           s == "cone";
}

// The colours of the same owner must be read first, because a part may name one of them. A part
// with a bad shape or colour is reported but still added with the text it had, so code that uses
// the parts cannot assume that either is valid.
std::vector<PartSpec> ReadParts(JsonFields& f,
                                const std::map<std::string, engine::Color, std::less<>>& colors) {
    std::vector<PartSpec> out;
    const Json* v = f.Raw("parts");
    if (!v) return out;
    if (!v->is_array()) return f.Bad("parts", "a list"), out;
    for (size_t i = 0; i < v->size(); ++i) {
        // The nested reader extends the owner's path and writes to the same problem list, so a
        // message points at its place, such as characters[3].parts[2].
        JsonFields p((*v)[i], f.where() + ".parts[" + std::to_string(i) + "]", f.problems());
        PartSpec part;
        part.bone = p.String("bone", "");
        part.shape = p.String("shape", part.shape);
        part.size = p.Vec("size", part.size, 0, kMaxPart);
        part.at = p.Vec("at", part.at, -kMaxPart, kMaxPart);
        part.rot = p.Vec("rot", part.rot, -kMaxDegrees, kMaxDegrees);
        part.color = p.String("color", part.color);
        p.Finish();
        // Only receives the parsed value for the test below. The part keeps its colour as text,
        // either a name or a hex value.
        engine::Color c;
        if (!KnownShape(part.shape)) p.Bad("shape", "box, roundedBox, capsule, cylinder, sphere or cone");
        if (!colors.count(part.color) && !engine::Color::TryParseHex(part.color, c))
            p.Bad("color", "a colour name or \"#rrggbb\"");
        out.push_back(std::move(part));
    }
    return out;
}

// Shared by the bodies list and the chaser. It does not call Finish, because the chaser keeps more
// fields in the same object; the caller finishes the reader once all its fields are read.
void ReadBody(JsonFields& f, BodySpec& b) {
    b.codeBody = f.String("codeBody", b.codeBody);
    b.style = f.String("style", b.style);
    b.height = f.Float("height", b.height);
    b.width = f.Float("width", b.width);
    b.limb = f.Float("limb", b.limb);
    b.head = f.Float("head", b.head);
    if (b.style != "human" && b.style != "robot") f.Bad("style", "human or robot");
    // The four proportions are factors around 1. One outside the range is reported and set back to
    // 1 rather than to the nearest limit: 2.5 becomes 1, while 0.5 and 2 are kept.
    for (float* d : {&b.height, &b.width, &b.limb, &b.head})
        if (*d < 0.5f || *d > 2.0f) f.Bad("height/width/limb/head", "a factor from 0.5 to 2"), *d = 1;
}

void ReadRunner(const Json& j, CharacterCatalogue& out) {
    JsonFields f(j, "runner", out.problems);
    static const char* kFields[] = {
        "numSpeedAni",      "numSpeedAct",      "moveLeftRight",   "speedMoveLeftRight", "speedMoveBack",
        "jumpNormalHeight", "speedJumpNormal",  "jumpPowerHeight", "speedJumpPower",     "jumpRocketHeight",
        "speedJumpRocket",  "jumpJumperHeight", "speedJumpJumper", "jumpCableHeight",    "speedJumpCable",
        "jumpBonusHeight",  "speedJumpBonus",   "balloonHeight",   "speedBalloonFly",    "timeFallJumper",
        "timeFallPower",    "timeFallNormal",   "timeFlying"};
    // Only fields that yield a value get an entry, so a user of the map can tell an absent setting
    // from one set to 0. A new tuning field must be added to the list above to be read.
    for (const char* name : kFields)
        if (std::optional<float> v = f.OptFloat(name, 0, kMaxTuning)) out.runner.fields[name] = *v;
    // Each current value is passed as the fallback, so the file may override just some of the
    // collider's numbers.
    if (const Json* c = f.Raw("collider")) {
        JsonFields cf(*c, "runner.collider", out.problems);
        out.runner.colliderRadius = cf.Float("radius", out.runner.colliderRadius, 0, kMaxPart);
        out.runner.colliderHeight = cf.Float("height", out.runner.colliderHeight, 0, kMaxPart);
        out.runner.colliderPointY = cf.Float("pointY", out.runner.colliderPointY, -kMaxPart, kMaxPart);
        out.runner.colliderCenterY = cf.Float("centerY", out.runner.colliderCenterY, -kMaxPart, kMaxPart);
        cf.Finish();
    }
    out.runner.probeHeight = f.Float("probeHeight", out.runner.probeHeight, 0, kMaxPart);
    f.Finish();
}

// Flattens the records of each body into two parallel lists: attachments[i] belongs to the body
// code in attachmentBodies[i]. A body with all six items adds six entries to both, its code
// repeated six times.
void ReadAttachments(const Json& j, CharacterCatalogue& out) {
    if (!j.is_array()) return out.problems.push_back("attachments: expected a list");
    for (size_t i = 0; i < j.size(); ++i) {
        JsonFields f(j[i], "attachments[" + std::to_string(i) + "]", out.problems);
        const std::string body = f.String("codeBody", "");
        for (const char* item : {"Skis", "ShoeLeft", "ShoeRight", "Magnet", "Rocket", "Cable"}) {
            const Json* rec = f.Raw(item);
            // A missing item is reported and adds nothing to either list, so a body can have fewer
            // than six entries and must be looked up by code and item, not by a fixed stride.
            if (!rec) {
                out.problems.push_back(f.where() + ": no record for " + item);
                continue;
            }
            JsonFields r(*rec, f.where() + "." + item, out.problems);
            AttachSpec a;
            a.item = item;
            a.bone = r.String("bone", "");
            a.point = r.Vec("point", a.point, -kMaxPart, kMaxPart);
            a.angle = r.Vec("angle", a.angle, -kMaxDegrees, kMaxDegrees);
            a.scale = r.Vec("scale", a.scale, 0, kMaxPart);
            r.Finish();
            if (a.bone.empty()) r.Bad("bone", "a bone name");
            // These two pushes must stay together, or later entries would be matched to the wrong
            // body. A record with an empty bone is reported above but still added.
            out.attachments.push_back(a);
            out.attachmentBodies.push_back(body);
        }
        f.Finish();
    }
}

// Works in two passes. The first stores each set's own clips and notes which base it names; the
// second fills the gaps from the base. This way a set may name a base that stands later in the
// file.
void ReadClipSets(const Json& j, CharacterCatalogue& out) {
    if (!j.is_object()) return out.problems.push_back("clipSets: expected an object");
    std::map<std::string, std::string, std::less<>> bases;
    for (auto it = j.begin(); it != j.end(); ++it) {
        ClipSet set;
        if (!it->is_object()) {
            out.problems.push_back("clipSets." + it.key() + ": expected an object");
            continue;
        }
        for (auto f = it->begin(); f != it->end(); ++f) {
            // A text under this key is the name of another set, not a clip, so it is kept out of
            // the set's fields.
            if (f.key() == "base" && f->is_string()) {
                bases[it.key()] = f->get<std::string>();
                continue;
            }
            // A single name becomes a list of one, so users of a set handle only lists. List
            // elements that are not text are skipped, and a field is reported only if no name
            // remains.
            std::vector<std::string> names;
            if (f->is_string())
                names.push_back(f->get<std::string>());
            else if (f->is_array())
                for (const Json& e : *f)
                    if (e.is_string()) names.push_back(e.get<std::string>());
            if (names.empty())
                out.problems.push_back("clipSets." + it.key() + "." + f.key() + ": expected clip names");
            // An empty list is stored as well, so the field counts as the set's own and is not
            // filled from the base.
            set[f.key()] = std::move(names);
        }
        out.clipSets[it.key()] = std::move(set);
    }
    for (const auto& [name, base] : bases) {
        auto b = out.clipSets.find(base);
        // A set that names itself is refused like an unknown one. This also ensures that the loop
        // below never inserts into the map it is walking.
        if (b == out.clipSets.end() || base == name) {
            out.problems.push_back("clipSets." + name + ".base: no clip set \"" + base + "\"");
            continue;
        }
        ClipSet& set = out.clipSets[name];
        // emplace leaves existing keys alone, so the set's own fields win. If the base has run and
        // jump and the set defines only run, it keeps its own run and gains the base's jump. Sets
        // are filled in name order, each from what its base holds by then.
        for (const auto& [field, clips] : b->second) set.emplace(field, clips);
    }
}

} // namespace

// Returns the first match, so a repeated code hides the later body. The pointer leads into the
// bodies list and holds only while that list is unchanged; callers must handle null for an unknown
// code.
const BodySpec* CharacterCatalogue::FindBody(std::string_view codeBody) const {
    for (const BodySpec& b : bodies)
        if (b.codeBody == codeBody) return &b;
    return nullptr;
}

// Collects problems instead of stopping at the first one. Only text that nests too deeply or is
// not a JSON object ends the reading early; otherwise a section that is absent leaves its
// defaults, and the caller gets whatever could be read along with the list of problems.
CharacterCatalogue ParseCharacterCatalogue(std::string_view text) {
    CharacterCatalogue out;
    // Checked on the raw text, before any tree is built from it.
    if (!JsonFields::WithinDepth(text)) {
        out.problems.push_back("characters.json: nests deeper than " + std::to_string(JsonFields::kMaxDepth) +
                               " objects and lists");
        return out;
    }
    // With exceptions switched off, malformed text gives a discarded value, which the next test
    // catches.
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        out.problems.push_back("characters.json: not a JSON object");
        return out;
    }
    JsonFields f(root, "characters.json", out.problems);
    // The fallback 0 is not a valid version, so a file without one is reported as well.
    out.version = f.Int("version", 0);
    if (out.version != kVersion)
        out.problems.push_back("characters.json: version " + std::to_string(out.version) + " is not 1");
    // Nothing in the catalogue keeps this text; the value is dropped.
    f.String("about", "");
    if (const Json* r = f.Raw("runner")) ReadRunner(*r, out);
    if (const Json* c = f.Raw("camera")) {
        JsonFields cf(*c, "camera", out.problems);
        out.camera.point = cf.Vec("point", out.camera.point, -kMaxDistance, kMaxDistance);
        out.camera.angle = cf.Vec("angle", out.camera.angle, -kMaxDegrees, kMaxDegrees);
        out.camera.menuPoint = cf.Vec("menuPoint", out.camera.menuPoint, -kMaxDistance, kMaxDistance);
        out.camera.menuAngle = cf.Vec("menuAngle", out.camera.menuAngle, -kMaxDegrees, kMaxDegrees);
        out.camera.timeFollow = cf.Float("timeFollow", out.camera.timeFollow, 0, kMaxSeconds);
        out.camera.menuToRunSeconds =
            cf.Float("menuToRunSeconds", out.camera.menuToRunSeconds, 0, kMaxSeconds);
        cf.Finish();
    }
    if (const Json* b = f.Raw("bodies"); b && b->is_array()) {
        for (size_t i = 0; i < b->size(); ++i) {
            JsonFields bf((*b)[i], "bodies[" + std::to_string(i) + "]", out.problems);
            BodySpec body;
            ReadBody(bf, body);
            bf.Finish();
            out.bodies.push_back(body);
        }
    }
    if (const Json* a = f.Raw("attachments")) ReadAttachments(*a, out);
    if (const Json* c = f.Raw("characters"); c && c->is_array()) {
        for (size_t i = 0; i < c->size(); ++i) {
            JsonFields cf((*c)[i], "characters[" + std::to_string(i) + "]", out.problems);
            CharacterSpec ch;
            ch.id = cf.String("id", "");
            ch.name = cf.String("name", "");
            // The code is not checked against the bodies list here, so FindBody may return null
            // for it.
            ch.codeBody = cf.String("codeBody", "N01");
            ch.cost = cf.Float("cost", ch.cost, 0, kMaxCost);
            ch.note = cf.Int("note", ch.note, 0, kMaxNote);
            ch.sale = cf.Bool("sale", false);
            ch.clips = cf.String("clips", ch.clips);
            // The colours go first because ReadParts checks part colours against them; the boards
            // and the chaser below depend on the same order.
            ch.colors = ReadColors(cf);
            ch.parts = ReadParts(cf, ch.colors);
            cf.Finish();
            out.characters.push_back(std::move(ch));
        }
    }
    if (const Json* s = f.Raw("clipSets")) ReadClipSets(*s, out);
    if (const Json* b = f.Raw("boards"); b && b->is_array()) {
        for (size_t i = 0; i < b->size(); ++i) {
            JsonFields bf((*b)[i], "boards[" + std::to_string(i) + "]", out.problems);
            BoardSpec board;
            board.id = bf.String("id", "");
            board.name = bf.String("name", "");
            board.cost = bf.Float("cost", board.cost, 0, kMaxCost);
            board.note = bf.Int("note", board.note, 0, kMaxNote);
            board.sale = bf.Bool("sale", false);
            board.shape = bf.String("shape", board.shape);
            board.colors = ReadColors(bf);
            board.parts = ReadParts(bf, board.colors);
            bf.Finish();
            out.boards.push_back(std::move(board));
        }
    }
    if (const Json* c = f.Raw("chaser")) {
        JsonFields cf(*c, "chaser", out.problems);
        // The chaser's proportions, colours, parts and follow numbers all share one object, so a
        // single reader goes through them and is finished once at the end.
        ReadBody(cf, out.chaser.body);
        out.chaser.colors = ReadColors(cf);
        out.chaser.parts = ReadParts(cf, out.chaser.colors);
        out.chaser.pointZNear = cf.Float("pointZNear", out.chaser.pointZNear, -kMaxDistance, kMaxDistance);
        out.chaser.pointZFar = cf.Float("pointZFar", out.chaser.pointZFar, -kMaxDistance, kMaxDistance);
        out.chaser.pointX = cf.Float("pointX", out.chaser.pointX, -kMaxDistance, kMaxDistance);
        out.chaser.timeDelayFollow =
            cf.Int("timeDelayFollow", out.chaser.timeDelayFollow, 0, kMaxFollowSteps);
        out.chaser.speedMoveNearFar =
            cf.Int("speedMoveNearFar", out.chaser.speedMoveNearFar, 0, static_cast<int>(kMaxTuning));
        out.chaser.numEditSpeed = cf.Float("numEditSpeed", out.chaser.numEditSpeed, 0, kMaxTuning);
        cf.Finish();
    }
    if (const Json* p = f.Raw("policeCar")) {
        JsonFields pf(*p, "policeCar", out.problems);
        out.policeColors = ReadColors(pf);
        pf.Finish();
    }
    // Comes last, after every section has been asked for by name.
    f.Finish();
    return out;
}

// The file is read and parsed on the first call only; later calls return the same object, which
// lives until the program ends. Changes to the file are not picked up while the program runs.
const CharacterCatalogue& LoadCharacterCatalogue() {
    static const CharacterCatalogue catalogue = [] {
        std::optional<std::string> text = engine::ReadAssetText("characters/characters.json");
        // An unreadable file gives a catalogue with default values and one problem, so callers
        // still get a usable reference and must expect empty lists.
        CharacterCatalogue c = text ? ParseCharacterCatalogue(*text) : CharacterCatalogue{};
        if (!text) c.problems.push_back("characters/characters.json: cannot be read");
        for (const std::string& p : c.problems) LOG_WARN("characters/characters.json: %s", p.c_str());
        return c;
    }();
    return catalogue;
}

} // namespace game
