#include "platform/scanners/symbologies.h"

#include <algorithm>
#include <span>

namespace ov410::platform {
namespace {

struct Symbology {
  char16_t code;
  std::u16string_view name;
};

constexpr Symbology kSerialSymbologies[] = {
    {u'A', u"UPC-A"},      {u'C', u"CHINA POST"}, {u'E', u"UPC-E"},   {u'F', u"EAN-13"},
    {u'H', u"S/D/M 2OF5"}, {u'I', u"I 2OF5"},     {u'J', u"CODE 11"}, {u'K', u"CODE 128"},
    {u'L', u"CODE 93"},    {u'M', u"CODE39"},     {u'N', u"CODABAR"}, {u'O', u"MSI/PLESSEY"},
    {u'P', u"CODE 3OF5"},
};

constexpr Symbology kSsiSymbologies[] = {
    {0x00, u"Not Applicable"},
    {0x01, u"Code 39"},
    {0x02, u"Codabar"},
    {0x03, u"Code 128"},
    {0x04, u"Discrete 2 of 5"},
    {0x05, u"IATA 2 of 5"},
    {0x06, u"Interleaved 2 of 5"},
    {0x07, u"Code 93"},
    {0x08, u"UPC A"},
    {0x09, u"UPC E0"},
    {0x0A, u"EAN 8"},
    {0x0B, u"EAN 13"},
    {0x0E, u"MSI"},
    {0x0F, u"EAN 128"},
    {0x10, u"UPC E1"},
    {0x15, u"Trioptic Code 39"},
    {0x16, u"Bookland EAN"},
    {0x17, u"Coupon Code"},
    {0x23, u"RSS-Limited"},
    {0x24, u"RSS-14"},
    {0x25, u"RSS-Expanded"},
    {0x48, u"UPC A with 2 Supps"},
    {0x49, u"UPC E0 with 2 Supps"},
    {0x4B, u"EAN 13 with 2 Supps"},
    {0x50, u"UPC E1 with 2 Supps"},
    {0x88, u"UPC A with 5 Supps"},
    {0x89, u"UPC E0 with 5 Supps"},
    {0x8B, u"EAN 13 with 5 Supps"},
    {0x90, u"UPC E1 with 5 Supps"},
};

constexpr Symbology kImagerSymbologies[] = {
    {u'A', u"Australian Post"},
    {u'B', u"British Post"},
    {u'C', u"Canadian Post"},
    {u'D', u"EAN-8"},
    {u'E', u"UPC-E / UPC-E1"},
    {u'J', u"Japanese Post"},
    {u'K', u"KIX (Netherlands) Post"},
    {u'L', u"Planet Code"},
    {u'O', u"OCR US Money Font"},
    {u'P', u"Postnet"},
    {u'R', u"IDS_SYMID_MICROPDF"},
    {u'T', u"TCIF Linked Code 39 (TLC39)"},
    {u'a', u"Codabar"},
    {u'b', u"Code 39"},
    {u'c', u"UPC-A"},
    {u'd', u"EAN-13"},
    {u'e', u"Interleaved 2 of 5"},
    {u'f', u"Straight 2 of 5 IATA"},
    {u'g', u"MSI"},
    {u'h', u"Code 11"},
    {u'i', u"Code 93"},
    {u'j', u"Code 128 / ISBT 128"},
    {u'l', u"Code 49"},
    {u'm', u"Matrix 2 of 5"},
    {u'n', u"Plessey Code"},
    {u'q', u"Codablock F"},
    {u'r', u"MicroPDF417"},
    {u's', u"QR Code"},
    {u'w', u"Data Matrix"},
    {u'x', u"MaxiCode"},
    {u'y', u"EAN.UCC Composite / Reduced Space Symbology"},
    {u'z', u"Aztec / Aztec Mesa"},
};

std::u16string_view NameIn(std::span<const Symbology> table, char16_t code,
                           std::u16string_view otherwise = {}) {
  const auto found = std::ranges::find(table, code, &Symbology::code);
  return found == table.end() ? otherwise : found->name;
}

}  // namespace

std::u16string_view SerialCodeIdName(char16_t letter, std::size_t text_length) {
  return letter == u'F' && text_length <= 8 ? u"EAN-8" : NameIn(kSerialSymbologies, letter);
}

std::u16string_view SsiCodeTypeName(std::uint8_t code_type) {
  return NameIn(kSsiSymbologies, code_type, u"Unknown");
}

std::u16string_view ImagerSymbologyName(char16_t identifier) {
  return NameIn(kImagerSymbologies, identifier);
}

}  // namespace ov410::platform
