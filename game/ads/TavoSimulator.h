// The desktop ad simulator: plays the host activity's ad library where there is no Android. It
// answers the bridge's Java method names with the library's own report messages, through the same
// entry point the Android build uses (the platform's Java message queue, delivered to
// "SDKManager" between frames).
//
// Headless runs fill every request at once. With a window a person sees the flow: a full-screen
// test advert with a countdown and a close button, a banner strip at the bottom, and a rewarded
// video that pays when its countdown ends or can be closed early. Tests script the outcome of each
// kind (fill, fail, never report, close early).
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/platform/JavaBridge.h"

namespace engine {
class Engine;
class GameObject;
class Image;
class Text;
} // namespace engine

namespace game {

class AdSimulator : public engine::JavaActivity {
public:
    /// What the library does with a show call.
    enum class Outcome {
        fill,       ///< shown and finished: the reward paid, the advert closed
        fail,       ///< cannot be shown: a failure report
        silent,     ///< never reports anything
        closeEarly, ///< the player closes it before the end (a video pays nothing)
    };
    Outcome rewardOutcome = Outcome::fill;
    Outcome interstitialOutcome = Outcome::fill;
    /// Shown on screen and waiting for the player (a window); otherwise filled at once.
    bool interactive = false;
    /// Real seconds of the test video and of the interstitial's countdown before its close button.
    float videoSeconds = 8, interstitialSeconds = 3;

    struct CallRecord {
        std::string method;
        std::vector<engine::JavaArg> args;
    };
    /// Every call received, in order.
    std::vector<CallRecord> calls;

    /// An advert on screen (interactive runs).
    struct Showing {
        enum Kind { video, interstitial, banner } kind = interstitial;
        std::string type; ///< the report type of its unit ("40", "140", "30", "61", "120", "60")
        int param = 0;
        float elapsed = 0;
    };
    std::deque<Showing> showing; ///< full-screen adverts, the first on screen
    std::map<int, Showing> banners;

    void Call(std::string_view method, const std::vector<engine::JavaArg>& args) override;
    std::optional<std::string> CallText(std::string_view method,
                                        const std::vector<engine::JavaArg>& args) override;

    /// Ends the full-screen advert on screen: `watched` a video to its end (or an interstitial
    /// closed after its countdown), else closed early.
    void Finish(bool watched);
    /// Sends a report as the library does: `name` ("onAdClose", ...) with the type and param.
    static void Report(const std::string& name, const std::string& type, int param);
    int CallCount(std::string_view method) const;

private:
    void Show(Showing::Kind kind, const std::string& type, int param);
};

/// The component that owns the simulator, installs it as the platform's Java activity and draws
/// it. One for the application, kept across scene loads.
class TavoSimulator : public engine::Behaviour<TavoSimulator> {
public:
    static constexpr const char* kObjectName = "TavoSimulator";
    std::shared_ptr<AdSimulator> simulator = std::make_shared<AdSimulator>();
    engine::Ref<engine::GameObject> panelFull, panelBanner, closeButton;
    /// The interstitial's picture, the video's screen, its progress bar, the wait before closing.
    engine::Ref<engine::GameObject> artwork, videoScreen, waitRing;
    engine::Ref<engine::Image> progress;
    engine::Ref<engine::Text> title, countdown, waitNumber;
    /// Every label: they take the game's font once it has been loaded.
    std::vector<engine::Ref<engine::Text>> labels;

    TavoSimulator() { executionOrder = -1100; } // before the bridge reads the reports
    static void DeclareOps(engine::OpTable& ops);
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    /// The close button of the advert on screen.
    void ClickClose();

    /// The live simulator, or null.
    static AdSimulator* Find();
};

/// Makes the simulator object with its canvas (once).
TavoSimulator* CreateTavoSimulator(engine::Engine& engine);

} // namespace game
