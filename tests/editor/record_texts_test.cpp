// The record's field readers, consistency test, list text and details text,
// over a table of records built byte by byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "record/ficha.h"

namespace {

// A record whose every byte starts as filler, so a reader that runs past a
// NUL or past its field picks up '~' and shows.
struct Builder {
    FICHA f;
    // Filler also stays in every field a case leaves unset, so such a record has '~' bytes in its
    // numbers, not zeros.
    Builder() { std::memset(f.b, '~', sizeof f.b); }
    Builder& letters(int t, int e) {
        f.b[0] = static_cast<BYTE>(t);
        f.b[1] = static_cast<BYTE>(e);
        return *this;
    }
    Builder& raw_int(int at, std::uint32_t v) {
        // Lowest byte first, whatever the host's own order: 12345 is 0x3039, so at offset 2 it
        // stores 39 30 00 00.
        for (int i = 0; i < 4; ++i)
            f.b[at + i] = static_cast<BYTE>(v >> (8 * i));
        return *this;
    }
    // The first three numbers lie side by side at 2, 6 and 10, but the last one sits at 170,
    // straight after the title's 81 bytes at 89.
    Builder& ints(std::int32_t num, std::int32_t size, std::int32_t date, std::int32_t last) {
        raw_int(2, static_cast<std::uint32_t>(num));
        raw_int(6, static_cast<std::uint32_t>(size));
        raw_int(10, static_cast<std::uint32_t>(date));
        return raw_int(170, static_cast<std::uint32_t>(last));
    }
    // Text then NUL; a text as wide as the field is stored without NUL.
    Builder& text(int at, int width, const std::string& s) {
        // The text must not be longer than `width`, which is not checked here: a longer one would
        // run into the next field. Bytes after the NUL keep their filler.
        std::memcpy(f.b + at, s.data(), s.size());
        if (static_cast<int>(s.size()) < width)
            f.b[at + s.size()] = 0;
        return *this;
    }
    Builder& texts(const char* bbsf_, const char* bbsv_, const char* exped_, const char* desti_,
                   const char* bid_, const std::string& titulo_) {
        // Each offset plus its width is the next offset (14 + 7 = 21, 21 + 41 = 62, up to 89 + 81
        // = 170), so a field stored without NUL touches its neighbour directly. That is what lets
        // the tests catch a reader that joins two fields.
        return text(14, 7, bbsf_)
            .text(21, 41, bbsv_)
            .text(62, 7, exped_)
            .text(69, 7, desti_)
            .text(76, 13, bid_)
            .text(89, 81, titulo_);
    }
};

std::string list_text(const FICHA& f) {
    char buf[TEXTO_FILA_MAX];
    int n = TextoLista(&f, buf);
    // The string is built from the returned length, not up to the first NUL, so a wrong length or
    // a NUL inside the text shows in the comparison.
    return std::string(buf, n);
}

std::string details_text(const FICHA& f, int slot) {
    char buf[TEXTO_DETALLES_MAX];
    int n = TextoDetalles(&f, slot, buf);
    return std::string(buf, n);
}

// Takes the place of the whole row text, number and title included, when either letter is outside
// its set.
const std::string kNoConsistente = "FICHA NO CONSISTENTE (PUEDES BORRARME)";
// Exactly the title's width, so it is stored without NUL and the number at 170 follows it at once.
const std::string kTitle81(81, 'T');

struct ListCase {
    const char* name;
    FICHA record;
    std::string expected;
};

TEST(RecordTexts, ListTextForATableOfRecords) {
    const ListCase cases[] = {
        {"typical",
         Builder()
             .letters('P', 'N')
             .ints(12345, 800, 7, 9)
             .texts("QX7RDM", "QX7RDM.#BCN.CAT.ESP.EU", "QX1AB", "QX2CD", "12345_QX1AB",
                    "Reunion del club")
             .f,
         "12345 [PN]  [QX1AB -> QX2CD@QX7RDM.#BCN.CAT.ESP.EU] Reunion del club"},
        {"lower-case type", Builder().letters('p', 'N').texts("", "", "", "", "", "").f,
         kNoConsistente},
        {"blank status", Builder().letters('B', ' ').texts("", "", "", "", "", "").f,
         kNoConsistente},
        {"all texts empty",
         Builder().letters('T', '$').ints(0, 0, 0, 0).texts("", "", "", "", "", "").f,
         "0 [T$]  [ -> @] "},
        {"number of four 0xFF bytes",
         Builder().letters('A', 'Y').raw_int(2, 0xFFFFFFFFu).texts("", "b", "e", "d", "", "t").f,
         "-1 [AY]  [e -> d@b] t"},
        {"top bit set",
         Builder().letters('A', 'K').raw_int(2, 0x80000000u).texts("", "b", "e", "d", "", "t").f,
         "-2147483648 [AK]  [e -> d@b] t"},
        {"sender fills its field",
         Builder().letters('B', 'F').ints(5, 0, 0, 0).texts("", "v", "QX7RDMA", "TODOS", "", "x").f,
         "5 [BF]  [QX7RDMA -> TODOS@v] x"},
        {"title fills its field",
         Builder()
             .letters('P', 'A')
             .ints(6, 0, 0, 0x41414141)
             .texts("", "v", "e", "d", "", kTitle81)
             .f,
         "6 [PA]  [e -> d@v] " + kTitle81},
        {"code page bytes kept",
         Builder()
             .letters('P', 'N')
             .ints(7, 0, 0, 0)
             .texts("", "v", "e", "d", "", "Se\xF1or \xBFok?")
             .f,
         "7 [PN]  [e -> d@v] Se\xF1or \xBFok?"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(list_text(c.record), c.expected) << c.name;
}

TEST(RecordTexts, ZeroRecordIsNotConsistentAndShowsNulLetters) {
    FICHA zero;
    std::memset(zero.b, 0, sizeof zero.b);
    EXPECT_FALSE(FichaConsistente(&zero));
    EXPECT_EQ(list_text(zero), kNoConsistente);
    // The two NUL letters are added as a counted string, because a NUL inside a literal would end
    // the expected text there.
    EXPECT_EQ(details_text(zero, 0), std::string("[Posicion Absoluta: 0]\nTipo/Estado: ") +
                                         std::string(2, '\0') +
                                         "\nNumero: 0\nTama\xF1o: 0\nFecha: 0\nBbsf: \nBbsv: "
                                         "\nExped: \nDesti: \nBid: \nTitulo: \nUltimo cambio: 0 ");
}

TEST(RecordTexts, ConsistencyIsByteForByteAgainstBothSets) {
    for (int t = 0; t < 256; ++t) {
        for (int e = 0; e < 256; ++e) {
            FICHA f = Builder().letters(t, e).f;
            // strchr also finds the terminating NUL of the set, so a zero byte would count as a
            // member without the separate tests against 0. Of the 65536 pairs, 4 * 6 = 24 are
            // consistent.
            bool expected = std::strchr("ABPT", t) != nullptr && t != 0 &&
                            std::strchr("$AFKNY", e) != nullptr && e != 0;
            // ASSERT stops at the first wrong pair, which keeps one fault from printing thousands
            // of failures.
            ASSERT_EQ(FichaConsistente(&f) != 0, expected) << t << " " << e;
        }
    }
}

TEST(RecordTexts, FieldReadersTakeTheirOwnBytes) {
    // The numbers mix signs and a value above 16 bits (70000), and the date's four bytes all
    // differ, so a swapped order, a cut to 16 bits or a lost sign would each show.
    FICHA f =
        Builder()
            .letters('T', 'K')
            .ints(-2, 70000, 0x2A5F1234, -300)
            .texts("QX4ZB", "QX4ZB.#MAD.ESP.EU", "QX3ANS", "QY1TEO", "BID1234567890", "Titulo")
            .f;
    EXPECT_EQ(tipo(&f), 'T');
    EXPECT_EQ(estado(&f), 'K');
    EXPECT_EQ((std::int32_t)numero(&f), -2);
    EXPECT_EQ((std::int32_t)tamano(&f), 70000);
    EXPECT_EQ((std::int32_t)fecha(&f), 0x2A5F1234);
    EXPECT_EQ((std::int32_t)ultimo_cambio(&f), -300);
    EXPECT_STREQ(bbsf(&f).s, "QX4ZB");
    EXPECT_STREQ(bbsv(&f).s, "QX4ZB.#MAD.ESP.EU");
    EXPECT_STREQ(exped(&f).s, "QX3ANS");
    EXPECT_STREQ(desti(&f).s, "QY1TEO");
    EXPECT_STREQ(bid(&f).s, "BID1234567890"); // 13 bytes, no NUL: not joined to the title
    EXPECT_STREQ(titulo(&f).s, "Titulo");

    // Every text field filled to its width with no NUL stops at its own end.
    FICHA full = Builder()
                     .texts("1234567", std::string(41, 'v').c_str(), "EEEEEEE", "DDDDDDD",
                            "BBBBBBBBBBBBB", kTitle81)
                     .f;
    // With no NUL stored, the reader itself has to end the text at the field's width; here byte
    // 21, right after the seven digits, is already the first 'v'.
    EXPECT_STREQ(bbsf(&full).s, "1234567");
    EXPECT_EQ(std::string(bbsv(&full).s), std::string(41, 'v'));
    EXPECT_STREQ(exped(&full).s, "EEEEEEE");
    EXPECT_STREQ(desti(&full).s, "DDDDDDD");
    EXPECT_STREQ(bid(&full).s, "BBBBBBBBBBBBB");
    EXPECT_EQ(std::string(titulo(&full).s), kTitle81);
}

TEST(RecordTexts, DetailsTextHasTwelveLines) {
    FICHA f = Builder()
                  .letters('p', 'N') // the details do not test consistency
                  .ints(-1, 1234, 710000000, -7)
                  .texts("QX4ZB", "QX4ZB.#MAD.ESP.EU", "QX3ANS", "TODOS", "77_QX3ANS", "Hola")
                  .f;
    // Eleven newlines part the twelve lines; the last line ends in a space with no newline after
    // it. The lower-case type that makes a list row inconsistent is printed as it stands.
    EXPECT_EQ(details_text(f, 4999), "[Posicion Absoluta: 4999]\n"
                                     "Tipo/Estado: pN\n"
                                     "Numero: -1\n"
                                     "Tama\xF1o: 1234\n"
                                     "Fecha: 710000000\n"
                                     "Bbsf: QX4ZB\n"
                                     "Bbsv: QX4ZB.#MAD.ESP.EU\n"
                                     "Exped: QX3ANS\n"
                                     "Desti: TODOS\n"
                                     "Bid: 77_QX3ANS\n"
                                     "Titulo: Hola\n"
                                     "Ultimo cambio: -7 ");

    // The longest details text fits its buffer.
    FICHA full = Builder()
                     .letters('A', 'A')
                     .ints(INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN)
                     .texts("1234567", std::string(41, 'v').c_str(), "EEEEEEE", "DDDDDDD",
                            "BBBBBBBBBBBBB", kTitle81)
                     .f;
    std::string text = details_text(full, 4999);
    // The returned length leaves out the closing NUL, so one byte is added for it.
    EXPECT_LE(text.size() + 1, static_cast<std::size_t>(TEXTO_DETALLES_MAX));
    // Finding the title and the last number whole shows that the text was not cut short to fit.
    EXPECT_NE(text.find("\nTitulo: " + kTitle81 + "\nUltimo cambio: -2147483648 "),
              std::string::npos);
}

} // namespace
