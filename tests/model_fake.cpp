// SPDX-License-Identifier: MIT
// model_fake.cpp -- the rules' outward calls as a table that records instead of drawing or ending
#include "tests/model_fake.h"

#include <utility>

#include "model/mainm.h"
#include "model/outward.h"
#include "model/random.h"
#include "platform/error.h"

namespace ModelFake {

namespace {
// Grows through a test and is emptied only by FreshModel, so a test that runs several cases must
// call that between them.
std::vector<Call> calls;
std::function<void(const Call&)> callHook;

void Record(Call call) {
    // The call is stored before the hook runs, so one that the hook makes fail by throwing is
    // still in the list.
    calls.push_back(std::move(call));
    if (callHook) callHook(calls.back());
}

// The recording procedures, in the table's order.
void GrowInBall(int32_t i, int32_t v) {
    Record({"GrowInBall", {i, v}});
}

void AnimateClearing(MainM::ParticleList& particles, int16_t n) {
    Call call{"AnimateClearing", {n}};
    // Stops at the list's capacity even when n is larger; the recorded number keeps n as it was
    // given.
    for (int16_t p = 0; p < n && p < MainM::MaxParticles; ++p)
        call.particles.push_back(
            {particles[p].x, particles[p].y, particles[p].ballColour, particles[p].speed});
    Record(std::move(call));
}

void WriteSpawnDiagnostics(int32_t r, int32_t i) {
    Record({"WriteSpawnDiagnostics", {r, i}});
}

void GameOver() {
    Record({"GameOver"});
    // Thrown after recording, so that control never returns to the rules, just as when the process
    // really ends.
    throw ProcessEnd{0};
}

void WaitForClick() {
    Record({"WaitForClick"});
}

int32_t PlaySound(const char* fileName, int32_t flags) {
    // A null file name is recorded as an empty text, so the two look alike in the list.
    Record({"sndPlaySoundA", {flags}, fileName ? fileName : ""});
    return 1;
}

void ReportError(const std::string& message) {
    Record({"ReportError", {}, message});
}

void EndProcess(int status) {
    Record({"EndProcess", {status}});
    throw ProcessEnd{status};
}

// Each procedure records itself under its field's name here, which is the text that tests compare,
// so PlaySound appears as "sndPlaySoundA".
const MainM::OutwardCalls Recording = {
    .GrowInBall = GrowInBall,
    .AnimateClearing = AnimateClearing,
    .WriteSpawnDiagnostics = WriteSpawnDiagnostics,
    .GameOver = GameOver,
    .WaitForClick = WaitForClick,
    .sndPlaySoundA = PlaySound,
    .ReportError = ReportError,
    .EndProcess = EndProcess,
};
}  // namespace

// GoogleTest finds this by its argument's type and uses it in failure messages; a sound call with
// flags 1 reads sndPlaySoundA(1, "name.wav"), and a call with text alone has no leading comma.
void PrintTo(const Call& call, std::ostream* out) {
    *out << call.name << "(";
    for (size_t k = 0; k < call.numbers.size(); ++k) *out << (k ? ", " : "") << call.numbers[k];
    if (!call.text.empty()) *out << (call.numbers.empty() ? "\"" : ", \"") << call.text << "\"";
    for (const auto& p : call.particles)
        *out << " {" << p[0] << ", " << p[1] << ", " << p[2] << ", " << p[3] << "}";
    *out << ")";
}

const std::vector<Call>& Calls() {
    return calls;
}

void SetCallHook(std::function<void(const Call&)> hook) {
    callHook = std::move(hook);
}

// Also drops the hook, so a test that wants one must set it after this call.
void FreshModel() {
    MainM::ResetGameState();
    MainM::GiveOutwardCalls(Recording);
    calls.clear();
    callHook = nullptr;
    MainM::SetRandomSource(nullptr);
    MainM::ResetRandom();
    MainM::SeedRandom(12345.0);
}

void ModelTest::TearDown() {
    // The hook may hold a pointer to the fixture, which is destroyed after this, so it must not
    // outlive the test.
    callHook = nullptr;
    MainM::SetRandomSource(nullptr);
}

}  // namespace ModelFake
