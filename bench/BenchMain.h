// The main of a benchmark program (include it in the program's one source file and write
// TR_BENCHMARK_MAIN()): like BENCHMARK_MAIN, but the program exits 1 when a benchmark reported an
// error (SkipWithError: a set-up that failed, a goal that is not a matter of timing missed), so
// `make bench` fails on it.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <unistd.h>
#include <vector>

namespace benchsupport {

class ErrorCountingReporter : public benchmark::ConsoleReporter {
public:
    // Coloured on a terminal only, as the library's own main does by default.
    ErrorCountingReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_None) {}
    int errors = 0;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.error_occurred) ++errors;
        ConsoleReporter::ReportRuns(runs);
    }
};

inline int RunBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ErrorCountingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (reporter.errors == 0) return 0;
    std::fprintf(stderr, "%s: %d benchmark run(s) failed\n", argv[0], reporter.errors);
    return 1;
}

} // namespace benchsupport

#define TR_BENCHMARK_MAIN()                                                                                  \
    int main(int argc, char** argv) {                                                                        \
        return benchsupport::RunBenchmarks(argc, argv);                                                      \
    }
