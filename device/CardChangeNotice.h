// How another program that changed a card's settings (the command-line tool, say) tells a
// running control panel: it posts a message registered under this name to the panel
// program's tray window, and an open panel then reads the card's record again. Programs
// agree on the name, not on a number: each one asks RegisterWindowMessageA for the number.
// The message carries nothing; the record itself says what changed.
#pragma once

namespace cardnotice {

constexpr const char kMessageName[] = "Korrel.Velmar.CardChanged";
// The hidden top-level window every running panel program has, one per desktop.
constexpr const char kPanelWindowClass[] = "VelmarPanelWin";

} // namespace cardnotice
