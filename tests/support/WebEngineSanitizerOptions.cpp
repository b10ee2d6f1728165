// AddressSanitizer defaults of the test programs that reach QtWebEngine, built into them only
// in an address-sanitizer tree (cmake/YomiraTargets.cmake).

// Chromium inside QtWebEngineCore frees some of its objects with a sized delete of a smaller
// type (when a page's contents are discarded); ASan cannot limit this check to one library,
// so these programs go without it. Allocations of ours in them are still checked otherwise.
extern "C" const char* __asan_default_options()
{
    return "new_delete_type_mismatch=0";
}
