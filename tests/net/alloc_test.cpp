// Frames with requests in flight allocate nothing: the hand-over and the owner checks run
// on memory reserved when the service started.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "tests/support/counting_alloc.h"
#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/net/download.h"

using namespace rt;

namespace {
class Holder : public Component {};
}  // namespace

TEST(NetAllocation, FramesWithRequestsInFlightAllocateNothing) {
    Engine::reset();
    Registry::add<Holder>("NetHolder");
    int s = socket(AF_INET, SOCK_STREAM, 0);  // listens, never answers: the requests stay in flight
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    socklen_t len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    listen(s, 8);
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/";
    auto* owner = GameObject::Create("holder")->AddComponent<Holder>();
    std::vector<std::shared_ptr<Download>> held;
    for (int i = 0; i < 3; ++i) held.push_back(Download::start(url, DownloadOptions::bytes().askedBy(*owner)));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the workers are inside their transfers
    Engine::runFrames(30);
    const long before = g_allocs.load();
    Engine::runFrames(300);
    const long during = g_allocs.load() - before;
    EXPECT_EQ(Download::inFlight(), 3u);
    held.clear();
    Engine::reset();
    close(s);
    EXPECT_EQ(during, 0) << "operator new calls in 300 frames, on any thread";
}
