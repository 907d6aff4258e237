#pragma once
// The fixed colours of the game's look, each defined once: the desktop stand-ins, the controls, the
// dialog and the picture tools share them, so that every picture is the same on every desktop.

#include <QColor>

// The classic Windows 3D colours (Windows 2000 scheme).
namespace couleurs3d {
inline constexpr QColor kBtnShadow(128, 128, 128);            // clBtnShadow
inline constexpr QColor kBtnHighlight(255, 255, 255);         // clBtnHighlight
inline constexpr QColor kDkShadow(64, 64, 64);                // cl3DDkShadow
inline constexpr QColor kLight(212, 208, 200);                // cl3DLight
inline constexpr QColor kBtnFace(212, 208, 200);              // clBtnFace
inline constexpr QColor kInactiveCaptionText(212, 208, 200);  // clInactiveCaptionText
}  // namespace couleurs3d

namespace couleurs {
// Named colours of the classic 16-colour palette.
inline constexpr QColor kNoir(0, 0, 0);          // clBlack
inline constexpr QColor kBlanc(255, 255, 255);   // clWhite
inline constexpr QColor kGris(128, 128, 128);    // clGray
inline constexpr QColor kArgent(192, 192, 192);  // clSilver
inline constexpr QColor kRouge(255, 0, 0);       // clRed

// The game's own colours.
inline constexpr QColor kFondDialogue(255, 230, 242);  // the dialog; its cartoon's background blends in
inline constexpr QColor kFondPanneaux(206, 103, 0);    // the status panels
inline constexpr QColor kDebutTitre(255, 128, 64);     // where the caption's gradient starts
}  // namespace couleurs
