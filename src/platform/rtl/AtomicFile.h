#pragma once
// Writing a file so that it is either complete or not there at all: the content goes to a
// private temporary file beside the target, is flushed to disk and renamed over the target.
// A failure removes the temporary file and leaves any previous file untouched, and so does
// SIGINT or SIGTERM while the content is written.
//
// The target is where a symbolic link leads (the link stays a link). An existing target that
// is not a regular file (a folder, a pipe, a device) or is read-only is refused. Temporary
// files that killed runs left in the target's folder are removed at the first write there.
#include "platform/rtl/Streams.h"

#include <filesystem>
#include <functional>

namespace glyx {

// BeforeReplace runs once the new content is complete and on disk, just before it replaces the
// target; an error it raises leaves the target as it was (the safe save keeps its backup there).
void WriteFileAtomically(const std::filesystem::path &FileName,
                         const std::function<void(TStream &)> &WriteContent,
                         const std::function<void()> &BeforeReplace = {});

} // namespace glyx
