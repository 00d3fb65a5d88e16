#pragma once
#include <gtest/gtest.h>

// Sets every seam to its test form once per test: a fresh home folder, options with nothing
// cached, the clock running, prompts and shell calls recorded.
class TestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override;
};

// The tests' main: the offscreen platform unless one is set, the program's names, a QApplication
// and the environment above; returns what the tests return.
int RunTests(int argc, char** argv);
