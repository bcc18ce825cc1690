// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Exceptions of the platform stand-ins. Every error of the program is a glyx::Exception whose
// message is a fixed English text that the user sees and that tests match word for word
// ("Invalid icon format", ...): change none of them.
#include <stdexcept>
#include <string>

namespace glyx {

class Exception : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A GDI object (bitmap, device context, icon handle) could not be created.
class EOutOfResources : public Exception {
public:
  EOutOfResources() : Exception("GDI object could not be created.") {}
};

// Memory ran out: always an error of its own, never taken for damaged input.
class EOutOfMemory : public Exception {
public:
  EOutOfMemory() : Exception(Message) {}
  static constexpr const char *Message = "Out of memory";
};

// The file changed (shrank or vanished) while it was being read.
class EFileChanged : public Exception {
public:
  EFileChanged() : Exception("changed while being read") {}
};

class EStreamError : public Exception {
public:
  using Exception::Exception;
};
class EReadError : public EStreamError {
public:
  EReadError() : EStreamError("Stream read error") {}
};
class EWriteError : public EStreamError {
public:
  EWriteError() : EStreamError("Stream write error") {}
  // A write the system refused, in its words ("No space left on device").
  explicit EWriteError(const std::string &Reason) : EStreamError(Reason) {}
};
class EFOpenError : public EStreamError {
public:
  using EStreamError::EStreamError;
};
class EFCreateError : public EStreamError {
public:
  using EStreamError::EStreamError;
};

// An assignment between two objects that cannot convert into each other.
class EConvertError : public Exception {
public:
  using Exception::Exception;
};

// An index or value outside the range its container allows.
class ERangeError : public Exception {
public:
  using Exception::Exception;
};

// An index outside a list: "List index out of bounds (5)".
class EListError : public Exception {
public:
  explicit EListError(long long Index)
      : Exception("List index out of bounds (" + std::to_string(Index) + ")") {}
};

} // namespace glyx
