// pdfform-bench-gen: writes a large data file for the benchmark, in code
// page 852 or UTF-8, with a mix of fields like the ones the calling
// applications write: single-line values, values over several lines, rich
// text, styled runs (some over several lines), Czech letters, XML specials
// and "~" line breaks. The same size and seed give the same bytes.
// With --spans it writes one field instead, whose one-line value is the
// styled-run marker "$Span$b$x" over and over: a run that never closes, in
// every 9 bytes.
//
// Usage: pdfform-bench-gen [--utf8 | --spans] [--seed N] SIZE_MB OUTPUT

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Words of the values, in UTF-8. Czech letters, XML specials and "~" occur
// in about the proportion of real form data.
// clang-format off
constexpr std::string_view kWords[] = {
    "Kateřina", "Dvořáková", "Novák", "Horní", "náměstí", "Český", "Krumlov",
    "Praha", "Brno", "Ostrava", "ulice", "č.p.", "154/3", "381 01", "žádost",
    "o", "vydání", "potvrzení", "trvalém", "pobytu", "do", "30", "dnů", "pro",
    "účely", "řízení", "u", "soudu", "Děkuji", "za", "vyřízení.", "Ano", "Ne",
    "14. 3. 1985", "Z", "M", "Šťastný", "Žluťoučký", "kůň", "úpěl", "ďábelské",
    "ódy", "Novák & syn", "s.r.o.", "<ref>", "\"Na Příkopě\"", "a > b", "Kč",
    "1 250,00", "IČO", "DIČ", "CZ12345678", "tel.", "+420", "Vnitřní", "Město",
    "Ústí", "nad", "Labem", "Plzeň",
};
// clang-format on
constexpr std::string_view kNames[] = {
    "Jmeno",   "Prijmeni", "DatumNarozeni", "Pohlavi", "Adresa", "Mesto", "Poznamka",
    "Souhlas", "Ulice",    "PSC",           "Telefon", "Castka", "Ucel",
};
constexpr std::string_view kStyles[] = {
    "font-size:10pt",
    "font-size:10pt;color:#000080",
    "font-family:'Arial';font-size:9pt",
};
constexpr std::string_view kRunStyles[] = {
    "font-weight:bold",
    "font-style:italic",
    "color:#c00000;text-decoration:underline",
};

// The code page 852 byte of each Czech letter (UTF-8 on the left).
struct Letter {
    std::string_view utf8;
    char cp852;
};
constexpr Letter kLetters[] = {
    {"á", '\xA0'}, {"é", '\x82'}, {"í", '\xA1'}, {"ó", '\xA2'}, {"ú", '\xA3'}, {"ů", '\x85'},
    {"ý", '\xEC'}, {"č", '\x9F'}, {"ď", '\xD4'}, {"ě", '\xD8'}, {"ň", '\xE5'}, {"ř", '\xFD'},
    {"š", '\xE7'}, {"ť", '\x9C'}, {"ž", '\xA7'}, {"Á", '\xB5'}, {"É", '\x90'}, {"Í", '\xD6'},
    {"Ó", '\xE0'}, {"Ú", '\xE9'}, {"Ů", '\xDE'}, {"Ý", '\xED'}, {"Č", '\xAC'}, {"Ď", '\xD2'},
    {"Ě", '\xB7'}, {"Ň", '\xD5'}, {"Ř", '\xFC'}, {"Š", '\xE6'}, {"Ť", '\x9B'}, {"Ž", '\xA6'},
};

template <typename T, std::size_t N>
constexpr std::size_t Count(const T (&)[N]) {
    return N;
}

// A small deterministic generator (xorshift64*), the same on every machine.
class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed ? seed : 1) {}
    std::uint64_t Next() {
        m_state ^= m_state >> 12;
        m_state ^= m_state << 25;
        m_state ^= m_state >> 27;
        return m_state * 2685821657736338717ULL;
    }
    std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }

private:
    std::uint64_t m_state;
};

// UTF-8 text as code page 852: the Czech letters become their one byte.
std::string ToCp852(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (const Letter& letter : kLetters) {
            if (text.substr(i, letter.utf8.size()) == letter.utf8) {
                out.push_back(letter.cp852);
                i += letter.utf8.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) out.push_back(text[i++]);
    }
    return out;
}

class Generator {
public:
    Generator(std::uint64_t seed, bool utf8) : m_random(seed) {
        for (std::string_view word : kWords)
            m_words.push_back(utf8 ? std::string(word) : ToCp852(word));
    }

    // One or more records (lines, each ended by CR LF) making one field.
    std::string Field() {
        const std::size_t kind = m_random.Below(100);
        std::string out = "\"";
        out.append(Pick(kNames)).append("\" \"");
        if (kind < 60) {
            out += Words(1 + m_random.Below(8));
        } else if (kind < 80) {
            out += Lines(2 + m_random.Below(3), false);
        } else {
            out.append("$RichText$").append(Pick(kStyles)).append("$");
            if (kind < 92)
                out += Words(4 + m_random.Below(12));
            else
                out += m_random.Below(3) == 0 ? Lines(2 + m_random.Below(2), true) : Run();
        }
        out.append("\"\r\n");
        return out;
    }

private:
    template <typename T, std::size_t N>
    const T& Pick(const T (&items)[N]) {
        return items[m_random.Below(N)];
    }

    std::string Words(std::size_t count) {
        std::string out;
        for (std::size_t i = 0; i < count; ++i) {
            if (i > 0) out += m_random.Below(12) == 0 ? "~" : " ";
            out += m_words[m_random.Below(m_words.size())];
        }
        return out;
    }

    // Text with one styled run in it.
    std::string Run() {
        std::string out = Words(1 + m_random.Below(4));
        out.append(" $Span$").append(Pick(kRunStyles)).append("$");
        out.append(Words(1 + m_random.Below(3))).append("$/Span$ ");
        out.append(Words(1 + m_random.Below(4)));
        return out;
    }

    // A value over several lines; with a run, it opens on the first line
    // and closes on the last.
    std::string Lines(std::size_t count, bool run) {
        std::string out = Words(1 + m_random.Below(5));
        if (run) out.append(" $Span$").append(Pick(kRunStyles)).append("$").append(Words(2));
        for (std::size_t i = 1; i < count; ++i) {
            out.append("\r\n").append(Words(1 + m_random.Below(5)));
            if (run && i + 1 == count) out.append("$/Span$.");
        }
        return out;
    }

    Random m_random;
    std::vector<std::string> m_words;  // kWords in the output's encoding
};

int Usage() {
    std::fputs("Usage: pdfform-bench-gen [--utf8 | --spans] [--seed N] SIZE_MB OUTPUT\n", stderr);
    return 2;
}

// Writes a field at a time until the file holds size bytes or more.
template <typename NextPiece>
bool WritePieces(std::FILE* out, std::uint64_t size, std::string_view head, NextPiece next) {
    std::uint64_t written = head.size();
    bool ok = std::fwrite(head.data(), 1, head.size(), out) == head.size();
    while (ok && written < size) {
        const std::string piece = next();
        ok = std::fwrite(piece.data(), 1, piece.size(), out) == piece.size();
        written += piece.size();
    }
    return ok;
}

// One value of "$Span$b$x" markers, in pieces of 1000 markers; the closing
// quote ends it.
bool WriteSpans(std::FILE* out, std::uint64_t size) {
    std::string piece;
    for (int i = 0; i < 1000; ++i) piece += "$Span$b$x";
    const bool ok = WritePieces(out, size, "\"bench-out bench-form\"\r\n\"Runs\" \"",
                                [&piece] { return piece; });
    return ok && std::fputs("\"\r\n", out) >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    bool utf8 = false;
    bool spans = false;
    std::uint64_t seed = 852;
    int arg = 1;
    for (; arg < argc && argv[arg][0] == '-'; ++arg) {
        if (std::strcmp(argv[arg], "--utf8") == 0) {
            utf8 = true;
        } else if (std::strcmp(argv[arg], "--spans") == 0) {
            spans = true;
        } else if (std::strcmp(argv[arg], "--seed") == 0 && arg + 1 < argc) {
            seed = std::strtoull(argv[++arg], nullptr, 10);
        } else {
            return Usage();
        }
    }
    if (argc - arg != 2 || (utf8 && spans)) return Usage();
    const double megabytes = std::strtod(argv[arg], nullptr);
    if (!(megabytes > 0)) return Usage();
    const auto size = static_cast<std::uint64_t>(megabytes * 1000 * 1000);

    std::FILE* out = std::fopen(argv[arg + 1], "wb");
    if (!out) {
        std::perror(argv[arg + 1]);
        return 1;
    }
    bool ok;
    if (spans) {
        ok = WriteSpans(out, size);
    } else {
        std::string head = utf8 ? "[UTF-8]\r\n" : "";
        head += "\"bench-out bench-form\"\r\n";
        Generator generator(seed, utf8);
        ok = WritePieces(out, size, head, [&generator] { return generator.Field(); });
    }
    if (std::fclose(out) != 0 || !ok) {
        std::perror(argv[arg + 1]);
        return 1;
    }
    return 0;
}
