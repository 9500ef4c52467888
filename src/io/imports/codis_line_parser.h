#pragma once
// The line scheme of CODIS XML exports. The files are read line by line, never parsed as XML:
// the tag of a line is the text between its first "<" and the next ">", its value the text
// after that ">" up to the next "<". One element per line; line 1 is skipped by the readers.

#include <string>
#include <string_view>
#include <vector>

struct CodisLine {
    bool has_tag = false;  // false for a line without "<" or without ">" after it
    std::string tag;       // as written (the readers compare it exactly, upper case)
    std::string value;     // entities decoded ("&lt;8" reads "<8")
};

CodisLine ParseCodisLine(std::string_view line);

// The value of an ALLELEVALUE line. As the general value, except that a raw "<" right after
// the tag is part of the value ("<ALLELEVALUE><8</ALLELEVALUE>" gives "<8"), unless it opens
// the closing tag (an empty value stays empty).
std::string CodisAlleleValue(std::string_view line);

// The values of the SPECIMENID lines after line 1, in file order: the samples a CODIS file names.
std::vector<std::string> CodisSpecimenIds(const std::vector<std::string>& lines);
