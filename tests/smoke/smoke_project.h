#pragma once
// The small case the smoke run opens its dialogs over: a trio (mother, child, alleged father)
// typed at two allele systems of one database, and two pedigrees (paternity, unrelated).

#include <memory>

class ProjectData;

std::unique_ptr<ProjectData> MakeSmokeProject();
