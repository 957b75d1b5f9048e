// The progress shown while tiles are made: the blocks of the grid examined and the tiles written so far
// (a block without data gets no tile), as a bar redrawn in place on a terminal, one line per tenth of the
// blocks otherwise.
#pragma once

#include <cstdio>

class BarreProgression {
public:
    // Draws on flux; a bar when flux is a terminal.
    explicit BarreProgression(std::FILE* flux);
    void operator()(int faites, int total, int ecrites);

private:
    std::FILE* flux_;
    bool terminal_;
    int dernierPourcent_ = -1;
};
