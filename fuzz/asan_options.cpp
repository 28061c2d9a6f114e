// AddressSanitizer's settings for every fuzz target.
//
// Qt and libstdc++ are built without frame pointers, so the fast unwinder
// that records where each allocation was made reads garbage past their
// frames: every allocation made inside them recorded a stack of its own,
// the table of stacks grew without end (854 MB) and adding to it took half
// the time (fuzz_xml_dialect ran 33 inputs a second). Two frames (the
// allocator and the code that called it) stay true. To see whole
// allocation stacks when a finding is replayed:
//   ASAN_OPTIONS=malloc_context_size=30:fast_unwind_on_malloc=0 build-fuzz/<target> <input>
extern "C" const char* __asan_default_options() { return "malloc_context_size=2"; }
