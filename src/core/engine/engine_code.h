#pragma once

// Result codes of the engine operations. Inside the engine the scoped type is used;
// it becomes an int only where a C-style operation writes its code out-parameter.
enum class Code : int {
    Ok = 0,
    BadArgument = 1,   // position out of range, flag not 0/1, parameter out of range
    Inconsistent = 2,  // birth years, is-child flags, known relations, or a failed likelihood pass
    SamePerson = 3,    // parent and child are one person, or a pedigree refused the link
    Cycle = 4,         // the child is already an ancestor of the parent
    ParentTaken = 5,   // the child already has another parent of that sex
    Cancelled = 6,     // the caller's stop ended a likelihood computation: no value delivered
};

constexpr int to_int(Code c) { return static_cast<int>(c); }
