// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/gdi/GdiObjects.h"

#include <mutex>
#include <unordered_map>

namespace glyx {

namespace {

// Live and stock objects share one counter, so their numbers never collide; LastHandle only grows,
// so 0 is never handed out. A Limit of 0 means no limit.
struct ObjectTable {
  std::mutex Lock;
  std::unordered_map<std::uint32_t, std::unique_ptr<GdiObject>> Objects;
  std::unordered_map<std::uint32_t, std::unique_ptr<GdiObject>> StockObjects;
  std::uint32_t LastHandle = 0;
  std::size_t Limit = 0;
};

// The function-local static is built on first use, and C++ makes that initialisation thread-safe.
ObjectTable &Table() {
  static ObjectTable table;
  return table;
}

} // namespace

std::uint32_t GdiAddObject(std::unique_ptr<GdiObject> Object) {
  auto &table = Table();
  std::lock_guard guard(table.Lock);
  // Adding fails once the count reaches the limit, or once the counter is at UINT32_MAX, which
  // prevents it from wrapping to 0 or to a used number.
  if (!Object || (table.Limit != 0 && table.Objects.size() >= table.Limit) ||
      table.LastHandle == UINT32_MAX)
    return 0;
  const std::uint32_t handle = ++table.LastHandle;
  table.Objects.emplace(handle, std::move(Object));
  return handle;
}

std::uint32_t GdiAddStockObject(std::unique_ptr<GdiObject> Object) {
  auto &table = Table();
  std::lock_guard guard(table.Lock);
  // Stock objects ignore the limit.
  if (!Object || table.LastHandle == UINT32_MAX)
    return 0;
  const std::uint32_t handle = ++table.LastHandle;
  table.StockObjects.emplace(handle, std::move(Object));
  return handle;
}

GdiObject *GdiFindObject(std::uint32_t Handle) {
  auto &table = Table();
  std::lock_guard guard(table.Lock);
  // Live objects are searched before stock ones; since the two sets never share a number, the
  // order does not change the result.
  if (const auto found = table.Objects.find(Handle); found != table.Objects.end())
    return found->second.get();
  const auto stock = table.StockObjects.find(Handle);
  return stock == table.StockObjects.end() ? nullptr : stock->second.get();
}

bool GdiRemoveObject(std::uint32_t Handle) {
  // Because removed is declared before the guard, it is destroyed after the guard has unlocked the
  // mutex.
  std::unique_ptr<GdiObject> removed; // destroyed outside the lock
  auto &table = Table();
  std::lock_guard guard(table.Lock);
  const auto found = table.Objects.find(Handle);
  if (found == table.Objects.end())
    return false;
  removed = std::move(found->second);
  table.Objects.erase(found);
  return true;
}

std::size_t GdiLiveObjectCount() {
  auto &table = Table();
  std::lock_guard guard(table.Lock);
  return table.Objects.size();
}

void SetGdiObjectLimit(std::size_t Limit) {
  auto &table = Table();
  std::lock_guard guard(table.Lock);
  // A limit below the current count removes nothing; additions simply fail until the count drops
  // beneath it.
  table.Limit = Limit;
}

std::size_t GetGdiObjectLimit() {
  auto &table = Table();
  std::lock_guard guard(table.Lock);
  return table.Limit;
}

} // namespace glyx
