#pragma once
// Marking samples from their scores: the most extreme ones, or the two ends of equal-width
// classes of each component's score range.

#include <cstdint>

/// Marks samples (marks: ns values, 1 selected, 0 not) from the scores (nc x ns, components in
/// rows). counts(i): 0 leaves component i out; otherwise the number of classes (rule 1) or of
/// minimum/maximum pairs (rule 2). status: 0 done, 1 no memory, 2 no sample selected (also when
/// there are no components: every mark 0), 3 every sample selected.
void SAMPSELECT(const int32_t* counts, int32_t* marks, const float* scores, int32_t nc, int32_t ns,
                int32_t rule, int32_t& status);

/// Runs rule 1 or 2 on the work copy (a rule other than 1 or 2 reports "ICMDOSEL" and runs 1).
void ICMDOSEL(int32_t ns, const int32_t* counts, int32_t nc, float* work, int32_t* marks, int32_t rule,
              int32_t nMissFirst);
/// Rule 1: per component, the samples at both ends of each of its classes.
void SAMPSELCLASS(int32_t ns, const int32_t* counts, int32_t nc, const float* work, int32_t* marks);
/// Rule 2: per component, `count` times the largest and the smallest remaining score.
void SAMPSELEXTR(int32_t ns, int32_t nMissFirst, const int32_t* counts, int32_t nc, float* work,
                 int32_t* marks);
/// Number of samples whose value in row 1 is missing.
void SAMPSELMISS(const float* work, int32_t nc, int32_t ns, int32_t& count);
/// Numbers of marks equal to 1 and of the others.
void SAMPSELCOUNT(const int32_t* marks, int32_t ns, int32_t& selected, int32_t& unselected);
