// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The concrete resource module: a PE image whose resource section is read into a flat list of
// resources when the image is loaded and rebuilt from that list every time it is saved.
//
//   TPEResourceModule module;
//   module.LoadFromFile("lib.icl");
//   auto &group = TResourceDetails::CreateNew<TIconGroupResourceDetails>(module, 0,
//                     module.GetUniqueResourceName(u"14"));
//   module.SortResources();
//   module.SaveToFile("lib.icl"); // keeps lib.~icl
#include "resources/PEFile.h"
#include "resources/ResourceDetails.h"

#include <memory>
#include <vector>

namespace glyx {

class TPEResourceModule : public TPEModule {
public:
  int ResourceCount() const override { return static_cast<int>(FDetailList.size()); }
  TResourceDetails &GetResourceDetails(int Idx) const override;
  void DeleteResource(int ResourceNo) override;
  void InsertResource(int Idx, std::unique_ptr<TResourceDetails> Details) override;
  int AddResource(std::unique_ptr<TResourceDetails> Details) override;
  int IndexOfResource(const TResourceDetails *Details) const override;
  // Orders the list by CompareResources; resources that compare equal keep their order.
  void SortResources() override;

  // The image, then its resources in the file's directory order.
  void DecodeImage(std::span<const std::uint8_t> Image) override;

protected:
  // Rebuilds the resource section from the list, then lays the image out.
  void RecomputeLayout() override;

private:
  void ReadResources();
  void WriteResourceSection();

  std::vector<std::unique_ptr<TResourceDetails>> FDetailList;
};

} // namespace glyx
