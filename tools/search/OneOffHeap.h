#pragma once

// The heap of a process that looks up once and ends. Such a call touches megabytes of fresh
// heap, and on a virtual machine each fresh 4 KB page can cost more than the code that fills
// it; huge pages cut the page faults to a few. glibc gives huge pages only to memory advised
// for them, so every thread shares the one heap this advises, grown in large steps and never
// handed back before the end.
//
//   int main(...) { useOneOffHeap(); ... }

// Call first in main, before any thread starts. Where huge pages are off the advice is a
// no-op and only the heap's growth settings remain.
// Under AddressSanitizer or ThreadSanitizer it does nothing.
void useOneOffHeap();
