#pragma once
// RelationRecord: a parent-child link.
// In the known relations and the case pedigrees, parent and child are 0-based engine person
// positions (extra persons of a pedigree follow the named ones: females first, then males).
// In a DVI reference family's pedigrees they are 1-based positions in the family's person list,
// and -1 is the missing person.

struct RelationRecord {
    int parent = 0;
    int child = 0;
    int direct = 0;  // 1 for an identity link (direct match), kept in the record only
};
