// Where the model's chance comes from: uniform reals in [0, 1). The game hands in its seeded
// generator; tests hand in a fixed sequence.
#pragma once

namespace tessix {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual double next() = 0;
};

}  // namespace tessix
