#pragma once

#include "sync/PgServer.h"

#include <gtest/gtest.h>

namespace Testing {

// A test against a PostgreSQL server of its own: skipped with the reason on a machine where
// none can run, failed when the server would not start.
class ServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!server.cannotRunHere().empty())
            GTEST_SKIP() << server.cannotRunHere();
        if (!server.ok())
            GTEST_FAIL() << server.failure();
    }

    PgServer server;
};

} // namespace Testing
