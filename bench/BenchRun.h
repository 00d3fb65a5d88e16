#pragma once

// Runs the benchmarks the command line selects and prints their figures; 1 when one of them
// ended with an error (a book not filled, a step that failed), so that a broken benchmark fails
// its run instead of printing no figure.
int RunBenchmarks(int argc, char** argv);
