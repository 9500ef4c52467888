#pragma once
// After a save the user let go on: the project takes the data values its file gives back, so that the
// windows show what the file holds and the likelihoods are those of the file, and saving again has
// nothing new to ask about.

class ProjectData;

// The values opening the project's file would give, entered in the project's own records in place
// (no record is made or removed, so that a window holding one goes on with it): numbers as the file
// rounds them, a mutation range or second rate its model does not use as the file writes it, the
// databases in the file's order (the active one first), fields the file has no place for as it gives
// them, the typings it gives (a typing it drops goes, peak heights as it gives them), the names and
// marks of the pedigrees. A list the file gives with other records or another number of them (and the
// lists it leaves out by the project's mode) stays as it is. The engines are entered again from the
// records. Nothing changes when the file would not open again.
void TakeValuesTheFileGivesBack(ProjectData& project);
