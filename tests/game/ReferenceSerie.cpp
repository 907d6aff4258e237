/*
 * Decodes a series file's bytes into Windows-1252 text and cuts it into lines. A UTF-16 byte order
 * mark, a UTF-8 one, or UTF-8 content found before the first NUL selects the conversion. Any other
 * content is taken as Windows-1252 unchanged.
 */
#include "ReferenceSerie.h"

namespace pendu {

bool SerieEnUtf8(std::string_view contenu) {
    // UTF-16 byte order marks rule out UTF-8.
    if (contenu.starts_with("\xFF\xFE") || contenu.starts_with("\xFE\xFF")) return false;
    if (contenu.starts_with("\xEF\xBB\xBF")) return true;
    const std::string_view avant = contenu.substr(0, contenu.find('\0'));
    bool multiOctet = false;
    // A pure ASCII prefix is reported as not UTF-8, since it needs no decoding.
    for (const char c : avant) multiOctet = multiOctet || static_cast<unsigned char>(c) >= 0x80;
    return multiOctet && EstUtf8(avant);
}

std::vector<Texte> DecouperSerie(std::string_view contenu) {
    Texte texte(contenu);
    if (contenu.starts_with("\xFF\xFE") || contenu.starts_with("\xFE\xFF")) {
        texte = contenu.substr(2);
        // The FE FF mark means big-endian. The conversion works in place and the text shrinks to
        // the length it returns.
        texte.resize(DepuisUtf16EnPlace(texte.data(), texte.size(), contenu.starts_with("\xFE\xFF")));
    } else if (SerieEnUtf8(contenu)) {
        texte = DepuisUtf8(contenu.substr(contenu.starts_with("\xEF\xBB\xBF") ? 3 : 0));
    }
    return DecouperLignes(texte);
}

std::vector<Texte> DecouperLignes(std::string_view contenu) {
    contenu = contenu.substr(0, contenu.find('\0'));
    std::vector<Texte> lignes;
    std::size_t debut = 0;
    for (std::size_t i = 0; i < contenu.size(); ++i) {
        if (contenu[i] != '\r' && contenu[i] != '\n') continue;
        lignes.emplace_back(contenu.substr(debut, i - debut));
        // CR LF is one line end. A lone CR or LF each ends a line, so "a\r\rb" gives "a", "", "b".
        if (contenu[i] == '\r' && i + 1 < contenu.size() && contenu[i + 1] == '\n') ++i;
        debut = i + 1;
    }
    // An unterminated last line is kept, and a final line end adds no empty entry.
    if (debut < contenu.size()) lignes.emplace_back(contenu.substr(debut));
    return lignes;
}

}  // namespace pendu
