#pragma once
#include <gtest/gtest.h>

// Sets every seam to its test form once per test: a fresh home folder, options with nothing
// cached, the clock running, prompts and shell calls recorded.
class TestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override;
};
