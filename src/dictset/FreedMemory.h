#pragma once

// Hands the heap memory freed by a finished background job back to the system. glibc keeps
// what its threads freed in their arenas for reuse: after the start-up load and a first index
// build the process held about 100 MB of free heap it would never use again.
//
//   returnFreedMemory();   // after a load or an index build has ended

void returnFreedMemory();
