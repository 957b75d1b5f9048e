// The progress shown while tiles are made: a bar redrawn in place on a terminal, one line per tenth
// of the work otherwise.
#pragma once

#include <cstdio>

class BarreProgression {
public:
    // Draws on flux; a bar when flux is a terminal.
    explicit BarreProgression(std::FILE* flux);
    void operator()(int faites, int total);

private:
    std::FILE* flux_;
    bool terminal_;
    int dernierPourcent_ = -1;
};
