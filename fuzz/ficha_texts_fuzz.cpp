// The texts of a directory record: for any 194 bytes the list text and the
// details text are what a direct reading of the record layout gives, and each
// stays within its buffer (the row text at most 162 characters, the details
// at most 329) with its terminating NUL.
#include "fuzz_check.h"
#include "record/ficha.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace {

std::string number(const FICHA& f, int at) {
    std::uint32_t u = static_cast<std::uint32_t>(f.b[at]) |
                      static_cast<std::uint32_t>(f.b[at + 1]) << 8 |
                      static_cast<std::uint32_t>(f.b[at + 2]) << 16 |
                      static_cast<std::uint32_t>(f.b[at + 3]) << 24;
    return std::to_string(static_cast<std::int32_t>(u));
}

std::string text(const FICHA& f, int at, int width) {
    std::string s;
    for (int i = 0; i < width && f.b[at + i] != 0; ++i)
        s += static_cast<char>(f.b[at + i]);
    return s;
}

std::string letters(const FICHA& f) {
    return std::string(1, static_cast<char>(f.b[0])) + static_cast<char>(f.b[1]);
}

bool consistent(const FICHA& f) {
    return f.b[0] != 0 && f.b[1] != 0 && std::strchr("ABPT", f.b[0]) != nullptr &&
           std::strchr("$AFKNY", f.b[1]) != nullptr;
}

std::string reference_list(const FICHA& f) {
    if (!consistent(f))
        return "FICHA NO CONSISTENTE (PUEDES BORRARME)";
    return number(f, 2) + " [" + letters(f) + "]  [" + text(f, 62, 7) + " -> " + text(f, 69, 7) +
           "@" + text(f, 21, 41) + "] " + text(f, 89, 81);
}

std::string reference_details(const FICHA& f, int slot) {
    return "[Posicion Absoluta: " + std::to_string(slot) + "]\nTipo/Estado: " + letters(f) +
           "\nNumero: " + number(f, 2) + "\nTama\xF1o: " + number(f, 6) +
           "\nFecha: " + number(f, 10) + "\nBbsf: " + text(f, 14, 7) +
           "\nBbsv: " + text(f, 21, 41) + "\nExped: " + text(f, 62, 7) +
           "\nDesti: " + text(f, 69, 7) + "\nBid: " + text(f, 76, 13) +
           "\nTitulo: " + text(f, 89, 81) + "\nUltimo cambio: " + number(f, 170) + " ";
}

// Builds a text into a heap buffer of exactly `capacity` bytes, so that the
// address sanitizer sees any byte written past it.
template <typename Make>
void check_text(std::size_t capacity, std::size_t longest, const std::string& expected, Make make) {
    std::unique_ptr<char[]> buffer(new char[capacity]);
    const int length = make(buffer.get());
    FUZZ_CHECK(length >= 0 && static_cast<std::size_t>(length) <= longest);
    FUZZ_CHECK(static_cast<std::size_t>(length) < capacity);
    FUZZ_CHECK(std::string(buffer.get(), static_cast<std::size_t>(length)) == expected);
    FUZZ_CHECK(buffer[static_cast<std::size_t>(length)] == '\0');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Two bytes of slot index (0 to 4999), then the record, completed with zeros.
    if (size < 2)
        return 0;
    const int slot = (data[0] | data[1] << 8) % 5000;
    FICHA f{};
    std::memcpy(f.b, data + 2, std::min<std::size_t>(size - 2, FICHA_BYTES));

    check_text(TEXTO_FILA_MAX, 162, reference_list(f),
               [&](char* buffer) { return TextoLista(&f, buffer); });
    check_text(TEXTO_DETALLES_MAX, 329, reference_details(f, slot),
               [&](char* buffer) { return TextoDetalles(&f, slot, buffer); });
    FUZZ_CHECK(FichaConsistente(&f) == (consistent(f) ? TRUE : FALSE));
    return 0;
}
