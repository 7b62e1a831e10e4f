// VelmarCtl, the command line of the Velmar card: lists the cards, shows and changes their
// mixer from scripts, shortcuts and automation tools, and saves all of a card's settings to
// a snapshot file and loads them back. Each call reads the card once and writes it at most
// once, and only when everything the call asks for is possible; every failure ends with
// one line on standard error and the exit code of its kind (ctl/CtlFailure.h).
#pragma once

#include <iosfwd>

class VelmarCtl {
public:
    // argv as main receives it; what the call prints goes to out, the failure line to err.
    static int run(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
};
