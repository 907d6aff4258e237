/*
 * Plays one hangman round. TirerMot draws an entry from ListeMots, removes it, upper-cases it and
 * resets the record. Proposer then marks each letter, reveals its positions or counts a miss, and
 * ends the round by reporting the score to Commune. The level tables map each miss to the gallows
 * shapes it makes visible. m_enCours gates Proposer, so no guess is taken before a draw or after a
 * round ends.
 */
#include "Partie.h"

#include <algorithm>
#include <chrono>
#include <climits>

#include "ListeMots.h"

namespace pendu {

namespace {

// Shapes shown at each miss, level by level; row n-1 is the n-th miss.
constexpr int kFin = 0;
// Rows are padded with zeros; Ligne stops at the first kFin, so {8, 9} shows two shapes and {7}
// shows one.
constexpr int kNiveau1[14][2] = {{2}, {3}, {4}, {5}, {6}, {7}, {8}, {9}, {10}, {11}, {12}, {13}, {14}, {15}};
constexpr int kNiveau2[10][2] = {{2}, {3}, {4}, {5}, {6}, {7}, {8, 9}, {10, 11}, {12, 13}, {14, 15}};
constexpr int kNiveau3[6][4] = {{2, 3, 4}, {5, 6}, {7}, {8, 9}, {10, 11}, {12, 13, 14, 15}};

template <std::size_t N>
std::span<const int> Ligne(const int (&ligne)[N]) {
    const auto fin = std::find(std::begin(ligne), std::end(ligne), kFin);
    return {ligne, static_cast<std::size_t>(fin - ligne)};
}

}  // namespace

std::int32_t ErreursMax(std::int32_t niveau) {
    switch (niveau) {
        case 1: return 14;
        case 2: return 10;
        case 3: return 6;
        default: return 0;
    }
}

std::span<const int> FormesPourErreur(std::int32_t niveau, std::int32_t nbErreurs) {
    // Each table has exactly ErreursMax(niveau) rows (14, 10, 6), so i stays inside it; any other
    // level has a maximum of 0 and returns here.
    if (nbErreurs < 1 || nbErreurs > ErreursMax(niveau)) return {};
    const auto i = static_cast<std::size_t>(nbErreurs - 1);
    switch (niveau) {
        case 1: return Ligne(kNiveau1[i]);
        case 2: return Ligne(kNiveau2[i]);
        default: return Ligne(kNiveau3[i]);
    }
}

Partie::Partie(Commune& commune) : m_commune(commune) {}

void Partie::Semer(std::uint32_t graine) { m_alea.seed(graine); }

void Partie::SemerHorloge() {
    const auto t = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    // The 64-bit clock count is split into two 32-bit halves so that the seed uses all of it.
    std::seed_seq graines{static_cast<std::uint32_t>(t), static_cast<std::uint32_t>(t >> 32)};
    m_alea.seed(graines);
}

Tirage Partie::TirerMot(ListeMots& liste, std::int32_t niveau) {
    if (liste.Nombre() == 0) {
        m_enCours = false;
        return Tirage::SerieEpuisee;
    }
    // The list holds at least one entry here, so the range 0 to Nombre() - 1 is never empty.
    std::uniform_int_distribution<int> loi(0, liste.Nombre() - 1);
    const int index = loi(m_alea);
    // The list holds only entries the series rules play (the reader keeps no other): each is a word.
    MotATrouver = Majuscules(NettoyerEspaces(liste.Vue(index)));
    liste.Retirer(index);
    LettresJouees.fill(false);
    NbErreurs = 0;
    m_commune.Niveau = std::clamp(niveau, 1, kNiveauMax);
    LongueurMot = static_cast<std::int32_t>(std::min<std::size_t>(MotATrouver.size(), INT32_MAX));
    // A word is worth two points per letter, so a 7-letter word is worth 14.
    ValeurMot = Saturer(std::int64_t{LongueurMot} * 2);
    MotAffiche.assign(MotATrouver.size(), kPuce);
    m_enCours = true;
    return Tirage::MotTire;
}

Proposition Partie::Proposer(unsigned char c) {
    Proposition p;
    // A code below kPremierCodeTapable keeps the default Refusee result and changes nothing; any
    // other code fits the array, which covers codes up to 255.
    if (!m_enCours || c < kPremierCodeTapable) return p;
    bool& jouee = LettresJouees[c - kPremierCodeTapable];
    if (jouee) {
        p.issue = Proposition::Issue::DejaEssayee;
        p.bips = 1;
        return p;
    }
    jouee = true;

    const char ch = static_cast<char>(c);
    for (std::size_t i = 0; i < MotATrouver.size(); ++i) {
        if (MotATrouver[i] != ch) continue;
        p.touche = true;
        if (MotAffiche[i] == ch) ++p.bips;  // only a bullet in the word itself can already show
        else MotAffiche[i] = ch;
    }
    if (!p.touche) {
        ++NbErreurs;
        const auto formes = FormesPourErreur(m_commune.Niveau, NbErreurs);
        p.formes.assign(formes.begin(), formes.end());
    }

    const std::int32_t max = ErreursMax(m_commune.Niveau);
    if (NbErreurs >= max) {
        // A loss gives half the word's value: a 7-letter word scores 7.
        m_commune.ScorePerdu(ValeurMot / 2, m_commune.Niveau);
        p.issue = Proposition::Issue::Perdue;
        p.message = Texte(kTextePerdu) + MotATrouver;
        m_enCours = false;
    } else if (MotAffiche == MotATrouver) {
        // A win adds the misses left: at level 3 (6 misses), a 7-letter word found after 2 misses
        // scores 14 + 6 - 2 = 18.
        m_commune.ScoreGagne(Saturer(std::int64_t{ValeurMot} + max - NbErreurs), m_commune.Niveau);
        p.issue = Proposition::Issue::Gagnee;
        p.message = Texte(kTexteBravo);
        m_enCours = false;
    } else {
        p.issue = Proposition::Issue::EnCours;
    }
    return p;
}

}  // namespace pendu
