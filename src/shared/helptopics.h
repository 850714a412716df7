#pragma once
// The topic numbers of the help file "kontavo.hlp", one per help button.

namespace shared {

constexpr int kHelpRechnungsdaten = 10007;
constexpr int kHelpRechnung = 10008;
constexpr int kHelpAufmass = 10009;
constexpr int kHelpLvPositionen = 10010;
constexpr int kHelpBenutzerdaten = 10017;
constexpr int kHelpLogo = 10018;
constexpr int kHelpFormular = 10020;
constexpr int kHelpSchlussrechnung = 10030;
constexpr int kHelpBriefverkehr = 10032;

} // namespace shared
