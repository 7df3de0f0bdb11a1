// How the program's heap gives memory back to the system. A list, a result copy or a report
// builds results of many megabytes and lets them go moments later; left to itself, the C
// library hands such memory back at once and takes it again page by page, which on a busy or
// virtual machine costs more than the work that used it. The program keeps freed memory for its
// next results instead, up to a bound.
#pragma once

namespace core {

// Called once, first thing at start-up.
void keepFreedMemory();

// Called once by the program's main, after keepFreedMemory(): the first megabytes of the heap,
// which the start fills with its windows, fonts and the main window's image, are taken from the
// system at once and in large pages, a fault a page at a time costing more than the start's work
// on a virtual machine. The memory is only the program's once it is used.
void reserveStartHeap();

}  // namespace core
