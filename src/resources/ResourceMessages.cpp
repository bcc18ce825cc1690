// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "resources/ResourceMessages.h"

#include "platform/rtl/ByteReader.h"
#include "platform/rtl/ByteWriter.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/WideText.h"
#include "resources/ResourceModule.h"

#include <algorithm>

namespace glyx {

namespace {

// A string-table block always holds this many strings, so block N covers the identifiers (N - 1) x
// 16 to (N - 1) x 16 + 15.
constexpr int StringsPerBlock = 16;
// Each block record of a message table is three 32-bit values: the lowest identifier, the highest
// identifier and the offset of the block's first entry from the start of the table.
constexpr std::size_t MessageBlockSize = 12;
// An entry starts with its 16-bit length, which counts this header too, and 16-bit flags.
constexpr std::size_t MessageEntryHeaderSize = 4;
// The flag bit that marks an entry's text as UTF-16 rather than 8-bit.
constexpr std::uint16_t MessageUnicode = 1;

using ByteVector = std::vector<std::uint8_t>;

// Passed to the message-table reader as its failure handler, so any read outside the data raises
// this error.
[[noreturn]] void InvalidMessageTable() {
  throw EResourceModuleError("Invalid message table");
}

// The zero-terminated text at the reader's position, ending at the end of its data.
std::u16string ReadTerminated(ByteReader &Reader, bool Unicode) {
  std::u16string text;
  // The loop stops as soon as less than one whole character is left, so an odd trailing byte of
  // UTF-16 text is dropped rather than read.
  while (Reader.Remaining() >= (Unicode ? 2u : 1u)) {
    const char16_t c = Unicode ? Reader.U16() : Reader.U8(); // 8-bit text read as Latin-1
    if (c == 0)
      break;
    text.push_back(c);
  }
  return text;
}

// The header plus the UTF-16 text and its terminator, rounded up to a multiple of 4; for "Hi", 4 +
// 2 = 6 bytes round up to 8, giving 12.
std::size_t MessageEntrySize(const std::u16string &Text) {
  return MessageEntryHeaderSize + ((2 * Text.size() + 2 + 3) & ~std::size_t{3});
}

} // namespace

// ---- TTextResourceDetails

void TTextResourceDetails::EnsureStrings() {
  if (FStrings)
    return;
  // The list must exist before decoding, because DecodeStrings fills it through Strings(), which
  // dereferences FStrings.
  FStrings = std::make_unique<std::vector<TStringInfo>>();
  try {
    DecodeStrings();
  } catch (...) {
    // A failed decode leaves no half-filled list behind, so the next call decodes again and raises
    // again instead of showing partial data.
    FStrings.reset();
    throw;
  }
}

TStringInfo &TTextResourceDetails::At(int Idx) {
  EnsureStrings();
  if (Idx < 0 || Idx >= static_cast<int>(FStrings->size()))
    throw EListError(Idx);
  return (*FStrings)[static_cast<std::size_t>(Idx)];
}

void TTextResourceDetails::Changed() {
  if (!FUpdating)
    EncodeStrings();
}

int TTextResourceDetails::Count() {
  EnsureStrings();
  return static_cast<int>(FStrings->size());
}

std::u16string TTextResourceDetails::GetString(int Idx) {
  return At(Idx).St();
}

std::int32_t TTextResourceDetails::GetId(int Idx) {
  return At(Idx).Id();
}

void TTextResourceDetails::SetString(int Idx, const std::u16string &Value) {
  // Count() decodes the list first, so FStrings is set before the append; the new entry gets Idx
  // as its identifier.
  if (Idx == Count())
    FStrings->emplace_back(Idx, Value);
  else
    At(Idx).SetSt(Value);
  Changed();
}

void TTextResourceDetails::SetId(int Idx, std::int32_t Value) {
  At(Idx).SetId(Value);
  Changed();
}

// Count() decodes the list first; negative indexes are ignored as well.
void TTextResourceDetails::Delete(int Idx) {
  if (Idx < 0 || Idx >= Count())
    return;
  FStrings->erase(FStrings->begin() + Idx);
  Changed();
}

int TTextResourceDetails::IndexOfID(std::int32_t Id) const {
  // Being const, this never decodes the list.
  if (!FStrings)
    return -1;
  const auto found = std::find_if(FStrings->begin(), FStrings->end(),
                                  [&](const TStringInfo &Info) { return Info.Id() == Id; });
  return found == FStrings->end() ? -1 : static_cast<int>(found - FStrings->begin());
}

void TTextResourceDetails::EndUpdate() {
  if (!FUpdating)
    return;
  // BeginUpdate sets a flag rather than a count, so the first EndUpdate closes the update however
  // many were begun.
  FUpdating = false;
  EncodeStrings();
}

void TTextResourceDetails::Sort(TTextResourceSort SortType) {
  EnsureStrings();
  const auto byText = [](const TStringInfo &A, const TStringInfo &B) {
    return CompareIgnoreCase(A.St(), B.St()) < 0;
  };
  const auto byId = [](const TStringInfo &A, const TStringInfo &B) { return A.Id() < B.Id(); };
  auto &list = *FStrings;
  switch (SortType) {
  case trString:
    // The sorts are stable, so entries that compare equal keep their relative order.
    std::stable_sort(list.begin(), list.end(), byText);
    break;
  case trReverseString:
    std::stable_sort(list.begin(), list.end(),
                     [&](const auto &A, const auto &B) { return byText(B, A); });
    break;
  case trID:
    std::stable_sort(list.begin(), list.end(), byId);
    break;
  case trReverseID:
    std::stable_sort(list.begin(), list.end(),
                     [&](const auto &A, const auto &B) { return byId(B, A); });
    break;
  }
}

void TTextResourceDetails::ChangeData(std::span<const std::uint8_t> NewData) {
  TResourceDetails::ChangeData(NewData);
  // Dropping the list makes the next use decode these bytes.
  FStrings.reset();
}

// ---- TStringResourceDetails

std::int32_t TStringResourceDetails::FirstId() const {
  const int block = ResourceNameToInt(ResourceName());
  if (block < 0)
    throw EConvertError("'" + ToUtf8(ResourceName()) + "' is not a valid integer value");
  // Block "3", for example, starts at identifier 32; a name that does not convert raised above.
  return (block - 1) * StringsPerBlock;
}

void TStringResourceDetails::FillDefaultData() {
  // Sixteen zero counts of 2 bytes each, that is 16 empty strings.
  ChangeData(ByteVector(2 * StringsPerBlock, 0));
}

void TStringResourceDetails::DecodeStrings() {
  const std::int32_t first = FirstId();
  // Strings that the bytes lack read as empty; a count reaching past the end ends the block.
  ByteReader reader(Bytes(), [] { throw EReadError(); });
  for (int i = 0; i < StringsPerBlock; ++i) {
    std::u16string text;
    if (reader.Remaining() >= 2) {
      const std::size_t length = reader.U16();
      // A count larger than the bytes left reads only what is there: a count of 10 with 6 bytes
      // left reads 3 characters.
      const std::size_t available = std::min(length, reader.Remaining() / 2);
      text.resize(available);
      for (char16_t &c : text)
        c = reader.U16();
      // After a short string the reader jumps to the end, so every later string in the block reads
      // as empty.
      if (available < length)
        reader.Seek(reader.Size());
    }
    // Identifiers follow from the block name, not from the bytes.
    Strings().emplace_back(first + i, std::move(text));
  }
}

void TStringResourceDetails::EncodeStrings() {
  ByteWriter block;
  // Only counts and text are written, in list order; identifiers are not stored and come back from
  // the block name.
  for (const TStringInfo &info : Strings()) {
    // Text longer than a 16-bit count can express is cut to 65535 characters in the bytes, while
    // the list keeps it whole.
    const std::size_t length = std::min<std::size_t>(info.St().size(), 0xFFFF);
    block.U16(static_cast<std::uint16_t>(length));
    for (std::size_t i = 0; i < length; ++i)
      block.U16(info.St()[i]);
  }
  // The base ChangeData is called directly because this class's override would discard the list.
  TResourceDetails::ChangeData(block.Data()); // the list stays as it is
}

void TStringResourceDetails::SetResourceName(const std::u16string &Value) {
  TTextResourceDetails::SetResourceName(Value);
  // Takes the first identifier from the new name, so a name that is not a number raises after the
  // name has already changed.
  const std::int32_t first = FirstId();
  for (int i = 0; i < Count(); ++i)
    Strings()[static_cast<std::size_t>(i)].SetId(first + i);
}

// ---- TMessageResourceDetails

void TMessageResourceDetails::FillDefaultData() {
  ChangeData(ByteVector(4, 0));
}

void TMessageResourceDetails::DecodeStrings() {
  ByteReader reader(Bytes(), InvalidMessageTable);
  // Blocks may share entries, so the entries are limited to what the bytes could hold apart.
  const std::size_t maxEntries = Bytes().size() / MessageEntryHeaderSize;
  const std::size_t blocks = reader.U32();
  // Every block record must fit in the bytes that follow the count.
  if (blocks > reader.Remaining() / MessageBlockSize)
    InvalidMessageTable();
  for (std::size_t b = 0; b < blocks; ++b) {
    // The reader is moved back to record b, at 4 + b x 12 (28 for b = 2).
    reader.Seek(4 + b * MessageBlockSize);
    const std::uint32_t lowest = reader.U32(), highest = reader.U32(), offset = reader.U32();
    std::size_t position = offset;
    // The 64-bit counter cannot wrap when highest is 0xFFFFFFFF; a block whose lowest is above its
    // highest adds nothing.
    for (std::uint64_t id = lowest; id <= highest; ++id) {
      ByteReader header = reader.Sub(position, MessageEntryHeaderSize);
      const std::size_t length = header.U16();
      const bool unicode = (header.U16() & MessageUnicode) != 0;
      // A length below the header size would never move the position forward.
      if (length < MessageEntryHeaderSize || Strings().size() == maxEntries)
        InvalidMessageTable();
      ByteReader text =
          reader.Sub(position + MessageEntryHeaderSize, length - MessageEntryHeaderSize);
      Strings().emplace_back(static_cast<std::int32_t>(id), ReadTerminated(text, unicode));
      position += length;
    }
  }
}

void TMessageResourceDetails::EncodeStrings() {
  // Blocks of consecutive identifiers: [first entry, end).
  std::vector<std::pair<std::size_t, std::size_t>> blocks;
  const auto &list = Strings();
  for (std::size_t i = 0; i < list.size(); ++i) {
    // A block starts at the first entry and wherever an identifier does not follow the previous
    // one: 5, 6, 7, 10 gives the blocks [0, 3) and [3, 4).
    if (i == 0 || list[i].Id() != list[i - 1].Id() + 1)
      blocks.emplace_back(i, i + 1);
    else
      blocks.back().second = i + 1;
  }

  ByteWriter table;
  table.U32(static_cast<std::uint32_t>(blocks.size()));
  // Entries start after the count and all block records: 28 for two blocks.
  std::size_t offset = 4 + MessageBlockSize * blocks.size();
  for (const auto &[first, end] : blocks) {
    table.I32(list[first].Id());
    table.I32(list[end - 1].Id());
    table.U32(static_cast<std::uint32_t>(offset));
    // Each entry's size moves the offset on, so the next block's offset points past this block's
    // entries.
    for (std::size_t i = first; i < end; ++i)
      offset += MessageEntrySize(list[i].St());
  }
  // The entries are written in list order, the same order used for the offsets above.
  for (const TStringInfo &info : list) {
    const std::size_t size = MessageEntrySize(info.St());
    const std::size_t start = table.Size();
    table.U16(static_cast<std::uint16_t>(size));
    table.U16(MessageUnicode);
    for (char16_t c : info.St())
      table.U16(c);
    // Padding up to the size from MessageEntrySize keeps each entry exactly where the block
    // offsets say it is.
    table.PadTo(start + size); // terminator and padding
  }
  TResourceDetails::ChangeData(table.Data());
}

void RegisterMessageResourceClasses() {
  RegisterDetailsClass(DetailsClassOf<TMessageResourceDetails>());
  RegisterDetailsClass(DetailsClassOf<TStringResourceDetails>());
}

void UnregisterMessageResourceClasses() {
  // Withdrawn in the reverse order of registration.
  UnregisterDetailsClass(DetailsClassOf<TStringResourceDetails>());
  UnregisterDetailsClass(DetailsClassOf<TMessageResourceDetails>());
}

} // namespace glyx
