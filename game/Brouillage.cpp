#include "Brouillage.h"

unsigned char RotOctet(unsigned char octet, std::int32_t pas)
{
    const int r = pas % 8;  // the remainder keeps the sign of pas: negative rotates left
    const unsigned v = octet;
    if (r < 0)
        return static_cast<unsigned char>(((v << -r) | (v >> (8 + r))) & 0xFFu);
    if (r == 0)
        return octet;
    return static_cast<unsigned char>(((v >> r) | (v << (8 - r))) & 0xFFu);
}

pendu::Texte BrouilleTexte(std::string_view texte, std::string_view cle, bool sens)
{
    // Only the amount modulo 8 matters, so the sums are kept modulo 8: a key of any length
    // cannot overflow, and the amount stays non-negative, its direction given by d alone.
    unsigned somme = 0;
    for (const char c : cle)
        somme += static_cast<unsigned char>(c);
    const int d = sens ? -1 : 1;

    pendu::Texte resultat(texte);
    std::size_t j = 0;
    for (std::size_t i = 1; i <= resultat.size(); ++i) {
        const unsigned k = cle.empty() ? static_cast<unsigned>(i & 7u) : static_cast<unsigned char>(cle[j]);
        const int a = static_cast<int>((k + somme) & 7u);
        const int pas = (i % 2 == 1) ? -d * a : d * a;
        char& c = resultat[i - 1];
        c = static_cast<char>(RotOctet(static_cast<unsigned char>(c), pas));
        if (!cle.empty() && ++j == cle.size())
            j = 0;
    }
    return resultat;
}

pendu::Texte DebrouilleTexte(std::string_view cle, std::string_view texte)
{
    return BrouilleTexte(texte, cle, false);
}
