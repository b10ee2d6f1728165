// Renders arbitrary brace-tag article text: unknown tags, unbalanced braces, escapes and deep
// nesting must give HTML or the article unchanged, within the step limit.

#include "formats/cdic/BraceTagRenderer.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static BraceTagRenderer renderer;
    const std::string article(reinterpret_cast<const char*>(data), size);
    renderer.Render(article, "head");
    return 0;
}
