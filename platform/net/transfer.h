// One request's work on a worker thread: fetch (curl or an assets file) with its bounds,
// then decode pictures and GIFs there too, so the main thread only takes the result.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/net/address.h"
#include "platform/net/download.h"

namespace rt {

class Download;

struct TransferJob {
    // Set on the main thread before a worker sees the job.
    DownloadKind kind = DownloadKind::Bytes;
    DownloadAddress source;
    long connectTimeoutMs = 10000;
    long timeoutMs = 30000;
    size_t maxBytes = 0;
    std::atomic<bool> cancel{false};

    // Written by the worker; read on the main thread after the hand-over (under the queue lock).
    bool ok = false;
    long status = 0;
    std::string error;
    std::vector<uint8_t> body;
    Texture picture;
    GifImage gif;

    Download* download = nullptr;  // main thread only; null once the Download is gone or cancelled
};

// Runs the whole job, blocking; fills ok/error/status/body and the decoded result.
void runTransfer(TransferJob& job);

}  // namespace rt
