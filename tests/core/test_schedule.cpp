// Calls scheduled by name and timed sequences: scaled time, ordering, zero delays,
// periods, and what ends them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "fixtures.h"

using namespace rt;
using namespace rt::test;

namespace {
using Strings = std::vector<std::string>;


// Sequences under test record into the journal.
Sequence steps(Recorder* r, float a, float b) {
    // Runs inside StartSequence, up to the first wait, so this entry exists before any frame has
    // run. The coroutine keeps r as a plain pointer across its waits, so it must not be resumed
    // once the recorder is gone.
    journal().push_back(r->label() + ".seq0");
    co_await Component::wait(a);
    journal().push_back(r->label() + ".seq1");
    co_await Component::wait(b);
    journal().push_back(r->label() + ".seq2");
}

Sequence instant(Recorder* r) {
    journal().push_back(r->label() + ".instant");
    // This co_return is what makes the function a coroutine. Without a co_ keyword in the body it
    // would be an ordinary function that returns no Sequence.
    co_return;
}

Sequence realtime(Recorder* r) {
    co_await Component::waitRealtime(0.5f);
    journal().push_back(r->label() + ".real");
}

Sequence frames(Recorder* r) {
    // Resumes between Update and LateUpdate of a frame, while the endOfFrame wait below resumes
    // after the LateUpdate of that same frame.
    co_await Component::nextFrame();
    journal().push_back(r->label() + ".frame1");
    co_await Component::endOfFrame();
    journal().push_back(r->label() + ".eof");
}

Sequence child(Recorder* r) {
    co_await Component::wait(0.2f);
    journal().push_back(r->label() + ".child");
}

Sequence parent(Recorder* r) {
    // The parent stays suspended until the child has run to its end, so its own entry can only
    // follow the child's.
    co_await child(r);
    journal().push_back(r->label() + ".parent");
}
}  // namespace

TEST(Schedule, TimeScaleZeroFreezesCallsAndSequencesWhileRealTimeRuns) {
    EngineTest t;
    Recorder* r = makeRecorder("a");
    r->Invoke("Ping", 1.0f);
    r->StartSequence(steps(r, 0.5f, 0.5f));
    r->StartSequence(realtime(r));
    Time::setTimeScale(0);
    Engine::runFrames(120, 0.1f);  // 12 s of real time, none of game time
    EXPECT_EQ(entries("a.Ping"), Strings{});
    EXPECT_EQ(entries("a.seq"), Strings{"a.seq0"});
    EXPECT_EQ(entries("a.real"), Strings{"a.real"}) << "real-time waits run on";
    Time::setTimeScale(1);
    // These 0.6 s of game time get past the first wait of 0.5 s but not the second. Five more
    // frames make 1.1 s, enough for the second wait and for Ping at 1.0 s. Nothing of the frozen
    // 12 s counts towards either.
    Engine::runFrames(6, 0.1f);
    EXPECT_EQ(entries("a.seq"), (Strings{"a.seq0", "a.seq1"}));
    Engine::runFrames(5, 0.1f);
    EXPECT_EQ(entries("a.Ping").size(), 1u);
    EXPECT_EQ(entries("a.seq"), (Strings{"a.seq0", "a.seq1", "a.seq2"}));
}

TEST(Schedule, ZeroDelayRunsAtTheNextPassNeverInsideTheCall) {
    EngineTest t;
    Recorder* r = makeRecorder("a");
    r->Invoke("Ping", 0);
    EXPECT_EQ(entries("a.Ping"), Strings{}) << "not inside the scheduling call";
    Engine::frame(1.0f / 60);
    EXPECT_EQ(entries("a.Ping").size(), 1u);
    // Scheduled from inside a pass: waits for the next pass, one frame later.
    journal().clear();
    // ScheduleZero writes its entry and then calls Invoke("Ping", 0) from within the running pass.
    // If a pass also took up calls added during it, a call that reschedules itself with no delay
    // could hold the frame forever.
    r->Invoke("ScheduleZero", 0);
    Engine::frame(1.0f / 60);
    EXPECT_EQ(entries("a.ScheduleZero").size(), 1u);
    EXPECT_EQ(entries("a.Ping"), Strings{});
    Engine::frame(1.0f / 60);
    EXPECT_EQ(entries("a.Ping").size(), 1u);
}

TEST(Schedule, CallsDueTogetherRunInSchedulingOrder) {
    EngineTest t;
    Recorder* a = makeRecorder("a");
    Recorder* b = makeRecorder("b");
    b->Invoke("Pong", 0.25f);
    a->Invoke("Ping", 0.25f);
    b->Invoke("Ping", 0.25f);
    a->Invoke("Pong", 0.1f);  // due earlier: runs first whatever its order
    journal().clear();
    // One long frame makes all four calls due in the same pass, so their order cannot come from
    // falling in different frames.
    Engine::frame(0.3f);
    // Calls run between Update and LateUpdate. The one due at 0.1 leads; the three due at 0.25
    // follow in the order they were scheduled, with b's Pong ahead of a's Ping although a was
    // created first. Physics steps are absent because the empty prefix does not name them.
    EXPECT_EQ(entries(""), (Strings{"a.Start", "b.Start", "a.Update", "b.Update", "a.Pong", "b.Pong", "a.Ping", "b.Ping",
                                    "a.LateUpdate", "b.LateUpdate"}));
}

TEST(Schedule, RepeatedCallsKeepTheirPeriodAndCancelEndsThem) {
    EngineTest t;
    Recorder* r = makeRecorder("a");
    r->InvokeRepeating("Ping", 0.25f, 0.5f);
    std::vector<double> at;
    for (int i = 0; i < 130; ++i) {  // frames of 1/60 s that do not divide the period
        size_t before = entries("a.Ping").size();
        Engine::frame(1.0f / 60);
        // Comparing the number of entries before and after the frame tells when a call ran, and
        // records the game time of that frame. The 130 frames reach about 2.17 s, short of a fifth
        // call at 2.25 s.
        if (entries("a.Ping").size() > before) at.push_back(Time::time());
    }
    // Due at 0.25, 0.75, 1.25, 1.75: each runs in the first frame at or after its time.
    ASSERT_EQ(at.size(), 4u);
    // The allowance is one frame for the last repeat as for the first, so lateness must not add up
    // from one repeat to the next.
    for (size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(at[i], 0.25 + 0.5 * double(i), 1.0 / 60 + 1e-6);
    EXPECT_TRUE(r->IsInvoking("Ping"));
    r->CancelInvoke("Ping");
    EXPECT_FALSE(r->IsInvoking());
}

TEST(Schedule, UnknownMethodNameIsALoudError) {
    EngineTest t;
    Recorder* r = makeRecorder("a");
    // Errors are compared with a starting count, so earlier ones do not matter. Each unknown name
    // adds exactly one, leaves nothing waiting, and for a sequence yields the id 0.
    size_t errors = Log::errorCount();
    r->Invoke("NoSuchMethod", 1);
    EXPECT_EQ(Log::errorCount(), errors + 1);
    EXPECT_FALSE(r->IsInvoking());
    EXPECT_EQ(r->StartSequence("NoSuchSequence"), 0u);
    EXPECT_EQ(Log::errorCount(), errors + 2);
}

TEST(Schedule, DestroyingAnObjectCancelsItsCallsAndSequences) {
    EngineTest t;
    Recorder* r = makeRecorder("a");
    r->Invoke("Ping", 0.1f);
    r->StartSequence(steps(r, 0.1f, 0.1f));
    EXPECT_EQ(Engine::pendingInvokes(), 1u);
    EXPECT_EQ(Engine::liveSequences(), 1u);
    // The object goes at the end of the next frame, before its call or its first wait is due. What
    // is left in the journal is the entry written while the sequence was being started.
    GameObject::Destroy(&r->gameObject());
    Engine::runFrames(30);
    EXPECT_EQ(Engine::pendingInvokes(), 0u);
    EXPECT_EQ(Engine::liveSequences(), 0u);
    EXPECT_EQ(entries("a.Ping"), Strings{});
    EXPECT_EQ(entries("a.seq"), Strings{"a.seq0"});
}

TEST(Schedule, DeactivatingStopsSequencesButNotCalls) {
    EngineTest t;
    Recorder* r = makeRecorder("a");
    r->StartSequence(steps(r, 0.1f, 0.1f));
    r->Invoke("Ping", 0.1f);
    r->gameObject().SetActive(false);
    // Sequences end inside SetActive(false), without waiting for a frame, and switching the object
    // on again is not needed for the pending call to run.
    EXPECT_EQ(Engine::liveSequences(), 0u);
    Engine::runFrames(30);
    EXPECT_EQ(entries("a.seq"), Strings{"a.seq0"});
    EXPECT_EQ(entries("a.Ping").size(), 1u) << "calls by name outlive deactivation";
    EXPECT_EQ(r->StartSequence(steps(r, 0, 0)), 0u) << "no sequence starts on an inactive object";
}

TEST(Schedule, NextFrameAndEndOfFrameWaits) {
    EngineTest t;
    Recorder* r = makeRecorder("a");
    // This frame uses up Start, so the journal checked below holds just one ordinary frame.
    Engine::frame(1.0f / 60);
    journal().clear();
    r->StartSequence(frames(r));
    Engine::frame(1.0f / 60);
    EXPECT_EQ(entries(""), (Strings{"a.Update", "a.frame1", "a.LateUpdate", "a.eof"}));
}

TEST(Schedule, AwaitingASequenceRunsItAsAChild) {
    EngineTest t;
    Recorder* r = makeRecorder("a");
    r->StartSequence(parent(r));
    // The child's 0.2 s wait is still open at 0.1 s and ends in the second frame. The parent goes
    // on one frame after its child ends, in the third, and only then is no sequence left.
    Engine::frame(0.1f);
    EXPECT_EQ(entries("a.child"), Strings{});
    Engine::frame(0.1f);
    EXPECT_EQ(entries("a.child"), Strings{"a.child"});
    EXPECT_EQ(entries("a.parent"), Strings{});
    Engine::frame(0.1f);
    EXPECT_EQ(entries("a.parent"), Strings{"a.parent"});
    EXPECT_EQ(Engine::liveSequences(), 0u);
}

TEST(Schedule, ASequenceThatEndsBeforeItsFirstWaitIsGoneAtOnce) {
    EngineTest t;
    Recorder* r = makeRecorder("a");
    // An id of 0 thus does not always mean a refusal: the body has run, as the entry below shows,
    // but there is nothing left to stop.
    EXPECT_EQ(r->StartSequence(instant(r)), 0u) << "no wait: it ran to its end inside the start";
    EXPECT_EQ(entries("a.instant").size(), 1u);
    EXPECT_EQ(Engine::liveSequences(), 0u);
}

TEST(Schedule, SequenceStoppedOneByOne) {
    EngineTest t;
    Recorder* r = makeRecorder("a");
    SequenceId one = r->StartSequence(steps(r, 0.1f, 0.1f));
    r->StartSequence(realtime(r));
    r->StopSequence(one);
    EXPECT_EQ(Engine::liveSequences(), 1u);
    r->StopAllSequences();
    EXPECT_EQ(Engine::liveSequences(), 0u);
}

TEST(Schedule, ManyCallsRunInDueThenSchedulingOrderAfterDestructionsAndCancels) {
    EngineTest t;
    // 60 calls over 13 due times, most shared; two thirds of their objects destroyed (so the
    // dead calls are swept out of the waiting ones) and one cancelled.
    std::vector<Recorder*> rs;
    std::vector<std::pair<int, int>> expected;  // (due step, index) of the calls that must run
    for (int i = 0; i < 60; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "r%02d", i);
        Recorder* r = makeRecorder(name);
        // Steps run from 1 to 13, so calls are due between 0.05 s and 0.65 s and in a different
        // order than they are scheduled: index 1 gets step 8, while index 13 gets step 1 again.
        int step = (i * 7) % 13 + 1;
        r->Invoke("Ping", 0.05f * float(step));
        rs.push_back(r);
        // Keeps the multiples of 3 except 3 itself, 19 calls in all. Index 3 keeps its object and
        // loses only its call, so both ways of dropping a call are covered.
        if (i % 3 == 0 && i != 3) expected.emplace_back(step, i);
    }
    for (int i = 0; i < 60; ++i)
        if (i % 3 != 0) GameObject::Destroy(&rs[size_t(i)]->gameObject());
    rs[3]->CancelInvoke("Ping");
    journal().clear();
    Engine::runFrames(60);
    // Pairs sort by step and then by index, and the index is the scheduling order because the
    // calls were made in this loop's order. Step 1 leaves indices 0 and 39, step 2 leaves 15 and
    // 54, so the list begins r00, r39, r15, r54.
    std::sort(expected.begin(), expected.end());
    Strings want, got;
    // Only surviving recorders are looked up here; the other pointers in rs no longer lead to live
    // objects after the frames above.
    for (auto& [step, i] : expected) want.push_back(rs[size_t(i)]->label() + ".Ping");
    for (auto& e : journal())
        if (e.ends_with(".Ping")) got.push_back(e);
    EXPECT_EQ(got, want);
    EXPECT_EQ(Engine::pendingInvokes(), 0u);
}

TEST(Schedule, IsInvokingFollowsEachCall) {
    EngineTest t;
    Recorder* r = makeRecorder("a");
    r->Invoke("Ping", 0.1f);
    r->Invoke("Pong", 0.3f);
    r->CancelInvoke("Ping");
    EXPECT_FALSE(r->IsInvoking("Ping"));
    EXPECT_TRUE(r->IsInvoking("Pong"));
    EXPECT_TRUE(r->IsInvoking());
    Engine::runFrames(30);
    // The prefix "a.P" matches both Ping and Pong, so this also shows that the cancelled Ping did
    // not run.
    EXPECT_EQ(entries("a.P"), Strings{"a.Pong"});
    EXPECT_FALSE(r->IsInvoking()) << "a call that ran is no longer waiting";
    // A period of 0 means once per pass, not over and over within one, so the frames below come to
    // an end and the call is still waiting after them. Cancelling without a name then clears it.
    r->InvokeRepeating("Ping", 0, 0);  // every pass
    Engine::runFrames(3);
    EXPECT_TRUE(r->IsInvoking("Ping"));
    r->CancelInvoke();
    EXPECT_FALSE(r->IsInvoking());
}
