#pragma once
// The one form in which the project holds an allele name. Every door through which a name enters the
// project (the project file, the DNA, frequency, reference-family and typed-sample imports, the
// new-allele dialog) passes it through HeldAlleleName, so that two spellings of one allele ("16" and
// "16.0", "17,2" and "17.2") can never stand side by side in a system, and a name once held is read back
// from a project file exactly as it was written.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The form a name is held in: blanks around it go ("OL " is "OL"; a name of blanks only stays as it
// is), every comma becomes a point (a decimal mark), and a name that starts with a number is that
// number in six significant digits, in the notation project files have always used ("9.30" is "9.3",
// "16.0" is "16", "-1.0" is "-1", "3000000000" is "3e+09", "15a" is "15"). A name that starts with "0"
// keeps its notation ("07" stays "07"). Applying it twice gives what applying it once gave.
std::string HeldAlleleName(std::string_view name);

// True when HeldAlleleName leaves the name as it is.
bool IsHeldAlleleName(std::string_view name);

// Two names are one allele when this key is the same for both: their held forms, compared ignoring
// letter case as files find alleles ("16.0" and "16", "ol" and "OL", "-1.0" and "-1", "OL " and "OL").
std::string AlleleKey(std::string_view name);

// The names a reading changed, told to the user once at its end, each with its file and line. Names
// are quoted up to their first 40 characters: a file can hold a name of any length.
class AlleleNameChanges {
public:
    // `where` names the file and line ("freq.txt, line 12"); `system` the allele system.
    void Note(const std::string& where, const std::string& system, const std::string& read,
              const std::string& held);
    // A name left as it was read because its held form is that of another allele read with it.
    void NoteKept(const std::string& where, const std::string& system, const std::string& read,
                  const std::string& held);
    bool Empty() const { return count_ == 0; }
    std::size_t Count() const { return count_; }
    // The message: a line per change (the first twenty, then how many more).
    std::string Message() const;

private:
    void Add(std::string line);

    std::vector<std::string> lines_;  // the first twenty only: a file can change a name on every line
    std::size_t count_ = 0;
};

// "file, line n" (or "line n" without a file name), for the messages of the readers.
std::string FileLine(const std::string& file, long long line);

// The message for a name refused because its held form is an allele the system already has (or one
// met earlier in the same file).
std::string CollapsedAlleleMessage(const std::string& where, const std::string& system, const std::string& read,
                                   const std::string& held);
