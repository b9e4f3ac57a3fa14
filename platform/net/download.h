// Download requests: pictures, GIFs, texts and bytes fetched over http(s) or read from the
// read-only assets folder, on worker threads. A request finishes on the main loop: done()
// turns true at the start of a frame, so a sequence can wait for it:
//     auto d = rt::Download::start(url, rt::DownloadOptions::picture().askedBy(*this));
//     co_await until([d] { return d->done(); });
//     if (!d->ok()) rt::Log::info("filenotfound" + d->error());
// Every request is bounded: connect and total timeouts, a size cap checked while receiving,
// and it is cancelled when the scene or the component that asked goes away.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/texture.h"
#include "platform/media/gif_decode.h"

namespace rt {

class Component;
class Scene;
struct TransferJob;

enum class DownloadKind { Text, Bytes, Picture, Gif };

struct DownloadOptions {
    static constexpr size_t kPictureCap = size_t(8) << 20;  // bytes
    static constexpr size_t kGifCap = size_t(16) << 20;
    static constexpr size_t kOtherCap = size_t(16) << 20;

    DownloadKind kind = DownloadKind::Bytes;
    float connectTimeout = 10;   // seconds to reach the server
    float timeout = 30;          // seconds for the whole request, connect included
    size_t maxBytes = 0;         // body cap in bytes; 0: the kind's cap above
    Scene* scene = nullptr;      // cancelled when this scene unloads
    ObjectRef<Component> owner;  // cancelled when this component is destroyed

    static DownloadOptions text() { return of(DownloadKind::Text); }
    static DownloadOptions bytes() { return of(DownloadKind::Bytes); }
    static DownloadOptions picture() { return of(DownloadKind::Picture); }
    static DownloadOptions gif() { return of(DownloadKind::Gif); }
    // Ties the request to a component and to its object's scene.
    DownloadOptions& askedBy(Component& c);
    DownloadOptions& withTimeouts(float connectSeconds, float totalSeconds) {
        connectTimeout = connectSeconds, timeout = totalSeconds;
        return *this;
    }
    size_t cap() const;

private:
    static DownloadOptions of(DownloadKind k) {
        DownloadOptions o;
        o.kind = k;
        return o;
    }
};

class Download {
public:
    static constexpr size_t kWorkers = 6;  // requests running at once; later ones wait in a queue

    // Starts the request at once (no frame needed). A refused address fails at the next frame,
    // through the same path as any other failure.
    static std::shared_ptr<Download> start(std::string address, DownloadOptions options = {});
    ~Download();  // a request nobody holds any more is cancelled
    Download(const Download&) = delete;
    Download& operator=(const Download&) = delete;

    bool done() const { return done_; }
    bool ok() const { return ok_; }  // done and its body (decoded, for pictures and GIFs) is here
    // Why it failed: curl's text ("Failed to connect to 127.0.0.1 port 1 ...", "The requested
    // URL returned error: 404", "Operation timed out after ..."), "Couldn't open file ...",
    // "response larger than N bytes", "cancelled", or the decoder's reason. Empty on success.
    const std::string& error() const { return error_; }
    long status() const { return status_; }  // HTTP status; 0 for files and failures before one
    // For failure lines: what was asked and why it failed ("http://... : The requested URL
    // returned error: 404 (HTTP 404)"), the address printable whatever it holds.
    std::string failure() const;
    const std::string& address() const { return address_; }
    DownloadKind kind() const { return options_.kind; }

    const std::string& text() const { return text_; }         // Text requests
    const std::vector<uint8_t>& bytes() const { return bytes_; }  // the body, whatever the kind
    const Texture& picture() const { return picture_; }       // Picture requests, RGBA8
    const GifImage& gif() const { return gif_; }              // Gif requests
    GifImage takeGif() { return std::move(gif_); }            // the same, handed over (gif() is empty after)

    // Stops the request: done() at once, not ok(), error() "cancelled". Idempotent; no effect once done.
    void cancel();

    // Hands finished requests to their owners and cancels those whose component is gone.
    // The engine does it at the start of every frame; tools without a frame loop call it.
    static void poll();
    static size_t inFlight();  // started and not yet done
    static size_t webRequests();  // http(s) requests started in this run (files of the assets folder not counted)

    Download(std::string address, DownloadOptions options);  // use start()

private:
    friend class NetService;
    void finish(TransferJob& job);

    std::string address_;
    DownloadOptions options_;
    std::shared_ptr<TransferJob> job_;
    bool ownerSet_ = false;  // an owner was alive at the start: its destruction cancels
    bool done_ = false;
    bool ok_ = false;
    long status_ = 0;
    std::string error_;
    std::string text_;
    std::vector<uint8_t> bytes_;
    Texture picture_;
    GifImage gif_;
};

}  // namespace rt
