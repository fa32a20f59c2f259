#pragma once
// Small helpers shared by the fuzz targets: a reader that takes typed values from the
// fuzzer's byte string, and a check that stops the run with a message when a property of
// the product does not hold (independent of NDEBUG, so it works in every build type).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

// The sanitizer's defaults for every target (ASAN_OPTIONS adds to or overrides them);
// defined here, so each target includes this header from its one source file.
// - Allocation stacks of two frames: Qt and the C++ library are built without frame
//   pointers, so a longer stack taken on each allocation reads stale stack words as return
//   addresses; nearly every allocation then gets a stack of its own, and the store of
//   stacks, which is never freed, grows by some 40 KB an execution and slows every lookup.
//   To see whole allocation stacks when reproducing a finding, run its input alone with
//   ASAN_OPTIONS=malloc_context_size=30.
// - A 1 MB quarantine of freed memory instead of 256 MB: it still holds everything one
//   execution frees, so a use after free within an execution is caught, and a long run
//   stays small and fast. A larger quarantine hands freed blocks back in an order ever
//   further from the order they were taken in; the allocator's reuse loses its locality
//   and the same inputs run a third slower after ten minutes (16 MB) than in a fresh
//   process. With 1 MB a long-lived process runs them as fast as a fresh one.
extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options() {
    return "malloc_context_size=2:quarantine_size_mb=1";
}

#define KORVA_FUZZ_CHECK(condition, ...)                                          \
    do {                                                                          \
        if (!(condition)) {                                                       \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, \
                         #condition);                                             \
            std::fprintf(stderr, "" __VA_ARGS__);                                 \
            std::fprintf(stderr, "\n");                                           \
            std::abort();                                                         \
        }                                                                         \
    } while (false)

// Takes values from the front of the fuzzer's input; once it runs dry every value is 0.
class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool empty() const { return size_ == 0; }
    size_t remaining() const { return size_; }

    uint8_t byte() {
        if (size_ == 0) return 0;
        --size_;
        return *data_++;
    }
    // A number 0..limit-1 from one byte (limit at most 256).
    int below(int limit) { return limit <= 1 ? 0 : byte() % limit; }
    // Up to n bytes; fewer when the input runs dry.
    const uint8_t* take(size_t n, size_t* taken) {
        *taken = n < size_ ? n : size_;
        const uint8_t* start = data_;
        data_ += *taken;
        size_ -= *taken;
        return start;
    }

private:
    const uint8_t* data_;
    size_t size_;
};

// A long run's own account of its speed and memory. With KORVA_FUZZ_RATE_SECONDS=N in the
// environment, every N seconds of the process's CPU time one line on standard error gives
// the executions so far, the executions per CPU-second and per wall-clock second over that
// stretch, the mean length of the inputs run in it, and the resident memory. Per
// CPU-second is the figure to compare along a run: it does not fall when other work shares
// the machine. libFuzzer's own exec/s is an average since the start, which hides a
// slowdown for a long time.
class RunRate {
public:
    RunRate() {
        const char* value = std::getenv("KORVA_FUZZ_RATE_SECONDS");
        period_ = value ? std::atof(value) : 0;
        last_ = {cpuSeconds(), wallSeconds(), 0};
    }

    void count(size_t size) {
        ++executions_;
        bytes_ += size;
        if (period_ <= 0 || executions_ % 64 != 0) return;
        const double cpu = cpuSeconds();
        if (cpu - last_.cpu < period_) return;
        const double wall = wallSeconds();
        const unsigned long long done = executions_ - last_.executions;
        std::fprintf(stderr,
                     "RATE cpu_s: %.1f execs: %llu exec/cpu_s: %.0f exec/wall_s: %.0f "
                     "mean_len: %.0f rss_mb: %ld\n",
                     cpu, executions_, double(done) / (cpu - last_.cpu),
                     double(done) / (wall - last_.wall), double(bytes_) / double(done),
                     residentMegabytes());
        last_ = {cpu, wall, executions_};
        bytes_ = 0;
    }

private:
    struct Mark {
        double cpu;
        double wall;
        unsigned long long executions;
    };

    static double cpuSeconds() {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
    }
    static double wallSeconds() {
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
    }
    static long residentMegabytes() {
        long pages = 0;
        if (FILE* f = std::fopen("/proc/self/statm", "r")) {
            long size = 0;
            if (std::fscanf(f, "%ld %ld", &size, &pages) != 2) pages = 0;
            std::fclose(f);
        }
        return pages * sysconf(_SC_PAGESIZE) / (1024 * 1024);
    }

    double period_ = 0;
    unsigned long long executions_ = 0;
    unsigned long long bytes_ = 0;  // input bytes run since the last line
    Mark last_{};
};

// Every target calls this first thing in LLVMFuzzerTestOneInput.
inline void countExecution(size_t size) {
    static RunRate rate;
    rate.count(size);
}
