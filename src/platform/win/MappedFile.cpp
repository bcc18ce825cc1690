// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/win/MappedFile.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace glyx {

namespace {

// The live mappings, for the fault handler: it may only read atomics, so each slot holds the
// range of one mapping (0, 0 when free) and whether a page of it was lost.
struct Slot {
  std::atomic<std::uintptr_t> Begin{0};
  std::atomic<std::uintptr_t> End{0};
  std::atomic<bool> Changed{false};
};
constexpr std::size_t SlotCount = 1024; // mappings alive at once, across all threads
std::array<Slot, SlotCount> Slots;
std::mutex SlotLock; // taking and giving back slots; the handler never takes it
struct sigaction PreviousBusAction {};

// A fault on a lost page of one of our mappings: a page of zeros goes in its place and the read
// goes on. Any other fault is handed to the action that was there before.
void OnBusError(int Signal, siginfo_t *Info, void *Context) {
  const auto address = reinterpret_cast<std::uintptr_t>(Info->si_addr);
  for (Slot &slot : Slots) {
    if (address < slot.Begin.load() || address >= slot.End.load())
      continue;
    const auto pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    void *page = reinterpret_cast<void *>(address & ~(pageSize - 1));
    if (::mmap(page, pageSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) !=
        MAP_FAILED) {
      slot.Changed.store(true);
      return;
    }
    break;
  }
  if (PreviousBusAction.sa_flags & SA_SIGINFO) {
    PreviousBusAction.sa_sigaction(Signal, Info, Context);
    return;
  }
  // The default action (or the previous handler) runs when the read faults again.
  ::sigaction(SIGBUS, &PreviousBusAction, nullptr);
}

void InstallBusHandler() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, &PreviousBusAction);
  });
}

int TakeSlot(const std::uint8_t *Data, std::size_t Size) {
  std::lock_guard lock(SlotLock);
  for (std::size_t i = 0; i < SlotCount; ++i) {
    Slot &slot = Slots[i];
    if (slot.End.load() != 0)
      continue;
    slot.Changed.store(false);
    slot.Begin.store(reinterpret_cast<std::uintptr_t>(Data));
    slot.End.store(reinterpret_cast<std::uintptr_t>(Data) + Size);
    return static_cast<int>(i);
  }
  return -1;
}

void GiveBackSlot(int Index) {
  std::lock_guard lock(SlotLock);
  Slots[static_cast<std::size_t>(Index)].End.store(0);
  Slots[static_cast<std::size_t>(Index)].Begin.store(0);
}

} // namespace

MappedFile::MappedFile(int Descriptor, std::size_t Size) : FSize(Size) {
  InstallBusHandler();
  void *data = ::mmap(nullptr, Size, PROT_READ, MAP_PRIVATE, Descriptor, 0);
  if (data == MAP_FAILED)
    throw std::system_error(errno, std::generic_category(), "mmap");
  ::madvise(data, Size, MADV_RANDOM); // resource look-ups jump around; read no more than asked
  FData = static_cast<const std::uint8_t *>(data);
  FDescriptor = ::fcntl(Descriptor, F_DUPFD_CLOEXEC, 0);
  FSlot = FDescriptor < 0 ? -1 : TakeSlot(FData, FSize);
  if (FSlot < 0) { // no mapping goes unguarded
    const int error = FDescriptor < 0 ? errno : EMFILE;
    if (FDescriptor >= 0)
      ::close(FDescriptor);
    ::munmap(data, Size);
    throw std::system_error(error, std::generic_category(), "mmap");
  }
}

MappedFile::~MappedFile() {
  GiveBackSlot(FSlot);
  ::munmap(const_cast<std::uint8_t *>(FData), FSize);
  ::close(FDescriptor);
}

bool MappedFile::Changed() const {
  if (Slots[static_cast<std::size_t>(FSlot)].Changed.load())
    return true;
  struct stat info {};
  return ::fstat(FDescriptor, &info) == 0 && static_cast<std::uint64_t>(info.st_size) < FSize;
}

void MappedFile::CheckUnchanged() const {
  if (Changed())
    throw EFileChanged();
}

} // namespace glyx
