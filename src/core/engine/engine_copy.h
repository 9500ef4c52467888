#pragma once

// A copy of an engine for another thread: the same persons with their ids and links, the same
// systems with their frequencies, genotypes, working data and matrices, the same pedigrees, so
// that it computes exactly what the original computes (its store of planned elimination orders
// starts empty). The copy shares nothing with the original:
// each can then be changed and computed on its own thread.

struct kinship_engine;

// Replaces `to` by a copy of `from`. BadArgument (to unchanged) when either is null, when they are
// the same engine or while `from` is inside a likelihood pass; Inconsistent (to emptied) when the
// copy could not be made (memory).
void engine_copy(const kinship_engine* from, kinship_engine* to, int* code);
