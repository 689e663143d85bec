#include "platform/scanners/symbologies.h"
#include "common/text.h"

#include <algorithm>
#include <span>

namespace ov410::platform {
namespace {

struct Symbology {
  WCHAR code;
  WideView name;
};

constexpr Symbology kSerialSymbologies[] = {
    {TEXT('A'), TEXT("UPC-A")},      {TEXT('C'), TEXT("CHINA POST")},
    {TEXT('E'), TEXT("UPC-E")},      {TEXT('F'), TEXT("EAN-13")},
    {TEXT('H'), TEXT("S/D/M 2OF5")}, {TEXT('I'), TEXT("I 2OF5")},
    {TEXT('J'), TEXT("CODE 11")},    {TEXT('K'), TEXT("CODE 128")},
    {TEXT('L'), TEXT("CODE 93")},    {TEXT('M'), TEXT("CODE39")},
    {TEXT('N'), TEXT("CODABAR")},    {TEXT('O'), TEXT("MSI/PLESSEY")},
    {TEXT('P'), TEXT("CODE 3OF5")},
};

constexpr Symbology kSsiSymbologies[] = {
    {0x00, TEXT("Not Applicable")},
    {0x01, TEXT("Code 39")},
    {0x02, TEXT("Codabar")},
    {0x03, TEXT("Code 128")},
    {0x04, TEXT("Discrete 2 of 5")},
    {0x05, TEXT("IATA 2 of 5")},
    {0x06, TEXT("Interleaved 2 of 5")},
    {0x07, TEXT("Code 93")},
    {0x08, TEXT("UPC A")},
    {0x09, TEXT("UPC E0")},
    {0x0A, TEXT("EAN 8")},
    {0x0B, TEXT("EAN 13")},
    {0x0E, TEXT("MSI")},
    {0x0F, TEXT("EAN 128")},
    {0x10, TEXT("UPC E1")},
    {0x15, TEXT("Trioptic Code 39")},
    {0x16, TEXT("Bookland EAN")},
    {0x17, TEXT("Coupon Code")},
    {0x23, TEXT("RSS-Limited")},
    {0x24, TEXT("RSS-14")},
    {0x25, TEXT("RSS-Expanded")},
    {0x48, TEXT("UPC A with 2 Supps")},
    {0x49, TEXT("UPC E0 with 2 Supps")},
    {0x4B, TEXT("EAN 13 with 2 Supps")},
    {0x50, TEXT("UPC E1 with 2 Supps")},
    {0x88, TEXT("UPC A with 5 Supps")},
    {0x89, TEXT("UPC E0 with 5 Supps")},
    {0x8B, TEXT("EAN 13 with 5 Supps")},
    {0x90, TEXT("UPC E1 with 5 Supps")},
};

constexpr Symbology kImagerSymbologies[] = {
    {TEXT('A'), TEXT("Australian Post")},
    {TEXT('B'), TEXT("British Post")},
    {TEXT('C'), TEXT("Canadian Post")},
    {TEXT('D'), TEXT("EAN-8")},
    {TEXT('E'), TEXT("UPC-E / UPC-E1")},
    {TEXT('J'), TEXT("Japanese Post")},
    {TEXT('K'), TEXT("KIX (Netherlands) Post")},
    {TEXT('L'), TEXT("Planet Code")},
    {TEXT('O'), TEXT("OCR US Money Font")},
    {TEXT('P'), TEXT("Postnet")},
    {TEXT('R'), TEXT("IDS_SYMID_MICROPDF")},
    {TEXT('T'), TEXT("TCIF Linked Code 39 (TLC39)")},
    {TEXT('a'), TEXT("Codabar")},
    {TEXT('b'), TEXT("Code 39")},
    {TEXT('c'), TEXT("UPC-A")},
    {TEXT('d'), TEXT("EAN-13")},
    {TEXT('e'), TEXT("Interleaved 2 of 5")},
    {TEXT('f'), TEXT("Straight 2 of 5 IATA")},
    {TEXT('g'), TEXT("MSI")},
    {TEXT('h'), TEXT("Code 11")},
    {TEXT('i'), TEXT("Code 93")},
    {TEXT('j'), TEXT("Code 128 / ISBT 128")},
    {TEXT('l'), TEXT("Code 49")},
    {TEXT('m'), TEXT("Matrix 2 of 5")},
    {TEXT('n'), TEXT("Plessey Code")},
    {TEXT('q'), TEXT("Codablock F")},
    {TEXT('r'), TEXT("MicroPDF417")},
    {TEXT('s'), TEXT("QR Code")},
    {TEXT('w'), TEXT("Data Matrix")},
    {TEXT('x'), TEXT("MaxiCode")},
    {TEXT('y'), TEXT("EAN.UCC Composite / Reduced Space Symbology")},
    {TEXT('z'), TEXT("Aztec / Aztec Mesa")},
};

WideView NameIn(std::span<const Symbology> table, WCHAR code, WideView otherwise = {}) {
  const auto found = std::ranges::find(table, code, &Symbology::code);
  return found == table.end() ? otherwise : found->name;
}

}  // namespace

WideView SerialCodeIdName(WCHAR letter, std::size_t text_length) {
  return letter == TEXT('F') && text_length <= 8 ? TEXT("EAN-8")
                                                 : NameIn(kSerialSymbologies, letter);
}

WideView SsiCodeTypeName(std::uint8_t code_type) {
  return NameIn(kSsiSymbologies, code_type, TEXT("Unknown"));
}

WideView ImagerSymbologyName(WCHAR identifier) { return NameIn(kImagerSymbologies, identifier); }

}  // namespace ov410::platform
