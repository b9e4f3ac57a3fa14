// The worker side of a download: libcurl for the web (bounded by timeouts and a size cap
// enforced as bytes arrive), plain reads for assets files, then the decode.
#include "platform/net/transfer.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/media/image_codec.h"
#include "platform/net/web_library.h"

namespace rt {

namespace {

// Fetches one job's body from the web or a file, then decodes it if it is a picture or GIF.
// runTransfer picks the source, and both routes leave either ok with the full body or an error
// text in the job. During a web transfer a Sink on fetchWeb's stack links curl's callbacks to the
// job, whose cancel flag other threads may set at any moment.
struct Sink {
    TransferJob* job;
    // Curl reports the same write error for every refused chunk, so this flag tells an oversized
    // body from a cancel.
    bool tooBig = false;
};

// Returning fewer bytes than were offered makes curl abort the transfer.
size_t onBody(char* data, size_t size, size_t n, void* user) {
    auto* s = static_cast<Sink*>(user);
    const size_t len = size * n;
    if (s->job->cancel.load(std::memory_order_relaxed)) return 0;
    // The body never grows past maxBytes, so the subtraction cannot wrap. With a cap of 100 and 90
    // bytes held, a chunk of 10 is kept and one of 11 is refused.
    if (len > s->job->maxBytes - s->job->body.size()) {  // checked before the bytes are kept
        s->tooBig = true;
        return 0;
    }
    s->job->body.insert(s->job->body.end(), data, data + len);
    return len;
}

// A nonzero return aborts the transfer; this catches a cancel while no body bytes arrive.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Sink*>(user)->job->cancel.load(std::memory_order_relaxed) ? 1 : 0;
}

std::string tooBigText(size_t cap) { return "response larger than " + std::to_string(cap) + " bytes"; }

void fetchWeb(TransferJob& job) {
    const WebLibrary* web = webLibrary(job.error);
    if (!web) return;
    CURL* c = web->easyInit();
    if (!c) {
        job.error = "cannot start a transfer";
        return;
    }
    // Must outlive easyPerform, and starts empty so that the test below can tell whether curl
    // wrote a message.
    char errbuf[CURL_ERROR_SIZE] = {0};
    Sink sink{&job};
    web->easySetopt(c, CURLOPT_URL, job.source.target.c_str());
    web->easySetopt(c, CURLOPT_ERRORBUFFER, errbuf);
    web->easySetopt(c, CURLOPT_NOSIGNAL, 1L);  // worker threads: no SIGALRM for DNS timeouts
    web->easySetopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    web->easySetopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    web->easySetopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    web->easySetopt(c, CURLOPT_MAXREDIRS, 5L);
    web->easySetopt(c, CURLOPT_FAILONERROR, 1L);  // a status >= 400 is a failure, not a body
    web->easySetopt(c, CURLOPT_CONNECTTIMEOUT_MS, job.connectTimeoutMs);
    web->easySetopt(c, CURLOPT_TIMEOUT_MS, job.timeoutMs);
    web->easySetopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(job.maxBytes));  // early refusal by Content-Length
    web->easySetopt(c, CURLOPT_ACCEPT_ENCODING, "");  // the cap counts decoded bytes
    web->easySetopt(c, CURLOPT_USERAGENT, "riot-titan/0.1");
    web->easySetopt(c, CURLOPT_WRITEFUNCTION, onBody);
    web->easySetopt(c, CURLOPT_WRITEDATA, &sink);
    web->easySetopt(c, CURLOPT_XFERINFOFUNCTION, onProgress);
    web->easySetopt(c, CURLOPT_XFERINFODATA, &sink);
    // Curl skips the progress callback unless this is 0, and a stalled transfer would then miss a
    // cancel.
    web->easySetopt(c, CURLOPT_NOPROGRESS, 0L);
    const CURLcode rc = web->easyPerform(c);
    long status = 0;
    // Read before easyCleanup, which frees the handle.
    web->easyGetinfo(c, CURLINFO_RESPONSE_CODE, &status);
    web->easyCleanup(c);
    job.status = status;
    // Our own aborts also surface as curl errors, so cancel and size are tested before rc to
    // report the real cause.
    if (job.cancel.load()) {
        job.error = "cancelled";
    } else if (sink.tooBig || rc == CURLE_FILESIZE_EXCEEDED) {
        job.error = tooBigText(job.maxBytes);
    } else if (rc != CURLE_OK) {
        job.error = errbuf[0] ? errbuf : web->easyStrerror(rc);
    } else if (status >= 400) {
        job.error = "The requested URL returned error: " + std::to_string(status);
    } else {
        job.ok = true;
    }
    // A failed transfer may have left part of a body.
    if (!job.ok) job.body.clear();
}

void readAsset(TransferJob& job) {
    const std::string& path = job.source.target;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        job.error = "Couldn't open file " + path + ": " + std::strerror(errno);
        return;
    }
    // Tested before opening, since opening a pipe could block the worker.
    if (!S_ISREG(st.st_mode)) {
        job.error = "Couldn't open file " + path + ": " + (S_ISDIR(st.st_mode) ? "it is a folder" : "not a regular file");
        return;
    }
    // Opens at the end so that tellg gives the size.
    std::ifstream f(path, std::ios::binary | std::ios::ate);
    if (!f) {
        job.error = "Couldn't open file " + path + ": " + std::strerror(errno);
        return;
    }
    const std::streamoff size = f.tellg();
    if (size < 0) {
        job.error = "Couldn't read file " + path;
        return;
    }
    if (uint64_t(size) > job.maxBytes) {
        job.error = tooBigText(job.maxBytes);
        return;
    }
    job.body.resize(size_t(size));
    f.seekg(0);
    // An empty file skips the read and succeeds with an empty body; a file that shrank since tellg
    // fails here.
    if (size > 0 && !f.read(reinterpret_cast<char*>(job.body.data()), size)) {
        job.body.clear();
        job.error = "Couldn't read file " + path;
        return;
    }
    job.ok = true;
}

}  // namespace

void runTransfer(TransferJob& job) {
    if (job.source.kind == DownloadAddress::Kind::Web) {
        fetchWeb(job);
    } else if (job.source.kind == DownloadAddress::Kind::AssetFile) {
        readAsset(job);
    } else {
        job.error = job.source.error;
    }
    if (!job.ok) return;
    // A cancel may come after the last callback or during a file read; this saves the decode.
    if (job.cancel.load()) {
        job.ok = false;
        job.error = "cancelled";
        return;
    }
    // Pictures and GIFs are decoded before anyone may keep their bytes.
    std::string err;
    // Text and Bytes match neither branch and keep the ok already set.
    if (job.kind == DownloadKind::Picture && !decodeImage(job.body, job.picture, err)) {
        job.ok = false;
        job.error = "bad picture: " + err;
    } else if (job.kind == DownloadKind::Gif && !decodeGif(job.body, job.gif, err)) {
        job.ok = false;
        job.error = "bad GIF: " + err;
    }
}

}  // namespace rt
