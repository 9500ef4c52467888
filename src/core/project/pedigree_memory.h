#pragma once
// What the case's pedigrees cost in memory, as measured (bench/pedigree_memory_bench.cpp), and the
// memory they may take. Generate stops short of the pedigrees whose file could not be saved and
// opened again, and File > Open refuses a file whose pedigrees would not fit, with a message,
// before reading them: running out of memory is rarely told to a program on Linux, which ends it.

#include <string>

// A case pedigree's size: the case's named persons, its own extra persons, the relations its record
// lists (the links the known relations do not give) and the length of its name.
struct PedigreeSize {
    int named = 0;
    int extra = 0;
    int relations = 0;
    int name_length = 0;
};

// Bytes a pedigree takes held in the project: its record and the engine's pedigree.
double PedigreeProjectBytes(const PedigreeSize& size);
// Bytes a pedigree takes at the peak of reading its file, in File > Open (the file's content, the
// staging project and the project) or in the save question (the file written in memory, its content
// and the project it gives back), whichever is more.
double PedigreeOpeningBytes(const PedigreeSize& size);

// The bytes the case's pedigrees may take: half the physical memory, and no more than half of what
// is left of an address space the process is limited to. Generate and File > Open both answer to it.
double PedigreeMemoryBudget();

// While one lives, PedigreeMemoryBudget gives `bytes`: tests stand a small machine in for the real one.
class PedigreeMemoryBudgetOverride {
public:
    explicit PedigreeMemoryBudgetOverride(double bytes);
    ~PedigreeMemoryBudgetOverride();
    PedigreeMemoryBudgetOverride(const PedigreeMemoryBudgetOverride&) = delete;
    PedigreeMemoryBudgetOverride& operator=(const PedigreeMemoryBudgetOverride&) = delete;

private:
    double previous_;
};
