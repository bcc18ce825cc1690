#pragma once
// Writing a file so that it is either complete or not there at all: the content goes to a
// private temporary file beside the target, is flushed to disk and renamed over the target.
// A failure removes the temporary file and leaves any previous file untouched.
#include "platform/rtl/Streams.h"

#include <filesystem>
#include <functional>

namespace glyx {

void WriteFileAtomically(const std::filesystem::path &FileName,
                         const std::function<void(TStream &)> &WriteContent);

} // namespace glyx
