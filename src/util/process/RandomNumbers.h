#pragma once

// Repeatable pseudo-random numbers from the C library's generator (process-wide, unlocked):
// after seedRandom(), the same calls give the same numbers in every run, so a shuffled study
// list comes out in the same order each time.
//
//   seedRandom();
//   randomInRange(1, 6);   // a die: the same first throw in every run

#include <cstdint>

// Seeds the C library's generator with 1.
void seedRandom();

// A number in low..high from one rand() value r: low + r * (high - low + 1) / 2147483647,
// kept within the range. Every call uses up one rand() value, also when the range holds fewer
// than two numbers, which answers low: randomInRange(5, 5) is 5, randomInRange(7, 3) is 7.
// Any range of 64-bit numbers works, the widest included.
int64_t randomInRange(int64_t low, int64_t high);
