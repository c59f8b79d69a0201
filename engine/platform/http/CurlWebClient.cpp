// The native web client: libcurl's multi interface driven by one worker thread. The main thread
// only queues jobs and reads finished results; a request's results are written by the worker
// before it publishes `done`, so a reader who saw `done` sees them whole.
//
// [SECTION] Worker   [SECTION] Client
#include "engine/platform/http/CurlWebClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/platform/http/WebImage.h"
#include "engine/platform/http/WebTransfer.h"

namespace engine {

//-----------------------------------------------------------------------------
// [SECTION] Worker
//-----------------------------------------------------------------------------

struct CurlWebClient::Worker {
    using Job = WebClient::Transfer;
    // libcurl holds raw pointers to this object for its callbacks, so it must keep its address
    // until the handle is cleaned up; hence the unique_ptrs in `transfers`.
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

    // Raises `stop`, wakes the poll and joins. Run ends every open and queued job before it
    // returns, so no easy handle is attached when `multi` is cleaned up. Queue must not be called
    // once this has begun.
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
        // libcurl allows this call from other threads. If the worker is not polling at that
        // moment, its next poll returns at once, so a job queued just after the swap in Run does
        // not wait.
        if (multi) curl_multi_wakeup(multi);
    }

    // Runs on the worker for every outcome. Only an error-free image reply is decoded; DecodeImage
    // writes its failure into `error`, so a damaged picture ends as a failed request though the
    // transfer itself succeeded.
    void Finish(Job& job, std::string error, int status) {
        WebRequest::State& s = *job.state;
        if (error.empty() && job.kind == WebReplyKind::image)
            http::DecodeImage(s.body, config.maxImageSide, s.image, error);
        EndTransfer(s, std::move(error), status, active);
    }

    static size_t OnData(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        // Tested before appending, so the body never grows past the limit. With 4194304 allowed
        // and 4190000 held, a chunk of 16384 would give 4206384 and is refused; a total of exactly
        // 4194304 passes.
        if (t->job.state->body.size() + n > t->maxBytes) {
            t->tooLarge = true;
            return 0; // makes libcurl end the transfer with a write error
        }
        t->job.state->body.append(data, n);
        return n;
    }

    static int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        // A non-zero return makes libcurl abort with CURLE_ABORTED_BY_CALLBACK, which Reason turns
        // into "cancelled".
        return static_cast<Transfer*>(user)->job.state->cancelled.load() ? 1 : 0;
    }

    // 8.0 s gives 8000. The floor of 1 matters because libcurl reads 0 as no limit or as its own
    // default, so 0.0004 s becomes 1 and not 0.
    static long Millis(float seconds) { return std::max(1L, static_cast<long>(seconds * 1000.0f)); }

    void Begin(Job job) {
        auto t = std::make_unique<Transfer>();
        t->job = std::move(job);
        t->maxBytes = config.maxReplyBytes;
        t->easy = curl_easy_init();
        if (!t->easy || !multi) {
            Finish(t->job, "web client unavailable", 0);
            if (t->easy) curl_easy_cleanup(t->easy);
            return;
        }
        CURL* e = t->easy;
        curl_easy_setopt(e, CURLOPT_URL, t->job.url.c_str());
        // Keeps libcurl from using signals for timeouts, since they would affect the whole process
        // and not just this thread.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, Millis(config.timeoutSeconds));
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Millis(config.connectTimeoutSeconds));
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(config.maxRedirects));
        // Refuses early a reply whose announced length is too big; OnData counts the bytes that
        // really arrive.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(config.maxReplyBytes));
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(e, CURLOPT_USERAGENT, "LaneDash/1.0");
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Worker::OnData);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        // Progress callbacks are off by default; without this line OnProgress would not run and a
        // cancel would not reach the transfer.
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Worker::OnProgress);
        curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
        curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
        if (t->job.post) {
            // The size goes first: COPYPOSTFIELDS copies at once and would otherwise measure the
            // body with strlen.
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->job.body.size()));
            curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, t->job.body.c_str());
        }
        if (curl_multi_add_handle(multi, e) != CURLM_OK) {
            Finish(t->job, "web client unavailable", 0);
            curl_easy_cleanup(e);
            return;
        }
        transfers.push_back(std::move(t));
    }

    static std::string Reason(CURLcode code, const Transfer& t) {
        // Checked first because a refusal by OnData arrives as a general write error, which would
        // hide the real cause.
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

    void End(Transfer* t, CURLcode code) {
        long status = 0;
        curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
        std::string error = code == CURLE_OK ? std::string() : Reason(code, *t);
        // To libcurl a 404 is a completed transfer, so the status is tested here: 404 gives "HTTP
        // 404", while 304 passes as a success.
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
                // `incoming` is empty here, so the swap empties `pending` and the lock is held
                // only briefly; Begin and the libcurl calls run without it.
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
                // The result is passed by value because `msg` does not survive the removal of its
                // handle in End.
                if (t) End(t, msg->data.result);
            }
            // Sleeps until a socket is ready or a job is queued; the short cap lets a cancel
            // reach a stalled transfer through its progress callback.
            curl_multi_poll(multi, nullptr, 0, transfers.empty() ? 1000 : 50, nullptr);
        }
        // Shutdown does not go through End, which would erase from the vector being walked.
        for (auto& t : transfers) {
            curl_multi_remove_handle(multi, t->easy);
            curl_easy_cleanup(t->easy);
            Finish(t->job, "cancelled", 0);
        }
        transfers.clear();
        for (Job& job : pending) Finish(job, "cancelled", 0);
        pending.clear();
    }

    WebClientConfig config;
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

CurlWebClient::CurlWebClient(WebClientConfig config) : WebClient(config) {
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    worker_ = std::make_unique<Worker>(config_, active_);
}

CurlWebClient::~CurlWebClient() {
    // Joins the worker while the base class's `active_` still exists, since the last Finish calls
    // use it by reference.
    worker_.reset();
}

void CurlWebClient::Begin(Transfer transfer) {
    worker_->Queue(std::move(transfer));
}

std::unique_ptr<WebClient> WebClient::Open(WebClientConfig config) {
    return std::make_unique<CurlWebClient>(config);
}

} // namespace engine
