// The native web client: libcurl's multi interface driven by one worker thread. The main thread
// only queues jobs and reads finished results; a request's results are written by the worker
// before it publishes `done`, so a reader who saw `done` sees them whole.
//
// [SECTION] Request handle   [SECTION] Worker   [SECTION] Client
#include "engine/platform/http/WebClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/platform/http/WebImage.h"

namespace engine {

//-----------------------------------------------------------------------------
// [SECTION] Request handle
//-----------------------------------------------------------------------------

struct WebRequest::State {
    // Publishes the results below: Finish and failNow store it last with release order and isDone
    // loads it with acquire order, so whoever sees true also sees the earlier writes.
    std::atomic<bool> done{false};
    // Set by Cancel and read by the worker in OnProgress. It is only a wish: a transfer that
    // completes first still ends normally.
    std::atomic<bool> cancelled{false};
    // Written by the worker before `done`, read-only afterwards.
    std::string error;
    std::string body;
    int status = 0;
    http::DecodedImage image;
};

namespace {
// The accessors return references, so their empty answer needs an object that outlives the call.
const std::string& Empty() {
    static const std::string empty;
    return empty;
}
} // namespace

WebRequest::WebRequest(std::string url, WebReplyKind kind, std::shared_ptr<State> state)
    : url_(std::move(url)), kind_(kind), state_(std::move(state)) {}

bool WebRequest::isDone() const {
    return state_->done.load(std::memory_order_acquire);
}
// Until isDone is true the worker may still be writing the state, so the accessors give an empty
// or zero value and leave it untouched.
const std::string& WebRequest::error() const {
    return isDone() ? state_->error : Empty();
}
const std::string& WebRequest::text() const {
    return isDone() ? state_->body : Empty();
}
int WebRequest::status() const {
    return isDone() ? state_->status : 0;
}
void WebRequest::Cancel() {
    state_->cancelled.store(true);
}

// Builds the texture once and caches it in `texture_` without a lock, so calls must stay on one
// thread. The order of the tests matters: the stored error may be read only after isDone has
// returned true.
TextureRef WebRequest::texture() const {
    if (texture_ || kind_ != WebReplyKind::image || !isDone() || !state_->error.empty()) return texture_;
    http::DecodedImage& image = state_->image;
    if (image.width <= 0) return texture_;
    texture_ = std::make_shared<Texture>(image.width, image.height);
    // Moves the pixels out of the shared state, so they cannot be used for a second build; later
    // calls get the cached `texture_`.
    texture_->pixels() = std::move(image.rgba);
    texture_->name = url_;
    image = {};
    return texture_;
}

//-----------------------------------------------------------------------------
// [SECTION] Worker
//-----------------------------------------------------------------------------

struct WebClient::Worker {
    struct Job {
        // Shared with the WebRequest, so the worker can still write its results after the caller
        // has dropped the handle.
        std::shared_ptr<WebRequest::State> state;
        std::string url;
        std::string body;
        bool post = false;
        WebReplyKind kind = WebReplyKind::text;
    };
    struct Transfer {
        Job job;
        CURL* easy = nullptr;
        size_t maxBytes = 0;
        bool tooLarge = false;
    };

    Worker(const WebClientConfig& c, std::atomic<size_t>& a) : config(c), active(a) {
        multi = curl_multi_init();
        if (multi)
            curl_multi_setopt(multi, CURLMOPT_MAX_TOTAL_CONNECTIONS,
                              static_cast<long>(config.maxConnections));
        thread = std::thread([this] { Run(); });
    }

    // The order is needed: the worker must have left Run, which detaches its easy handles, before
    // `multi` is cleaned up.
    ~Worker() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stop = true;
        }
        if (multi) curl_multi_wakeup(multi);
        thread.join();
        if (multi) curl_multi_cleanup(multi);
    }

    void Queue(Job job) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            pending.push_back(std::move(job));
        }
        if (multi) curl_multi_wakeup(multi);
    }

    // Every queued job ends here, whether it failed to start, completed or was cut off by
    // shutdown. Image replies without an error are decoded on the worker, and a decoding failure
    // lands in `error`. Results are written first, then `done`, then the count, so for a moment a
    // request can be done and still be counted in `active`.
    void Finish(Job& job, std::string error, int status) {
        WebRequest::State& s = *job.state;
        s.status = status;
        if (error.empty() && job.kind == WebReplyKind::image &&
            !http::DecodeImage(s.body, config.maxImageSide, s.image, error))
            s.image = {};
        s.error = std::move(error);
        // A failed request keeps no text, not even a partial one; the swap also gives up the
        // buffer, which clear() would normally keep.
        if (!s.error.empty()) std::string().swap(s.body);
        s.done.store(true, std::memory_order_release);
        --active;
    }

    static size_t OnData(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        if (t->job.state->body.size() + n > t->maxBytes) {
            t->tooLarge = true;
            return 0; // makes libcurl end the transfer with a write error
        }
        t->job.state->body.append(data, n);
        return n;
    }

    static int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        return static_cast<Transfer*>(user)->job.state->cancelled.load() ? 1 : 0;
    }

    // 1.5 s gives 1500. Zero or less becomes 1, because libcurl does not take 0 as an immediate
    // timeout.
    static long Millis(float seconds) { return std::max(1L, static_cast<long>(seconds * 1000.0f)); }

    void Begin(Job job) {
        auto t = std::make_unique<Transfer>();
        t->job = std::move(job);
        t->maxBytes = config.maxReplyBytes;
        t->easy = curl_easy_init();
        if (!t->easy || !multi) {
            // Even a job that cannot start goes through Finish; otherwise its owner would wait for
            // `done` forever and `active` would stay too high.
            Finish(t->job, "web client unavailable", 0);
            if (t->easy) curl_easy_cleanup(t->easy);
            return;
        }
        CURL* e = t->easy;
        curl_easy_setopt(e, CURLOPT_URL, t->job.url.c_str());
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, Millis(config.timeoutSeconds));
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Millis(config.connectTimeoutSeconds));
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(config.maxRedirects));
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(config.maxReplyBytes));
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(e, CURLOPT_USERAGENT, "LaneDash/1.0");
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Worker::OnData);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Worker::OnProgress);
        curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
        curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
        if (t->job.post) {
            // Must precede COPYPOSTFIELDS, which copies this many bytes at once and without a size
            // would stop at the first zero byte.
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->job.body.size()));
            curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, t->job.body.c_str());
        }
        if (curl_multi_add_handle(multi, e) != CURLM_OK) {
            Finish(t->job, "web client unavailable", 0);
            curl_easy_cleanup(e);
            return;
        }
        // Only handles that were added are kept, as the shutdown loop removes each one from
        // `multi`. Moving the unique_ptr leaves the Transfer at the address libcurl was given.
        transfers.push_back(std::move(t));
    }

    static std::string Reason(CURLcode code, const Transfer& t) {
        if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) return "reply too large";
        switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
            return "timed out";
        case CURLE_COULDNT_CONNECT:
            return "could not connect";
        case CURLE_COULDNT_RESOLVE_HOST:
            return "unknown host";
        case CURLE_ABORTED_BY_CALLBACK:
            return "cancelled";
        case CURLE_UNSUPPORTED_PROTOCOL:
            return "not a web address";
        default:
            return curl_easy_strerror(code);
        }
    }

    // The status is read before cleanup frees the handle, and Finish comes before the erase, which
    // destroys the Transfer and leaves `t` dangling.
    void End(Transfer* t, CURLcode code) {
        long status = 0;
        curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
        std::string error = code == CURLE_OK ? std::string() : Reason(code, *t);
        // A reply with status 503 completes normally for libcurl and becomes the error "HTTP 503"
        // here; its body is then dropped by Finish.
        if (error.empty() && status >= 400) error = "HTTP " + std::to_string(status);
        curl_multi_remove_handle(multi, t->easy);
        curl_easy_cleanup(t->easy);
        Finish(t->job, std::move(error), static_cast<int>(status));
        transfers.erase(
            std::find_if(transfers.begin(), transfers.end(), [t](const auto& p) { return p.get() == t; }));
    }

    void Run() {
        std::vector<Job> incoming;
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (stop) break;
                // Takes the whole queue in one step, so callers of Queue are not held up while
                // transfers are being set up.
                incoming.swap(pending);
            }
            for (Job& job : incoming) Begin(std::move(job));
            incoming.clear();
            if (!multi) continue;
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                Transfer* t = nullptr;
                curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
                if (t) End(t, msg->data.result);
            }
            // Sleeps until a socket is ready or a job is queued; the short cap lets a cancel
            // reach a stalled transfer through its progress callback.
            curl_multi_poll(multi, nullptr, 0, transfers.empty() ? 1000 : 50, nullptr);
        }
        // Transfers still open at shutdown are detached and ended in place; calling End would
        // erase from the vector during the walk.
        for (auto& t : transfers) {
            curl_multi_remove_handle(multi, t->easy);
            curl_easy_cleanup(t->easy);
            Finish(t->job, "cancelled", 0);
        }
        transfers.clear();
        // Jobs queued since the last swap never had a libcurl handle, so Finish is all they need.
        for (Job& job : pending) Finish(job, "cancelled", 0);
        pending.clear();
    }

    WebClientConfig config;
    // The client's own counter, so the client must outlive the worker.
    std::atomic<size_t>& active;
    CURLM* multi = nullptr;
    std::mutex mutex;
    std::vector<Job> pending;                         // guarded by mutex
    bool stop = false;                                // guarded by mutex
    std::vector<std::unique_ptr<Transfer>> transfers; // worker thread only
    std::thread thread;
};

//-----------------------------------------------------------------------------
// [SECTION] Client
//-----------------------------------------------------------------------------

WebClient::WebClient(WebClientConfig config) : config_(config) {
    static std::once_flag curlReady;
    // Runs once per process however many clients are made, and before the worker's first libcurl
    // call.
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    worker_ = std::make_unique<Worker>(config_, active_);
}

WebClient::~WebClient() {
    // Blocks until the worker has ended its jobs, while `active_` still exists for their final
    // countdown.
    worker_.reset();
}

WebRequestRef WebClient::Get(std::string_view url, WebReplyKind kind) {
    return Start(url, {}, false, kind);
}

WebRequestRef WebClient::PostForm(std::string_view url, const std::vector<WebField>& fields,
                                  WebReplyKind kind) {
    return Start(url, FormBody(fields), true, kind);
}

WebRequestRef WebClient::Start(std::string_view url, std::string body, bool post, WebReplyKind kind) {
    auto state = std::make_shared<WebRequest::State>();
    auto request = std::make_shared<WebRequest>(std::string(url), kind, state);
    // Ends a request that never reaches the worker. It has not been added to `active_`, so nothing
    // is counted down.
    auto failNow = [&](const char* reason) {
        state->error = reason;
        state->done.store(true, std::memory_order_release);
        return request;
    };
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    const bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    if (!web) return failNow("not a web address");
    // With the default limit of 65536, an address of 36 bytes leaves 65500 for the body.
    if (url.size() + body.size() > config_.maxRequestBytes) return failNow("request too large");
    // The length 4 is explicit because the set begins with a zero byte, which would otherwise end
    // it at once. A zero byte inside the address would cut it short at c_str() in Begin.
    if (url.find_first_of(std::string_view("\0\r\n ", 4)) != std::string_view::npos)
        return failNow("not a web address");
    // Counted before queueing: the worker may finish the job at once, and counting down first
    // would wrap the unsigned counter.
    ++active_;
    worker_->Queue({state, std::string(url), std::move(body), post, kind});
    return request;
}

} // namespace engine
