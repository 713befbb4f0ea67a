// Helpers shared by the replay tests: parsing test JSON, a fresh session.
#pragma once

#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "runtime/replay/replay_session.h"

namespace replay_test {

struct JsonDelete {
    void operator()(cJSON *item) const { cJSON_Delete(item); }
};
using Json = std::unique_ptr<cJSON, JsonDelete>;

inline Json parse(const std::string &text) {
    return Json(cJSON_ParseWithLength(text.data(), text.size()));
}

// A session that is destroyed at the end of the test.
class SessionTest : public ::testing::Test {
protected:
    void SetUp() override { replay_init(&session_); }
    void TearDown() override { replay_destroy(&session_); }

    const ReplayReceipt &receipt() const { return session_.receipt; }
    std::string code() const { return receipt().code; }
    std::string diagnostic() const { return receipt().diagnostic; }

    ReplaySession session_;
};

}  // namespace replay_test
