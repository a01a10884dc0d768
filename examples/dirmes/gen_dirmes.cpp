// Writes a DIRMES.SYS of n directory records for demonstrations and tests.
// The first records read as a BBS's directory would: consistent heads, rising
// message numbers, sizes of a few KB, dates in seconds since 1970 in the
// summer of 1992 and a last change a little after each date, with now and
// then an inconsistent record to delete.  From record 200 on come the edge
// cases too: unknown type or status letters, negative numbers, dates past
// 2038 (negative as signed longs), a last change of -1 and all-zero heads.
// Texts come with and without their closing NUL, and the parts of a record
// the editor never reads hold filler bytes.  The same seed always gives the
// same file.
//
//   gen_dirmes COUNT OUTPUT [SEED]
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

namespace {

constexpr std::size_t kRecordBytes = 194;

// A small fixed generator, so the file does not depend on the library's
// random number distributions.
class Lcg {
  public:
    explicit Lcg(std::uint32_t seed) : state_(seed) {}
    std::uint32_t next() {
        state_ = state_ * 1103515245u + 12345u;
        return state_ >> 8;
    }
    std::uint32_t below(std::uint32_t n) { return next() % n; }

  private:
    std::uint32_t state_;
};

// Invented callsigns with the Q prefix, which no country is given.
const char* const kCalls[] = {"QX7RDM", "QX4ZB",  "QX3ANS", "QY1TEO", "QZ9LU",  "QX2MAR",
                              "QY5PIO", "QZ0ELE", "QX8NUR", "QY6BEA", "QZ4CAS", "QX1ISA"};
const char* const kBbs[] = {"QX7RDM.#BCN.CAT.ESP.EU", "QX4ZB.#MAD.ESP.EU",
                            "QY1TEO.#VLC.ESP.EU",     "QZ9LU.#SVQ.AND.ESP.EU",
                            "QX2MAR.#ZGZ.ARA.ESP.EU", "QY5PIO.#BIO.EUS.ESP.EU"};
const char* const kGroups[] = {"TODOS", "ESP", "AMSAT", "DX", "PACKET", "VENTAS", "CLUB"};
const char* const kTitles[] = {
    "Reunion mensual del radio club el sabado",
    "Vendo antena vertical para 2 metros",
    "Boletin DX de la semana",
    "Nuevo nodo en la sierra, 144.850",
    "Busco esquema de TNC casera",
    "Resultados del concurso de otono",
    "Aviso: el repetidor queda fuera de servicio",
    "Curso de telegrafia para principiantes",
    "Propagacion esporadica E esta tarde",
    "Pregunta sobre el programa de la BBS",
    "Satelite en orbita: pases de esta noche",
    "Feria de radio en la plaza mayor",
};

template <std::size_t N> const char* pick(Lcg& rng, const char* const (&list)[N]) {
    return list[rng.below(N)];
}

void put_int(std::array<unsigned char, kRecordBytes>& r, std::size_t at, std::int32_t value) {
    auto u = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        r[at + i] = static_cast<unsigned char>(u >> (8 * i));
}

// Copies text into a field; a text as long as the field keeps no NUL.
void put_text(std::array<unsigned char, kRecordBytes>& r, std::size_t at, std::size_t width,
              const std::string& text) {
    std::size_t n = text.size() < width ? text.size() : width;
    std::memcpy(r.data() + at, text.data(), n);
}

// 1 June 1992 00:00 UTC in seconds since 1970, and the mean time between two
// messages.
constexpr std::int32_t kFirstDate = 707356800;
constexpr std::int32_t kDateStep = 20000;
// Records before this one are all plausible.
constexpr std::uint32_t kFirstEdgeRecord = 200;

std::array<unsigned char, kRecordBytes> make_record(Lcg& rng, std::uint32_t index) {
    const bool edges = index >= kFirstEdgeRecord;
    std::array<unsigned char, kRecordBytes> r{};
    // Bytes the editor never reads still hold something, so a copy that
    // loses them shows.
    for (std::size_t i = 174; i < kRecordBytes; ++i)
        r[i] = static_cast<unsigned char>(rng.next());

    static const char kTypes[] = "ABPT";
    static const char kStates[] = "$AFKNY";
    char type = kTypes[rng.below(4)];
    char state = kStates[rng.below(6)];
    switch (edges ? rng.below(12) : 12) { // about one edge record in six is not consistent
    case 0:
        type = 'p'; // lower case is no known type
        break;
    case 1:
        state = ' ';
        break;
    default:
        break;
    }
    if (index % 50 == 5) // one on every screen page or so, for the demonstration
        type = 'p';
    if (edges && index % 97 == 96) { // now and then an all-zero head
        type = 0;
        state = 0;
    }
    r[0] = static_cast<unsigned char>(type);
    r[1] = static_cast<unsigned char>(state);

    std::int32_t number = static_cast<std::int32_t>(10000 + index * 7 + rng.below(7));
    if (edges && rng.below(25) == 0)
        number = -static_cast<std::int32_t>(rng.below(100000)) - 1;
    put_int(r, 2, number);
    put_int(r, 6, static_cast<std::int32_t>(400 + rng.below(7600)));
    std::int32_t date = kFirstDate + static_cast<std::int32_t>(index) * kDateStep +
                        static_cast<std::int32_t>(rng.below(kDateStep));
    if (edges && rng.below(8) == 0)
        date = static_cast<std::int32_t>(0x80000000u + rng.below(1000));
    put_int(r, 10, date);

    const char* from_bbs = pick(rng, kBbs);
    put_text(r, 14, 7, std::string(from_bbs, std::strcspn(from_bbs, ".")));
    put_text(r, 21, 41, pick(rng, kBbs));
    // Some senders fill all seven bytes, with no NUL after them.
    put_text(r, 62, 7, rng.below(8) == 0 ? std::string("QX7RDMA") : std::string(pick(rng, kCalls)));
    put_text(r, 69, 7,
             type == 'B' ? std::string(pick(rng, kGroups)) : std::string(pick(rng, kCalls)));
    put_text(r, 76, 13, std::to_string(number < 0 ? -number : number) + "_" + pick(rng, kCalls));
    std::string title = pick(rng, kTitles);
    if (rng.below(10) == 0) // a title that fills its whole field
        title = (title + " - " + title + " - " + title).substr(0, 81);
    put_text(r, 89, 81, title);
    std::int32_t changed = date + static_cast<std::int32_t>(rng.below(3 * 86400));
    if (edges && rng.below(6) == 0)
        changed = -1;
    put_int(r, 170, changed);
    return r;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: gen_dirmes COUNT OUTPUT [SEED]\n";
        return 2;
    }
    char* end = nullptr;
    unsigned long count = std::strtoul(argv[1], &end, 10);
    if (*argv[1] == '\0' || *end != '\0' || count > 100000) {
        std::cerr << "gen_dirmes: COUNT must be a number from 0 to 100000\n";
        return 2;
    }
    std::uint32_t seed =
        argc == 4 ? static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 10)) : 920812u;
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    if (!out) {
        std::cerr << "gen_dirmes: cannot create " << argv[2] << "\n";
        return 1;
    }
    Lcg rng(seed);
    for (unsigned long i = 0; i < count; ++i) {
        auto record = make_record(rng, static_cast<std::uint32_t>(i));
        out.write(reinterpret_cast<const char*>(record.data()), record.size());
    }
    out.close();
    if (!out) {
        std::cerr << "gen_dirmes: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
