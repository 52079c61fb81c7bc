// SPDX-License-Identifier: MIT
// scripted.cpp -- the scripted generator and the catch of the end of the process
#include "tests/scripted.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <utility>

#include "model/random.h"
#include "platform/error.h"

namespace Harness {

namespace {
std::vector<double> scripted;
size_t scriptedNext = 0;
}  // namespace

void ScriptRandom(std::vector<double> values) {
    scripted = std::move(values);
    scriptedNext = 0;
    MainM::SetRandomSource([] {
        if (scriptedNext >= scripted.size()) throw RandomExhausted{};
        return scripted[scriptedNext++];
    });
}

double Pick(int32_t k, int32_t n) {
    return (k + 0.5) / n;
}

int EndStatus(const std::function<void()>& run, const char* wentOn) {
    try {
        run();
    } catch (const ProcessEnd& end) {
        return end.status;
    }
    ADD_FAILURE() << wentOn;
    return -1;
}

}  // namespace Harness
