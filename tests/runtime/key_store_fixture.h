// Every key-store test starts from and leaves behind an empty key store.
#pragma once

#include <gtest/gtest.h>

#include "runtime/key_store.h"
#include "runtime/state_key.h"

class KeyStoreTest : public ::testing::Test {
protected:
    void SetUp() override { aot_reset(); }
    void TearDown() override { aot_reset(); }

    static uint32_t key(const char *name) { return talvex::fnv1a(name); }
};
