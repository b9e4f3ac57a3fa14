// The download service: a small pool of worker threads, a queue of jobs, and the hand-over
// of finished jobs to their Download objects at the start of each frame (a System).
#include "platform/net/download.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/files/files.h"
#include "platform/files/names.h"
#include "platform/net/transfer.h"
#include "platform/net/web_library.h"

namespace rt {

class NetService final : public System {
public:
    static NetService& get() {
        // Never destroyed: Downloads held in statics may outlive any static of ours. The
        // workers are stopped and joined at exit instead.
        static NetService* s = [] {
            auto* n = new NetService();
            std::atexit([] { get().shutdown(); });
            return n;
        }();
        return *s;
    }

    void submit(std::shared_ptr<TransferJob> job, Download* d) {
        job->download = d;
        active_.push_back(d);
        // libcurl is loaded here, on the main thread, by the first web address; without it a
        // web download fails at once with the reason.
        std::string noWeb;
        const bool web = job->source.kind == DownloadAddress::Kind::Web;
        if (job->source.kind == DownloadAddress::Kind::Refused || (web && !webLibrary(noWeb))) {
            std::lock_guard lock(m_);
            job->error = web ? noWeb : job->source.error;
            finished_.push_back(std::move(job));
            return;
        }
        std::lock_guard lock(m_);
        queue_.push_back(std::move(job));
        // One more worker while jobs outnumber the idle ones, up to the pool size.
        if (queue_.size() > idle_ && workers_.size() < Download::kWorkers && !stopping_)
            workers_.emplace_back([this] { work(); });
        cv_.notify_one();
    }

    void forget(Download* d) { std::erase(active_, d); }

    void beginFrame() override { poll(); }

    void poll() {
        {
            std::lock_guard lock(m_);
            if (!finished_.empty()) std::swap(finished_, taken_);
        }
        for (auto& job : taken_)
            if (Download* d = job->download) d->finish(*job);
        taken_.clear();
        // A request whose component is gone is cancelled (its scene may still be loaded).
        for (size_t i = 0; i < active_.size();) {
            Download* d = active_[i];
            if (d->ownerSet_ && !d->options_.owner.get()) d->cancel();  // cancel() drops it from active_
            else ++i;
        }
    }

    void sceneUnloading(Scene& s) override {
        for (size_t i = 0; i < active_.size();) {
            Download* d = active_[i];
            if (d->options_.scene == &s) d->cancel();
            else ++i;
        }
    }

    size_t inFlight() const { return active_.size(); }

private:
    NetService() {
        active_.reserve(64);
        taken_.reserve(64);
        Engine::addSystem(this);
    }

    void work() {
        std::unique_lock lock(m_);
        for (;;) {
            ++idle_;
            cv_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            --idle_;
            if (stopping_) return;
            std::shared_ptr<TransferJob> job = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            if (job->cancel.load()) job->error = "cancelled";
            else runTransfer(*job);
            lock.lock();
            finished_.push_back(std::move(job));
        }
    }

    void shutdown() {
        std::vector<std::thread> workers;
        {
            std::lock_guard lock(m_);
            stopping_ = true;
            for (auto& j : queue_) j->cancel = true;
            for (Download* d : active_)
                if (d->job_) d->job_->cancel = true;
            workers.swap(workers_);
        }
        cv_.notify_all();
        // Running transfers see the flag at their next progress call (about once a second at most).
        for (auto& t : workers) t.join();
    }

    std::mutex m_;
    std::condition_variable cv_;
    std::deque<std::shared_ptr<TransferJob>> queue_;
    std::vector<std::shared_ptr<TransferJob>> finished_, taken_;
    std::vector<std::thread> workers_;
    size_t idle_ = 0;
    bool stopping_ = false;
    std::vector<Download*> active_;  // main thread only
};

size_t DownloadOptions::cap() const {
    if (maxBytes) return maxBytes;
    switch (kind) {
        case DownloadKind::Picture: return kPictureCap;
        case DownloadKind::Gif: return kGifCap;
        default: return kOtherCap;
    }
}

DownloadOptions& DownloadOptions::askedBy(Component& c) {
    owner = &c;
    scene = c.gameObject().scene();
    return *this;
}

Download::Download(std::string address, DownloadOptions options)
    : address_(std::move(address)), options_(std::move(options)) {}

namespace {
size_t webRequests_ = 0;  // main thread only
}  // namespace

size_t Download::webRequests() { return webRequests_; }

std::shared_ptr<Download> Download::start(std::string address, DownloadOptions options) {
    auto d = std::make_shared<Download>(std::move(address), std::move(options));
    auto job = std::make_shared<TransferJob>();
    job->kind = d->options_.kind;
    job->source = parseDownloadAddress(d->address_, Files::assetsDir());
    if (job->source.kind == DownloadAddress::Kind::Web) ++webRequests_;
    auto ms = [](float s) { return long(std::clamp(s, 0.001f, 3600.0f) * 1000.0f); };
    job->connectTimeoutMs = ms(d->options_.connectTimeout);
    job->timeoutMs = ms(d->options_.timeout);
    job->maxBytes = d->options_.cap();
    d->job_ = job;
    d->ownerSet_ = d->options_.owner.get() != nullptr;
    NetService::get().submit(std::move(job), d.get());
    return d;
}

Download::~Download() { cancel(); }

void Download::cancel() {
    if (done_) return;
    done_ = true;
    ok_ = false;
    error_ = "cancelled";
    if (job_) {
        job_->cancel = true;
        job_->download = nullptr;  // a late result is dropped
        job_.reset();
    }
    NetService::get().forget(this);
}

void Download::finish(TransferJob& job) {
    NetService::get().forget(this);
    job.download = nullptr;
    done_ = true;
    ok_ = job.ok;
    status_ = job.status;
    error_ = std::move(job.error);
    bytes_ = std::move(job.body);
    if (ok_ && options_.kind == DownloadKind::Text) text_.assign(bytes_.begin(), bytes_.end());
    if (ok_ && options_.kind == DownloadKind::Picture) {
        picture_ = std::move(job.picture);
        picture_.name = address_;
    }
    if (ok_ && options_.kind == DownloadKind::Gif) gif_ = std::move(job.gif);
    job_.reset();
}

std::string Download::failure() const {
    std::string s = printableName(address_) + ": " + (error_.empty() ? std::string(done_ ? "no error" : "not done") : error_);
    if (status_ > 0 && error_.find(std::to_string(status_)) == std::string::npos) s += " (HTTP " + std::to_string(status_) + ")";
    return s;
}

void Download::poll() { NetService::get().poll(); }
size_t Download::inFlight() { return NetService::get().inFlight(); }

}  // namespace rt
