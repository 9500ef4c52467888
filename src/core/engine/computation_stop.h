#pragma once

// A caller's request to end a likelihood computation going on: a flag that another thread raises.
// The sums look at it between their parts (a partition of the founder alleles, a variable summed
// out, a few thousand table entries, a descent, a genotype of the enumeration), never inside their
// innermost loops, so that a computation that is not stopped gives the very values it gave without
// it, as fast. Once the flag is raised the next look throws computation_stopped, which unwinds the
// computation; the operations of engine.h turn it into their result code.

#include <atomic>
#include <cstddef>

// What a look throws once the flag is raised. Not a std::exception: it is no failure, and no
// handler meant for one takes it.
struct computation_stopped {};

class computation_stop {
public:
    computation_stop() = default;  // nothing to look at: never stops
    explicit computation_stop(const std::atomic<bool>* flag) : flag_(flag) {}

    bool raised() const { return flag_ != nullptr && flag_->load(std::memory_order_relaxed); }
    // Throws computation_stopped when the flag is raised.
    void check() const {
        if (raised()) [[unlikely]]
            stopped();
    }

private:
    [[noreturn]] static void stopped();
    const std::atomic<bool>* flag_ = nullptr;
};

// Looks at a stop at the first step of a loop whose single steps are too short to look at each
// time, and then once every `period` steps.
class stop_countdown {
public:
    stop_countdown(const computation_stop& stop, std::size_t period) : stop_(stop), period_(period) {}
    void step() {
        if (--left_ != 0) [[likely]]
            return;
        left_ = period_;
        stop_.check();
    }

private:
    const computation_stop& stop_;
    std::size_t period_;
    std::size_t left_ = 1;
};
