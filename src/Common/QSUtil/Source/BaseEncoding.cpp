// The base16 and base64 coders and PEM reading.
#include "Common/QSUtil/Public/BaseEncoding.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace QSUtil {
namespace {

constexpr unsigned char kNotInAlphabet = 0x42;
constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr char kBase64Letters[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kBase64Pad = '=';

constexpr std::array<unsigned char, 256> HexValues() {
  std::array<unsigned char, 256> values{};
  values.fill(kNotInAlphabet);
  for (int digit = 0; digit < 10; ++digit) values['0' + digit] = static_cast<unsigned char>(digit);
  for (int digit = 0; digit < 6; ++digit) {
    values['A' + digit] = static_cast<unsigned char>(10 + digit);
    values['a' + digit] = static_cast<unsigned char>(10 + digit);
  }
  return values;
}

constexpr std::array<unsigned char, 256> Base64Values() {
  std::array<unsigned char, 256> values{};
  values.fill(kNotInAlphabet);
  for (int letter = 0; letter < 64; ++letter) {
    values[static_cast<unsigned char>(kBase64Letters[letter])] = static_cast<unsigned char>(letter);
  }
  values['-'] = 62;
  values['_'] = 63;
  return values;
}

constexpr auto kHexValues = HexValues();
constexpr auto kBase64Values = Base64Values();

// Every coder reports a failure under its own code, with the cause that led to it.
template <class Work>
CMemBlob Coded(unsigned long code, Work&& work) {
  try {
    return work();
  } catch (const SimpleException& exception) {
    if (exception.getCode() == kNoPemBlock) return CMemBlob();
    throwWithChain<SimpleException, unsigned long, const char*, int>(code, __FILE__, __LINE__,
                                                                     exception.getRootCause());
  } catch (const ChainedException& exception) {
    throwWithChain<SimpleException, unsigned long, const char*, int>(code, __FILE__, __LINE__,
                                                                     exception);
  } catch (...) {
    throw SimpleException(code, __FILE__, __LINE__);
  }
}

std::string_view View(const IConstMem& range) {
  return {reinterpret_cast<const char*>(range.data()), range.size()};
}

}  // namespace

CMemBlob base16Encode(const IConstMem& source) { return base16Encode(source, 0); }

CMemBlob base16Encode(const IConstMem& source, unsigned long groupLength) {
  return Coded(kEncodingFailed, [&] {
    const unsigned long digits = 2 * source.size();
    unsigned long size = digits + 1;
    if (groupLength && digits) size += (digits - 1) / groupLength;
    CMemBlob result(size, kDefaultGrowthStep);
    result.resize(size);
    unsigned char* out = result.writeableData();
    unsigned long written = 0;
    const auto put = [&](unsigned char digit) {
      *out++ = static_cast<unsigned char>(kHexDigits[digit]);
      ++written;
      if (groupLength && written % groupLength == 0 && written < digits) *out++ = ' ';
    };
    for (const unsigned char byte : View(source)) {
      put(byte >> 4);
      put(byte & 0xF);
    }
    *out = 0;
    return result;
  });
}

CMemBlob base16Decode(const IConstMem& source) {
  return Coded(kDecodingFailed, [&] {
    const std::string_view text = View(source);
    const auto digits = std::count_if(text.begin(), text.end(), [](unsigned char byte) {
      return kHexValues[byte] != kNotInAlphabet;
    });
    const unsigned long size = static_cast<unsigned long>(digits + 1) / 2;
    CMemBlob result(size, kDefaultGrowthStep);
    if (size == 0) return result;
    result.resize(size, 0);
    unsigned char* out = result.writeableData();
    bool high = true;
    for (const unsigned char byte : text) {
      const unsigned char value = kHexValues[byte];
      if (value == kNotInAlphabet) continue;
      if (high) {
        *out = static_cast<unsigned char>(value << 4);
      } else {
        *out++ |= value;
      }
      high = !high;
    }
    return result;
  });
}

CMemBlob base64Encode(const IConstMem& source, long lineLength, const char* lineSeparator) {
  return Coded(kEncodingFailed, [&] {
    ByteString separator;
    if (lineLength > 0 && lineSeparator) {
      for (const char* byte = lineSeparator; *byte; ++byte) {
        const bool letter = kBase64Values[static_cast<unsigned char>(*byte)] != kNotInAlphabet;
        separator += letter ? ' ' : *byte;
      }
    }
    const unsigned long letters = (source.size() + 2) / 3 * 4;
    const unsigned long line = separator.empty() ? 0 : static_cast<unsigned long>(lineLength);
    const unsigned long breaks = line && letters ? (letters - 1) / line : 0;
    const unsigned long size = letters + breaks * separator.size() + 1;
    CMemBlob result(size, kDefaultGrowthStep);
    result.resize(size);
    unsigned char* out = result.writeableData();
    unsigned long written = 0;
    const auto put = [&](char letter) {
      if (line && written && written % line == 0) {
        out = std::copy(separator.begin(), separator.end(), out);
      }
      *out++ = static_cast<unsigned char>(letter);
      ++written;
    };
    const std::string_view bytes = View(source);
    for (size_t index = 0; index < bytes.size(); index += 3) {
      const size_t count = std::min<size_t>(3, bytes.size() - index);
      uint32_t group = 0;
      for (size_t byte = 0; byte < 3; ++byte) {
        group = group << 8 | (byte < count ? static_cast<unsigned char>(bytes[index + byte]) : 0);
      }
      for (size_t letter = 0; letter < 4; ++letter) {
        put(letter <= count ? kBase64Letters[(group >> (18 - 6 * letter)) & 0x3F] : kBase64Pad);
      }
    }
    *out = 0;
    return result;
  });
}

CMemBlob base64Decode(const IConstMem& source) {
  return Coded(kDecodingFailed, [&] {
    const std::string_view text = View(source);
    const auto letters =
        static_cast<unsigned long>(std::count_if(text.begin(), text.end(), [](unsigned char byte) {
          return kBase64Values[byte] != kNotInAlphabet;
        }));
    const unsigned long size = letters / 4 * 3 + (letters % 4 ? letters % 4 - 1 : 0);
    CMemBlob result(size, kDefaultGrowthStep);
    if (size == 0) return result;
    result.resize(size);
    unsigned char* out = result.writeableData();
    unsigned char* const end = out + size;
    uint32_t group = 0;
    unsigned long collected = 0;
    for (const unsigned char byte : text) {
      const unsigned char value = kBase64Values[byte];
      if (value == kNotInAlphabet) continue;
      group = group << 6 | value;
      if (++collected % 4 == 0) {
        for (int shift = 16; shift >= 0; shift -= 8)
          *out++ = static_cast<unsigned char>(group >> shift);
        group = 0;
      }
    }
    // A partial group is completed with zero values.
    for (unsigned long rest = collected % 4; rest && rest < 4; ++rest) group <<= 6;
    for (int shift = 16; out < end; shift -= 8) *out++ = static_cast<unsigned char>(group >> shift);
    return result;
  });
}

PEMOutput virtual_inserter(PEMList& list, PEMList::iterator position) {
  return PEMOutput(
      new CVirtualInserter<const PEMThingy, PEMList, PEMList::iterator>(list, position));
}

PEMOutput virtual_back_inserter(PEMList& list) { return virtual_inserter(list, list.end()); }

void readPEMBundle(const IConstMem& source, const PEMOutput& output) {
  static constexpr std::string_view kBegin = "-----BEGIN ";
  static constexpr std::string_view kEnd = "-----END ";
  static constexpr std::string_view kClosing = "-----";
  const std::string_view text = View(source);
  constexpr auto npos = std::string_view::npos;

  size_t at = text.find(kBegin);
  while (at != npos) {
    const size_t labelStart = at + kBegin.size();
    const size_t labelEnd = text.find(kClosing, labelStart);
    if (labelEnd == npos) return;
    const size_t bodyStart = labelEnd + kClosing.size();
    const size_t bodyEnd = text.find(kEnd, bodyStart);
    if (bodyEnd == npos) return;
    const size_t endLabelStart = bodyEnd + kEnd.size();
    const size_t endLabelEnd = text.find(kClosing, endLabelStart);
    if (endLabelEnd == npos) return;

    const std::string_view label = text.substr(labelStart, labelEnd - labelStart);
    if (label == text.substr(endLabelStart, endLabelEnd - endLabelStart)) {
      const CConstMem body(text.data() + bodyStart, bodyEnd - bodyStart);
      const PEMThingy block{ByteString(label), base64Decode(body)};
      output.write(block);
    }
    at = text.find(kBegin, endLabelEnd + kClosing.size());
  }
}

CMemBlob readPEMSingleton(const IConstMem& source, const char* label) {
  return readPEMSingleton(source, label, label);
}

CMemBlob readPEMSingleton(const IConstMem& source, const char* label, const char* otherLabel) {
  PEMList blocks;
  readPEMBundle(source, virtual_back_inserter(blocks));
  const auto wanted = [&](const PEMThingy& block) {
    return block.label == label || block.label == otherLabel;
  };
  const auto found = std::find_if(blocks.begin(), blocks.end(), wanted);
  ensure(found != blocks.end(), kNoPemBlock, __FILE__, __LINE__);
  ensure(std::find_if(std::next(found), blocks.end(), wanted) == blocks.end(), kSeveralPemBlocks,
         __FILE__, __LINE__);
  return CMemBlob(found->data, kDefaultGrowthStep);
}

}  // namespace QSUtil
