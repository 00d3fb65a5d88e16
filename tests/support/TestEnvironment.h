#pragma once
#include <gtest/gtest.h>

// Sets every seam to its test form once per test: a fresh home folder, options with nothing
// cached, the clock running, prompts and shell calls recorded.
class TestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override;
};

// The test mains: names the application before it exists (its settings and paths follow the
// names), then runs every test in the test environment once the application exists.
void NameTestApplication();
int RunAllTests(int argc, char** argv);
