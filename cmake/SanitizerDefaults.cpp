// Linked into every sanitized program. The leak check's runtime (GCC 12) guesses where a thread's
// dynamic thread-local block lies from a header that this C library no longer writes; when a block
// happens to start 16 bytes into a page, it scans a range made of that guess and crashes at exit,
// more often on a busy machine. Blocks of this C library come from malloc and are found through
// the thread's own pointers, so the leak check loses nothing without the guess.
extern "C" const char *__asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
