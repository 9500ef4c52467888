#pragma once
// The relation keywords of the reference-family imports ("[Mother]", "[Sister]", "[Niece]", ...):
// one keyword places the next sample relative to the family's missing person by writing the
// parent-child links into the family's template pedigree, adding the linking persons (parents,
// grandparents, a sibling) that these links need, and carrying the template's relations into
// the family's "Reference pedigree".

#include <string>

struct PedigreeRecord;
struct ReferenceFamily;

// Applies one keyword (compared ignoring letter case; the whole text must match) for the sample
// that will be appended to the family next. `sample_position` is the 1-based position it would
// take now; it grows by the number of linking persons appended, so that the relations name the
// sample's final position. Linking persons get a name no member bears yet (ignoring case).
// Returns false, with nothing changed, when the keyword is unknown or cannot be placed (a third
// parent of the missing person, or a template no search can build: see TemplateCanBeBuilt, with the
// sample of sex `sample_sex`, -1 when not known yet); what the family's other templates say is no
// reason. On success the reference pedigree gains every relation of the template that it lacks,
// and keeps the relations it held.
bool ApplyRelationKeyword(const std::string& keyword, int& sample_position, PedigreeRecord& template_pedigree,
                          ReferenceFamily& family, int sample_sex = -1);

// False when the DVI search could not build the template (the family edit's rule, FindTemplateProblem).
// The sample at `sample_position` has `sample_sex` (1 male, 0 female, -1 not known: any sex that lets
// the template be built) when the family does not hold it yet.
bool TemplateCanBeBuilt(const PedigreeRecord& template_pedigree, const ReferenceFamily& family, int sample_position,
                        int sample_sex);

// True for a text in keyword brackets ("[Mother]", also a misspelt "[Sistr]"): such a text names a
// relation and is never a sample's name.
bool IsRelationKeyword(const std::string& text);

// What a keyword step added, so that it can be taken back: counts before the step.
struct KeywordUndo {
    int persons = 0;
    int template_relations = 0;
};
KeywordUndo KeywordUndoPoint(const ReferenceFamily& family, const PedigreeRecord& template_pedigree);
// Removes what was appended after the point (persons, template relations) and gathers the reference
// pedigree anew from the templates.
void UndoKeyword(const KeywordUndo& point, ReferenceFamily& family, PedigreeRecord& template_pedigree);
